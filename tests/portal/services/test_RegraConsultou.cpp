// The rule of the lookups that answer a default when they could not ask (0, "", 1900-01-01: the same
// answer as "no row"): such a lookup takes `bool* consultou`, and a function that writes, charges,
// deletes or queues passes it to every one it calls, or says on the call's line (or the line above)
// why a failed read acts on nothing there ("acts on nothing: ..."). A function whose answers leave the
// program (a list the user may export, an export, a report, a queued e-mail, an ERP order) passes it
// to every one it calls, whatever its lines say. The rule reads the sources: the next caller that acts
// on a lookup without asking whether it could ask fails here, named by file and line.
//
// Its sibling, the rule of the silent reads: every function that reads the database and whose failure
// only reaches the log (a caught failure that tells nobody, a lookup's answer thrown away) can say
// "could not ask" to its caller (`bool* consultou`, a result or flag that says it), tells the user (a
// message, the list frame's failed read), marks its window unread (the incomplete-read refusal), or
// says above it or in it why a failed read acts on nothing ("acts on nothing: ...") or how it answers
// when it could not ask ("could not ask: ..."). A function reads when it sends a statement through the
// database layer's calls that hand back rows, or calls a function that reads: the rule draws them from
// the database layer's headers and follows the calls through the sources (a row reader, a cache, a
// combo filler read as their callers call them). A function whose answer reaches a list, an export, a
// report, an e-mail or an ERP order, directly or through the row builder its search calls, cannot
// excuse itself with "acts on nothing". The next read that only logs its failure fails here.
#include "CodigoFonte.h"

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

#include <algorithm>
#include <functional>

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

// Where the bracket opened at `abre` (a parenthesis or a brace) closes in `texto`; its size when it never
// does.
int fechamentoDe(const QString& texto, int abre)
{
    const QChar a = texto[abre];
    const QChar f = a == u'(' ? u')' : u'}';
    int nivel = 0, fim = abre;
    for (; fim < texto.size(); ++fim) {
        if (texto[fim] == a)
            ++nivel;
        else if (texto[fim] == f && --nivel == 0)
            break;
    }
    return fim;
}

// `texto` with the spans `trecho` gives blanked, so positions stay.
QString apaga(const QString& texto, const std::function<QList<QPair<int, int>>(const QString&)>& trecho)
{
    QString r = texto;
    for (const auto& [inicio, fim] : trecho(texto))
        if (fim > inicio)
            r.replace(inicio, fim - inicio, QString(fim - inicio, u' '));
    return r;
}

// The spans of `texto` that `padrao` matches, less `margem` characters at each end.
QList<QPair<int, int>> casamentos(const QString& texto, const QRegularExpression& padrao, int margem = 0)
{
    QList<QPair<int, int>> r;
    for (auto it = padrao.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        r.append({int(m.capturedStart()) + margem, int(m.capturedEnd()) - margem});
    }
    return r;
}

// The insides of the brackets that follow each match of `padrao` (which ends with the opening one).
QList<QPair<int, int>> interiores(const QString& texto, const QRegularExpression& padrao)
{
    QList<QPair<int, int>> r;
    for (auto it = padrao.globalMatch(texto); it.hasNext();) {
        const int abre = int(it.next().capturedEnd()) - 1;
        r.append({abre + 1, fechamentoDe(texto, abre)});
    }
    return r;
}

// A function of a source file: its signature, the comment lines right above it, its body, and the
// 1-based line of its signature's first line.
struct Funcao {
    QString assinatura;
    QString comentario;
    QString corpo;
    int linha = 0;
    int linhaCorpo = 0;  // 1-based line of the body's first line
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
        f.linhaCorpo = inicio + 2;
        funcoes.append(f);
        inicio = -1;
    }
    return funcoes;
}

// The text without its comments (blanked, so positions stay).
QString semComentarios(const QString& texto)
{
    static const QRegularExpression comentario(QStringLiteral(R"(//[^\n]*)"));
    return apaga(texto, [](const QString& t) { return casamentos(t, comentario); });
}

// The bodies of the catch blocks of a function's code.
// `depois` (when given) receives, for each block, the code that follows it in the function.
QStringList blocosCatch(const QString& codigo, QStringList* depois = nullptr)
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
        const int fim = fechamentoDe(codigo, abre);
        blocos << codigo.mid(abre + 1, fim - abre - 1);
        if (depois)
            *depois << codigo.mid(fim + 1);
    }
    return blocos;
}

// The text without what its string literals hold (blanked, so positions stay): a statement's text is
// no call.
QString semLiterais(const QString& texto)
{
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    return apaga(texto, [](const QString& t) { return casamentos(t, literal, 1); });
}

// The code without what its try blocks hold (blanked, so positions stay).
QString semTry(const QString& codigo)
{
    static const QRegularExpression tenta(QStringLiteral(R"(\btry\s*\{)"));
    return apaga(codigo, [](const QString& t) { return interiores(t, tenta); });
}

// ---- what reads: drawn from the database layer ---------------------------------------------------------

using fonte::EntradasBanco;
using fonte::entradasDe;

// What a function hands its caller: its return type as the signature writes it ("" for a constructor).
QString tipoDevolvido(const Funcao& f)
{
    const QString nome = f.nome();
    const QString a = semComentarios(f.assinatura).simplified();
    const int p = int(a.indexOf(nome + u'('));
    const int q = p < 0 ? int(a.indexOf(nome)) : p;
    if (q < 0)
        return {};
    QString t = a.left(q).trimmed();
    static const QRegularExpression qualificadores(
        QStringLiteral(R"(\[\[[^\]]*\]\]|\b(static|inline|virtual|explicit|constexpr|Q_INVOKABLE|friend|extern)\b)"));
    t.replace(qualificadores, QString());
    return t.simplified();
}

// Whether a function fills a value of its caller's: a parameter of a value type taken by reference,
// not const.
bool preencheValorDoChamador(const Funcao& f)
{
    static const QRegularExpression valorDoChamador(QStringLiteral(
        R"(^\s*(?:QString|long|int|short|double|bool|qint64|qlonglong|long long|QDateTime|QDate|QVariant|QStringList|QVector\s*<.*>)"
        R"(|QList\s*<.*>|QSet\s*<.*>|QMap\s*<.*>|QHash\s*<.*>)\s*&\s*\w+\s*(?:=.*)?$)"));
    static const QRegularExpression lista(QStringLiteral(R"(\((.*)\))"), QRegularExpression::DotMatchesEverythingOption);
    const auto m = lista.match(semComentarios(f.assinatura));
    int nivel = 0;
    QString parametro;
    for (const QChar c : (m.hasMatch() ? m.captured(1) : QString()) + u',') {
        nivel += c == u'<' || c == u'(' ? 1 : c == u'>' || c == u')' ? -1 : 0;
        if (c == u',' && nivel == 0) {
            if (valorDoChamador.match(parametro).hasMatch())
                return true;
            parametro.clear();
        } else {
            parametro += c;
        }
    }
    return false;
}

// Whether what a function returns is whether it could read: a bool, an optional, or a status beside the
// values it fills by reference.
bool respondeNoRetornoDe(const Funcao& f)
{
    static const QRegularExpression sinalDoTipo(QStringLiteral(R"(^(bool|std::optional\s*<.*>)$)"));
    const QString tipo = tipoDevolvido(f);
    return !tipo.isEmpty() && tipo != u"void" && (sinalDoTipo.match(tipo).hasMatch() || preencheValorDoChamador(f));
}

