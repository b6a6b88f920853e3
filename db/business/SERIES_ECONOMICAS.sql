-- Monthly values of the economic indexes that contract readjustment reads: one row per month, dated
-- inside its month. IGPM_FGV, IPC_FIPE and DOLAR_COM are levels (accumulated index numbers, the
-- rate); INPC_IBGE and IPCA_IBGE are the month's percentage change. The business copy is the one
-- the readjustment reads; the series list keeps the portal's copy in step.
CREATE TABLE SERIES_ECONOMICAS (
    IdSerieEconomica INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Data_Serie DATETIME NULL,
    IGPM_FGV FLOAT NULL,
    INPC_IBGE FLOAT NULL,
    DOLAR_COM FLOAT NULL,
    IPC_FIPE FLOAT NULL,
    IPCA_IBGE FLOAT NULL
);
CREATE INDEX IX_SERIES_ECONOMICAS_DATA ON SERIES_ECONOMICAS (Data_Serie);
