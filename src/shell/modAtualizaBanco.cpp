#include "shell/modAtualizaBanco.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "shell/modDireitos.h"

#include <QFile>
#include <QRegularExpression>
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

namespace {

// What a probe of a column answered: the column is there, the database does not know it, or the probe
// failed for another reason (a read refused by a permission, a deadlock victim, a lost link), which
// says nothing of the column.
enum class Sonda { Presente, Desconhecida, SemResposta };

Sonda SondaColuna(db::Connection& cn, const QString& sonda, QString* erro = nullptr)
{
    try {
        cn.openRecordset(sonda); // the column answers; the recordset closes here
        return Sonda::Presente;
    } catch (const db::DbError& e) {
        if (erro)
            *erro = e.message();
        return e.unknownName() ? Sonda::Desconhecida : Sonda::SemResposta;
    } catch (const std::exception& e) {
        if (erro)
            *erro = QString::fromUtf8(e.what());
        return Sonda::SemResposta;
    }
}

} // namespace

// acts on nothing: a probe that cannot tell takes the column as present and alters nothing.
bool CriaCampo(const QString& tabela, const QString& campo, short tipo, short tamanho, db::Connection& cn)
{
    const QString sonda = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela;
    // Only "unknown column or table" means missing; anything else is taken as present, so that nothing
    // is altered on a guess.
    if (SondaColuna(cn, sonda) != Sonda::Desconhecida)
        return true;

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

QList<TabelaPrograma> TabelasPrograma(const QString& banco)
{
    QList<TabelaPrograma> tabelas;
    QFile script(QStringLiteral(":/db/sqlserver/") + banco + QStringLiteral(".sql"));
    if (!script.open(QIODevice::ReadOnly))
        return tabelas;
    // Each table's statement starts at its guard and runs to the next one; comment lines are left
    // out, so that the statement sent (and logged on failure) is the statement alone.
    static const QRegularExpression guarda(QStringLiteral("^IF OBJECT_ID\\(N'dbo\\.([A-Za-z0-9_]+)', N'U'\\) IS NULL"));
    for (const QString& linha : QString::fromUtf8(script.readAll()).split(u'\n')) {
        const QString limpa = linha.trimmed();
        const auto m = guarda.match(limpa);
        if (m.hasMatch())
            tabelas.append({m.captured(1), QString()});
        if (tabelas.isEmpty() || limpa.isEmpty() || limpa.startsWith(QLatin1String("--")))
            continue;
        QString& comando = tabelas.last().comando;
        if (!comando.isEmpty())
            comando += u'\n';
        comando += QString(linha).remove(u'\r');
    }
    return tabelas;
}

QList<ColunaPrograma> ColunasPrograma(const TabelaPrograma& tabela)
{
    QList<ColunaPrograma> colunas;
    bool dentro = false;
    for (const QString& linha : tabela.comando.split(u'\n')) {
        const QString limpa = linha.trimmed();
        if (!dentro) {
            dentro = limpa.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive);
            continue;
        }
        if (limpa.startsWith(u')'))
            break;
        // A table constraint names no column of its own.
        static const QRegularExpression restricao(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK|INDEX)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (limpa.isEmpty() || restricao.match(limpa).hasMatch())
            continue;
        QString definicao = limpa;
        if (definicao.endsWith(u','))
            definicao.chop(1);
        colunas.append({definicao.section(u' ', 0, 0), definicao});
    }
    return colunas;
}

bool TabelaExiste(db::Connection& cn, const QString& tabela)
{
    auto rs = cn.openRecordset(QStringLiteral("SELECT OBJECT_ID(N'dbo.") + tabela + QStringLiteral("', N'U')"));
    const bool existe = !rs->eof() && !rs->field(0).isNull();
    rs->close();
    return existe;
}

