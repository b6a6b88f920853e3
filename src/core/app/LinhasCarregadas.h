#pragma once
// The rows a window loaded, kept as they were stored, so that an action working from them checks them
// again inside its own transaction.
//
// A window shows rows and lets its user act on them later: a charge, a posting, a link, a command, a
// task, a deletion. Meanwhile another workstation may change those rows. An action that computed what
// it writes from the window's copy would write a value the row no longer holds (a price corrected
// meanwhile, a gateway swapped to another contract, a point moved to another gateway, a group that lost
// a member). So the window keeps, under a name, the rows its load read: the table, the condition that
// finds them again, and every column read with its value as stored (not the screen's text). The action,
// inside its transaction, reads them again (`rele`: the read holds the rows until the transaction ends)
// and works from what it finds: a value it relies on that changed either flows into what it writes as
// stored now, or the action refuses, writes nothing and tells the user once the transaction is over
// (AvisoOutroUsuario, core/app/modRegravacao.h).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Connection;
class Recordset;
}

// The rows one condition found, as read: the table, the condition ("ID_REG_FAT=12", "IDGRUPO=4"), the
// columns (upper case) and each row's values in that order. No rows: the load found none.
struct LinhasLidas {
    QString tabela;
    QString onde;
    QStringList colunas;
    QList<QVector<QVariant>> linhas;

    // The value of `coluna` in row `i` (Null when the column was not read or there is no such row).
    QVariant valor(const QString& coluna, int i = 0) const;
    // The first row whose `coluna` holds the number `id`; -1 when none.
    int linhaCom(const QString& coluna, qlonglong id) const;
};

// What reading the rows again found, in the columns the action relies on.
struct ReleituraLinhas {
    enum class Estado {
        Igual,    // the same rows with the same values
        Mudou,    // a value changed, or a row came or went (a list)
        Excluida, // the rows the window loaded are gone (none found now)
    };
    Estado estado = Estado::Igual;
    QStringList mudadas;  // the columns whose values differ (a row come or gone counts every column)
    LinhasLidas atual;    // the rows as they stand now, every column kept

    bool igual() const { return estado == Estado::Igual; }
    QVariant valor(const QString& coluna, int i = 0) const { return atual.valor(coluna, i); }
};

class LinhasCarregadas {
public:
    // Keeps the current row of `rs` under `nome`, added to the rows kept there (a list: call it for
    // each row as the load walks them). `colunas`: the columns of `rs` that belong to `tabela` (a
    // join); empty: every column of `rs`. The first call after `esquece` starts the set.
    void guarda(const QString& nome, const QString& tabela, const QString& onde, const db::Recordset& rs,
                const QStringList& colunas = {});
    // Records that the load found no row where `onde` holds (a row that comes later is a change).
    void vazia(const QString& nome, const QString& tabela, const QString& onde, const QStringList& colunas);
    // Reads the rows where `onde` holds on `conexao` now and keeps them (a window whose load holds no
    // recordset of them). A failed read throws db::DbError; nothing is kept then.
    void carrega(db::Connection& conexao, const QString& nome, const QString& tabela, const QString& onde,
                 const QStringList& colunas);
    void esquece(const QString& nome);
    void limpa();
    bool tem(const QString& nome) const;
    const LinhasLidas& linhas(const QString& nome) const;

    // Reads the rows kept under `nome` again on `conexao`, inside the caller's transaction (the read
    // holds them, "WITH (UPDLOCK, HOLDLOCK)", until it ends), and compares the columns the action
    // relies on: `colunas`, or, empty, every column kept but those other systems rewrite all the time
    // (ColunasNaoConferidas). A failed read throws db::DbError. Nothing kept under `nome`: a
    // db::DbError too (a window acts only on what it loaded).
    ReleituraLinhas rele(db::Connection& conexao, const QString& nome, const QStringList& colunas = {}) const;

private:
    QMap<QString, LinhasLidas> m_linhas;
};

// The columns that other systems rewrite all the time, which an action that compares "every column"
// does not compare: "TABELA.COLUNA" (upper case), each with the reason. The test rule over the actions
// reads this list and draws no change for them.
const QMap<QString, QString>& ColunasNaoConferidas();
