-- Numbers handed out to records that users know by number (NOME 'PDC_NumOP': production orders).
-- ULTIMO is the last number given; taking the next one is one UPDATE, so two workstations never get
-- the same number, and a number taken for a save that then fails is simply skipped.
CREATE TABLE QVR_NUMERACAO (
    NOME VARCHAR(30) NOT NULL PRIMARY KEY,
    ULTIMO INT NOT NULL
);
