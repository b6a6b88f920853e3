-- The users of the customers' portal. UsersPWDMD5 is the digest of the lower-case name and password
-- (never the password); UsersType the type mask (TipoUsuarioPortal); UsersDataSenha the limit of a
-- temporary user (1900-01-01 for none). UsersSubIDUnico, UsersLastDate, UsersCount and HITS are the
-- portal's own; CODIGODONO is the owner code of the login that created the user.
CREATE TABLE Usuarios (
    UsersID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UsersName VARCHAR(50) NULL,
    UsersPWDMD5 VARCHAR(32) NULL,
    UsersType INT NULL DEFAULT (0),
    UsersEMail VARCHAR(150) NULL,
    UsersFullName VARCHAR(150) NULL,
    UsersArea VARCHAR(150) NULL,
    UsersCompany VARCHAR(150) NULL,
    UsersPhone VARCHAR(50) NULL,
    UsersTemporario INT NULL DEFAULT (0),
    UsersDataSenha DATETIME NULL,
    UsersSubIDUnico INT NULL,
    UsersLastDate DATETIME NULL,
    UsersCount INT NULL,
    HITS VARCHAR(1000) NULL,
    CODIGODONO INT NULL DEFAULT (0)
);

CREATE INDEX IX_Usuarios_UsersName ON Usuarios (UsersName);
