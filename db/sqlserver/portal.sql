-- The portal database's table that the program keeps for itself. The program runs this very
-- statement after every login with all rights (when the portal is connected) and creates the table
-- when it is missing (the daily log says so). An administrator can run this script by hand instead
-- (sqlcmd -d <portal database> -i portal.sql, or Management Studio). The statement creates the table
-- only when it is missing: running the script again changes nothing and keeps every row.

-- Statements of a business database's portal queue (LogSQL_Web) that took effect on the portal, by
-- the queue row's key, so that an interrupted replay does not run one again.
IF OBJECT_ID(N'dbo.QVR_LOGSQL_WEB_APLICADOS', N'U') IS NULL
CREATE TABLE dbo.QVR_LOGSQL_WEB_APLICADOS (
    CHAVE CHAR(40) NOT NULL,
    IDLOG INT NULL,
    DataAplicacao DATETIME NULL,
    CONSTRAINT PK_QVR_LOGSQL_WEB_APLICADOS PRIMARY KEY CLUSTERED (CHAVE)
);
