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

// Copies every file and folder under `de` into `para` (made when missing); false when one could not
// be copied.
bool CopiaPasta(const QString& de, const QString& para);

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

    // Closes the three databases, puts the files of `pasta` (another test's folder, its databases
    // closed: every database file with its identity reserve, and the program folder's other files)
    // in place of this folder's, and opens them again as they are, as cnLocal and cnWeb.
    void copiaDe(const QString& pasta);
    // Closes the three databases, so that their files can be copied whole.
    void fecha();

private:
    db::ConnectionPtr open(const QString& catalog, const QString& schema);

    QTemporaryDir m_dir;
    db::ConnectionPtr m_business, m_portal, m_erp;
};
