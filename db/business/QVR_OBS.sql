-- Observation rows of a company; deleted together with the company.
CREATE TABLE QVR_OBS (
    IDOBS INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDEMPRESA INT NULL
);

CREATE INDEX IX_QVR_OBS_Empresa ON QVR_OBS (IDEMPRESA);
