-- Monthly ERP project codes: one row per month (DATAPROJETO, the first day at 00:00) and function
-- (FuncaoId 1 or 2); the first six characters of NUMPROJETO are the code ("X1" + YY + MM). Rows are
-- created by the procedure SET_PROJ.
CREATE TABLE CodigoProjetos (
    IDPROJETO INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DATAPROJETO DATETIME NOT NULL,
    NUMPROJETO VARCHAR(50) NOT NULL,
    FuncaoId INT NOT NULL
);
CREATE INDEX IX_CodigoProjetos_Mes ON CodigoProjetos (DATAPROJETO, FuncaoId);
