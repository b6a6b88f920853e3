#pragma once
// Waits for a state a window reaches through its events: true as soon as the condition holds; false
// once the event loop has delivered nothing for a quarter of a second (the program does its work on this
// one thread, so with nothing posted and no timer or window event due the state will not come), or at
// the limit. A state the run's world refused (a row deleted, a read denied) is the common case of a
// rule's run, and waiting out a fixed limit for it only left the core idle.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <functional>

namespace esperapelolaco_detalhe {
class ContaEventos : public QObject {
public:
    long entregues = 0;
    bool eventFilter(QObject*, QEvent*) override
    {
        ++entregues;
        return false;
    }
};
} // namespace esperapelolaco_detalhe

inline bool EsperaPeloLaco(const std::function<bool()>& condicao, int limiteMs = 5000)
{
    if (condicao())
        return true;
    constexpr int kOciosoMs = 250;
    esperapelolaco_detalhe::ContaEventos conta;
    QCoreApplication::instance()->installEventFilter(&conta);
    const QDeadlineTimer prazo(limiteMs);
    QElapsedTimer ocioso;
    ocioso.start();
    bool chegou = false;
    for (;;) {
        const long antes = conta.entregues;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if ((chegou = condicao()))
            break;
        if (prazo.hasExpired())
            break;
        if (conta.entregues != antes) {
            ocioso.restart();
            continue;
        }
        if (ocioso.hasExpired(kOciosoMs))
            break;
        QThread::msleep(1);
    }
    QCoreApplication::instance()->removeEventFilter(&conta);
    return chegou;
}