// One call in a function's code: `Qualificador::nome(`, `->nome(` / `.nome(` (a member of some object) or
// `nome(`; where it stands, and whether it is a whole statement whose result nobody takes.
struct ChamadaFeita {
    QString qualificador;
    QString nome;
    bool membro = false;
    bool descartada = false;
    int abre = 0;  // its argument list, between the parentheses at `abre` and `fecha`
    int fecha = 0;
    int argumentos = 0;
    // The functions of the map it is taken for (the caller left out), and whether it reaches a set when
    // all of them are in it (else when one is); filled by MapaLeituras::resolve.
    QVector<int> alvos;
    bool todas = false;
};

QVector<ChamadaFeita> chamadasFeitas(const QString& codigo)
{
    static const QRegularExpression chamada(
        QStringLiteral(R"((->|\.)?\s*(?:\b(\w+)\s*::\s*)?\b([A-Za-z_]\w*)\s*(?:<[\w:,\s*&]*>)?\s*\()"));
    static const QRegularExpression antesDeInstrucao(QStringLiteral(R"((^|[;{}:]|\belse|[^(]\)\s*\)?)\s*$)"));
    QVector<ChamadaFeita> r;
    for (auto it = chamada.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        ChamadaFeita c;
        c.membro = !m.captured(1).isEmpty();
        c.qualificador = m.captured(2);
        c.nome = m.captured(3);
        c.abre = int(m.capturedEnd()) - 1;
        c.fecha = fechamentoDe(codigo, c.abre);
        const QString lista = superficie(codigo.mid(c.abre + 1, c.fecha - c.abre - 1)).trimmed();
        c.argumentos = lista.isEmpty() ? 0 : int(lista.count(u',')) + 1;
        if (!c.membro) {
            const QString antes = codigo.mid(qMax(0, int(m.capturedStart()) - 60), int(m.capturedStart()) - qMax(0, int(m.capturedStart()) - 60));
            // A whole statement: after a statement, a block's brace, a label, `else` or an `if`'s condition,
            // and its value not taken after it: the call ends the statement.
            c.descartada = antesDeInstrucao.match(antes).hasMatch() && !antes.trimmed().endsWith(QStringLiteral("(void)"))
                           && !antes.trimmed().endsWith(u'=') && !antes.trimmed().endsWith(QStringLiteral("return"))
                           && codigo.mid(c.fecha + 1).trimmed().startsWith(u';');
        }
        r.append(c);
    }
    return r;
}

// Every function of the program (the database layer aside) and whether it reads: it calls one of the
// layer's entries that hand back rows, names a class of the layer whose object sends a statement, or
// calls a function that reads. A call is taken for the function it names as C++ would find it, as far
// as the text says: a call within a class's member first to that class's member, then to a free
// function of the same file, then to any free function of that name; `Q::f(` to Q's f; a member of some
// object (`x->f(`, `x.f(`) to the members of that name when every one of them reads (a virtual called
// through its base, such as a window's load, is no read of its caller).
//
// A read that fails raises (the layer's entries do); it leaves a function raised unless the function
// can say "could not ask" (`bool* consultou`) or catches it for good (a catch that does not throw
// again). A function meets a failed read when it sends a statement itself or calls one that lets the
// failure out: that is where the failure must be said.
struct MapaLeituras {
    EntradasBanco banco;
    QVector<Funcao> funcoes;
    QVector<QString> arquivos;              // relative to src, per function
    QVector<QString> codigos;               // without comments nor literals
    QVector<QVector<ChamadaFeita>> chamadas;
    QVector<bool> le;
    QVector<bool> direto;                   // sends a statement itself
    QVector<bool> propaga;                  // a failed read leaves it raised
    QVector<QVector<ChamadaFeita>> proprias; // its calls but those in what it hands to a function that catches
    QVector<bool> diretoProprio;            // sends a statement itself, outside what it so hands over
    QVector<QString> m_proprios;            // its code but what it so hands over
    QVector<bool> conta;                    // tells its user itself (a message, a list's failed read, an unread window)
    QVector<QVector<int>> chamados;         // per function: the functions its calls were taken for
    QVector<QVector<int>> chamadores;       // the reverse
    QHash<QString, QVector<int>> porNome;   // simple name -> functions
    QVector<bool> publica;                  // a free function other files call: in a header, or declared in its own
    QVector<int> maximo;                    // the arguments a call may pass at most
    QSet<QString> classesDefinidas;         // the classes whose members are defined

    static QString classeDe(const QString& nome) { return nome.contains(QStringLiteral("::")) ? nome.section(QStringLiteral("::"), 0, -2) : QString(); }
    static QString simples(const QString& nome) { return nome.section(QStringLiteral("::"), -1); }

    // The functions a call of function `de` is taken for, and whether it reads when one of them reads
    // (`todas` false) or only when all of them do.
    QVector<int> alvos(int de, const ChamadaFeita& c, bool& todas) const
    {
        todas = false;
        QVector<int> mesmas;
        for (int i : porNome.value(c.nome))
            if (c.argumentos <= maximo[i])
                mesmas << i;
        QVector<int> r;
        if (!c.qualificador.isEmpty()) {
            for (int i : mesmas)
                if (funcoes[i].nome().endsWith(c.qualificador + QStringLiteral("::") + c.nome))
                    r << i;
            if (r.isEmpty() && !classesDefinidas.contains(c.qualificador))
                for (int i : mesmas)
                    if (classeDe(funcoes[i].nome()).isEmpty() && publica[i])
                        r << i;
            return r;
        }
        if (c.membro) {
            todas = true;
            for (int i : mesmas)
                if (!classeDe(funcoes[i].nome()).isEmpty())
                    r << i;
            return r;
        }
        const QString classe = classeDe(funcoes[de].nome());
        if (!classe.isEmpty())
            for (int i : mesmas)
                if (classeDe(funcoes[i].nome()) == classe)
                    r << i;
        if (r.isEmpty())
            for (int i : mesmas)
                if (classeDe(funcoes[i].nome()).isEmpty() && arquivos[i] == arquivos[de])
                    r << i;
        if (r.isEmpty())
            for (int i : mesmas)
                if (classeDe(funcoes[i].nome()).isEmpty() && publica[i])
                    r << i;
        return r;
    }

