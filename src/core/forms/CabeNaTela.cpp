#include "core/forms/CabeNaTela.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// Room a window manager takes above the client area for the title bar and frame.
constexpr int kMolduraJanela = 32;
// The first guess of a frame, when no window of the program shows a real one yet: a title bar of 24
// pixels and borders of 4.
constexpr int kTituloJanela = 24;
constexpr int kBordaJanela = 4;
// The least a scroll area keeps in sight of its content when the window is made small.
constexpr int kAlturaMinimaRolagem = 120;

// A scroll area as wide as its content (no horizontal bar while the window is not made narrower
// than the content allows) and as tall as its content up to the room the window has on the screen;
// it follows the content when a window grows its controls after construction (lists filled on
// load, frames shown by a tab).
class RolagemJanela : public QScrollArea {
public:
    RolagemJanela(QWidget* pai, int alturaMaxima) : QScrollArea(pai), m_alturaMaxima(alturaMaxima)
    {
        setObjectName(QStringLiteral("rolConteudo"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    QSize sizeHint() const override
    {
        const QSize s = conteudo();
        return {s.width() + barra(), qMin(s.height(), m_alturaMaxima)};
    }
    QSize minimumSizeHint() const override
    {
        const QWidget* w = widget();
        const int largura = w ? w->minimumSizeHint().expandedTo(w->minimumSize()).width() : 0;
        return {largura + barra(), qMin(conteudo().height(), kAlturaMinimaRolagem)};
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(alvo, e);
    }

private:
    QSize conteudo() const
    {
        const QWidget* w = widget();
        return w ? w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()) : QSize();
    }
    int barra() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

    int m_alturaMaxima;
};

// A top-level window opens at the size of its content (Qt would give it at most two thirds of the
// screen), within the screen.
class TamanhoInicial : public QObject {
public:
    explicit TamanhoInicial(QWidget* janela) : QObject(janela), m_janela(janela) { janela->installEventFilter(this); }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo == m_janela && e->type() == QEvent::Polish) {
            const QScreen* tela = m_janela->screen();
            const QSize dica = m_janela->sizeHint();
            const QSize limite(tela ? tela->availableGeometry().width() : dica.width(),
                               AlturaMaximaJanela(m_janela) - kMolduraJanela);
            // A window given a size keeps its height, but is not narrower than its content.
            if (!m_janela->testAttribute(Qt::WA_Resized))
                m_janela->resize(dica.boundedTo(limite));
            else if (m_janela->width() < dica.width())
                m_janela->resize(qMin(dica.width(), limite.width()), m_janela->height());
        }
        return false;
    }

private:
    QWidget* m_janela;
};

void rolaConteudo(QWidget* janela, QLayoutItem* rodape)
{
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("fraConteudo"));

    QMargins margens(0, 0, 0, 0);
    int espaco = -1;
    if (QLayout* atual = janela->layout()) {
        margens = atual->contentsMargins();
        espaco = atual->spacing();
        if (rodape) {
            const int i = atual->indexOf(rodape);
            if (i >= 0)
                atual->takeAt(i);
        }
        // The layout and the controls it manages move into the scrolled content.
        conteudo->setLayout(atual);
    } else {
        // Controls placed by coordinates keep their places inside a content of the window's size.
        conteudo->setMinimumSize(janela->size());
        for (QWidget* w : janela->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if ((rodape && w == rodape->widget()) || w->isWindow())
                continue;
            const bool oculto = w->isHidden();
            w->setParent(conteudo);
            w->setHidden(oculto);
        }
    }

    auto* novo = new QVBoxLayout;
    novo->setContentsMargins(0, 0, 0, rodape ? margens.bottom() : 0);
    novo->setSpacing(espaco < 0 ? 0 : espaco);
    int alturaRodape = 0;
    QLayout* linha = nullptr;
    if (rodape) {
        linha = rodape->layout();
        if (linha) {
            linha->setParent(nullptr);
        } else {
            linha = new QHBoxLayout;
            linha->addWidget(rodape->widget());
            delete rodape;
        }
        linha->setContentsMargins(margens.left(), 0, margens.right(), 0);
        alturaRodape = linha->sizeHint().height() + novo->spacing() + margens.bottom();
    }
    const int alturaMaxima = AlturaMaximaJanela(janela) - kMolduraJanela;
    auto* rolagem = new RolagemJanela(janela, alturaMaxima - alturaRodape);
    rolagem->setWidget(conteudo);
    novo->addWidget(rolagem, 1);
    if (linha)
        novo->addLayout(linha);
    janela->setLayout(novo);

    // A height the window was given that the screen cannot hold.
    janela->setMinimumHeight(0);
    janela->setMaximumHeight(QWIDGETSIZE_MAX);
    if (janela->testAttribute(Qt::WA_Resized) && janela->height() > alturaMaxima)
        janela->resize(janela->width(), alturaMaxima);
    new TamanhoInicial(janela);
}

} // namespace

