#include "core/app/modExecucao.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <algorithm>
#include <unistd.h>
#include <utility>

namespace {

const QString kErroAcesso = QStringLiteral("Erro no acesso ao banco de dados !!!");

// What both write paths need to know about a statement before running it.
struct Auditoria {
    QString limpo;    // trimmed, CR LF pairs removed
    QString comando;  // "INSERT", "UPDATE", "DELETE" or ""
    QString tabela;   // table the statement names, or ""
};

QString trimBlanks(const QString& s)
{
    int a = 0;
    int b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// CR LF pairs that lay the statement out go; those inside a quoted text are part of the value and
// stay. A break between two words becomes one blank, so that "1\r\nWHERE" does not turn into
// "1WHERE".
QString removeQuebrasDeLayout(const QString& sql)
{
    // Most statements are written on one line: nothing to remove, and no copy made.
    if (!sql.contains(QLatin1String("\r\n")))
        return sql;
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    QChar fecha; // the quote or bracket that ends the literal or name we are in; null outside
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!fecha.isNull()) {
            out += c;
            if (c == fecha)
                fecha = QChar(); // a doubled quote reopens at the next character
            continue;
        }
        if (c == u'\r' && i + 1 < n && sql.at(i + 1) == u'\n') {
            ++i;
            const bool antes = !out.isEmpty() && !out.back().isSpace();
            const bool depois = i + 1 < n && !sql.at(i + 1).isSpace()
                && !(sql.at(i + 1) == u'\r' && i + 2 < n && sql.at(i + 2) == u'\n');
            if (antes && depois)
                out += u' ';
            continue;
        }
        if (c == u'\'')
            fecha = u'\'';
        else if (c == u'[')
            fecha = u']';
        else if (c == u'"')
            fecha = u'"';
        out += c;
    }
    return out;
}

// The database cannot hold a NUL inside a text; such a statement is refused before anything runs.
bool temNul(const QString& sql) { return sql.contains(QChar(0)); }

QString textoParaLog(QString s) { return s.replace(QChar(0), QStringLiteral("<NUL>")); }

const QString kErroNul = QString::fromUtf8("o comando contém o caractere NUL (código 0), que o banco de dados não "
                                           "aceita; nada foi executado");

Auditoria analisa(const QString& sql)
{
    Auditoria a;
    a.limpo = trimBlanks(removeQuebrasDeLayout(trimBlanks(sql)));
    if (a.limpo.isEmpty())
        return a;

    const QString inicio = a.limpo.left(6);
    QString resto;
    if (inicio == QLatin1String("INSERT")) {
        const int p = a.limpo.indexOf(QLatin1String(" INTO "));
        resto = p >= 0 ? a.limpo.mid(p + 6) : QString();
    } else if (inicio == QLatin1String("UPDATE")) {
        resto = a.limpo.mid(7);
    } else if (inicio == QLatin1String("DELETE")) {
        const int p = a.limpo.indexOf(QLatin1String(" FROM "));
        resto = p >= 0 ? a.limpo.mid(p + 6) : QString();
    } else {
        return a;
    }
    a.comando = inicio;
    resto = trimBlanks(resto);
    const int branco = resto.indexOf(QLatin1Char(' '), 1);
    a.tabela = branco > 0 ? trimBlanks(resto.left(branco)) : resto;
    return a;
}

// The audit and queue rows share everything but the table they go to and how the statement is kept.
// Built in one buffer: every audited write builds one, and the statement it carries may be long.
QString linhaAuditoria(const QString& inicio, const Auditoria& a, const QString& textoGuardado)
{
    const QString data = FormatDateSQL(rt::Now(), intTipoBanco, true);
    const QString tabela = DobraApostrofos(a.tabela);
    QString linha;
    linha.reserve(inicio.size() + data.size() + tabela.size() + a.comando.size() + textoGuardado.size() + 80);
    linha += inicio;
    linha += QLatin1String("Tabela, Comando, StringSQL) VALUES (");
    linha += data;
    linha += QLatin1String(", ");
    linha += QString::number(lngIDUsuario);
    linha += QLatin1String(", '");
    linha += tabela;
    linha += QLatin1String("', '");
    linha += a.comando;
    linha += QLatin1String("', '");
    linha += textoGuardado;
    linha += QLatin1String("')");
    return linha;
}