    void monta(const QMap<QString, QString>& textos)
    {
        QStringList classes;
        for (const QString& c : banco.classes)
            classes << QStringLiteral(R"(\bdb::)") + c + QStringLiteral(R"(\b)");
        const QRegularExpression marca(classes.isEmpty() ? QStringLiteral("(?!)") : classes.join(u'|'));
        marcaBanco = marca;
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            for (const Funcao& f : funcoesDe(it.value())) {
                porNome[simples(f.nome())] << int(funcoes.size());
                funcoes << f;
                arquivos << it.key();
                codigos << semLiterais(semComentarios(f.corpo));
                if (!classeDe(f.nome()).isEmpty())
                    classesDefinidas.insert(classeDe(f.nome()).section(QStringLiteral("::"), -1));
            }
        const int n = int(funcoes.size());
        // How many arguments a call of each may pass at most: its parameters (fewer may take a default
        // its declaration gives).
        static const QRegularExpression lista(QStringLiteral(R"(\b[A-Za-z_~][\w:]*\s*\(((?:[^()]|\([^()]*\))*)\))"));
        maximo.resize(n);
        for (int i = 0; i < n; ++i) {
            const auto m = lista.match(funcoes[i].assinatura);
            const QString parametros = m.hasMatch() ? superficie(m.captured(1)).trimmed() : QString();
            const bool vazia = parametros.isEmpty() || parametros == u"void";
            maximo[i] = vazia ? 0 : int(parametros.count(u',')) + 1;
            if (parametros.contains(QStringLiteral("...")))
                maximo[i] = 1000;
        }
        // The names each header declares or defines a call of: a free function of the file the header
        // goes with is one other files call.
        static const QRegularExpression nomeChamado(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
        QHash<QString, QSet<QString>> declarados;
        publica.resize(n);
        for (int i = 0; i < n; ++i) {
            const QString& a = arquivos[i];
            if (!a.endsWith(QStringLiteral(".cpp"))) {
                publica[i] = true;
                continue;
            }
            const QString cabecalho = a.chopped(4) + QStringLiteral(".h");
            if (!declarados.contains(cabecalho)) {
                QSet<QString>& nomes = declarados[cabecalho];
                for (auto it = nomeChamado.globalMatch(semComentarios(textos.value(cabecalho))); it.hasNext();)
                    nomes.insert(it.next().captured(1));
            }
            publica[i] = declarados.value(cabecalho).contains(simples(funcoes[i].nome()));
        }
        chamadas.resize(n);
        le.fill(false, n);
        chamados.resize(n);
        chamadores.resize(n);
        for (int i = 0; i < n; ++i) {
            chamadas[i] = chamadasFeitas(codigos[i]);
            resolve(i, chamadas[i]);
            le[i] = marca.match(codigos[i]).hasMatch();
            for (const ChamadaFeita& c : std::as_const(chamadas[i])) {
                if (banco.chamadas.contains(c.nome))
                    le[i] = true;
                for (int a : c.alvos)
                    if (!chamados[i].contains(a)) {
                        chamados[i] << a;
                        chamadores[a] << i;
                    }
            }
        }
        direto = le;
        fechamento(le, [](int) { return true; }, chamadas);
        static const QRegularExpression diz(QStringLiteral(R"(\b(MsgBox|falhaLeitura|MarcaLeituraIncompleta)\s*\()"));
        conta.resize(n);
        for (int i = 0; i < n; ++i)
            conta[i] = diz.match(codigos[i]).hasMatch();
        static const QRegularExpression podeDizer(QStringLiteral(R"(\bbool\s*\*\s*consultou\b)"));
        static const QRegularExpression lancaDeNovo(QStringLiteral(R"(\bthrow\b)"));
        QVector<bool> deixaSair(n);
        for (int i = 0; i < n; ++i) {
            const QStringList blocos = blocosCatch(codigos[i]);
            // The last catch is the outermost one (an inner one that throws again hands over to it).
            deixaSair[i] = !podeDizer.match(funcoes[i].assinatura).hasMatch()
                           && (blocos.isEmpty() || lancaDeNovo.match(blocos.last()).hasMatch());
        }
        // What a function hands to one that catches its failure (a list's search, a lookup's reader) is
        // read there: only the rest of its code meets a failed read.
        static const QRegularExpression recebeCodigo(QStringLiteral(R"(\bstd::function\s*<|^\s*template\b)"));
        // ... or hands it on to one that does.
        QVector<bool> manipula(n);
        for (int i = 0; i < n; ++i)
            manipula[i] = !deixaSair[i] && recebeCodigo.match(funcoes[i].assinatura).hasMatch();
        fechamento(manipula, [&](int i) { return recebeCodigo.match(funcoes[i].assinatura).hasMatch(); }, chamadas, false);
        // A function that hands its read to one that tells the user (a list's fill) tells too.
        QVector<bool> contaAoManipular(n);
        for (int i = 0; i < n; ++i)
            contaAoManipular[i] = manipula[i] && conta[i];
        fechamento(contaAoManipular, [&](int i) { return manipula[i]; }, chamadas, false);
        for (int i = 0; i < n; ++i)
            for (const ChamadaFeita& c : std::as_const(chamadas[i]))
                if (!c.alvos.isEmpty() && std::all_of(c.alvos.cbegin(), c.alvos.cend(), [&](int k) { return contaAoManipular[k]; }))
                    conta[i] = true;
        proprias.resize(n);
        diretoProprio.resize(n);
        m_proprios.resize(n);
        for (int i = 0; i < n; ++i) {
            QString proprio = codigos[i];
            for (const ChamadaFeita& c : std::as_const(chamadas[i]))
                if (!c.alvos.isEmpty() && std::all_of(c.alvos.cbegin(), c.alvos.cend(), [&](int k) { return manipula[k]; })
                    && c.fecha > c.abre)
                    proprio.replace(c.abre + 1, c.fecha - c.abre - 1, QString(c.fecha - c.abre - 1, u' '));
            proprias[i] = chamadasFeitas(proprio);
            resolve(i, proprias[i]);
            m_proprios[i] = proprio;
            diretoProprio[i] = marca.match(proprio).hasMatch()
                               || std::any_of(proprias[i].cbegin(), proprias[i].cend(),
                                              [&](const ChamadaFeita& c) { return banco.chamadas.contains(c.nome); });
        }
        // A catch stops only what its try holds: a read outside every try leaves the function raised
        // whatever its catches do.
        QVector<QVector<ChamadaFeita>> foraDoTry(n);
        QVector<bool> diretoFora(n);
        QVector<bool> podeSair(n);
        for (int i = 0; i < n; ++i) {
            const QString fora = semTry(m_proprios[i]);
            foraDoTry[i] = chamadasFeitas(fora);
            resolve(i, foraDoTry[i]);
            diretoFora[i] = marca.match(fora).hasMatch()
                            || std::any_of(foraDoTry[i].cbegin(), foraDoTry[i].cend(),
                                           [&](const ChamadaFeita& c) { return banco.chamadas.contains(c.nome); });
            podeSair[i] = !podeDizer.match(funcoes[i].assinatura).hasMatch();
        }
        propaga.resize(n);
        const auto alcancaPropaga = [&](int i, const QVector<ChamadaFeita>& cs) {
            return std::any_of(cs.cbegin(), cs.cend(), [&](const ChamadaFeita& c) { return alcanca(i, c, propaga); });
        };
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (int i = 0; i < n; ++i) {
                if (propaga[i] || !podeSair[i])
                    continue;
                const bool fora = diretoFora[i] || alcancaPropaga(i, foraDoTry[i]);
                const bool dentro = deixaSair[i] && (diretoProprio[i] || alcancaPropaga(i, proprias[i]));
                if (fora || dentro)
                    propaga[i] = mudou = true;
            }
        }
    }


