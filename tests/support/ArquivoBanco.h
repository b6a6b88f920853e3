#pragma once
// Failures injected into an embedded database file: a statement run straight in the file, beside the
// program's connection, in the engine's own language (a trigger that refuses one statement of the
// program, as a refusing server would); and a read the program's connection is refused.
#include "core/db/Connection.h"
#include "core/db/SqliteBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sqlite3.h>

// The tables of an open database file, by name (the engine's own aside).
inline QStringList TabelasDoBanco(sqlite3* h)
{
    QStringList tabelas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return tabelas;
}

// Runs `sql` straight on the database file `arquivo` (a full path; for a test's fresh databases,
// QDir(dbs.folder()).filePath("business.db") or "portal.db").
inline void ExecutaNoArquivo(const QString& arquivo, const QString& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &h), SQLITE_OK);
    char* erro = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(h);
}

// A trigger named "recusa" that refuses `operacao` ("INSERT", "UPDATE", "DELETE") on `tabela`, optionally
// only when `quando` holds (a condition on NEW or OLD). "DROP TRIGGER recusa" takes it away.
inline QString GatilhoRecusa(const QString& operacao, const QString& tabela, const QString& quando = QString())
{
    return QStringLiteral("CREATE TRIGGER recusa BEFORE ") + operacao + QStringLiteral(" ON ") + tabela
           + (quando.isEmpty() ? QString() : QStringLiteral(" WHEN ") + quando)
           + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
}

// While it lives, the program's embedded connection `c` refuses every read of the named tables, as a
// server refuses a SELECT the login may not make or a lock that outlasts the time-out: the table is in
// the catalogue, its rows cannot be read; what does not read them (an INSERT ... VALUES) still runs.
// A test scopes it to the moment of the read ("the table unreadable while the window opens") and
// then finds the table readable again for the write that follows. A name "TABELA.COLUNA" refuses only
// the statements that read that column. With `vezes` above 0 only that many statements are refused:
// the first read fails, the ones after it in the same action succeed. With `deixa` above 0 the first
// `deixa` reads of the names pass (a read is each place a statement names the column): the lookups of
// an action before the one a test means to fail still answer.
class LeituraNegada {
public:
    LeituraNegada(db::Connection& c, QStringList tabelas, int vezes = 0, int deixa = 0)
        : m_handle(static_cast<db::SqliteBackend*>(c.backend())->handle()), m_tabelas(std::move(tabelas)), m_vezes(vezes),
          m_deixa(deixa)
    {
        sqlite3_set_authorizer(m_handle, &LeituraNegada::autoriza, this);
    }
    ~LeituraNegada() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }
    LeituraNegada(const LeituraNegada&) = delete;
    LeituraNegada& operator=(const LeituraNegada&) = delete;
    // Whether a read was refused at all: a test that meant to fail a read knows it did.
    bool recusou() const { return m_recusas > 0; }

private:
    static int autoriza(void* eu, int acao, const char* tabela, const char* coluna, const char*, const char*)
    {
        auto* n = static_cast<LeituraNegada*>(eu);
        if (acao != SQLITE_READ || !tabela)
            return SQLITE_OK;
        const QString t = QString::fromUtf8(tabela);
        if (!n->m_tabelas.contains(t, Qt::CaseInsensitive)
            && !(coluna && n->m_tabelas.contains(t + u'.' + QString::fromUtf8(coluna), Qt::CaseInsensitive)))
            return SQLITE_OK;
        if (n->m_deixa > 0) {
            --n->m_deixa;
            return SQLITE_OK;
        }
        // A refused read ends the statement's preparation: each refusal is one statement.
        if (n->m_vezes > 0 && n->m_recusas >= n->m_vezes)
            return SQLITE_OK;
        ++n->m_recusas;
        return SQLITE_DENY;
    }
    sqlite3* m_handle;
    QStringList m_tabelas;
    int m_vezes = 0;
    int m_deixa = 0;
    int m_recusas = 0;
};

// While it lives, every run of the statement of the embedded connection `c` whose text (as compiled) is
// exactly `sql` fails at its first step, interrupted: a read that fails after it compiled, as an I/O
// error or a page that cannot be read makes it; every other statement runs. The connection keeps no
// command time-out afterwards (the engine's progress handler is taken for this).
class PassoFalha {
public:
    PassoFalha(db::Connection& c, QByteArray sql)
        : m_handle(static_cast<db::SqliteBackend*>(c.backend())->handle()), m_sql(std::move(sql))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &PassoFalha::rastro, this);
        sqlite3_progress_handler(m_handle, 1, &PassoFalha::progresso, this);
    }
    ~PassoFalha()
    {
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    PassoFalha(const PassoFalha&) = delete;
    PassoFalha& operator=(const PassoFalha&) = delete;
    // How many runs of the statement were failed: a test that meant to fail one knows it did.
    int falhas() const { return m_falhas; }

private:
    static int rastro(unsigned, void* eu, void* comando, void*)
    {
        auto* p = static_cast<PassoFalha*>(eu);
        const char* texto = sqlite3_sql(static_cast<sqlite3_stmt*>(comando));
        p->m_armado = texto && p->m_sql == texto;
        return 0;
    }
    static int progresso(void* eu)
    {
        auto* p = static_cast<PassoFalha*>(eu);
        if (!p->m_armado)
            return 0;
        p->m_armado = false;
        ++p->m_falhas;
        return 1;
    }
    sqlite3* m_handle;
    QByteArray m_sql;
    bool m_armado = false;
    int m_falhas = 0;
};

