-- Business groups of companies. A row with a blank name stands for "no group": the company list
-- joins companies to their group, so every company points to some row here.
CREATE TABLE QVR_GRUPOS (
    IDGRUPO INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NOMEGRUPO VARCHAR(60) NULL,
    EmailGerenteGrupo VARCHAR(128) NULL,
    CIDADE VARCHAR(60) NULL,
    ESTADO VARCHAR(2) NULL,
    VENDAS_ANO1 FLOAT NULL,
    VENDAS_ANO2 FLOAT NULL,
    VENDAS_ANO3 FLOAT NULL,
    CONTRATOS_ANO1 FLOAT NULL,
    CONTRATOS_ANO2 FLOAT NULL,
    CONTRATOS_ANO3 FLOAT NULL,
    SATS_ANO1 FLOAT NULL,
    SATS_ANO2 FLOAT NULL,
    SATS_ANO3 FLOAT NULL
);
