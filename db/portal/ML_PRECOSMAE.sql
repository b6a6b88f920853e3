-- CCEE prices per submarket and load level, one row per validity date (normally one per market
-- week); filled outside the program, read by the prices chart.
CREATE TABLE ML_PRECOSMAE (
    IdPrecoMAE INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DataVigencia DATETIME NULL,
    SulLeve FLOAT NULL,
    SulMedia FLOAT NULL,
    SulPesada FLOAT NULL,
    SudesteLeve FLOAT NULL,
    SudesteMedia FLOAT NULL,
    SudestePesada FLOAT NULL,
    NordesteLeve FLOAT NULL,
    NordesteMedia FLOAT NULL,
    NordestePesada FLOAT NULL,
    NorteLeve FLOAT NULL,
    NorteMedia FLOAT NULL,
    NortePesada FLOAT NULL
);
CREATE INDEX IX_ML_PRECOSMAE_Data ON ML_PRECOSMAE (DataVigencia);
