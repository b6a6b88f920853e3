-- Gateways installed at the customers: name (an alternative name, when filled, is the one shown),
-- serial number of the device, the business contract it serves (QVR_CONTRATOS.ID_CONTRATO), defect
-- bits, SIM card and phone line, mobile operator and the franchise that owns it.
CREATE TABLE CONTROLLERS (
    CONTROLLERID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CONTROLLERNAME VARCHAR(50) NULL,
    NOMEALTERNATIVO VARCHAR(50) NULL,
    SERIALNUMBER INT NULL,
    ID_CONTRATO INT NULL,
    PERDATOTAL INT NULL,
    ControllerVersion VARCHAR(20) NULL,
    SIM VARCHAR(30) NULL,
    MODEL INT NULL,
    Linha_Tel_Gat VARCHAR(20) NULL,
    NUMEROTELEFONE VARCHAR(20) NULL,
    RSP_ID VARCHAR(30) NULL,
    OPERADORA INT NULL,
    CODIGODONO INT NULL,
    -- The service order that holds the gateway (QVR_SERVICOS.ID_SAT of the business database); 0 = none.
    ID_SAT INT NULL DEFAULT 0
);

CREATE INDEX IX_CONTROLLERS_SERIALNUMBER ON CONTROLLERS (SERIALNUMBER);
