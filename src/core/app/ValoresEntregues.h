#pragma once
// What an opener hands a window beyond the key of what the window shows, checked as handed by the
// window's write.
//
// A window opened by another is handed, besides its key, values the opener read: the franchise a new
// annex goes under and its model, the company's financial block as the billing list showed it, the
// contract editor's negotiated value, the contract the gateway is on, the gateway's serial number. The
// opener read them maybe long before the window writes, and another workstation may have changed them
// since: a franchise rescinded, a company blocked, another negotiation stored, the gateway moved to
// another contract. So the opener hands each such value with where it read it, as a condition on a row
// ("ISNULL(Modelo_Contrato, 0)=3" of the row "NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0"), and the
// window's write, inside its own transaction, reads every condition handed to it again (the read holds
// the row until the transaction ends): one that no longer holds refuses the write, which writes nothing
// and tells the user what changed ("... foi alterado por outro usuário: nada foi gravado.").
#include <QList>
#include <QMetaType>
#include <QString>

class QObject;

namespace db {
class Connection;
}

struct ValorEntregue {
    QString tabela;     // the table the opener read it from: "QVR_CONTRATOS"
    QString onde;       // its row: "ID_CONTRATO=72"
    QString condicao;   // what the opener read there: "ISNULL(CONTROLLERID, 0)=501"
    QString alterado;   // the start of the user's sentence when it no longer holds: "O gateway deste contrato foi alterado"
    QString excluido;   // the same when the row is gone: "O contrato deste gateway foi excluído"
    bool portal = false; // read on the portal's database; else on the business one
};
Q_DECLARE_METATYPE(ValorEntregue)

// The opener's side: `valor` handed to `janela` under `nome`; a value handed again under the same name
// replaces it.
void EntregaValor(QObject* janela, const QString& nome, const ValorEntregue& valor);
// The value handed to `janela` under `nome` taken back: what the window holds no longer comes from it
// (a line's service cleared or priced from no row).
void EsqueceValor(QObject* janela, const QString& nome);
// The opener's side of a value the window does not act on itself but hands on to a window it opens
// (the firmware version the point's window passes to the gateway's programming): kept under `nome` and
// never read again by the window's own writes (ConfereEntregues); RepassaValor hands it on.
void EntregaParaRepassar(QObject* janela, const QString& nome, const ValorEntregue& valor);
// What `de` was handed under `nome`, to read again or to hand on, handed to `para` (EntregaValor);
// nothing when `de` holds nothing under that name (an opener that read no such value).
void RepassaValor(const QObject* de, QObject* para, const QString& nome);
// The values handed to `janela`, by name.
QList<ValorEntregue> ValoresEntreguesA(const QObject* janela);

// The window's write, inside its transaction on `conexao` (the business database; with `portal`, the
// portal's): every value handed to `janela` on that database read again, its row held until the
// transaction ends. "" when each still holds; else the start of the sentence of the first that does
// not (its `alterado`, or its `excluido` when its row is gone), for AvisoOutroUsuario. A read that
// fails throws db::DbError: nothing is written on a check that could not be made.
QString ConfereEntregues(db::Connection& conexao, const QObject* janela, bool portal = false);

// One value as handed, read again on `conexao` (its row held until the transaction ends, when one is
// open): "" while it holds (always, for a value that names no table); else its `alterado`, or its `excluido` when its row is gone. An opener
// checks what it read with it before it takes anything for the window (a number reserved for it); a
// read that fails throws db::DbError.
QString ConfereValor(db::Connection& conexao, const ValorEntregue& valor);

// Several values read again in turn (ConfereValor): "" while all hold; else the sentence of the first
// that no longer does.
QString ConfereValores(db::Connection& conexao, const QList<ValorEntregue>& valores);

// A condition that holds while `coluna` holds the whole number `valor`, a Null read as 0.
QString CondicaoNumero(const QString& coluna, long long valor);
