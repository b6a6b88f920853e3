#include "core/forms/Form.h"

#include "core/forms/BotaoFigura.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/LacosDeEventos.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QLabel>
#include <QToolButton>

#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/SaidaDeCaixa.h"
#include "core/forms/modFormularios.h"
#include "core/app/Globals.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <cmath>

namespace {
// The last form that became the active window, so that Form_Activate fires on a change of window
// inside the program and not when the desktop switches back from another program.
QPointer<Form> g_ultimaAtiva;
} // namespace

int TwipsParaPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPorPixel)); }

QLineEdit* NovaCaixaTexto(QWidget* pai, const QString& nome, int tamanho, bool senha)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setMaxLength(tamanho);
    if (senha)
        c->setEchoMode(QLineEdit::Password);
    return c;
}

QToolButton* NovoBotaoPlanilha(QWidget* pai)
{
    return NovoBotaoFigura(pai, QStringLiteral("imgExcel"), QStyle::SP_DialogSaveButton,
                           QStringLiteral("Planilha Excel"));
}

QLabel* NovoBanner(QWidget* pai, const QString& titulo, const QString& nome)
{
    auto* l = new QLabel(titulo, pai);
    l->setObjectName(nome);
    QFont fonte = l->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 6);
    l->setFont(fonte);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: white; padding: 6px 10px;"
                                    " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                    " stop:0 #1c3f7a, stop:1 #5b86c5); }")
                         .arg(nome));
    return l;
}

Form::Form(const QString& nome, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    Forms::detail::entra(this);
}

Form::~Form()
{
    // The controls go after this: the focus leaving a box as it is destroyed leaves nothing to lay out.
    delete m_saidas;
    Forms::detail::retira(this);
}

int Form::Top() const { return PixelsParaTwips(frameGeometry().y()); }
int Form::Left() const { return PixelsParaTwips(frameGeometry().x()); }
int Form::Width() const { return PixelsParaTwips(frameGeometry().width()); }
int Form::Height() const { return PixelsParaTwips(frameGeometry().height()); }

void Form::setTop(int twips) { move(frameGeometry().x(), TwipsParaPixels(twips)); }
void Form::setLeft(int twips) { move(TwipsParaPixels(twips), frameGeometry().y()); }

void Form::setWidth(int twips)
{
    const int moldura = frameGeometry().width() - width();
    resize(std::max(0, TwipsParaPixels(twips) - moldura), height());
}

void Form::setHeight(int twips)
{
    const int moldura = frameGeometry().height() - height();
    resize(width(), std::max(0, TwipsParaPixels(twips) - moldura));
}

bool Form::unload()
{
    if (m_descarregado)
        return true;
    if (m_descarregando)
        return false;   // asked again from inside its own Form_QueryUnload / Form_Unload
    m_descarregando = true;
    const bool ok = Form_QueryUnload() && Form_Unload();
    m_descarregando = false;
    if (!ok)
        return false;

    m_descarregado = true;
    Forms::detail::retira(this);
    // Closing a window counts as user activity for the main window's idle count.
    lngTempoOcioso = 0;
    if (g_ultimaAtiva == this)
        g_ultimaAtiva.clear();
    setResult(QDialog::Rejected);
    hide();   // also ends a running exec()
    if (m_nivelModal == 0)
        deleteLater();
    return true;
}

int Form::exec()
{
    QPointer<Form> self(this);
    ++m_nivelModal;
    int r = 0;
    {
        const lacos::Marca laco(lacos::Tipo::Janela, objectName(), this, true);
        r = QDialog::exec();
    }
    if (!self)
        return r;
    --m_nivelModal;
    if (m_descarregado && m_nivelModal == 0)
        deleteLater();
    return r;
}

