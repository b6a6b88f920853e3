-- Customer companies, franchise partners and the installation's own companies.
-- EMP_CNPJ holds 19 characters nnn.nnn.nnn/nnnn-nn (15 characters, left-padded with zeros), empty
-- when not given; EMP_CEP/EMP_CepCob nnnnn-nnn; phones as the phone normaliser leaves them.
-- Uniqueness of the CNPJ and the reference to the group are kept by the forms, not by the database.
CREATE TABLE QVR_EMPRESAS (
    IDEMPRESA INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    EMP_RazaoSocial VARCHAR(150) NULL,
    EMP_NomeFantasia VARCHAR(100) NULL,
    EMP_CNPJ VARCHAR(20) NULL,
    EMP_IE VARCHAR(30) NULL,
    emp_InscMunicipal VARCHAR(30) NULL,
    EMP_Telefone VARCHAR(30) NULL,
    EMP_Fax VARCHAR(30) NULL,
    EMP_Endereco VARCHAR(150) NULL,
    EMP_EnderecoNumero VARCHAR(20) NULL,
    EMP_EnderecoComplemento VARCHAR(60) NULL,
    EMP_Bairro VARCHAR(60) NULL,
    EMP_Cidade VARCHAR(60) NULL,
    EMP_Estado VARCHAR(2) NULL,
    EMP_CEP VARCHAR(10) NULL,
    EMP_EndeCobranca VARCHAR(150) NULL,
    EMP_EndeCobrancaNumero VARCHAR(20) NULL,
    EMP_EndeCobrancaComplemento VARCHAR(60) NULL,
    EMP_BairroCob VARCHAR(60) NULL,
    EMP_CidadeCob VARCHAR(60) NULL,
    EMP_EstadoCob VARCHAR(2) NULL,
    EMP_CepCob VARCHAR(10) NULL,
    EMP_Latitude FLOAT NULL,
    EMP_Longitude FLOAT NULL,
    EMP_Grupo INT NULL,
    EMP_RamoAtividade INT NULL,
    EMP_IDResponsavel INT NULL,
    CondPgtoId INT NULL,
    EMP_OBS VARCHAR(4000) NULL,
    EMP_DataInclusao DATETIME NULL,
    CODIGO_SAP VARCHAR(20) NULL,
    SAP_TIPO_ORDEM VARCHAR(10) NULL,
    ISS FLOAT NULL,
    BLOCK_FINANCEIRO INT NULL,
    VENDAS_ANO1 FLOAT NULL,
    VENDAS_ANO2 FLOAT NULL,
    VENDAS_ANO3 FLOAT NULL,
    CONTRATOS_ANO1 FLOAT NULL,
    CONTRATOS_ANO2 FLOAT NULL,
    CONTRATOS_ANO3 FLOAT NULL,
    SATS_ANO1 FLOAT NULL,
    SATS_ANO2 FLOAT NULL,
    SATS_ANO3 FLOAT NULL,
    EMP_FormaPagto INT NULL,
    EMP_DataPagto INT NULL,
    EMP_CONT_CML VARCHAR(100) NULL,
    EMP_CONT_FIN VARCHAR(100) NULL,
    EMP_CONT_OPER VARCHAR(100) NULL
);

-- The list searches and the name cache read companies by these columns.
CREATE INDEX IX_QVR_EMPRESAS_NomeFantasia ON QVR_EMPRESAS (EMP_NomeFantasia);
CREATE INDEX IX_QVR_EMPRESAS_CNPJ ON QVR_EMPRESAS (EMP_CNPJ);
CREATE INDEX IX_QVR_EMPRESAS_Grupo ON QVR_EMPRESAS (EMP_Grupo);
