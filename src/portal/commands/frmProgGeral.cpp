#include "portal/commands/frmProgGeral.h"
#include "core/app/ValoresEntregues.h"
#include "core/forms/LeituraDigitada.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"
#include "portal/services/modGateways.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmProgGeral);

namespace {

const QString kNomeProgGeral = QStringLiteral("frmProgGeral");
constexpr long kRegistroNome = 7859;
constexpr long kRegistroOcoInt = 7508;
constexpr long kRegistroIntervalo = 7501;
constexpr long kVersaoOcoInt = 3077;   // the occurrence register exists above this firmware

} // namespace

frmProgGeral::frmProgGeral() : Form(kNomeProgGeral)
{
    setWindowTitle(QString::fromUtf8("Configuração Geral"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* frame = new QGroupBox(QString::fromUtf8(" Parâmetros Gerais "), this);
    txtNome = new QLineEdit(frame);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setMaxLength(32);
    comboHoras = new QComboBox(frame);
    comboHoras->setObjectName(QStringLiteral("comboHoras"));
    comboMinutos = new QComboBox(frame);
    comboMinutos->setObjectName(QStringLiteral("comboMinutos"));
    chkOcoInt = new QCheckBox(QString::fromUtf8("&Gerar ocorrência de fim de intervalo"), frame);
    chkOcoInt->setObjectName(QStringLiteral("chkOcoInt"));
    chkOcoInt->setToolTip(QStringLiteral("Envia informações para Display Remoto"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Nome do Gateway:"), frame), 0, 0);
    g->addWidget(txtNome, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Registrar grandezas a cada:"), frame), 1, 0);
    g->addWidget(comboHoras, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("e"), frame), 1, 2);
    g->addWidget(comboMinutos, 1, 3);
    g->addWidget(chkOcoInt, 2, 0, 1, 4);

    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdAplicar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frame);
    principal->addLayout(botoes);
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
}

void frmProgGeral::Form_Load()
{
    comboHoras->clear();
    for (int n = 0; n <= 24; ++n)
        AdicionaItem(comboHoras, QString::number(n) + (n < 2 ? QStringLiteral(" hora") : QStringLiteral(" horas")), n);
    comboMinutos->clear();
    for (int n = 0; n <= 59; ++n)
        AdicionaItem(comboMinutos, QString::number(n) + (n < 2 ? QStringLiteral(" minuto") : QStringLiteral(" minutos")), n);
    comboHoras->setCurrentIndex(-1);
    comboMinutos->setCurrentIndex(-1);
    CentralizaForm(this);
}

void frmProgGeral::CarregaDados(long ControllerId)
{
    m_nome.clear();
    m_horas = m_minutos = m_ocoInt = 0;
    MarcaLeituraIncompleta(this, false);
    m_lida = false;
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(
            QStringLiteral("SELECT NOME, HISH, HISM, OCOINT FROM PROGGERAL WHERE CONTROLLERID=") +
            QString::number(ControllerId));
        if (rs->eof()) {
            m_ocoInt = 1;
            return;
        }
        m_nome = rs->field(0).isNull() ? QString() : rs->field(0).toString().trimmed();
        // A value stored as Null is not loaded: it stays as the dialog starts it, and the others load.
        const auto carrega = [&rs](int coluna, long& valor) {
            if (!rs->field(coluna).isNull())
                valor = CampoLong(rs->field(coluna));
        };
        carrega(1, m_horas);
        carrega(2, m_minutos);
        carrega(3, m_ocoInt);
        m_lida = true;
    } catch (const std::exception& e) {
        // The dialog still opens with what it could show; applying it would send those values over the
        // gateway's own.
        MarcaLeituraIncompleta(this, true);
        GravaLog(kNomeProgGeral + QStringLiteral(":CarregaDados-") + DescricaoErro(e));
    }
}

void frmProgGeral::SetParam(long SerialNumber, long ControllerId, long Versao)
{
    CarregaDados(ControllerId);
    m_controllerId = ControllerId;
    m_versao = Versao;
    m_serial = SerialNumber;
    txtNome->setText(m_nome);
    comboHoras->setCurrentIndex(m_horas >= 0 && m_horas < comboHoras->count() ? int(m_horas) : -1);
    comboMinutos->setCurrentIndex(m_minutos >= 0 && m_minutos < comboMinutos->count() ? int(m_minutos) : -1);
    chkOcoInt->setChecked(m_ocoInt != 0);
}

bool frmProgGeral::cmdAplicar_Click()
{
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    txtNome->setText(txtNome->text().trimmed());
    const QString nome = txtNome->text();
    if (TextoEmBranco(nome) || nome.size() > 32) {
        RecusaCampo(txtNome);
        return false;
    }
    if (!PodeProgramarGateway())
        return false;
    const long ocoInt = chkOcoInt->isChecked() ? 1 : 0;
    // A list with nothing chosen (a stored interval it cannot show) stands for the stored value: nothing
    // is sent for it and the row keeps it. An interval changed in one list while the other shows
    // nothing would send a value nobody chose: the list to choose in is pointed out.
    const bool horasEscolhidas = comboHoras->currentIndex() >= 0;
    const bool minutosEscolhidos = comboMinutos->currentIndex() >= 0;
    const long horas = horasEscolhidas ? comboHoras->currentData().toInt() : m_horas;
    const long minutos = minutosEscolhidos ? comboMinutos->currentData().toInt() : m_minutos;
    const bool intervaloMudou = horas != m_horas || minutos != m_minutos;
    if (intervaloMudou && !(horasEscolhidas && minutosEscolhidos)) {
        RecusaCampo(horasEscolhidas ? comboMinutos : comboHoras);
        return false;
    }
    bool sumiu = false;
    // The commands go to the serial number the opener read, the row to the gateway's id: a gateway
    // that has another serial number now gets neither.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgGeral + QStringLiteral(":cmdAplicar"), [&](db::Connection& web) {
        if (nome != m_nome) {
            QVector<long> palavras(17, 0);
            DesmontaNome(nome, palavras, 0);
            EnviaRegistros(m_serial, tvRegistro16, kRegistroNome, 16, palavras);
        }
        if (m_versao > kVersaoOcoInt && ocoInt != m_ocoInt)
            EnviaRegistros(m_serial, tvRegistro16, kRegistroOcoInt, 1, {ocoInt});
        if (intervaloMudou)
            EnviaRegistros(m_serial, tvRegistro16, kRegistroIntervalo, 1, {horas * 100 + minutos});
        // Only the values the user changed: another workstation's change of another one stays.
        QStringList sets;
        if (nome != m_nome)
            sets << QStringLiteral(" NOME = ") + SqlQuote(nome);
        if (horas != m_horas || minutos != m_minutos)
            sets << QStringLiteral(" HISH = ") + QString::number(horas) << QStringLiteral(" HISM = ") + QString::number(minutos);
        if (ocoInt != m_ocoInt)
            sets << QStringLiteral(" OCOINT = ") + QString::number(ocoInt);
        if (sets.isEmpty())
            return;
        long long linhas = 0;
        ExecutaOuFalha(web, QStringLiteral("UPDATE PROGGERAL SET ") + sets.join(u',') + QStringLiteral(" WHERE CONTROLLERID=")
                                + QString::number(m_controllerId),
                       &linhas);
        // The row read was deleted meanwhile: its commands go back with it.
        if (linhas == 0 && m_lida) {
            sumiu = true;
            throw std::runtime_error("PROGGERAL excluída por outro usuário");
        }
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
