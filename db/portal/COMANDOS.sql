-- Command queue of the gateways: one row per command that the portal's communication server must
-- deliver to a gateway (register writes, SMS commands, group commands). COMANDO is the first register
-- written or a command code (1011, 1015, 7697); CMDABNT the payload as hexadecimal text;
-- SUBDEVICEID the gateway's serial number (99999999 for SMS commands, routed by the server itself).
-- A new row carries STATUS 1 and STATUS2 0; what follows is the server's business.
CREATE TABLE [dbo].[COMANDOS] (
    [IDCOMANDO] [int] IDENTITY (1, 1) NOT NULL,
    [DATA] [datetime] NULL,
    [DATAAGEND] [datetime] NULL,
    [COMANDO] [int] NULL,
    [USERID] [int] NULL,
    [CMDABNT] [varchar] (2000) NULL,
    [SUBDEVICEID] [int] NULL,
    [STATUS] [int] NULL,
    [STATUS2] [int] NULL,
    CONSTRAINT [PK_COMANDOS] PRIMARY KEY CLUSTERED ([IDCOMANDO])
) ON [PRIMARY];

CREATE INDEX [IX_COMANDOS_Gateway] ON [dbo].[COMANDOS] ([SUBDEVICEID], [STATUS]);
