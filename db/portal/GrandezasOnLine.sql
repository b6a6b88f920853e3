-- On-line quantities of the measurement points, written by the portal's servers: one row per point
-- and quantity code (2020 to 2064 feed the group report: bills, forecasts, savings potentials and
-- statistics).
CREATE TABLE GrandezasOnLine (
    IDSubstation INT NOT NULL,
    IDGrandeza INT NOT NULL,
    Valor FLOAT NULL,
    LastDataUpdate DATETIME NULL,
    CONSTRAINT PK_GrandezasOnLine PRIMARY KEY (IDSubstation, IDGrandeza)
);
