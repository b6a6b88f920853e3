// The rule of the lookups that answer a default when they could not ask (0, "", 1900-01-01: the same
// answer as "no row"): such a lookup takes `bool* consultou`, and a function that writes, charges,
// deletes or queues passes it to every one it calls, or says on the call's line (or the line above)
// why a failed read acts on nothing there ("acts on nothing: ..."). The rule reads the sources: the
// next caller that acts on a lookup without asking whether it could ask fails here, named by file and
// line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// This file's path as compiled: absolute, or (a compiler cache that rewrites paths) relative to the build
// folder, the one above the test program's.
QString fontes()
{
    QString arquivo = QStringLiteral(__FILE__);
    if (QFileInfo(arquivo).isRelative())
        arquivo = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(QStringLiteral("../") + arquivo);
    return QFileInfo(arquivo).absoluteDir().filePath(QStringLiteral("../../../src"));
}

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A text without its string literals and without what nested parentheses hold: what is left of an
// argument list has one comma between each two arguments.
QString superficie(const QString& texto)
{
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    QString sem = texto;
    sem.replace(literal, QStringLiteral("\"\""));
    QString r;
    int dentro = 0;
    for (const QChar c : sem) {
        if (c == u')')
            --dentro;
        if (dentro == 0)
            r += c;
        if (c == u'(')
            ++dentro;
    }
    return r;
}

// The functions declared with `bool* consultou` as their last parameter, each with its number of
// parameters: a call that passes that many passes `consultou`.
using Consultas = QHash<QString, int>;
Consultas consultasDe(const QString& texto)
{
    static const QRegularExpression declaracao(
        QStringLiteral(R"(([A-Za-z_]\w*)\s*\(((?:[^;{}()]|\([^;{}()]*\))*)\bbool\s*\*\s*consultou\b)"));
    Consultas consultas;
    for (auto it = declaracao.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        consultas.insert(m.captured(1), int(superficie(m.captured(2)).count(u',')) + 1);
    }
    consultas.remove(QStringLiteral("Consultou"));
    return consultas;
}

// What acts: a write, a charge, a deletion, a queued e-mail, task or occurrence.
bool age(const QString& corpo)
{
    static const QRegularExpression escrita(QStringLiteral(
        R"(\b(ExecutaSQL|ExecutaSQL_Web|ExecutaOuFalha|ExecutaComando\w*|MarcaTarefa\w*|PoeEmailnaTabela|InsereOcorrencia\w*)"
        R"(|IncluiContaCorrente|db::prepare|Salva[A-Z]\w*|Grava(?!Log\b)[A-Z]\w*|Inclui[A-Z]\w*|Deleta[A-Z]\w*|Apaga[A-Z]\w*)"
        R"(|EnviaAviso\w*)\s*\(|(\.|->)execute\s*\(|\bdb::Transaction\b)"));
    return escrita.match(corpo).hasMatch();
}

// The calls of `consultas` that neither pass `consultou` nor say why they need not, in the functions
// of one source file that act: "file:line: Lookup(arguments)".
QStringList violacoes(const QString& arquivo, const QString& texto, const Consultas& consultas)
{
    QStringList achadas;
    if (consultas.isEmpty())
        return achadas;
    QStringList nomes = consultas.keys();
    nomes.sort();
    const QRegularExpression chamada(QStringLiteral(R"((?<!\w)()") + nomes.join(u'|') + QStringLiteral(R"()\s*\()"));
    static const QRegularExpression comentario(QStringLiteral(R"(//[^\n]*)"));
    const QStringList linhas = texto.split(u'\n');
    int inicio = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i] == u"{") {
            inicio = i;
            continue;
        }
        if (inicio < 0 || !linhas[i].startsWith(u'}'))
            continue;
        const QStringList corpoLinhas = linhas.mid(inicio + 1, i - inicio - 1);
        QString corpo = corpoLinhas.join(u'\n');
        const int primeira = inicio + 2; // 1-based line of the body's first line
        inicio = -1;
        // Comments say nothing to the rule but its marker.
        QString codigo = corpo;
        for (auto it = comentario.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            codigo.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
        }
        if (!age(codigo))
            continue;
        for (auto it = chamada.globalMatch(codigo); it.hasNext();) {
            const auto m = it.next();
            int nivel = 0, fim = m.capturedEnd() - 1;
            for (; fim < codigo.size(); ++fim) {
                if (codigo[fim] == u'(')
                    ++nivel;
                else if (codigo[fim] == u')' && --nivel == 0)
                    break;
            }
            const QString argumentos = codigo.mid(m.capturedEnd(), fim - m.capturedEnd());
            // Its own arguments, not those of a call inside them: the last one is `consultou`.
            const QString proprios = superficie(argumentos).trimmed();
            const int passados = proprios.isEmpty() ? 0 : int(proprios.count(u',')) + 1;
            if (passados >= consultas.value(m.captured(1)))
                continue;
            const int linha = int(codigo.left(m.capturedStart()).count(u'\n'));
            const int ultima = linha + int(codigo.mid(m.capturedStart(), fim - m.capturedStart()).count(u'\n'));
            QString vizinhas = corpoLinhas.mid(linha, ultima - linha + 1).join(u'\n');
            if (linha > 0)
                vizinhas += corpoLinhas[linha - 1];
            if (vizinhas.contains(QStringLiteral("acts on nothing")))
                continue;
            achadas << arquivo + u':' + QString::number(primeira + linha) + QStringLiteral(": ") + m.captured(1) + u'('
                           + argumentos.simplified() + u')';
        }
    }
    return achadas;
}

