#include "production/modOrdemProducao.h"

#include "core/app/modRegravacao.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCombosEmpresa.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace {

const QString kCrLfOP = QStringLiteral("\r\n");

void defineCaixaOP(QWidget* form, const char* nome, const QString& texto)
{
    if (QWidget* c = Controle(form, QLatin1String(nome)))
        DefineTexto(c, texto);
}

} // namespace

const QStringList& SiglasUF()
{
    static const QStringList siglas = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PE"), QStringLiteral("PB"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return siglas;
}

void PreencheCboUF(QWidget* form)
{
    auto* combo = form ? form->findChild<QComboBox*>(QStringLiteral("cboEstado")) : nullptr;
    if (!combo)
        return;
    const QStringList& siglas = SiglasUF();
    for (int i = 0; i < siglas.size(); ++i)
        InsereItem(combo, i, siglas[i]);
}

void MostraEmpresaOP(long idEmpresa, QWidget* form, bool* consultou)
{
    Consultou(consultou);
    const QString sql = QStringLiteral(
                            "SELECT QVR_EMPRESAS.EMP_NomeFantasia, \r\n QVR_EMPRESAS.EMP_RazaoSocial, \r\n"
                            " QVR_EMPRESAS.EMP_Endereco,\r\n QVR_EMPRESAS.EMP_Bairro, \r\n"
                            " QVR_EMPRESAS.EMP_Cidade, \r\n QVR_EMPRESAS.EMP_Estado, \r\n"
                            " QVR_EMPRESAS.EMP_Cep, \r\n QVR_EMPRESAS.EMP_Telefone, \r\n"
                            " QVR_EMPRESAS.EMP_Fax, \r\n QVR_EMPRESAS.EMP_FormaPagto \r\n FROM  QVR_EMPRESAS \r\n"
                            " WHERE QVR_EMPRESAS.IDEMPRESA=")
        + QString::number(idEmpresa) + kCrLfOP;
    Consultou(consultou, ConsultaPrimeiraLinha(
                             cnLocal, sql, QStringLiteral(" :: modFuncoesComuns :: MostraEmpresaOP :: Erro: "), [&](db::Recordset& rs) {
                                 defineCaixaOP(form, "txtNomeFantasia", rs.field(0).toString());
                                 defineCaixaOP(form, "txtRazaoSocial", rs.field(1).toString());
                                 defineCaixaOP(form, "txtEndereco", rs.field(2).toString());
                                 defineCaixaOP(form, "txtCidade", rs.field(4).toString());
                                 defineCaixaOP(form, "txtCEP", rs.field(6).toString());
                                 defineCaixaOP(form, "txtTelefone", rs.field(7).toString());
                                 defineCaixaOP(form, "txtFax", rs.field(8).toString());
                                 const QString estado = rs.field(5).toString();
                                 if (auto* uf = form->findChild<QComboBox*>(QStringLiteral("cboEstado")); uf && !estado.isEmpty())
                                     MostraInfoCombo(uf, 0, estado);
                                 if (auto* fp = form->findChild<QComboBox*>(QStringLiteral("cboFormaPagto"))) {
                                     const db::Field forma = rs.field(9);
                                     if (forma.isNull())
                                         MostraComboFPagtoVazio(form, fp);
                                     else
                                         MostraComboFPagto(form, fp, long(forma.toLong()));
                                 }
                             }));
}

// could not ask: 0, which the order's save takes as no number and stores nothing.
long RetornaNumOP()
{
    static const QString kNome = QStringLiteral("'PDC_NumOP'");
    try {
        db::Connection& cn = ConexaoAberta(cnLocal);
        db::Transaction tr(cn);
        ExecutaOuFalha(cn, QStringLiteral("INSERT INTO QVR_NUMERACAO (NOME, ULTIMO) SELECT ") + kNome
                               + QStringLiteral(", 0 WHERE NOT EXISTS (SELECT NOME FROM QVR_NUMERACAO WHERE NOME=")
                               + kNome + QStringLiteral(")"));
        // The counter never falls behind the stored orders (numbers given before the counter existed,
        // or written by another program).
        ExecutaOuFalha(cn, QStringLiteral("UPDATE QVR_NUMERACAO SET ULTIMO = 1 + CASE WHEN "
                                          "ISNULL((SELECT MAX(PDC_NumOP) FROM QVR_PRODUCAO), 0) > ULTIMO "
                                          "THEN ISNULL((SELECT MAX(PDC_NumOP) FROM QVR_PRODUCAO), 0) "
                                          "ELSE ULTIMO END WHERE NOME=")
                               + kNome);
        long numero = 0;
        {
            auto rs = cn.openRecordset(QStringLiteral("SELECT ULTIMO FROM QVR_NUMERACAO WHERE NOME=") + kNome);
            if (!rs->eof())
                numero = CampoLong(rs->field(0));
            rs->close();
        }
        tr.commit();
        return numero > 0 ? numero : 0;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaNumOP - Erro: ") + DescricaoErro(e));
        return 0;
    }
}

