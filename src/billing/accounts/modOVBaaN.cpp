#include "billing/accounts/modOVBaaN.h"

#include "billing/accounts/frmFatBaaN.h"
#include "billing/accounts/modERP.h"
#include "billing/invoices/modCodServicos.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

constexpr long kBaseReferenciaOV = 10000000;
// The one contract whose invoices carry the installation company's municipal registration.
constexpr long kContratoComInscricaoMunicipal = 743;
// Details longer than this (trimmed) do not go into the order's description.
constexpr int kLimiteDetalhesOV = 987;
const QString kItemGestaoEnergetica = QStringLiteral("MYQ_TUXAL_ENMNGMT");

// The order description after "ZENTROVA - " for service types 0 to 5.
const char* const kDescricoesOV[] = {
    "ASSESSORIA/CONSULTORIA/MONITORAÇAO DE ENERGIA PERIODO:",
    "START-UP - SIST. GERENC. ENERGIA",
    "TREINAMENTO - SIST. GERENC. ENERGIA",
    "ASSISTÊNCIA TÉCNICA - SIST. GERENC. ENERGIA",
    "TAXA DE ADESÃO - SERVIÇO DE MONIT. REMOTO",
    " GESTÃO ENERGÉTICA",
};

// Line 1 of the service types 1 to 3.
const char* const kLinhaServicoOV[] = {
    "DIARIA TÉCNICA DE START-UP",
    "SERVIÇOS DE TREINAMENTO",
    "SERVIÇOSOS TÉCNICOS ESPECIALIZADOS",
};

// The text of a control of the calling editor; "" when the editor or the control is not there.
QString textoChamadorOV(QWidget* chamador, const char* nome)
{
    if (!chamador)
        return {};
    QWidget* w = chamador->findChild<QWidget*>(QString::fromLatin1(nome));
    if (w && TipoDe(w) == TipoControle::CaixaTexto)
        return Texto(w);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

int indiceChamadorOV(QWidget* chamador, const char* nome)
{
    auto* c = chamador ? chamador->findChild<QComboBox*>(QString::fromLatin1(nome)) : nullptr;
    return c ? c->currentIndex() : -1;
}

// One INSERT of the interface tables: "insert into T (\"C1\",...) values ( v1,... )".
QString InsertOV(const char* tabela, const std::vector<std::pair<const char*, QString>>& colunas)
{
    QStringList nomes, valores;
    for (const auto& [nome, valor] : colunas) {
        nomes << u'"' + QString::fromLatin1(nome) + u'"';
        valores << valor;
    }
    return QStringLiteral("insert into ") + QString::fromLatin1(tabela) + QStringLiteral(" (") + nomes.join(u',')
        + QStringLiteral(" ) values ( ") + valores.join(u',') + QStringLiteral(" )");
}

long referenciaOV(short tipo, long idRegistro) { return tipo == ovFaturaContrato ? idRegistro + kBaseReferenciaOV : idRegistro; }

} // namespace

MarcaEnvioOV MarcaEnvioPorUpdate(const QString& update, bool& jaFaturado)
{
    return [update, &jaFaturado](db::Connection& c) {
        jaFaturado = false;
        long long linhas = 0;
        if (!ExecutaSQL(c, update, nullptr, &linhas) || !c.errors().isEmpty())
            return false;
        jaFaturado = linhas != 1;
        return !jaFaturado;
    };
}

bool OVJaEnviada(short tipo, long idRegistro)
{
    auto rs = ConexaoAberta(cnLocal).openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WITH (UPDLOCK, HOLDLOCK) WHERE T_ORCA_O=")
        + SqlQuote(QStringLiteral("ZN") + QString::number(referenciaOV(tipo, idRegistro))));
    return !rs->eof() && rs->field(0).toLong() > 0;
}

