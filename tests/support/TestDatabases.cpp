#include "TestDatabases.h"

#include "BancoDeTeste.h"
#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

bool CopiaPasta(const QString& de, const QString& para)
{
    const QDir origem(de);
    if (!QDir().mkpath(para))
        return false;
    bool ok = true;
    for (QDirIterator it(de, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        const QString alvo = QDir(para).filePath(origem.relativeFilePath(caminho));
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(alvo) && ok;
        else
            ok = QFile::copy(caminho, alvo) && ok;
    }
    return ok;
}

void TestDatabases::fecha()
{
    for (const db::ConnectionPtr& c : {m_business, m_portal, m_erp})
        c->close();
}

void TestDatabases::copiaDe(const QString& pasta)
{
    fecha();
    QDir aqui(m_dir.path());
    for (const QFileInfo& f : aqui.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!(f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath())))
            ADD_FAILURE() << "cannot remove " << f.filePath().toStdString();
    if (!CopiaPasta(pasta, m_dir.path()))
        ADD_FAILURE() << "cannot copy " << pasta.toStdString() << " into " << m_dir.path().toStdString();
    for (const auto& [c, catalog] : {std::pair{m_business, QStringLiteral("business")}, std::pair{m_portal, QStringLiteral("portal")},
                                     std::pair{m_erp, QStringLiteral("erp")}}) {
        const bool aberta = TestesViaOdbc() ? AbreBancoDeTeste(*c, db::ConnectionString(connectionString(catalog)).embeddedFile())
                                            : c->open(connectionString(catalog));
        if (!aberta)
            ADD_FAILURE() << "cannot open the copy of " << catalog.toStdString() << ": " << c->errors().join(u' ').toStdString();
    }
    cnLocal = m_business;
    cnWeb = m_portal;
    bolConectadoLocal = true;
    bolConectadoWeb = true;
}
