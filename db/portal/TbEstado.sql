-- Brazilian states (installation sites of the gateways).
CREATE TABLE [dbo].[TbEstado] (
    [Codigo] INT NOT NULL PRIMARY KEY,
    [Nome] VARCHAR(50) NULL
);
