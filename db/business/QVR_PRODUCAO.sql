-- Production orders: the equipment ordered by a customer company, with its prices, delivery terms and
-- delivery state. A company that has one cannot be deleted. PDC_NumOP is the number users see; it is
-- handed out through QVR_NUMERACAO so that two workstations never get the same one.
CREATE TABLE QVR_PRODUCAO (
    PDC_IDOP INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PDC_NumOP INT NULL,
    PDC_IDEmpresa INT NULL,
    PDC_IDFormaPagto INT NULL,
    PDC_Data_Pedido DATETIME NULL,
    PDC_IDProduto INT NULL,
    PDC_Quantidade INT NULL,
    PDC_Prazo_Entrega INT NULL,
    PDC_Pedido VARCHAR(50) NULL,
    PDC_Vendedor VARCHAR(50) NULL,
    PDC_Local_Entrega VARCHAR(256) NULL,
    PDC_Obs VARCHAR(256) NULL,
    PDC_OBS_2 TEXT NULL,
    PDC_Preco_Prod FLOAT NULL,
    PDC_Preco_Serv FLOAT NULL,
    PDC_IPI FLOAT NULL,
    PDC_ISS FLOAT NULL,
    PDC_IdAutor INT NULL,
    PDC_Prioridade INT NULL,
    PDC_Dolar FLOAT NULL,
    PDC_Equip_Rest INT NULL,
    PDC_QtdEntregue INT NULL,
    PDC_Baixa INT NULL,
    PDC_Faturado INT NULL,
    PDC_Data_Entrega DATETIME NULL,
    PDC_NumContrato INT NULL,
    CODIGO_ERP CHAR(10) NULL
);

CREATE INDEX IX_QVR_PRODUCAO_Empresa ON QVR_PRODUCAO (PDC_IDEmpresa);
CREATE INDEX IX_QVR_PRODUCAO_NumOP ON QVR_PRODUCAO (PDC_NumOP);
