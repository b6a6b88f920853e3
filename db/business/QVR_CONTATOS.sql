-- Contact people of the companies. Cont_Principal 1 marks the company's main contact (at most one
-- per company, kept by the contact editor); lists read a company's contacts main contact first.
CREATE TABLE QVR_CONTATOS (
    IDContato INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDEmpresa INT NULL,
    Cont_Nome VARCHAR(128) NULL,
    Cont_Cargo VARCHAR(128) NULL,
    Cont_Email VARCHAR(128) NULL,
    Cont_Telefone VARCHAR(20) NULL,
    Cont_Celular VARCHAR(20) NULL,
    Cont_TelefoneRes VARCHAR(20) NULL,
    Cont_Apelido VARCHAR(50) NULL,
    Cont_DTNascimento DATETIME NULL,
    Cont_Outros VARCHAR(4000) NULL,
    Cont_Principal SMALLINT NOT NULL CONSTRAINT DF_QVR_CONTATOS_Principal DEFAULT (0)
);

CREATE INDEX IX_QVR_CONTATOS_Empresa ON QVR_CONTATOS (IDEmpresa);
