-- Production orders: the equipment delivered to a customer. A company that has one cannot be deleted.
CREATE TABLE QVR_PRODUCAO (
    PDC_IDOP INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PDC_NumOP INT NULL,
    PDC_IDEmpresa INT NULL,
    PDC_IDFormaPagto INT NULL
);

CREATE INDEX IX_QVR_PRODUCAO_Empresa ON QVR_PRODUCAO (PDC_IDEmpresa);
