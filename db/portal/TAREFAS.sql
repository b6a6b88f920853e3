-- Queue of jobs for the portal's task server, one row per task for one measurement point (for the
-- gateway-wide task 28, the gateway's serial number stands in SUBSTATIONID). STATUS 10 is pending;
-- any other value means the server has taken the task. DataEnvio and PRIORIDADE belong to the server.
CREATE TABLE [dbo].[TAREFAS] (
    [IDTAREFA] [int] IDENTITY (1, 1) NOT NULL,
    [EVENTO] [smallint] NULL,
    [SUBSTATIONID] [int] NULL,
    [SUBSTATIONNAME] [varchar] (100) NULL,
    [DATAEVENTO] [datetime] NULL,
    [VALORMEDIDO] [float] NULL,
    [VALORLIMITE] [float] NULL,
    [EMAIL] [varchar] (500) NULL,
    [STATUS] [int] NULL CONSTRAINT [DF_TAREFAS_STATUS] DEFAULT (10),
    [DATAINTRODUCAO] [datetime] NULL,
    [DataEnvio] [datetime] NULL,
    [PRIORIDADE] [int] NULL CONSTRAINT [DF_TAREFAS_PRIORIDADE] DEFAULT (0),
    [CONTROLLERNAME] [varchar] (100) NULL,
    CONSTRAINT [PK_TAREFAS] PRIMARY KEY CLUSTERED ([IDTAREFA])
) ON [PRIMARY];

-- The alarm merge looks a task up by event, point and date.
CREATE INDEX [IX_TAREFAS_Evento] ON [dbo].[TAREFAS] ([EVENTO], [SUBSTATIONID], [DATAEVENTO]);
