#include "portal/commands/frmCmdAnalise.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "portal/commands/CabecalhoComandoGrupo.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmCmdAnalise);

namespace {
const QString kAnaliseCancelada = QStringLiteral("cancel");
}

frmCmdAnalise::frmCmdAnalise() : Form(QStringLiteral("frmCmdAnalise"))
{
    setWindowTitle(QStringLiteral("Análise de medições - Período"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblNomeGw = NovoRotuloComandoGrupo(this, "lblNomeGw");
    lblIdGw = NovoRotuloComandoGrupo(this, "lblIdGw");
    txtdataInicial = NovaCaixaTexto(this, QStringLiteral("txtdataInicial"), 20);
    txtdataInicial->setAlignment(Qt::AlignCenter);
    txtDataFinal = NovaCaixaTexto(this, QStringLiteral("txtDataFinal"), 20);
    txtDataFinal->setAlignment(Qt::AlignCenter);
    txtEmail = new QPlainTextEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtEmail->setTabChangesFocus(true);
    txtEmail->setFixedHeight(TwipsParaPixels(900));
    cmdSalvar = new QPushButton(QStringLiteral("&Agendar Tarefa"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    grade->addWidget(txtdataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), this), 1, 0);
    grade->addWidget(txtDataFinal, 1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblNomeGw);
    principal->addWidget(lblIdGw);
    principal->addLayout(grade);
    principal->addWidget(new QLabel(QStringLiteral("E-mail para estes contatos:"), this));
    principal->addWidget(txtEmail);
    principal->addWidget(cmdSalvar, 0, Qt::AlignHCenter);
    resize(TwipsParaPixels(5200), sizeHint().height());
    connect(cmdSalvar, &QPushButton::clicked, this, &frmCmdAnalise::cmdSalvar_Click);
}

void frmCmdAnalise::Form_Load()
{
    const QDate hoje = QDate::currentDate();
    txtDataFinal->setText(rt::Format(rt::DataHora(hoje), u"dd/mm/yyyy"));
    txtdataInicial->setText(rt::Format(rt::DataHora(hoje.addMonths(-1)), u"dd/mm/yyyy"));
    dtaInicial = dtaFinal = QDateTime();
    if (QWidget* dono = parentWidget()) // centred on its owner
        move(dono->geometry().center() - rect().center());
}

void frmCmdAnalise::SetCommand(const QString& GwName, long GwId, const QString& Email)
{
    MostraGatewayComandoGrupo(lblNomeGw, lblIdGw, GwName, GwId);
    DefineTexto(txtEmail, Email);
}

void frmCmdAnalise::GetCommand(QDateTime& di, QDateTime& df, QString& Email) const
{
    di = dtaInicial;
    df = dtaFinal;
    Email = strEmail;
}

void frmCmdAnalise::cmdSalvar_Click()
{
    const auto inicio = DataDigitada(txtdataInicial->text());
    const auto fim = DataDigitada(txtDataFinal->text());
    if (!inicio || !fim) {
        QApplication::beep();
        return;
    }
    if (*inicio >= *fim) {
        MsgBox(QStringLiteral("Data inicial deve ser menor que a final"), vbExclamation);
        return;
    }
    DefineTexto(txtEmail, rt::Trim(Texto(txtEmail)));
    if (TextoEmBranco(Texto(txtEmail))) {
        MsgBox(QStringLiteral("Por favor, insira um endereço eletrônico para o envio dos relatórios"), vbCritical);
        return;
    }
    dtaInicial = *inicio;
    dtaFinal = *fim;
    strEmail = Texto(txtEmail);
    bolConfirmado = true;
    hide();
}

// Closed by anything but "&Agendar Tarefa": the opener reads "cancel" and no period.
void frmCmdAnalise::Cancela()
{
    if (bolConfirmado)
        return;
    dtaInicial = dtaFinal = QDateTime();
    strEmail = kAnaliseCancelada;
}

void frmCmdAnalise::reject()
{
    Cancela();
    Form::reject();
}

void frmCmdAnalise::closeEvent(QCloseEvent* e)
{
    Cancela();
    Form::closeEvent(e);
}