TEST(RegraConsultou, TheRuleFindsACallerThatActsWithoutAskingAndAcceptsTheOthers)
{
    const Consultas consultas = consultasDe(QStringLiteral(
        "// Code of a gateway.\nlong LeCodigo(long id, bool* consultou = nullptr);\n"
        "QString LeNome(long id,\n               const QString& padrao = QString(\"a, b\"), bool* consultou = nullptr);\n"
        "long Outra(long id);\n"));
    EXPECT_EQ(consultas, (Consultas{{QStringLiteral("LeCodigo"), 2}, {QStringLiteral("LeNome"), 3}}));
    const QString fonte = QStringLiteral(
        "void grava(long id)\n{\n    const long c = LeCodigo(id);\n    ExecutaSQL(sql(c));\n}\n\n"
        "void mostra(long id)\n{\n    rotulo->setText(LeNome(id)); // LeCodigo(id) would do too\n}\n\n"
        "void salva(long id)\n{\n    bool leu = true;\n    const long c = LeCodigo(f(id, 2), &leu);\n"
        "    // acts on nothing: the label only\n    rotulo->setText(LeNome(id));\n"
        "    f->LeNome(id,\n              QString()); // acts on nothing: shown\n    LeNome(id, QStringLiteral(\"x, y\"), &leu);\n"
        "    if (leu)\n        db::Transaction t(c);\n}\n"
        "void apaga(long id)\n{\n    if (x->LeNome(id, QStringLiteral(\"a, b\")).isEmpty()\n        && LeCodigo(LeCodigo(id, &consultou)) > 0)\n"
        "        ApagaTudo(id);\n}\n");
    EXPECT_EQ(violacoes(QStringLiteral("f.cpp"), fonte, consultas),
              (QStringList{QStringLiteral("f.cpp:3: LeCodigo(id)"), QStringLiteral("f.cpp:26: LeNome(id, QStringLiteral(\"a, b\"))"),
                           QStringLiteral("f.cpp:27: LeCodigo(LeCodigo(id, &consultou))")}));
}

TEST(RegraConsultou, EveryCallerThatActsOnALookupAsksWhetherItCouldAsk)
{
    Consultas consultas;
    QStringList cpps;
    for (QDirIterator it(fontes(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        if (caminho.endsWith(QStringLiteral(".h")))
            consultas.insert(consultasDe(leTexto(caminho)));
        else
            cpps << caminho;
    }
    // The rule reads what it should: the lookups the program acts on are there.
    for (const char* nome : {"RetornaCodigoDefeito", "EmpresaDona", "RetornaPrimeiraLeitura", "BuscaIDContrato",
                             "VerificaExistenciaCNPJ", "BuscaDadosContato"})
        EXPECT_TRUE(consultas.contains(QLatin1String(nome))) << nome;
    ASSERT_GT(cpps.size(), 100);
    QStringList achadas;
    const QDir raiz(fontes());
    for (const QString& c : cpps)
        achadas += violacoes(raiz.relativeFilePath(c), leTexto(c), consultas);
    EXPECT_TRUE(achadas.isEmpty()) << "A caller acts on a lookup that may not have asked; pass `consultou` and refuse "
                                      "when it is false, or say why a failed read acts on nothing there:\n"
                                   << achadas.join(u'\n').toStdString();
}

} // namespace
