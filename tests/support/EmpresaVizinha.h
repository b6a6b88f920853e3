#pragma once
// What a company or contact write must leave alone. `RetratoEmpresa` reads one company row and the
// rows of its contacts back whole (every column) as one text, so a test compares it before and after
// a write. `EmpresaVizinha` inserts such a neighbour beside a test's own rows: a company with every
// field of the company forms filled and its principal contact, the rows a write without its WHERE, or
// with the wrong id, would change first.
#include "core/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>

QString RetratoEmpresa(db::Connection& cn, long idEmpresa);

class EmpresaVizinha {
public:
    // Inserts the company, in the group `idGrupo`, and its contact, and reads both back; false when
    // an insert failed.
    bool cria(db::Connection& cn, long idGrupo);

    long id() const { return m_id; }
    long idContato() const { return m_idContato; }
    // Both rows as they read now, and as they read right after `cria`.
    QString retrato() const;
    const QString& antes() const { return m_antes; }
    // Success while both rows read as right after `cria`; otherwise both readings, in the message.
    ::testing::AssertionResult intacta() const;

private:
    db::Connection* m_cn = nullptr;
    long m_id = 0;
    long m_idContato = 0;
    QString m_antes;
};
