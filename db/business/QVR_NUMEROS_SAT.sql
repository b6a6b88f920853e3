-- Service-order numbers handed out by BuscaNumProxSAT: the key makes a number go to one save only,
-- even when two users save new orders at the same moment.
CREATE TABLE QVR_NUMEROS_SAT (
    NUMERO INT NOT NULL PRIMARY KEY,
    DATA_RESERVA DATETIME NULL
);
