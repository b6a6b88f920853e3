-- Parameters of CCEE energy contracts, filled outside the program; Codigo_Parametro is an
-- IDParContrato of CCEE_LISTA_PAR_CONTRATUAIS. The program only deletes these rows, together with
-- their name, so only the columns it touches are declared here.
CREATE TABLE CCEE_CONTRATOS_PARAMETROS (
    IDContratoParametro INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Codigo_Parametro INT NULL
);
CREATE INDEX IX_CCEE_CONTRATOS_PARAMETROS_COD ON CCEE_CONTRATOS_PARAMETROS (Codigo_Parametro);
