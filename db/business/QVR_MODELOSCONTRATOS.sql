-- Contract models of franchise and partner contracts: offered while ATIVO is 1, listed by ORDEM from
-- the highest down. PRESTA_SUPORTE / RECEBE_COMISSAO mark the models whose holders can be chosen as
-- a contract's support partner or commission partner.
CREATE TABLE QVR_MODELOSCONTRATOS (
    ID_ModeloContrato INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Descr_Mod_Contrato VARCHAR(100) NULL,
    ATIVO INT NULL DEFAULT 1,
    ORDEM INT NULL DEFAULT 0,
    PRESTA_SUPORTE INT NULL DEFAULT 0,
    RECEBE_COMISSAO INT NULL DEFAULT 0
);
