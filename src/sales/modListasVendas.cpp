#include "sales/modListasVendas.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QString CidadeEstado(const QVariant& cidade, const QVariant& estado)
{
    const QString c = cidade.isNull() ? QString() : rt::Trim(cidade.toString());
    const QString e = estado.isNull() ? QString() : rt::Trim(estado.toString());
    return e.isEmpty() ? c : c + u'/' + e;
}

void AbreEmpresaNoEditor(long idEmpresa)
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabReservado = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    if (idEmpresa <= 0)
        return;
    Form* f = nullptr;
    try {
        lngContextoTela = ctEmpresaEdit;
        f = AbreEditorRegistro(aeEditar, idEmpresa);
    } catch (...) {
    }
    try {
        if (f)
            f->exec();
    } catch (...) {
    }
}

QString PromptAgrupamentoVendas()
{
    return QString::fromUtf8("Arraste uma coluna até aqui para agrupar por aquela coluna.");
}

QHBoxLayout* MontaQuadroVendas(QuadroLista* quadro, QPushButton*& cmdOK)
{
    quadro->ButtonBar1->hide();
    ListaGrid* g = quadro->GridEX1;
    g->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setCaixaAgrupamento(true, PromptAgrupamentoVendas());
    QWidget* janela = qobject_cast<QWidget*>(quadro->parent());
    cmdOK = new QPushButton(QStringLiteral("Ok"), janela);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    QVBoxLayout* principal = quadro->montaLayoutPadrao();
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(cmdOK);
    principal->insertLayout(1, escolhas);
    return escolhas;
}
