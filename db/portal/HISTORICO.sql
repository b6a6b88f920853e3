-- Interval history of the measurement points: one row per point, quantity and interval, written by the
-- portal's servers. Moved between points by the server's tasks 25 (data transfer).
CREATE TABLE [dbo].[HISTORICO] (
    [IDHIST] [int] IDENTITY (1, 1) NOT NULL,
    [IDSUBSTATION] [int] NOT NULL,
    [IDGRANDEZA] [int] NULL,
    [HORARIO] [datetime] NOT NULL,
    [VALOR] [float] NULL,
    [POSTOTARIFARIO] [int] NULL,
    [TIPO] [int] NULL,
    CONSTRAINT [PK_HISTORICO] PRIMARY KEY CLUSTERED ([IDHIST])
) ON [PRIMARY];

CREATE INDEX [IX_HISTORICO_Ponto] ON [dbo].[HISTORICO] ([IDSUBSTATION], [HORARIO]);
