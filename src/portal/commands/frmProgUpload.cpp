#include "portal/commands/frmProgUpload.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmProgUpload);

namespace {

const QString kNomeProgUpload = QStringLiteral("frmProgUpload");
constexpr long kRegistroUpload = 26408;        // hundredths of hours
constexpr long kRegistroUploadHoras = 7850;    // hours, firmware 400 to 599

} // namespace

frmProgUpload::frmProgUpload() : Form(kNomeProgUpload)
{
    setWindowTitle(QString::fromUtf8("Programação de upload"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QStringLiteral("Upload"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);
    cboConexao = new QComboBox(this);
    cboConexao->setObjectName(QStringLiteral("cboConexao"));
    cboConexao->setMinimumWidth(180);
    Command1 = new QPushButton(QStringLiteral("&Aplicar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QString::fromUtf8("Freqüência de upload"), this));
    linha->addWidget(cboConexao, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Command1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(banner);
    principal->addLayout(linha);
    principal->addLayout(botoes);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmProgUpload::Form_Load()
{
    cboConexao->clear();
    AdicionaItem(cboConexao, QString::fromUtf8("Conexão permanente"), 0);
    for (int n = 3; n <= 24; ++n)
        AdicionaItem(cboConexao, QStringLiteral("A cada ") + QString::number(n) + QStringLiteral(" horas"), n * 100);
    cboConexao->setCurrentIndex(-1);
    CentralizaForm(this);
}

void frmProgUpload::CarregaDados(long ControllerId)
{
    m_frequencia = 0;
    MarcaLeituraIncompleta(this, false);
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT FREQUPLOAD FROM PROGGERAL WHERE CONTROLLERID=") +
                                                     QString::number(ControllerId));
        // A frequency stored as Null is none (0), with its log line.
        if (!rs->eof() && !NuloRegistrado(rs->field(0), kNomeProgUpload + QStringLiteral(":CarregaDados-")))
            m_frequencia = CampoLong(rs->field(0));
    } catch (const std::exception& e) {
        // The dialog still opens with what it could show; applying it would send those values over the
        // gateway's own.
        MarcaLeituraIncompleta(this, true);
        GravaLog(kNomeProgUpload + QStringLiteral(":CarregaDados-") + DescricaoErro(e));
    }
}

void frmProgUpload::SetParam(long SerialNumber, long ControllerId, long Versao)
{
    CarregaDados(ControllerId);
    m_controllerId = ControllerId;
    m_serial = SerialNumber;
    m_versao = Versao;
    m_registroHoras100 = Versao < 400 || Versao > 599;
    long horas = m_frequencia / 100;
    if (horas == 1 || horas == 2)
        horas = 3;
    cboConexao->setCurrentIndex(cboConexao->findData(int(horas * 100)));
}

bool frmProgUpload::Command1_Click()
{
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    if (cboConexao->currentIndex() < 0) {
        MsgBox(QString::fromUtf8("Escolha a freqüência de upload."), vbExclamation);
        return false;
    }
    if (!PodeProgramarGateway())
        return false;
    const long valor = cboConexao->currentData().toInt();
    // The command goes to the serial number the opener read: a gateway that has another one now gets none.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgUpload + QStringLiteral(":Command1"), [&](db::Connection&) {
        if (m_registroHoras100)
            EnviaRegistros(m_serial, tvRegistro16, kRegistroUpload, 1, {valor});
        else
            EnviaRegistros(m_serial, tvRegistro16, kRegistroUploadHoras, 1, {valor / 100});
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
