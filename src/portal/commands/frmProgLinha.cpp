#include "portal/commands/frmProgLinha.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modProgramacao.h"
#include "portal/services/modGateways.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

REGISTRA_FORM(frmProgLinha);

namespace {

const QString kNomeProgLinha = QStringLiteral("frmProgLinha");
constexpr long kVersaoMascaraMemoria = 3317;   // the mask register exists above this firmware
constexpr long kBitDemandas = 1;
constexpr long kBitPotenciaProjetada = 8;

// Registers of line index 0; line index i adds 60 × i (the mask register adds i).
enum RegistroLinha : long {
    rlConstante = 22004,
    rlDemandaPonta = 22006,
    rlDemandaForaPonta = 22008,
    rlFpMaximo = 22014,
    rlFpMinimo = 22016,
    rlTipoSinal = 22020,
    rlModBus = 22022,
    rlIP = 22024,
    rlNome = 22034,
    rlMascaraMemoria = 7100,
};

// A typed number as a whole number (halves to even); nothing when it is not a number (an exponent, a
// sign after it or parentheses included) or does not fit the 32-bit register.
std::optional<qint32> inteiroDaLinha(const QString& texto)
{
    const std::optional<double> v = NumeroDigitado(texto);
    return v ? rt::CLng(*v) : std::nullopt;
}

} // namespace