namespace {

// A table of the program made by an older version of it lacks the columns added since: each column of
// the table's statement is probed and, with `cria`, one the database does not know is added as the
// statement defines it ("Campo criado: dbo.X.C." in the daily log). A probe that cannot tell leaves its
// column alone. Returns the columns still missing, as "X.C".
QStringList CriaColunasPrograma(db::Connection& cn, const TabelaPrograma& t, bool cria)
{
    QStringList faltando;
    for (const ColunaPrograma& c : ColunasPrograma(t)) {
        const QString tabela = QStringLiteral("dbo.") + t.nome;
        QString erro;
        const Sonda s = SondaColuna(cn, QStringLiteral("SELECT ") + c.nome + QStringLiteral(" FROM ") + tabela
                                            + QStringLiteral(" WHERE 1=0"),
                                    &erro);
        if (s == Sonda::Presente)
            continue;
        if (s == Sonda::SemResposta) {
            GravaLog(QStringLiteral("CriaColunasPrograma - Erro: ") + erro);
            continue;
        }
        if (cria) {
            const QString sql = QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD ") + c.definicao;
            const qsizetype errosAntes = cn.errors().size();
            try {
                if (cn.execute(sql)) {
                    GravaLog(QStringLiteral("Campo criado: ") + tabela + u'.' + c.nome + u'.');
                    continue;
                }
                erro = UltimoErro(cn, errosAntes, sql);
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            GravaLog(QStringLiteral("CriaCampo - ") + erro);
        }
        faltando << t.nome + u'.' + c.nome;
    }
    return faltando;
}

} // namespace

QStringList CriaTabelasPrograma(db::Connection& cn, const QString& banco, bool cria)
{
    QStringList faltando;
    for (const TabelaPrograma& t : TabelasPrograma(banco)) {
        try {
            if (TabelaExiste(cn, t.nome)) {
                faltando << CriaColunasPrograma(cn, t, cria);
                continue;
            }
        } catch (const std::exception& e) {
            // could not ask: the table is not counted missing (a refused read is no missing table) and
            // nothing is made over it; the log line names it.
            GravaLog(QStringLiteral("CriaTabelasPrograma - Erro: ") + QString::fromUtf8(e.what()));
            continue;
        }
        if (cria) {
            const qsizetype errosAntes = cn.errors().size();
            QString erro;
            try {
                if (cn.execute(t.comando) && TabelaExiste(cn, t.nome)) {
                    GravaLog(QStringLiteral("Tabela criada: dbo.") + t.nome + QStringLiteral("."));
                    continue;
                }
                erro = UltimoErro(cn, errosAntes, t.comando);
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            GravaLog(QStringLiteral("CriaTabela - ") + erro);
            GravaLog(QString::fromUtf8("Erro: Não foi possível criar tabela ") + t.nome + QStringLiteral("."));
        }
        faltando << t.nome;
    }
    return faltando;
}

// could not ask: a table whose probe failed is not counted missing (CriaTabelasPrograma), so nothing is created over it.
QStringList VerificaTabelasPrograma()
{
    const bool cria = lngDireitosUsuario == kTodosDireitos;
    QStringList faltando, linhas;
    const auto verifica = [&](const db::ConnectionPtr& cn, const char* banco, const QString& descricao) {
        if (!cn || !cn->isOpen())
            return;
        for (const QString& tabela : CriaTabelasPrograma(*cn, QLatin1String(banco), cria)) {
            faltando << tabela;
            linhas << QStringLiteral("    ") + tabela + QStringLiteral(" (") + descricao + u')';
        }
    };
    verifica(cnLocal, "business", QStringLiteral("banco local"));
    if (bolConectadoWeb)
        verifica(cnWeb, "portal", QStringLiteral("banco Zentrova"));
    if (!faltando.isEmpty())
        MsgBox(QString::fromUtf8("Faltam no banco de dados tabelas ou colunas de que o programa precisa:\r\n")
                   + linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")
                   + (cria ? QString::fromUtf8("Não foi possível criá-las: o login do banco de dados não tem permissão "
                                               "para criar tabelas (veja o log do dia).")
                           : QString::fromUtf8("Um usuário com todos os direitos as cria ao entrar no programa."))
                   + QString::fromUtf8("\r\nO administrador também pode criá-las com os scripts da pasta db/sqlserver."),
               vbExclamation, QString::fromLatin1(kTituloPrograma));
    return faltando;
}
