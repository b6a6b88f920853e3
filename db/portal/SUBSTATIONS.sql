-- Measurement points behind each gateway: device address, names (a trade name, when filled, is the
-- one shown), type (8300 = control output), last reading, upload frequency, update and
-- consolidation dates, the flags of the treatment of its data and the franchise that owns it.
CREATE TABLE SUBSTATIONS (
    SUBSTATIONID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CONTROLLERID INT NULL,
    SUBDEVICEID INT NULL,
    SUBSTATIONNAME VARCHAR(50) NULL,
    NOMEFANTASIA VARCHAR(50) NULL,
    EMAILRELSEM VARCHAR(255) NULL,
    SUBSTATIONTYPE INT NULL,
    ULTVALORLIDO FLOAT NULL,
    ULTDATALIDA DATETIME NULL,
    Frequencia SMALLINT NULL,
    LastUpdate DATETIME NULL,
    FIRST_UPDATE DATETIME NULL,
    CODIGOFRANQUIA SMALLINT NULL,
    DATACONSOLIDADA DATETIME NULL,
    FILTRAPICOS BIT NULL,
    PREENCHEBURACOS BIT NULL,
    PREENCHEPASSADO BIT NULL,
    USAOCORRENCIAS BIT NULL,
    CODIGODONO INT NULL,
    -- Line of business of the point's customer (business QVR_RamoAtividade.IDRamoAtividade).
    IdRamoAtividade INT NULL,
    GERENTEID INT NULL
    -- Contracted plan of the point: the plan code (PlanoContrato) + 2.
    , PLANOCONTRATADO INT NULL
    -- Export of the point's corrected values through the web service: on or off, the database and
    -- table that receive them and the consumer-unit code they carry.
    , EXPORTA_DADOS INT NULL DEFAULT 0
    , EXPORTA_BANCO VARCHAR(20) NULL
    , EXPORTA_TABELA VARCHAR(20) NULL
    , UNID_CONSUMIDORA VARCHAR(30) NULL
    -- kW and kVAr added to every interval of a virtual point (type 1002).
    , VIRT_KW FLOAT NULL DEFAULT 0
    , VIRT_KVAR FLOAT NULL DEFAULT 0
    -- Meter constant and transformer ratios, used when the point has no dated registration of them
    -- (DADOSCADASTRAIS).
    , Const_Ke FLOAT NULL
    , Const_RTP FLOAT NULL
    , Const_RTC FLOAT NULL
    -- Where the point's alarms, warnings and reports go (an address or a list separated by ";").
    , EMAIL_ALARMES VARCHAR(255) NULL
    , EMAILFPOT VARCHAR(255) NULL
    , EMAILFALHAENVIO VARCHAR(255) NULL
    , EMAILRELMENSAL VARCHAR(255) NULL
    , EMAILHW VARCHAR(255) NULL
    , EMAILRELCOMP VARCHAR(255) NULL
    , EMAILLIMITECONSUMO VARCHAR(255) NULL
    , EMAILXLSCONSUMO VARCHAR(255) NULL
    -- Date of the point's last value as the alarms know it.
    , alm_LastValueDate DATETIME NULL
    -- The point's acronym (read by the contract invoice editor's getSigla).
    , SIGLA VARCHAR(20) NULL
);

CREATE INDEX IX_SUBSTATIONS_CONTROLLERID ON SUBSTATIONS (CONTROLLERID);