// Runs a statement, turning a raised failure into an entry of the connection's error list, so the
// caller can go on as the audited path requires.
void executaContinuando(db::Connection& c, const QString& sql, long long* linhas = nullptr)
{
    try {
        // A refusal is in the connection's error list, which the caller reads.
        if (!c.execute(sql, linhas) && c.errors().isEmpty())
            c.addError(QStringLiteral("statement refused"));
    } catch (const db::DbError& e) {
        c.addError(e.message());
    }
}

// AvisoErroAdiado: how many live, and whether a refusal waits to be told.
int g_avisosAdiados = 0;
bool g_avisoPendente = false;

void avisaErroAcesso()
{
    if (g_avisosAdiados > 0) {
        g_avisoPendente = true;
        return;
    }
    MsgBox(kErroAcesso, vbCritical + vbOKOnly);
}

// A pending row whose priority is above the table's default (0) was refused by the portal at least
// once and moved behind the others; a NULL priority counts as the default.
const QString kAindaNaoRecusada = QStringLiteral("(PRIORIDADE IS NULL OR PRIORIDADE<=0)");

// Pending statements of the portal queue the portal has not refused: while there are any, a new
// portal write goes behind them so that it cannot overtake what was written before it. A statement
// the portal refused holds nothing back: it waits behind whatever comes after it. -1 when the queue
// cannot be read. With `tambemRecusadas`, every pending statement, refused ones included.
long long pendentesNaFila(bool tambemRecusadas = false)
{
    if (!cnLocal)
        return -1;
    try {
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")
                                         + (tambemRecusadas ? QString() : QStringLiteral(" AND ") + kAindaNaoRecusada));
        return rs->eof() ? 0 : rs->field(0).toLong();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: ") + e.message());
        return -1;
    }
}

// Stores a portal statement in the business database's queue for a later replay.
bool armazenaNaFila(const Auditoria& a)
{
    if (!cnLocal) {
        GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: banco local fechado - SQL: ") + a.limpo);
        return false;
    }
    const QString fila = linhaAuditoria(QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, "), a,
                                        DobraApostrofos(a.limpo));
    bool armazenou = false;
    try {
        cnLocal->clearErrors();
        armazenou = cnLocal->execute(fila) && cnLocal->errors().isEmpty();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: ") + e.message() + QStringLiteral(" - SQL: ") + a.limpo);
        return false;
    }
    if (armazenou) {
        MsgBox(QStringLiteral("Comando armazenado !!!"), vbCritical + vbOKOnly);
        return true;
    }
    MsgBox(kErroAcesso, vbCritical + vbOKOnly);
    return false;
}

} // namespace

AvisoErroAdiado::AvisoErroAdiado() { ++g_avisosAdiados; }

AvisoErroAdiado::~AvisoErroAdiado()
{
    if (--g_avisosAdiados > 0 || !g_avisoPendente)
        return;
    g_avisoPendente = false;
    MsgBox(kErroAcesso, vbCritical + vbOKOnly);
}

