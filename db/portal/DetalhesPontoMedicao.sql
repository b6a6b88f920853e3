-- Supply details of a measurement point kept by the portal: the power utility that serves it
-- (Concessionarias.Id_Concessionaria) and its tariff modality (1 to 12).
CREATE TABLE DetalhesPontoMedicao (
    SubstationID INT NOT NULL PRIMARY KEY,
    ID_Concessionaria INT NULL,
    TipoTarifa SMALLINT NULL
);
