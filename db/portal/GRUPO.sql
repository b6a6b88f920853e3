-- Members of the portal's groups of measurement points. ParticipaRateio 1 when the member takes part
-- in the group's cost sharing, EmailRateio the address (or addresses) of its cost-sharing report; the
-- RAT_ columns hold the member's result of the last cost sharing, written by the portal's server.
CREATE TABLE GRUPO (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GroupID INT NOT NULL,
    SUBSTATIONID INT NOT NULL,
    ParticipaRateio INT NULL DEFAULT (0),
    EmailRateio VARCHAR(500) NULL DEFAULT (''),
    RAT_DemandaFP FLOAT NULL,
    RAT_DemandaP FLOAT NULL,
    RAT_ConsumoFP FLOAT NULL,
    RAT_ConsumoP FLOAT NULL,
    RAT_ValorRateio FLOAT NULL,
    RAT_InicioSimulacao DATETIME NULL,
    RAT_FimSimulacao DATETIME NULL
);

CREATE INDEX IX_GRUPO_SUBSTATIONID ON GRUPO (SUBSTATIONID);

CREATE INDEX IX_GRUPO_GroupID ON GRUPO (GroupID);