bool ExecutaSQL(db::Connection& conexao, const QString& sql, long long* idInserido, long long* linhasAfetadas)
{
    if (linhasAfetadas)
        *linhasAfetadas = 0;
    const Auditoria a = analisa(sql);
    if (a.limpo.isEmpty())
        return false;
    if (temNul(sql)) {
        GravaLog(QStringLiteral("ExecutaSQL - Erro: ") + kErroNul + QStringLiteral(" - SQL: ") + textoParaLog(a.limpo));
        return false;
    }

    QString auditoria;
    QString guardado = a.limpo;
    guardado.replace(QLatin1Char('\''), QChar(0x00B4));
    auditoria = linhaAuditoria(QStringLiteral("INSERT INTO LogSQL (DataEvento, UserID, "), a, guardado);

    // The statement and its audit row land together or not at all: one transaction, or a savepoint
    // inside the caller's. A statement the database rejects is still audited; an audit row that
    // cannot be written takes the statement back with it.
    conexao.clearErrors();
    if (idInserido)
        *idInserido = 0;
    try {
        db::Transaction tx(conexao);
        long long linhas = 0;
        executaContinuando(conexao, sql, &linhas);
        // The identity the statement itself assigned, read before the audit row takes its own.
        // A new row whose number could not be read is not kept: the caller, told the write failed,
        // would otherwise try again over a row it never learned of.
        long long id = 0;
        bool numeroLido = true;
        if (idInserido && conexao.errors().isEmpty()) {
            try {
                id = conexao.lastInsertId();
            } catch (const db::DbError& e) {
                conexao.addError(e.message());
                numeroLido = false;
            }
        }
        bool auditada = false;
        if (numeroLido) {
            try {
                auditada = conexao.execute(auditoria);
            } catch (const db::DbError& e) {
                conexao.addError(e.message());
            }
        }
        if (auditada) {
            tx.commit();
            if (idInserido)
                *idInserido = id;
            if (linhasAfetadas && conexao.errors().isEmpty())
                *linhasAfetadas = linhas;
        }
    } catch (const db::DbError& e) {
        conexao.addError(e.message());
        if (idInserido)
            *idInserido = 0;
    }
    if (conexao.errors().isEmpty())
        return true;
    avisaErroAcesso();
    return false;
}

bool ExecutaSQL_Web(const QString& sql)
{
    const Auditoria a = analisa(sql);
    if (a.limpo.isEmpty())
        return false;
    if (temNul(sql)) {
        GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: ") + kErroNul + QStringLiteral(" - SQL: ")
                 + textoParaLog(a.limpo));
        return false;
    }

    if (bolConectadoWeb && cnWeb && pendentesNaFila() != 0) {
        // The portal is there, but older statements still wait for their replay: this one goes
        // behind them and the portal stays marked reachable.
        return armazenaNaFila(a);
    }

    if (bolConectadoWeb && cnWeb) {
        try {
            cnWeb->clearErrors();
            if (cnWeb->execute(a.limpo) && cnWeb->errors().isEmpty())
                return true;
        } catch (const db::DbError& e) {
            // The portal went away under us: keep the statement for the replay instead of losing it.
            GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: ") + e.message() + QStringLiteral(" - SQL: ")
                     + a.limpo);
        }
    }

    bolConectadoWeb = false;
    lngTempoOcioso = 885; // the main timer reconnects a quarter of a minute from now
    return armazenaNaFila(a);
}

