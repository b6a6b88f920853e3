-- Audit of every statement run through the audited write path.
CREATE TABLE [dbo].[LogSQL] (
    [IDLOG] [int] IDENTITY (1, 1) NOT NULL,
    [DataEvento] [datetime] NULL,
    [UserID] [int] NULL,
    [Tabela] [varchar] (100) NULL,
    [Comando] [varchar] (10) NULL,
    [StringSQL] [text] NULL,
    CONSTRAINT [PK_LogSQL] PRIMARY KEY CLUSTERED ([IDLOG])
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY];

-- Portal statements stored while the portal is down or rejects them; replayed later.
-- A new row is pending (STATUS 10) with the lowest priority value.
CREATE TABLE [dbo].[LogSQL_Web] (
    [IDLOG] [int] IDENTITY (1, 1) NOT NULL,
    [DataEvento] [datetime] NULL,
    [UserID] [int] NULL,
    [Tabela] [varchar] (100) NULL,
    [Comando] [varchar] (10) NULL,
    [StringSQL] [text] NULL,
    [STATUS] [int] NULL CONSTRAINT [DF_LogSQL_Web_STATUS] DEFAULT (10),
    [PRIORIDADE] [int] NULL CONSTRAINT [DF_LogSQL_Web_PRIORIDADE] DEFAULT (0),
    [DATATRANSFER] [datetime] NULL,
    CONSTRAINT [PK_LogSQL_Web] PRIMARY KEY CLUSTERED ([IDLOG])
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY];

CREATE INDEX [IX_LogSQL_Web_Pendentes] ON [dbo].[LogSQL_Web] ([STATUS], [PRIORIDADE]);
