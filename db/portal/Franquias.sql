-- The company and its franchise partners, who share the portal. USAGESTRIX is 1 for the franchises that
-- run this program (they can own gateways and points).
CREATE TABLE Franquias (
    CodigoFranquia INT NOT NULL PRIMARY KEY,
    NomeFranquia VARCHAR(50) NULL,
    USAGESTRIX INT NULL DEFAULT 0,
    -- The franchise's address (or a list separated by ";").
    EMAIL VARCHAR(255) NULL
);
