-- General programming last sent to each gateway (one row per gateway, created by the portal): name,
-- logging interval (HISH hours, HISM minutes), end-of-interval occurrence, clock mode (TSMODE 0-3) and
-- synchronisation with the utility (SINC), upload frequency (FREQUPLOAD, whole hundreds = hours).
CREATE TABLE [dbo].[PROGGERAL] (
    [CONTROLLERID] [int] NOT NULL,
    [NOME] [varchar] (32) NULL,
    [HISH] [int] NULL,
    [HISM] [int] NULL,
    [OCOINT] [int] NULL,
    [TSMODE] [int] NULL,
    [SINC] [int] NULL,
    [FREQUPLOAD] [int] NULL,
    CONSTRAINT [PK_PROGGERAL] PRIMARY KEY CLUSTERED ([CONTROLLERID])
) ON [PRIMARY];
