#include "core/forms/frmAguarde.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

REGISTRA_FORM(frmAguarde);

frmAguarde::frmAguarde() : Form(QStringLiteral("frmAguarde"))
{
    // Fixed single border, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Aguarde..."));
    setFixedSize(TwipsParaPixels(6030), TwipsParaPixels(2205));

    Label1 = new QLabel(QStringLiteral("Aguarde !!!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f1(QStringLiteral("Tahoma"));
    f1.setPointSizeF(14.25);
    f1.setBold(true);
    Label1->setFont(f1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, TwipsParaPixels(240), width(), TwipsParaPixels(420));

    Label2 = new QLabel(QStringLiteral("Buscando parâmetros solicitados"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f2(QStringLiteral("Tahoma"));
    f2.setPointSizeF(9.75);
    Label2->setFont(f2);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(0, TwipsParaPixels(780), width(), TwipsParaPixels(360));

    cmdSair = new QPushButton(QStringLiteral("Sair"), this);
    cmdSair->setObjectName(QStringLiteral("cmdSair"));
    cmdSair->setGeometry((width() - TwipsParaPixels(1500)) / 2, TwipsParaPixels(1380), TwipsParaPixels(1500),
                         TwipsParaPixels(420));
    cmdSair->setDefault(true);
    connect(cmdSair, &QPushButton::clicked, this, [] { bolCancelaBusca = true; });
}

void frmAguarde::Form_Load()
{
    setWindowTitle(QString::fromLatin1(kTituloPrograma));
    CentralizaForm(this);
    // Both labels span the whole window so that their centred texts are centred in it.
    Label1->setGeometry(0, Label1->y(), width(), Label1->height());
    Label2->setGeometry(0, Label2->y(), width(), Label2->height());
}

bool frmAguarde::Form_QueryUnload()
{
    // Only the operation that owns the wait box ends it, not one that runs inside its pump.
    return !aguarde::dentroDeOutraOperacao();
}

void frmAguarde::closeEvent(QCloseEvent* e)
{
    // No close box: the window manager cannot end the wait box, only the operation can.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    Form::closeEvent(e);
}
