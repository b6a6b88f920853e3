#pragma once
// Gateway occurrences (portal table OCORRENCIAS): the logistic history of a gateway and the
// administrative actions taken on it from this program. The gateways' own events (codes below 10000)
// are written by the portal's communication server, never here.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>

// CodigoOcorrencia: the codes this program records.
enum CodigoOcorrencia : long {
    coPontoExcluido = 996,
    coComandoFrequenciaUpload = 5007,
    coFusoHorarioAlterado = 5010,
    coComandoRecuperaMemoria = 5019,
    coComandoEscritaRegistro = 5025,
    coEnviadoCliente = 10001,
    coInstaladoNoLugar = 10002,
    coRecebidoTroca = 10003,
    coSubstituido = 10004,
    coRetiradoContrato = 10005,
    coTrocaRegistro = 10006,
    coEnvioCancelado = 10007,
    coRecebidoConserto = 10008,
    coDevolvidoConserto = 10009,
    coPerdaTotal = 10010,
};

// Records one occurrence of the gateway with serial number ControllerNS through the portal write
// queue. The same code recorded for the gateway less than twelve hours before DataOcorrencia is
// refreshed instead (except 5010); a negative code removes that occurrence, and -10001 / -10002 with
// nothing to remove record 10007 (shipment cancelled). Returns false when nothing could be written or
// queued (ControllerNS 0, or the write queue failed).
[[nodiscard]] bool InsereOcorrenciaGW(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, long P1, long P2,
                        long P3, const QString& P4);

// The same occurrence as one statement that carries its own twelve-hour test, so the portal decides
// when it runs: inside a portal transaction of the caller's, or owed by an action (PortalDaAcao). ""
// for a serial number of 0 (nothing to record).
QString ComandoOcorrenciaGW(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, long P1, long P2, long P3,
                            const QString& P4);

// The id of an occurrence of the gateway and code dated after DataOcorrencia minus twelve hours;
// 0 when there is none, and when the portal cannot be read, which `consultou` tells apart.
long ExisteOcorrencia(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, bool* consultou);

// Inserts one occurrence of a device of the gateway on the given connection (the portal's). Returns
// false when nothing was written (ControllerNS not above 0, no open connection, statement refused).
[[nodiscard]] bool InsereOcorrencias(const db::ConnectionPtr& Conexao, long ControllerNS, long DeviceID, long CodOcorrencia,
                       const QDateTime& DataOcorrencia, const QString& P1, const QString& P2, const QString& P3);
