-- Monthly values of the economic indexes, portal copy (listed with the business copy by the program's series
-- list, which changes a row in the copies that hold it).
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
