-- Branches that handle offers. Maintained outside the program, which only reads the active rows
-- (ATIVA=1). DestinatarioEmail: one address or several separated by ";".
CREATE TABLE QVR_FILIAIS (
    ID_Filial INT NOT NULL PRIMARY KEY,
    NomeFilial VARCHAR(60) NULL,
    DestinatarioEmail VARCHAR(255) NULL,
    ATIVA INT NULL
);
