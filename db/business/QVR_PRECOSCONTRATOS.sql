-- Prices of a contract model: one row per model and service type (CodigoServico =
-- QVR_TIPOSSERVICOS.ID_TipoServico) with the adhesion fee, the invoice value and the monthly fee.
CREATE TABLE QVR_PRECOSCONTRATOS (
    ID_PrecoContrato INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ID_ModeloContrato INT NULL,
    CodigoServico INT NULL,
    Taxa_Adesao DECIMAL(18,2) NULL DEFAULT 0,
    Nota_Fiscal DECIMAL(18,2) NULL DEFAULT 0,
    Valor_Mensalidade DECIMAL(18,2) NULL DEFAULT 0
);
CREATE INDEX IX_QVR_PRECOSCONTRATOS_Modelo ON QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico);