// Replays the head of the portal queue: the lowest priority, then the oldest. A statement the portal
// refuses (it was reached and reported an error) gets its priority raised by one and so goes behind
// the others, and the person at the program is told once which one and why; one that cannot reach the
// portal (a raised failure) stays at the head and is tried again at the next replay. Each statement
// takes effect once: its key is written into the portal's QVR_LOGSQL_WEB_APLICADOS in the same portal
// transaction, and a key found there is only marked done here, so a failure (or the end of the
// program) between the portal's commit and the mark does not run it twice.
namespace {

// Older workstations read a queue row's priority into 16 bits: no raise goes past what they can read.
constexpr long long kPrioridadeMaxima = 32767;

// The key that names a queue row for good: its number, when it was queued and what it says.
QString marcaDaFila(const QString& idLog, const QString& evento, const QString& comando)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((idLog + u'|' + evento + u'|' + comando).toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString insercaoAplicada(const QString& marca, const QString& idLog)
{
    return QStringLiteral("INSERT INTO QVR_LOGSQL_WEB_APLICADOS (CHAVE, IDLOG, DataAplicacao) VALUES ('") + marca
        + QStringLiteral("', ") + idLog + QStringLiteral(", ") + FormatDateSQL(rt::Now(), intTipoBanco, true) + u')';
}

// Statements the portal refused, not yet told to the person: a refusal is stored with the queue's row
// (QVR_RECUSAS_PORTAL, in the replay's transaction), so that a program ended before telling it leaves
// it to the next start; one that could not be stored is kept here.
struct RecusaDoPortal {
    long long id;
    QString comando, motivo;
};
QList<RecusaDoPortal> g_recusasPorAvisar;
// Whether refusals may wait in the table: at the start (a program ended may have left them) and after
// this program stored one.
bool g_lerRecusasGuardadas = true;
constexpr int kTamanhoMotivoGuardado = 2000;

enum class Passo {
    Vazia,    // nothing pending (or no portal, or no business database)
    Enviado,  // the head was sent, found sent, or dropped
    Recusado, // the portal refused the head: it went behind the others
    RecusadoDeNovo, // refused again, as it was before: still behind the others
    Falhou,   // the portal or the queue could not be reached: the head stays where it is
};

// The priority of a statement the portal refused once more: behind every row not refused (those at 0
// or below), one step further at each refusal, never past what older workstations can read.
long long prioridadeAposRecusa(long long atual)
{
    if (atual >= kPrioridadeMaxima)
        return atual;
    return std::max(atual + 1, 1LL);
}

// Moves a refused statement behind the others. Its first refusal is kept to be told; a workstation
// that finds the row already moved (another one refused it meanwhile: the priority read is gone)
// tells nobody, so the person is told once whoever replays it. False when the queue could not be
// written: the row stays where it was.
bool recusaNaFila(long long id, long long prioridade, const QString& comando, const QString& motivo)
{
    const long long nova = prioridadeAposRecusa(prioridade);
    if (nova == prioridade)
        return true;
    long long linhas = 0;
    bool guardada = false;
    try {
        cnLocal->clearErrors();
        db::Transaction t(*cnLocal);
        if (!cnLocal->execute(QStringLiteral("UPDATE LOGSQL_WEB SET PRIORIDADE=") + QString::number(nova)
                                  + QStringLiteral(" WHERE IDLOG=") + QString::number(id)
                                  + QStringLiteral(" AND STATUS>=10 AND ISNULL(PRIORIDADE, 0)=") + QString::number(prioridade),
                              &linhas)) {
            GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")));
            return false;
        }
        // A first refusal is stored with the move, to be told even after the program ends.
        if (linhas > 0 && prioridade <= 0) {
            try {
                db::Transaction guarda(*cnLocal);
                cnLocal->clearErrors();
                // corte-na-coluna: the portal's refusal as its server worded it, kept to be told later; the
                // column takes the first of its words, the daily log keeps them all.
                if (cnLocal->execute(QStringLiteral("INSERT INTO QVR_RECUSAS_PORTAL (IDLOG, MOTIVO, DATA_RECUSA) VALUES (")
                                     + QString::number(id) + QStringLiteral(", ") + SqlQuote(motivo.left(kTamanhoMotivoGuardado))
                                     + QStringLiteral(", ") + FormatDateSQL(rt::Now(), intTipoBanco, true) + u')')) {
                    guarda.commit();
                    guardada = true;
                } else {
                    GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")));
                }
            } catch (const db::DbError& e) {
                // could not ask: kept in memory instead, and told by this program only.
                GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
            }
        }
        t.commit();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
        return false;
    }
    if (linhas > 0 && prioridade <= 0) {
        if (guardada)
            g_lerRecusasGuardadas = true;
        else
            g_recusasPorAvisar.append({id, comando, motivo});
    }
    return true;
}

// One step of the replay, on the head of the queue. A queue that could not be read stays as it is and
// is replayed at the next tick; a step that could not ask (a read or a write of the queue that failed)
// answers Falhou, and its row stays where it is for that tick.
Passo transfereUm()
{
    if (!bolConectadoWeb || !cnWeb || !cnLocal)
        return Passo::Vazia;

    long long id = 0;
    long long prioridade = 0;
    QString texto;
    QString evento;
    bool nulo = false;
    try {
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT TOP 1 IDLOG, STRINGSQL, PRIORIDADE, DATAEVENTO ")
                                         + QStringLiteral("FROM LOGSQL_WEB WHERE STATUS>=10 ORDER BY PRIORIDADE, IDLOG"));
        if (rs->eof()) {
            rs->close();
            return Passo::Vazia;
        }
        id = rs->field(QStringLiteral("IDLOG")).toLong();
        prioridade = rs->field(QStringLiteral("PRIORIDADE")).toLong();
        nulo = rs->field(QStringLiteral("STRINGSQL")).isNull();
        texto = rs->field(QStringLiteral("STRINGSQL")).toString();
        evento = rs->field(QStringLiteral("DATAEVENTO")).toString();
        rs->close();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
        return Passo::Falhou;
    }

    const QString chave = QString::number(id);
    auto executaLocal = [](const QString& sql) {
        try {
            cnLocal->clearErrors();
            if (cnLocal->execute(sql))
                return Passo::Enviado;
            GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")));
        } catch (const db::DbError& e) {
            GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
        }
        return Passo::Falhou;
    };
    if (nulo || trimBlanks(texto).size() < 4)
        return executaLocal(QStringLiteral("DELETE FROM LOGSQL_WEB WHERE IDLOG=") + chave);

    const QString comando = trimBlanks(texto);
    const QString marca = marcaDaFila(chave, evento, comando);
    bool recusou = false;
    QString motivo; // the portal's words for its refusal
    try {
        bool aplicado = false;
        {
            auto rs = cnWeb->openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS WHERE CHAVE='")
                                           + marca + u'\'');
            aplicado = !rs->eof() && rs->field(0).toLong() > 0;
        }
        if (!aplicado) {
            cnWeb->clearErrors();
            db::Transaction tx(*cnWeb);
            if (!cnWeb->execute(comando) || !cnWeb->errors().isEmpty()) {
                // Reached and refused: the portal's transaction goes back, and the row moves behind.
                recusou = true;
                motivo = cnWeb->errors().join(QStringLiteral("; "));
            } else if (!cnWeb->execute(insercaoAplicada(marca, chave))) {
                GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + cnWeb->errors().join(QStringLiteral("; ")));
                return Passo::Falhou;
            } else {
                tx.commit();
            }
        }
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
        return Passo::Falhou;
    }
    if (recusou) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: o portal recusou o comando ") + chave + QStringLiteral(" da fila: ")
                 + motivo + QStringLiteral(" - SQL: ") + comando);
        if (!recusaNaFila(id, prioridade, comando, motivo))
            return Passo::Falhou;
        return prioridade > 0 ? Passo::RecusadoDeNovo : Passo::Recusado;
    }

    return executaLocal(QStringLiteral("UPDATE LOGSQL_WEB SET STATUS=1, ") + QStringLiteral(" DATATRANSFER=")
                        + FormatDateSQL(rt::Now(), intTipoBanco, true) + QStringLiteral(" WHERE IDLOG=") + chave);
}

} // namespace