long BuscaContratoOP(long numOP, bool* consultou)
{
    long n = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT COUNT(ID_CONTRATO) AS NUMCONTRS FROM QVR_CONTRATOS WHERE NUM_OP=")
                              + QString::number(numOP),
                          QStringLiteral("BuscaContratoOP - Erro: "),
                          [&](db::Recordset& rs) { n = CampoLong(rs.field(0)); }));
    return n;
}

QString FiltroBuscaOrdemProducao(const QString& texto, long idEmpresa)
{
    const QString empresa = QString::number(idEmpresa);
    const bool vazio = TextoEmBranco(texto);
    if (vazio)
        return QStringLiteral(" WHERE QVR_PRODUCAO.PDC_IDEmpresa=") + empresa + kCrLfOP;
    if (rt::IsNumeric(texto)) {
        // A number beyond what an order number holds is no order's: it lists none, never the orders
        // stored without a number.
        const auto numero = rt::CLng(texto);
        return QStringLiteral(" WHERE ")
            + (numero ? QStringLiteral("QVR_PRODUCAO.PDC_NumOP=") + QString::number(*numero) : QStringLiteral("1=0")) + kCrLfOP
            + QStringLiteral(" AND QVR_PRODUCAO.PDC_IDEmpresa=") + empresa + kCrLfOP;
    }
    // A month and year ("10/2004") is a date too: that month's first day.
    static const QRegularExpression mesAno(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{4})\\s*$"));
    std::optional<QDateTime> data = rt::CDate(texto);
    if (const auto m = mesAno.match(texto); !data && m.hasMatch()) {
        const QDate primeiro(m.captured(2).toInt(), m.captured(1).toInt(), 1);
        if (primeiro.isValid())
            data = rt::DataHora(primeiro);
    }
    if (data) {
        return QStringLiteral(" WHERE QVR_PRODUCAO.PDC_Data_Pedido=")
            + FormatDateSQL(rt::DataHora(data->date()), intTipoBanco, false) + kCrLfOP
            + QStringLiteral(" AND QVR_PRODUCAO.PDC_IDEmpresa=") + empresa + kCrLfOP;
    }
    return QStringLiteral(" WHERE  UPPER(QVR_PRODUCAO.PDC_Pedido) LIKE UPPER(") + SqlQuote(PadraoBusca(texto))
        + QStringLiteral(") ") + kCrLfOP + QStringLiteral(" AND QVR_PRODUCAO.PDC_IDEmpresa=") + empresa + kCrLfOP;
}

QString MontaBuscaOrdemProducao(const QString& texto, long idEmpresa)
{
    static const QString kColunas = QStringLiteral(
        "SELECT QVR_PRODUCAO.PDC_IDOP, \r\n QVR_PRODUCAO.PDC_NumOP, \r\n QVR_PRODUCAO.PDC_IDEmpresa, \r\n"
        " QVR_PRODUCAO.PDC_Data_Pedido, \r\n QVR_PRODUCAO.PDC_IDProduto, \r\n QVR_PRODUCAO.PDC_Prazo_Entrega, \r\n"
        " QVR_PRODUCAO.PDC_Pedido, \r\n QVR_PRODUCAO.PDC_Data_Entrega, \r\n QVR_PRODUCAO.PDC_Preco_Prod, \r\n"
        " QVR_PRODUCAO.PDC_Preco_Serv, \r\n QVR_PRODUCAO.PDC_Dolar, \r\n QVR_PRODUCAO.PDC_Quantidade, \r\n"
        " QVR_PRODUCAO.PDC_Baixa, \r\n QVR_PRODUCAO.PDC_Faturado \r\n FROM  QVR_PRODUCAO \r\n");
    return kColunas + FiltroBuscaOrdemProducao(texto, idEmpresa)
        + QStringLiteral(" ORDER BY QVR_PRODUCAO.PDC_NumOP DESC ");
}

