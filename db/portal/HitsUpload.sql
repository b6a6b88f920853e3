-- Upload hits the portal's servers counted, several rows a minute at most; read summed per minute.
CREATE TABLE HitsUpload (
    ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ts DATETIME NOT NULL,
    hitcount INT NULL DEFAULT 0
);

CREATE INDEX IX_HitsUpload_ts ON HitsUpload (ts);
