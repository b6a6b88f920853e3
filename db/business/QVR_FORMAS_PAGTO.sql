-- Payment forms, referred to by production orders (and by the former company payment form).
CREATE TABLE QVR_FORMAS_PAGTO (
    IDFORMAPAGTO INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SIGLA_FPG VARCHAR(60) NULL
);
