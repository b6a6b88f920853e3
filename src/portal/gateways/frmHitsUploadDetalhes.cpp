#include "portal/gateways/frmHitsUploadDetalhes.h"

#include "core/forms/FormRegistry.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmHitsUploadDetalhes);

frmHitsUploadDetalhes::frmHitsUploadDetalhes() : Form(QStringLiteral("frmHitsUploadDetalhes"))
{
    setWindowTitle(QStringLiteral("Detalhes dos hits do upload"));
    setFechaComEsc(true);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCaixaAgrupamento(false);
    GridEX1->setCoresAlternadas(QuadroLista::corLinhaPar(), QuadroLista::corLinhaImpar());
    GridEX1->adicionaColuna(QStringLiteral("Id"), QStringLiteral("ID"), 750, {}, Qt::AlignRight | Qt::AlignVCenter);
    GridEX1->adicionaColuna(QStringLiteral("Nome do gateway"), QStringLiteral("NOME"), 4050);
    GridEX1->adicionaColuna(QStringLiteral("Hits"), QStringLiteral("HITS"), 1350, {}, Qt::AlignRight | Qt::AlignVCenter);
    GridEX1->setNumeroRegistros(0);
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdRefresh);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(botoes);
    resize(ListaGrid::pixels(750 + 4050 + 1350) + 60, 400);
}
