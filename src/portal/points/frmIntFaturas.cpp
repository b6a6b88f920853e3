#include "portal/points/frmIntFaturas.h"

#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/db/HeldRead.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/points/modIntFaturas.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmIntFaturas);

namespace {

const QString kNomeIntFaturas = QStringLiteral("frmIntFaturas");

const char* const kCaptionsFatura[frmIntFaturas::kLinhas] = {
    "Demanda Ponta",
    "Demanda Fora de Ponta",
    "Consumo Ponta",
    "Consumo Fora Ponta",
    "Ultrapassagem Ponta",
    "Ultrapassagem Fora Ponta",
    "Total de Excedentes Reativos",
    "Energia Reativa Excedente Fora Ponta",
    "Energia Reativa Excedente Capacitivo",
    "Demanda Reativa Excedente Ponta",
    "Demanda Reativa Excedente Fora Ponta",
    "Demanda Reativa Excedente Capacitivo",
    "I.C.M.S.",
    "Valor Total da Fatura",
};

bool linhaVisivel(int linha) { return linha < 7 || linha > 11; }

// A box left: its number laid out (an empty box is 0); a text that is no number stays as typed, for the
// save to refuse it by name.
QString layoutLido(const QString& t, QStringView mascara)
{
    const auto v = NumeroMostrado(t);
    return v ? rt::Format(*v, mascara) : t;
}

const char16_t* const kMascaraQuantidade = u"###########0";
const char16_t* const kMascaraValor = u"###########0.00";

} // namespace

