#include "core/forms/SaidaDeCaixa.h"

#include "core/forms/Form.h"
#include "core/forms/modAguarde.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QShortcutEvent>

namespace {

// Installed once on the application: a button of a window pressed with the mouse or by its mnemonic
// first leaves the box that holds the window's focus, and does nothing when the box refuses. A push
// button pressed with the mouse took the focus just before (its box's routine ran, or waits for this
// press); a picture button and a mnemonic leave the focus where it was.
class SaidaAoApertarBotao : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        const bool mouse = e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        const bool mnemonico = e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous();
        if (!mouse && !mnemonico)
            return false;
        auto* botao = qobject_cast<QAbstractButton*>(alvo);
        // While a transaction is open only the run acts (BombeiaEventos): no routine shows a box then.
        if (!botao || !botao->isEnabled() || TransacaoAberta())
            return false;
        auto* form = qobject_cast<Form*>(botao->window());
        return form && !form->SaiDaCaixaEmFoco();
    }
};

void InstalaSaidaAoApertarBotao()
{
    static QPointer<SaidaAoApertarBotao> filtro;
    if (filtro || !qApp)
        return;
    filtro = new SaidaAoApertarBotao(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace

SaidasDeCaixa::SaidasDeCaixa(Form* form) : QObject(form), m_form(form) { InstalaSaidaAoApertarBotao(); }

void SaidasDeCaixa::registra(QWidget* caixa, std::function<bool()> rotina, bool aposMudarFoco)
{
    if (!m_rotinas.contains(caixa)) {
        caixa->installEventFilter(this);
        connect(caixa, &QObject::destroyed, this, [this, caixa] { m_rotinas.remove(caixa); });
    }
    Rotinas& r = m_rotinas[caixa];
    r.rotinas.append(std::move(rotina));
    r.aposMudarFoco = r.aposMudarFoco || aposMudarFoco;
}

bool SaidasDeCaixa::roda(QWidget* caixa)
{
    // A copy: a routine may register or drop routines of its window.
    const QList<std::function<bool()>> rotinas = m_rotinas.value(caixa).rotinas;
    for (const auto& rotina : rotinas)
        if (!rotina())
            return false;
    return true;
}

bool SaidasDeCaixa::saiDaCaixaEmFoco()
{
    if (m_recusada)
        return false;
    QWidget* deixada = m_pendente;
    if (deixada) {
        m_pendente = nullptr;
        if (!roda(deixada))
            return false;
    }
    QWidget* caixa = m_form->focusWidget();
    return !m_rotinas.contains(caixa) || caixa == deixada || roda(caixa);
}

bool SaidasDeCaixa::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    // A list that opens, a message box or another window taking the focus is not leaving the box.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return false;
    auto* caixa = static_cast<QWidget*>(alvo);
    const auto r = m_rotinas.constFind(caixa);
    if (r == m_rotinas.cend())
        return false;
    if (!r->aposMudarFoco) {
        if (!roda(caixa)) {
            m_recusada = caixa;
            QMetaObject::invokeMethod(this, [this] { m_recusada = nullptr; }, Qt::QueuedConnection);
        }
        return false;
    }
    m_pendente = caixa;
    QMetaObject::invokeMethod(
        this,
        [this, deixada = QPointer<QWidget>(caixa)] {
            if (deixada && m_pendente == deixada) {
                m_pendente = nullptr;
                roda(deixada);
            }
        },
        Qt::QueuedConnection);
    return false;
}
