#include "TestDatabases.h"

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
    if (!c->open(connectionString(catalog)))
        ADD_FAILURE() << "cannot open " << catalog.toStdString() << ": " << c->errors().join(u' ').toStdString();
    else if (!c->ensureSchema(schema))
        ADD_FAILURE() << "schema " << schema.toStdString() << ": " << c->errors().join(u' ').toStdString();
    return c;
}
