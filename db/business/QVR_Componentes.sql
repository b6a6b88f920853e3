-- Component inventory: every component kept in stock or delivered (TipoComponente 3 = SIM card,
-- whose NumeroSerie is the SIM number and NumeroTelefone its phone number).
CREATE TABLE QVR_Componentes (
    IDComponente INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TipoComponente INT NULL,
    NumeroSerie VARCHAR(50) NULL,
    NumeroTelefone VARCHAR(20) NULL
);
