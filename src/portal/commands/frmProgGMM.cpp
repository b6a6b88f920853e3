#include "portal/commands/frmProgGMM.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"
#include "portal/services/modGateways.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmProgGMM);

namespace {

const QString kNomeProgGMM = QStringLiteral("frmProgGMM");
constexpr long kVersaoCanaisMemoria = 3318;   // the channel registers exist from this firmware on

struct PontoGMM {
    long id = 0;
    QString nome;
    long numero = 0;
};

} // namespace

frmProgGMM::frmProgGMM() : Form(kNomeProgGMM)
{
    setWindowTitle(QString::fromUtf8("Configuração da Memória de Massa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QString::fromUtf8("Memória de massa"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);
    auto* frame = new QGroupBox(QString::fromUtf8(" Registro de Memória de Massa "), this);
    auto* lf = new QVBoxLayout(frame);
    const char* const canais[] = {"Demandas", "Tensões", "Correntes", "Potências", "Consumo"};
    for (int i = 0; i < 5; ++i) {
        chkLog[i] = new QCheckBox(QString::fromUtf8(canais[i]), frame);
        chkLog[i]->setObjectName(QStringLiteral("chkLog"));
        DefineIndice(chkLog[i], i);
        lf->addWidget(chkLog[i]);
    }
    cmdSalvar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addWidget(frame);
    principal->addLayout(botoes);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    CentralizaForm(this);
}

void frmProgGMM::SetParam(long SerialNumber, long ControllerId, long Versao, long SID)
{
    m_controllerId = ControllerId;
    m_serial = SerialNumber;
    m_versao = Versao;
    m_sid = SID;
    cmdSalvar->setEnabled(Versao >= kVersaoCanaisMemoria);
}

bool frmProgGMM::cmdSalvar_Click()
{
    if (m_versao < kVersaoCanaisMemoria || !PodeProgramarGateway())
        return false;
    CursorAmpulheta ampulheta;
    auto marcado = [this](int i) -> long { return chkLog[i]->isChecked() ? 1 : 0; };
    const long canais16 = marcado(0) + 8 * marcado(3);
    const long canais32 = marcado(0) + 2 * marcado(1) + 4 * marcado(2) + 8 * marcado(3) + 16 * marcado(4);
    const QString titulo = windowTitle();
    bool naoLeu = false;
    // The points are read in the transaction that queues their commands, after the gateway's serial
    // number and the point handed are read again: a point moved or renumbered meanwhile gets nothing.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgGMM + QStringLiteral(":cmdSalvar"), [&](db::Connection& web) {
        QVector<PontoGMM> pontos;
        try {
            auto rs = web.openRecordsetWhole(QStringLiteral("select substationid,substationname,subdeviceid from substations where controllerid=")
                                             + QString::number(m_controllerId)
                                             + (m_sid != 0 ? QStringLiteral(" and subdeviceid =") + QString::number(m_sid)
                                                           : QStringLiteral(" and subdeviceid <= 32")));
            for (; !rs->eof(); rs->moveNext())
                pontos.append({CampoLong(rs->field(0)), rs->field(1).isNull() ? QString() : rs->field(1).toString(), CampoLong(rs->field(2))});
        } catch (const std::exception&) {
            naoLeu = true;
            throw;
        }
        for (const PontoGMM& p : pontos) {
            setWindowTitle(QStringLiteral("Gravando: ") + QString::number(p.id) + QStringLiteral(" - ") + p.nome);
            repaint();
            if (p.numero >= 1 && p.numero <= 16)
                EnviaRegistros(m_serial, tvRegistro16, 7099 + p.numero, 1, {canais16});
            else
                EnviaRegistros(m_serial, tvRegistro32, 20028 + (p.numero - 17) * 60, 1, {canais32});
        }
    });
    setWindowTitle(titulo);
    if (feita == Programacao::Recusou)
        return false;
    if (naoLeu) {
        MsgBox(QString::fromUtf8("Não foi possível ler os pontos de medição do gateway: nenhum comando foi enviado."), vbCritical);
        return false;
    }
    if (feita == Programacao::Falhou) {
        MsgBox(QStringLiteral("Erro ao gravar o comando na base de dados"), vbCritical);
        return false;
    }
    unload();
    return true;
}
