#pragma once
// Another workstation acting in the middle of one step of the program: while it lives, `acao` runs
// once, when the program first sends a statement whose text contains `trecho` (case aside), before
// that statement runs. For a step that reads a row, asks elsewhere (the ERP) and then writes: the
// other workstation changes the row while the program waits for the answer.
#include "core/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class AoEnviar {
public:
    AoEnviar(QString trecho, std::function<void()> acao) : AoEnviar(QStringList{std::move(trecho)}, std::move(acao)) {}
    // Once, at the first statement that carries any of `trechos`: the first moment of several that may
    // come in either order (a save's "BEGIN TRANSACTION", or its write where it opens none).
    AoEnviar(QStringList trechos, std::function<void()> acao)
    {
        m_anterior = db::setStatementObserver([this, trechos = std::move(trechos), acao = std::move(acao)](const QString& sql) {
            if (m_anterior)
                m_anterior(sql);
            if (m_enviado)
                return;
            for (const QString& trecho : trechos)
                if (sql.contains(trecho, Qt::CaseInsensitive)) {
                    m_enviado = true;
                    acao();
                    return;
                }
        });
    }
    ~AoEnviar() { db::setStatementObserver(std::move(m_anterior)); }
    AoEnviar(const AoEnviar&) = delete;
    AoEnviar& operator=(const AoEnviar&) = delete;

    // Whether the statement was sent (and `acao` ran).
    bool enviado() const { return m_enviado; }

private:
    db::StatementObserver m_anterior;
    bool m_enviado = false;
};