frmIntFaturas::frmIntFaturas() : Form(kNomeIntFaturas)
{
    setWindowTitle(QString::fromUtf8("Introdução de Faturas de Energia Elétrica"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    frmPontoMedicao = new QGroupBox(QString::fromUtf8("Dados do Ponto de Medição"), this);
    frmPontoMedicao->setObjectName(QStringLiteral("frmPontoMedicao"));
    lblPontoMedicao = new QLabel(frmPontoMedicao);
    lblPontoMedicao->setObjectName(QStringLiteral("lblPontoMedicao"));
    lblNomeControlador = new QLabel(frmPontoMedicao);
    lblNomeControlador->setObjectName(QStringLiteral("lblNomeControlador"));
    for (QLabel* l : {lblPontoMedicao, lblNomeControlador}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto* gp = new QGridLayout(frmPontoMedicao);
    gp->addWidget(new QLabel(QString::fromUtf8("Ponto de Medição:"), frmPontoMedicao), 0, 0);
    gp->addWidget(lblPontoMedicao, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Nome do Controlador: "), frmPontoMedicao), 1, 0);
    gp->addWidget(lblNomeControlador, 1, 1);
    gp->setColumnStretch(1, 1);

    frmDadosFatura = new QGroupBox(QStringLiteral("Dados da Fatura de Energia"), this);
    frmDadosFatura->setObjectName(QStringLiteral("frmDadosFatura"));
    txtData = NovaCaixaTexto(frmDadosFatura, QStringLiteral("txtData"), 20);
    txtData->installEventFilter(this);
    auto* gf = new QGridLayout(frmDadosFatura);
    gf->addWidget(new QLabel(QStringLiteral("Data da Leitura:"), frmDadosFatura), 0, 0);
    gf->addWidget(txtData, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Registrado"), frmDadosFatura), 1, 1, Qt::AlignHCenter);
    gf->addWidget(new QLabel(QStringLiteral("Valores em R$"), frmDadosFatura), 1, 2, Qt::AlignHCenter);
    int linhaGrade = 2;
    for (int i = 0; i < kLinhas; ++i) {
        auto* rotulo = new QLabel(QString::fromUtf8(kCaptionsFatura[i]), frmDadosFatura);
        rotulo->setObjectName(QStringLiteral("lblGrandeza"));
        DefineIndice(rotulo, i);
        lblGrandeza.append(rotulo);
        QLineEdit* quantidade = nullptr;
        if (i < kLinhasComQuantidade) {
            quantidade = NovaCaixaTexto(frmDadosFatura, QStringLiteral("txtGrandeza"), 20);
            DefineIndice(quantidade, i);
            quantidade->setAlignment(Qt::AlignRight);
            quantidade->installEventFilter(this);
            ReescreveAoSair(quantidade, [](const QString& t) { return layoutLido(t, kMascaraQuantidade); });
            txtGrandeza.append(quantidade);
        }
        auto* valor = NovaCaixaTexto(frmDadosFatura, QStringLiteral("txtReais"), 20);
        DefineIndice(valor, i);
        valor->setAlignment(Qt::AlignRight);
        valor->installEventFilter(this);
        ReescreveAoSair(valor, [](const QString& t) { return layoutLido(t, kMascaraValor); });
        txtReais.append(valor);
        if (!linhaVisivel(i)) {
            // Kept (their amounts enter the power-factor sums) but not shown.
            rotulo->hide();
            if (quantidade)
                quantidade->hide();
            valor->hide();
            continue;
        }
        gf->addWidget(rotulo, linhaGrade, 0);
        if (quantidade)
            gf->addWidget(quantidade, linhaGrade, 1);
        gf->addWidget(valor, linhaGrade, 2);
        ++linhaGrade;
    }
    cmdLimpar = new QPushButton(QStringLiteral("Limpar"), frmDadosFatura);
    cmdLimpar->setObjectName(QStringLiteral("cmdLimpar"));
    cmdLimpar->setAutoDefault(false);
    cmdGravar = new QPushButton(QStringLiteral("Gravar"), frmDadosFatura);
    cmdGravar->setObjectName(QStringLiteral("cmdGravar"));
    cmdGravar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdLimpar);
    botoes->addWidget(cmdGravar);
    gf->addLayout(botoes, linhaGrade, 0, 1, 3);
    gf->setColumnStretch(0, 1);

    auto* principal = new QVBoxLayout(this);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->addWidget(frmPontoMedicao);
    principal->addWidget(frmDadosFatura);

    connect(cmdLimpar, &QPushButton::clicked, this, [this] { cmdLimpar_Click(); });
    connect(cmdGravar, &QPushButton::clicked, this, [this] { cmdGravar_Click(); });
}

void frmIntFaturas::Form_Load()
{
    LimpaCamposFatura();
    CentralizaForm(this);
}

void frmIntFaturas::Form_Activate()
{
    m_nomePonto.clear();
    m_nomeFantasia.clear();
    m_nomeControlador.clear();
    m_demandaForaPonta = 0;
    m_demandaPonta = 0;
    m_tipoTarifa = 0;
    m_pontoLido = RetornaDadosPtoMedicao(lngSubstationId, m_nomePonto, m_nomeFantasia, m_tipoTarifa, m_idConcessionaria,
                                         m_nomeControlador, m_demandaForaPonta, m_demandaPonta);
    if (!m_pontoLido) {
        MsgBox(QString::fromUtf8("Não encontrei dados deste ponto de medição !!!"));
        unload();
        return;
    }
    lblNomeControlador->setText(m_nomeControlador);
    if (!m_nomePonto.trimmed().isEmpty()) {
        QString texto = m_nomePonto;
        if (!m_nomeFantasia.trimmed().isEmpty())
            texto += QStringLiteral(" - ") + m_nomeFantasia;
        lblPontoMedicao->setText(texto);
    } else {
        lblPontoMedicao->setText(m_nomeFantasia);
    }
    focaData();
}

bool frmIntFaturas::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

bool frmIntFaturas::eventFilter(QObject* alvo, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (caixa && caixa != txtData) {
        if (e->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(caixa, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return Form::eventFilter(alvo, e);
}

void frmIntFaturas::focaData()
{
    txtData->setFocus();
    txtData->selectAll();
}

void frmIntFaturas::LimpaCamposFatura()
{
    for (QLineEdit* c : txtGrandeza)
        c->setText(rt::Format(0.0, kMascaraQuantidade));
    for (QLineEdit* c : txtReais)
        c->setText(rt::Format(0.0, kMascaraValor));
    txtData->setText(QStringLiteral("01/01/2002"));
}

void frmIntFaturas::cmdLimpar_Click()
{
    LimpaCamposFatura();
    focaData();
}

void frmIntFaturas::cmdGravar_Click()
{
    const auto dataLeitura = DataDigitada(txtData->text());
    if (!dataLeitura) {
        MsgBox(QString::fromUtf8("A data da leitura não é uma data válida."), vbExclamation);
        focaData();
        return;
    }
    DadosFatura f;
    f.substationId = lngSubstationId;
    f.dataLeitura = *dataLeitura;
    // An amount typed wrong ("1.5OO,00") is refused by its line, never stored as 0.
    for (int i = 0; i < kLinhasComQuantidade; ++i) {
        const auto q = NumeroDaCaixa(txtGrandeza[i], QString::fromUtf8(kCaptionsFatura[i]) + QStringLiteral(" (Registrado)"));
        if (!q)
            return;
        f.quantidade[i] = *q;
    }
    for (int i = 0; i < kLinhas; ++i) {
        const auto v = NumeroDaCaixa(txtReais[i], QString::fromUtf8(kCaptionsFatura[i]) + QStringLiteral(" (R$)"));
        if (!v)
            return;
        f.valor[i] = *v;
    }
    bool contou = false;
    {
        CursorAmpulheta ampulheta;
        contou = ContaIntervalosTarifarios(f.dataLeitura, f.intervalosForaPonta, f.intervalosPonta);
    }
    // A day whose holiday status is unknown must not be counted as a working day.
    if (!contou) {
        MsgBox(QString::fromUtf8("Não foi possível ler os feriados do mês da leitura.") + QStringLiteral("\r") +
                   QString::fromUtf8("A fatura não foi gravada."),
               vbCritical);
        return;
    }
    f.emissao = rt::Now();
    // What stops the bill once the portal's transaction is over, in the user's words (none: stored).
    QString recusa;
    int estilo = vbExclamation;
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        // The bills the point already has for the reading date are counted in the transaction that
        // stores this one, and held there until it ends: another workstation storing one meanwhile is
        // counted, or waits. More than the user agreed to add one to (none at first), and the transaction
        // goes back to ask, with no box inside it, then counts again.
        long aceitas = 0;
        for (;;) {
            long existentes = 0;
            {
                CursorAmpulheta ampulheta;
                db::Transaction t(web);
                {
                    auto rs = db::openHeld(web, QStringLiteral("COUNT(*)"), QStringLiteral("FATURAS_MENSAIS"),
                                           QStringLiteral("SUBSTATIONID=") + rt::Format(double(lngSubstationId), u"0")
                                               + QStringLiteral(" AND DATAFATURA=") + FormatDateSQL(f.dataLeitura, intTipoBanco, true));
                    existentes = rs->eof() ? 0 : long(rs->field(0).toLong());
                }
                if (existentes <= aceitas) {
                    // The bill is worked out from the point's tariff, contracted demands and utility as they
                    // stand when it is stored, read in the transaction that stores it: not as the window found
                    // them when it opened, nor as they stood before the question.
                    QString nome, fantasia, controlador;
                    long long linhas = 0;
                    // A utility or a demand another workstation cleared since the opening is none now, not the
                    // figure the window found then.
                    m_idConcessionaria = 0;
                    m_demandaForaPonta = 0;
                    m_demandaPonta = 0;
                    if (!RetornaDadosPtoMedicao(lngSubstationId, nome, fantasia, m_tipoTarifa, m_idConcessionaria, controlador,
                                                m_demandaForaPonta, m_demandaPonta)) {
                        // Told as a point deleted only when the database said so; a check that failed too is a read that failed.
                        recusa = ExistePontoMedicao(lngSubstationId) != Existencia::Nao
                                     ? QString::fromUtf8("Não foi possível ler os dados deste ponto de medição: a fatura não foi gravada.")
                                     : AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído"));
                    } else if (const auto tolerancia = getToleranciaContrato(cnWeb, 0, m_idConcessionaria, m_tipoTarifa); !tolerancia) {
                        recusa = QString::fromUtf8("Não foi possível ler a tolerância de demanda do contrato deste ponto de medição.")
                                 + QStringLiteral("\r") + QString::fromUtf8("A fatura não foi gravada.");
                        estilo = vbCritical;
                    } else {
                        f.tipoTarifa = m_tipoTarifa;
                        f.demandaContratadaForaPonta = m_demandaForaPonta;
                        f.demandaContratadaPonta = m_demandaPonta;
                        f.tolerancia = TextoParaNumero(*tolerancia) / 100;
                        m_tolerancia = f.tolerancia;
                        ExecutaOuFalha(web, MontaInsertFatura(f), &linhas);
                        if (linhas == 0)
                            recusa = AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído"));
                        else
                            t.commit();
                    }
                    break;
                }
            }
            if (MsgBox(QString::fromUtf8("Já existe uma fatura deste ponto de medição com a data de leitura ") +
                           rt::Format(f.dataLeitura, u"dd/mm/yyyy") + QStringLiteral(".") + QStringLiteral("\r") +
                           QString::fromUtf8("Deseja gravar mais uma ?"),
                       vbYesNo + vbQuestion + vbDefaultButton2) != vbYes)
                return;
            aceitas = existentes;
        }
    } catch (const std::exception& e) {
        GravaLog(kNomeIntFaturas + QStringLiteral(".cmdGravar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível gravar a fatura de energia.") + QStringLiteral("\r") + DescricaoErro(e),
               vbCritical);
        return;
    }
    if (!recusa.isEmpty()) {
        MsgBox(recusa, estilo);
        return;
    }
    if (MsgBox(QStringLiteral("Deseja introduzir outra fatura de energia ?"), vbYesNo + vbQuestion) == vbYes)
        cmdLimpar_Click();
}