void TransfereSQLWeb()
{
    // The timer that replays also tells: refusals another program stored and could not tell (it ended
    // first) are read again with each replay.
    g_lerRecusasGuardadas = true;
    (void)transfereUm();
}

namespace {

// The queue row of an owed statement, inside the caller's transaction on cnLocal; its key (what the
// replay would write in the portal) in `marca` when asked. False (log line) when it was not written.
// could not ask: false, and the caller's transaction does not commit.
bool anotaDevido(const QString& sql, QString* marca, long long* idLog)
{
    const Auditoria a = analisa(sql);
    if (a.limpo.isEmpty() || temNul(sql) || !cnLocal) {
        GravaLog(QStringLiteral("DevePortal - Erro: comando vazio, com NUL ou banco local fechado - SQL: ") + textoParaLog(a.limpo));
        return false;
    }
    const QString fila = linhaAuditoria(QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, "), a, DobraApostrofos(a.limpo));
    try {
        cnLocal->clearErrors();
        if (cnLocal->execute(fila) && cnLocal->errors().isEmpty()) {
            if (!marca)
                return true;
            *idLog = cnLocal->lastInsertId();
            auto rs = cnLocal->openRecordset(QStringLiteral("SELECT DATAEVENTO, STRINGSQL FROM LOGSQL_WEB WHERE IDLOG=")
                                             + QString::number(*idLog));
            if (!rs->eof()) {
                *marca = marcaDaFila(QString::number(*idLog), rs->field(QStringLiteral("DATAEVENTO")).toString(),
                                     trimBlanks(rs->field(QStringLiteral("STRINGSQL")).toString()));
                rs->close();
                return true;
            }
            rs->close();
        }
        GravaLog(QStringLiteral("DevePortal - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")) + QStringLiteral(" - SQL: ")
                 + a.limpo);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("DevePortal - Erro: ") + e.message() + QStringLiteral(" - SQL: ") + a.limpo);
    }
    return false;
}

} // namespace

