#include "billing/accounts/modFaturaOP.h"

#include "billing/accounts/modEmailFaturaOP.h"
#include "core/app/DonosEntregues.h"
#include "core/app/Globals.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <optional>
#include <stdexcept>

double PrecoUnitarioOP(double precoServ, double precoProd)
{
    return Trunca(precoServ + precoProd, 2);
}

double ValorEntregaOP(long quantidade, double precoServ, double precoProd)
{
    return Trunca(double(quantidade) * PrecoUnitarioOP(precoServ, precoProd), 2);
}

namespace {

const QString kSoNaoPostada = QStringLiteral(" AND (CONTACORRENTE IS NULL OR CONTACORRENTE<>1)");
const QString kSoNaoFaturada = QStringLiteral(" AND (PDC_FATURADO IS NULL OR PDC_FATURADO<>1)");
const QString kFaturadoOP = QStringLiteral("PDC_FATURADO");
const QString kContaCorrenteOP = QStringLiteral("CONTACORRENTE");
const QString kNotaFiscalOP = QStringLiteral("PDC_NotaFiscal");

} // namespace

EstadoFaturamento EstadoFaturamentoOP(const QVariant& faturado, const QVariant& contaCorrente, const QVariant& notaFiscal)
{
    EstadoFaturamento e;
    e.poeNumero(kFaturadoOP, faturado, 0);
    e.poeNumero(kContaCorrenteOP, contaCorrente, 0);
    e.poeTexto(kNotaFiscalOP, notaFiscal);
    return e;
}

QString MudancaFaturamentoOP(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora)
{
    if (!agora)
        return QString::fromUtf8("Esta OP foi excluída por outro usuário");
    if (agora->numero(kContaCorrenteOP) == 1 && antes.numero(kContaCorrenteOP) != 1)
        return QString::fromUtf8("Esta OP já foi enviada para a Conta-Corrente por outro usuário");
    if (agora->numero(kFaturadoOP) == 1 && antes.numero(kFaturadoOP) != 1)
        return QString::fromUtf8("Esta OP já foi faturada por outro usuário");
    return QString::fromUtf8("Esta OP foi alterada (ou excluída) por outro usuário");
}

const QStringList& ColunasTravadasFaturamentoOP()
{
    static const QStringList colunas = {QStringLiteral("PDC_Preco_Prod"), QStringLiteral("PDC_IPI"), QStringLiteral("PDC_Preco_Serv"),
                                        QStringLiteral("PDC_ISS"),        QStringLiteral("PDC_Obs"), QStringLiteral("PDC_IDFormaPagto"),
                                        QStringLiteral("PDC_Local_Entrega")};
    return colunas;
}

std::optional<bool> EntregaPostada(long idOP)
{
    auto rs = ConexaoAberta(cnLocal).openRecordsetWhole(QStringLiteral("SELECT CONTACORRENTE FROM QVR_ENTREGAS WHERE PDC_IDOP=")
                                                        + QString::number(idOP));
    if (rs->eof())
        return std::nullopt;
    return !rs->field(0).isNull() && rs->field(0).toLong() == 1;
}

