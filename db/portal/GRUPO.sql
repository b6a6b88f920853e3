-- Members of the portal's groups of measurement points; ParticipaRateio 1 when the member takes part
-- in the group's cost sharing.
CREATE TABLE GRUPO (
    IDMEMBRO INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GroupID INT NOT NULL,
    SUBSTATIONID INT NOT NULL,
    ParticipaRateio INT NULL DEFAULT (0)
);

CREATE INDEX IX_GRUPO_SUBSTATIONID ON GRUPO (SUBSTATIONID);

CREATE INDEX IX_GRUPO_GroupID ON GRUPO (GroupID);
