#include "portal/commands/frmProgRelogio.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"
#include "portal/services/modGateways.h"

#include <stdexcept>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmProgRelogio);

namespace {

const QString kNomeProgRelogio = QStringLiteral("frmProgRelogio");
constexpr long kRegistroModoRelogio = 7846;
constexpr long kRegistroSincronismo = 7857;
constexpr long kRegistroAjusteRelativo = 7696;
constexpr long kVersaoAjusteRelativo = 3262;   // the relative adjustment exists above this firmware
const QString kProgramacao = QStringLiteral("programacao");

// A column of the programming row as it stands now; without a row (none when the dialog read it
// either), what the dialog showed.
long valorGuardado(const ReleituraLinhas& agora, const QString& coluna, long mostrado)
{
    return agora.atual.linhas.isEmpty() ? mostrado : CampoLong(db::Field(coluna, agora.valor(coluna)));
}

} // namespace

frmProgRelogio::frmProgRelogio() : Form(kNomeProgRelogio)
{
    setWindowTitle(QString::fromUtf8("Relógio do gateway"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QString::fromUtf8("Relógio do gateway"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);

    const char* const modos[] = {"Ajustar relógio manualmente", "Pela Internet sempre que iniciar uma conexão",
                                 "Pelo servidor sempre que se conectar", "Pela Internet uma única vez"};
    auto* grupo = new QButtonGroup(this);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    for (int i = 0; i < 4; ++i) {
        optAuto[i] = new QRadioButton(QString::fromUtf8(modos[i]), this);
        optAuto[i]->setObjectName(QStringLiteral("optAuto"));
        DefineIndice(optAuto[i], i);
        grupo->addButton(optAuto[i], i);
        principal->addWidget(optAuto[i]);
    }
    chkAjusteQuartoHora =
        new QCheckBox(QString::fromUtf8("&Sincronizar relógio com a concessionária ao fim de cada intervalo."), this);
    chkAjusteQuartoHora->setObjectName(QStringLiteral("chkAjusteQuartoHora"));
    principal->addWidget(chkAjusteQuartoHora);
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    auto* linhaAplicar = new QHBoxLayout;
    linhaAplicar->addStretch();
    linhaAplicar->addWidget(cmdAplicar);
    principal->addLayout(linhaAplicar);

    auto* separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    principal->addWidget(separador);
    cmdRelativo = new QPushButton(QStringLiteral("Adiantar / Atrasar"), this);
    cmdRelativo->setObjectName(QStringLiteral("cmdRelativo"));
    cmdRelativo->setEnabled(false);
    txtrelativo = new QLineEdit(this);
    txtrelativo->setObjectName(QStringLiteral("txtrelativo"));
    txtrelativo->setAlignment(Qt::AlignCenter);
    txtrelativo->setMaximumWidth(80);
    auto* linhaRelativo = new QHBoxLayout;
    linhaRelativo->addWidget(cmdRelativo);
    linhaRelativo->addWidget(txtrelativo);
    linhaRelativo->addWidget(new QLabel(QStringLiteral("Minutos"), this));
    linhaRelativo->addStretch();
    principal->addLayout(linhaRelativo);

    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdRelativo, &QPushButton::clicked, this, [this] { cmdRelativo_Click(); });
    CentralizaForm(this);
}

void frmProgRelogio::CarregaDados(long ControllerId)
{
    m_modo = 0;
    m_sinc = 0;
    MarcaLeituraIncompleta(this, false);
    m_linhas.limpa();
    try {
        const QString onde = QStringLiteral("CONTROLLERID=") + QString::number(ControllerId);
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT TSMODE, SINC FROM PROGGERAL WHERE ") + onde);
        if (!rs->eof()) {
            m_sinc = CampoLong(rs->field(1));
            m_modo = CampoLong(rs->field(0));
            m_linhas.guarda(kProgramacao, QStringLiteral("PROGGERAL"), onde, *rs);
        } else {
            m_linhas.vazia(kProgramacao, QStringLiteral("PROGGERAL"), onde, {QStringLiteral("TSMODE"), QStringLiteral("SINC")});
        }
    } catch (const std::exception& e) {
        // The dialog still opens with what it could show; applying it would send those values over the
        // gateway's own.
        MarcaLeituraIncompleta(this, true);
        GravaLog(kNomeProgRelogio + QStringLiteral(":CarregaDados-") + DescricaoErro(e));
    }
}

void frmProgRelogio::SetParam(long SerialNumber, long ControllerId, long Versao)
{
    CarregaDados(ControllerId);
    m_controllerId = ControllerId;
    m_serial = SerialNumber;
    optAuto[m_modo >= 0 && m_modo <= 3 ? m_modo : 0]->setChecked(true);
    chkAjusteQuartoHora->setChecked(m_sinc != 0);
    cmdRelativo->setEnabled(Versao > kVersaoAjusteRelativo);
}

bool frmProgRelogio::cmdAplicar_Click()
{
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    if (!PodeProgramarGateway())
        return false;
    long modo = 0;
    for (int i = 0; i < 4; ++i)
        if (optAuto[i]->isChecked())
            modo = i;
    const long sinc = chkAjusteQuartoHora->isChecked() ? 1 : 0;
    bool sumiu = false;
    // The commands go to the serial number the opener read, the row to the gateway's id: a gateway
    // that has another serial number now gets neither.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgRelogio + QStringLiteral(":cmdAplicar"), [&](db::Connection& web) {
        // The row as it stands now, held until the commands are queued: the register the user left
        // alone goes with the value stored now, so another workstation's setting made meanwhile is what
        // the gateway keeps and what the row says, and a row deleted meanwhile takes its commands back.
        const ReleituraLinhas agora = m_linhas.rele(web, kProgramacao);
        if (agora.estado == ReleituraLinhas::Estado::Excluida) {
            sumiu = true;
            throw std::runtime_error("PROGGERAL excluída por outro usuário");
        }
        const long modoEnviado = modo != m_modo ? modo : valorGuardado(agora, QStringLiteral("TSMODE"), m_modo);
        const long sincEnviado = sinc != m_sinc ? sinc : valorGuardado(agora, QStringLiteral("SINC"), m_sinc);
        QStringList sets;
        if (sinc != m_sinc)
            sets << QStringLiteral(" SINC = ") + QString::number(sinc);
        if (modo != m_modo)
            sets << QStringLiteral(" TSMODE = ") + QString::number(modo);
        if (!sets.isEmpty())
            ExecutaOuFalha(web, QStringLiteral("UPDATE PROGGERAL SET ") + sets.join(u',') + QStringLiteral(" WHERE CONTROLLERID=") +
                                    QString::number(m_controllerId));
        EnviaRegistros(m_serial, tvRegistro16, kRegistroModoRelogio, 1, {modoEnviado});
        EnviaRegistros(m_serial, tvRegistro16, kRegistroSincronismo, 1, {sincEnviado});
    });
    if (sumiu) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("A programação deste gateway foi excluída")), vbExclamation);
        return false;
    }
    if (feita == Programacao::Recusou)
        return false;
    if (feita == Programacao::Falhou) {
        MsgBox(kErroGravaProgramacao, vbCritical);
        return false;
    }
    unload();
    return true;
}

bool frmProgRelogio::cmdRelativo_Click()
{
    // The minutes go to a signed 16-bit register: a number that does not read or does not fit is refused
    // by name before anything is queued, never wrapped into another number of minutes. An empty box
    // adjusts nothing.
    const std::optional<long> minutos = InteiroDaCaixa(txtrelativo, QStringLiteral("Minutos"), kFaixaRegistro16);
    if (!minutos)
        return false;
    if (*minutos != 0) {
        if (!PodeProgramarGateway())
            return false;
        // As "Aplicar": the adjustment goes to the serial number the opener read only while the gateway
        // still has it, so a gateway swapped or deleted meanwhile never sends it to another device.
        const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgRelogio + QStringLiteral(":cmdRelativo"), [&](db::Connection&) {
            EnviaRegistros(m_serial, tvRegistro16, kRegistroAjusteRelativo, 1, {long(*minutos)});
        });
        if (feita == Programacao::Recusou)
            return false;
        if (feita == Programacao::Falhou) {
            MsgBox(QString::fromUtf8("Erro ao enviar ajuste do relógio"), vbCritical);
            return false;
        }
    }
    unload();
    return true;
}
