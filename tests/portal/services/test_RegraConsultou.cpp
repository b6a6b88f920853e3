// The rule of the lookups that answer a default when they could not ask (0, "", 1900-01-01: the same
// answer as "no row"): such a lookup takes `bool* consultou`, and a function that writes, charges,
// deletes or queues passes it to every one it calls, or says on the call's line (or the line above)
// why a failed read acts on nothing there ("acts on nothing: ..."). The rule reads the sources: the
// next caller that acts on a lookup without asking whether it could ask fails here, named by file and
// line.
//
// Its sibling, the rule of the silent reads: every function that reads the database and whose failure
// only reaches the log (a caught failure that tells nobody, a lookup's answer thrown away) can say
// "could not ask" to its caller (`bool* consultou`, a result or flag that says it), tells the user (a
// message, the list frame's failed read), marks its window unread (the incomplete-read refusal), or
// says above it or in it why a failed read acts on nothing ("acts on nothing: ...") or how it answers
// when it could not ask ("could not ask: ..."). The next read that only logs its failure fails here.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QMap>
#include <QSet>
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

// A call of one of `consultas` in a text: where its name starts, its name, and its arguments' text (up to
// the closing parenthesis, nested calls included).
struct Chamada {
    int inicio = 0;
    int fim = 0; // the closing parenthesis
    QString nome;
    QString argumentos;
};

// A call of one of `consultas`; `antes` is what may not stand right before its name. Built once per file.
QRegularExpression padraoChamada(const Consultas& consultas, const QString& antes)
{
    QStringList nomes = consultas.keys();
    nomes.sort();
    return QRegularExpression(QStringLiteral("(?<!") + antes + QStringLiteral(")(") + nomes.join(u'|') + QStringLiteral(R"()\s*\()"));
}

// The calls `padrao` finds in `texto`.
QList<Chamada> chamadasDe(const QString& texto, const QRegularExpression& padrao)
{
    QList<Chamada> r;
    for (auto it = padrao.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        int nivel = 0, fim = m.capturedEnd() - 1;
        for (; fim < texto.size(); ++fim) {
            if (texto[fim] == u'(')
                ++nivel;
            else if (texto[fim] == u')' && --nivel == 0)
                break;
        }
        r.append({int(m.capturedStart()), fim, m.captured(1), texto.mid(m.capturedEnd(), fim - m.capturedEnd())});
    }
    return r;
}