bool Form::event(QEvent* e)
{
    switch (e->type()) {
    // Painted or activated, the window is mapped, so its frame is in place; while the window manager
    // reparents and moves it, Qt may report a frame of passing sizes.
    case QEvent::WindowActivate:
    case QEvent::Paint:
        if (m_aguardaMoldura && isVisible() && MolduraConhecida(this)) {
            m_aguardaMoldura = false;
            PoeNaTela(this, m_centralizada);
        }
        break;
    case QEvent::Hide:
        m_aguardaMoldura = false;
        m_remaximiza = false;
        if (!e->spontaneous())
            m_maximizadaAoOcultar = windowState().testFlag(Qt::WindowMaximized);
        break;
    case QEvent::WindowStateChange:
        if (!isVisible()) {
            // While hidden only the program's own change counts, not the window manager's forgetting.
            if (!e->spontaneous())
                m_maximizadaAoOcultar = windowState().testFlag(Qt::WindowMaximized);
        } else if (m_remaximiza && e->spontaneous()) {
            if (windowState().testFlag(Qt::WindowMaximized))
                m_remaximiza = false;
            else
                setWindowState(windowState() | Qt::WindowMaximized);
        }
        break;
    default:
        break;
    }
    // Activated, the window was mapped as the window manager chose: from then on a change of state is
    // the user's.
    if (e->type() == QEvent::WindowActivate)
        m_remaximiza = false;
    if (e->type() == QEvent::WindowActivate && g_ultimaAtiva != this && !m_descarregado) {
        g_ultimaAtiva = this;
        Form_Activate();
    }
    return QDialog::event(e);
}

void Form::showEvent(QShowEvent* e)
{
    // In place of QDialog's own centring, which counts the frame into a position that Qt then gives
    // to the client area while the window manager has not framed the window yet: the title bar of a
    // tall window ended above the screen.
    if (!e->spontaneous() && isWindow()) {
        if (m_maximizadaAoOcultar && !windowState().testFlag(Qt::WindowMaximized))
            setWindowState(windowState() | Qt::WindowMaximized);
        m_remaximiza = m_maximizadaAoOcultar;
        const Qt::WindowStates estado = windowState();
        m_centralizada = !testAttribute(Qt::WA_Moved);
        PoeNaTela(this, m_centralizada);
        if (estado != windowState())
            setWindowState(estado);
        m_aguardaMoldura = !MolduraConhecida(this);
    }
    QWidget::showEvent(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    if (m_descarregado || unload())
        e->accept();
    else
        e->ignore();
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_fechaComEsc) {
        e->accept();
        unload();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->ignore();
        return;
    }
    const bool enter = (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier)
        || (e->key() == Qt::Key_Enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    // Enter on the button that holds the focus presses it, as Space does: a button reached with Tab
    // is pressed with either key, whether or not the window has a default button. (A push button
    // that is its window's default, or presses itself on Enter, never lets the key come here.)
    if (enter) {
        QWidget* foco = focusWidget();
        if (qobject_cast<QPushButton*>(foco) || qobject_cast<QToolButton*>(foco)) {
            e->accept();
            if (SaiDaCaixaEmFoco())
                static_cast<QAbstractButton*>(foco)->click();
            return;
        }
    }
    // Enter presses the default button (QDialog): the box with the focus is left first.
    if (enter) {
        for (const QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                if (!SaiDaCaixaEmFoco()) {
                    e->accept();
                    return;
                }
                break;
            }
    }
    QDialog::keyPressEvent(e);
}

void Form::AoSairDaCaixa(QWidget* caixa, std::function<bool()> rotina, bool aposMudarFoco)
{
    if (!m_saidas)
        m_saidas = new SaidasDeCaixa(this);
    m_saidas->registra(caixa, std::move(rotina), aposMudarFoco);
}

bool Form::SaiDaCaixaEmFoco() { return !m_saidas || m_saidas->saiDaCaixaEmFoco(); }

void Form::ReescreveAoSair(QLineEdit* caixa, std::function<QString(const QString&)> reescreve)
{
    AoSairDaCaixa(caixa, [caixa, reescreve = std::move(reescreve)] {
        caixa->setText(reescreve(caixa->text()));
        return true;
    });
}

void Form::FormataNumeroAoSair(QLineEdit* caixa, const QString& mascara)
{
    MarcaCaixaDeNumero(caixa);
    ReescreveAoSair(caixa, [mascara](const QString& texto) {
        const auto valor = NumeroDigitado(texto);
        return valor ? rt::Format(*valor, mascara) : texto;
    });
}

void Form::FormataDataAoSair(QLineEdit* caixa, const QString& mascara)
{
    ReescreveAoSair(caixa, [mascara](const QString& texto) {
        const auto data = DataDigitada(texto);
        return data ? rt::Format(*data, mascara) : texto;
    });
}
