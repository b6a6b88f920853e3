#include "customers/records/frmTipoPrint.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"

#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmTipoPrint);

frmTipoPrint::frmTipoPrint() : Form(QStringLiteral("frmTipoPrint"))
{
    setWindowTitle(QString::fromUtf8("O que você quer imprimir ?"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    const char* legendas[2] = {"ETIQUETA PARA EMBALAGEM", "FICHA COMPLETA DO CLIENTE"};
    for (int i = 0; i < 2; ++i) {
        cmdTipoSAT[i] = new QPushButton(QString::fromLatin1(legendas[i]), this);
        cmdTipoSAT[i]->setObjectName(QStringLiteral("cmdTipoSAT"));
        DefineIndice(cmdTipoSAT[i], i);
        cmdTipoSAT[i]->setAutoDefault(false);
        cmdTipoSAT[i]->setMinimumHeight(TwipsParaPixels(600));
        v->addWidget(cmdTipoSAT[i]);
        connect(cmdTipoSAT[i], &QPushButton::clicked, this, [this, i] {
            BotaoTipoPrint = i + 1;
            hide();
        });
    }
    cmdCancelar = new QPushButton(QStringLiteral("CANCELAR - Fechar janela e voltar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setDefault(true);
    v->addWidget(cmdCancelar);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        BotaoTipoPrint = 0;
        hide();
    });
    setFixedWidth(TwipsParaPixels(4800));
}

void frmTipoPrint::Form_Load()
{
    BotaoTipoPrint = 0;
    CentralizaForm(this);
}

bool frmTipoPrint::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}
