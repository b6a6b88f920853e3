-- Statements of a business database's portal queue (LogSQL_Web) that took effect on the portal,
-- by the queue row's key. Written in the same portal transaction as the statement, so that a
-- replay interrupted before the business row was marked done does not run it again.
CREATE TABLE [dbo].[QVR_LOGSQL_WEB_APLICADOS] (
    [CHAVE] [char] (40) NOT NULL,
    [IDLOG] [int] NULL,
    [DataAplicacao] [datetime] NULL,
    CONSTRAINT [PK_QVR_LOGSQL_WEB_APLICADOS] PRIMARY KEY CLUSTERED ([CHAVE])
) ON [PRIMARY];
