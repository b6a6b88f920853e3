-- People of the company: the program's users (name, password digest, rights mask) and the account
-- executives and staff named on contracts, orders and service orders. Rows are never removed:
-- AUT_STATUS 0 marks a deleted user.
CREATE TABLE QVR_AUTORES (
    IDAutor INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    AUT_Nome VARCHAR(50) NULL,
    Senha_User VARCHAR(32) NULL,
    Direitos_User INT NULL,
    Administrador BIT NULL,
    CodigoEmpresa INT NULL,
    AUT_Email VARCHAR(50) NULL,
    Path_Ofertas VARCHAR(250) NULL,
    WEBGERENTEID INT NULL,
    AUT_STATUS INT NULL
);
