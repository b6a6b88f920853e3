#pragma once
// What the programming dialogs of one gateway share: the register writes of one "Aplicar" (and the
// portal row that records them) go in one portal transaction, so the portal never records a programming
// whose commands were not queued and a dialog never queues half of what it was asked; the right that
// gates programming; the message of a failed write.
#include "core/db/Connection.h"

#include <QString>
#include <QVector>
#include <functional>

class QObject;
class QWidget;

// Runs `escritas` in one transaction on the portal connection: true when all of it was written, false
// (nothing written, logged as `origem` + "-" + the error) when any step failed.
[[nodiscard]] bool GravaProgramacao(const QString& origem, const std::function<void(db::Connection&)>& escritas);

// What an "Aplicar" whose commands go to the gateway its opener handed ended in.
enum class Programacao { Gravou, Recusou, Falhou };
// GravaProgramacao, after the values handed to `janela` on the portal (the gateway's serial number, the
// point and its number) are read again and held in the same transaction: a gateway that has another
// serial number now, or a point moved or renumbered, gets no command. Recusou: one no longer held,
// nothing was written and the user was told what changed; Falhou: a step failed (logged as
// GravaProgramacao does), nothing was written, the caller tells.
[[nodiscard]] Programacao GravaProgramacaoEntregue(const QObject* janela, const QString& origem,
                                                   const std::function<void(db::Connection&)>& escritas);

// A register write inside GravaProgramacao: throws when WrRegs could not queue it.
void EnviaRegistros(long SerialNumber, long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores);

// Right 9 ("Cadastro de Gateways"), which the gateway editor asks before it offers programming; says
// so when the user lacks it.
bool PodeProgramarGateway();

// Told when the writes of a dialog failed; the dialog stays open with what was typed.
extern const QString kErroGravaProgramacao;

// A refused entry: beep and the focus to the box.
void RecusaCampo(QWidget* caixa);
