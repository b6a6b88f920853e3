-- Contracts with the customers: the contracting and the installation company, the gateway that
-- serves the contract, the account executive and the contact person. A contract without rescission
-- carries the open rescission date 2030-01-01.
CREATE TABLE QVR_CONTRATOS (
    ID_CONTRATO INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDEMPRESA_CONT INT NULL,
    IDEMPRESA_INST INT NULL,
    CONTROLLERID INT NULL,
    GerenteID INT NULL,
    ID_PESSOA_CONTATO INT NULL,
    DATA_RESCISAO_CONT DATETIME NULL
    -- Negotiation and ownership columns (older databases get them from the schema upgrade).
    , DATABASE_NEGOCIADA DATETIME NULL
    , FATURA_EMPRESA_INST INT NULL
    , PROPRIEDADE_EQPTOS INT NULL
    , NEGOCIADOR INT NULL
    , VALOR_NEGOCIADO FLOAT NULL
    , OBSERVACAO_NEGOCIACAO CHAR(250) NULL
    , OBS_CONTRATO CHAR(250) NULL
    -- Contract number and annex, kind, term, delivery and billing dates, demonstration days, plan,
    -- monthly total (0 for a contract that holds a spare gateway) and support partner.
    , NUM_CONTRATO_CONT INT NULL
    , NUM_ANEXO_CONT INT NULL
    , TIPO_CONTRATO INT NULL
    , DESCRICAO_CONT VARCHAR(100) NULL
    , DATA_INICIO_CONT DATETIME NULL
    , DATA_FINAL_CONT DATETIME NULL
    , DATA_ENTREGA DATETIME NULL
    , DATA_ULT_FATURA DATETIME NULL
    , Dias_Demonstracao INT NOT NULL DEFAULT 0
    , PLANO_CONT INT NULL
    , TOTAL_MENSAL FLOAT NULL
    , IDEMPRESA_SUPORTE INT NULL
    -- Number of the production order the contract was made from (0 or Null: none).
    , NUM_OP INT NULL
);
