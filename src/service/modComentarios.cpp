#include "service/modComentarios.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QDateTime>

namespace {

QString FormaComentario(const db::Recordset& rs)
{
    return rt::Format(rs.field(0).toDateTime(), u"dd/mm/yy hh:nn") + QStringLiteral(" ") + rt::Trim(rs.field(1).toString()) +
           QStringLiteral(": ") + rt::Trim(rs.field(2).toString());
}

QString ConsultaComentarios(const QString& tabela, long idRegistro, bool soUltimo)
{
    return QStringLiteral("SELECT ") + (soUltimo ? QStringLiteral("top 1 ") : QString()) +
           QStringLiteral("DATA, USUARIO, TEXTO FROM QVR_COMENTARIOS ") + QStringLiteral(" WHERE TABELA=") +
           SqlQuote(rt::Trim(tabela)) + QStringLiteral(" AND IDTABELA=") + QString::number(idRegistro) +
           QStringLiteral(" order by data desc");
}

} // namespace

bool IncluiComentario(const QString& tabela, long idRegistro, const QString& texto, const QString& chave, bool* semRegistro)
{
    if (semRegistro)
        *semRegistro = false;
    const QString comentario = rt::Trim(texto);
    if (TextoEmBranco(comentario))
        return true;
    try {
        const QString valores = SqlQuote(rt::Trim(tabela)) + QStringLiteral(", ") + QString::number(idRegistro) + QStringLiteral(", ")
                                + SqlQuote(strNomeUsuario.toUpper()) + QStringLiteral(", ") + FormatDateSQL(rt::Now(), intTipoBanco, true)
                                + QStringLiteral(", ") + SqlQuote(comentario);
        QString sql = QStringLiteral("INSERT INTO QVR_COMENTARIOS ") + QStringLiteral("(TABELA, IDTABELA, USUARIO, DATA, TEXTO) ");
        // Taken from the record's own row: a record deleted meanwhile gets no comment.
        if (!chave.isEmpty())
            sql += QStringLiteral("SELECT ") + valores + QStringLiteral(" FROM ") + rt::Trim(tabela) + QStringLiteral(" WHERE ") + chave
                   + u'=' + QString::number(idRegistro);
        else
            sql += QStringLiteral("VALUES (") + valores + QStringLiteral(") ");
        long long linhas = 0;
        if (ExecutaSQL(ConexaoAberta(cnLocal), sql, nullptr, &linhas)) {
            if (linhas > 0)
                return true;
            if (semRegistro)
                *semRegistro = true;
            return false;
        }
        GravaLog(QStringLiteral("IncluiComentario - Erro: ") + cnLocal->errors().join(QLatin1Char(' ')));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("IncluiComentario - Erro: ") + DescricaoErro(e));
    }
    return false;
}

QString BuscaUltimoComentario(const QString& tabela, long idRegistro, bool* consultou)
{
    QString r;
    if (idRegistro <= 0)
        return Consultou(consultou) ? r : QString();
    const bool leu = ConsultaPrimeiraLinha(cnLocal, ConsultaComentarios(tabela, idRegistro, true),
                          QStringLiteral("BuscaUltimoComentario - Erro: "),
                          [&](db::Recordset& rs) { r = FormaComentario(rs); });
    return Consultou(consultou, leu) ? r : QString();
}

bool BuscaComentarios(QString& texto, const QString& tabela, long idRegistro)
{
    if (idRegistro <= 0)
        return true;
    return ConsultaPrimeiraLinha(cnLocal, ConsultaComentarios(tabela, idRegistro, false), QStringLiteral("BuscaComentarios - Erro: "),
                                 [&](db::Recordset& rs) {
                                     for (; !rs.eof(); rs.moveNext()) {
                                         if (!texto.isEmpty())
                                             texto = rt::Trim(texto) + QStringLiteral("\r\n");
                                         texto = rt::Trim(texto) + FormaComentario(rs);
                                     }
                                 });
}

void MostraComentarios(QWidget* caixa, const QString& tabela, long idRegistro)
{
    QString texto;
    // Comments that could not be read are shown as such, never as a record without any, and the box is
    // marked: a window that writes it back refuses.
    const bool leu = BuscaComentarios(texto, tabela, idRegistro);
    if (!leu)
        texto = QString::fromUtf8("(Não foi possível ler os comentários.)");
    if (caixa) {
        DefineTexto(caixa, texto);
        MarcaLeituraIncompleta(caixa, !leu, QStringLiteral("os comentários"));
    }
}
