-- Outgoing e-mails, one row per mail, read and sent by the mail sender outside the program. The
-- program only inserts rows (ACAO 3); the key, the status and the dates belong to the sender. A body
-- built by the program carries the token "vbCrLf" between lines; one typed in the compose dialog
-- carries real CR LF line breaks.
CREATE TABLE [dbo].[QVR_NOVOSEMAILS] (
    [IDEMAIL] [int] IDENTITY (1, 1) NOT NULL,
    [TXTEMAIL] [varchar] (1000) NULL,
    [ACAO] [int] NULL,
    [ASSUNTO] [varchar] (255) NULL,
    [TXTMENSAGEM] [text] NULL,
    [STATUS] [int] NULL CONSTRAINT [DF_QVR_NOVOSEMAILS_STATUS] DEFAULT (0),
    [DATAINCLUSAO] [datetime] NULL CONSTRAINT [DF_QVR_NOVOSEMAILS_DATAINCLUSAO] DEFAULT (GETDATE()),
    [DATAENVIO] [datetime] NULL,
    CONSTRAINT [PK_QVR_NOVOSEMAILS] PRIMARY KEY CLUSTERED ([IDEMAIL])
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY];
