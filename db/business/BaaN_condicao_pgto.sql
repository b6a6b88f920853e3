-- ERP payment conditions: the ERP's code, the text shown in the payment-condition combos and the
-- number of days to the due date. Only conditions with an ERP code are offered.
CREATE TABLE BaaN_condicao_pgto (
    id INT NOT NULL PRIMARY KEY,
    BaaN_Code VARCHAR(10) NULL,
    description VARCHAR(60) NULL,
    days INT NULL,
    sap_code VARCHAR(10) NULL
);
