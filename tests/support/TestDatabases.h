#pragma once
// A fresh program folder and fresh embedded databases for one test: business, portal and ERP files
// in a temporary folder, created from db/ with ensureSchema, opened through the same connection
// strings the program builds, and assigned to cnLocal / cnWeb. Everything is undone on destruction.
//
//   TEST(Algo, Grava) {
//       TestDatabases dbs;
//       ExecutaSQL(*cnLocal, "INSERT INTO ...");
//       auto rs = dbs.business().openRecordset("SELECT ...");
//   }
#include "core/db/Connection.h"

#include <QString>
#include <QTemporaryDir>

// Drops the program's connections and their state globals (cnLocal, cnWeb, the connected flags and
// connection strings), as a test that opened them through the shell must leave them.
void EsqueceConexoes();

class TestDatabases {
public:
    TestDatabases();
    ~TestDatabases();
    TestDatabases(const TestDatabases&) = delete;
    TestDatabases& operator=(const TestDatabases&) = delete;

    QString folder() const { return m_dir.path(); }
    db::Connection& business() { return *m_business; }
    db::Connection& portal() { return *m_portal; }
    db::Connection& erp() { return *m_erp; }
    db::ConnectionPtr erpPtr() const { return m_erp; }

    // The connection string of an embedded database in this folder ("business", "portal", "erp").
    QString connectionString(const QString& catalog) const;

private:
    db::ConnectionPtr open(const QString& catalog, const QString& schema);

    QTemporaryDir m_dir;
    db::ConnectionPtr m_business, m_portal, m_erp;
};
