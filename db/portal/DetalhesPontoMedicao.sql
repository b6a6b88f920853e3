-- Supply details of a measurement point kept by the portal: the power utility that serves it
-- (Concessionarias.Id_Concessionaria) and its tariff modality (1 to 12).
CREATE TABLE DetalhesPontoMedicao (
    SubstationID INT NOT NULL PRIMARY KEY,
    ID_Concessionaria INT NULL,
    TipoTarifa SMALLINT NULL
    -- Contracted demands (peak, off-peak; dry-period variants), ICMS rate and three study fields.
    , DEMCONTRATADAPONTA FLOAT NULL
    , DEMCONTRATADAFORAPONTA FLOAT NULL
    , DemContratadaPontaSeco FLOAT NULL
    , DemContratadaFPontaSeco FLOAT NULL
    , AliquotaICMS FLOAT NULL
    , EST_Tipo FLOAT NULL
    , EST_CONS FLOAT NULL
    , EST_PRECO FLOAT NULL
);