    // Grows `conjunto` to every function (that `admite`) with a call that reaches it, until it holds.
    // `entradas` false: only through the calls of functions of `conjunto`, not the layer's own entries.
    template <class Admite>
    void fechamento(QVector<bool>& conjunto, Admite admite, const QVector<QVector<ChamadaFeita>>& porFuncao, bool entradas = true)
    {
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (int i = 0; i < conjunto.size(); ++i) {
                if (conjunto[i] || !admite(i))
                    continue;
                for (const ChamadaFeita& c : porFuncao[i]) {
                    if ((entradas || !banco.chamadas.contains(c.nome)) && alcanca(i, c, conjunto)) {
                        conjunto[i] = mudou = true;
                        break;
                    }
                }
            }
        }
    }

    // Takes the calls of function `de` for the functions they name.
    void resolve(int de, QVector<ChamadaFeita>& cs) const
    {
        for (ChamadaFeita& c : cs) {
            c.alvos = alvos(de, c, c.todas);
            c.alvos.removeAll(de);
        }
    }

    // Whether a call (resolved) is a call of the layer's entries or of a function of `conjunto`.
    bool alcanca(int, const ChamadaFeita& c, const QVector<bool>& conjunto) const
    {
        if (banco.chamadas.contains(c.nome))
            return true;
        if (c.alvos.isEmpty())
            return false;
        const auto em = [&](int i) { return bool(conjunto[i]); };
        return c.todas ? std::all_of(c.alvos.cbegin(), c.alvos.cend(), em) : std::any_of(c.alvos.cbegin(), c.alvos.cend(), em);
    }

    // Whether a call of function `de` reads.
    bool leChamada(int de, const ChamadaFeita& c) const { return alcanca(de, c, le); }
    bool respondeNoRetorno(int i) const { return respondeNoRetornoDe(funcoes[i]); }

    // Whether function `i` reads outside what it wires to a signal (connect's arguments).
    bool leSemConexoes(int i) const
    {
        static const QRegularExpression conecta(QStringLiteral(R"(\bconnect\s*\()"));
        const QString codigo = apaga(codigos[i], [](const QString& t) { return interiores(t, conecta); });
        QVector<ChamadaFeita> cs = chamadasFeitas(codigo);
        resolve(i, cs);
        return marcaBanco.match(codigo).hasMatch() || std::any_of(cs.cbegin(), cs.cend(), [&](const ChamadaFeita& c) { return leChamada(i, c); });
    }
    QRegularExpression marcaBanco;   // the layer's classes whose object sends a statement

    // The first call of function `i` through which a failed read reaches it.
    QString quemFalha(int i) const
    {
        for (const ChamadaFeita& c : proprias[i])
            if (alcanca(i, c, propaga))
                return c.nome;
        return QStringLiteral("a statement");
    }

    // Whether a failed read may reach function `i` raised: it sends a statement, or calls a function that
    // lets the failure out, outside what it hands to a function that catches.
    bool recebeFalha(int i) const
    {
        return diretoProprio[i]
               || std::any_of(proprias[i].cbegin(), proprias[i].cend(), [&](const ChamadaFeita& c) { return alcanca(i, c, propaga); });
    }

    // Whether a call of function `de` reads and answers whether it could: a function that reads and
    // returns a bool, which a failed read sets false, and tells nobody itself (the answer of one that
    // told its user is its caller's to keep or leave; one that says "could not ask" through `consultou`
    // answers something else with its bool).
    bool respondeSeLeu(int de, const ChamadaFeita& c) const
    {
        if (!leChamada(de, c))
            return false;
        static const QRegularExpression podeDizer(QStringLiteral(R"(\bbool\s*\*\s*consultou\b)"));
        for (int i : c.alvos)
            if (le[i] && !conta[i] && !propaga[i] && respondeNoRetorno(i) && !podeDizer.match(funcoes[i].assinatura).hasMatch())
                return true;
        return false;
    }

    // Whether what function `i` answers reaches a list, an export, a report, an e-mail or an ERP order:
    // a function that does so calls it, or calls the function that calls it and hands its answer on (a
    // search and the row builder it calls for each row).
    bool chegaASaida(int i) const;

    // Whether what function `i` answers is written, sent or shown: by the function itself, by a caller,
    // or by the caller of a caller that hands it on.
    bool usaResposta(int i) const;
};

