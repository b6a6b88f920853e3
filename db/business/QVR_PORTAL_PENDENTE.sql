-- Contracts whose save still owes the portal its side of the gateway: the link, the installation
-- site, the plan and account executive of the points, the coordinates of an annex and, when
-- GRUPO_FRANQUIA is 1, the annex's first gateway's point in its franchise's group. A save writes its
-- row in the contract's own transaction and removes it once the portal took all of it; a row still
-- here (the program ended in between, or the portal refused) is sent again by the contract's next save.
CREATE TABLE QVR_PORTAL_PENDENTE (
    ID_CONTRATO INT NOT NULL PRIMARY KEY,
    GRUPO_FRANQUIA INT NOT NULL DEFAULT 0,
    DATA_INTRODUCAO DATETIME NULL
);
