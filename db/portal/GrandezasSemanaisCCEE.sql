-- A measurement point's consumption per market week by load level; filled outside the program,
-- read by the weekly consumption window.
CREATE TABLE GrandezasSemanaisCCEE (
    IdGrandezaSemanal INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SUBSTATIONID INT NULL,
    DATA_MED DATETIME NULL,
    CONSUMO_LEVE FLOAT NULL,
    CONSUMO_MEDIA FLOAT NULL,
    CONSUMO_PESADA FLOAT NULL
);
CREATE INDEX IX_GrandezasSemanaisCCEE_Ponto ON GrandezasSemanaisCCEE (SUBSTATIONID, DATA_MED);