// The source files under `raiz` by their path relative to it, database layer aside.
QMap<QString, QString> textosDoPrograma(const QString& raiz, bool cabecalhos)
{
    QMap<QString, QString> textos;
    const QDir dir(raiz);
    QStringList filtros{QStringLiteral("*.cpp")};
    if (cabecalhos)
        filtros << QStringLiteral("*.h");
    for (QDirIterator it(raiz, filtros, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        const QString relativo = dir.relativeFilePath(caminho);
        if (!relativo.startsWith(QStringLiteral("core/db/")))
            textos.insert(relativo, leTexto(caminho));
    }
    return textos;
}

// The map of the program's sources, made once for the run.
const MapaLeituras& mapaDoPrograma()
{
    static const MapaLeituras mapa = [] {
        MapaLeituras m;
        QStringList cabecalhos;
        for (QDirIterator it(fontes() + QStringLiteral("/core/db"), {QStringLiteral("*.h")}, QDir::Files); it.hasNext();)
            cabecalhos << leTexto(it.next());
        m.banco = entradasDe(cabecalhos);
        m.monta(textosDoPrograma(fontes(), true));
        return m;
    }();
    return mapa;
}

// Where a function's answers leave the program: it fills a list the user may export, exports, builds
// or prints a report, queues an e-mail or hands an order to the ERP.
bool sai(const QString& texto)
{
    // What a function wires to a button (connect) runs when the button is pressed, not as its answer.
    static const QRegularExpression conecta(QStringLiteral(R"(\bconnect\s*\()"));
    const QString codigo = apaga(texto, [](const QString& t) { return interiores(t, conecta); });
    static const QRegularExpression saida(QStringLiteral(
        R"(\b(setNumeroRegistros|preenche|recarrega|recarregaCom|buscaLista|ExportaGridCSV|GeraArquivoCSV|VisualizaRelatorio)"
        R"(|GravaPDFRelatorio|ImprimeRelatorio|PoeEmailnaTabela|GeraOVBaaN)\s*\(|\b(QSaveFile|ExcelFile|Relatorio)\b)"));
    return saida.match(codigo).hasMatch();
}

bool MapaLeituras::chegaASaida(int i) const
{
    // A function that returns nothing, and fills nothing of its caller's, hands no answer up.
    static const QRegularExpression nadaDevolve(QStringLiteral(R"((^|\s)void\s+[\w:]+\s*\()"));
    static const QRegularExpression preencheDoChamador(QStringLiteral(R"((?<!const )\b[\w:<>]+\s*&\s*\w+\s*[,)=])"));
    const auto nadaEntrega = [&](int k) {
        return nadaDevolve.match(funcoes[k].assinatura).hasMatch() && !preencheDoChamador.match(funcoes[k].assinatura).hasMatch();
    };
    if (nadaEntrega(i))
        return false;
    for (int j : chamadores[i]) {
        if (sai(codigos[j]))
            return true;
        if (nadaEntrega(j))
            continue;
        for (int k : chamadores[j])
            if (sai(codigos[k]))
                return true;
    }
    return false;
}

bool age(const QString& corpo);
bool mostra(const QString& texto);

bool MapaLeituras::usaResposta(int i) const
{
    static const QRegularExpression nadaDevolve(QStringLiteral(R"((^|\s)void\s+[\w:]+\s*\()"));
    static const QRegularExpression preencheDoChamador(QStringLiteral(R"((?<!const )\b[\w:<>]+\s*&\s*\w+\s*[,)=])"));
    const auto usa = [&](int k) { return age(codigos[k]) || sai(codigos[k]) || mostra(codigos[k]); };
    const auto nadaEntrega = [&](int k) {
        return nadaDevolve.match(funcoes[k].assinatura).hasMatch() && !preencheDoChamador.match(funcoes[k].assinatura).hasMatch();
    };
    if (usa(i))
        return true;
    for (int j : chamadores[i]) {
        if (usa(j))
            return true;
        if (nadaEntrega(j))
            continue;
        for (int k : chamadores[j])
            if (usa(k))
                return true;
    }
    return false;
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

// What shows an answer to the user: a control's text, a list's entry, a title, a box.
bool mostra(const QString& texto)
{
    static const QRegularExpression conecta(QStringLiteral(R"(\bconnect\s*\()"));
    const QString codigo = apaga(texto, [](const QString& t) { return interiores(t, conecta); });
    static const QRegularExpression mostrando(QStringLiteral(
        R"(\b(setText|setPlainText|DefineTexto|PoeTextoControle|addItem|addItems|AdicionaItem|InsereItem|setWindowTitle|setTitle)"
        R"(|setCurrentIndex|setChecked|setValue|MsgBox|setToolTip)\s*\()"));
    return mostrando.match(codigo).hasMatch();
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
        const int fim = fechamentoDe(texto, int(m.capturedEnd()) - 1);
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
    for (const Funcao& f : funcoesDe(texto)) {
        // Comments say nothing to the rule.
        const QString codigo = semComentarios(f.corpo);
        if (!age(codigo) && !sai(codigo) && !mostra(codigo))
            continue;
        for (const Chamada& k : chamadasDe(codigo, chamada)) {
            // Its own arguments, not those of a call inside them: the last one is `consultou`.
            const QString proprios = superficie(k.argumentos).trimmed();
            const int passados = proprios.isEmpty() ? 0 : int(proprios.count(u',')) + 1;
            // The answer handed back in a variable the function never reads again is thrown away.
            static const QRegularExpression variavel(QStringLiteral(R"(^&\s*(\w+)$)"));
            const QString ultimo = proprios.mid(proprios.lastIndexOf(u',') + 1).trimmed();
            const auto v = variavel.match(ultimo);
            if (passados >= consultas.value(k.nome)) {
                // A member or a parameter of the caller's keeps the answer for others to read.
                const bool local = v.hasMatch()
                                   && QRegularExpression(QStringLiteral(R"(\bbool\s+)") + v.captured(1) + QStringLiteral(R"(\b)"))
                                          .match(codigo.left(k.inicio))
                                          .hasMatch();
                if (!local || QRegularExpression(QStringLiteral(R"(\b)") + v.captured(1) + QStringLiteral(R"(\b)"))
                                  .match(codigo.mid(k.fim))
                                  .hasMatch())
                    continue;
            }
            // A caller that writes, sends or shows the answer: no excuse holds, a failed read may not
            // stand in for the answer.
            const int linha = int(codigo.left(k.inicio).count(u'\n'));
            achadas << arquivo + u':' + QString::number(f.linhaCorpo + linha) + QStringLiteral(": ") + k.nome + u'('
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
        "        ApagaTudo(id);\n}\n"
        "void lista(long id)\n{\n    // acts on nothing: a cell of the list\n    m_linhas[0].nome = LeNome(id);\n"
        "    GridEX1->setNumeroRegistros(1);\n}\n"
        "void exporta(long id)\n{\n    if (!ExportaGridCSV(*GridEX1, LeNome(id, QString(), &leu)))\n        return;\n}\n"
        "Janela::Janela(long id)\n{\n    connect(b, &X::clicked, this, [this] { ExportaGridCSV(*GridEX1, QString()); });\n"
        "    // acts on nothing: the title only\n    setWindowTitle(LeNome(id));\n    ExecutaSQL(sql(id));\n}\n");
    EXPECT_EQ(violacoes(QStringLiteral("f.cpp"), fonte, consultas).join(u'|').toStdString(),
              "f.cpp:3: LeCodigo(id)|f.cpp:9: LeNome(id)|f.cpp:17: LeNome(id)|f.cpp:18: LeNome(id, QString())|"
              "f.cpp:26: LeNome(id, QStringLiteral(\"a, b\"))|f.cpp:27: LeCodigo(LeCodigo(id, &consultou))|f.cpp:33: LeNome(id)|f.cpp:45: LeNome(id)");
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

// The functions of the map that read the database and whose failure only reaches the log, "file:line:
// Function"; `contam` are the functions (of any file) that tell the user themselves, so that a catch
// calling one of them tells.
QStringList leiturasCaladas(const MapaLeituras& mapa, const QSet<QString>& contam, QStringList* porques = nullptr)
{
    static const QRegularExpression podeDizer(QStringLiteral(R"(\bbool\s*\*\s*consultou\b)"));
    static const QRegularExpression marca(QStringLiteral(R"(\bMarcaLeituraIncompleta\s*\()"));
    static const QRegularExpression sinal(
        QStringLiteral(R"(\b\w*(falh|Falh|[lL]id[oa]s?\b|naoLid|consultou|verific)\w*\s*=[^=])"));
    static const QRegularExpression descarta(QStringLiteral(R"((^|[;{}])\s*ConsultaPrimeiraLinha\s*\()"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression diz(QStringLiteral(
        R"(\b(MsgBox|falhaLeitura|MarcaLeituraIncompleta|Consultou)\s*\(|\bComoLido\s*\(\s*false\b|\bthrow\b)"
        R"(|\breturn\s+(false|std::nullopt|-1|[\w:]*Falh\w*)\s*;|\bok\s*=\s*false\b|\bgravou\s*=\s*false\b|\b(\w+\.)?(aviso|erro)\s*=[^=]|\b\w*(falh|Falh|[lL]id[oa]s?|naoLid|consultou|verific)\w*\s*=[^=])"));
    static const QRegularExpression razao(QStringLiteral("acts on nothing|could not ask"));
    static const QRegularExpression comoResponde(QStringLiteral("could not ask"));
    static const QRegularExpression contaDepois(QStringLiteral(R"(\b(MsgBox|falhaLeitura)\s*\()"));
    // The function's next answer after the block says it failed.
    static const QRegularExpression respondeDepois(QStringLiteral(R"(^[^;{}]*(?:[;{}][^;{}]*)*?\breturn\s+(false|std::nullopt|-1|[\w:]*Falh\w*)\s*;)"));
    QRegularExpression chamaQuemConta;
    if (!contam.isEmpty()) {
        QStringList nomes = contam.values();
        nomes.sort();
        chamaQuemConta.setPattern(QStringLiteral(R"(\b()") + nomes.join(u'|') + QStringLiteral(R"()\s*\()"));
    }
    QStringList achadas;
    for (int i = 0; i < mapa.funcoes.size(); ++i) {
        const Funcao& f = mapa.funcoes[i];
        const QString codigo = semComentarios(f.corpo);
        // A read's answer thrown away: a lookup's, or the "could" of a function that answers it.
        QString porque;
        if (mapa.le[i] && descarta.match(codigo).hasMatch())
            porque = QStringLiteral("drops a lookup's answer");
        for (const ChamadaFeita& c : mapa.chamadas[i])
            if (porque.isEmpty() && c.descartada && mapa.respondeSeLeu(i, c))
                porque = QStringLiteral("drops what ") + c.nome + QStringLiteral(" answers");
        bool calada = !porque.isEmpty();
        const bool recebe = mapa.recebeFalha(i);
        if (!recebe && !calada)
            continue;
        if (podeDizer.match(f.assinatura).hasMatch() || marca.match(codigo).hasMatch() || sinal.match(codigo).hasMatch())
            continue;
        // "acts on nothing" holds only for an answer that stays in the window; "could not ask" says how
        // the function answers, which its callers then read.
        const QString razoes = f.corpo + f.comentario;
        if (comoResponde.match(razoes).hasMatch() || (razao.match(razoes).hasMatch() && !mapa.usaResposta(i)))
            continue;
        QStringList depois;
        const QStringList blocos = recebe ? blocosCatch(codigo, &depois) : QStringList();
        for (int b = 0; b < blocos.size(); ++b) {
            const QString& bloco = blocos[b];
            // Told in the block, by a function it calls, or below it (a flag the block left unset).
            if (bloco.trimmed().isEmpty() || diz.match(bloco).hasMatch()
                || (chamaQuemConta.isValid() && !contam.isEmpty() && chamaQuemConta.match(bloco).hasMatch())
                || contaDepois.match(depois[b]).hasMatch() || respondeDepois.match(depois[b]).hasMatch())
                continue;
            if (!calada)
                porque = QStringLiteral("a catch that only logs what ") + mapa.quemFalha(i) + QStringLiteral(" raises: ")
                         + bloco.simplified().left(80);
            calada = true;
        }
        if (!calada)
            continue;
        achadas << mapa.arquivos[i] + u':' + QString::number(f.linha) + QStringLiteral(": ") + f.nome();
        if (porques)
            *porques << achadas.last() + QStringLiteral(" (") + porque + u')';
    }
    return achadas;
}

// The functions that tell the user themselves (a message, a list's failed read, an unread window) or
// keep the failure for their window to tell (a flag that says it).
QSet<QString> quemConta(const MapaLeituras& mapa)
{
    static const QRegularExpression conta(QStringLiteral(
        R"(\b(MsgBox|falhaLeitura|MarcaLeituraIncompleta)\s*\(|\b\w*(falh|Falh|naoLid)\w*\s*=\s*true\b)"));
    QSet<QString> nomes;
    for (int i = 0; i < mapa.funcoes.size(); ++i)
        if (conta.match(mapa.codigos[i]).hasMatch())
            nomes.insert(MapaLeituras::simples(mapa.funcoes[i].nome()));
    return nomes;
}

// The database layer of the examples below: a connection whose recordset hands back rows and whose
// execute() only runs, a procedure call whose execute() hands back rows, and the recordset itself.
const QString kBancoExemplo = QStringLiteral(
    "class Connection {\npublic:\n    bool execute(const QString& sql);\n    std::unique_ptr<Recordset> openRecordset(const QString& sql);\n"
    "    std::unique_ptr<Recordset> openRecordsetWhole(const QString& sql) { return openRecordset(sql)->readAll(); }\n"
    "};\n\nclass Command {\npublic:\n    std::unique_ptr<Recordset> execute();\n};\n\n"
    "class Recordset {\npublic:\n    std::unique_ptr<Recordset> readAll(int limite = -1);\n};\n");

MapaLeituras mapaDe(const QMap<QString, QString>& textos)
{
    MapaLeituras m;
    m.banco = entradasDe({kBancoExemplo});
    m.monta(textos);
    return m;
}

TEST(RegraConsultou, WhatReadsIsDrawnFromTheDatabaseLayerAndFollowedThroughTheCalls)
{
    const EntradasBanco banco = entradasDe({kBancoExemplo});
    EXPECT_EQ(banco.chamadas, (QSet<QString>{QStringLiteral("openRecordset"), QStringLiteral("openRecordsetWhole")}));
    EXPECT_EQ(banco.classes, (QStringList{QStringLiteral("Command")}));

    const MapaLeituras m = mapaDe({{QStringLiteral("a.cpp"),
                                    QStringLiteral("QVector<QVariant> LeLinhas(const QString& sql)\n{\n    return c->openRecordset(sql)->rows();\n}\n\n"
                                                   "void Janela::Form_Load()\n{\n    lista = LeLinhas(QStringLiteral(\"SELECT x(1)\"));\n}\n\n"
                                                   "void Outra::Form_Load()\n{\n    titulo = QStringLiteral(\"x\");\n}\n\n"
                                                   "void Forms::carrega(Form* f)\n{\n    f->Form_Load();\n}\n\n"
                                                   "void Janela::procedimento()\n{\n    db::Command cmd(*cn, QStringLiteral(\"p\"));\n}\n\n"
                                                   "void Janela::grava()\n{\n    (void)c->execute(sql);\n}\n\n"
                                                   "void Janela::Form_Activate()\n{\n    Form_Load();\n    m_quadro->recarregaTudo();\n}\n\n"
                                                   "void Forms::load(Form* f)\n{\n    carrega(f);\n}\n")},
                                   {QStringLiteral("a.h"), QStringLiteral("QVector<QVariant> LeLinhas(const QString& sql);\n")},
                                   {QStringLiteral("b.cpp"),
                                    QStringLiteral("void Quadro::recarregaTudo()\n{\n    quadro::LeLinhas(sql);\n}\n\n"
                                                   "// LeLinhas(\"a\") is no call\nvoid Quadro::titulo()\n{\n    rotulo->setText(QStringLiteral(\"LeLinhas(\"));\n}\n\n"
                                                   "// Of this file alone: no other file's call of the same name is this one.\n"
                                                   "void carrega()\n{\n    c->openRecordset(s);\n}\n")}});
    QStringList leem;
    for (int i = 0; i < m.funcoes.size(); ++i)
        if (m.le[i])
            leem << m.funcoes[i].nome();
    leem.sort();
    EXPECT_EQ(leem, (QStringList{QStringLiteral("Janela::Form_Activate"), QStringLiteral("Janela::Form_Load"),
                                 QStringLiteral("Janela::procedimento"), QStringLiteral("LeLinhas"), QStringLiteral("Quadro::recarregaTudo"),
                                 QStringLiteral("carrega")}));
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
        "void semLeitura()\n{\n    try {\n        faz();\n    } catch (...) {\n        GravaLog(x);\n    }\n}\n\n"
        "bool ConsultaPrimeiraLinha(Conexao c, const QString& s, const QString& l, Leitor f)\n{\n    try {\n"
        "        f(*c->openRecordset(s));\n    } catch (const std::exception& e) {\n        GravaLog(l);\n        return false;\n    }\n"
        "    return true;\n}\n");
    // A row reader that raises, the fillers that call it, the callers that leave a filler's answer, and
    // the lookups a list takes its cells from.
    const QString indireta = QStringLiteral(
        "QVector<QVariant> LeLinhasPortal(const QString& sql)\n{\n    return c->openRecordset(sql)->rows();\n}\n\n"
        "void PreencheDona(QWidget* f)\n{\n    try {\n        const auto l = LeLinhasPortal(sql);\n    } catch (const std::exception& e) {\n"
        "        GravaLog(x);\n    }\n}\n\n"
        "bool PreencheGrupos(QWidget* f)\n{\n    try {\n        const auto l = LeLinhasPortal(sql);\n    } catch (const std::exception& e) {\n"
        "        GravaLog(x);\n        return false;\n    }\n    return true;\n}\n\n"
        "void Janela::Form_Load()\n{\n    PreencheGrupos(this);\n    if (x)\n        PreencheGrupos(this);\n}\n\n"
        "void Outra::Form_Load()\n{\n    m_grupos = PreencheGrupos(this);\n    // The groups are told by the save.\n"
        "    (void)PreencheGrupos(this);\n    if (PreencheGrupos(this))\n        mostra();\n}\n\n"
        "// acts on nothing: the name is a cell of the list only.\nQString nomePonto(long id)\n{\n"
        "    QString r;\n    ConsultaPrimeiraLinha(cnWeb, s, l, f);\n    return r;\n}\n\n"
        "// acts on nothing: the name only titles the window.\nQString nomeJanela(long id)\n{\n"
        "    QString r;\n    ConsultaPrimeiraLinha(cnWeb, s, l, f);\n    return r;\n}\n\n"
        "Linha linhaDoPonto(long id)\n{\n    Linha l;\n    l.nome = nomePonto(id);\n    return l;\n}\n\n"
        "void Lista::Busca()\n{\n    m_linhas << linhaDoPonto(1);\n    grid->setNumeroRegistros(1);\n}\n\n"
        "void Lista::Form_Activate()\n{\n    setWindowTitle(nomeJanela(1));\n    Busca();\n}\n");
    const MapaLeituras m = mapaDe({{QStringLiteral("f.cpp"), fonte},
                                   {QStringLiteral("f.h"), QStringLiteral("bool ConsultaPrimeiraLinha(Conexao c, const QString& s, const QString& l, Leitor f);\n")},
                                   {QStringLiteral("g.cpp"), indireta}});
    const QSet<QString> contam = quemConta(m);
    EXPECT_EQ(contam, (QSet<QString>{QStringLiteral("avisa")}));
    EXPECT_EQ(leiturasCaladas(m, contam).join(u'|').toStdString(),
              "f.cpp:1: leNome|f.cpp:8: Janela::BuscaLista|f.cpp:68: Janela::calada|g.cpp:6: PreencheDona|g.cpp:26: Janela::Form_Load|"
              "g.cpp:43: nomePonto|g.cpp:51: nomeJanela");
}

// Where a failed read arrives and how a function says it: a read outside every try leaves a function
// raised whatever its catches do; a failure told after its catch, or answered false there, is said; the
// answer of a function that tells its user itself, or says "could not ask" through `consultou`, is its
// caller's to leave, while one of a function that only answers false is not. A failure answered after
// the catch by a value that says it failed is said too.
TEST(RegraConsultou, AFailureIsSaidWhereItArrives)
{
    const QString fonte = QStringLiteral(
        "QVector<QVariant> leLinhas(const QString& sql)\n{\n    auto rs = c->openRecordset(sql);\n    try {\n        rs->close();\n"
        "    } catch (...) {\n    }\n    return {};\n}\n\n"
        "void preenche()\n{\n    try {\n        leLinhas(s);\n    } catch (const std::exception& e) {\n        GravaLog(x);\n    }\n}\n\n"
        "void preencheEAvisa()\n{\n    bool gravou = false;\n    try {\n        leLinhas(s);\n        gravou = true;\n"
        "    } catch (const std::exception& e) {\n        GravaLog(x);\n    }\n    if (!gravou)\n        MsgBox(y);\n}\n\n"
        "bool guarda()\n{\n    try {\n        leLinhas(s);\n        return true;\n    } catch (const std::exception& e) {\n"
        "        GravaLog(x);\n    }\n    return false;\n}\n\n"
        "bool avisa()\n{\n    try {\n        leLinhas(s);\n    } catch (const std::exception& e) {\n        MsgBox(x);\n"
        "        return false;\n    }\n    return true;\n}\n\n"
        "bool leCom(long id, bool* consultou)\n{\n    return Consultou(consultou, leLinhas(s).isEmpty());\n}\n\n"
        "void janela()\n{\n    avisa();\n    leCom(1, &c);\n    guarda();\n}\n\n"
        "Passo passo()\n{\n    try {\n        leLinhas(s);\n        return Passo::Enviado;\n    } catch (const std::exception& e) {\n"
        "        GravaLog(x);\n    }\n    return Passo::Falhou;\n}\n");
    const MapaLeituras m = mapaDe({{QStringLiteral("h.cpp"), fonte}});
    EXPECT_EQ(leiturasCaladas(m, quemConta(m)), (QStringList{QStringLiteral("h.cpp:11: preenche"), QStringLiteral("h.cpp:60: janela")}));
}

// Window loaders that still only log a failed read (none now); their windows are to refuse their write
// action through the incomplete-read refusal, as every editor does. The rule holds them to this list:
// another one fails it, and one that stops being silent must leave it.
const QStringList kCarregadoresPorRecusar = {};

TEST(RegraConsultou, EveryReadThatOnlyLogsItsFailureSaysWhyOrCanSaySo)
{
    const MapaLeituras& mapa = mapaDoPrograma();
    ASSERT_GT(mapa.funcoes.size(), 1000);
    // The rule reads what it should: the readers the program calls are drawn, not named.
    for (const char* nome : {"LeLinhasPortal", "RetornaNomeEmpresa", "RetornaNomeProdutoOP", "PreencheCboCondPgto",
                             "PreencheCboEmpresaDona", "ConsultaPrimeiraLinha"}) {
        const QVector<int> definicoes = mapa.porNome.value(QLatin1String(nome));
        EXPECT_TRUE(std::any_of(definicoes.cbegin(), definicoes.cend(), [&](int i) { return mapa.le[i]; })) << nome;
    }
    QStringList porques;
    const QStringList achadas = leiturasCaladas(mapa, quemConta(mapa), &porques);
    // Listed by file and name: the lines move.
    QStringList semLinha;
    for (const QString& a : achadas)
        semLinha << a.section(u':', 0, 0) + QStringLiteral(": ") + a.section(QStringLiteral(": "), 1);
    QStringList novas, saidas;
    for (int i = 0; i < achadas.size(); ++i)
        if (!kCarregadoresPorRecusar.contains(semLinha[i]))
            novas << porques[i];
    for (const QString& c : kCarregadoresPorRecusar)
        if (!semLinha.contains(c))
            saidas << c;
    EXPECT_TRUE(novas.isEmpty()) << "A read only logs its failure; let it say \"could not ask\" (bool* consultou), tell the "
                                    "user, mark its window unread, or say why a failed read acts on nothing there (not "
                                    "where its answer reaches a list, an export, a report, an e-mail or the ERP):\n"
                                 << novas.join(u'\n').toStdString();
    EXPECT_TRUE(saidas.isEmpty()) << "No longer a silent read: take it off kCarregadoresPorRecusar:\n"
                                  << saidas.join(u'\n').toStdString();
}

} // namespace

namespace {

// ---- the readers ----------------------------------------------------------------------------------

// The types of the program that say a failure themselves: an enum with a value, or a record with a
// member, named for it (Falhou, Recusada, erro, aviso, lida...).
QSet<QString> tiposQueDizemFalha(const QMap<QString, QString>& textos)
{
    static const QRegularExpression tipo(QStringLiteral(R"(\b(?:enum\s+class|enum|struct|class)\s+(\w+)[^;{]*\{)"));
    static const QRegularExpression falha(QStringLiteral(
        R"(\b\w*(Falh|falh|Erro|erro|Recus|recus|NaoLid|naoLid|Aviso|aviso|[lL]id[oa]s?\b|Excluid|NaoEncontr|SemLinha|Desconhec)\w*\b)"));
    QSet<QString> r;
    for (const QString& texto : textos) {
        const QString codigo = semComentarios(texto);
        for (auto it = tipo.globalMatch(codigo); it.hasNext();) {
            const auto m = it.next();
            const int abre = int(m.capturedEnd()) - 1;
            if (falha.match(codigo.mid(abre, fechamentoDe(codigo, abre) - abre)).hasMatch())
                r.insert(m.captured(1));
        }
    }
    return r;
}

// The readers that hand their caller a value without its failure: functions that read (drawn from the
// database layer, through every call) and return a value, or fill their caller's by reference, whose
// failure reaches the caller neither in the signature (`bool* consultou`; a bool, an optional, a
// status beside the values filled by reference, a result type that names its failure; a named
// failure value it returns) nor raised. "file:line: Function (what it hands over)".
QStringList leitoresSemFalha(const MapaLeituras& mapa, const QSet<QString>& tiposComFalha)
{
    static const QRegularExpression podeDizer(QStringLiteral(R"(\bbool\s*\*\s*\w+|\bQString\s*[*&]\s*erro\b)"));
    static const QRegularExpression sinalDoTipo(QStringLiteral(R"(^(bool|std::optional\s*<.*>|.*\*)$)"));
    static const QRegularExpression lanca(QStringLiteral(R"(\bthrow\b)"));
    static const QRegularExpression devolveFalha(QStringLiteral(
        R"((?:\breturn\b[^;]*|=\s*)\b\w*(Falh|falh|NaoGerad|Erro|Recus|NaoLid|SemLeitura|Desconhec)\w*\b|\breturn\s+-1\s*;)"
        R"(|\b\w*(falh|Falh|[lL]id[oa]s?\b|naoLid)\w*\s*=\s*(false|true)\b)"));
    // A message that says what could not be read.
    static const QRegularExpression devolveAviso(QStringLiteral(R"x(\breturn\b[^;]*"[^"]*(?:[Nn]ão foi possível|não pôde|não puderam))x"));
    static const QRegularExpression palavra(QStringLiteral(R"(\w+)"));
    // What raises: a function that throws without catching, and one that calls it without catching.
    const int n = int(mapa.funcoes.size());
    QVector<bool> levanta(n);
    QVector<bool> semCatch(n);
    static const QRegularExpression captura(QStringLiteral(R"(\bcatch\b)"));
    for (int i = 0; i < n; ++i) {
        semCatch[i] = !captura.match(mapa.codigos[i]).hasMatch();
        levanta[i] = semCatch[i] && lanca.match(mapa.codigos[i]).hasMatch();
    }
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (int i = 0; i < n; ++i) {
            if (levanta[i] || !semCatch[i])
                continue;
            for (const ChamadaFeita& c : mapa.chamadas[i])
                if (!c.alvos.isEmpty() && std::all_of(c.alvos.cbegin(), c.alvos.cend(), [&](int k) { return levanta[k]; })) {
                    levanta[i] = mudou = true;
                    break;
                }
        }
    }
    QStringList r;
    for (int i = 0; i < mapa.funcoes.size(); ++i) {
        if (!mapa.le[i])
            continue;
        const Funcao& f = mapa.funcoes[i];
        const QString tipo = tipoDevolvido(f);
        const bool devolve = !tipo.isEmpty() && tipo != u"void";
        const bool preenche = preencheValorDoChamador(f);
        if (!devolve && !preenche)
            continue;
        if (podeDizer.match(f.assinatura).hasMatch() || (devolve && sinalDoTipo.match(tipo).hasMatch()) || (devolve && preenche))
            continue;
        if (mapa.propaga[i] || levanta[i] || devolveFalha.match(mapa.codigos[i]).hasMatch()
            || devolveAviso.match(semComentarios(f.corpo)).hasMatch() || f.nome() == u"main")
            continue;
        // Says, above it or in it, what it answers when it could not ask (an answer no row gives).
        if ((f.comentario + f.corpo).contains(QStringLiteral("could not ask:")))
            continue;
        // What it wires to a signal runs when the signal comes, not as its answer.
        if (!mapa.leSemConexoes(i))
            continue;
        bool tipoDiz = false;
        for (auto it = palavra.globalMatch(tipo); it.hasNext();)
            if (tiposComFalha.contains(it.next().captured(0)))
                tipoDiz = true;
        if (tipoDiz)
            continue;
        r << mapa.arquivos[i] + u':' + QString::number(f.linha) + QStringLiteral(": ") + f.nome() + QStringLiteral(" (")
                 + (devolve ? tipo : QStringLiteral("by reference")) + u')';
    }
    return r;
}

// The shapes that hand a caller a failed read as an ordinary answer, each made to fail the rules: a
// lookup's answer kept and folded into the no-row value (`return leu ? r : QString()`), a status
// answer thrown away (a dropped number), an "acts on nothing" excuse on a lookup whose caller writes,
// and a caller that writes after passing `consultou` it never reads; beside them the forms that pass.
TEST(RegraConsultou, AReaderGivesItsFailureToItsCallerAndTheShapesThatHideItFail)
{
    const QString fonte = QStringLiteral(
        "bool ConsultaPrimeiraLinha(Conexao c, const QString& s, const QString& l, Leitor f)\n{\n    try {\n"
        "        f(*c->openRecordset(s));\n    } catch (const std::exception& e) {\n        GravaLog(l);\n        return false;\n    }\n"
        "    return true;\n}\n\n"
        "QString leNome(long id)\n{\n    QString r;\n    const bool leu = ConsultaPrimeiraLinha(cnLocal, s, l, f);\n"
        "    return leu ? r : QString();\n}\n\n"
        "QString leNomeDizendo(long id, bool* consultou)\n{\n    QString r;\n    const bool leu = ConsultaPrimeiraLinha(cnLocal, s, l, f);\n"
        "    return Consultou(consultou, leu) ? r : QString();\n}\n\n"
        "long leDados(long id, QString& codigo)\n{\n    const bool ok = ConsultaPrimeiraLinha(cnLocal, s, l, f);\n"
        "    return ok ? 0 : -1;\n}\n\n"
        "void Janela::mostraDados()\n{\n    QString c;\n    leDados(1, c);\n    rotulo->setText(c);\n}\n\n"
        "void Janela::mostraDadosBem()\n{\n    QString c;\n    rotulo->setText(leDados(1, c) == 0 ? c : ComoLido(false, c));\n}\n\n"
        "// acts on nothing: the name is only shown.\nQString nomeDe(long id)\n{\n    QString r;\n    ConsultaPrimeiraLinha(cnLocal, s, l, f);\n"
        "    return r;\n}\n\n"
        "void Janela::grava()\n{\n    ExecutaSQL(sql(nomeDe(1)));\n}\n\n"
        "long numeroLevantando(long id)\n{\n    long r = 0;\n    if (!ConsultaPrimeiraLinha(cnLocal, s, l, f))\n"
        "        throw db::DbError(x);\n    return r;\n}\n\n"
        "// could not ask: 0, which is no number (numbers start at 1).\nlong proximoNumero()\n{\n    long r = 0;\n"
        "    ConsultaPrimeiraLinha(cnLocal, s, l, f);\n    return r;\n}\n");
    const MapaLeituras m = mapaDe({{QStringLiteral("f.cpp"), fonte},
                                   {QStringLiteral("f.h"), QStringLiteral("bool ConsultaPrimeiraLinha(Conexao c, const QString& s, const QString& l, Leitor f);\n")}});
    // The folded ternary and the lookup whose excuse does not hold hand their failure to nobody.
    EXPECT_EQ(leitoresSemFalha(m, {}).join(u'|').toStdString(), "f.cpp:12: leNome (QString)|f.cpp:46: nomeDe (QString)");
    // The dropped number, and the excuse a writing caller voids, are silent reads.
    QStringList porques;
    QStringList caladas;
    for (const QString& c : leiturasCaladas(m, quemConta(m), &porques))
        caladas << c.section(QStringLiteral(": "), 1);
    caladas.sort();
    EXPECT_EQ(caladas.join(u'|').toStdString(), "Janela::mostraDados|nomeDe") << porques.join(u'\n').toStdString();

    // A caller that writes after passing `consultou` that it never reads, excuse or not.
    const Consultas consultas = consultasDe(QStringLiteral("long LeCodigo(long id, bool* consultou);\n"));
    const QString chamadores = QStringLiteral(
        "void grava()\n{\n    bool leu = true;\n    // acts on nothing: the code only titles the window.\n"
        "    const long c = LeCodigo(1, &leu);\n    ExecutaSQL(sql(c));\n}\n\n"
        "void gravaBem()\n{\n    bool leu = true;\n    const long c = LeCodigo(1, &leu);\n    if (leu)\n        ExecutaSQL(sql(c));\n}\n\n"
        "void mostra()\n{\n    bool leu = true;\n    rotulo->setText(QString::number(LeCodigo(1, &leu)));\n}\n\n"
        "void guarda()\n{\n    rotulo->setText(QString::number(LeCodigo(1, &m_lido)));\n}\n");
    EXPECT_EQ(violacoes(QStringLiteral("g.cpp"), chamadores, consultas).join(u'|').toStdString(),
              "g.cpp:5: LeCodigo(1, &leu)|g.cpp:20: LeCodigo(1, &leu)");
}

// Every reader of the program gives its failure to its caller.
TEST(RegraConsultou, EveryReaderGivesItsFailureToItsCaller)
{
    const MapaLeituras& mapa = mapaDoPrograma();
    // The rule reads what it should: the readers named by the faults it was made for are drawn, and
    // say their failure now.
    for (const char* nome : {"getInscricaoMunicipal", "RetornaEmpresaDona", "leListaNomes", "BuscaDadosSAPEmpresa"}) {
        const QVector<int> definicoes = mapa.porNome.value(QLatin1String(nome));
        EXPECT_TRUE(std::any_of(definicoes.cbegin(), definicoes.cend(), [&](int i) { return mapa.le[i]; })) << nome;
    }
    const QStringList achadas = leitoresSemFalha(mapa, tiposQueDizemFalha(textosDoPrograma(fontes(), true)));
    EXPECT_TRUE(achadas.isEmpty()) << "A function reads the database and hands its caller a value without saying when it could "
                                      "not read: give it `bool* consultou` (or an answer that says so, or let it raise), or say "
                                      "above it what it answers when it could not ask (\"could not ask: ...\", an answer no row "
                                      "gives):\n"
                                   << achadas.join(u'\n').toStdString();
}

} // namespace
