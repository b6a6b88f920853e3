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

void rolaConteudo(QWidget* janela, QLayoutItem* rodape)
{
    auto* rolagem = new QScrollArea(janela);
    rolagem->setObjectName(QStringLiteral("rolConteudo"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
            if (w == rolagem || (rodape && w == rodape->widget()) || w->isWindow())
                continue;
            const bool oculto = w->isHidden();
            w->setParent(conteudo);
            w->setHidden(oculto);
        }
    }
    rolagem->setWidget(conteudo);

    auto* novo = new QVBoxLayout(janela);
    novo->setContentsMargins(0, 0, 0, rodape ? margens.bottom() : 0);
    novo->setSpacing(espaco < 0 ? 0 : espaco);
    novo->addWidget(rolagem, 1);
    int alturaRodape = 0;
    if (rodape) {
        QLayout* linha = rodape->layout();
        if (linha) {
            linha->setParent(nullptr);
        } else {
            linha = new QHBoxLayout;
            linha->addWidget(rodape->widget());
            delete rodape;
        }
        linha->setContentsMargins(margens.left(), 0, margens.right(), 0);
        novo->addLayout(linha);
        alturaRodape = linha->sizeHint().height() + novo->spacing() + margens.bottom();
    }

    // As wide as the content (never a horizontal bar for it), as tall as it and the buttons, within
    // the screen.
    const QSize dentro = conteudo->sizeHint().expandedTo(conteudo->minimumSize());
    const int barra = rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolagem);
    const int largura = dentro.width() + barra;
    rolagem->setMinimumWidth(largura);
    const int altura = qMin(dentro.height() + alturaRodape, AlturaMaximaJanela(janela) - kMolduraJanela);
    janela->setMinimumHeight(0);
    janela->setMaximumHeight(QWIDGETSIZE_MAX);
    janela->resize(qMax(janela->width(), largura), altura);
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