int AlturaMaximaJanela(const QWidget* janela)
{
    const QScreen* tela = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    const int disponivel = tela ? tela->availableGeometry().height() : kAlturaMaximaJanela;
    return qMin(kAlturaMaximaJanela, disponivel);
}

void CabeNaTela(QWidget* janela, QWidget* rodape)
{
    QLayoutItem* item = nullptr;
    if (rodape) {
        if (QLayout* l = janela->layout(); l && l->indexOf(rodape) >= 0)
            item = l->itemAt(l->indexOf(rodape));
        else
            item = new QWidgetItem(rodape);
    }
    rolaConteudo(janela, item);
}

void CabeNaTela(QWidget* janela, QLayout* rodape) { rolaConteudo(janela, rodape); }

namespace {
// The frame the window manager put around the window, as it told Qt (none while it has not framed it).
QMargins molduraReal(const QWidget* janela)
{
    const QWindow* nativa = janela && janela->isWindow() && janela->isVisible() ? janela->windowHandle() : nullptr;
    return nativa ? nativa->frameMargins() : QMargins();
}
} // namespace

bool MolduraConhecida(const QWidget* janela)
{
    const QMargins m = molduraReal(janela);
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

QMargins MolduraDaJanela(const QWidget* janela)
{
    if (MolduraConhecida(janela))
        return molduraReal(janela);
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (const QWidget* outra : janelas)
        if (outra != janela && MolduraConhecida(outra))
            return molduraReal(outra);
    return {kBordaJanela, kTituloJanela, kBordaJanela, kBordaJanela};
}

void PoeNaTela(QWidget* janela, bool centraliza)
{
    if (!janela || !janela->isWindow()
        || (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const bool emoldurada = MolduraConhecida(janela);
    const QMargins moldura = MolduraDaJanela(janela);
    // The widget holds the position the program asked for; the native window may already have grown
    // to the minimum size of its layout.
    QRect cliente = janela->geometry();
    if (emoldurada)
        cliente.setSize(cliente.size().expandedTo(janela->windowHandle()->geometry().size()));
    QRect externo = cliente.marginsAdded(moldura);
    if (centraliza) {
        const QWidget* pai = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
        externo.moveCenter(pai && pai->isVisible() ? pai->frameGeometry().center() : area.center());
    }
    // The top left corner wins when the window is larger than the area: the title bar and the
    // close box stay in sight.
    if (externo.right() > area.right())
        externo.moveRight(area.right());
    if (externo.bottom() > area.bottom())
        externo.moveBottom(area.bottom());
    if (externo.left() < area.left())
        externo.moveLeft(area.left());
    if (externo.top() < area.top())
        externo.moveTop(area.top());
    const QPoint alvo = externo.marginsRemoved(moldura).topLeft();
    if (alvo == cliente.topLeft())
        return;
    // Placed by its client area: a window position counted with a frame Qt does not know yet would
    // put the client area where the frame was meant to be, and the title bar above it.
    if (emoldurada) {
        janela->windowHandle()->setPosition(alvo);
        return;
    }
    const bool movida = janela->testAttribute(Qt::WA_Moved);
    const bool redimensionada = janela->testAttribute(Qt::WA_Resized);
    janela->setGeometry(QRect(alvo, cliente.size()));
    janela->setAttribute(Qt::WA_Moved, movida);
    janela->setAttribute(Qt::WA_Resized, redimensionada);
}