std::optional<EntregaParaConta> EntregaComoGravada(db::Connection& c, const LinhasCarregadas& carregadas, const QString& nome)
{
    const ReleituraLinhas r = carregadas.rele(c, nome);
    if (r.atual.linhas.isEmpty())
        return std::nullopt;
    const auto numero = [&r](const char* coluna) {
        const QVariant v = r.valor(QLatin1String(coluna));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    EntregaParaConta e;
    e.idOP = long(r.valor(QStringLiteral("PDC_IDOP")).toLongLong());
    e.idEmpresa = long(numero("PDC_IDEmpresa"));
    e.numOP = r.valor(QStringLiteral("PDC_NumOP")).toString();
    const QVariant entregue = r.valor(QStringLiteral("PDC_QtdEntregue"));
    e.qtde = rt::Format(entregue.isNull() ? numero("PDC_Quantidade") : entregue.toDouble(), u"#,##0");
    e.qtdEntregue = entregue.isNull() ? 0 : long(entregue.toLongLong());
    e.precoServ = numero("PDC_Preco_Serv");
    e.precoProd = numero("PDC_Preco_Prod");
    auto empresa = c.openRecordsetWhole(QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                        + QString::number(e.idEmpresa));
    if (!empresa->eof()) {
        e.nomeFantasia = empresa->field(0).toString();
        e.razaoSocial = empresa->field(1).toString();
    }
    // The product as the form's combo shows it: product 0 is the combo's first entry, one that is not
    // listed (or none) shows nothing.
    const QVariant produto = r.valor(QStringLiteral("PDC_IDProduto"));
    if (!produto.isNull() && !produto.toString().isEmpty()) {
        const long id = long(produto.toLongLong());
        auto rs = c.openRecordsetWhole(QStringLiteral("SELECT COD_QVR_PROD FROM QVR_PRODUTOS ")
                                       + (id == 0 ? QStringLiteral("ORDER BY COD_QVR_PROD")
                                                  : QStringLiteral("WHERE IDPRODUTO=") + QString::number(id)));
        if (!rs->eof())
            e.produto = rs->field(0).toString();
    }
    return e;
}

ResultadoFaturaOP Fatura_OrdemProducao(const LinhasCarregadas& carregadas, const QString& nome, const QDateTime& dataFatura)
{
    // The billing and its announcement are one: both or neither (a list without an address takes no
    // announcement, which is told, and refuses nothing).
    AvisoFaturaOP avisou = AvisoFaturaOP::Enfileirado;
    try {
        db::Connection& cn = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(cn);
        // The announcement tells the delivery as stored now, the form's own save included.
        const std::optional<EntregaParaConta> e = EntregaComoGravada(cn, carregadas, nome);
        if (!e)
            return ResultadoFaturaOP::Excluida;
        // A delivery of a company deleted meanwhile is billed to nobody, and announced as such.
        if (!ConfereValor(cn, EmpresaEntregue(e->idEmpresa)).isEmpty())
            return ResultadoFaturaOP::EmpresaExcluida;
        // Only a delivery not invoiced yet: one billed or posted meanwhile keeps its first billing
        // date, and its announcement is not sent twice.
        const QString sql = QStringLiteral(" UPDATE QVR_ENTREGAS SET PDC_FATURADO=1, PDC_Data_Fatura=")
                            + FormatDateSQL(dataFatura, intTipoBanco, true) + QStringLiteral(", PDC_NotaFiscal='BAAN'")
                            + QStringLiteral(" WHERE PDC_IDOP=") + QString::number(e->idOP) + kSoNaoFaturada + kSoNaoPostada;
        long long linhas = 0;
        if (!ExecutaSQL(cn, sql, nullptr, &linhas)) {
            GravaLog(QStringLiteral("Fatura_OrdemProducao - Erro: ") + QString::fromUtf8("a entrega não foi atualizada"));
            return ResultadoFaturaOP::Falhou;
        }
        if (linhas != 1) {
            auto rs = cn.openRecordsetWhole(QStringLiteral("SELECT PDC_FATURADO, CONTACORRENTE FROM QVR_ENTREGAS WHERE PDC_IDOP=")
                                            + QString::number(e->idOP));
            if (rs->eof())
                return ResultadoFaturaOP::Excluida;
            if (!rs->field(1).isNull() && rs->field(1).toLong() == 1)
                return ResultadoFaturaOP::JaPostada;
            return ResultadoFaturaOP::JaFaturada;
        }
        avisou = EnviaEmail_Fatura_OP(dataFatura, TextoParaInteiro(e->numOP), e->qtdEntregue, e->precoServ, e->precoProd, e->nomeFantasia,
                                      e->razaoSocial, e->produto);
        if (avisou != AvisoFaturaOP::Falhou)
            tx.commit();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("Fatura_OrdemProducao - Erro: ") + DescricaoErro(e));
        return ResultadoFaturaOP::Falhou;
    }
    if (avisou == AvisoFaturaOP::Falhou) {
        MsgBox(QString::fromUtf8(kMsgEmailFaturaOP) + QString::fromUtf8(": a entrega não foi faturada."), vbExclamation);
        return ResultadoFaturaOP::Falhou;
    }
    if (avisou == AvisoFaturaOP::SemDestinatario) {
        MsgBox(QString::fromUtf8(kMsgEmailFaturaOP), vbExclamation);
        return ResultadoFaturaOP::FaturadaSemAviso;
    }
    return ResultadoFaturaOP::Faturada;
}

