-- Names of the contractual parameters used with CCEE energy contracts.
CREATE TABLE CCEE_LISTA_PAR_CONTRATUAIS (
    IDParContrato INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NomeParametro VARCHAR(50) NULL
);
