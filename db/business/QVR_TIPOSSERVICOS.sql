-- Service types that a contract line can carry. A type is offered while DESATIVADO is 0; the program
-- only reads this table.
CREATE TABLE QVR_TIPOSSERVICOS (
    ID_TipoServico INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DescricaoServico VARCHAR(100) NULL,
    DESATIVADO INT NOT NULL DEFAULT 0
);