QString SqlMovimentoEntregaOP(const EntregaParaConta& e, const QDateTime& agora)
{
    const double unitario = PrecoUnitarioOP(e.precoServ, e.precoProd);
    const QString detalhes = QStringLiteral("Qtde: ") + e.qtde.trimmed() + QStringLiteral(" - ") + QStringLiteral("Produto: ")
                             + e.produto + QStringLiteral(" - ") + QStringLiteral("Pr.Unit.: R$ ")
                             + rt::Format(unitario, u"###,###,##0.00");
    return QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (") + QStringLiteral(" DATA_MOV, NUM_CONTRATO, NUM_ANEXO, ")
           + QStringLiteral(" DESCRICAO, VALOR_MOV, DETALHES, TIPO, ") + QStringLiteral(" IDEMPRESA) VALUES (")
           + FormatDateSQL(agora, intTipoBanco, true) + QStringLiteral(", 0, 0, ")
           + SqlQuote(QString::fromUtf8("Ordem Produção ") + e.numOP.trimmed()) + QStringLiteral(", ")
           + FormatNumSQL(ValorEntregaOP(e.qtdEntregue, e.precoServ, e.precoProd)) + QStringLiteral(", ") + SqlQuote(detalhes)
           + QStringLiteral(", ") + QStringLiteral("0, ") + FormatNumSQL(double(e.idEmpresa)) + QStringLiteral(") ");
}

ResultadoContaOP PoeEntregaNaContaCorrente(const LinhasCarregadas& carregadas, const QString& nome, QString& erro)
{
    erro.clear();
    try {
        db::Connection& cn = ConexaoAberta(cnLocal);
        long long marcadas = 0;
        long idOP = 0;
        {
            db::Transaction tr(cn);
            cn.clearErrors();
            auto executa = [&](const QString& sql, long long* linhas = nullptr) {
                if (!cn.execute(sql, linhas) || !cn.errors().isEmpty())
                    throw std::runtime_error(cn.errors().join(QLatin1Char(' ')).toStdString());
            };
            // The value posted is the delivery's as stored now: a price the form's save wrote a moment
            // ago, or another workstation corrected since the form loaded it.
            const std::optional<EntregaParaConta> e = EntregaComoGravada(cn, carregadas, nome);
            if (!e)
                return ResultadoContaOP::Excluida;
            // No debit for a company deleted meanwhile: its row is held until the posting is stored.
            if (!ConfereValor(cn, EmpresaEntregue(e->idEmpresa)).isEmpty())
                return ResultadoContaOP::EmpresaExcluida;
            idOP = e->idOP;
            executa(SqlMovimentoEntregaOP(*e, rt::Now()));
            // Only a delivery not yet posted is marked: a posting stored by another workstation after
            // the caller looked leaves nothing to mark, and this one's movement goes back with the
            // transaction.
            executa(QStringLiteral(" UPDATE QVR_ENTREGAS SET PDC_FATURADO=1, ") + QStringLiteral(" CONTACORRENTE=1, ")
                        + QStringLiteral(" PDC_Data_Fatura=") + FormatDateSQL(rt::Now(), intTipoBanco, true)
                        + QStringLiteral(" WHERE PDC_IDOP=") + QString::number(idOP) + kSoNaoPostada,
                    &marcadas);
            if (marcadas == 1) {
                tr.commit();
                return ResultadoContaOP::Postada;
            }
        }
        // Nothing marked, nothing kept: posted meanwhile, or gone.
        if (EntregaPostada(idOP).value_or(false))
            return ResultadoContaOP::JaPostada;
        throw std::runtime_error("entrega não encontrada");
    } catch (const std::exception& ex) {
        erro = DescricaoErro(ex);
        if (erro.isEmpty())
            erro = QStringLiteral("erro");
    }
    return ResultadoContaOP::Falhou;
}
