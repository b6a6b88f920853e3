-- Commercial offers (price proposals to customer companies). NumOferta "M3.09.yy.mm.nnnn" is given
-- once, when the offer is first stored, through QVR_NUMEROS_OFERTAS; IDClienteFinal and CanalVenda
-- are written as 0. Status: 0 not sent, 1 under analysis, 2 won, 3 lost, 4 cancelled, 5 quotation
-- only. Dates never set hold 1900-01-01.
CREATE TABLE QVR_OFERTAS (
    IDOferta INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NumOferta VARCHAR(20) NULL,
    TipoOferta INT NULL,
    IDEmpresa INT NULL,
    IDClienteFinal INT NULL,
    RamoAtividade INT NULL,
    CanalVenda INT NULL,
    Estado VARCHAR(2) NULL,
    NomeProjeto VARCHAR(50) NULL,
    DataPedido DATETIME NULL,
    DataEmissao DATETIME NULL,
    ValorOferta FLOAT NULL,
    TipoEnvio INT NULL,
    IDAutor INT NULL,
    Status INT NULL,
    DataUpdate DATETIME NULL,
    ValorNegociado FLOAT NULL,
    Observacao TEXT NULL,
    NumeroSO VARCHAR(20) NULL,
    Filial INT NULL,
    TipoProduto INT NULL,
    ID_Pessoa_Contato INT NULL,
    IDCriadaPor INT NULL
);
CREATE INDEX IX_QVR_OFERTAS_NumOferta ON QVR_OFERTAS (NumOferta);
CREATE INDEX IX_QVR_OFERTAS_DataPedido ON QVR_OFERTAS (DataPedido);
CREATE INDEX IX_QVR_OFERTAS_DataEmissao ON QVR_OFERTAS (DataEmissao);
CREATE INDEX IX_QVR_OFERTAS_IDEmpresa ON QVR_OFERTAS (IDEmpresa);
