-- Demand history of the measurement points: one row per point, quantity (IDGRANDEZA 30 active demand,
-- 31 reactive demand) and quarter hour. VALOR is a whole number that the point constant turns into
-- kW or kVAr. TIPO tells where the value came from (7 corrected by hand, 6 zeroed; 5000 and above are
-- never zeroed). POSTOTARIFARIO 1 off-peak, 2 peak, 3 capacitive.
CREATE TABLE [dbo].[HISTORICODEMANDAS] (
    [IDHISTDEM] [int] IDENTITY (1, 1) NOT NULL,
    [IDSUBSTATION] [int] NOT NULL,
    [IDGRANDEZA] [int] NOT NULL,
    [HORARIO] [datetime] NOT NULL,
    [VALOR] [float] NULL,
    [POSTOTARIFARIO] [int] NULL,
    [TIPO] [int] NULL,
    CONSTRAINT [PK_HISTORICODEMANDAS] PRIMARY KEY CLUSTERED ([IDHISTDEM])
) ON [PRIMARY];

CREATE INDEX [IX_HISTORICODEMANDAS_Ponto] ON [dbo].[HISTORICODEMANDAS] ([IDSUBSTATION], [IDGRANDEZA], [HORARIO]);
