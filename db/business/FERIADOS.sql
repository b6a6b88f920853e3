-- Holidays of the tariff calendar. The business copy is the one the program's readers consult (the
-- holiday test of the measurement points); the holiday list keeps the portal's copy in step.
CREATE TABLE FERIADOS (
    IdFeriado INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DIA DATETIME NULL
);
CREATE INDEX IX_FERIADOS_DIA ON FERIADOS (DIA);
