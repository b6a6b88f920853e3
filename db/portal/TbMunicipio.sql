-- Municipalities, each in its state (Uf = TbEstado.Codigo).
CREATE TABLE [dbo].[TbMunicipio] (
    [Codigo] INT NOT NULL PRIMARY KEY,
    [Nome] VARCHAR(80) NULL,
    [Uf] INT NOT NULL
);

CREATE INDEX [IX_TbMunicipio_Uf] ON [dbo].[TbMunicipio] ([Uf], [Nome]);
