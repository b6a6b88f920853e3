-- Offer numbers handed out by NumeroProximaOferta: the key makes a number go to one save only, even
-- when two users save new offers at the same moment.
CREATE TABLE QVR_NUMEROS_OFERTAS (
    NumOferta VARCHAR(20) NOT NULL PRIMARY KEY,
    DATA_RESERVA DATETIME NULL
);
