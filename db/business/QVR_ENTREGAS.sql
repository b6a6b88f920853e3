-- Deliveries of production orders: one row per delivery, a copy of the order as it stood then plus
-- the delivered gateway's data and the delivery's billing state. Rows belong to their order by
-- PDC_NumOP and leave with it.
CREATE TABLE QVR_ENTREGAS (
    PDC_IDOP INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PDC_NumOP INT NULL,
    PDC_Prioridade INT NULL,
    PDC_Vendedor VARCHAR(50) NULL,
    PDC_ISS FLOAT NULL,
    PDC_Preco_Serv FLOAT NULL,
    PDC_Preco_Prod FLOAT NULL,
    PDC_IPI FLOAT NULL,
    PDC_OBS_2 TEXT NULL,
    PDC_Quantidade INT NULL,
    PDC_Prazo_Entrega INT NULL,
    PDC_Obs VARCHAR(256) NULL,
    PDC_Pedido VARCHAR(50) NULL,
    PDC_Local_Entrega VARCHAR(256) NULL,
    PDC_IDFormaPagto INT NULL,
    PDC_IdAutor INT NULL,
    PDC_IDProduto INT NULL,
    PDC_Data_Pedido DATETIME NULL,
    PDC_Dolar FLOAT NULL,
    PDC_Equip_Rest INT NULL,
    PDC_IDEmpresa INT NULL,
    PDC_Baixa INT NULL,
    PDC_Faturado INT NULL,
    PDC_QtdEntregue INT NULL,
    PDC_NumSerie VARCHAR(50) NULL,
    PDC_MacAddress VARCHAR(50) NULL,
    PDC_Versao VARCHAR(50) NULL,
    PDC_Observacao VARCHAR(256) NULL,
    PDC_Data_Entrega DATETIME NULL,
    PDC_NumContrato INT NULL,
    CODIGO_ERP CHAR(10) NULL,
    PDC_Data_Fatura DATETIME NULL,
    PDC_NotaFiscal VARCHAR(20) NULL,
    CONTACORRENTE INT NULL
);

CREATE INDEX IX_QVR_ENTREGAS_NumOP ON QVR_ENTREGAS (PDC_NumOP);
