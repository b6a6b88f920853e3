#include "TestDatabases.h"

#include "BancoDeTeste.h"
#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"

#include <gtest/gtest.h>

TestDatabases::TestDatabases()
{
    SetProgramFolder(m_dir.path());
    m_business = open(QStringLiteral("business"), QStringLiteral("business"));
    m_portal = open(QStringLiteral("portal"), QStringLiteral("portal"));
    m_erp = open(QStringLiteral("erp"), QStringLiteral("erp"));
    cnLocal = m_business;
    cnWeb = m_portal;
    strConexaoLocal = connectionString(QStringLiteral("business"));
    strConexaoWeb = connectionString(QStringLiteral("portal"));
    intTipoBanco = 2;
    bolConectadoLocal = true;
    bolConectadoWeb = true;
}

void EsqueceConexoes()
{
    cnLocal.reset();
    cnWeb.reset();
    bolConectadoLocal = false;
    bolConectadoWeb = false;
    strConexaoLocal.clear();
    strConexaoWeb.clear();
}

TestDatabases::~TestDatabases()
{
    EsqueceConexoes();
    m_business.reset();
    m_portal.reset();
    m_erp.reset();
    SetProgramFolder(QString());
}

QString TestDatabases::connectionString(const QString& catalog) const
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=teste;Initial Catalog=")
        + catalog + QStringLiteral(";Data Source=") + m_dir.path();
}

db::ConnectionPtr TestDatabases::open(const QString& catalog, const QString& schema)
{
    auto c = std::make_shared<db::Connection>();
    if (TestesViaOdbc()) {
        // The schema is laid down by the embedded engine, as the program does on first start; the
        // test then reaches the same file through the ODBC driver.
        db::Connection criador;
        if (!criador.open(connectionString(catalog)) || !criador.ensureSchema(schema))
            ADD_FAILURE() << "schema " << schema.toStdString() << ": " << criador.errors().join(u' ').toStdString();
        criador.close();
        const QString arquivo = db::ConnectionString(connectionString(catalog)).embeddedFile();
        if (!AbreBancoDeTeste(*c, arquivo))
            ADD_FAILURE() << "cannot open " << arquivo.toStdString() << " through ODBC: "
                          << c->errors().join(u' ').toStdString();
        else if (c->isEmbedded())
            ADD_FAILURE() << arquivo.toStdString() << " was opened embedded, not through ODBC";
        return c;
    }
    if (!c->open(connectionString(catalog)))
        ADD_FAILURE() << "cannot open " << catalog.toStdString() << ": " << c->errors().join(u' ').toStdString();
    else if (!c->ensureSchema(schema))
        ADD_FAILURE() << "schema " << schema.toStdString() << ": " << c->errors().join(u' ').toStdString();
    return c;
}
