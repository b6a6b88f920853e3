-- Holidays of the tariff calendar, portal copy (listed with the business copy by the program's holiday list,
-- which changes a row in the copies that hold it).
CREATE TABLE FERIADOS (
    IdFeriado INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DIA DATETIME NULL
);
CREATE INDEX IX_FERIADOS_DIA ON FERIADOS (DIA);