QString PadraoBusca(const QString& texto)
{
    QString padrao = texto;
    if (padrao.contains(QLatin1Char('*')))
        padrao.replace(QLatin1Char('*'), QLatin1Char('%'));
    else
        padrao += QLatin1Char('%');
    return padrao;
}

QString MontaBuscaProdutos(const QString& texto)
{
    const QString padrao = SqlQuote(PadraoBusca(texto));
    return QStringLiteral("SELECT IDPRODUTO, DESCRICAO_PROD, ") + QStringLiteral(" COD_QVR_PROD, STATUS, ")
        + QStringLiteral(" PRECO_PRODUTO_PROD, PRECO_SERVICO_PROD ")
        + QStringLiteral(" FROM QVR_PRODUTOS WHERE STATUS=1 ")
        + QStringLiteral(" AND (UPPER(COD_QVR_PROD) LIKE UPPER(") + padrao + QStringLiteral(") ")
        + QStringLiteral(" OR UPPER(DESCRICAO_PROD) LIKE UPPER(") + padrao + QStringLiteral(")) ")
        + QStringLiteral(" ORDER BY DESCRICAO_PROD ");
}

std::optional<OrdemGravada> LeOrdemGravada(db::Connection& c, const QString& tabela, long idOP)
{
    auto rs = c.openRecordsetWhole(QStringLiteral("SELECT ISNULL(PDC_NumOP, 0), ISNULL(PDC_IDEmpresa, 0) FROM ") + tabela
                                   + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE PDC_IDOP=") + QString::number(idOP));
    if (rs->eof())
        return std::nullopt;
    return OrdemGravada{CampoLong(rs->field(0)), CampoLong(rs->field(1))};
}

bool ExcluiOrdemProducao(const QString& tabela, long idOP, std::optional<long> idEmpresa)
{
    bool foiExcluida = false;
    bool outroDono = false;
    try {
        db::Connection& cn = ConexaoAberta(cnLocal);
        {
            AvisoErroAdiado aviso;
            db::Transaction tr(cn);
            // The number as stored now: the deliveries belong to the order by it, whatever the window
            // showed when it opened.
            const std::optional<OrdemGravada> gravada = LeOrdemGravada(cn, tabela, idOP);
            // An order given to another company meanwhile is not the window's to delete: its company is
            // taken from the row just read and held, not read a second time.
            outroDono = gravada && idEmpresa && gravada->idEmpresa != *idEmpresa;
            if (!outroDono) {
                // The row the window shows goes first, counted: one another workstation deleted meanwhile
                // leaves the rest of the order to that workstation's deletion.
                long long linhas = 0;
                if (gravada
                    && !ExecutaSQL(cn, QStringLiteral(" DELETE FROM ") + tabela + QStringLiteral(" WHERE PDC_IDOP=") + QString::number(idOP),
                                   nullptr, &linhas))
                    return false;
                foiExcluida = linhas == 0;
                if (!foiExcluida) {
                    const QString numero = QString::number(gravada->numOP);
                    if (gravada->numOP > 0
                        && (!ExecutaSQL(cn, QStringLiteral(" DELETE FROM QVR_PRODUCAO ") + QStringLiteral(" WHERE PDC_NUMOP=") + numero)
                            || !ExecutaSQL(cn, QStringLiteral(" DELETE FROM QVR_ENTREGAS ") + QStringLiteral(" WHERE PDC_NUMOP=") + numero)))
                        return false;
                    tr.commit();
                }
            }
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ExcluiOrdemProducao - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("A Ordem de Produção não foi excluída: ") + DescricaoErro(e), vbCritical);
        return false;
    }
    // Told once the transaction is over; the window has nothing left to show.
    if (outroDono) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Produção foi passada para outra empresa"),
                                 QString::fromUtf8("nada foi excluído")),
               vbExclamation);
        return false;
    }
    if (foiExcluida)
        MsgBox(AvisoOutroUsuario(tabela.compare(QLatin1String("QVR_ENTREGAS"), Qt::CaseInsensitive) == 0
                                     ? QString::fromUtf8("Esta entrega foi excluída")
                                     : QString::fromUtf8("Esta Ordem de Produção foi excluída"),
                                 QString::fromUtf8("nada foi excluído")),
               vbExclamation);
    return true;
}