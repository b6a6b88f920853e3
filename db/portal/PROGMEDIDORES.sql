-- Programming of the two meter lines of each gateway (DEVICEID 1 or 2), kept by the portal: name,
-- control demands (kW), power-factor limits (signed hundredths: negative is capacitive), meter constant
-- K, signal type (MODELO 0-6), ModBus address and IPv4 octets of the source, mass-memory mask.
CREATE TABLE [dbo].[PROGMEDIDORES] (
    [CONTROLLERID] [int] NOT NULL,
    [DEVICEID] [int] NOT NULL,
    [NOME] [varchar] (32) NULL,
    [DMAXP] [int] NULL,
    [DMAXFP] [int] NULL,
    [FPMAX] [int] NULL,
    [FPMIN] [int] NULL,
    [K] [float] NULL,
    [MODELO] [int] NULL,
    [NODE] [int] NULL,
    [IP1] [int] NULL,
    [IP2] [int] NULL,
    [IP3] [int] NULL,
    [IP4] [int] NULL,
    [BLOCKMM] [int] NULL,
    CONSTRAINT [PK_PROGMEDIDORES] PRIMARY KEY CLUSTERED ([CONTROLLERID], [DEVICEID])
) ON [PRIMARY];
