-- Energy supply contracts of the measurement points (the supplier's name), the keys of the dated
-- parameters of type 2.
CREATE TABLE Contratos_FornEnergia (
    ID_ContFornEnergia INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SUBSTATIONID INT NOT NULL,
    Empresa_Forn VARCHAR(100) NULL
);

CREATE INDEX IX_Contratos_FornEnergia_SUBSTATIONID ON Contratos_FornEnergia (SUBSTATIONID);