// While it lives, the first statement sent whose text contains `trecho` finds the named tables of `c`
// unreadable (one refusal, as LeituraNegada with `vezes` 1); the statements before it read them. For a
// read that fails on its second use: the same table read again by a later lookup of the same action.
class LeituraNegadaNoComando {
public:
    LeituraNegadaNoComando(db::Connection& c, QString trecho, QStringList tabelas)
        : LeituraNegadaNoComando([&c]() -> db::Connection* { return &c; }, std::move(trecho), std::move(tabelas))
    {
    }
    // The connection through the pointer that holds it, taken when the statement comes: a connection
    // the code under test opens itself (the program's cnLocal at start-up).
    LeituraNegadaNoComando(const db::ConnectionPtr& c, QString trecho, QStringList tabelas)
        : LeituraNegadaNoComando([&c]() -> db::Connection* { return c.get(); }, std::move(trecho), std::move(tabelas))
    {
    }
    ~LeituraNegadaNoComando() { db::setStatementObserver(std::move(m_anterior)); }
    LeituraNegadaNoComando(const LeituraNegadaNoComando&) = delete;
    LeituraNegadaNoComando& operator=(const LeituraNegadaNoComando&) = delete;
    bool recusou() const { return m_negada && m_negada->recusou(); }

private:
    LeituraNegadaNoComando(std::function<db::Connection*()> conexao, QString trecho, QStringList tabelas)
    {
        m_anterior = db::setStatementObserver(
            [this, conexao = std::move(conexao), trecho = std::move(trecho), tabelas = std::move(tabelas)](const QString& sql) {
                if (m_anterior)
                    m_anterior(sql);
                if (!m_negada && sql.contains(trecho, Qt::CaseInsensitive))
                    if (db::Connection* c = conexao())
                        m_negada.emplace(*c, tabelas, 1);
            });
    }
    db::StatementObserver m_anterior;
    std::optional<LeituraNegada> m_negada;
};

// The embedded database file a connection works on, by its name ("business.db"); "" for a connection
// that is not an open embedded one.
inline QString ArquivoDaConexao(const db::Connection& c)
{
    if (!c.isOpen() || !c.isEmbedded())
        return QString();
    return QFileInfo(static_cast<const db::SqliteBackend*>(c.backend())->fileName()).fileName();
}

// While it lives, every statement whose text is exactly `comando`, sent by the program on a connection
// to the embedded file named `arquivo` ("business.db"), is refused as a server refuses a read the login
// may not make: no table it reads can be read; the statements sent after it read them again. The
// connections of `alheias` (the test's own, another workstation's) are never refused. `normaliza`
// puts a statement in the form `comando` was given in (a text carrying the clock, masked). A statement
// that reads no column of a table (SELECT @@IDENTITY) cannot be refused this way: `recusas()` says
// whether the refusal took.
class LeituraNegadaExata {
public:
    LeituraNegadaExata(QString arquivo, QString comando, QList<const db::Connection*> alheias = {},
                       std::function<QString(const QString&)> normaliza = {})
    {
        m_anterior = db::setStatementObserver([this, arquivo = std::move(arquivo), comando = std::move(comando),
                                               alheias = std::move(alheias), normaliza = std::move(normaliza)](const QString& sql) {
            // The statement before this one has been compiled by now: its refusal is over.
            estado().armada = nullptr;
            if (m_anterior)
                m_anterior(sql);
            const db::Connection* c = db::sendingConnection();
            if ((normaliza ? normaliza(sql) : sql) != comando || !c || alheias.contains(c) || ArquivoDaConexao(*c) != arquivo)
                return;
            ++m_enviados;
            sqlite3* h = static_cast<const db::SqliteBackend*>(c->backend())->handle();
            estado().armada = h;
            estado().recusas = &m_recusas;
            // It stays on a connection that outlives this object, refusing nothing then: a connection the
            // code under test closed meanwhile could not have it taken off. Set again, it makes the
            // statements compiled before be compiled again, and asked.
            sqlite3_set_authorizer(h, &LeituraNegadaExata::autoriza, h);
        });
    }
    ~LeituraNegadaExata()
    {
        estado().armada = nullptr;
        estado().recusas = nullptr;
        db::setStatementObserver(std::move(m_anterior));
    }
    LeituraNegadaExata(const LeituraNegadaExata&) = delete;
    LeituraNegadaExata& operator=(const LeituraNegadaExata&) = delete;

    // How many times the statement was sent, and how many reads of it were refused.
    int enviados() const { return m_enviados; }
    int recusas() const { return m_recusas; }

private:
    struct Estado {
        sqlite3* armada = nullptr;
        int* recusas = nullptr;
    };
    // Process-wide, so that an authorizer left on a connection never points at a destroyed object.
    static Estado& estado()
    {
        static Estado e;
        return e;
    }
    static int autoriza(void* handle, int acao, const char* tabela, const char*, const char*, const char*)
    {
        // The engine's own catalogue (the translation's column lookups) stays readable, as a server's
        // metadata does.
        if (acao != SQLITE_READ || !tabela || qstrncmp(tabela, "sqlite_", 7) == 0 || qstrncmp(tabela, "pragma_", 7) == 0)
            return SQLITE_OK;
        Estado& e = estado();
        if (e.armada != handle)
            return SQLITE_OK;
        if (e.recusas)
            ++*e.recusas;
        return SQLITE_DENY;
    }

    db::StatementObserver m_anterior;
    int m_enviados = 0;
    int m_recusas = 0;
};
