-- Dated registrations of a measurement point's quantities (1 meter constant, 2 voltage-transformer
-- ratio, 3 current-transformer ratio, ...): a value holds from its date until the next registration of
-- the same point and quantity.
CREATE TABLE DADOSCADASTRAIS (
    DC_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SubstationID INT NOT NULL,
    DC_GrandezaID INT NOT NULL,
    DC_Valor FLOAT NULL,
    DC_DTValidade DATETIME NULL
);

CREATE INDEX IX_DADOSCADASTRAIS_PONTO ON DADOSCADASTRAIS (SubstationID, DC_GrandezaID);
