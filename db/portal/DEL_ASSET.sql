-- Requests to delete a gateway (ASSET_TYPE 1) or a meter (2) with its data, worked off by the portal's
-- side, which records DEL_BEGIN, DEL_END, DEL_STATUS (0 started, 1 finished, 2 running, 3 not started,
-- 4 error) and MESSAGE in the same row.
CREATE TABLE [dbo].[DEL_ASSET] (
    [ID] [int] IDENTITY (1, 1) NOT NULL,
    [ASSET_ID] [int] NOT NULL,
    [ASSET_TYPE] [int] NOT NULL,
    [CREATED_ON] [datetime] NULL,
    [DEL_BEGIN] [datetime] NULL,
    [DEL_END] [datetime] NULL,
    [DEL_STATUS] [int] NULL,
    [MESSAGE] [varchar] (1000) NULL,
    CONSTRAINT [PK_DEL_ASSET] PRIMARY KEY CLUSTERED ([ID])
) ON [PRIMARY];
