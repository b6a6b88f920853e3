-- The portal's groups of measurement points; a cost sharing is configured when both
-- RAT_GrandezaCalculo and RAT_Criterio are above 0.
CREATE TABLE GRUPOS (
    GROUPSID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GROUPSNAME VARCHAR(50) NULL,
    RAT_GrandezaCalculo INT NULL DEFAULT (0),
    -- Owner code of the installation that owns the group (franchise logins see only their own).
    CODIGODONO INT NULL DEFAULT (0),
    -- Parameters of the criterion (tariff or value, main point, fee, four yes/no options) and when the
    -- portal's server last processed the group's cost sharing.
    RAT_P1 FLOAT NULL DEFAULT (0),
    RAT_P2 FLOAT NULL DEFAULT (0),
    RAT_P3 FLOAT NULL DEFAULT (0),
    RAT_P4 FLOAT NULL DEFAULT (0),
    RAT_P5 FLOAT NULL DEFAULT (0),
    RAT_P6 FLOAT NULL DEFAULT (0),
    RAT_UltimoRateio DATETIME NULL,
    RAT_Criterio INT NULL DEFAULT (0)
);
