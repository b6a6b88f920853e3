#include "CodigoFonte.h"

#include <QMap>
#include <QRegularExpression>

namespace fonte {

// The code of a source file: comments blanked, string and character literals emptied, every line
// break kept so that positions keep their line.
QString codigoDe(const QString& texto, bool textos)
{
    QString r;
    r.reserve(texto.size());
    enum { Codigo, Linha, Bloco, Texto, Caractere } estado = Codigo;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const QChar p = i + 1 < texto.size() ? texto[i + 1] : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && p == u'/') {
                estado = Linha;
                r += u' ';
            } else if (c == u'/' && p == u'*') {
                estado = Bloco;
                r += u' ';
            } else if (c == u'"') {
                // A raw string literal is left whole: none of this program's holds code.
                estado = Texto;
                r += c;
            } else if (c == u'\'') {
                estado = Caractere;
                r += c;
            } else {
                r += c;
            }
            break;
        case Linha:
            if (c == u'\n') {
                estado = Codigo;
                r += c;
            }
            break;
        case Bloco:
            if (c == u'*' && p == u'/') {
                estado = Codigo;
                ++i;
            } else if (c == u'\n') {
                r += c;
            }
            break;
        case Texto:
        case Caractere:
            if (c == u'\\') {
                if (textos)
                    r += texto.mid(i, 2);
                ++i;
            } else if ((estado == Texto && c == u'"') || (estado == Caractere && c == u'\'')) {
                r += c;
                estado = Codigo;
            } else if (c == u'\n' || textos) {
                r += c;
            }
            break;
        }
    }
    return r;
}

// What is written between the parenthesis at `abre` and its match.
QString entreParenteses(const QString& codigo, qsizetype abre)
{
    int nivel = 0;
    for (qsizetype i = abre; i < codigo.size(); ++i) {
        if (codigo[i] == u'(')
            ++nivel;
        else if (codigo[i] == u')' && --nivel == 0)
            return codigo.mid(abre + 1, i - abre - 1);
    }
    return codigo.mid(abre + 1);
}

// The arguments of an argument list, split at its own commas.
QStringList argumentos(const QString& lista)
{
    QStringList r;
    int nivel = 0;
    QString atual;
    for (const QChar c : lista) {
        if (c == u'(' || c == u'[' || c == u'{' || c == u'<')
            ++nivel;
        else if (c == u')' || c == u']' || c == u'}' || c == u'>')
            --nivel;
        if (c == u',' && nivel == 0) {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        r << atual;
    return r;
}

// The expression a member call is made on: "m.captured(1)" before ".toInt(".
QString receptor(const QString& codigo, qsizetype ponto)
{
    qsizetype i = ponto;
    int nivel = 0;
    while (i > 0) {
        const QChar c = codigo[i - 1];
        if (c == u')' || c == u']')
            ++nivel;
        else if (nivel > 0 && (c == u'(' || c == u'['))
            --nivel;
        else if (nivel == 0 && c == u'>' && i >= 2 && codigo[i - 2] == u'-')
            --i;
        else if (nivel == 0 && !(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u':'))
            break;
        --i;
    }
    return codigo.mid(i, ponto - i);
}

// The functions of a file's code: a body opened by a "{" alone at the line's start and closed by a "}"
// at the line's start, with the signature above it; a function written on one line outside them too.
QList<Funcao> funcoesDe(const QString& arquivo, const QString& codigo)
{
    QList<Funcao> r;
    const QStringList linhas = codigo.split(u'\n');
    static const QRegularExpression umaLinha(QStringLiteral(R"(^\s*[\w:<>,*&~ ]+\(.*\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?\{.*\}\s*;?\s*$)"));
    int inicio = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (inicio < 0 && l == u"{") {
            inicio = i;
            continue;
        }
        if (inicio < 0) {
            if (umaLinha.match(l).hasMatch()) {
                Funcao f;
                f.arquivo = arquivo;
                f.corpo = l;
                f.primeiraLinha = i + 1;
                r << f;
            }
            continue;
        }
        if (!l.startsWith(u'}'))
            continue;
        // The signature: the lines above the "{" up to one that ends a declaration or is empty.
        int s = inicio;
        while (s > 0) {
            const QString acima = linhas[s - 1].trimmed();
            if (acima.isEmpty() || acima.endsWith(u';') || acima.endsWith(u'}') || acima.endsWith(u'{') || acima.startsWith(u'#'))
                break;
            --s;
        }
        Funcao f;
        f.arquivo = arquivo;
        f.corpo = linhas.mid(s, i - s + 1).join(u'\n');
        f.primeiraLinha = s + 1;
        r << f;
        inicio = -1;
    }
    // Name and text parameters, from the signature (what comes before the body's first "{").
    static const QRegularExpression nome(QStringLiteral(R"(([A-Za-z_]\w*)\s*\($)"));
    static const QRegularExpression textoParam(QStringLiteral(R"(\b(?:QString|QStringView)\b[\s&*]*(\w+)\s*(?:=.*)?$)"));
    for (Funcao& f : r) {
        const qsizetype chave = f.corpo.indexOf(u'{');
        const QString assinatura = f.corpo.left(chave);
        const qsizetype abre = assinatura.indexOf(u'(');
        if (abre < 0)
            continue;
        const auto m = nome.match(assinatura.left(abre + 1));
        if (m.hasMatch())
            f.nome = m.captured(1);
        for (const QString& p : argumentos(entreParenteses(assinatura, abre))) {
            const auto t = textoParam.match(p.trimmed());
            f.parametros << (t.hasMatch() ? t.captured(1) : QString());
        }
    }
    return r;
}

EntradasBanco entradasDe(const QStringList& cabecalhos)
{
    static const QRegularExpression classe(QStringLiteral(R"(^(?:class|struct)\s+(\w+)[^;]*$)"));
    static const QRegularExpression devolveLinhas(QStringLiteral(R"(std::unique_ptr<Recordset>\s+(\w+)\s*\()"));
    EntradasBanco e;
    QMap<QString, QString> classeDe;
    QString todos;
    for (const QString& texto : cabecalhos) {
        QString atual;
        for (const QString& linha : texto.split(u'\n')) {
            if (const auto m = classe.match(linha); m.hasMatch())
                atual = m.captured(1);
            else if (linha.startsWith(QStringLiteral("};")))
                atual.clear();
            const auto d = devolveLinhas.match(linha);
            if (d.hasMatch() && !atual.isEmpty() && atual != u"Recordset")
                classeDe.insert(d.captured(1), atual);
        }
        todos += codigoDe(texto);
    }
    for (auto it = classeDe.cbegin(); it != classeDe.cend(); ++it) {
        // Another declaration: a type's name before it (a call after `return` is no declaration).
        const QRegularExpression outra(QStringLiteral(R"(\b(?!(?:return|else|throw|new)\b)\w+\s+)") + it.key() + QStringLiteral(R"(\s*\()"));
        if (outra.match(todos).hasMatch())
            e.classes << it.value();
        else
            e.chamadas.insert(it.key());
    }
    e.classes.removeDuplicates();
    return e;
}

} // namespace fonte
