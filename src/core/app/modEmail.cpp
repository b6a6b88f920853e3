#include "core/app/modEmail.h"

#include "core/app/Globals.h"
#include "core/text/Runtime.h"
#include "core/app/modExecucao.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"

#include <QRegularExpression>

int PoeEmailnaTabela(const QString& destinatario, const QString& assunto, const QString& mensagem,
                     const QString& anexo)
{
    Q_UNUSED(anexo);
    const QString para = rt::LCase(rt::Trim(destinatario));
    if (para.size() < 5)
        return reEmailNaoEnviado;
    if (!cnLocal) {
        GravaLog(QStringLiteral("PoeEmailnaTabela - Erro: banco local fechado"));
        return reEmailNaoEnviado;
    }
    const QString sql = QStringLiteral("INSERT INTO QVR_NOVOSEMAILS (TXTEMAIL, ACAO, ASSUNTO, TXTMENSAGEM) ")
                        + QStringLiteral(" VALUES (") + SqlQuote(para) + QStringLiteral(", ")
                        + QString::number(aeEnviar) + QStringLiteral(", ") + SqlQuote(TrocaApostrofos(assunto))
                        + QStringLiteral(",") + SqlQuote(TrocaApostrofos(mensagem)) + QStringLiteral(")");
    try {
        if (ExecutaSQL(*cnLocal, sql))
            return reEmailNaFila;
        GravaLog(QStringLiteral("PoeEmailnaTabela - Erro: "));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PoeEmailnaTabela - Erro: ") + QString::fromLocal8Bit(e.what()));
    }
    return reEmailNaoEnviado;
}

bool IsEmailAddress(const QString& texto)
{
    const QString t = rt::Trim(texto);
    const qsizetype arroba = t.indexOf(u'@');
    return arroba >= 1 && t.size() - arroba - 1 >= 3;
}

QStringList EnderecosDaLista(const QString& lista)
{
    // What stands between two addresses: their separators, and what wraps one inside a named entry.
    static const QRegularExpression entre(QStringLiteral("[;,<>()\"\\s]+"));
    QStringList enderecos;
    for (const QString& peca : lista.split(entre, Qt::SkipEmptyParts))
        if (peca.contains(u'@'))
            enderecos << peca;
    return enderecos;
}
