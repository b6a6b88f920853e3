-- The portal's groups of measurement points; a cost sharing is configured when both
-- RAT_GrandezaCalculo and RAT_Criterio are above 0.
CREATE TABLE GRUPOS (
    GROUPSID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GROUPSNAME VARCHAR(50) NULL,
    RAT_GrandezaCalculo INT NULL DEFAULT (0),
    -- Owner code of the installation that owns the group (franchise logins see only their own).
    CODIGODONO INT NULL DEFAULT (0),
    RAT_Criterio INT NULL DEFAULT (0)
);
