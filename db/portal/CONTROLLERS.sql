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
    CODIGODONO INT NULL
    -- Registry data of the device, its field data (line, IP, signal), remote programming, blocking
    -- and clock offset, the installation site, the portal's mirror of its contract and its Sigfox
    -- contract type (the text of TbSigfoxCfg.tipo_contrato; empty for none).
    , ID_SAT INT NULL
    , NumSerie VARCHAR(30) NULL
    , MACAddress VARCHAR(30) NULL
    , Versao VARCHAR(20) NULL
    , Observacao VARCHAR(255) NULL
    , ControllerComunication VARCHAR(30) NULL
    , ControllerDescription VARCHAR(50) NULL
    , CSQ VARCHAR(10) NULL
    , IPCONTROLLER VARCHAR(40) NULL
    , GATEWAYPADRAO VARCHAR(40) NULL
    , Bloqueio INT NULL DEFAULT 0
    , DeltaTempo INT NULL DEFAULT 0
    , Programacao INT NULL DEFAULT 0
    , Ende_Instalacao VARCHAR(255) NULL
    , Endereco_Numero VARCHAR(10) NULL
    , CEP VARCHAR(9) NULL
    , Cidade_Instalacao VARCHAR(50) NULL
    , Estado_Instalacao VARCHAR(2) NULL
    , Latitude FLOAT NULL
    , Longitude FLOAT NULL
    , Estado INT NULL
    , Cidade INT NULL
    , Contato_Local VARCHAR(50) NULL
    , Telefone_Contato VARCHAR(50) NULL
    , Email_Contato VARCHAR(256) NULL
    , OBS_Contato VARCHAR(255) NULL
    , CT_Empresa VARCHAR(100) NULL
    , CT_DataInicio DATETIME NULL
    , CT_DataFinal DATETIME NULL
    , CT_Pts_Concessionaria INT NULL DEFAULT 0
    , CT_Pts_Setoriais INT NULL DEFAULT 0
    , CT_Pts_Virtuais INT NULL DEFAULT 0
    , CT_Pts_Controle INT NULL DEFAULT 0
    , CT_Pts_Utilidades INT NULL DEFAULT 0
    , CT_Pts_MercLivre INT NULL DEFAULT 0
    , CT_NumContratoQRN INT NULL DEFAULT 0
    , CT_NumAnexoQRN INT NULL DEFAULT 0
    , CT_NumContratoCLI INT NULL DEFAULT 0
    , CT_NumAnexoCLI INT NULL DEFAULT 0
    , CT_DiasDemo INT NULL DEFAULT 0
    , CT_TipoContratoFR INT NULL DEFAULT 0
    , SIGFOX_CFG_CONTRATO VARCHAR(50) NULL
    , SIGFOX_CFG_SYNC DATETIME NULL
    -- Board code of the device and the creation time of the row.
    , PLACA INT NULL
    , TS DATETIME NULL
);

CREATE INDEX IX_CONTROLLERS_SERIALNUMBER ON CONTROLLERS (SERIALNUMBER);
