-- Alarms raised by the portal for the measurement points; EMAIL is where each one was sent (a list of
-- addresses separated by ";"). Written by the portal; this program only rewrites the addresses.
CREATE TABLE ALARMES (
    HIST_ALARMEID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    SUBSTATIONID INT NULL,
    EMAIL VARCHAR(500) NULL
);
