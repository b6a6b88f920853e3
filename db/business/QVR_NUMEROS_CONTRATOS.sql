-- Contract and annex numbers handed out to a workstation for a new contract (annex 0) or a new
-- annex. The unique key is what keeps two workstations from taking the same number between the
-- moment a number is handed out and the save of the contract row.
CREATE TABLE QVR_NUMEROS_CONTRATOS (
    NUM_CONTRATO_CONT INT NOT NULL,
    NUM_ANEXO_CONT INT NOT NULL,
    DATA_RESERVA DATETIME NULL,
    IDAUTOR INT NULL
);
CREATE UNIQUE INDEX UX_QVR_NUMEROS_CONTRATOS ON QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT);