bool DevePortal(const QString& sql) { return anotaDevido(sql, nullptr, nullptr); }

PortalDaAcao::PortalDaAcao(Recusa recusa) : m_recusa(recusa) {}

PortalDaAcao::~PortalDaAcao()
{
    // Not sent: the business transaction did not commit, so neither does the portal's.
    m_transacao.reset();
}

bool PortalDaAcao::deve(const QString& sql) { return anota(sql, {}); }

bool PortalDaAcao::deveAgora(const QString& sql, const std::function<bool(db::Connection&)>& executa)
{
    return executa && anota(sql, executa);
}

bool PortalDaAcao::anota(const QString& sql, const std::function<bool(db::Connection&)>& executa)
{
    if (!m_decidido) {
        m_decidido = true;
        // Straight to the portal only while it is there and nothing older waits in the queue: what
        // was queued before goes first (but a statement the portal refused, which waits behind).
        m_direto = bolConectadoWeb && cnWeb && cnWeb->isOpen() && pendentesNaFila() == 0;
        if (m_direto) {
            try {
                m_transacao.emplace(*cnWeb);
            } catch (const db::DbError& e) {
                GravaLog(QStringLiteral("DevePortal - Erro: ") + e.message());
                return false;
            }
        }
    }
    // What must be made now cannot wait in the queue.
    if (!m_direto)
        return !executa && anotaDevido(sql, nullptr, nullptr);
    // Refused before: nothing more goes in.
    if (!m_transacao)
        return false;
    QString marca;
    long long id = 0;
    if (!anotaDevido(sql, &marca, &id)) {
        m_transacao.reset();
        return false;
    }
    const QString limpo = analisa(sql).limpo;
    try {
        cnWeb->clearErrors();
        const bool feito = executa ? executa(*cnWeb) : cnWeb->execute(limpo);
        if (feito && cnWeb->errors().isEmpty() && cnWeb->execute(insercaoAplicada(marca, QString::number(id)))
            && cnWeb->errors().isEmpty()) {
            m_aplicados << id;
            return true;
        }
        GravaLog(QStringLiteral("DevePortal - Erro: ") + cnWeb->errors().join(QStringLiteral("; ")) + QStringLiteral(" - SQL: ")
                 + limpo);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DevePortal - Erro: ") + DescricaoErro(e) + QStringLiteral(" - SQL: ") + limpo);
    }
    // The portal's part goes back now, before anyone is told: the action is refused, or all of its
    // share goes to the queue (the notes are there) and the portal counts as away.
    m_transacao.reset();
    if (m_recusa == Recusa::Exige || executa)
        return false;
    m_aplicados.clear();
    m_direto = false;
    bolConectadoWeb = false;
    lngTempoOcioso = 885; // the main timer reconnects a quarter of a minute from now
    return true;
}

