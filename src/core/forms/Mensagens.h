#pragma once
// The one way the program asks or tells the user something: message boxes and input boxes, with the
// style codes and answer codes the screens test. Tests switch the layer to scripted mode, queue the
// answers and read what was shown; nothing blocks then.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    // Esc (or the box's close button) answers vbCancel even when the box has no Cancel button, for
    // questions whose Esc must mean "leave" rather than one of the buttons shown.
    vbEscCancela = 0x10000,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Title used when a caller gives none.
inline constexpr const char* kTituloPrograma = "QVRGestrix";

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A question whose "Sim" can be pressed only after `esperaMs` milliseconds, counted down on the
// button; the program keeps running meanwhile. Otherwise as MsgBox (scripted mode records the wait).
int MsgBoxSimAposEspera(const QString& prompt, int style, int esperaMs, const QString& title = QString());
// Returns the typed text, or "" when the user cancels. With `maximo` the box takes at most that many
// characters, what its column holds (the proposed text is shown whole even when longer).
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 int maximo = 0);

namespace mensagens {

struct Shown {
    QString kind;   // "MsgBox", "InputBox", or "Modal" (another modal window: prompt is its objectName)
    QString prompt;
    QString title;
    int style = 0;  // MsgBox style; 0 for input boxes
    int esperaSimMs = 0; // how long "Sim" stayed disabled (MsgBoxSimAposEspera)
    int maximo = 0;      // the characters an input box takes (0: no limit of its own)
};

// Scripted mode for tests: boxes are recorded, never shown. A MsgBox takes the next queued answer,
// or its default button when the queue is empty; an InputBox takes the next queued text, or "" (a
// text longer than the box takes is held to it, as the box would).
void setScripted(bool on);
bool isScripted();
void queueAnswer(int answer);
// The next MsgBox whose prompt holds `texto` takes `answer`, before the queue's next one (a question a
// run may or may not ask, answered without shifting the queue).
void answerFor(const QString& texto, int answer);
void queueInput(const QString& text);
QList<Shown> shown();
Shown last();
void clear();

// Driving modal windows in tests: the next dialog shown modal whose objectName equals `nome` ("" for
// an unnamed dialog such as a message box) runs `acao` from inside its own modal loop, right after
// exec() started. The action fills and clicks the dialog's controls and ends it; a dialog still open
// when the action returns is rejected, so a test can never wait for a person. Actions are used once,
// in the order queued.
void onNextModal(const QString& nome, std::function<void(QDialog*)> acao);
// Actions queued and not yet used.
int pendingModals();

// Scripted mode: `vigia` runs at every box shown, at the moment it is shown (a test reads what the
// program holds while a person would be reading the box). clear() removes it.
void onShown(std::function<void(const Shown&)> vigia);

// No box waits for a person while a transaction is open: the transaction holds the database's locks
// for as long as the person reads (another workstation's write fails with "database is locked" or
// waits on the server), so a message is told, and a question asked, only once the transaction has
// ended. With the rule on, every message box, input box and modal window shown (scripted or not)
// while any connection holds a transaction is reported to `aoViolar`, with where each open
// transaction began (db::openTransactions). The wait box, which waits for nobody, is not a box here.
// The test programs turn it on (tests/support/CaixaEmTransacao.h); the program leaves it off. An empty
// function turns it off; the function in place before is returned.
using ViolacaoCaixa = std::function<void(const Shown& caixa, const QStringList& transacoesAbertas)>;
ViolacaoCaixa setRegraSemCaixaEmTransacao(ViolacaoCaixa aoViolar);

} // namespace mensagens
