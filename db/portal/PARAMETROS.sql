-- Dated parameters: one value of a type, code and key from its validity start (an empty start or end
-- is open). Type 1 code 4 keyed by a concessionaire holds the date from which the 5 percent demand
-- tolerance applies.
CREATE TABLE PARAMETROS (
    ID_GERAL INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PAR_Tipo INT NOT NULL,
    PAR_Codigo SMALLINT NOT NULL,
    PAR_Chave INT NULL,
    PAR_Valor FLOAT NULL,
    PAR_Texto VARCHAR(100) NULL,
    PAR_Email VARCHAR(256) NULL,
    PAR_DTValidade DATETIME NULL,
    PAR_DTIntroducao DATETIME NULL,
    FimValidade DATETIME NULL
);

CREATE INDEX IX_PARAMETROS_CHAVE ON PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave);
