#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/MensagensEntrada.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <memory>
#include <QPushButton>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

bool g_scripted = false;
QQueue<int> g_answers;
QList<std::pair<QString, int>> g_answersFor; // a box whose prompt holds the text takes the answer
QQueue<std::optional<QString>> g_inputs; // nothing: a cancelled box
QList<mensagens::Shown> g_shown;
std::function<void(const mensagens::Shown&)> g_vigiaCaixas;
mensagens::ViolacaoCaixa g_regraTransacao;

// The rule of no box while a transaction is open: tells the rule's handler about a box shown now.
void confereTransacoes(const mensagens::Shown& caixa)
{
    if (!g_regraTransacao)
        return;
    const QList<db::OpenTransaction> abertas = db::openTransactions();
    if (abertas.isEmpty())
        return;
    QStringList onde;
    for (const db::OpenTransaction& t : abertas)
        onde << (t.database.isEmpty() ? t.openedAt : t.openedAt + QStringLiteral(" (") + t.database + QLatin1Char(')'));
    g_regraTransacao(caixa, onde);
}

// Records a box shown in scripted mode and lets the test's watcher look at the program's state then.
void registraCaixa(const mensagens::Shown& caixa)
{
    g_shown.append(caixa);
    confereTransacoes(caixa);
    if (g_vigiaCaixas)
        g_vigiaCaixas(caixa);
}

// Under the rule, sees every window shown modal: a real message box, input box or dialog.
class VigiaModalEmTransacao : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() != QEvent::Show || e->spontaneous() || !alvo->isWidgetType())
            return false;
        const auto* w = static_cast<const QWidget*>(alvo);
        // The wait box runs beside the work, it waits for nobody.
        if (!w->isWindow() || !w->isModal() || w->objectName() == QLatin1String("frmAguarde"))
            return false;
        if (const auto* caixa = qobject_cast<const QMessageBox*>(w))
            confereTransacoes({QStringLiteral("MsgBox"), caixa->text(), w->windowTitle(), 0, 0});
        else if (const auto* entrada = qobject_cast<const QInputDialog*>(w))
            confereTransacoes({QStringLiteral("InputBox"), entrada->labelText(), w->windowTitle(), 0, 0});
        else
            confereTransacoes({QStringLiteral("Modal"), w->objectName(), w->windowTitle(), 0, 0});
        return false;
    }
};

QString tituloOuPadrao(const QString& title)
{
    return title.isEmpty() ? QString::fromLatin1(kTituloPrograma) : title;
}

// Answer codes of the buttons of a style, in the order the box shows them.
QList<int> botoes(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int botaoPadrao(int style)
{
    const QList<int> b = botoes(style);
    int idx = 0;
    if (style & vbDefaultButton3)
        idx = 2;
    else if (style & vbDefaultButton2)
        idx = 1;
    return b.value(idx, b.first());
}

QMessageBox::StandardButton paraQt(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

struct AcaoModal {
    QString nome;
    std::function<void(QDialog*)> acao;
};
QList<AcaoModal> g_acoesModais;

// Watches every window being shown and hands a modal dialog to the first queued action for its name.
class VigiaModal : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() != QEvent::Show || g_acoesModais.isEmpty())
            return false;
        auto* dlg = qobject_cast<QDialog*>(alvo);
        if (!dlg || !dlg->isModal())
            return false;
        for (int i = 0; i < g_acoesModais.size(); ++i) {
            if (g_acoesModais[i].nome != dlg->objectName())
                continue;
            auto acao = g_acoesModais.takeAt(i).acao;
            QPointer<QDialog> p(dlg);
            // A zero timer runs once the dialog's own modal loop is processing events.
            QTimer::singleShot(0, dlg, [p, acao] {
                if (p)
                    acao(p);
                if (p && p->isVisible()) {
                    qWarning("mensagens::onNextModal: %s was still open after the test's action",
                             qPrintable(p->objectName()));
                    p->reject();
                }
            });
            break;
        }
        return false;
    }
};

} // namespace

