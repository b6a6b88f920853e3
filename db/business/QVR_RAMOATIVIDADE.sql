-- Lines of business. The line-of-business combo reads this table by column position: the key must
-- stay the first column and the name the second.
CREATE TABLE QVR_RAMOATIVIDADE (
    IDRamoAtividade INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    RamoAtividade VARCHAR(60) NULL
);
