#pragma once
// What the benchmarks that drive the program's windows and modules start with, and how they sum up
// repeated runs.
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/Mensagens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <QString>
#include <algorithm>
#include <vector>

// The offscreen platform unless the caller named one (a benchmark can then be watched on a display).
inline int PlataformaDeBench()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return 0;
}

// The application of a benchmark: message boxes answered by script, every right of a user.
class AplicacaoDeBench {
public:
    AplicacaoDeBench(int& argc, char** argv) : m_plataforma(PlataformaDeBench()), m_app(argc, argv)
    {
        mensagens::setScripted(true);
        lngDireitosUsuario = 65535;
    }

private:
    int m_plataforma;
    QApplication m_app;
};

// A fresh embedded database of the given schema ("business" or "portal") in `arquivo`, opened as the
// program opens it; null, with a line on standard error, when it cannot be created.
inline std::shared_ptr<db::Connection> BancoDeBench(const QString& arquivo, const QString& esquema)
{
    auto cn = std::make_shared<db::Connection>();
    if (!cn->openEmbedded(arquivo) || !cn->ensureSchema(esquema)) {
        std::fprintf(stderr, "cannot create the %s database\n", qPrintable(esquema));
        return nullptr;
    }
    return cn;
}

// The last line of every benchmark: what was measured over what it may take (or over its baseline),
// so that a value above the target fails at a glance.
inline void ImprimeRazao(const char* nome, double medido, double referencia, double alvo = 1.0)
{
    std::printf("ratio %s: %.2f (target <= %.2f)\n", nome, referencia > 0 ? medido / referencia : 0.0, alvo);
}

// The business database of a benchmark that drives the program: a fresh program folder in `pasta`,
// its embedded business database opened as the program opens it and made the program's cnLocal.
// Null when it cannot be created.
inline std::shared_ptr<db::Connection> NegocioDeBench(const QTemporaryDir& pasta)
{
    SetProgramFolder(pasta.path());
    auto cn = BancoDeBench(pasta.filePath(QStringLiteral("business.db")), QStringLiteral("business"));
    if (cn)
        cnLocal = cn;
    return cn;
}

// The middle one of several timings: one slow run of a shared machine does not move it.
inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A list screen's search: the median, over `rodadas` presses of `botao`, of the time from the press to
// the first screen of `lista` painted.
inline double CliqueAtePrimeiraTela(QAbstractButton* botao, QAbstractItemView* lista, int rodadas)
{
    std::vector<double> tempos;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        botao->click();
        lista->viewport()->repaint();
        tempos.push_back(t.nsecsElapsed() / 1e9);
    }
    return Mediana(tempos);
}

// A benchmark's data written 500 rows per INSERT ("<table> (<columns>)" and a row text per index): the
// set-up, not what is measured.
template <class F>
bool InsereEmLotes(db::Connection& cn, const QString& cabeca, int n, F linha)
{
    for (int i = 0; i < n; i += 500) {
        QString lote;
        for (int j = i; j < std::min(n, i + 500); ++j)
            lote += (lote.isEmpty() ? QString() : QStringLiteral(",")) + linha(j);
        if (!cn.execute(QStringLiteral("INSERT INTO ") + cabeca + QStringLiteral(" VALUES ") + lote))
            return false;
    }
    return true;
}
