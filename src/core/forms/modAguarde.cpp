#include "core/forms/modAguarde.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/frmAguarde.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

int g_profundidadeBomba = 0;      // pumps currently running, nested
bool g_operacaoAtiva = false;
int g_nivelOperacao = 0;          // pump depth at which the running operation's own code runs

// What a person does to a window: the events a pump holds back while a transaction is open. A
// shortcut (a mnemonic such as Alt+S, a menu key, an action's key) reaches its button, menu bar or
// action as an event the program sends itself, after the key itself was looked at: it is held back
// whoever sent it.
bool EntradaDeJanela(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        break;
    }
    if (!e->spontaneous())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool NaCaixaAguarde(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() && w->objectName() == QLatin1String("frmAguarde"))
            return true;
    return false;
}

// Installed on the application while a pump runs. While a transaction is open only the wait box (the
// run's "Sair") takes input: every other window, modal or not, already open or opened by an event the
// pump delivered, and every action (a shortcut reaches an action directly), takes none.
class FiltroTransacao : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (!EntradaDeJanela(e) || !TransacaoAberta())
            return false;
        // A window's own events go on to its widgets and are looked at there; a shortcut that reaches
        // an action directly stops here.
        if (!alvo->isWidgetType())
            return e->type() == QEvent::Shortcut || e->type() == QEvent::ShortcutOverride;
        if (NaCaixaAguarde(static_cast<const QWidget*>(alvo)))
            return false;
        // A close box: a close event held back still counts as accepted, and the window would go
        // without its own questions.
        if (e->type() == QEvent::Close)
            e->ignore();
        return true;
    }
};

FiltroTransacao* Filtro()
{
    static QPointer<FiltroTransacao> filtro;
    if (!filtro)
        filtro = new FiltroTransacao(qApp);
    return filtro;
}

} // namespace

bool TransacaoAberta()
{
    for (const db::ConnectionPtr* c : {&cnLocal, &cnWeb})
        if (*c && (*c)->inTransaction())
            return true;
    return false;
}

namespace aguarde {

bool operacaoEmAndamento() { return g_operacaoAtiva; }
bool dentroDeOutraOperacao() { return g_operacaoAtiva && g_profundidadeBomba > g_nivelOperacao; }

} // namespace aguarde

void BombeiaEventos(int vezes, QEventLoop::ProcessEventsFlags quais)
{
    // The code that pumps waits here, in the middle of its work: the program's timers do not act
    // inside (core/forms/LacosDeEventos.h).
    const lacos::Marca laco(lacos::Tipo::Bomba, QStringLiteral("BombeiaEventos"), nullptr, false);
    FiltroTransacao* filtro = nullptr;
    if (g_profundidadeBomba == 0 && qApp) {
        filtro = Filtro();
        qApp->installEventFilter(filtro);
    }
    ++g_profundidadeBomba;
    const auto fim = qScopeGuard([filtro] {
        --g_profundidadeBomba;
        if (filtro)
            qApp->removeEventFilter(filtro);
    });
    for (int i = 0; i < vezes; ++i)
        QApplication::processEvents(quais);
}

void MostraAguarde(const QString& texto, bool exibeSair)
{
    if (aguarde::dentroDeOutraOperacao())
        return;
    auto* f = Forms::get<frmAguarde>(QStringLiteral("frmAguarde"));
    if (!f)
        return;
    const QString t = texto.trimmed();
    f->Label2->setText(t.isEmpty() ? QStringLiteral("Buscando dados solicitados...") : t);
    f->cmdSair->setVisible(exibeSair);
    f->show();
    BombeiaEventos();
}

void MostraAndamento(const QString& texto)
{
    BombeiaEventos();
    if (aguarde::dentroDeOutraOperacao())
        return;
    if (auto* f = qobject_cast<frmAguarde*>(Forms::find(QStringLiteral("frmAguarde")))) {
        f->Label2->setText(texto);
        return;
    }
    if (Form* os = Forms::find(QStringLiteral("frmOrdemServico")))
        if (auto* l = os->findChild<QLabel*>(QStringLiteral("lblAndamento")))
            l->setText(texto);
}

bool VerificaCancelamento()
{
    BombeiaEventos(16);
    if (aguarde::dentroDeOutraOperacao())
        return false;
    return bolCancelaBusca;
}

OperacaoLonga::OperacaoLonga(const QString& texto, bool exibeSair)
{
    if (g_operacaoAtiva)
        return;
    g_operacaoAtiva = true;
    g_nivelOperacao = g_profundidadeBomba;
    m_iniciada = true;
    MostraAguarde(texto, exibeSair);
    // Input to the other windows waits until the operation ends (the wait box is shown, not run
    // modal, so the operation's code goes on).
    if (auto* f = Forms::find(QStringLiteral("frmAguarde")); f && f->windowModality() != Qt::ApplicationModal) {
        f->hide();
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
        BombeiaEventos();
    }
}

OperacaoLonga::~OperacaoLonga()
{
    if (!m_iniciada)
        return;
    g_operacaoAtiva = false;
    Forms::unload(QStringLiteral("frmAguarde"));
}

bool OperacaoLonga::cancelada()
{
    if (!VerificaCancelamento())
        return false;
    bolCancelaBusca = false;
    return true;
}
