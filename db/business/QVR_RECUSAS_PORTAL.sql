-- Statements of the portal queue (LogSQL_Web) that the portal refused and nobody has been told of yet:
-- the replay writes a row in the same transaction that moves the refused statement behind the others,
-- and the program that tells the person removes it. A program ended before telling leaves its row to
-- be told at the next start.
CREATE TABLE QVR_RECUSAS_PORTAL (
    IDLOG INT NOT NULL PRIMARY KEY,
    MOTIVO VARCHAR(2000) NULL,
    DATA_RECUSA DATETIME NULL
);
