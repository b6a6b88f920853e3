#include "core/forms/frmEmail.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/app/modEmail.h"
#include "core/forms/modFormularios.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmEmail);

frmEmail::frmEmail() : Form(QStringLiteral("frmEmail"))
{
    setWindowTitle(QStringLiteral("Envio de Email"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraDados = new QGroupBox(QStringLiteral("Dados da Mensagem"), this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    txtDestinatario = new QLineEdit(fraDados);
    txtDestinatario->setObjectName(QStringLiteral("txtDestinatario"));
    // As wide as the queue's recipient column: a box cuts the text put into it to its length, and the
    // callers put every contact address of a company here.
    txtDestinatario->setMaxLength(1000);
    txtAssunto = new QLineEdit(fraDados);
    txtAssunto->setObjectName(QStringLiteral("txtAssunto"));
    txtAssunto->setMaxLength(255);
    txtDetalhes = new QPlainTextEdit(fraDados);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fixed pitch, so the column-aligned statements the callers prepare keep their columns.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(8.25);
    txtDetalhes->setFont(courier);
    txtDetalhes->setMinimumSize(480, 240);
    cmdEnviar = new QPushButton(QStringLiteral("&Enviar"), fraDados);
    cmdEnviar->setObjectName(QStringLiteral("cmdEnviar"));
    cmdEnviar->setAutoDefault(false);

    auto* grade = new QGridLayout(fraDados);
    grade->addWidget(new QLabel(QStringLiteral("Para:"), fraDados), 0, 0);
    grade->addWidget(txtDestinatario, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Assunto:"), fraDados), 1, 0);
    grade->addWidget(txtAssunto, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Mensagem:"), fraDados), 2, 0, Qt::AlignTop);
    grade->addWidget(txtDetalhes, 2, 1);
    grade->addWidget(cmdEnviar, 3, 1, Qt::AlignRight);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(fraDados);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdEnviar, &QPushButton::clicked, this, &frmEmail::cmdEnviar_Click);
}

void frmEmail::Form_Load()
{
    adjustSize();
    CentralizaForm(this);
}

void frmEmail::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        unload();
        return;
    }
    Form::keyPressEvent(e);
}

void frmEmail::cmdEnviar_Click()
{
    // Esc in the question leaves the dialog without queuing, as Esc on the dialog itself does.
    const int resposta = MsgBox(QStringLiteral("Confirma envio do Email ?"), vbYesNo + vbCritical + vbEscCancela);
    if (resposta == vbNo)
        return;
    if (resposta != vbYes) {
        unload();
        return;
    }
    // The queued body carries CR LF, as the mail sender expects: the text the program put in has them,
    // and lines typed here end with them.
    if (PoeEmailnaTabela(rt::Trim(txtDestinatario->text()), rt::Trim(txtAssunto->text()), Texto(txtDetalhes))
        != reEmailNaFila)
        MsgBox(QString::fromUtf8("Não foi possível enviar email !!!"), vbExclamation + vbOKOnly);
    unload();
}
