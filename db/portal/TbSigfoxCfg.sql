-- Sigfox contract types: a gateway names its type by the text tipo_contrato
-- (CONTROLLERS.SIGFOX_CFG_CONTRATO); cfg_string is the configuration the portal sends with it.
CREATE TABLE [dbo].[TbSigfoxCfg] (
    [id] INT NOT NULL PRIMARY KEY,
    [tipo_contrato] VARCHAR(50) NULL,
    [cfg_string] VARCHAR(255) NULL
);
