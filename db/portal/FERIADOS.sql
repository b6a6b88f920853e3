-- Holidays of the tariff calendar, portal copy (kept in step by the program's holiday list).
CREATE TABLE FERIADOS (
    IdFeriado INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DIA DATETIME NULL
);
CREATE INDEX IX_FERIADOS_DIA ON FERIADOS (DIA);
