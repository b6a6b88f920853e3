#include "CaixaEmTransacao.h"
#include "TimerNoLaco.h"
#include "UmResultado.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Traducao.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
namespace {

// Every tick of one of the program's timers (a named timer of a window) is marked as a tick, also
// where its handler does not mark it itself, so that the rule of the timers names it.
class AplicacaoDeTeste : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::Timer) {
            const auto* timer = qobject_cast<QTimer*>(alvo);
            if (timer && !timer->objectName().isEmpty() && qobject_cast<QWidget*>(timer->parent())) {
                const lacos::Tick tick(timer);
                return QApplication::notify(alvo, e);
            }
        }
        return QApplication::notify(alvo, e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The users' time zone, whose clocks went forward at midnight until 2018 (04/11/2018 had no
    // 00:00), unless the run names another (ctest runs the text rules once more in UTC).
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }
    // Without the zone's data the run would be in UTC and prove nothing about those days.
    if (qgetenv("TZ") == "America/Sao_Paulo" && QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid()) {
        fprintf(stderr, "TZ=America/Sao_Paulo without its daylight-saving days: install the tzdata package\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // Tests leave the user's home alone: settings, data, cache and runtime files of this run live in
    // a folder of its own, gone when the run ends.
    QTemporaryDir casa;
    if (casa.isValid()) {
        for (const char* pasta : {"config", "data", "cache", "runtime"})
            QDir(casa.path()).mkpath(QLatin1String(pasta));
        QFile::setPermissions(casa.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(casa.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(casa.filePath(QStringLiteral("cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(casa.filePath(QStringLiteral("runtime"))));
    }
    AplicacaoDeTeste app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvr_gestrix_tests"));
    if (casa.isValid())
        for (const auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(formato, QSettings::UserScope, casa.filePath(QStringLiteral("config")));
    InstalaTraducoes(app);
    // Nothing a test runs may wait for a person.
    mensagens::setScripted(true);
    // Every connection keeps a real SQL Server's rule: no statement while one of its results is
    // still being read.
    db::setOneResultRule(FalhaRecusaUmResultado);
    // Nor does a box wait for a person while a transaction holds the database.
    mensagens::setRegraSemCaixaEmTransacao(FalhaCaixaEmTransacao);
    // And the program's timers act only where their windows wait: no connection goes from under a box,
    // a modal window or a pump, and no tick asks a question inside a run.
    lacos::setRegraTimerNoLaco(FalhaTimerForaDoLaco);
    db::setStatementObserver(lacos::ComandoEnviado);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
