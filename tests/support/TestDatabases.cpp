#include "TestDatabases.h"

#include "BancoDeTeste.h"
#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The connection string of the embedded database `catalog` in `pasta`.
QString conexaoEmbutida(const QString& pasta, const QString& catalog)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=teste;Initial Catalog=")
        + catalog + QStringLiteral(";Data Source=") + pasta;
}

// The fresh database of a catalog, laid down from db/ by the embedded engine (ensureSchema, as the
// program does on its first start) once per test program, in a folder that lives as long as the
// program: every fixture starts from a copy of its files (the database and its identity reserve), the
// same bytes a fixture of its own would lay down, for a fraction of the cost.
QString ModeloDoBanco(const QString& catalog, const QString& schema)
{
    static QTemporaryDir pasta;
    static QMap<QString, QString> feitos; // "<catalog>/<schema>" -> the model's folder
    const QString chave = catalog + u'/' + schema;
    if (const auto it = feitos.constFind(chave); it != feitos.constEnd())
        return *it;
    const QString destino = QDir(pasta.path()).filePath(QString::number(feitos.size()));
    QDir().mkpath(destino);
    db::Connection criador;
    criador.setCreateIfMissing(true);
    if (!criador.open(conexaoEmbutida(destino, catalog)) || !criador.ensureSchema(schema)) {
        ADD_FAILURE() << "schema " << schema.toStdString() << ": " << criador.errors().join(u' ').toStdString();
        return QString();
    }
    criador.close();
    feitos.insert(chave, destino);
    return destino;
}

} // namespace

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

QString TestDatabases::connectionString(const QString& catalog) const { return conexaoEmbutida(m_dir.path(), catalog); }


db::ConnectionPtr TestDatabases::open(const QString& catalog, const QString& schema)
{
    auto c = std::make_shared<db::Connection>();
    const QString modelo = ModeloDoBanco(catalog, schema);
    if (modelo.isEmpty() || !CopiaPasta(modelo, m_dir.path())) {
        ADD_FAILURE() << "cannot copy the fresh " << schema.toStdString() << " database into " << m_dir.path().toStdString();
        return c;
    }
    if (TestesViaOdbc()) {
        // The schema was laid down by the embedded engine, as the program does on first start; the
        // test then reaches the same file through the ODBC driver.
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