bool PortalDaAcao::envia()
{
    if (!m_decidido)
        return true;
    if (m_transacao) {
        bool confirmou = false;
        try {
            m_transacao->commit();
            confirmou = true;
        } catch (const db::DbError& e) {
            GravaLog(QStringLiteral("DevePortal - Erro: ") + e.message());
        }
        m_transacao.reset();
        // Marked sent here; a mark that fails is made by the next replay, which finds the keys.
        if (confirmou && !m_aplicados.isEmpty()) {
            QStringList ids;
            for (const long long id : std::as_const(m_aplicados))
                ids << QString::number(id);
            try {
                cnLocal->clearErrors();
                if (!cnLocal->execute(QStringLiteral("UPDATE LOGSQL_WEB SET STATUS=1, DATATRANSFER=")
                                      + FormatDateSQL(rt::Now(), intTipoBanco, true) + QStringLiteral(" WHERE IDLOG IN (")
                                      + ids.join(QStringLiteral(", ")) + u')'))
                    GravaLog(QStringLiteral("DevePortal - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")));
            } catch (const db::DbError& e) {
                GravaLog(QStringLiteral("DevePortal - Erro: ") + e.message());
            }
        }
    }
    m_aplicados.clear();
    return EnviaDevidoPortal();
}

bool GravaComPortal(const QString& origem, const std::function<bool(db::Connection&, PortalDaAcao&)>& corpo, bool* enviou,
                    std::source_location onde)
{
    bool gravou = false;
    // Declared before the transaction, so that it ends after it: nothing is told while it is open.
    PortalDaAcao portal(PortalDaAcao::Recusa::Fila);
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction tx(c, onde);
        c.clearErrors();
        if (corpo(c, portal)) {
            tx.commit();
            gravou = true;
        }
    } catch (const std::exception& e) {
        GravaLog(origem + QStringLiteral(" - Erro: ") + DescricaoErro(e));
    }
    if (gravou) {
        const bool foi = portal.envia();
        if (enviou)
            *enviou = foi;
    }
    return gravou;
}

bool EnviaDevidoPortal()
{
    // What was pending when the action committed, its own rows among them, and the rows the portal
    // refused before, behind them (one the portal takes now is sent too); rows that other
    // workstations add meanwhile do not keep this loop going. A statement the portal refuses goes
    // behind and the rest goes on; it stays queued, and the person is told so. One it had refused
    // before and refuses again is no news of this action: it was told at its first refusal.
    bool recusou = false;
    for (long long pendentes = pendentesNaFila(true); pendentes > 0; --pendentes) {
        const Passo passo = transfereUm();
        if (passo == Passo::Recusado)
            recusou = true;
        else if (passo != Passo::Enviado && passo != Passo::RecusadoDeNovo)
            break;
    }
    if (!recusou && pendentesNaFila() == 0)
        return true;
    MsgBox(QStringLiteral("Comando armazenado !!!"), vbCritical + vbOKOnly);
    return false;
}

// What TOMADA_POR holds.
constexpr int kTamanhoMarcaEstacao = 64;

QString MarcaDaEstacao()
{
    const QString maquina = QSysInfo::machineHostName();
    const QByteArray quem = maquina.toUtf8() + '\n' + QByteArray::number(qulonglong(::getuid())) + '\n'
        + QDir(ProgramFolder()).absolutePath().toUtf8();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(quem, QCryptographicHash::Sha1).toHex());
    // corte-na-coluna: a mark the program makes, never shown: the digest, which tells workstations apart,
    // comes first and stays whole; the machine's name after it is for whoever reads the row.
    return (digest + u' ' + maquina).left(kTamanhoMarcaEstacao);
}

