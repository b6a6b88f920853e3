#include "portal/commands/frmCmdRecuperaMM.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "portal/commands/CabecalhoComandoGrupo.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/commands/modPelk.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmCmdRecuperaMM);

namespace {
constexpr long kRegistroRecuperaMM = 7697;
}

frmCmdRecuperaMM::frmCmdRecuperaMM() : Form(QStringLiteral("frmCmdRecuperaMM"))
{
    setWindowTitle(QStringLiteral("Recuperação de memória de massa"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblNomeGw = NovoRotuloComandoGrupo(this, "lblNomeGw");
    lblIdGw = NovoRotuloComandoGrupo(this, "lblIdGw");
    txtdataInicial = NovaCaixaTexto(this, QStringLiteral("txtdataInicial"), 20);
    txtdataInicial->setAlignment(Qt::AlignCenter);
    txtDataFinal = NovaCaixaTexto(this, QStringLiteral("txtDataFinal"), 20);
    txtDataFinal->setAlignment(Qt::AlignCenter);
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    grade->addWidget(txtdataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), this), 1, 0);
    grade->addWidget(txtDataFinal, 1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblNomeGw);
    principal->addWidget(lblIdGw);
    principal->addLayout(grade);
    principal->addWidget(cmdSalvar, 0, Qt::AlignHCenter);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmCmdRecuperaMM::cmdSalvar_Click);
}

void frmCmdRecuperaMM::Form_Load()
{
    strComando.clear();
    const QDateTime agora = rt::Now();
    txtdataInicial->setText(rt::Format(agora, u"dd/mm/yyyy") + QStringLiteral(" 00:00"));
    txtDataFinal->setText(rt::Format(agora, u"dd/mm/yyyy hh:mm"));
    CentralizaForm(this);
}

void frmCmdRecuperaMM::SetCommand(const QString& GwName, long GwId)
{
    MostraGatewayComandoGrupo(lblNomeGw, lblIdGw, GwName, GwId);
}

QString frmCmdRecuperaMM::MontaComandoMM(const QDateTime& inicio, const QDateTime& fim)
{
    const auto s = SegundosDesde1980(inicio);
    const auto e = SegundosDesde1980(fim);
    if (!s || !e || *s < 0 || *e < 0)
        return {};
    // Two 32-bit values: four registers from 7697.
    return MontaPayloadRegistros(tvRegistro32, kRegistroRecuperaMM, 2, {*s, *e});
}

void frmCmdRecuperaMM::cmdSalvar_Click()
{
    strComando.clear();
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
    const QString comando = MontaComandoMM(*inicio, *fim);
    if (comando.isEmpty()) {
        // The gateways count seconds from 1980 in 32 bits: later instants would wrap.
        MsgBox(QStringLiteral("O período deve estar entre 01/01/1980 e 19/01/2048 03:14:07."), vbExclamation);
        return;
    }
    strComando = comando;
    hide();
}
