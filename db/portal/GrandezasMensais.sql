-- Monthly quantities of a point, written by the portal's consolidation: one row per point, month and
-- quantity.
CREATE TABLE GrandezasMensais (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SubstationID INT NOT NULL,
    DTDATA DATETIME NULL,
    IDGRANDEZA INT NULL,
    VALOR FLOAT NULL
);

CREATE INDEX IX_GrandezasMensais_Ponto ON GrandezasMensais (SubstationID, DTDATA);
