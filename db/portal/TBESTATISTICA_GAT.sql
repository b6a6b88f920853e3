-- Daily statistics of a gateway, by its serial number.
CREATE TABLE TBESTATISTICA_GAT (
    IdEstatistica INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Num_Controlador INT NULL,
    DataEstatistica DATETIME NULL,
    Valor FLOAT NULL
);

CREATE INDEX IX_TBESTATISTICA_GAT_Num_Controlador ON TBESTATISTICA_GAT (Num_Controlador);
