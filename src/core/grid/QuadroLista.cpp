#include "core/grid/QuadroLista.h"

#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "core/grid/modCSV.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace quadro {

QString Descricao(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

void GravaFalha(const QString& textoLog, const std::exception& e) { GravaLog(textoLog + Descricao(e)); }

} // namespace quadro

namespace {

// Column headers of the list windows: 285 twips high.
constexpr int kAlturaCabecalhoTwips = 285;

} // namespace

QuadroLista::QuadroLista(Form* janela, const QString& titulo, const QString& prefixoCSV)
    : QObject(janela), janela_(janela), prefixo_(prefixoCSV)
{
    janela->setWindowTitle(titulo);
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);

    lblTitulo = NovoBanner(janela, titulo);

    imgExcel = NovoBotaoPlanilha(janela);
    imgExcel->setIconSize(QSize(32, 32));

    ButtonBar1 = new ButtonBar(janela);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->setOrientation(Qt::Vertical);

    area_ = new QStackedWidget(janela);
    area_->setObjectName(QStringLiteral("areaGrid"));
    GridEX1 = new ListaGrid(area_);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    area_->addWidget(GridEX1);
    GridEX1->setCaixaAgrupamento(false);
    GridEX1->setCoresAlternadas(corLinhaPar(), corLinhaImpar());
    GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(kAlturaCabecalhoTwips));

    connect(ButtonBar1, &ButtonBar::clicado, this, &QuadroLista::botaoClicado);
    connect(imgExcel, &QToolButton::clicked, this, [this] { exporta(); });
    connect(GridEX1, &ListaGrid::linhaClicada, this, [this](int registro) {
        if (registro >= 0)
            lembrado_ = registro;
    });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) {
        if (registro < 0)
            return;
        lembrado_ = registro;
        if (registroLembradoListado() >= 0)
            emit duploClique(registro);
    });
}

QColor QuadroLista::corLinhaPar() { return QColor(255, 255, 128); }
QColor QuadroLista::corLinhaImpar() { return QColor(255, 255, 192); }

QVBoxLayout* QuadroLista::montaLayoutPadrao()
{
    auto* topo = new QHBoxLayout;
    topo->addWidget(lblTitulo, 1);
    topo->addWidget(imgExcel);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(ButtonBar1);
    corpo->addWidget(area_, 1);
    auto* principal = new QVBoxLayout(janela_);
    principal->addLayout(topo);
    principal->addLayout(corpo, 1);
    return principal;
}

void QuadroLista::ajustaJanela(int larguraTwips, int alturaTwips)
{
    QTableView* v = GridEX1->view();
    const QHeaderView* h = v->horizontalHeader();
    int colunas = 0;
    for (int i = 0; i < h->count(); ++i)
        colunas += h->isSectionHidden(i) ? 0 : h->sectionSize(i);
    v->setMinimumWidth(colunas + 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width());
    janela_->setMinimumSize(0, 0);
    janela_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize pedido(TwipsParaPixels(larguraTwips), TwipsParaPixels(alturaTwips));
    janela_->setFixedSize(pedido.expandedTo(janela_->sizeHint()));
    CentralizaForm(janela_);
}

int QuadroLista::registroLembradoListado() const
{
    return lembrado_ >= 0 && lembrado_ < GridEX1->numeroRegistros() ? lembrado_ : -1;
}

void QuadroLista::setPainelEntrada(QWidget* painel)
{
    painel_ = painel;
    if (painel_ && area_->indexOf(painel_) < 0)
        area_->addWidget(painel_);
    area_->setCurrentWidget(GridEX1);
}

void QuadroLista::abrePainel(bool edicao)
{
    if (!painel_)
        return;
    edicao_ = edicao;
    if (!edicao) {
        for (auto* caixa : painel_->findChildren<QLineEdit*>())
            caixa->clear();
        for (auto* caixa : painel_->findChildren<QPlainTextEdit*>())
            caixa->clear();
    }
    area_->setCurrentWidget(painel_);
    ButtonBar1->setEnabled(false);
}

void QuadroLista::fechaPainel()
{
    edicao_ = false;
    area_->setCurrentWidget(GridEX1);
    ButtonBar1->setEnabled(barraHabilitada_);
}

bool QuadroLista::painelAberto() const { return painel_ && area_->currentWidget() == painel_; }

void QuadroLista::setBarraHabilitada(bool habilitada)
{
    barraHabilitada_ = habilitada;
    if (!painelAberto())
        ButtonBar1->setEnabled(habilitada);
}

void QuadroLista::ativacao()
{
    if (recarga_)
        recarga_();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
    if (painel_)
        fechaPainel();
}

QString QuadroLista::exporta() { return ExportaGridCSV(*GridEX1, prefixo_); }
