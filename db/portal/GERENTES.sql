-- Account executives of the business staff. Contract rows (QVR_CONTRATOS.GerenteID) and measurement
-- points (SUBSTATIONS.GERENTEID) name them; program users point to theirs through
-- QVR_AUTORES.WebGerenteID. The program reads this table and never adds or deletes rows.
CREATE TABLE GERENTES (
    GERENTEID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GERNOME VARCHAR(100) NULL,
    GEREMAIL VARCHAR(150) NULL
);
