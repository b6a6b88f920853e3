#include "customers/lookup/frmTransfEmpresa.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "customers/lookup/frmSearch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmTransfEmpresa);

frmTransfEmpresa::frmTransfEmpresa() : Form(QStringLiteral("frmTransfEmpresa"))
{
    setWindowTitle(QStringLiteral("Transferencia de Contato"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* lbl = new QLabel(QStringLiteral("Nova Empresa:"), this);
    txtEmpresa = new QLineEdit(this);
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    txtEmpresa->setMaxLength(10);
    lbl->setBuddy(txtEmpresa);
    const char* legendas[2] = {"Transfere Contato para outra empresa", "Copia Contato para outra empresa"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(legendas[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1"));
        DefineIndice(Option1[i], i);
    }
    Option1[0]->setChecked(true);
    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(lbl, 0, 0);
    g->addWidget(txtEmpresa, 0, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(Option1[0]);
    v->addWidget(Option1[1]);
    v->addLayout(botoes);
    setFixedSize(sizeHint());

    connect(cmdSalvar, &QPushButton::clicked, this, &frmTransfEmpresa::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTransfEmpresa::cmdCancelar_Click);
}

bool frmTransfEmpresa::transfere() const
{
    return Option1[0]->isChecked();
}

void frmTransfEmpresa::cmdSalvar_Click()
{
    lngIDEmpresa = 0;
    if (auto* busca = CarregaJanelaLivre<frmSearch>(QStringLiteral("frmSearch"))) {
        busca->RecebeStrBusca(txtEmpresa->text().trimmed());
        busca->exec();
        lngIDEmpresa = busca->lngIndiceEmpresa;
        Forms::unload(QStringLiteral("frmSearch"));
    }
    if (lngIDEmpresa != 0)
        hide();
    else
        unload();
}

void frmTransfEmpresa::cmdCancelar_Click()
{
    unload();
}

void frmTransfEmpresa::reject()
{
    unload();
}

bool frmTransfEmpresa::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}
