#include "shell/modDadosIniciais.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/lookup/modContatos.h"

#include <QDateTime>

namespace {

// The monitoring contract editor reads its prices from this contract model.
constexpr long kModeloMonitoracaoInicial = 7;

QString marcadoInicial(const char* texto) { return SqlQuote(QString::fromUtf8(texto) + QString::fromUtf8(kMarcaDadoInicial)); }

void executaInicial(db::Connection& c, const QString& sql)
{
    c.clearErrors();
    if (!ExecutaSQL(c, sql) || !c.errors().isEmpty())
        throw db::DbError(c.errors().join(QStringLiteral("; ")) + QStringLiteral(" (") + sql + u')');
}

long idPorTextoInicial(db::Connection& c, const QString& tabela, const QString& chave, const QString& coluna, const QString& texto)
{
    auto rs = c.openRecordset(QStringLiteral("SELECT ") + chave + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                              + coluna + u'=' + texto);
    const long id = rs->eof() ? 0 : long(rs->field(0).toLong());
    rs->close();
    return id;
}

} // namespace

void GravaDadosIniciais(db::Connection& c)
{
    // Payment conditions: the company forms select the one with id 1.
    executaInicial(c, QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (1, 'AV', ")
                   + marcadoInicial("À vista") + QStringLiteral(", 0, 'AV')"));
    executaInicial(c, QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES (2, '30D', ")
                   + marcadoInicial("30 dias") + QStringLiteral(", 30, '30D')"));

    // Service types of the contract lines, with their prices under the monitoring model.
    const struct {
        const char* descricao;
        double adesao;
        double mensalidade;
    } tipos[] = {{"Telemedição com gateway", 450, 120}, {"Relatório mensal", 0, 60}};
    executaInicial(c, QStringLiteral("SET IDENTITY_INSERT QVR_MODELOSCONTRATOS ON; "
                              "INSERT INTO QVR_MODELOSCONTRATOS (ID_ModeloContrato, Descr_Mod_Contrato, ATIVO, ORDEM, "
                              "PRESTA_SUPORTE, RECEBE_COMISSAO) VALUES (")
                   + QString::number(kModeloMonitoracaoInicial) + QStringLiteral(", ") + marcadoInicial("Monitoração")
                   + QStringLiteral(", 1, 0, 0, 0); SET IDENTITY_INSERT QVR_MODELOSCONTRATOS OFF"));
    for (const auto& t : tipos) {
        executaInicial(c, QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES (") + marcadoInicial(t.descricao)
                       + QStringLiteral(", 0)"));
        const long id = idPorTextoInicial(c, QStringLiteral("QVR_TIPOSSERVICOS"), QStringLiteral("ID_TipoServico"),
                                   QStringLiteral("DescricaoServico"), marcadoInicial(t.descricao));
        executaInicial(c, QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                                  "Valor_Mensalidade) VALUES (")
                       + QString::number(kModeloMonitoracaoInicial) + QStringLiteral(", ") + QString::number(id) + QStringLiteral(", ")
                       + FormatNumSQL(t.adesao) + QStringLiteral(", 0, ") + FormatNumSQL(t.mensalidade) + u')');
    }

    // The owner company, filed under the blank group as every company without one.
    const long grupo = idPorTextoInicial(c, QStringLiteral("QVR_GRUPOS"), QStringLiteral("IDGRUPO"),
                                  QStringLiteral("LTRIM(RTRIM(ISNULL(NOMEGRUPO, '')))"), QStringLiteral("''"));
    const QString nome = marcadoInicial("Empresa da instalação");
    executaInicial(c, QStringLiteral("SET IDENTITY_INSERT QVR_EMPRESAS ON; "
                              "INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_Grupo, "
                              "CondPgtoId, EMP_DataInclusao) VALUES (")
                   + QString::number(IDEmpresaContatosSemEmpresa()) + QStringLiteral(", ") + nome + QStringLiteral(", ") + nome
                   + QStringLiteral(", '', ") + QString::number(grupo) + QStringLiteral(", 1, ")
                   + FormatDateSQL(rt::Date(), intTipoBanco, false)
                   + QStringLiteral("); SET IDENTITY_INSERT QVR_EMPRESAS OFF"));
}
