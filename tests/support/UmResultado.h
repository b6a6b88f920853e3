#pragma once
// The one-result rule in tests (db::setOneResultRule). The test main turns it on for every test:
// a statement sent while a result of the same connection is still being read fails the test that
// sent it, naming both statements. A test of the refusal itself catches the refusals instead, for
// its own lifetime:
//
//   RecusasUmResultado recusas;
//   ... code that sends a statement while reading ...
//   EXPECT_EQ(recusas.lista().size(), 1);
#include "core/db/Connection.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// What the test main installs: the test fails at the refused statement.
inline void FalhaRecusaUmResultado(const QString& recusado, const QString& aberto)
{
    ADD_FAILURE() << "A statement was sent while a result of the same connection was still being read "
                     "(a real SQL Server through FreeTDS refuses it: SQLSTATE 24000).\n  refused: "
                  << recusado.toStdString() << "\n  still being read: " << aberto.toStdString()
                  << "\n  Read the rows first (or open the result with openRecordsetWhole / readAll).";
}

class RecusasUmResultado {
public:
    RecusasUmResultado()
        : m_anterior(db::setOneResultRule([this](const QString& recusado, const QString& aberto) {
              m_lista << recusado;
              m_abertos << aberto;
          }))
    {
    }
    ~RecusasUmResultado() { db::setOneResultRule(m_anterior); }
    RecusasUmResultado(const RecusasUmResultado&) = delete;
    RecusasUmResultado& operator=(const RecusasUmResultado&) = delete;

    // The refused statements, and for each the statement whose result was still being read.
    const QStringList& lista() const { return m_lista; }
    const QStringList& abertos() const { return m_abertos; }

private:
    db::RefusalHandler m_anterior;
    QStringList m_lista, m_abertos;
};
