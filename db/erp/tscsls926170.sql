-- ERP sales orders, as the ERP keeps them (read only): one row per order taken from the interface
-- tables, found by the reference the order was handed over with (T$SEDI$O: for a contract invoice row
-- its ID_REG_FAT + 10000000, in plain digits). T$STAT$O 2 = invoiced, 3 = refused (see the invoices).
CREATE TABLE baan.tscsls926170 (
    T$SEDI$O VARCHAR(30) NOT NULL,
    T$ORNO$O INT NULL,
    T$STAT$O INT NULL
);
CREATE INDEX IX_tscsls926170_Ref ON baan.tscsls926170 (T$SEDI$O);
