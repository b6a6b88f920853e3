#pragma once
// The rule of the program's own timers in tests (lacos::setRegraTimerNoLaco, core/forms/LacosDeEventos.h).
// The test main turns it on for every test: one of the program's connections closed or replaced while
// the program waits in a nested loop (a box, a modal window, a pump), or a statement sent or a box or
// modal window shown by a timer's tick outside the loop its window waits in, fails the test naming the
// timer and the loops that were running. A test of the rule itself catches the reports instead, for its own lifetime:
//
//   ViolacoesTimerNoLaco violacoes;
//   ... a tick that reconnects inside a box ...
//   EXPECT_EQ(violacoes.lista().size(), 1);
#include "core/forms/LacosDeEventos.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// What the test main installs: the test fails where it happened.
inline void FalhaTimerForaDoLaco(const QString& timer, const QString& feito, const QStringList& lacos)
{
    ADD_FAILURE() << "The program's timer " << (timer.isEmpty() ? QStringLiteral("(no tick running)") : timer).toStdString()
                  << " " << feito.toStdString()
                  << " while the program waited in a nested loop: the code below it still holds what it "
                     "was using, and nobody may be there to answer.\n  loops running, innermost first: "
                  << lacos.join(QStringLiteral("; ")).toStdString()
                  << "\n  A timer acts only in the loop its window waits in (lacos::Tick::podeAgir); "
                     "otherwise it records the act and does it at the next tick that can.";
}

class ViolacoesTimerNoLaco {
public:
    ViolacoesTimerNoLaco()
        : m_anterior(lacos::setRegraTimerNoLaco([this](const QString& timer, const QString& feito, const QStringList&) {
              m_lista << (timer + u' ' + feito);
          }))
    {
    }
    ~ViolacoesTimerNoLaco() { lacos::setRegraTimerNoLaco(m_anterior); }
    ViolacoesTimerNoLaco(const ViolacoesTimerNoLaco&) = delete;
    ViolacoesTimerNoLaco& operator=(const ViolacoesTimerNoLaco&) = delete;

    // "<timer> <what it did>", one line per report.
    const QStringList& lista() const { return m_lista; }

private:
    lacos::Violacao m_anterior;
    QStringList m_lista;
};
