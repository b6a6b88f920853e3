-- Event history of each gateway: events the gateways report (codes below 10000, written by the
-- portal's communication server), administrative actions taken here on a gateway or one of its
-- devices, and the logistic history of the device (codes from 10001). DeviceID 0 means the gateway
-- as a whole.
CREATE TABLE [dbo].[OCORRENCIAS] (
    [IdOcorrencia] [int] IDENTITY (1, 1) NOT NULL,
    [ControllerNS] [int] NULL,
    [DeviceID] [int] NULL,
    [CodOcorrencia] [int] NULL,
    [DataOcorrencia] [datetime] NULL,
    [P1] [varchar] (100) NULL,
    [P2] [varchar] (100) NULL,
    [P3] [varchar] (100) NULL,
    [P4] [varchar] (255) NULL,
    CONSTRAINT [PK_OCORRENCIAS] PRIMARY KEY CLUSTERED ([IdOcorrencia])
) ON [PRIMARY];

CREATE INDEX [IX_OCORRENCIAS_Gateway] ON [dbo].[OCORRENCIAS] ([ControllerNS], [CodOcorrencia], [DataOcorrencia]);
