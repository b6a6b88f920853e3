#pragma once
// Where the program waits: the event loops that run above the top level, and the rule of its own
// timers.
//
// Code that shows a message box, runs a modal window or pumps events (BombeiaEventos) stops in the
// middle of its work: it may hold a connection object, a result it is reading, a value it has not
// stored yet. Events go on meanwhile, the ticks of the program's own timers among them. A tick that
// reconnected (the connection objects released under the waiting code), replayed a statement on a
// connection whose result is being read, or asked a question nobody can answer (a box inside a run,
// whose windows take no input) would strike that work from below. So a program timer acts only where
// its window waits: the main window's at the top level, a modal window's in its own exec() loop, with
// no box, modal window, pump or other event loop above it. Its tick keeps counting and records what
// came due; the act waits for the first tick that can:
//
//     void frmX::tmrY_Timer()
//     {
//         ...count...
//         const lacos::Tick tick(tmrY);
//         if (!tick.podeAgir())
//             return;                 // due, done at the next tick that can
//         ...write, read, reconnect, ask...
//     }
//
// The loops are marked where they run: Form::exec, the message layer's boxes (also when tests script
// them) and BombeiaEventos, the one pump. Any other event loop (a file dialog, a network wait) is seen
// through Qt's count of running loops and is taken as above everything.
//
// The tests hold the program to the rule (tests/support/TimerNoLaco.h): a connection of the program
// closed or replaced while a nested loop runs, or a statement sent or a box or modal window shown by a
// tick that is not in its own loop, fails the test naming the timer.
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;

namespace lacos {

enum class Tipo { Janela, Caixa, Bomba };

struct Laco {
    Tipo tipo = Tipo::Bomba;
    QString nome;                  // the window's name, the box's words, the pump's name
    const QWidget* janela = nullptr; // Tipo::Janela: the window whose exec() runs
    bool lacoQt = false;           // runs a Qt event loop (counted by QThread::loopLevel)
};

// A nested loop, for its lifetime.
class Marca {
public:
    Marca(Tipo tipo, const QString& nome, const QWidget* janela, bool lacoQt);
    ~Marca();
    Marca(const Marca&) = delete;
    Marca& operator=(const Marca&) = delete;
};

// The program's main event loop is running (main.cpp, around QApplication::exec): the top level is
// inside it.
void DefineLacoPrincipal(bool rodando);
bool LacoPrincipal();

// True when the innermost loop now running is the one `janela` waits in (its own exec() when it runs
// one, else the top level), with nothing above it. Modal windows whose names are in `admitidas` do
// not count: they hold nothing across their loop.
bool NoLacoDaJanela(const QWidget* janela, const QStringList& admitidas = {});

// The loops running now, innermost first, in words ("caixa: ...", "janela modal: frmX", "bomba:
// BombeiaEventos", "laço de eventos sem marca").
QStringList Abertos();

// One tick of a program timer, for its lifetime. `admitidas` as in NoLacoDaJanela.
class Tick {
public:
    explicit Tick(const QTimer* timer, const QStringList& admitidas = {});
    ~Tick();
    Tick(const Tick&) = delete;
    Tick& operator=(const Tick&) = delete;
    // The timer's window waits in the loop now running: the tick may act.
    bool podeAgir() const { return m_pode; }

private:
    bool m_pode = false;
};

// The rule, for tests: `aoViolar` is told the timer whose tick was running ("" for none), what was done
// and the loops running. An empty function turns it off; the function in place before is returned.
using Violacao = std::function<void(const QString& timer, const QString& feito, const QStringList& lacos)>;
Violacao setRegraTimerNoLaco(Violacao aoViolar);

// Told of every statement the program sends (tests, through db::setStatementObserver): one sent by a
// tick that may not act where it runs is reported with its timer.
void ComandoEnviado(const QString& comando);

// Told by the code that closes or replaces one of the program's connections (`qual`: "cnLocal",
// "cnWeb"); modal windows named in `admitidas` take the new connection and do not count.
void ConexaoSubstituida(const QString& qual, const QStringList& admitidas);

// Tests: `acao` runs at every nested loop entered, right after it is marked (the place where a
// person would wait, or a pump lets the timers tick). An empty function removes it.
void aoEntrar(std::function<void(const Laco&)> acao);

} // namespace lacos
