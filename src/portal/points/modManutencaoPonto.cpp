#include "portal/points/modManutencaoPonto.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QRegularExpression>

namespace {

QString textoOuVazio(const db::Field& campo) { return campo.isNull() ? QString() : campo.value().toString().trimmed(); }

QString digitosManutencao(long n) { return rt::Format(double(n), u"0"); }

} // namespace

void BuscaParametrosExportacao(long IDSub, bool& Exporta, QString& NomeBanco, QString& NomeTabela,
                               QString& UnidConsumidora, bool* consultou)
{
    Exporta = false;
    NomeBanco.clear();
    NomeTabela.clear();
    UnidConsumidora.clear();
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT ") + QStringLiteral(" EXPORTA_DADOS, EXPORTA_BANCO, ") +
                              QStringLiteral(" EXPORTA_TABELA, UNID_CONSUMIDORA ") +
                              QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=") + digitosManutencao(IDSub),
                          QStringLiteral("BuscaParametrosExportacao: "), [&](db::Recordset& rs) {
                              Exporta = !rs.field(0).isNull() && rs.field(0).value().toLongLong() != 0;
                              NomeBanco = textoOuVazio(rs.field(1));
                              NomeTabela = textoOuVazio(rs.field(2));
                              UnidConsumidora = textoOuVazio(rs.field(3));
                          }));
}

void BuscaParametrosVirtuais(long IDSub, double& kW, double& kVAr, bool* consultou)
{
    kW = 0;
    kVAr = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT VIRT_KW, VIRT_KVAR ") + QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                              digitosManutencao(IDSub),
                          QStringLiteral("BuscaParametrosVirtuais: "), [&](db::Recordset& rs) {
                              kW = rs.field(0).isNull() ? 0 : rs.field(0).value().toDouble();
                              kVAr = rs.field(1).isNull() ? 0 : rs.field(1).value().toDouble();
                          }));
}

QString BuscaNomeGravadoPonto(long IDSub, bool* consultou, bool* achou)
{
    QString nome;
    bool linha = false;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT SUBSTATIONNAME FROM SUBSTATIONS WHERE SUBSTATIONID=") + digitosManutencao(IDSub),
                          QStringLiteral("BuscaNomeGravadoPonto: "), [&](db::Recordset& rs) {
                              linha = true;
                              nome = rs.field(0).isNull() ? QString() : rs.field(0).toString();
                          }));
    if (achou)
        *achou = linha;
    return nome;
}

QList<ColunaRegistro> ColunasExportacaoPonto(bool exporta, const QString& banco, const QString& tabela)
{
    return {{QStringLiteral("EXPORTA_DADOS"), exporta ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("EXPORTA_BANCO"), SqlQuote(exporta ? banco.trimmed() : QString())},
            {QStringLiteral("EXPORTA_TABELA"), SqlQuote(exporta ? tabela.trimmed().toUpper() : QString())}};
}

QList<ColunaRegistro> ColunasOffSetVirtuais(double kW, double kVAr)
{
    return {{QStringLiteral("VIRT_KW"), FormatNumSQL(kW)}, {QStringLiteral("VIRT_KVAR"), FormatNumSQL(kVAr)}};
}

QString SqlRenomeiaPonto(long substationId, const QString& nome)
{
    return QStringLiteral("UPDATE SUBSTATIONS ") + QStringLiteral(" SET SubstationName=") + SqlQuote(nome.trimmed()) +
           QStringLiteral(" ") + QStringLiteral(" WHERE SUBSTATIONID=") + digitosManutencao(substationId);
}

QString SqlLigaGatewayPonto(long substationId, long controllerId)
{
    return QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" CONTROLLERID=") + digitosManutencao(controllerId) +
           QStringLiteral(" WHERE SUBSTATIONID=") + digitosManutencao(substationId);
}

QString TextoOffSetVirtual(const QString& digitado) { return rt::Format(rt::Val(digitado), u"#####0"); }

QString RetornaPrimeiraPalavra(QString& texto)
{
    texto = texto.trimmed();
    texto.replace(u'.', u' ');
    texto.replace(u',', u' ');
    texto.replace(u';', u' ');
    const qsizetype p = texto.indexOf(u' ');
    return p >= 0 ? texto.left(p) : texto.left(5);
}

bool NomeTabelaExportacaoValido(const QString& nomeTabela)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z0-9_]+$"));
    return identificador.match(nomeTabela.trimmed()).hasMatch();
}

QString MontaExportacaoDados(long substationId, long grandeza, double valor, short posto, const QDateTime& instante,
                             long tipo, long controllerId, const QString& nomeTabela, const QString& unidConsumidora,
                             const QDateTime& agora)
{
    if (!NomeTabelaExportacaoValido(nomeTabela))
        return QString();
    const auto unidade = rt::CLng(rt::Val(unidConsumidora));
    if (!unidade)
        return QString();
    return strInsertInto + u'[' + nomeTabela.trimmed().toUpper() + u']' +
           QStringLiteral(" (COLE_NR_CLIENTE, COLE_CD_MEDIDOR, ") +
           QStringLiteral(" COLE_NR_TAG, COLE_IN_TIPO, COLE_MD_VALOR, COLE_IN_POSTO, ") +
           QStringLiteral(" COLE_DT_TIMESTAMP, COLE_DT_DATAHORA, COLE_NR_UC) VALUES (") + digitosManutencao(controllerId) +
           QStringLiteral(", ") + digitosManutencao(substationId) + QStringLiteral(", ") + digitosManutencao(grandeza) +
           QStringLiteral(", ") + digitosManutencao(tipo) + QStringLiteral(", ") + FormatNumSQL(valor) +
           QStringLiteral(", ") + digitosManutencao(posto) + QStringLiteral(", ") +
           FormatDateSQL(instante, intTipoBanco, true) + QStringLiteral(", ") + FormatDateSQL(agora, intTipoBanco, true) +
           QStringLiteral(", ") + digitosManutencao(*unidade) + QStringLiteral(")");
}

bool ExportaDadosSQL(long substationId, long grandeza, double valor, short posto, const QDateTime& instante, long tipo,
                     long controllerId, const QString& nomeBanco, const QString& nomeTabela,
                     const QString& unidConsumidora)
{
    Q_UNUSED(nomeBanco)   // the table lives in the portal connection's own database
    if (tipo > 5000)
        return true;
    try {
        if (!NomeTabelaExportacaoValido(nomeTabela))
            throw ErroConversao(QString::fromUtf8("nome de tabela de exportação inválido: ") + nomeTabela);
        const QString sql = MontaExportacaoDados(substationId, grandeza, valor, posto, instante, tipo, controllerId,
                                                 nomeTabela, unidConsumidora, rt::Now());
        if (sql.isEmpty())
            throw ErroConversao(QString::fromUtf8("unidade consumidora fora da faixa: ") + unidConsumidora);
        ExecutaOuFalha(ConexaoAberta(cnWeb), sql);
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ExportaDadosSQL - Erro: ") + DescricaoErro(e));
        return false;
    }
}
