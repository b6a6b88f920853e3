-- ERP invoices of sales orders (read only): the invoice number, its date and due date, and the ERP's
-- message, by the order's reference (T$SEDI$O, as in tscsls926170).
CREATE TABLE baan.tscsls927170 (
    T$SEDI$O VARCHAR(30) NOT NULL,
    T$NDOC$O INT NULL,
    T$NDTE$O DATETIME NULL,
    T$DDTV$O DATETIME NULL,
    T$MESS$O VARCHAR(255) NULL
);
CREATE INDEX IX_tscsls927170_Ref ON baan.tscsls927170 (T$SEDI$O);
