#pragma once
// Kill points: a durability test runs its work in a child process - this very test program, one
// DISABLED_ test of it - that ends (SIGKILL: nothing closed, rolled back or cleaned up, as a program
// killed or a machine that stops) right before its n-th write, for n = 1, 2, ... until the work runs
// to its end; after each, the test looks at what the child left in its databases.
//
//   TEST_F(Algo, DISABLED_GravaNoFilho) {            // the child
//       ... fixture, rows the work needs ...
//       ImprimeParaOPai("pasta", dbs.folder());
//       ArmaQueda();                                  // the writes are counted from here
//       ... the work ...
//   }
//   TEST_F(Algo, UmaQuedaEmQualquerEscritaDeixa...) { // the parent
//       const int mortes = CadaQueda("Algo.DISABLED_GravaNoFilho", 100, [&](const Queda& q, const QString& pasta) {
//           ... open the child's databases in `pasta` and look ...
//       });
//   }
//
// A write is every statement a connection executes and every commit, on any connection of the child
// (db::setBeforeWriteHook). The child's databases are its own fixture's (TestDatabases): killed, it
// leaves its folder behind, and the parent removes it (PastaDoFilho).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/WriteHook.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <csignal>
#include <functional>
#include <string>
#include <cstdio>
#include <memory>
#include <unistd.h>

inline constexpr const char* kQuedaNaEscrita = "GX_QUEDA_NA_ESCRITA";

// This process is a child the crash rule started (it runs one test of its own, once per write of every
// action of its table, thousands of times in all): the suites whose cases are drawn by reading the
// sources register none here, so that no child pays for reading them.
inline bool FilhoDaQueda() { return qEnvironmentVariableIsSet(kQuedaNaEscrita); }

// In the child: a line "<chave>=<valor>" for the parent, out before anything can kill the child.
inline void ImprimeParaOPai(const char* chave, const QString& valor)
{
    std::printf("%s=%s\n", chave, valor.toUtf8().constData());
    std::fflush(stdout);
}

// In the child: the kill armed before the write the parent named. False when this run is no child.
inline bool ArmaQueda()
{
    const int n = qEnvironmentVariableIntValue(kQuedaNaEscrita);
    if (n <= 0)
        return false;
    auto contadas = std::make_shared<int>(0);
    db::setBeforeWriteHook([contadas, n] {
        if (++*contadas == n) {
            ImprimeParaOPai("queda", QString::number(n));
            ::kill(::getpid(), SIGKILL);
        }
    });
    return true;
}

struct Queda {
    bool morto = false;    // killed before the write named
    bool terminou = false; // else it ran to its end, its test passed
    QByteArray saida;      // what it printed
    // The value of a "<chave>=<valor>" line ("" when none).
    QString valor(const char* chave) const
    {
        const QByteArray prefixo = QByteArray(chave) + '=';
        for (const QByteArray& l : saida.split('\n'))
            if (l.startsWith(prefixo))
                return QString::fromUtf8(l.mid(prefixo.size()));
        return {};
    }
};

// Runs the child test `filtro` ("Suite.DISABLED_Name") of this program, to be killed right before its
// write number `escrita`, and waits for its end.
inline Queda RodaAteAQueda(const char* filtro, int escrita)
{
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kQuedaNaEscrita), QString::number(escrita));
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + QString::fromLatin1(filtro)});
    Queda q;
    // A cap against a hang only, far beyond any run.
    if (!filho.waitForStarted() || !filho.waitForFinished(600000)) {
        filho.kill();
        filho.waitForFinished();
    }
    q.saida = filho.readAllStandardOutput();
    q.morto = filho.exitStatus() == QProcess::CrashExit && q.valor("queda") == QString::number(escrita);
    q.terminou = filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0;
    return q;
}

// The folder a killed child left: removed when this goes.
class PastaDoFilho {
public:
    explicit PastaDoFilho(const QString& pasta) : m_pasta(pasta) {}
    ~PastaDoFilho()
    {
        if (!m_pasta.isEmpty())
            QDir(m_pasta).removeRecursively();
    }
    PastaDoFilho(const PastaDoFilho&) = delete;
    PastaDoFilho& operator=(const PastaDoFilho&) = delete;
    QString caminho() const { return m_pasta; }

private:
    QString m_pasta;
};

// The business and portal databases a killed child left in its folder, opened as the program opens
// them and made the program's connections (cnLocal, cnWeb) while this lives; the test's own come back
// after.
class BancosDoFilho {
public:
    explicit BancosDoFilho(const QString& pasta)
        : m_local(cnLocal), m_web(cnWeb), negocio(abre(pasta, "business")), portal(abre(pasta, "portal"))
    {
        cnLocal = negocio;
        cnWeb = portal;
    }
    ~BancosDoFilho()
    {
        cnLocal = m_local;
        cnWeb = m_web;
    }
    BancosDoFilho(const BancosDoFilho&) = delete;
    BancosDoFilho& operator=(const BancosDoFilho&) = delete;

    // The first column of the first row of a query (Null when no row).
    static QVariant valor(db::Connection& c, const QString& sql)
    {
        auto rs = c.openRecordsetWhole(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }

private:
    static db::ConnectionPtr abre(const QString& pasta, const char* catalogo)
    {
        auto c = std::make_shared<db::Connection>();
        EXPECT_TRUE(c->open(QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=teste;Initial Catalog=")
                            + QLatin1String(catalogo) + QStringLiteral(";Data Source=") + pasta))
            << c->errors().join(u' ').toStdString();
        return c;
    }

    db::ConnectionPtr m_local, m_web;

public:
    db::ConnectionPtr negocio, portal;
};

// Runs the child `filtro` killed before its write 1, 2, ... until a run gets to its end (a failure when
// none does within `limite` writes); after each kill `olha` looks at what it left in its folder (removed
// then). Returns how many runs were killed.
inline int CadaQueda(const char* filtro, int limite, const std::function<void(const Queda&, const QString& pasta)>& olha)
{
    int mortes = 0;
    for (int escrita = 1; escrita <= limite; ++escrita) {
        const Queda q = RodaAteAQueda(filtro, escrita);
        if (!q.morto) {
            EXPECT_TRUE(q.terminou) << q.saida.toStdString();
            return mortes;
        }
        ++mortes;
        SCOPED_TRACE("killed before write " + std::to_string(escrita));
        PastaDoFilho pasta(q.valor("pasta"));
        olha(q, pasta.caminho());
    }
    ADD_FAILURE() << filtro << " still had writes after " << limite;
    return mortes;
}
