#include "billing/accounts/modProjetos.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/db/ProcedureRegistry.h"
#include "core/db/SqlDates.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modINI.h"

#include <QDate>
#include <QRegularExpression>

bool bolProjetosVerificados = false;
LIDO_DO_BANCO(bolProjetosVerificados);

namespace {

QDateTime primeiroDiaMesProjeto()
{
    const QDate hoje = QDate::currentDate();
    return rt::DataHora(QDate(hoje.year(), hoje.month(), 1));
}

// The business database's SET_PROJ as the embedded engine serves it: one row per call.
void setProjEmbutido(db::ProcedureCall& call)
{
    const QVariant argData = call.argument(QStringLiteral("DATA"), 0);
    QDateTime data;
    if (argData.typeId() == QMetaType::QDateTime) {
        data = argData.toDateTime();
    } else {
        db::SqlDateParts p;
        if (!argData.isNull() && db::parseSqlDate(argData.toString().trimmed(), p))
            data = p.toDateTime();
    }
    const long funcao = long(call.argument(QStringLiteral("FUNCAO"), 1).toLongLong());
    const QString codigo = call.argument(QStringLiteral("CODIGO"), 2).toString();
    if (!data.isValid() || codigo.trimmed().isEmpty()) {
        call.fail(QStringLiteral("SET_PROJ: data ou código do projeto inválido"));
        return;
    }
    db::Connection& c = call.connection();
    if (!c.execute(QStringLiteral("INSERT INTO CodigoProjetos (DATAPROJETO, NUMPROJETO, FuncaoId) VALUES (")
                   + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(", ") + SqlQuote(codigo) + QStringLiteral(", ")
                   + QString::number(funcao) + QStringLiteral(")")))
        call.fail(QStringLiteral("SET_PROJ: ") + c.errors().join(QStringLiteral(" ")));
}

const db::ProcedureRegistration registroSetProj("SET_PROJ", setProjEmbutido);

} // namespace

QList<long> UsuariosProjetos()
{
    QString texto = strArquivoINI.isEmpty() ? QString() : LeIni(QString::fromLatin1(kSecaoUser), QString::fromLatin1(kChaveUsuariosProjetos), strArquivoINI);
    if (texto.trimmed().isEmpty())
        texto = QString::fromLatin1(kPadraoUsuariosProjetos);
    QList<long> ids;
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = parte.trimmed().toLong(&ok);
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

QString CodigoProjetoMes(short funcaoId, const QDate& data)
{
    return QStringLiteral("X") + QString::number(funcaoId) + QString::number(data.year()).right(2)
        + QString::number(data.month()).rightJustified(2, u'0');
}

QString PegaNumeroProjeto(short tipo, bool* consultou)
{
    Consultou(consultou);
    int funcao = 0;
    if (tipo == 0 || tipo == 4)
        funcao = 1;
    else if (tipo == 3)
        funcao = 2;
    else
        return {};
    try {
        // Held until the check's transaction ends: no other workstation makes the month's code in between.
        auto rs = db::openHeld(ConexaoAberta(cnLocal), QStringLiteral("NUMPROJETO"), QStringLiteral("CodigoProjetos"),
                               QStringLiteral("DATAPROJETO = ") + FormatDateSQL(primeiroDiaMesProjeto(), intTipoBanco, true)
                                   + QStringLiteral(" AND FuncaoId = ") + QString::number(funcao));
        return rs->eof() ? QString() : rs->field(0).toString().left(6).trimmed().toUpper();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PegaNumeroProjeto - ") + DescricaoErro(e));
        Consultou(consultou, false);
    }
    return {};
}

bool CriaCodigoProjeto(const QString& codigo, short funcaoId)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        if (c.execute(QStringLiteral("EXEC SET_PROJ ") + FormatDateSQL(primeiroDiaMesProjeto(), intTipoBanco, true) + u','
                      + QString::number(funcaoId) + u',' + SqlQuote(codigo) + u',' + QString::number(lngIDUsuario))
            && c.errors().isEmpty())
            return true;
        GravaLog(QStringLiteral("CriaCodigoProjeto - Erro: ") + c.errors().join(QStringLiteral(" ")));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("CriaCodigoProjeto - Erro: ") + DescricaoErro(e));
    }
    return false;
}

void VerificaProjetosMes()
{
    // Once per run, also when the procedure fails: the activation must not try it again and again.
    bolProjetosVerificados = true;
    if (!UsuariosProjetos().contains(lngIDUsuario))
        return;
    const QDate hoje = QDate::currentDate();
    bool leu1 = false, leu2 = false, criou = true;
    try {
        // The month's codes are read in the transaction that makes the missing ones, and held there until
        // it ends: two of the project users starting at once make one code of each function, not two.
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction t(c);
        // A code that could not be read is no missing code: creating it would give the month a second
        // one. Both are read before either is made, so a failed read makes none and is told.
        const bool falta1 = PegaNumeroProjeto(0, &leu1).isEmpty();
        const bool falta2 = PegaNumeroProjeto(3, &leu2).isEmpty();
        if (leu1 && leu2) {
            // Each is made on its own: one the procedure refuses leaves the other made.
            if (falta1)
                criou = CriaCodigoProjeto(CodigoProjetoMes(1, hoje), 1);
            if (falta2)
                criou = CriaCodigoProjeto(CodigoProjetoMes(2, hoje), 2) && criou;
            t.commit();
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("VerificaProjetosMes - Erro: ") + DescricaoErro(e));
        criou = false;
    }
    if (!leu1 || !leu2) {
        MsgBox(QString::fromUtf8("Os códigos de projeto do mês não puderam ser lidos: nenhum foi criado (veja o log do dia)."),
               vbExclamation);
        return;
    }
    if (!criou)
        MsgBox(QString::fromUtf8("Os códigos de projeto do mês não puderam ser criados: veja o log do dia."), vbExclamation);
}
