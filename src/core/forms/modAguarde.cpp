#include "core/forms/modAguarde.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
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

// What a person does to a window: the events a pump holds back while a transaction is open.
bool EntradaDeJanela(const QEvent* e)
{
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
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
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

bool Pertence(const QWidget* w, const QWidget* janela)
{
    for (; w; w = w->parentWidget())
        if (w == janela)
            return true;
    return false;
}

bool NaCaixaAguarde(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() && w->objectName() == QLatin1String("frmAguarde"))
            return true;
    return false;
}

// Installed on the application while a pump runs. Only the wait box (the run's "Sair") and a modal
// window opened inside the pump take input while a transaction is open.
class FiltroTransacao : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> modalAoBombear;   // the modal window that was active when the outer pump began

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (!alvo->isWidgetType() || !EntradaDeJanela(e) || !TransacaoAberta())
            return false;
        const auto* w = static_cast<const QWidget*>(alvo);
        if (NaCaixaAguarde(w))
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalAoBombear && Pertence(w, modal))
            return false;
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

void BombeiaEventos(int vezes)
{
    FiltroTransacao* filtro = nullptr;
    if (g_profundidadeBomba == 0 && qApp) {
        filtro = Filtro();
        filtro->modalAoBombear = QApplication::activeModalWidget();
        qApp->installEventFilter(filtro);
    }
    ++g_profundidadeBomba;
    const auto fim = qScopeGuard([filtro] {
        --g_profundidadeBomba;
        if (filtro)
            qApp->removeEventFilter(filtro);
    });
    for (int i = 0; i < vezes; ++i)
        QApplication::processEvents();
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
