-- Types of product or service offered. Maintained outside the program, which only reads the active
-- rows (ATIVO=1). AvisaFilial 1: an offer of this type also notifies its branch's recipients.
CREATE TABLE QVR_TIPO_PRODUTOS (
    ID_TipoProduto INT NOT NULL PRIMARY KEY,
    DescricaoProduto VARCHAR(60) NULL,
    DestinatarioEmail VARCHAR(255) NULL,
    AvisaFilial INT NULL,
    ATIVO INT NULL
);
