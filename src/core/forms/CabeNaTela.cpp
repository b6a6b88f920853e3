#include "core/forms/CabeNaTela.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace {

// Room a window manager takes above the client area for the title bar and frame.
constexpr int kMolduraJanela = 32;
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
