-- Currencies a contract's values may be given in besides the national one ("Real", code 0, which
-- has no row). The combo reads the first two columns by position: keep the id first, the name second.
CREATE TABLE QVR_MOEDAS (
    ID_MOEDA INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NOME_MOEDA VARCHAR(50) NULL
);