frmProgLinha::frmProgLinha() : Form(kNomeProgLinha)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);
    auto caixa = [this](QWidget* pai, const char* nome) {
        auto* c = new QLineEdit(pai);
        c->setObjectName(QLatin1String(nome));
        return c;
    };

    auto* gerais = new QGroupBox(QString::fromUtf8(" Parâmetros Gerais "), this);
    txtNome = caixa(gerais, "txtNome");
    txtConstMedidor = caixa(gerais, "txtConstMedidor");
    auto* gg = new QGridLayout(gerais);
    gg->addWidget(new QLabel(QStringLiteral("Nome"), gerais), 0, 0);
    gg->addWidget(txtNome, 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Constante do medidor"), gerais), 1, 0);
    gg->addWidget(txtConstMedidor, 1, 1);

    auto* demandas = new QGroupBox(QStringLiteral("Demandas de Controle (kW)"), this);
    txtDemP = caixa(demandas, "txtDemP");
    txtDemFP = caixa(demandas, "txtDemFP");
    auto* gd = new QGridLayout(demandas);
    gd->addWidget(new QLabel(QStringLiteral("Em ponta"), demandas), 0, 0);
    gd->addWidget(txtDemP, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Fora de ponta"), demandas), 1, 0);
    gd->addWidget(txtDemFP, 1, 1);

    auto* conc = new QGroupBox(QString::fromUtf8(" Concessionária "), this);
    cboTipoSU = new QComboBox(conc);
    cboTipoSU->setObjectName(QStringLiteral("cboTipoSU"));
    txtEndModBus = caixa(conc, "txtEndModBus");
    txtIP = caixa(conc, "txtIP");
    m_lblModBus = new QLabel(QString::fromUtf8("Endereço ModBus"), conc);
    m_lblIP = new QLabel(QStringLiteral("IP:"), conc);
    auto* gc = new QGridLayout(conc);
    gc->addWidget(new QLabel(QStringLiteral("Tipo do sinal"), conc), 0, 0);
    gc->addWidget(cboTipoSU, 0, 1, 1, 3);
    gc->addWidget(m_lblModBus, 1, 0);
    gc->addWidget(txtEndModBus, 1, 1);
    gc->addWidget(m_lblIP, 1, 2);
    gc->addWidget(txtIP, 1, 3);

    auto* fp = new QGroupBox(QString::fromUtf8("Fator de Potência"), this);
    txtFpMax = caixa(fp, "txtFpMax");
    txtFpMin = caixa(fp, "txtFpMin");
    auto sinal = [fp](const char* nome) {
        auto* l = new QLabel(QStringLiteral("I"), fp);
        l->setObjectName(QLatin1String(nome));
        l->setToolTip(QString::fromUtf8("Clique duas vezes para trocar entre indutivo (I) e capacitivo (C)"));
        l->setMinimumWidth(16);
        return l;
    };
    lblIndCapMax = sinal("lblIndCapMax");
    lblIndCapMin = sinal("lblIndCapMin");
    auto* gf = new QGridLayout(fp);
    gf->addWidget(new QLabel(QString::fromUtf8("Máximo"), fp), 0, 0);
    gf->addWidget(txtFpMax, 0, 1);
    gf->addWidget(lblIndCapMax, 0, 2);
    gf->addWidget(new QLabel(QString::fromUtf8("Mínimo"), fp), 1, 0);
    gf->addWidget(txtFpMin, 1, 1);
    gf->addWidget(lblIndCapMin, 1, 2);

    frmMM = new QGroupBox(QString::fromUtf8(" Registro de Memória de Massa - (Versão 3.3.18 e posterior) "), this);
    frmMM->setObjectName(QStringLiteral("frmMM"));
    chkLog0 = new QCheckBox(QStringLiteral("Demandas"), frmMM);
    chkLog3 = new QCheckBox(QString::fromUtf8("Potência instantânea projetada"), frmMM);
    for (auto [c, i] : {std::pair{chkLog0, 0}, std::pair{chkLog3, 3}}) {
        c->setObjectName(QStringLiteral("chkLog"));
        DefineIndice(c, i);
    }
    auto* gm = new QHBoxLayout(frmMM);
    gm->addWidget(chkLog0);
    gm->addWidget(chkLog3);

    cmdOK = new QPushButton(QStringLiteral("&O K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOK);

    auto* grade = new QGridLayout;
    grade->addWidget(gerais, 0, 0);
    grade->addWidget(demandas, 0, 1);
    grade->addWidget(conc, 1, 0);
    grade->addWidget(fp, 1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addWidget(frmMM);
    principal->addLayout(botoes);

    lblIndCapMax->installEventFilter(this);
    lblIndCapMin->installEventFilter(this);
    connect(cboTipoSU, &QComboBox::currentIndexChanged, this, [this] { cboTipoSU_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmProgLinha::Form_Load()
{
    cboTipoSU->clear();
    for (const char* t : {"Não configurada", "Via acoplador ótico", "Via acoplador ótico com protocolo estendido",
                          "Módulo Dalun ou Moxira remoto", "Entrada de pulsos KYZ", "Linha 1 de outro controlador",
                          "Linha 2 de outro controlador"})
        AdicionaItem(cboTipoSU, QString::fromUtf8(t));
    cboTipoSU->setCurrentIndex(-1);
    cboTipoSU_Click();
}

bool frmProgLinha::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (alvo == lblIndCapMax || alvo == lblIndCapMin)) {
        AlternaIndCap(static_cast<QLabel*>(alvo));
        return true;
    }
    return Form::eventFilter(alvo, e);
}

void frmProgLinha::AlternaIndCap(QLabel* rotulo)
{
    rotulo->setText(rotulo->text() == u"I" ? QStringLiteral("C") : QStringLiteral("I"));
}

void frmProgLinha::cboTipoSU_Click()
{
    const int i = cboTipoSU->currentIndex();
    const bool remoto = i == 3 || i == 5 || i == 6;
    for (QWidget* w : std::initializer_list<QWidget*>{txtEndModBus, txtIP, m_lblModBus, m_lblIP})
        w->setVisible(remoto);
}

void frmProgLinha::CarregaDados(long ControllerId, long linha)
{
    m_linha = LinhaMedidor();
    m_linha.nome = QStringLiteral("Linha ") + QString::number(linha);
    MarcaLeituraIncompleta(this, false);
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(
            QStringLiteral("SELECT NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, IP1, IP2, IP3, IP4, BLOCKMM  "
                           "FROM PROGMEDIDORES WHERE CONTROLLERID=") +
            QString::number(ControllerId) + QStringLiteral(" AND DEVICEID=") + QString::number(linha));
        if (rs->eof())
            return;
        // A Null column keeps the default of a line without a row.
        auto inteiro = [&](int i, long& destino) {
            if (!rs->field(i).isNull())
                destino = CampoLong(rs->field(i));
        };
        if (!rs->field(0).isNull())
            m_linha.nome = rs->field(0).toString().trimmed();
        inteiro(1, m_linha.dmaxp);
        inteiro(2, m_linha.dmaxfp);
        inteiro(3, m_linha.fpmax);
        inteiro(4, m_linha.fpmin);
        if (!rs->field(5).isNull())
            m_linha.k = rs->field(5).value().toDouble();
        inteiro(6, m_linha.modelo);
        inteiro(7, m_linha.node);
        for (int o = 0; o < 4; ++o)
            inteiro(8 + o, m_linha.ip[o]);
        inteiro(12, m_linha.blockmm);
    } catch (const std::exception& e) {
        // The dialog still opens with what it could show; applying it would send those values over the
        // gateway's own.
        MarcaLeituraIncompleta(this, true);
        GravaLog(kNomeProgLinha + QStringLiteral(":CarregaDados-") + DescricaoErro(e));
    }
}

void frmProgLinha::SetParam(long SerialNumber, long ControllerId, long Versao, long linha)
{
    CarregaDados(ControllerId, linha);
    m_controllerId = ControllerId;
    m_serial = SerialNumber;
    m_versao = Versao;
    m_indice = linha - 1;
    const LinhaMedidor& l = m_linha;
    txtNome->setText(l.nome);
    txtDemFP->setText(QString::number(l.dmaxfp));
    txtDemP->setText(QString::number(l.dmaxp));
    txtFpMax->setText(rt::Format(std::abs(l.fpmax) / 100.0, u"0.##0"));
    txtFpMin->setText(rt::Format(std::abs(l.fpmin) / 100.0, u"0.##0"));
    txtConstMedidor->setText(rt::CStr(l.k));
    cboTipoSU->setCurrentIndex(l.modelo >= 0 && l.modelo < cboTipoSU->count() ? int(l.modelo) : -1);
    cboTipoSU_Click();
    txtEndModBus->setText(QString::number(l.node));
    txtIP->setText(l.ip[0] < 1 ? QString()
                               : QStringLiteral("%1.%2.%3.%4").arg(l.ip[0]).arg(l.ip[1]).arg(l.ip[2]).arg(l.ip[3]));
    lblIndCapMin->setText(l.fpmin >= 0 ? QStringLiteral("I") : QStringLiteral("C"));
    lblIndCapMax->setText(l.fpmax >= 0 ? QStringLiteral("I") : QStringLiteral("C"));
    // The boxes read the same bits the dialog writes, so an untouched dialog sends no mask.
    chkLog0->setChecked((l.blockmm & kBitDemandas) != 0);
    chkLog3->setChecked((l.blockmm & kBitPotenciaProjetada) != 0);
    setWindowTitle(QString::fromUtf8("Programação linha ") + QString::number(linha));
    frmMM->setEnabled(Versao > kVersaoMascaraMemoria);
}

bool frmProgLinha::cmdOK_Click()
{
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    cmdOK->setEnabled(false);
    CursorAmpulheta ampulheta;
    auto recusa = [this](QWidget* caixa) {
        cmdOK->setEnabled(true);
        RecusaCampo(caixa);
        return false;
    };

    // ---- validation -----------------------------------------------------------------------------
    txtNome->setText(txtNome->text().trimmed());
    const QString nome = txtNome->text();
    if (TextoEmBranco(nome) || nome.size() > 32)
        return recusa(txtNome);
    const std::optional<qint32> demFP = inteiroDaLinha(txtDemFP->text());
    if (!demFP || *demFP < 0)
        return recusa(txtDemFP);
    const std::optional<qint32> demP = inteiroDaLinha(txtDemP->text());
    if (!demP || *demP < 0)
        return recusa(txtDemP);
    const std::optional<double> fpMax = NumeroDigitado(txtFpMax->text());
    if (!fpMax || rt::Round(*fpMax) < 0 || rt::Round(*fpMax) > 1)
        return recusa(txtFpMax);
    const std::optional<double> fpMin = NumeroDigitado(txtFpMin->text());
    if (!fpMin || rt::Round(*fpMin) < 0 || rt::Round(*fpMin) > 1)
        return recusa(txtFpMin);
    // An address the gateway can use, or none at all; a text that names no address (a malformed one, a
    // host name that does not resolve) is refused and the user told why, since a mistyped part is no
    // other number. A typed 0.0.0.0 is an address: it clears the gateway's.
    QVector<long> octetos(5, 0);
    const QString ip = txtIP->text().trimmed();
    const bool nomeDeHost = !TextoEmBranco(ip) && !ip.at(0).isDigit();
    if (!DesmontaIP(ip, octetos) || (nomeDeHost && octetos.mid(1) == QVector<long>(4, 0))) {
        MsgBox(nomeDeHost ? QString::fromUtf8("O nome \"%1\" não corresponde a nenhum endereço IP.").arg(ip)
                          : QString::fromUtf8("Endereço IP inválido: informe quatro números de 0 a 255 separados por pontos."),
               vbExclamation);
        return recusa(txtIP);
    }
    const QString textoModBus = txtEndModBus->text();
    const std::optional<qint32> modBus = inteiroDaLinha(TextoEmBranco(textoModBus) ? QStringLiteral("0") : textoModBus);
    if (!modBus || *modBus < 0)
        return recusa(txtEndModBus);
    const std::optional<double> k = NumeroDigitado(txtConstMedidor->text());
    const std::optional<qint32> constante = k && *k >= 0 ? rt::CLng(*k * 100000) : std::nullopt;
    if (!constante)
        return recusa(txtConstMedidor);
    if (!PodeProgramarGateway()) {
        cmdOK->setEnabled(true);
        return false;
    }

    // ---- sending, all or nothing ----------------------------------------------------------------
    const LinhaMedidor& l = m_linha;
    const long i = m_indice;
    auto envia32 = [&](long registro, long valor) { EnviaRegistros(m_serial, tvRegistro32, registro + 60 * i, 1, {valor}); };
    const long fpMaxAssinado = (lblIndCapMax->text() == u"C" ? -1 : 1) * long(rt::Round(*fpMax * 100));
    const long fpMinAssinado = (lblIndCapMin->text() == u"C" ? -1 : 1) * long(rt::Round(*fpMin * 100));
    const long mascara = (chkLog0->isChecked() ? kBitDemandas : 0) + (chkLog3->isChecked() ? kBitPotenciaProjetada : 0);
    // The commands go to the serial number the opener read: a gateway that has another one now gets none.
    const Programacao feita = GravaProgramacaoEntregue(this, kNomeProgLinha + QStringLiteral(":cmdOK"), [&](db::Connection&) {
        if (nome != l.nome) {
            QVector<long> palavras(17, 0);
            DesmontaNome(nome, palavras, 0);
            EnviaRegistros(m_serial, tvRegistro16, rlNome + 60 * i, 16, palavras);
        }
        envia32(rlConstante, *constante);
        if (*demFP != l.dmaxfp)
            envia32(rlDemandaForaPonta, *demFP);
        if (*demP != l.dmaxp)
            envia32(rlDemandaPonta, *demP);
        if (fpMaxAssinado != l.fpmax)
            envia32(rlFpMaximo, fpMaxAssinado);
        if (fpMinAssinado != l.fpmin)
            envia32(rlFpMinimo, fpMinAssinado);
        if (m_versao > kVersaoMascaraMemoria && mascara != l.blockmm)
            EnviaRegistros(m_serial, tvRegistro16, rlMascaraMemoria + i, 1, {mascara});
        // A stored type outside the list sends nothing until one is chosen.
        if (cboTipoSU->currentIndex() >= 0 && cboTipoSU->currentIndex() != l.modelo)
            envia32(rlTipoSinal, cboTipoSU->currentIndex());
        if (*modBus != l.node)
            envia32(rlModBus, *modBus);
        if (octetos[1] != l.ip[0] || octetos[2] != l.ip[1] || octetos[3] != l.ip[2] || octetos[4] != l.ip[3])
            EnviaRegistros(m_serial, tvRegistro32, rlIP + 60 * i, 4, octetos.mid(1));
    });
    if (feita != Programacao::Gravou) {
        cmdOK->setEnabled(true);
        if (feita == Programacao::Falhou)
            MsgBox(kErroGravaProgramacao, vbCritical);
        return false;
    }
    unload();
    return true;
}
