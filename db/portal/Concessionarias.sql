-- Power utilities that serve the measurement points.
CREATE TABLE Concessionarias (
    Id_Concessionaria INT NOT NULL PRIMARY KEY,
    Name_Conces VARCHAR(100) NULL
);
