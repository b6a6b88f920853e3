#pragma once
// Showing a long operation: the wait box frmAguarde, its progress text and the cancel flag
// bolCancelaBusca (core/app/Globals.h) that its "Sair" button raises.
//
// A long operation holds an OperacaoLonga for its duration:
//
//     OperacaoLonga op(QString(), true);          // shows the wait box with "Sair"
//     if (!op) return;                            // another operation is running: do not start
//     for (...) {
//         MostraAndamento(QString::number(n));
//         if (op.cancelada()) return;             // "Sair" pressed (the press is consumed)
//     }
//                                                 // the wait box is unloaded when op ends
//
// While an OperacaoLonga runs, the wait box keeps input away from the other windows, and anything that
// runs inside its pumps (a timer's handler) can neither start a second operation, nor rewrite or
// unload its wait box, nor consume its "Sair" press.
//
// Every loop that lets window events through goes through BombeiaEventos (MostraAndamento and
// VerificaCancelamento pump through it). While a transaction is open on the business or the portal
// connection (the two every window writes on), only the run acts: a pump repaints, runs timers and lets
// the wait box's "Sair" through, but drops every other window's clicks, keys, mnemonics (Alt+letter),
// shortcuts and menu keys, whoever sent the event: a save reached in another window would otherwise land
// inside the running work's transaction and be taken back with it, after its user was told it was saved.
// A modal window takes no input either, whether it was open when the run began or opened by an event the
// pump delivered (the run's own questions are asked outside its pumps, and no box waits while a
// transaction is open). Nothing dropped is replayed later. Timers that write wait on their own until
// TransacaoAberta() is false; the main window refuses its commands and its activation meanwhile.
#include <QEventLoop>
#include <QString>

// Loads the wait box when needed, shows the trimmed text (or "Buscando dados solicitados...") and
// "Sair" when exibeSair, shows it modeless and pumps pending events once.
void MostraAguarde(const QString& texto, bool exibeSair);
// Pumps pending events once, then shows the text in the wait box, or else in the label lblAndamento
// of frmOrdemServico, or nowhere.
void MostraAndamento(const QString& texto);
// Pumps pending events sixteen times and returns bolCancelaBusca (without resetting it).
bool VerificaCancelamento();
// Processes pending window events (clicks, keys, timers) `vezes` times; every window's input but the wait
// box's is dropped while a transaction is open (see above). `quais` narrows what is processed (a pump
// that only lets the windows repaint passes QEventLoop::ExcludeUserInputEvents). The program's own
// timers do not act inside a pump: they wait for the loop their window waits in
// (core/forms/LacosDeEventos.h).
void BombeiaEventos(int vezes = 1, QEventLoop::ProcessEventsFlags quais = QEventLoop::AllEvents);
// True while a transaction is open on cnLocal or cnWeb.
bool TransacaoAberta();

class OperacaoLonga {
public:
    OperacaoLonga(const QString& texto, bool exibeSair);
    ~OperacaoLonga();
    OperacaoLonga(const OperacaoLonga&) = delete;
    OperacaoLonga& operator=(const OperacaoLonga&) = delete;

    // False when another long operation was already running: the caller must not start.
    explicit operator bool() const { return m_iniciada; }
    // VerificaCancelamento; when the flag is up it is consumed (set back to False) and true returned.
    bool cancelada();

private:
    bool m_iniciada = false;
};

namespace aguarde {
// True while code runs inside a pump of a running OperacaoLonga (and so is not that operation).
bool dentroDeOutraOperacao();
bool operacaoEmAndamento();
} // namespace aguarde
