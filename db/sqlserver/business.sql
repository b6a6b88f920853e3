-- The business database's tables that the program keeps for itself: the numbers it hands out.
-- The program runs these very statements after every login with all rights and creates whichever
-- table is missing (the daily log names each one it created). An administrator can run this script
-- by hand instead (sqlcmd -d <business database> -i business.sql, or Management Studio), for
-- instance when no program user's database login may create tables. Each statement creates its
-- table only when it is missing: running the script again changes nothing and keeps every row.

-- Numbers handed out to records that users know by number (NOME 'PDC_NumOP': production orders).
IF OBJECT_ID(N'dbo.QVR_NUMERACAO', N'U') IS NULL
CREATE TABLE dbo.QVR_NUMERACAO (
    NOME VARCHAR(30) NOT NULL PRIMARY KEY,
    ULTIMO INT NOT NULL
);

-- Contract and annex numbers handed out for a new contract or annex; the unique key keeps two
-- workstations from taking the same number.
IF OBJECT_ID(N'dbo.QVR_NUMEROS_CONTRATOS', N'U') IS NULL
CREATE TABLE dbo.QVR_NUMEROS_CONTRATOS (
    NUM_CONTRATO_CONT INT NOT NULL,
    NUM_ANEXO_CONT INT NOT NULL,
    DATA_RESERVA DATETIME NULL,
    IDAUTOR INT NULL,
    CONSTRAINT UX_QVR_NUMEROS_CONTRATOS UNIQUE (NUM_CONTRATO_CONT, NUM_ANEXO_CONT)
);

-- Offer numbers handed out for new offers.
IF OBJECT_ID(N'dbo.QVR_NUMEROS_OFERTAS', N'U') IS NULL
CREATE TABLE dbo.QVR_NUMEROS_OFERTAS (
    NumOferta VARCHAR(20) NOT NULL PRIMARY KEY,
    DATA_RESERVA DATETIME NULL
);

-- Service-order numbers handed out for new service orders.
IF OBJECT_ID(N'dbo.QVR_NUMEROS_SAT', N'U') IS NULL
CREATE TABLE dbo.QVR_NUMEROS_SAT (
    NUMERO INT NOT NULL PRIMARY KEY,
    DATA_RESERVA DATETIME NULL
);

-- Statements of the portal queue that the portal refused and nobody has been told of yet; the
-- workstation that tells the person takes the row first (TOMADA_POR) and removes it once told, and a
-- program ended before telling leaves it to the next start.
IF OBJECT_ID(N'dbo.QVR_RECUSAS_PORTAL', N'U') IS NULL
CREATE TABLE dbo.QVR_RECUSAS_PORTAL (
    IDLOG INT NOT NULL PRIMARY KEY,
    MOTIVO VARCHAR(2000) NULL,
    DATA_RECUSA DATETIME NULL,
    TOMADA_POR VARCHAR(64) NULL
);
