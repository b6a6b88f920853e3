-- Demand rows imported from a spreadsheet, waiting for the portal's server to carry them into the
-- demand history (HISTORICODEMANDAS). RAW 0: not yet carried over.
CREATE TABLE [dbo].[HISTORICODEMANDASUP] (
    [IDHISTDEMUP] [int] IDENTITY (1, 1) NOT NULL,
    [IDSUBSTATION] [int] NOT NULL,
    [IDGRANDEZA] [int] NOT NULL,
    [HORARIO] [datetime] NOT NULL,
    [VALOR] [float] NULL,
    [POSTOTARIFARIO] [int] NULL,
    [TIPO] [int] NULL,
    [RAW] [int] NULL,
    CONSTRAINT [PK_HISTORICODEMANDASUP] PRIMARY KEY CLUSTERED ([IDHISTDEMUP])
) ON [PRIMARY];
