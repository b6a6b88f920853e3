#include "core/app/modExecucao.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"

#include <QDateTime>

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

Auditoria analisa(const QString& sql)
{
    Auditoria a;
    a.limpo = trimBlanks(sql);
    a.limpo.remove(QStringLiteral("\r\n"));
    a.limpo = trimBlanks(a.limpo);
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
QString linhaAuditoria(const QString& inicio, const Auditoria& a, const QString& textoGuardado)
{
    return inicio + QStringLiteral("Tabela, Comando, StringSQL) VALUES (")
           + FormatDateSQL(QDateTime::currentDateTime(), intTipoBanco, true) + QStringLiteral(", ")
           + QString::number(lngIDUsuario) + QStringLiteral(", '") + DobraApostrofos(a.tabela)
           + QStringLiteral("', '") + a.comando + QStringLiteral("', '") + textoGuardado
           + QStringLiteral("')");
}

// Runs a statement, turning a raised failure into an entry of the connection's error list, so the
// caller can go on as the audited path requires.
void executaContinuando(db::Connection& c, const QString& sql)
{
    try {
        c.execute(sql);
    } catch (const db::DbError& e) {
        c.addError(e.message());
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
    try {
        cnLocal->clearErrors();
        cnLocal->execute(fila);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("ExecutaSQL_Web - Erro: ") + e.message() + QStringLiteral(" - SQL: ") + a.limpo);
        return false;
    }
    if (cnLocal->errors().isEmpty()) {
        MsgBox(QStringLiteral("Comando armazenado !!!"), vbCritical + vbOKOnly);
        return true;
    }
    MsgBox(kErroAcesso, vbCritical + vbOKOnly);
    return false;
}

} // namespace

bool ExecutaSQL(db::Connection& conexao, const QString& sql, long long* idInserido)
{
    const Auditoria a = analisa(sql);
    if (a.limpo.isEmpty())
        return false;

    QString auditoria;
    QString guardado = a.limpo;
    guardado.replace(QLatin1Char('\''), QChar(0x00B4));
    auditoria = linhaAuditoria(QStringLiteral("INSERT INTO LogSQL (DataEvento, UserID, "), a, guardado);

    conexao.clearErrors();
    executaContinuando(conexao, sql);
    if (idInserido) {
        *idInserido = 0;
        try {
            if (conexao.errors().isEmpty())
                *idInserido = conexao.lastInsertId();
        } catch (const db::DbError& e) {
            conexao.addError(e.message());
        }
    }
    executaContinuando(conexao, auditoria);
    if (conexao.errors().isEmpty())
        return true;
    MsgBox(kErroAcesso, vbCritical + vbOKOnly);
    return false;
}

bool ExecutaSQL_Web(const QString& sql)
{
    const Auditoria a = analisa(sql);
    if (a.limpo.isEmpty())
        return false;

    if (bolConectadoWeb && cnWeb) {
        try {
            cnWeb->clearErrors();
            cnWeb->execute(a.limpo);
            if (cnWeb->errors().isEmpty())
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

void TransfereSQLWeb()
{
    if (!bolConectadoWeb || !cnWeb || !cnLocal)
        return;

    long long id = 0;
    long long prioridade = 0;
    QString texto;
    bool nulo = false;
    try {
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT TOP 1 IDLOG, STRINGSQL, PRIORIDADE ")
                                         + QStringLiteral("FROM LOGSQL_WEB WHERE STATUS>=10 ORDER BY PRIORIDADE"));
        if (rs->eof()) {
            rs->close();
            return;
        }
        id = rs->field(QStringLiteral("IDLOG")).toLong();
        prioridade = rs->field(QStringLiteral("PRIORIDADE")).toLong();
        nulo = rs->field(QStringLiteral("STRINGSQL")).isNull();
        texto = rs->field(QStringLiteral("STRINGSQL")).toString();
        rs->close();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
        return;
    }

    const QString chave = QString::number(id);
    QString resultado;
    if (nulo || trimBlanks(texto).size() < 4) {
        resultado = QStringLiteral("DELETE FROM LOGSQL_WEB WHERE IDLOG=") + chave;
    } else {
        bool erros = false;
        try {
            cnWeb->clearErrors();
            cnWeb->execute(trimBlanks(texto));
            erros = !cnWeb->errors().isEmpty();
        } catch (const db::DbError& e) {
            // A statement that fails this way at every turn would hold the head of the queue for
            // ever; moving it behind the others lets the rest go through.
            GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
            erros = true;
        }
        if (erros)
            resultado = QStringLiteral("UPDATE LOGSQL_WEB SET PRIORIDADE=") + QString::number(prioridade + 1)
                        + QStringLiteral(" WHERE IDLOG=") + chave;
        else
            resultado = QStringLiteral("UPDATE LOGSQL_WEB SET STATUS=1, ") + QStringLiteral(" DATATRANSFER=")
                        + FormatDateSQL(QDateTime::currentDateTime(), intTipoBanco, true)
                        + QStringLiteral(" WHERE IDLOG=") + chave;
    }

    try {
        cnLocal->clearErrors();
        cnLocal->execute(resultado);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("TransfereSQLWeb - Erro: ") + e.message());
    }
}
