#include "shell/modAtualizaBanco.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"

#include <array>
#include <exception>

namespace {

constexpr short kTipoInt = 0;
constexpr short kTipoChar = 4;
constexpr short kTipoDatetime = 5;
constexpr short kTipoFloat = 7;
constexpr short kTipoDateOracle = 29;
constexpr short kTipoData = -1; // the date type of the current dialect

struct NovoCampo {
    const char* tabela;
    const char* campo;
    short tipo;
    short tamanho;
    const char* separador; // between table and column in the failure's log line
};

// Columns in the order they came into the program; the order is kept so a stopped run leaves the
// older columns in place.
constexpr std::array<NovoCampo, 29> kNovosCampos{{
    {"CCEE_CONTRATOS_ENERGIA", "DataPrimReajuste", kTipoData, 0, "."},
    {"QVR_CONTRATOS", "DATABASE_NEGOCIADA", kTipoData, 0, "."},
    {"QVR_Gestrix", "IDEmpresa_Default", kTipoInt, 0, "."},
    {"QVR_CONTRATOS", "FATURA_EMPRESA_INST", kTipoInt, 0, "."},
    {"QVR_CONTRATOS", "PROPRIEDADE_EQPTOS", kTipoInt, 0, "."},
    {"QVR_CONTRATOS", "NEGOCIADOR", kTipoInt, 0, "."},
    {"CCEE_CONTRATOS_ENERGIA", "AtivoCorrespondente", kTipoInt, 0, "."},
    {"CCEE_CONTRATOS_PRECOS", "Posto_Unico", kTipoInt, 0, "."},
    {"QVR_EMPRESAS", "BLOCK_FINANCEIRO", kTipoInt, 0, "."},
    {"CCEE_CONTRATOS_PRECOS", "Collar_Min", kTipoFloat, 0, "."},
    {"CCEE_CONTRATOS_PRECOS", "Collar_Max", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "VENDAS_ANO1", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "VENDAS_ANO2", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "VENDAS_ANO3", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "CONTRATOS_ANO1", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "CONTRATOS_ANO2", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "CONTRATOS_ANO3", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "SATS_ANO1", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "SATS_ANO2", kTipoFloat, 0, "."},
    {"QVR_EMPRESAS", "SATS_ANO3", kTipoFloat, 0, "."},
    {"QVR_CONTRATOS", "VALOR_NEGOCIADO", kTipoFloat, 0, "."},
    {"CCEE_CONTRATOS_PARAMETROS", "Conta_Email", kTipoChar, 150, ":"},
    {"CCEE_CONTRATOS_ENERGIA", "FormaPagto", kTipoChar, 20, "."},
    {"QVR_CONTRATOS", "OBSERVACAO_NEGOCIACAO", kTipoChar, 250, ":"},
    {"QVR_CONTRATOS", "OBS_CONTRATO", kTipoChar, 250, ":"},
    {"QVR_PRODUCAO", "CODIGO_ERP", kTipoChar, 10, ":"},
    {"QVR_ENTREGAS", "CODIGO_ERP", kTipoChar, 10, ":"},
    {"QVR_FATCONTRATOS", "CODIGO_ERP", kTipoChar, 10, ":"},
    {"QVR_SERVICOS", "CODIGO_ERP", kTipoChar, 10, ":"},
}};

// The message the statement left, or the statement itself when the engine gave none.
QString UltimoErro(const db::Connection& cn, qsizetype errosAntes, const QString& sql)
{
    return cn.errors().size() > errosAntes ? cn.errors().last() : sql;
}

} // namespace

QString NomeTipoCampo(short tipo)
{
    static const char* const nomes[] = {"int",      "bigint",   "binary",     "bit",           "char",
                                        "datetime", "decimal",  "float",      "image",         "money",
                                        "nchar",    "ntext",    "numeric",    "nvarchar",      "real",
                                        "smalldatetime", "smallint", "smallmoney", "sql_variant", "text",
                                        "timestamp", "tinyint", "varbinary",  "varchar",       "VARCHAR2",
                                        "LONG",     "NUMBER",   "RAW",        "LONG RAW",      "DATE"};
    if (tipo < 0 || tipo >= short(std::size(nomes)))
        return QString();
    return QString::fromLatin1(nomes[tipo]);
}

QString ComandoCriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, int tipoBanco)
{
    const QString nomeTipo = NomeTipoCampo(tipo);
    QString sql;
    if (tipoBanco == 2) {
        sql = QStringLiteral("ALTER TABLE [dbo].[") + tabela + QStringLiteral("]") + QStringLiteral(" WITH NOCHECK ADD [")
            + campo + QStringLiteral("]") + QStringLiteral("[") + nomeTipo + QStringLiteral("]");
        if (nomeTipo == u"char" || nomeTipo == u"nvarchar")
            sql += QStringLiteral("(") + QString::number(tamanho) + QStringLiteral(")");
        sql += QStringLiteral(" NULL ");
    } else if (tipoBanco == 3) {
        sql = QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD ") + QStringLiteral("(") + campo
            + QStringLiteral(" ") + nomeTipo;
        if (tamanho > 0)
            sql += QStringLiteral("(") + QString::number(tamanho) + QStringLiteral(")");
        sql += QStringLiteral(")");
    }
    // Names are identifiers of the fixed upgrade list; an apostrophe has no place in them.
    sql.remove(u'\'');
    return sql;
}

bool CriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, db::Connection& cn)
{
    const QString sonda = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela;
    try {
        cn.openRecordset(sonda); // the column answers; the recordset closes here
        return true;
    } catch (const db::DbError& e) {
        // Only "unknown column or table" means missing; anything else (a lost link) is taken as present
        // so that nothing is altered on a guess.
        if (e.number() != db::errCommandText)
            return true;
    } catch (const std::exception&) {
        return true;
    }

    // A dialect without a form of its own sends the probe again, which fails the same way.
    QString sql = ComandoCriaCampo(tabela, campo, tipo, tamanho, intTipoBanco);
    if (sql.isEmpty())
        sql = sonda;
    const qsizetype errosAntes = cn.errors().size();
    try {
        if (cn.execute(sql))
            return true;
        GravaLog(QStringLiteral("CriaCampo - ") + UltimoErro(cn, errosAntes, sql));
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("CriaCampo - ") + e.message());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CriaCampo - ") + QString::fromUtf8(e.what()));
    }
    return false;
}

QList<CampoNovo> ListaNovosCampos(int tipoBanco)
{
    const short tipoData = tipoBanco == 3 ? kTipoDateOracle : kTipoDatetime;
    QList<CampoNovo> lista;
    for (const NovoCampo& c : kNovosCampos)
        lista.append({QString::fromLatin1(c.tabela), QString::fromLatin1(c.campo), c.tipo == kTipoData ? tipoData : c.tipo,
                      c.tamanho, QString::fromLatin1(c.separador)});
    return lista;
}

void CriaNovosCampos()
{
    try {
        if (!cnLocal)
            throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."), db::errObjectClosed);
        for (const CampoNovo& c : ListaNovosCampos(intTipoBanco)) {
            if (!CriaCampo(c.tabela, c.campo, c.tipo, c.tamanho, *cnLocal)) {
                GravaLog(QString::fromUtf8("Erro: Não foi possível criar campo ") + c.tabela + c.separador + c.campo
                         + QStringLiteral("."));
                return;
            }
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CriaNovosCampos - Erro: ") + QString::fromUtf8(e.what()));
    }
}