void AvisaRecusasDoPortal()
{
    if (!db::openTransactions().isEmpty())
        return;
    // Taken before the box: what the replay refuses while it is up is told after it.
    QList<RecusaDoPortal> recusas = std::exchange(g_recusasPorAvisar, {});
    QStringList guardadas;
    const QString marca = SqlQuote(MarcaDaEstacao());
    if (g_lerRecusasGuardadas && cnLocal && cnLocal->isOpen()) {
        // The stored refusals nobody is telling are taken for this workstation in one transaction,
        // committed before the box: another one starting meanwhile finds them taken and tells nothing.
        // Those an earlier run of this workstation took and never told (killed with its box open) are
        // taken again: one copy runs here at a time, so that run is over.
        QList<RecusaDoPortal> tomadas;
        QStringList ids;
        try {
            cnLocal->clearErrors();
            db::Transaction tx(*cnLocal);
            if (!cnLocal->execute(QStringLiteral("UPDATE QVR_RECUSAS_PORTAL SET TOMADA_POR=") + marca
                                  + QStringLiteral(" WHERE TOMADA_POR IS NULL OR TOMADA_POR=") + marca))
                throw db::DbError(cnLocal->errors().join(QStringLiteral("; ")));
            auto rs = cnLocal->openRecordsetWhole(QStringLiteral("SELECT R.IDLOG, R.MOTIVO, L.STRINGSQL FROM QVR_RECUSAS_PORTAL R "
                                                                 "LEFT JOIN LOGSQL_WEB L ON L.IDLOG=R.IDLOG WHERE R.TOMADA_POR=")
                                                  + marca + QStringLiteral(" ORDER BY R.IDLOG"));
            for (; !rs->eof(); rs->moveNext()) {
                const long long id = rs->field(0).toLong();
                tomadas.append({id, trimBlanks(rs->field(2).toString()), rs->field(1).toString()});
                ids << QString::number(id);
            }
            tx.commit();
            recusas += tomadas;
            guardadas = ids;
        } catch (const db::DbError& e) {
            // could not ask: the refusals stored stay, untaken, for the next start; this one tells what it holds.
            GravaLog(QStringLiteral("AvisaRecusasDoPortal - Erro: ") + e.message());
        }
        g_lerRecusasGuardadas = false;
    }
    if (recusas.isEmpty())
        return;
    constexpr int kMostradas = 5;
    constexpr int kTamanhoComando = 300;
    QString texto = recusas.size() == 1
        ? QString::fromUtf8("O portal recusou um comando que esperava na fila para ele. O comando foi posto atrás dos "
                            "outros e será tentado de novo; os seguintes continuam indo para o portal.")
        : QString::fromUtf8("O portal recusou %1 comandos que esperavam na fila para ele. Eles foram postos atrás dos "
                            "outros e serão tentados de novo; os seguintes continuam indo para o portal.")
              .arg(recusas.size());
    for (qsizetype i = 0; i < recusas.size() && i < kMostradas; ++i) {
        const RecusaDoPortal& r = recusas.at(i);
        const QString comando = r.comando.size() > kTamanhoComando ? r.comando.left(kTamanhoComando) + QStringLiteral("...")
                                                                   : r.comando;
        texto += QStringLiteral("\r\r") + QString::fromUtf8("Comando nº %1: ").arg(r.id) + comando + QStringLiteral("\r")
            + QStringLiteral("Motivo: ") + r.motivo;
    }
    if (recusas.size() > kMostradas)
        texto += QStringLiteral("\r\r") + QString::fromUtf8("Os outros %1 estão no log do dia.").arg(recusas.size() - kMostradas);
    MsgBox(texto, vbExclamation + vbOKOnly);
    // Told: nobody's next start tells them again.
    if (guardadas.isEmpty())
        return;
    try {
        cnLocal->clearErrors();
        if (!cnLocal->execute(QStringLiteral("DELETE FROM QVR_RECUSAS_PORTAL WHERE TOMADA_POR=") + marca + QStringLiteral(" AND IDLOG IN (")
                              + guardadas.join(QStringLiteral(", ")) + u')'))
            GravaLog(QStringLiteral("AvisaRecusasDoPortal - Erro: ") + cnLocal->errors().join(QStringLiteral("; ")));
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("AvisaRecusasDoPortal - Erro: ") + e.message());
    }
}
