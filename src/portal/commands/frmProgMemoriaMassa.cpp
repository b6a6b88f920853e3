#include "portal/commands/frmProgMemoriaMassa.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmProgMemoriaMassa);

namespace {

const QString kNomeProgMemoriaMassa = QStringLiteral("frmProgMemoriaMassa");
constexpr long kRegistroRecuperaMemoria = 7697;

} // namespace

frmProgMemoriaMassa::frmProgMemoriaMassa() : Form(kNomeProgMemoriaMassa)
{
    setWindowTitle(QString::fromUtf8("Recupera memória de massa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QString::fromUtf8("Memória de massa"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);
    txtdataInicial = new QLineEdit(this);
    txtdataInicial->setObjectName(QStringLiteral("txtdataInicial"));
    txtDataFinal = new QLineEdit(this);
    txtDataFinal->setObjectName(QStringLiteral("txtDataFinal"));
    for (QLineEdit* c : {txtdataInicial, txtDataFinal}) {
        c->setAlignment(Qt::AlignCenter);
        c->setMinimumWidth(150);
    }
    cmdSalvar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    g->addWidget(txtdataInicial, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data final"), this), 1, 0);
    g->addWidget(txtDataFinal, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addLayout(g);
    principal->addLayout(botoes);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    CentralizaForm(this);
}

void frmProgMemoriaMassa::SetParam(long SerialNumber, long ControllerId, long)
{
    m_controllerId = ControllerId;
    m_serial = SerialNumber;
    const QDateTime agora = rt::Now();
    txtdataInicial->setText(rt::Format(rt::DataHora(QDate(agora.date().year(), agora.date().month(), 1)),
                                       u"dd/mm/yyyy hh:nn"));
    txtDataFinal->setText(rt::Format(agora, u"dd/mm/yyyy hh:nn"));
}

bool frmProgMemoriaMassa::cmdSalvar_Click()
{
    const std::optional<QDateTime> inicio = DataDigitada(txtdataInicial->text());
    const std::optional<QDateTime> fim = DataDigitada(txtDataFinal->text());
    if (!inicio || !fim) {
        RecusaCampo(!inicio ? txtdataInicial : txtDataFinal);
        return false;
    }
    if (*inicio >= *fim) {
        MsgBox(QStringLiteral("Data inicial deve ser menor que a final"), vbExclamation);
        return false;
    }
    // The gateway counts seconds from 1980 in 32 bits: a later instant cannot be asked for.
    const std::optional<long> s1 = SegundosDesde1980(*inicio), s2 = SegundosDesde1980(*fim);
    if (!s1 || !s2) {
        MsgBox(QString::fromUtf8("O gateway só conhece datas até 19/01/2048 03:14:07."), vbExclamation);
        RecusaCampo(!s1 ? txtdataInicial : txtDataFinal);
        return false;
    }
    if (!PodeProgramarGateway())
        return false;
    // The request goes to the serial number the opener read: a gateway that has another one now gets none.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgMemoriaMassa + QStringLiteral(":cmdSalvar"), [&](db::Connection&) {
        EnviaRegistros(m_serial, tvRegistro32, kRegistroRecuperaMemoria, 2, {*s1, *s2});
    });
    if (feita == Programacao::Recusou)
        return false;
    if (feita == Programacao::Falhou) {
        MsgBox(kErroGravaProgramacao, vbCritical);
        return false;
    }
    unload();
    return true;
}