short GeraOVBaaN(short tipo, const QString& codigoCliente, long diasCondPgto, long idRegistro, const QString& pedidoCliente,
                 short tipoServico, const QString& detalhes, double valorBruto, long numContrato, const QString& inicioPeriodo,
                 const QString& fimPeriodo, long idEmpresa, long numAnexo, long idEmpresa2, const QString& codigoCondPgto,
                 const MarcaEnvioOV& marca)
{
    // The customer's order reference and the caller's condition code are not written: the ERP takes
    // the condition chosen in the dialog.
    Q_UNUSED(pedidoCliente);
    Q_UNUSED(codigoCondPgto);
    if ((tipo != ovFaturaContrato && tipo != ovOrdemServico) || idRegistro == 0 || codigoCliente.trimmed().isEmpty()
        || diasCondPgto < 0 || diasCondPgto > 999)
        return ovArgumentosInvalidos;
    // A record whose order the ERP already has is not shown to the user again. An interface table that
    // cannot be read stops the export here, as a failed one the caller may try again.
    try {
        if (OVJaEnviada(tipo, idRegistro))
            return ovJaEnviada;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("GeraOVBaaN - Erro: ") + DescricaoErro(e));
        return ovNaoGerada;
    }

    const long referencia = referenciaOV(tipo, idRegistro);
    // A dialog open further back on the user's road keeps what it shows: the save is abandoned, told.
    QPointer<frmFatBaaN> dlg = CarregaJanelaLivre<frmFatBaaN>(QStringLiteral("frmFatBaaN"));
    if (!dlg)
        return ovCancelada;
    auto termina = [&dlg](short resultado) {
        if (dlg)
            dlg->unload();
        return resultado;
    };
    dlg->txtRefA->clear();
    dlg->txtRefB->clear();
    bool leuEmpresa = false;
    // The dialog shows the company the order goes to: one that could not be read sends nothing.
    CarregaDadosEmpresa(idEmpresa, dlg, &leuEmpresa);
    if (!leuEmpresa) {
        MsgBox(QString::fromUtf8("Não foi possível ler os dados da empresa: a ordem de venda não foi gerada."), vbCritical);
        return termina(ovNaoGerada);
    }

    QString codigoSAP, tipoOrdem;
    double iss = 0;
    if (BuscaDadosSAPEmpresa(idEmpresa, codigoSAP, iss, tipoOrdem) != 0) {
        MsgBox(QStringLiteral("Nao foi possivel acessar o cadastro dessa empresa."), vbCritical);
        return termina(ovNaoGerada);
    }
    if (tipoOrdem.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Informacao nao encontrada: Tipo de ordem (SAP). Processo de faturamento cancelado."), vbCritical);
        return termina(ovNaoGerada);
    }
    // What the order is made of, as read here and before the dialog: read again, and held, in the
    // transaction that stores the order, so that nothing another workstation changed meanwhile reaches
    // the ERP.
    QList<ValorEntregue> lidos = {
        {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEmpresa=") + QString::number(idEmpresa),
         QStringLiteral("LTRIM(RTRIM(ISNULL(CODIGO_SAP, '')))=") + SqlQuote(codigoCliente.trimmed())
             + QStringLiteral(" AND ISNULL(SAP_TIPO_ORDEM, '')=") + SqlQuote(tipoOrdem)
             + QStringLiteral(" AND ABS(ISNULL(ISS, 0)-(") + FormatNumSQL(iss * 100.0) + QStringLiteral("))<0.000001"),
         QStringLiteral("O cadastro SAP da empresa foi alterado"), QString::fromUtf8("A empresa foi excluída")}};

    // The dialog, preset from the calling editor's boxes.
    Form* chamador = Forms::find(tipo == ovFaturaContrato ? QStringLiteral("frmFatContrato") : QStringLiteral("frmOrdemServico"));
    QString refContrato = QStringLiteral("Contrato ") + QString::number(numContrato);
    if (numAnexo > 0)
        refContrato += u'/' + rt::Format(double(numAnexo), u"##000");
    QString refA, refB, nome;
    if (tipo == ovOrdemServico) {
        nome = detalhes;
        nome = nome.remove(QString::fromUtf8("Start-up - Monitoração")).trimmed();
        const QString contrato = chamador ? textoChamadorOV(chamador, "txtContrato") : QString::number(numContrato);
        if (LeNumeroDigitado(contrato).value_or(0) > 0) {
            dlg->lblNumContrato->setText(QStringLiteral("Contrato:"));
            dlg->txtNumContrato->setText(contrato);
            refA = refContrato;
        } else {
            dlg->lblNumContrato->setText(QStringLiteral("SAT num.:"));
            dlg->txtNumContrato->setText(textoChamadorOV(chamador, "txtNumero"));
        }
        dlg->txtDataFatura->setText(rt::Format(rt::Date(), u"dd/mm/yyyy"));
        dlg->txtValorFatura->setText(textoChamadorOV(chamador, "txtValor"));
        dlg->cboCondPgto->setCurrentIndex(indiceChamadorOV(chamador, "cboCondPgto"));
        dlg->txtVencto->setText(textoChamadorOV(chamador, "txtVencto"));
        dlg->txtPedidoCliente->setText(textoChamadorOV(chamador, "txtPedidoCliente"));
        refB = QStringLiteral("SAT ") + textoChamadorOV(chamador, "txtNumero").trimmed();
    } else {
        dlg->lblNumContrato->setText(QStringLiteral("Contrato:"));
        dlg->txtNumContrato->setText(textoChamadorOV(chamador, "txtNumContrato"));
        dlg->txtValorFatura->setText(textoChamadorOV(chamador, "txtValorFatura"));
        dlg->txtDataFatura->setText(textoChamadorOV(chamador, "txtDataFatura"));
        dlg->cboCondPgto->setCurrentIndex(indiceChamadorOV(chamador, "cboCondPgto"));
        dlg->txtVencto->setText(textoChamadorOV(chamador, "txtVencto"));
        dlg->txtPedidoCliente->setText(textoChamadorOV(chamador, "txtPedidoCliente"));
        refA = refContrato;
        // The name goes into the order's text, as stored now: an order is not handed over without it.
        bool leuNome = true;
        const long idNome = idEmpresa2 > 0 ? idEmpresa2 : idEmpresa;
        const QString nomeLido = LeNomeFantasiaAtual(idNome, &leuNome);
        if (!leuNome) {
            MsgBox(QString::fromUtf8("Não foi possível ler o nome da empresa: a ordem de venda não foi gerada."), vbCritical);
            return termina(ovNaoGerada);
        }
        nome = nomeLido.toUpper();
        lidos.append({QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEmpresa=") + QString::number(idNome),
                      QStringLiteral("ISNULL(EMP_NomeFantasia, '')=") + SqlQuote(nomeLido), QStringLiteral("O nome da empresa foi alterado"),
                      QString::fromUtf8("A empresa foi excluída")});
    }
    dlg->txtRefA->setText(refA);
    dlg->txtRefB->setText(refB);

    const QString periodo = QStringLiteral("PERIODO: ") + inicioPeriodo + QStringLiteral(" A ") + fimPeriodo;
    QString linha1, linha2, linha3;
    switch (tipoServico) {
    case 0:
    case 8:
        linha1 = periodo;
        linha2 = refA + QStringLiteral(" - ") + nome;
        if (numContrato == kContratoComInscricaoMunicipal) {
            // The registration goes into the order's text: an order is not handed over without it.
            bool leuInscricao = false;
            const QString inscricao = getInscricaoMunicipal(cnLocal, idEmpresa2, &leuInscricao);
            if (!leuInscricao) {
                MsgBox(QString::fromUtf8("Não foi possível ler a inscrição municipal da empresa: a ordem de venda não foi gerada."),
                       vbCritical);
                return termina(ovNaoGerada);
            }
            linha3 = QString::fromUtf8("Inscrição Municipal: ") + inscricao;
        }
        break;
    case 1:
    case 2:
    case 3:
        linha1 = QString::fromUtf8(kLinhaServicoOV[tipoServico - 1]);
        linha2 = QStringLiteral("SISTEMA DE GERENCIAMENTO ENERGIA");
        linha3 = refB;
        break;
    case 4:
        linha1 = QString::fromUtf8("TAXA DE ATIVAÇÃO");
        linha2 = tipo == ovOrdemServico ? refA + QStringLiteral(" - ") + refB : refA;
        linha3 = nome;
        break;
    case 5:
        linha1 = QString::fromUtf8("SERVIÇO DE GESTÃO ENERGÉTICA (SUPPLY)");
        linha2 = periodo;
        linha3 = refA + QStringLiteral(" - ") + nome;
        break;
    default:
        break;
    }
    dlg->txtOVL1->setText(linha1);
    dlg->txtOVL2->setText(linha2);
    dlg->txtOVL3->setText(linha3);

    dlg->exec();
    if (!dlg || !dlg->FatBaaN)
        return termina(ovCancelada);
    linha1 = dlg->txtOVL1->text();
    linha2 = dlg->txtOVL2->text();
    linha3 = dlg->txtOVL3->text();
    const int indiceCondicao = dlg->cboCondPgto->currentIndex();

    // What the order says, by service type. A type outside the table has no ERP code.
    PreencheCboCodServico(nullptr);
    const bool tipoConhecido = tipoServico >= 0 && tipoServico <= kNumCodServicos;
    const QString item = tipoConhecido ? arrCodServicos[size_t(tipoServico)].codigoERP : QString();
    QString descricao = QStringLiteral("ZENTROVA - ");
    if (tipoServico >= 0 && tipoServico <= 5) {
        descricao += QString::fromUtf8(kDescricoesOV[tipoServico]);
    } else {
        const QString d = detalhes.trimmed();
        if (d.size() < kLimiteDetalhesOV)
            descricao += d;
    }
    if (item.isEmpty()) {
        MsgBox(QString::fromUtf8("Código do SERVIÇO não definido. Não é possível gerar OV."));
        return termina(ovNaoGerada);
    }
    if (indiceCondicao < 0 || indiceCondicao >= arrCondPgto.size() - 1) {
        MsgBox(QStringLiteral("Favor selecionar a forma de pagamento."), vbCritical);
        return termina(ovNaoGerada);
    }
    const QString condicao = arrCondPgto.at(indiceCondicao).sapCode;
    lidos.append({QStringLiteral("BaaN_condicao_pgto"), QStringLiteral("id=") + QString::number(arrCondPgto.at(indiceCondicao).id),
                  QStringLiteral("LTRIM(RTRIM(ISNULL(sap_code, '')))=") + SqlQuote(condicao.trimmed()),
                  QString::fromUtf8("A condição de pagamento foi alterada"), QString::fromUtf8("A condição de pagamento foi excluída")});
    const double taxa = item == kItemGestaoEnergetica ? 0.1125 : iss + 0.0925;
    const double precoLiquido = (1.0 - taxa) * valorBruto;

    const QDateTime agora = rt::Now();
    const QString data = SqlQuote(agora.toString(QStringLiteral("yyyy-MM-dd")));
    const QString hora = SqlQuote(agora.toString(QStringLiteral("HH:mm")));
    const QString ordem = SqlQuote(QStringLiteral("ZN") + QString::number(referencia));
    const QString branco = SqlQuote(QStringLiteral(" "));
    const QString vazio = SqlQuote(QString());
    const QString padrao = QStringLiteral("default");
    const QString cabecalho = InsertOV(
        "TSCINT992150", {{"T_ORCA_O", ordem},
                         {"T_REVI_O", QStringLiteral("0")},
                         {"T_CUNO_O", SqlQuote(codigoCliente)},
                         {"T_CPAY_O", SqlQuote(condicao)},
                         {"T_PDCL_O", SqlQuote(QString::number(referencia))},
                         {"T_ORTY_O", SqlQuote(tipoOrdem)},
                         {"T_OBSR_O", SqlQuote(descricao)},
                         {"T_QONO_O", QStringLiteral("0")},
                         {"T_PROC_O", QStringLiteral("1")},
                         {"T_ERRO_O", QStringLiteral("0")},
                         {"T_ACAO_O", branco},
                         {"T_MESS_O", branco},
                         {"T_DTCR_O", data},
                         {"T_HRCR_O", hora},
                         {"T_DTPR_O", data},
                         {"T_HRPR_O", hora},
                         {"T_DENT_O", vazio},
                         {"T_LENT_O", branco},
                         {"T_BTPR_O", branco},
                         {"T_CNT1_O", branco},
                         {"T_CNT2_O", branco},
                         {"T_TRAN_O", branco},
                         {"T_ENVI_O", QStringLiteral("1")},
                         {"T_RTES_O", QStringLiteral("2")},
                         {"T_CMUL_O", QStringLiteral("0")},
                         {"T_SDEA_O", branco},
                         {"T_CLFI_O", branco},
                         {"T_EONO_O", branco},
                         {"T_CREP_O", QStringLiteral("0")},
                         {"T_SNFL_O", SqlQuote(QStringLiteral("N"))},
                         {"T_CNNU_O", vazio},
                         {"T_EMPR_O", SqlQuote(QStringLiteral("90000214"))},
                         {"T_POTY_O", SqlQuote(QStringLiteral("ZNTV"))}});
    const QString linha = InsertOV(
        "TSCINT993150", {{"T_ORCA_O", ordem},          {"T_REVI_O", QStringLiteral("0")},
                         {"T_SEQN_O", QStringLiteral("1")}, {"T_QONO_O", padrao},
                         {"T_PONO_O", padrao},         {"T_ITEM_O", SqlQuote(item)},
                         {"T_CSMN_O", padrao},         {"T_OQUA_O", QStringLiteral("1")},
                         {"T_PRIC_O", FormatNumSQL(precoLiquido)}, {"T_UNIS_O", padrao},
                         {"T_DISC_O_1", padrao},       {"T_DISC_O_2", padrao},
                         {"T_DISC_O_3", padrao},       {"T_DISC_O_4", padrao},
                         {"T_DISC_O_5", padrao},       {"T_AMTA_O", padrao},
                         {"T_TUTI_O", padrao},         {"T_PROC_O", padrao},
                         {"T_ERRO_O", padrao},         {"T_ACAO_O", padrao},
                         {"T_MESS_O", padrao},         {"T_CITT_O", padrao},
                         {"T_TIPO_O", padrao},         {"T_NCHA_O", padrao},
                         {"T_EONO_O", padrao},         {"T_EPOS_O", QStringLiteral("1")},
                         {"T_DENT_O", padrao},         {"T_TEX1_O", SqlQuote(linha1)},
                         {"T_TEX2_O", SqlQuote(linha2)}, {"T_TEX3_O", SqlQuote(linha3)},
                         {"T_TEX4_O", branco},         {"T_TEX5_O", branco}});

    // Header, line and the caller's mark are one change: all stored, or none. The dialog is closed by
    // now, and a refusal is told once the transaction is over.
    short resultado = ovNaoGerada;
    QString mudou;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(c);
        mudou = ConfereValores(c, lidos);
        if (!mudou.isEmpty()) {
            resultado = ovCancelada;
        } else if (OVJaEnviada(tipo, idRegistro)) {
            resultado = ovJaEnviada;
        } else {
            long long linhasCabecalho = 0, linhasLinha = 0;
            const bool gravou = ExecutaSQL(c, cabecalho, nullptr, &linhasCabecalho) && linhasCabecalho == 1
                && ExecutaSQL(c, linha, nullptr, &linhasLinha) && linhasLinha == 1 && c.errors().isEmpty();
            if (gravou && marca && !marca(c))
                resultado = ovNaoMarcada;
            else if (gravou) {
                tx.commit();
                resultado = ovGerada;
            }
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("GeraOVBaaN - Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical);
        mudou.clear();
    }
    // Told as a refusal the caller takes for the user's own cancel: nothing more is said or sent.
    if (!mudou.isEmpty())
        MsgBox(AvisoOutroUsuario(mudou, QStringLiteral("nada foi enviado para o SAP")), vbExclamation);
    return termina(resultado);
}
