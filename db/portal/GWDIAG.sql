-- Diagnostic counters of the gateways, written by the portal's servers: alarm events, intervals
-- closed by time-out, power returns and authentications with the server, stamped by TS.
CREATE TABLE GWDIAG (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CONTROLLERID INT NOT NULL,
    TS DATETIME NULL,
    EMALARME INT NULL DEFAULT 0,
    TIMEOUT INT NULL DEFAULT 0,
    POWERON INT NULL DEFAULT 0,
    AUT INT NULL DEFAULT 0
);

CREATE INDEX IX_GWDIAG_TS ON GWDIAG (TS);
CREATE INDEX IX_GWDIAG_CONTROLLERID ON GWDIAG (CONTROLLERID);
