-- Account executives of the portal; measurement points and contracts name theirs by GERENTEID.
CREATE TABLE GERENTES (
    GERENTEID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    GERNOME VARCHAR(60) NULL,
    GEREMAIL VARCHAR(255) NULL
);