namespace {
int caixaMensagem(const QString& prompt, int style, const QString& title, int esperaSimMs)
{
    const QString t = tituloOuPadrao(title);
    // The box is where the caller waits, scripted or not.
    const lacos::Marca laco(lacos::Tipo::Caixa, prompt, nullptr, !g_scripted);
    if (g_scripted) {
        registraCaixa({QStringLiteral("MsgBox"), prompt, t, style, esperaSimMs});
        QList<int> allowed = botoes(style);
        if (style & vbEscCancela)
            allowed.append(vbCancel);
        for (int i = 0; i < g_answersFor.size(); ++i)
            if (prompt.contains(g_answersFor[i].first) && allowed.contains(g_answersFor[i].second))
                return g_answersFor.takeAt(i).second;
        while (!g_answers.isEmpty()) {
            const int a = g_answers.dequeue();
            if (allowed.contains(a))
                return a;
        }
        return botaoPadrao(style);
    }

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(t);
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons sb;
    for (int a : botoes(style))
        sb |= paraQt(a);
    box.setStandardButtons(sb);
    box.setDefaultButton(paraQt(botaoPadrao(style)));
    const QList<int> b = botoes(style);
    QAbstractButton* sair = nullptr;
    if (b.contains(vbCancel)) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (style & vbEscCancela) {
        // A Cancel that only Esc and the close button reach.
        sair = box.addButton(QMessageBox::Cancel);
        sair->hide();
        box.setEscapeButton(sair);
    } else if (b.size() == 1) {
        box.setEscapeButton(QMessageBox::Ok);
    }
    if (QAbstractButton* sim = box.button(QMessageBox::Yes); sim && esperaSimMs > 0) {
        // The rest of the program keeps running while the person reads the warning.
        const QString texto = sim->text();
        auto* relogio = new QTimer(&box);
        auto restante = std::make_shared<int>((esperaSimMs + 999) / 1000);
        const auto mostra = [sim, texto, restante] {
            sim->setEnabled(*restante <= 0);
            sim->setText(*restante <= 0 ? texto : texto + QStringLiteral(" (%1)").arg(*restante));
        };
        mostra();
        QObject::connect(relogio, &QTimer::timeout, &box, [relogio, restante, mostra] {
            --*restante;
            mostra();
            if (*restante <= 0)
                relogio->stop();
        });
        relogio->start(1000);
        if (box.defaultButton() == sim)
            box.setDefaultButton(QMessageBox::No);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (sair && clicked == sair)
        return vbCancel;
    for (int a : b)
        if (clicked == box.button(paraQt(a)))
            return a;
    return b.contains(vbCancel) ? vbCancel : b.last();
}
} // namespace

int MsgBox(const QString& prompt, int style, const QString& title) { return caixaMensagem(prompt, style, title, 0); }

int MsgBoxSimAposEspera(const QString& prompt, int style, int esperaMs, const QString& title)
{
    return caixaMensagem(prompt, style, title, esperaMs);
}

namespace {

// One input box, scripted or shown: the typed text, or nothing when the user cancels. A box given a
// `maximo` takes no more characters than that (a text pasted or typed beyond it stops there, in
// sight); the proposed text is shown whole even when it is longer. Scripted, the queued answer is
// what such a box would hold.
std::optional<QString> caixaEntrada(const QString& prompt, const QString& title, const QString& defaultText, int maximo)
{
    const QString t = tituloOuPadrao(title);
    const lacos::Marca laco(lacos::Tipo::Caixa, prompt, nullptr, !g_scripted);
    if (g_scripted) {
        registraCaixa({QStringLiteral("InputBox"), prompt, t, 0, 0, maximo});
        if (g_inputs.isEmpty())
            return QString();
        std::optional<QString> r = g_inputs.dequeue();
        if (r && maximo > 0 && r->size() > qMax(qsizetype(maximo), defaultText.size()))
            r->truncate(qMax(qsizetype(maximo), defaultText.size()));
        return r;
    }
    QInputDialog caixa(QApplication::activeWindow());
    caixa.setWindowTitle(t);
    caixa.setLabelText(prompt);
    caixa.setInputMode(QInputDialog::TextInput);
    if (maximo > 0)
        for (QLineEdit* linha : caixa.findChildren<QLineEdit*>())
            linha->setMaxLength(int(qMax(qsizetype(maximo), defaultText.size())));
    caixa.setTextValue(defaultText);
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    return caixa.textValue();
}

} // namespace

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, int maximo)
{
    return caixaEntrada(prompt, title, defaultText, maximo).value_or(QString());
}

std::optional<QString> InputBoxOuCancela(const QString& prompt, const QString& title, const QString& defaultText, int maximo)
{
    return caixaEntrada(prompt, title, defaultText, maximo);
}

namespace mensagens {

void setScripted(bool on) { g_scripted = on; }
bool isScripted() { return g_scripted; }
void queueAnswer(int answer) { g_answers.enqueue(answer); }
void answerFor(const QString& texto, int answer) { g_answersFor.append({texto, answer}); }
void queueInput(const QString& text) { g_inputs.enqueue(text); }
void queueInputCancel() { g_inputs.enqueue(std::nullopt); }
QList<Shown> shown() { return g_shown; }
Shown last() { return g_shown.isEmpty() ? Shown{} : g_shown.last(); }
void onNextModal(const QString& nome, std::function<void(QDialog*)> acao)
{
    static VigiaModal* vigia = nullptr;
    if (!vigia && qApp) {
        vigia = new VigiaModal(qApp);
        qApp->installEventFilter(vigia);
    }
    g_acoesModais.append({nome, std::move(acao)});
}

int pendingModals() { return g_acoesModais.size(); }

void onShown(std::function<void(const Shown&)> vigia) { g_vigiaCaixas = std::move(vigia); }

ViolacaoCaixa setRegraSemCaixaEmTransacao(ViolacaoCaixa aoViolar)
{
    static VigiaModalEmTransacao* vigia = nullptr;
    if (!vigia && qApp) {
        vigia = new VigiaModalEmTransacao(qApp);
        qApp->installEventFilter(vigia);
    }
    return std::exchange(g_regraTransacao, std::move(aoViolar));
}

void clear()
{
    g_shown.clear();
    g_answers.clear();
    g_answersFor.clear();
    g_inputs.clear();
    g_acoesModais.clear();
    g_vigiaCaixas = nullptr;
}

} // namespace mensagens
