-- Statements of the portal queue (LogSQL_Web) that the portal refused and nobody has been told of yet:
-- the replay writes a row in the same transaction that moves the refused statement behind the others.
-- The workstation that tells the person first takes the row (TOMADA_POR, its mark) and removes it once
-- told; a program ended before telling leaves its row to be told at the next start (its own next start
-- for a row it had taken).
CREATE TABLE QVR_RECUSAS_PORTAL (
    IDLOG INT NOT NULL PRIMARY KEY,
    MOTIVO VARCHAR(2000) NULL,
    DATA_RECUSA DATETIME NULL,
    TOMADA_POR VARCHAR(64) NULL
);
