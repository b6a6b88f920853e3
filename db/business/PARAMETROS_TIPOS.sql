-- Dated parameters: the parameter types (the key a type's values are filed under follows its id:
-- 1 concessionaire, 2 energy supply contract, 3 measurement point, 4 gateway, 5 portal group).
CREATE TABLE PARAMETROS_TIPOS (
    IDTIPOPAR INT NOT NULL PRIMARY KEY,
    DESCRICAOPARAMETRO VARCHAR(100) NULL
);