// The calls of `consultas` that neither pass `consultou` nor say why they need not, in the functions
// of one source file that act: "file:line: Lookup(arguments)".
QStringList violacoes(const QString& arquivo, const QString& texto, const Consultas& consultas)
{
    QStringList achadas;
    if (consultas.isEmpty())
        return achadas;
    const QRegularExpression chamada = padraoChamada(consultas, QStringLiteral(R"(\w)"));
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
        for (const Chamada& k : chamadasDe(codigo, chamada)) {
            // Its own arguments, not those of a call inside them: the last one is `consultou`.
            const QString proprios = superficie(k.argumentos).trimmed();
            const int passados = proprios.isEmpty() ? 0 : int(proprios.count(u',')) + 1;
            if (passados >= consultas.value(k.nome))
                continue;
            const int linha = int(codigo.left(k.inicio).count(u'\n'));
            const int ultima = linha + int(codigo.mid(k.inicio, k.fim - k.inicio).count(u'\n'));
            QString vizinhas = corpoLinhas.mid(linha, ultima - linha + 1).join(u'\n');
            if (linha > 0)
                vizinhas += corpoLinhas[linha - 1];
            if (vizinhas.contains(QStringLiteral("acts on nothing")))
                continue;
            achadas << arquivo + u':' + QString::number(primeira + linha) + QStringLiteral(": ") + k.nome + u'('
                           + k.argumentos.simplified() + u')';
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

// The calls of `consultas` anywhere in one source file that pass no place for the answer (`nullptr`,
// `NULL`, `0` as `consultou`): the answer is part of what every lookup returns, so no caller throws it
// away. "file:line: Lookup(arguments)".
QStringList respostasJogadas(const QString& arquivo, const QString& texto, const Consultas& consultas)
{
    QStringList achadas;
    if (consultas.isEmpty())
        return achadas;
    for (const Chamada& k : chamadasDe(texto, padraoChamada(consultas, QStringLiteral(R"([\w:.>])")))) {
        const QString proprios = superficie(k.argumentos);
        if (proprios.count(u',') + 1 != consultas.value(k.nome))
            continue;
        const QString ultimo = proprios.mid(proprios.lastIndexOf(u',') + 1).trimmed();
        if (ultimo == u"nullptr" || ultimo == u"NULL" || ultimo == u"0")
            achadas << arquivo + u':' + QString::number(texto.left(k.inicio).count(u'\n') + 1) + QStringLiteral(": ") + k.nome + u'('
                           + k.argumentos.simplified() + u')';
    }
    return achadas;
}

TEST(RegraConsultou, NoCallerThrowsTheAnswerAway)
{
    const Consultas consultas = consultasDe(QStringLiteral("long LeCodigo(long id, bool* consultou);\n"
                                                           "QString LeNome(long id, long padrao, bool* consultou);\n"));
    const QString exemplo = QStringLiteral("a = LeCodigo(7, nullptr);\nb = LeNome(f(1, 2), 0, &leu);\nc = LeNome(1, 2,\n 0);\n"
                                           "d = x.LeCodigo(1, nullptr) + LeCodigo(g(NULL), &leu);\n");
    EXPECT_EQ(respostasJogadas(QStringLiteral("f.cpp"), exemplo, consultas),
              (QStringList{QStringLiteral("f.cpp:1: LeCodigo(7, nullptr)"), QStringLiteral("f.cpp:3: LeNome(1, 2, 0)")}));

    Consultas todas;
    QStringList arquivos;
    for (const bool programa : {true, false})
        for (QDirIterator it(programa ? fontes() : fontes() + QStringLiteral("/../tests"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                             QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString caminho = it.next();
            if (programa && caminho.endsWith(QStringLiteral(".h")))
                todas.insert(consultasDe(leTexto(caminho)));
            arquivos << caminho;
        }
    ASSERT_TRUE(todas.contains(QStringLiteral("BuscaIDContrato")));
    QStringList achadas;
    for (const QString& a : arquivos)
        if (!a.endsWith(QStringLiteral("test_RegraConsultou.cpp")))
            achadas += respostasJogadas(QDir(fontes()).relativeFilePath(a), leTexto(a), todas);
    EXPECT_TRUE(achadas.isEmpty()) << "A caller passes no place for a lookup's answer; pass a variable and decide what a failed "
                                      "read means there:\n"
                                   << achadas.join(u'\n').toStdString();
}

// ---- the silent reads ---------------------------------------------------------------------------------

// A function of a source file: its signature, the comment lines right above it, its body, and the
// 1-based line of its signature's first line.
struct Funcao {
    QString assinatura;
    QString comentario;
    QString corpo;
    int linha = 0;
    QString nome() const
    {
        static const QRegularExpression nome(QStringLiteral(R"(([A-Za-z_~][\w:]*)\s*\()"));
        const auto m = nome.match(assinatura);
        return m.hasMatch() ? m.captured(1) : assinatura.left(30);
    }
};

QVector<Funcao> funcoesDe(const QString& texto)
{
    QVector<Funcao> funcoes;
    const QStringList linhas = texto.split(u'\n');
    int inicio = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i] == u"{") {
            inicio = i;
            continue;
        }
        if (inicio < 0 || !linhas[i].startsWith(u'}'))
            continue;
        Funcao f;
        int j = inicio - 1;
        QStringList assinatura;
        for (; j >= 0; --j) {
            const QString l = linhas[j];
            const QString a = l.trimmed();
            if (a.isEmpty() || a.endsWith(u';') || l.startsWith(u'}') || a.startsWith(QStringLiteral("//")) || l.startsWith(u'#')
                || a.endsWith(u'{'))
                break;
            assinatura.prepend(l);
        }
        QStringList comentario;
        for (int k = j; k >= 0 && linhas[k].trimmed().startsWith(QStringLiteral("//")); --k)
            comentario.prepend(linhas[k]);
        f.assinatura = assinatura.join(u'\n');
        f.comentario = comentario.join(u'\n');
        f.corpo = linhas.mid(inicio + 1, i - inicio - 1).join(u'\n');
        f.linha = j + 2;
        funcoes.append(f);
        inicio = -1;
    }
    return funcoes;
}

// The text without its comments (blanked, so positions stay).
QString semComentarios(const QString& texto)
{
    static const QRegularExpression comentario(QStringLiteral(R"(//[^\n]*)"));
    QString codigo = texto;
    for (auto it = comentario.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        codigo.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
    }
    return codigo;
}

// The bodies of the catch blocks of a function's code.
QStringList blocosCatch(const QString& codigo)
{
    static const QRegularExpression captura(QStringLiteral(R"(\bcatch\s*\(([^)]*)\))"));
    QStringList blocos;
    for (auto it = captura.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        // A statement the database refused through the audited execution has been told already.
        if (m.captured(1).contains(QStringLiteral("GravacaoRecusada")))
            continue;
        const int abre = int(codigo.indexOf(u'{', m.capturedEnd()));
        if (abre < 0)
            continue;
        int nivel = 0, fim = abre;
        for (; fim < codigo.size(); ++fim) {
            if (codigo[fim] == u'{')
                ++nivel;
            else if (codigo[fim] == u'}' && --nivel == 0)
                break;
        }
        blocos << codigo.mid(abre + 1, fim - abre - 1);
    }
    return blocos;
}

// The functions of one source file that read the database and whose failure only reaches the log,
// "file:line: Function"; `contam` are the functions (of any file) that tell the user themselves, so
// that a catch calling one of them tells.
QStringList leiturasCaladas(const QString& arquivo, const QString& texto, const QSet<QString>& contam)
{
    static const QRegularExpression le(QStringLiteral(
        R"(\b(ConsultaPrimeiraLinha|openRecordset|openRecordsetWhole|getRows)\s*\(|\bLeLinhas\s*[<(]|\bdb::Command\b)"));
    static const QRegularExpression podeDizer(QStringLiteral(R"(\bbool\s*\*\s*consultou\b)"));
    static const QRegularExpression marca(QStringLiteral(R"(\bMarcaLeituraIncompleta\s*\()"));
    static const QRegularExpression sinal(
        QStringLiteral(R"(\b\w*(falh|Falh|[lL]id[oa]s?\b|naoLid|consultou|verific)\w*\s*=[^=])"));
    static const QRegularExpression descarta(QStringLiteral(R"((^|[;{}])\s*ConsultaPrimeiraLinha\s*\()"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression diz(QStringLiteral(
        R"(\b(MsgBox|falhaLeitura|MarcaLeituraIncompleta|Consultou)\s*\(|\bthrow\b|\breturn\s+(false|std::nullopt|-1|[\w:]*Falh\w*)\s*;)"
        R"(|\bok\s*=\s*false\b|\bgravou\s*=\s*false\b|\b(\w+\.)?(aviso|erro)\s*=[^=]|\b\w*(falh|Falh|[lL]id[oa]s?|naoLid|consultou|verific)\w*\s*=[^=])"));
    static const QRegularExpression razao(QStringLiteral("acts on nothing|could not ask"));
    QRegularExpression chamaQuemConta;
    if (!contam.isEmpty()) {
        QStringList nomes = contam.values();
        nomes.sort();
        chamaQuemConta.setPattern(QStringLiteral(R"(\b()") + nomes.join(u'|') + QStringLiteral(R"()\s*\()"));
    }
    QStringList achadas;
    for (const Funcao& f : funcoesDe(texto)) {
        const QString codigo = semComentarios(f.corpo);
        if (!le.match(codigo).hasMatch() || podeDizer.match(f.assinatura).hasMatch() || marca.match(codigo).hasMatch()
            || sinal.match(codigo).hasMatch() || razao.match(f.corpo + f.comentario).hasMatch())
            continue;
        bool calada = descarta.match(codigo).hasMatch();
        for (const QString& bloco : blocosCatch(codigo)) {
            if (bloco.trimmed().isEmpty() || diz.match(bloco).hasMatch()
                || (chamaQuemConta.isValid() && !contam.isEmpty() && chamaQuemConta.match(bloco).hasMatch()))
                continue;
            calada = true;
        }
        if (calada)
            achadas << arquivo + u':' + QString::number(f.linha) + QStringLiteral(": ") + f.nome();
    }
    return achadas;
}

// The functions that tell the user themselves (a message, a list's failed read, an unread window).
QSet<QString> quemConta(const QString& texto)
{
    static const QRegularExpression conta(QStringLiteral(R"(\b(MsgBox|falhaLeitura|MarcaLeituraIncompleta)\s*\()"));
    QSet<QString> nomes;
    for (const Funcao& f : funcoesDe(texto))
        if (conta.match(semComentarios(f.corpo)).hasMatch())
            nomes.insert(f.nome().section(QStringLiteral("::"), -1));
    return nomes;
}

TEST(RegraConsultou, TheSiblingRuleFindsAReadThatOnlyLogsItsFailureAndAcceptsTheOthers)
{
    const QString fonte = QStringLiteral(
        "long leNome(long id)\n{\n    long r = 0;\n    ConsultaPrimeiraLinha(cnLocal, sql(id), log, le);\n    return r;\n}\n\n"
        "void Janela::BuscaLista()\n{\n    try {\n        auto rs = c.openRecordset(sql);\n    } catch (const std::exception& e) {\n"
        "        GravaLog(x);\n    }\n}\n\n"
        "long leCodigo(long id, bool* consultou)\n{\n    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, s, l, f));\n}\n\n"
        "bool leTudo()\n{\n    const bool ok = ConsultaPrimeiraLinha(cnLocal, s, l, f);\n    return ok;\n}\n\n"
        "void Janela::BuscaOutra()\n{\n    try {\n        auto rs = c.openRecordset(sql);\n    } catch (const std::exception& e) {\n"
        "        avisa(e);\n    }\n    try {\n        rs->close();\n    } catch (...) {\n    }\n}\n\n"
        "void Janela::avisa(const std::exception& e)\n{\n    MsgBox(x);\n}\n\n"
        "// acts on nothing: the name is only shown.\nQString mostraNome(long id)\n{\n    ConsultaPrimeiraLinha(cnLocal, s, l, f);\n}\n\n"
        "void carrega()\n{\n    m_lido = ConsultaPrimeiraLinha(cnLocal, s, l, f);\n}\n\n"
        "void Janela::exclui()\n{\n    try {\n        auto rs = c.openRecordset(sql);\n    } catch (const GravacaoRecusada&) {\n"
        "        return;\n    } catch (const std::exception& e) {\n        r.aviso = x;\n    }\n}\n\n"
        "void Janela::calada()\n{\n    try {\n        auto rs = c.openRecordset(sql);\n    } catch (const GravacaoRecusada&) {\n"
        "        return;\n    } catch (const std::exception& e) {\n        GravaLog(x);\n    }\n}\n\n"
        "void semLeitura()\n{\n    try {\n        faz();\n    } catch (...) {\n        GravaLog(x);\n    }\n}\n");
    const QSet<QString> contam = quemConta(fonte);
    EXPECT_EQ(contam, (QSet<QString>{QStringLiteral("avisa")}));
    EXPECT_EQ(leiturasCaladas(QStringLiteral("f.cpp"), fonte, contam),
              (QStringList{QStringLiteral("f.cpp:1: leNome"), QStringLiteral("f.cpp:8: Janela::BuscaLista"),
                           QStringLiteral("f.cpp:68: Janela::calada")}));
}

// Window loaders that still only log a failed read (none now); their windows are to refuse their write
// action through the incomplete-read refusal, as every editor does. The rule holds them to this list:
// another one fails it, and one that stops being silent must leave it.
const QStringList kCarregadoresPorRecusar = {};

TEST(RegraConsultou, EveryReadThatOnlyLogsItsFailureSaysWhyOrCanSaySo)
{
    QSet<QString> contam;
    QMap<QString, QString> textos;
    const QDir raiz(fontes());
    for (QDirIterator it(fontes(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        const QString texto = leTexto(caminho);
        textos.insert(raiz.relativeFilePath(caminho), texto);
        contam.unite(quemConta(texto));
    }
    ASSERT_GT(textos.size(), 100);
    QStringList achadas;
    for (auto it = textos.cbegin(); it != textos.cend(); ++it)
        achadas += leiturasCaladas(it.key(), it.value(), contam);
    // Listed by file and name: the lines move.
    QStringList semLinha;
    for (const QString& a : std::as_const(achadas))
        semLinha << a.section(u':', 0, 0) + QStringLiteral(": ") + a.section(QStringLiteral(": "), 1);
    QStringList novas, saidas;
    for (int i = 0; i < achadas.size(); ++i)
        if (!kCarregadoresPorRecusar.contains(semLinha[i]))
            novas << achadas[i];
    for (const QString& c : kCarregadoresPorRecusar)
        if (!semLinha.contains(c))
            saidas << c;
    EXPECT_TRUE(novas.isEmpty()) << "A read only logs its failure; let it say \"could not ask\" (bool* consultou), tell the "
                                    "user, mark its window unread, or say why a failed read acts on nothing there:\n"
                                 << novas.join(u'\n').toStdString();
    EXPECT_TRUE(saidas.isEmpty()) << "No longer a silent read: take it off kCarregadoresPorRecusar:\n"
                                  << saidas.join(u'\n').toStdString();
}

} // namespace
