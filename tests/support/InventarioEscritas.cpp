#include "InventarioEscritas.h"
#include "CodigoFonte.h"

#include <QDir>
#include <algorithm>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The calls that write: the audited execution and the portal queue (an action's owed share among it:
// DevePortal, PortalDaAcao::deve), a statement run straight on a connection, a prepared bulk
// statement, a stored procedure, a record editor's save, and the queues of tasks, gateway commands,
// occurrences, e-mails and current-account movements.
const QRegularExpression& escrita()
{
    static const QRegularExpression r(QStringLiteral(
        R"(\b(ExecutaSQL|ExecutaSQL_Web|ExecutaOuFalha|RegravaRegistro|MarcaTarefa\w*|PoeEmailnaTabela|InsereOcorrencia\w*)"
        R"(|WrRegs|IncluiContaCorrente|DevePortal|ExecutaGuardado)\s*\(|(\.|->)(execute|deve)\s*\(|\bdb::prepare\s*\(|\bdb::Command\b)"));
    return r;
}

// The text with every comment and every string or character literal made blank (line breaks kept), so
// that what is left is code, line for line.
QString soCodigo(const QString& texto)
{
    QString r = texto;
    const int n = int(r.size());
    int i = 0;
    auto branco = [&](int de, int ate) {
        for (int k = de; k < ate && k < n; ++k)
            if (r[k] != u'\n')
                r[k] = u' ';
    };
    while (i < n) {
        const QChar c = r[i];
        const QChar d = i + 1 < n ? r[i + 1] : QChar();
        if (c == u'/' && d == u'/') {
            int f = i;
            while (f < n && r[f] != u'\n')
                ++f;
            branco(i, f);
            i = f;
        } else if (c == u'/' && d == u'*') {
            const int f = int(r.indexOf(QStringLiteral("*/"), i + 2));
            const int fim = f < 0 ? n : f + 2;
            branco(i, fim);
            i = fim;
        } else if (c == u'R' && d == u'"' && (i == 0 || !(r[i - 1].isLetterOrNumber() || r[i - 1] == u'_'))) {
            const int abre = int(r.indexOf(u'(', i + 2));
            if (abre < 0) {
                ++i;
                continue;
            }
            const QString fecho = u')' + r.mid(i + 2, abre - i - 2) + u'"';
            const int f = int(r.indexOf(fecho, abre));
            const int fim = f < 0 ? n : f + int(fecho.size());
            branco(i + 1, fim);
            i = fim;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && r[i - 1].isDigit()))) {
            int f = i + 1;
            while (f < n && r[f] != c && r[f] != u'\n') {
                if (r[f] == u'\\')
                    ++f;
                ++f;
            }
            branco(i + 1, f);
            i = f + 1;
        } else {
            ++i;
        }
    }
    return r;
}

// A line that opens a block at the left margin which is not a function body.
bool abreOutroBloco(const QString& linha)
{
    static const QRegularExpression outro(
        QStringLiteral(R"(^(namespace|class|struct|enum|union|extern|template\s*<[^>]*>\s*(class|struct))\b)"));
    return outro.match(linha).hasMatch();
}

// The function a signature names: the name (with its qualifiers) before its first parenthesis.
QString nomeDaAssinatura(const QString& assinatura)
{
    static const QRegularExpression nome(QStringLiteral(R"(([A-Za-z_~][\w:~]*(?:operator\W+)?)\s*\()"));
    const auto m = nome.match(assinatura);
    return m.hasMatch() ? m.captured(1) : assinatura.simplified();
}

struct Corpo {
    int assinatura = 0; // first line of the signature
    int inicio = 0;     // the line that opens the body
    int fim = 0;        // the line that closes it
    QString nome;
};

// The function bodies of a code text: a body opens at a line holding "{" alone (its signature in the
// lines above it) or at a line at the left margin that ends with "{" (a registration taking a lambda),
// and closes at the next line that begins with "}".
QList<Corpo> corposDe(const QStringList& linhas)
{
    QList<Corpo> corpos;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        Corpo c;
        if (l.trimmed() == u"{" && !l.startsWith(u' ')) {
            int j = i - 1;
            QString assinatura;
            while (j >= 0) {
                const QString t = linhas[j].trimmed();
                if (t.isEmpty() || t.endsWith(u';') || t.startsWith(u'}') || t.startsWith(u'#') || t.endsWith(u'{'))
                    break;
                assinatura = linhas[j] + u' ' + assinatura;
                --j;
            }
            c.assinatura = j + 1;
            c.nome = nomeDaAssinatura(assinatura);
        } else if (!l.isEmpty() && !l[0].isSpace() && l[0] != u'#' && l[0] != u'}' && l.trimmed().endsWith(u'{')
                   && !abreOutroBloco(l) && l.contains(u'(')) {
            c.assinatura = i;
            c.nome = nomeDaAssinatura(l);
        } else {
            continue;
        }
        c.inicio = i;
        int f = i + 1;
        while (f < linhas.size() && !linhas[f].startsWith(u'}'))
            ++f;
        c.fim = f;
        corpos << c;
        i = f;
    }
    return corpos;
}

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

QString RaizFontes()
{
    // This file's path as compiled: absolute, or (a compiler cache that rewrites paths) relative to the
    // build folder, the one above the test program's.
    QString arquivo = QStringLiteral(__FILE__);
    if (QFileInfo(arquivo).isRelative())
        arquivo = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(QStringLiteral("../") + arquivo);
    return QDir::cleanPath(QFileInfo(arquivo).absoluteDir().filePath(QStringLiteral("../../src")));
}

namespace {

// The functions of a source text whose body holds a call `chamada` matches; with `deUmaLinha`, also a
// function written whole on one line at the left margin ("QString Quadro::exporta() { return ...; }").
QStringList lugaresQueChamam(const QString& caminho, const QString& texto, const QRegularExpression& chamada, bool deUmaLinha = false)
{
    const QStringList linhas = soCodigo(texto).split(u'\n');
    QStringList lugares;
    for (const Corpo& c : corposDe(linhas))
        if (chamada.match(linhas.mid(c.inicio + 1, c.fim - c.inicio - 1).join(u'\n')).hasMatch()
            || (c.assinatura == c.inicio && chamada.match(linhas[c.inicio]).hasMatch()))
            lugares << caminho + u':' + c.nome;
    static const QRegularExpression umaLinha(QStringLiteral(R"(^[A-Za-z_][^;{]*\)[^;{]*\{.*\}\s*$)"));
    for (int i = 0; deUmaLinha && i < linhas.size(); ++i)
        if (umaLinha.match(linhas[i]).hasMatch() && chamada.match(linhas[i]).hasMatch())
            lugares << caminho + u':' + nomeDaAssinatura(linhas[i]);
    lugares.removeDuplicates();
    return lugares;
}

} // namespace

QStringList LugaresDoTexto(const QString& caminho, const QString& texto) { return lugaresQueChamam(caminho, texto, escrita()); }

QStringList EscritasSemLugar(const QString& caminho, const QString& texto)
{
    const QStringList linhas = soCodigo(texto).split(u'\n');
    QVector<bool> coberta(linhas.size(), false);
    for (const Corpo& c : corposDe(linhas))
        for (int k = c.assinatura; k <= c.fim && k < linhas.size(); ++k)
            coberta[k] = true;
    // A declaration of one of the writing functions themselves: a type (an attribute before it), then
    // the name.
    static const QRegularExpression declaracao(QStringLiteral(R"(^\s*(?:\[\[\w+\]\]\s*)?(?:[\w:<>,]+[\s&*]+)+$)"));
    static const QRegularExpression palavraDeCodigo(QStringLiteral(R"(\b(return|co_return|else|case|do)[\s&*]*$)"));
    QStringList achadas;
    for (int i = 0; i < linhas.size(); ++i) {
        if (coberta[i])
            continue;
        for (auto it = escrita().globalMatch(linhas[i]); it.hasNext();) {
            const auto m = it.next();
            const QString antes = linhas[i].left(m.capturedStart());
            if (declaracao.match(antes).hasMatch() && !palavraDeCodigo.match(antes).hasMatch())
                continue;
            achadas << caminho + u':' + QString::number(i + 1) + QStringLiteral(": ") + linhas[i].trimmed();
            break;
        }
    }
    return achadas;
}

namespace {

// The places of every source file of a tree, as `doTexto` draws them from one file, sorted.
QStringList lugaresDaArvore(const QString& raiz, const std::function<QStringList(const QString&, const QString&)>& doTexto)
{
    QStringList lugares;
    const QDir base(raiz);
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString arquivo = it.next();
        lugares += doTexto(base.relativeFilePath(arquivo), leTexto(arquivo));
    }
    lugares.sort();
    lugares.removeDuplicates();
    return lugares;
}

} // namespace

QStringList LugaresQueChamam(const QString& raiz, const QRegularExpression& chamada)
{
    return lugaresDaArvore(raiz, [&chamada](const QString& caminho, const QString& texto) {
        return lugaresQueChamam(caminho, texto, chamada, true);
    });
}

QStringList LugaresDeEscrita(const QString& raiz) { return lugaresDaArvore(raiz, LugaresDoTexto); }

QList<Abridor> AbridoresDoTexto(const QString& caminho, const QString& texto, const QStringList& formularios)
{
    // The windows a body names: a form's name as a literal, what the registry or the one way a road opens
    // a window is handed, the dispatcher, and the editor a dispatcher's registration names.
    static const QRegularExpression janela(QStringLiteral(
        R"re("(frm\w+)"|Forms::(?:get<\w+>|load)\(\s*(?:QStringLiteral\(|QLatin1String\()?\s*"?(\w+)|\b(AbreEditorRegistro)\s*\()re"
        R"re(|\bCarregaJanela(?:Livre|Nova)(?:<\w+>)?\(\s*(?:QStringLiteral\(|QLatin1String\()?\s*"?(\w+)|\bREGISTRA_EDITOR\(\s*\w+\s*,\s*(\w+))re"));
    // What it hands the window: a call of its Recebe*/Define* (straight, by name through the meta-object
    // or a helper), a property, a member set straight, a box's text (set on the box or through the
    // routines that fill a box whole, DefineTexto*).
    static const QRegularExpression entrega(QStringLiteral(
        R"re(->((?:Recebe|Define)\w*)\s*\(|"((?:Recebe|Define)\w*)"|setProperty\(\s*"(\w+)"|invokeMethod\(\s*\w+\s*,\s*"(\w+)"|defineTexto\(\s*\w+\s*,\s*"(\w+)"|->((?:txt|lbl|cbo|chk)\w+)->set\w+\(|"((?:txt|lbl|cbo|chk)[A-Z]\w*)"|->((?!txt|lbl|cbo|chk)[a-z]\w*)\s*=(?!=)|\bDefineTexto\w*\(\s*\w+->((?:txt|lbl|cbo|chk)\w+)\s*,)re"));
    const QStringList cruas = texto.split(u'\n');
    QList<Abridor> r;
    for (const Corpo& c : corposDe(soCodigo(texto).split(u'\n'))) {
        const QString corpo = cruas.mid(c.inicio, c.fim - c.inicio + 1).join(u'\n');
        // A window's own members and constructor fill its own boxes: not an opener.
        const QStringList partes = c.nome.split(QStringLiteral("::"));
        const QString classe = partes.size() > 1 ? partes.first() : QString();
        if (partes.size() > 1 && partes.first() == partes.last())
            continue;
        QStringList janelas, entregues;
        for (auto it = janela.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            const QString nome = m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4) + m.captured(5);
            // A literal "frm..." that names no registered form is a frame of the window's own.
            if (nome != classe && (m.captured(1).isEmpty() || formularios.contains(nome)))
                janelas << nome;
        }
        for (auto it = entrega.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            const QString prefixo = !m.captured(3).isEmpty() ? QStringLiteral("property ") : !m.captured(5).isEmpty() || !m.captured(6).isEmpty() || !m.captured(7).isEmpty() || !m.captured(9).isEmpty() ? QStringLiteral("box ") : !m.captured(8).isEmpty() ? QStringLiteral("member ") : QString();
            entregues << prefixo + m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4) + m.captured(5) + m.captured(6) + m.captured(7) + m.captured(8) + m.captured(9);
        }
        if (janelas.isEmpty() || entregues.isEmpty())
            continue;
        janelas.removeDuplicates();
        janelas.sort();
        entregues.removeDuplicates();
        entregues.sort();
        r << Abridor{caminho + u':' + c.nome, janelas, entregues, corpo};
    }
    return r;
}

QList<Abridor> AbridoresDeJanelas(const QString& raiz, const QStringList& formularios)
{
    QList<Abridor> r;
    const QDir base(raiz);
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString arquivo = it.next();
        r += AbridoresDoTexto(base.relativeFilePath(arquivo), leTexto(arquivo), formularios);
    }
    std::sort(r.begin(), r.end(), [](const Abridor& a, const Abridor& b) { return a.lugar < b.lugar; });
    return r;
}

namespace {

// A function of the sources as the keys' scan reads it.
struct FuncaoFonte {
    QString arquivo;
    QString classe;       // "frmContatos" for frmContatos::RecebeIdEmpresa; "" for a free function
    QString nome;         // "RecebeIdEmpresa"
    QString corpo;        // its code, literals emptied, signature included
    QString corpoTextos;  // the same with the literals kept
    QStringList parametros, tipos;
    // The calls it makes: "foo" (of its own class, else a free function), "Classe::foo", "->foo" (on
    // another object).
    QSet<QString> chamadas;
    bool escreve = false;
};

struct IndiceFontes {
    QList<FuncaoFonte> funcoes;
    QString cabecalhos; // every header's code, literals kept
    QMap<QString, QString> textos; // each .cpp's text, by path under src/
};

// The functions of the sources, and which of them write: a write of the inventory in the body, or a
// call, by name, of a function that writes.
const IndiceFontes& indiceFontes(const QString& raiz)
{
    static QMap<QString, IndiceFontes> cache;
    if (cache.contains(raiz))
        return cache[raiz];
    IndiceFontes& r = cache[raiz];
    static const QRegularExpression chamada(QStringLiteral(R"((->|\.|\b\w+::)?\s*\b([A-Za-z_]\w*)\s*\()"));
    static const QRegularExpression palavra(QStringLiteral(R"(^(if|for|while|switch|return|sizeof|catch|static_cast|const_cast|reinterpret_cast|Q_ARG|QStringLiteral|QLatin1String)$)"));
    const QDir base(raiz);
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString arquivo = it.next();
        const QString texto = leTexto(arquivo);
        if (arquivo.endsWith(QLatin1String(".h"))) {
            r.cabecalhos += fonte::codigoDe(texto, true) + u'\n';
            continue;
        }
        const QString relativo = base.relativeFilePath(arquivo);
        r.textos.insert(relativo, texto);
        const QString codigo = fonte::codigoDe(texto);
        const QStringList comTextos = fonte::codigoDe(texto, true).split(u'\n');
        for (const fonte::Funcao& f : fonte::funcoesDe(relativo, codigo)) {
            FuncaoFonte ff;
            ff.arquivo = relativo;
            ff.nome = f.nome;
            ff.corpo = f.corpo;
            ff.corpoTextos = comTextos.mid(f.primeiraLinha - 1, int(f.corpo.count(u'\n')) + 1).join(u'\n');
            const qsizetype chave = f.corpo.indexOf(u'{');
            const QString assinatura = f.corpo.left(chave);
            const qsizetype abre = assinatura.indexOf(u'(');
            if (abre < 0)
                continue;
            static const QRegularExpression qualificado(QStringLiteral(R"((\w+)::~?\w+\s*$)"));
            if (const auto m = qualificado.match(assinatura.left(abre)); m.hasMatch())
                ff.classe = m.captured(1);
            for (QString p : fonte::argumentos(fonte::entreParenteses(assinatura, abre))) {
                p = p.section(u'=', 0, 0).trimmed();
                static const QRegularExpression nomeFinal(QStringLiteral(R"(^(.*[\s&*])(\w+)$)"));
                const auto m = nomeFinal.match(p);
                ff.parametros << (m.hasMatch() ? m.captured(2) : QString());
                ff.tipos << (m.hasMatch() ? m.captured(1).trimmed() : p);
            }
            const QString miolo = f.corpo.mid(chave);
            for (auto c = chamada.globalMatch(miolo); c.hasNext();) {
                const auto m = c.next();
                const QString n = m.captured(2);
                if (palavra.match(n).hasMatch())
                    continue;
                const QString antes = m.captured(1);
                ff.chamadas.insert(antes.isEmpty() ? n : antes.endsWith(QLatin1String("::")) ? antes + n : QStringLiteral("->") + n);
            }
            ff.escreve = escrita().match(miolo).hasMatch();
            r.funcoes << ff;
        }
    }
    // A call names a function: "foo" one of its own class, else a free one; "Classe::foo" that one;
    // "->foo" the only function of that name (a name several classes define is no call it can tell).
    QMap<QString, int> definicoes;
    for (const FuncaoFonte& f : r.funcoes)
        ++definicoes[f.nome];
    QSet<QString> escrevem; // "Classe::foo", "::foo" for a free function
    const auto chave = [](const FuncaoFonte& f) { return f.classe + QStringLiteral("::") + f.nome; };
    for (const FuncaoFonte& f : r.funcoes)
        if (f.escreve)
            escrevem.insert(chave(f));
    QSet<QString> unicosQueEscrevem;
    const auto chamaQuemEscreve = [&](const FuncaoFonte& f) {
        for (const QString& c : f.chamadas) {
            if (c.startsWith(QLatin1String("->"))) {
                if (unicosQueEscrevem.contains(c.mid(2)))
                    return true;
            } else if (c.contains(QLatin1String("::"))) {
                if (escrevem.contains(c))
                    return true;
            } else if (escrevem.contains(f.classe + QStringLiteral("::") + c) || escrevem.contains(QStringLiteral("::") + c)) {
                return true;
            }
        }
        return false;
    };
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const QString& e : escrevem)
            if (definicoes.value(e.section(QStringLiteral("::"), -1)) == 1)
                unicosQueEscrevem.insert(e.section(QStringLiteral("::"), -1));
        for (FuncaoFonte& f : r.funcoes)
            if (!f.escreve && chamaQuemEscreve(f)) {
                f.escreve = true;
                mudou = true;
                escrevem.insert(chave(f));
            }
    }
    return r;
}

bool inteiro(const QString& tipo)
{
    static const QRegularExpression r(QStringLiteral(R"(\b(long|int|short|qlonglong|qint64|qint32|qint16)\b)"));
    return r.match(tipo).hasMatch() && !tipo.contains(u'*');
}

bool literal(const QString& valor)
{
    static const QRegularExpression r(QStringLiteral(R"(^\s*-?\d+[lL]?\s*$)"));
    return r.match(valor).hasMatch();
}

// Whether `codigo` names `membro` as a value (in a statement's text, an argument, a value given): a
// member only compared ("m_acao == 1", "m_id > 0") or only set names nothing.
bool nomeia(const QString& codigo, const QString& membro)
{
    const QRegularExpression uso(QStringLiteral("\\b") + membro + QStringLiteral("\\b"));
    static const QRegularExpression comparaDepois(QStringLiteral(R"(^\s*(==|!=|<=|>=|<(?!<)|>(?!>)|=(?!=)))"));
    static const QRegularExpression comparaAntes(QStringLiteral(R"((==|!=|<=|>=|[^<-]<|[^->]>|!)\s*$)"));
    for (auto it = uso.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() > 0 && (codigo[m.capturedStart() - 1] == u'.' || codigo.mid(m.capturedStart() - 2, 2) == QLatin1String("->")))
            continue; // another object's member of the same name
        if (comparaDepois.match(codigo.mid(m.capturedEnd(), 4)).hasMatch() || comparaAntes.match(codigo.mid(qMax<qsizetype>(0, m.capturedStart() - 4), qMin<qsizetype>(4, m.capturedStart()))).hasMatch())
            continue;
        return true;
    }
    return false;
}

// The values `codigo` hands under `item` (a member call straight or by name, a property, a member set),
// one list per hand-over, in the order of the arguments.
QList<QStringList> chamadasEntregues(const QString& codigo, const QString& item)
{
    QList<QStringList> r;
    const auto doArgumento = [](QString a) {
        a = a.trimmed();
        static const QRegularExpression qarg(QStringLiteral(R"(^Q_ARG\s*\(([^,]*),(.*)\)$)"));
        static const QRegularExpression variante(QStringLiteral(R"(^QVariant(?:::fromValue<[^>]*>)?\s*\((.*)\)$)"));
        if (const auto m = qarg.match(a); m.hasMatch())
            a = m.captured(2).trimmed();
        if (const auto m = variante.match(a); m.hasMatch())
            a = m.captured(1).trimmed();
        return a;
    };
    const QString nome = item.section(u' ', -1);
    for (qsizetype i = codigo.indexOf(nome); i >= 0; i = codigo.indexOf(nome, i + 1)) {
        const bool inicio = i == 0 || !(codigo[i - 1].isLetterOrNumber() || codigo[i - 1] == u'_');
        const qsizetype fim = i + nome.size();
        if (!inicio || (fim < codigo.size() && (codigo[fim].isLetterOrNumber() || codigo[fim] == u'_')))
            continue;
        qsizetype j = fim;
        while (j < codigo.size() && codigo[j].isSpace())
            ++j;
        if (j < codigo.size() && codigo[j] == u'(') {
            // ->X(a, b)
            QStringList chamada;
            for (const QString& a : fonte::argumentos(fonte::entreParenteses(codigo, j)))
                chamada << doArgumento(a);
            r << chamada;
        } else if (j < codigo.size() && codigo[j] == u'=' && (j + 1 >= codigo.size() || codigo[j + 1] != u'=')) {
            // ->X = v;
            r << QStringList{doArgumento(codigo.mid(j + 1, codigo.indexOf(u';', j) - j - 1))};
        } else if (i > 0 && codigo[i - 1] == u'"') {
            // by name: the arguments after the name in the call that holds it
            qsizetype abre = i - 1;
            for (int nivel = 0; abre > 0; --abre) {
                const QChar c = codigo[abre - 1];
                if (c == u')')
                    ++nivel;
                else if (c == u'(' && nivel-- == 0)
                    break;
            }
            const QStringList args = fonte::argumentos(fonte::entreParenteses(codigo, abre - 1));
            bool depois = false;
            QStringList chamada;
            for (const QString& a : args) {
                if (depois && !a.contains(QLatin1String("DirectConnection")))
                    chamada << doArgumento(a);
                if (a.contains(u'"' + nome + u'"'))
                    depois = true;
            }
            r << chamada;
        }
    }
    return r;
}

// The values of every hand-over of `item` in `codigo`, one after another.
QStringList valoresEntregues(const QString& codigo, const QString& item)
{
    QStringList r;
    for (const QStringList& c : chamadasEntregues(codigo, item))
        r += c;
    return r;
}

// The classes of the windows an opener names: the literal names, the constants of its file that name
// a form ("const QString kContatos = QStringLiteral(\"frmContatos\")"), the class of Forms::get<T> or
// of the one way a road opens a window, and the editor the dispatcher opens for the context the opener
// sets (the class a REGISTRA_EDITOR of that context names).
QStringList classesDoAbridor(const Abridor& a, const IndiceFontes& indice)
{
    QStringList r = a.janelas;
    const QString arquivo = a.lugar.section(u':', 0, 0);
    const QString texto = indice.textos.value(arquivo);
    static const QRegularExpression contexto(QStringLiteral(R"(\blngContextoTela\s*=\s*(ct\w+)[^;]*;(?=[\s\S]*\bAbreEditorRegistro\s*\())"));
    for (auto it = contexto.globalMatch(fonte::codigoDe(a.corpo)); it.hasNext();) {
        const QRegularExpression registro(QStringLiteral(R"(\bREGISTRA_EDITOR\(\s*)") + it.next().captured(1) + QStringLiteral(R"(\s*,\s*(\w+))"));
        for (auto t = indice.textos.cbegin(); t != indice.textos.cend(); ++t)
            if (const auto m = registro.match(t.value()); m.hasMatch())
                r << m.captured(1);
    }
    static const QRegularExpression constante(QStringLiteral(R"((?:Forms::\w+|\bCarregaJanela(?:Livre|Nova))(?:<(\w+)>)?\(\s*(k\w+))"));
    for (auto it = constante.globalMatch(a.corpo); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            r << m.captured(1);
        const QRegularExpression valor(QStringLiteral("\\b") + m.captured(2) + QStringLiteral(R"re(\s*=\s*QStringLiteral\(\s*"(\w+)")re"));
        if (const auto v = valor.match(texto); v.hasMatch())
            r << v.captured(1);
    }
    static const QRegularExpression tipo(QStringLiteral(R"((?:Forms::(?:get|find)|\bCarregaJanela(?:Livre|Nova))<(\w+)>)"));
    for (auto it = tipo.globalMatch(a.corpo); it.hasNext();)
        r << it.next().captured(1);
    // The names a free function of the same file gives back, where the opener calls it for the name of
    // the window it opens (a menu entry's window: "janelaProgramacao(item)").
    static const QRegularExpression devolve(QStringLiteral(R"re(\breturn\s+(?:QStringLiteral\(|QLatin1String\()?\s*u?"(frm\w+)")re"));
    const QString chamadas = fonte::codigoDe(a.corpo);
    for (const FuncaoFonte& f : indice.funcoes) {
        if (f.arquivo != arquivo || !f.classe.isEmpty()
            || !QRegularExpression(QStringLiteral("\\b") + f.nome + QStringLiteral("\\s*\\(")).match(chamadas).hasMatch())
            continue;
        for (auto it = devolve.globalMatch(f.corpoTextos); it.hasNext();)
            r << it.next().captured(1);
    }
    r.removeDuplicates();
    return r;
}

} // namespace

namespace {

// The members a function's body `miolo` sets from its parameter `p`: an assignment that begins a
// statement (a local declared with it has its type before its name).
QStringList membrosDoParametro(const QString& miolo, const QString& p)
{
    static const QRegularExpression atribuicao(QStringLiteral(R"((?:^|[;{}])\s*(?:this->)?([A-Za-z_]\w*)\s*=(?!=)([^;]*))"),
                                               QRegularExpression::MultilineOption);
    const QRegularExpression usa(QStringLiteral("\\b") + p + QStringLiteral("\\b"));
    QStringList r;
    for (auto it = atribuicao.globalMatch(miolo); it.hasNext();) {
        const auto m = it.next();
        if (usa.match(m.captured(2)).hasMatch() && m.captured(1) != p)
            r << m.captured(1);
    }
    return r;
}

// One use of a handed key in a function of the window that writes.
struct UsoDaChave {
    const FuncaoFonte* funcao = nullptr;
    QString membro; // the member it is kept in ("" when the hand-over itself writes it)
};

// For each hand-over of `a` that gives the window a key (a whole number other than a literal), the
// functions of the window that write and name the member it is kept in.
QMap<QString, QList<UsoDaChave>> usosDasChaves(const Abridor& a, const IndiceFontes& indice)
{
    const QStringList classes = classesDoAbridor(a, indice);
    const QString codigo = fonte::codigoDe(a.corpo, true);
    QMap<QString, QList<UsoDaChave>> r;
    for (const QString& item : a.entrega) {
        if (item.startsWith(QLatin1String("box ")))
            continue;
        const QString nome = item.section(u' ', -1);
        // The values handed: a literal names no row.
        const QStringList valores = valoresEntregues(codigo, item);
        if (!valores.isEmpty() && std::all_of(valores.cbegin(), valores.cend(), literal))
            continue;
        // The members of the window that keep what is handed.
        QMap<QString, QStringList> membros; // class -> members
        QList<UsoDaChave> usos;
        if (item.startsWith(QLatin1String("property ")) || item.startsWith(QLatin1String("member "))) {
            const QRegularExpression propriedade(QStringLiteral(R"(Q_PROPERTY\(\s*([\w:<>]+)\s+)") + nome + QStringLiteral(R"(\s+MEMBER\s+(\w+))"));
            const auto m = propriedade.match(indice.cabecalhos);
            if (m.hasMatch() && !inteiro(m.captured(1)))
                continue;
            for (const QString& c : classes)
                membros[c] << (m.hasMatch() ? m.captured(2) : nome);
        } else {
            for (const FuncaoFonte& f : indice.funcoes) {
                if (f.nome != nome || !classes.contains(f.classe))
                    continue;
                for (int i = 0; i < f.parametros.size(); ++i) {
                    const QString& p = f.parametros[i];
                    if (p.isEmpty() || !inteiro(f.tipos.value(i)) || (i < valores.size() && literal(valores[i])))
                        continue;
                    const QString miolo = f.corpo.mid(f.corpo.indexOf(u'{'));
                    if (f.escreve && nomeia(miolo, p))
                        usos << UsoDaChave{&f, QString()};
                    membros[f.classe] << membrosDoParametro(miolo, p);
                }
            }
        }
        for (auto it = membros.cbegin(); it != membros.cend(); ++it)
            for (const FuncaoFonte& f : indice.funcoes) {
                if (f.classe != it.key() || !f.escreve)
                    continue;
                const QString miolo = f.corpo.mid(f.corpo.indexOf(u'{'));
                const QString mioloTextos = f.corpoTextos.mid(f.corpoTextos.indexOf(u'{'));
                for (const QString& membro : it.value())
                    if (nomeia(miolo, membro) || mioloTextos.contains(QStringLiteral("property(\"") + membro + u'"')) {
                        usos << UsoDaChave{&f, membro};
                        break;
                    }
            }
        if (!usos.isEmpty())
            r.insert(item, usos);
    }
    return r;
}

// Whether a function's own text, or that of a function it calls by name, holds an INSERT.
bool insere(const FuncaoFonte& f, const IndiceFontes& indice)
{
    static const QRegularExpression insert(QStringLiteral(R"(\bINSERT\s+INTO\b)"), QRegularExpression::CaseInsensitiveOption);
    if (insert.match(f.corpoTextos).hasMatch())
        return true;
    for (const FuncaoFonte& g : indice.funcoes) {
        const bool chamada = f.chamadas.contains(g.nome) ? (g.classe == f.classe || g.classe.isEmpty())
                                                         : f.chamadas.contains(g.classe + QStringLiteral("::") + g.nome);
        if (chamada && insert.match(g.corpoTextos).hasMatch())
            return true;
    }
    return false;
}

} // namespace

QStringList ChavesEscritas(const Abridor& a, const QString& raiz, QMap<QString, QString>* onde)
{
    const auto usos = usosDasChaves(a, indiceFontes(raiz));
    if (onde)
        for (auto it = usos.cbegin(); it != usos.cend(); ++it) {
            const UsoDaChave& u = it.value().first();
            onde->insert(it.key(), u.funcao->classe + QStringLiteral("::") + u.funcao->nome
                                       + (u.membro.isEmpty() ? QString() : QStringLiteral(" (") + u.membro + u')'));
        }
    return usos.keys();
}

namespace {

// The calls that queue a command to a gateway, addressed by the serial number their first argument holds.
const QRegularExpression& filaDeComandos()
{
    static const QRegularExpression r(QStringLiteral(R"(\b(WrRegs|EnviaRegistros|SalvaComandoGW|EnviaComandoSMS)\s*\()"));
    return r;
}

// Whether one of the command calls in `codigo` names `membro` among its arguments.
bool enfileiraCom(const QString& codigo, const QString& membro)
{
    for (auto it = filaDeComandos().globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        if (nomeia(fonte::entreParenteses(codigo, m.capturedEnd() - 1), membro))
            return true;
    }
    return false;
}

// `codigo` with the text between the parenthesis at `abre` and its match blanked.
void apagaParenteses(QString& codigo, qsizetype abre)
{
    const qsizetype n = fonte::entreParenteses(codigo, abre).size();
    for (qsizetype k = abre + 1; k <= abre + n && k < codigo.size(); ++k)
        if (codigo[k] != u'\n')
            codigo[k] = u' ';
}

// Whether a function's body queues a command naming `membro` outside the callback it hands to
// GravaProgramacaoEntregue, the one way that reads the gateway back in the commands' transaction. A
// local lambda that queues counts where it is called.
bool comandoSemConferencia(const FuncaoFonte& f, const QString& membro)
{
    QString codigo = f.corpo.mid(f.corpo.indexOf(u'{'));
    static const QRegularExpression lambda(QStringLiteral(R"(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\()"));
    QStringList queEnfileiram;
    for (auto m = lambda.match(codigo); m.hasMatch(); m = lambda.match(codigo, m.capturedEnd())) {
        const qsizetype abre = codigo.indexOf(u'{', m.capturedEnd());
        if (abre < 0)
            break;
        qsizetype fecha = abre;
        for (int nivel = 0; fecha < codigo.size(); ++fecha) {
            if (codigo[fecha] == u'{')
                ++nivel;
            else if (codigo[fecha] == u'}' && --nivel == 0)
                break;
        }
        if (enfileiraCom(codigo.mid(abre, fecha - abre + 1), membro)) {
            queEnfileiram << m.captured(1);
            for (qsizetype k = abre + 1; k < fecha; ++k)
                if (codigo[k] != u'\n')
                    codigo[k] = u' ';
        }
    }
    static const QRegularExpression conferida(QStringLiteral(R"(\bGravaProgramacaoEntregue\s*\()"));
    for (auto m = conferida.match(codigo); m.hasMatch(); m = conferida.match(codigo, m.capturedEnd()))
        apagaParenteses(codigo, m.capturedEnd() - 1);
    if (enfileiraCom(codigo, membro))
        return true;
    for (const QString& l : queEnfileiram)
        if (QRegularExpression(QStringLiteral("\\b") + l + QStringLiteral("\\s*\\(")).match(codigo).hasMatch())
            return true;
    return false;
}

} // namespace

namespace {

// The functions of the windows `a` opens whose body passes `queue` for a member a handed key is kept in,
// each "<hand-over>: <Class>::<function> (<member>)", sorted.
QStringList comandosDasChaves(const Abridor& a, const QString& raiz, const std::function<bool(const FuncaoFonte&, const QString&)>& queue)
{
    QStringList r;
    const auto usos = usosDasChaves(a, indiceFontes(raiz));
    for (auto it = usos.cbegin(); it != usos.cend(); ++it)
        for (const UsoDaChave& u : it.value())
            if (!u.membro.isEmpty() && queue(*u.funcao, u.membro))
                r << it.key() + QStringLiteral(": ") + u.funcao->classe + QStringLiteral("::") + u.funcao->nome + QStringLiteral(" (")
                         + u.membro + u')';
    r.sort();
    r.removeDuplicates();
    return r;
}

} // namespace

QStringList ComandosSemConferencia(const Abridor& a, const QString& raiz) { return comandosDasChaves(a, raiz, comandoSemConferencia); }

QStringList ComandosDasChaves(const Abridor& a, const QString& raiz)
{
    return comandosDasChaves(a, raiz, [](const FuncaoFonte& f, const QString& membro) { return enfileiraCom(f.corpo.mid(f.corpo.indexOf(u'{')), membro); });
}

QStringList InsercoesPorChave(const QString& raiz, const QStringList& formularios)
{
    const IndiceFontes& indice = indiceFontes(raiz);
    QStringList r;
    for (const Abridor& a : AbridoresDeJanelas(raiz, formularios)) {
        const auto usos = usosDasChaves(a, indice);
        for (auto it = usos.cbegin(); it != usos.cend(); ++it)
            for (const UsoDaChave& u : it.value())
                if (insere(*u.funcao, indice))
                    r << u.funcao->arquivo + u':' + u.funcao->classe + QStringLiteral("::") + u.funcao->nome;
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

namespace {

// The named constants of the sources: every enum's members, every constexpr, and every "k..." constant.
const QSet<QString>& constantesDe(const QString& raiz, const IndiceFontes& indice)
{
    static QMap<QString, QSet<QString>> cache;
    if (cache.contains(raiz))
        return cache[raiz];
    QSet<QString>& r = cache[raiz];
    QString todo = indice.cabecalhos;
    for (const QString& t : indice.textos)
        todo += fonte::codigoDe(t) + u'\n';
    static const QRegularExpression enumeracao(QStringLiteral(R"(\benum\b(?:\s+(?:class|struct))?\s*\w*\s*(?::\s*[\w:]+)?\s*\{([^}]*)\})"));
    static const QRegularExpression membro(QStringLiteral(R"(^\s*([A-Za-z_]\w*))"));
    for (auto it = enumeracao.globalMatch(todo); it.hasNext();)
        for (const QString& item : it.next().captured(1).split(u','))
            if (const auto m = membro.match(item); m.hasMatch())
                r.insert(m.captured(1));
    static const QRegularExpression constante(
        QStringLiteral(R"(\b(?:constexpr\s+(?:[\w:]+\s+)+([A-Za-z_]\w*)|const\s+(?:[\w:]+\s+)+(k[A-Z]\w*))\s*[={])"));
    for (auto it = constante.globalMatch(todo); it.hasNext();) {
        const auto m = it.next();
        r.insert(m.captured(1) + m.captured(2));
    }
    return r;
}

// Whether `codigo` decides by `nome`: compares it with a code (a whole number other than 0 and -1, or a
// named constant), switches on it, or, a flag, tests it. A key compared with 0 (none) decides nothing.
bool decidePor(const QString& codigo, const QString& nome, bool flag, const QSet<QString>& constantes)
{
    // `presenca`: the comparison reads "below 1" or "1 or more", a key's test of naming a row.
    const auto ehCodigo = [&](QString op, bool presenca) {
        op.remove(u' ');
        static const QRegularExpression numero(QStringLiteral(R"(^(-?\d+)[uUlL]*$)"));
        if (const auto m = numero.match(op); m.hasMatch()) {
            const long long v = m.captured(1).toLongLong();
            return v != 0 && v != -1 && !(v == 1 && presenca);
        }
        return constantes.contains(op.section(QStringLiteral("::"), -1));
    };
    if (QRegularExpression(QStringLiteral(R"(\bswitch\s*\(\s*)") + nome + QStringLiteral(R"(\s*\))")).match(codigo).hasMatch())
        return true;
    static const QRegularExpression depois(QStringLiteral(R"(^\s*(==|!=|<=|>=|<(?![<=])|>(?![>=]))\s*(-?\s*[\w:]+))"));
    static const QRegularExpression antes(QStringLiteral(R"((-?[\w:]+)\s*(==|!=|<=|>=|(?<![<-])<|(?<![->])>)\s*$)"));
    static const QRegularExpression testaAntes(QStringLiteral(R"((\bif\s*\(|\bwhile\s*\(|!|&&|\|\|)\s*$)"));
    static const QRegularExpression testaDepois(QStringLiteral(R"(^\s*(\?|&&|\|\|))"));
    const QRegularExpression uso(QStringLiteral("\\b") + nome + QStringLiteral("\\b"));
    for (auto it = uso.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        const qsizetype i = m.capturedStart();
        if (i > 0 && (codigo[i - 1] == u'.' || codigo.mid(i - 2, 2) == QLatin1String("->")))
            continue; // another object's member of the same name
        const QString esquerda = codigo.mid(qMax<qsizetype>(0, i - 60), qMin<qsizetype>(60, i));
        const QString direita = codigo.mid(m.capturedEnd(), 60);
        if (const auto d = depois.match(direita); d.hasMatch() && ehCodigo(d.captured(2), d.captured(1) == u"<" || d.captured(1) == u">="))
            return true;
        if (const auto e = antes.match(esquerda); e.hasMatch() && ehCodigo(e.captured(1), e.captured(2) == u">" || e.captured(2) == u"<="))
            return true;
        if (flag && (testaAntes.match(esquerda).hasMatch() || testaDepois.match(direita).hasMatch()))
            return true;
    }
    return false;
}

// Whether `n` is a local of `codigo` (declared there with its type).
bool local(const QString& codigo, const QString& n)
{
    return QRegularExpression(QStringLiteral(R"((?:^|[;{}(])\s*(?:const\s+)?[\w:<>]+[\s&*]+)") + n + QStringLiteral(R"(\s*[=;({])"),
                              QRegularExpression::MultilineOption)
        .match(codigo)
        .hasMatch();
}

// Every value a local `n` of `codigo` is given: where it is declared and where it is set again.
QStringList valoresDoLocal(const QString& codigo, const QString& n)
{
    QStringList r;
    const QRegularExpression atribuicao(QStringLiteral("(?<![\\w.>])") + n + QStringLiteral(R"(\s*=(?!=)\s*([^;]*);)"));
    for (auto it = atribuicao.globalMatch(codigo); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

const QSet<QString>& palavrasDeValor()
{
    static const QSet<QString> r = {QStringLiteral("const"), QStringLiteral("long"), QStringLiteral("int"), QStringLiteral("short"),
                                    QStringLiteral("bool"), QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("nullptr"),
                                    QStringLiteral("auto"), QStringLiteral("u")};
    return r;
}

// The names an expression is made of (no function, type or namespace), each local of `codigo` followed
// to every value it is given.
QSet<QString> feitoDe(const QString& expressao, const QString& codigo, QSet<QString> vistos = {})
{
    static const QRegularExpression nome(QStringLiteral(R"((?<![\w.>])([A-Za-z_]\w*)\b(?!\s*(?:\(|::|<)))"));
    QSet<QString> r;
    for (auto it = nome.globalMatch(expressao); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (palavrasDeValor().contains(n) || vistos.contains(n))
            continue;
        r.insert(n);
        vistos.insert(n);
        if (local(codigo, n))
            for (const QString& v : valoresDoLocal(codigo, n))
                r += feitoDe(v, codigo, vistos);
    }
    return r;
}

// A function as the values it is handed are followed to its callers: its code, its parameters' names
// and the name its callers call it by ("" when none can be told).
struct Chamada {
    QString codigo;
    QStringList parametros;
    QString nome;
};

// The function of the opener `a`: a registration's lambda is called with what the record editors'
// dispatcher is handed (AbreEditorRegistro), after the editor it loaded.
Chamada funcaoDoAbridor(const Abridor& a, const IndiceFontes& indice)
{
    Chamada c{fonte::codigoDe(a.corpo), {}, {}};
    const QString arquivo = a.lugar.section(u':', 0, 0);
    const QString funcao = a.lugar.section(u':', 1);
    if (funcao == u"REGISTRA_EDITOR") {
        static const QRegularExpression lambda(QStringLiteral(R"(\[[^\]]*\]\s*\(([^)]*)\))"));
        if (const auto m = lambda.match(c.codigo); m.hasMatch())
            for (const QString& p : m.captured(1).split(u','))
                if (!p.contains(u'*'))
                    c.parametros << p.trimmed().section(u' ', -1);
        c.nome = QStringLiteral("AbreEditorRegistro");
        return c;
    }
    for (const FuncaoFonte& f : indice.funcoes)
        if (f.arquivo == arquivo && (f.classe.isEmpty() ? f.nome : f.classe + QStringLiteral("::") + f.nome) == funcao) {
            c.parametros = f.parametros;
            c.nome = f.nome;
        }
    return c;
}

// Whether `expressao`, in the function `c`, is the opener's own choice or its user's: made, through
// every value of the locals it names and every caller's argument for the parameters it names (three
// callers up), of literals and named constants only, with no member, box or call: nothing read.
bool propria(const QString& expressao, const Chamada& c, const IndiceFontes& indice, const QSet<QString>& constantes, int nivel = 0,
             QSet<QString> vistos = {})
{
    static const QRegularExpression chamada(QStringLiteral(R"((?<![\w.>])([A-Za-z_]\w*)\s*\()"));
    for (auto it = chamada.globalMatch(expressao); it.hasNext();)
        if (!palavrasDeValor().contains(it.next().captured(1)))
            return false;
    static const QRegularExpression nome(QStringLiteral(R"((?<![\w.>])([A-Za-z_]\w*)\b)"));
    for (auto it = nome.globalMatch(expressao); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (palavrasDeValor().contains(n) || constantes.contains(n) || vistos.contains(n))
            continue;
        vistos.insert(n);
        if (const qsizetype k = c.parametros.indexOf(n); k >= 0) {
            if (nivel >= 3 || c.nome.isEmpty())
                return false;
            const QRegularExpression chama(QStringLiteral("(?<![\\w.>])") + c.nome + QStringLiteral("\\s*\\("));
            bool chamado = false;
            for (const FuncaoFonte& g : indice.funcoes) {
                const QString miolo = g.corpo.mid(g.corpo.indexOf(u'{'));
                const Chamada dela{miolo, g.parametros, g.nome};
                for (auto m = chama.match(miolo); m.hasMatch(); m = chama.match(miolo, m.capturedEnd())) {
                    const QStringList args = fonte::argumentos(fonte::entreParenteses(miolo, m.capturedEnd() - 1));
                    if (k >= args.size() || !propria(args[k], dela, indice, constantes, nivel + 1))
                        return false;
                    chamado = true;
                }
            }
            if (!chamado)
                return false;
        } else if (local(c.codigo, n)) {
            for (const QString& v : valoresDoLocal(c.codigo, n))
                if (!propria(v, c, indice, constantes, nivel, vistos))
                    return false;
        } else {
            return false;
        }
    }
    return true;
}

// The functions that hand a window a value with its condition: EntregaValor, EntregaParaRepassar and
// every free function that calls one of them, by name (a window's own members hand itself values).
const QSet<QString>& entregadoresDe(const QString& raiz, const IndiceFontes& indice)
{
    static QMap<QString, QSet<QString>> cache;
    if (cache.contains(raiz))
        return cache[raiz];
    QSet<QString>& r = cache[raiz];
    r = {QStringLiteral("EntregaValor"), QStringLiteral("EntregaParaRepassar")};
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const FuncaoFonte& f : indice.funcoes)
            if (f.classe.isEmpty() && !r.contains(f.nome))
                for (const QString& c : f.chamadas)
                    if (!c.startsWith(QLatin1String("->")) && r.contains(c.section(QStringLiteral("::"), -1))) {
                        r.insert(f.nome);
                        mudou = true;
                        break;
                    }
    }
    return r;
}

// Whether the opener's body hands `valor` with its condition: a call of a function of `entregadores`
// naming what the value is made of, or, for a value its own window holds (no local of the body), one
// that passes on with `this` what that window was handed.
bool entregueComCondicao(const Abridor& a, const QString& valor, const QSet<QString>& entregadores)
{
    const QString codigo = fonte::codigoDe(a.corpo);
    const QSet<QString> feito = feitoDe(valor, codigo);
    const bool daJanela = std::any_of(feito.cbegin(), feito.cend(), [&](const QString& n) { return !local(codigo, n); });
    static const QRegularExpression chamada(QStringLiteral(R"((?<![\w.>])([A-Za-z_]\w*)\s*\()"));
    for (auto it = chamada.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        if (!entregadores.contains(m.captured(1)))
            continue;
        QSet<QString> argumentos;
        for (const QString& arg : fonte::argumentos(fonte::entreParenteses(codigo, m.capturedEnd() - 1)))
            argumentos += feitoDe(arg, codigo);
        if (argumentos.intersects(feito) || (daJanela && argumentos.contains(QStringLiteral("this"))))
            return true;
    }
    return false;
}

// Where the windows `a` opens decide by argument `i` of its hand-over `item` (ValoresQueDecidem) made
// with `argumentos` arguments: the receiving function, a function of the window by the member it is
// kept in, or a window it hands it on to; each "Class::function (name)", none when no window does.
QStringList decideNaJanela(const Abridor& a, const QString& item, int i, int argumentos, const QList<Abridor>& abridores,
                           const IndiceFontes& indice, const QSet<QString>& constantes, int nivel)
{
    QStringList r;
    if (nivel > 2)
        return r;
    const QStringList classes = classesDoAbridor(a, indice);
    const QString nome = item.section(u' ', -1);
    const auto decide = [&](const FuncaoFonte& f, const QString& n, bool flag) {
        if (decidePor(f.corpo.mid(f.corpo.indexOf(u'{')), n, flag, constantes))
            r << f.classe + QStringLiteral("::") + f.nome + QStringLiteral(" (") + n + u')';
    };
    struct Guardado {
        QString classe, membro;
    };
    QList<Guardado> guardados;
    if (item.startsWith(QLatin1String("property ")) || item.startsWith(QLatin1String("member "))) {
        const QRegularExpression propriedade(QStringLiteral(R"(Q_PROPERTY\(\s*([\w:<>]+)\s+)") + nome + QStringLiteral(R"(\s+MEMBER\s+(\w+))"));
        const auto m = propriedade.match(indice.cabecalhos);
        if (m.hasMatch() && !inteiro(m.captured(1)) && m.captured(1) != u"bool")
            return r;
        for (const QString& c : classes)
            guardados << Guardado{c, m.hasMatch() ? m.captured(2) : nome};
    } else {
        // The member the call names, by the number of its arguments where the windows' members of that
        // name differ in it.
        QList<const FuncaoFonte*> recebem, exatas;
        for (const FuncaoFonte& f : indice.funcoes)
            if (f.nome == nome && classes.contains(f.classe) && i < f.parametros.size()) {
                recebem << &f;
                if (f.parametros.size() == argumentos)
                    exatas << &f;
            }
        for (const FuncaoFonte* f : exatas.isEmpty() ? recebem : exatas) {
            const QString& p = f->parametros[i];
            const bool flag = f->tipos.value(i) == u"bool";
            if (p.isEmpty() || !(inteiro(f->tipos.value(i)) || flag))
                continue;
            decide(*f, p, flag);
            for (const QString& membro : membrosDoParametro(f->corpo.mid(f->corpo.indexOf(u'{')), p))
                guardados << Guardado{f->classe, membro};
        }
    }
    for (const Guardado& g : guardados) {
        const bool flag = QRegularExpression(QStringLiteral(R"(\bbool\b[^;(){}]*\b)") + g.membro + QStringLiteral("\\b")).match(indice.cabecalhos).hasMatch();
        for (const FuncaoFonte& f : indice.funcoes)
            if (f.classe == g.classe)
                decide(f, g.membro, flag);
        // Handed on by the window, as an opener of another.
        const QRegularExpression usa(QStringLiteral(R"((?<![\w.>]))") + g.membro + QStringLiteral("\\b"));
        for (const Abridor& b : abridores) {
            if (b.lugar.section(u':', 1).section(QStringLiteral("::"), 0, 0) != g.classe)
                continue;
            const QString codigo = fonte::codigoDe(b.corpo, true);
            for (const QString& item2 : b.entrega) {
                if (item2.startsWith(QLatin1String("box ")))
                    continue;
                for (const QStringList& args : chamadasEntregues(codigo, item2))
                    for (int j = 0; j < args.size(); ++j)
                        if (usa.match(args[j]).hasMatch())
                            for (const QString& onde : decideNaJanela(b, item2, j, int(args.size()), abridores, indice, constantes, nivel + 1))
                                r << b.lugar.section(u':', 1) + QStringLiteral(" hands on ") + g.membro + QStringLiteral(" to ") + onde;
            }
        }
    }
    r.removeDuplicates();
    return r;
}

} // namespace

QList<ValorQueDecide> ValoresQueDecidem(const Abridor& a, const QList<Abridor>& abridores, const QString& raiz)
{
    const IndiceFontes& indice = indiceFontes(raiz);
    const QSet<QString>& constantes = constantesDe(raiz, indice);
    const QSet<QString>& entregadores = entregadoresDe(raiz, indice);
    const QString codigo = fonte::codigoDe(a.corpo, true);
    const Chamada funcao = funcaoDoAbridor(a, indice);
    QList<ValorQueDecide> r;
    for (const QString& item : a.entrega) {
        if (item.startsWith(QLatin1String("box ")))
            continue;
        for (const QStringList& args : chamadasEntregues(codigo, item))
            for (int i = 0; i < args.size(); ++i) {
                const QString valor = args[i].simplified();
                if (propria(fonte::codigoDe(valor), funcao, indice, constantes))
                    continue;
                const QStringList onde = decideNaJanela(a, item, i, int(args.size()), abridores, indice, constantes, 0);
                if (onde.isEmpty())
                    continue;
                // The same value handed to several windows (one menu, several dialogs): one entry.
                const auto ja = std::find_if(r.begin(), r.end(), [&](const ValorQueDecide& v) { return v.entrega == item && v.valor == valor; });
                if (ja == r.end())
                    r << ValorQueDecide{item, valor, onde.join(QStringLiteral(", ")), entregueComCondicao(a, valor, entregadores)};
                else {
                    QStringList todos = ja->onde.split(QStringLiteral(", ")) + onde;
                    todos.removeDuplicates();
                    ja->onde = todos.join(QStringLiteral(", "));
                }
            }
    }
    return r;
}

namespace {

// Why an action has no case of its own in the two-workstation rule.
const QString kEditores = QStringLiteral(
    "an editor's save over a stored row: the editors table (tests/shell/test_RegravacaoEditores.cpp) tries it on two "
    "workstations; a new record creates its own rows");
const QString kCriaLinhas = QStringLiteral("creates new rows only: it reads no stored row that another workstation could change");
const QString kFaturamento = QStringLiteral(
    "bills, posts or hands over only the record in the billing state its editor loaded (EstadoFaturamento: held in the "
    "WHERE clause, row counted), tried with the record billed, posted or deleted meanwhile in the editor's own tests");
const QString kExcluiPorChave = QStringLiteral(
    "deletes one row, and what hangs on it, by its key as it stands when the deletion runs: nothing it writes comes from "
    "what the window read, and a row another workstation deleted first leaves nothing to delete and is gone from the "
    "list shown after it; nothing is told as done");

} // namespace

const QList<AcaoEscrita>& AcoesDeEscrita()
{
    static const QList<AcaoEscrita> r = [] {
        QList<AcaoEscrita> a;
        const auto acao = [&a](const char* id, const char* janela, const char* controle, const QStringList& lugares,
                               const QString& duasEstacoes = QString()) {
            a << AcaoEscrita{QLatin1String(id), QLatin1String(janela), QString::fromUtf8(controle), lugares, duasEstacoes, {}};
        };
        // Production orders.
        acao("producao.entregar", "frmOrdemProducao", "cmdBaixar \"&Entregar\", then \"&Salvar\" of the delivery dialog frmBaixaOP",
             {"production/frmOrdemProducao.cpp:frmOrdemProducao::desfazPasseVIP",
              "production/frmOrdemProducao.cpp:frmOrdemProducao::registraEntrega",
              "production/frmOrdemProducao.cpp:frmOrdemProducao::avisaEntrega",
              "production/frmOrdemProducao.cpp:frmOrdemProducao::vinculaGatewayEntregue",
              "production/frmOrdemProducao.cpp:frmOrdemProducao::criaPasseVIP",
              "billing/accounts/modEmailFaturaOP.cpp:EnviaEmail_Fatura_OP",
              "contracts/monitoring/modGravaContrato.cpp:IncluiLinhaFatContrato",
              "contracts/monitoring/modGravaContrato.cpp:IncluiSATStartup",
              "contracts/registry/modNumeracaoContratos.cpp:MarcaFaturamentoAdesao",
              "contracts/registry/modNumeracaoContratos.cpp:DevolveNumeroNaoUsado",
              "portal/services/modManutencaoGateway.cpp:DeveApagarDadosController"});
        acao("producao.salvar", "frmOrdemProducao", "cmdSalvar \"&Salvar\"",
             {"production/frmOrdemProducao.cpp:frmOrdemProducao::Atualiza_Dados_OrdemProducao",
              "production/frmOrdemProducao.cpp:frmOrdemProducao::Salvar_Dados_OrdemProducao",
              "production/modOrdemProducao.cpp:RetornaNumOP"},
             kEditores);
        acao("producao.excluir", "frmOrdemProducao, frmFaturaOP", "cmdExcluir \"&Excluir\"",
             {"production/modOrdemProducao.cpp:ExcluiOrdemProducao"});
        acao("producao.lista.excluir", "frmListOrdemProd", "button bar \"Excluir\"",
             {"production/frmListOrdemProd.cpp:frmListOrdemProd::Excluir_OrdemProducao"});
        acao("produtos.salvar", "frmProdutos", "cmdSalvar \"&Salvar\"",
             {"production/frmProdutos.cpp:frmProdutos::Atualiza_Dados_Produto", "production/frmProdutos.cpp:frmProdutos::insereNovo"},
             kEditores);
        acao("faturaop.salvar", "frmFaturaOP", "cmdSalvar \"&Salvar\"",
             {"billing/accounts/frmFaturaOP.cpp:frmFaturaOP::Atualiza_Dados_OrdemProducao"}, kEditores);
        acao("faturaop.faturar", "frmFaturaOP", "\"&Faturar\" and \"-> &Conta\"",
             {"billing/accounts/modFaturaOP.cpp:Fatura_OrdemProducao", "billing/accounts/modFaturaOP.cpp:PoeEntregaNaContaCorrente",
              "billing/accounts/modOVBaaN.cpp:GeraOVBaaN", "billing/accounts/modOVBaaN.cpp:MarcaEnvioPorUpdate"});

        // Current accounts and contract invoices.
        acao("contas.movimento.salvar", "frmNovaTransacao", "cmdSalvar \"&Salvar\"",
             {"billing/accounts/frmNovaTransacao.cpp:frmNovaTransacao::cmdSalvar_Click"}, kEditores);
        acao("contas.movimento.excluir", "frmNovaTransacao", "cmdExcluir \"&Excluir\"",
             {"billing/accounts/frmNovaTransacao.cpp:frmNovaTransacao::cmdExcluir_Click"});
        acao("contas.fechamento", "frmContasCorrentes, frmFatContrato", "closing the open movements into an invoice",
             {"billing/accounts/modContasCorrentes.cpp:FechaMovimentosCC"});
        acao("sap.salvar", "frmSAP", "btnSalvar \"Salvar\"", {"billing/accounts/frmSAP.cpp:frmSAP::btnSalvar_Click"}, kEditores);
        acao("fatcontrato.salvar", "frmFatContrato", "cmdSalvar \"&Salvar\" (and the sales-order hand-over it runs)",
             {"billing/invoices/frmFatContrato.cpp:frmFatContrato::cmdSalvar_Click",
              "billing/invoices/frmFatContrato.cpp:frmFatContrato::enfileiraAvisosFaturamento"},
             kEditores);
        acao("fatcontrato.excluir", "frmFatContrato", "cmdExcluir \"&Excluir\"",
             {"billing/invoices/frmFatContrato.cpp:frmFatContrato::cmdExcluir_Click"});
        acao("fatcontrato.conta", "frmFatContrato", "\"-> &Conta\"", {"billing/invoices/frmFatContrato.cpp:frmFatContrato::PoeFatContNaCC"});
        acao("fatcontrato.ov", "frmFatContrato", "double-click on the sales-order label lblOVBaaN",
             {"billing/invoices/frmFatContrato.cpp:frmFatContrato::lblOVBaaN_DblClick"});
        acao("fatcontrato.abrir", "frmFatContrato, frmFaturasEmit", "opening a stored invoice row",
             {"billing/invoices/modCarregaFatContrato.cpp:gravaStatusSAP"});
        acao("prorata", "frmContratoMonit, frmContratoAnexo", "\"Sim\" to \"Deseja cobrar mensalidade pró-rata ?\" in the save",
             {"billing/invoices/modFaturaContrato.cpp:cobraContrato", "contracts/monitoring/modGravaContrato.cpp:IncluiLinhaFatContrato"});
        acao("projetos.mes", "frmMenu", "the main window's activation (the month's ERP project codes)",
             {"billing/accounts/modProjetos.cpp:CriaCodigoProjeto"});

        // Contracts.
        const QStringList saveContrato = {"contracts/registry/modTelaContrato.cpp:AtualizaContratoAlterado",
                                          "contracts/registry/modTelaContrato.cpp:ExecutaComandoContrato",
                                          "contracts/registry/modNumeracaoContratos.cpp:reserva",
                                          "contracts/registry/modNumeracaoContratos.cpp:DevolveNumeroNaoUsado",
                                          "contracts/registry/modNumeracaoContratos.cpp:MarcaFaturamentoAdesao",
                                          "contracts/monitoring/modGravaContrato.cpp:IncluiSATStartup",
                                          "contracts/monitoring/modGravaContrato.cpp:RegistraOcorrenciasTrocaGateway",
                                          "contracts/monitoring/modGravaContrato.cpp:DeveEntregaGateway",
                                          "contracts/monitoring/modGravaContrato.cpp:DeveGatewayContratoNoPortal",
                                          "portal/services/modVinculoGateway.cpp:VinculaGatewayNoPortal",
                                          "portal/services/modVinculoGateway.cpp:DesfazVinculoNoPortal",
                                          "portal/services/modManutencaoGateway.cpp:DeletaDadosPtoMedicao",
                                          "portal/services/modManutencaoGateway.cpp:DeletaOcorrenciasController"};
        acao("contrato.monit.salvar", "frmContratoMonit", "cmdSalvar \"&Salvar\"",
             saveContrato + QStringList{"contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::enviaEmails"}, kEditores);
        acao("contrato.anexo.salvar", "frmContratoAnexo", "cmdSalvar \"&Salvar\"",
             saveContrato + QStringList{"contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::cmdSalvar_Click",
                                        "contracts/franchise/frmContratoAnexo.cpp:frmContratoAnexo::RegistrarAlteracaoGateway"});
        acao("contrato.franquia.salvar", "frmContratoFranquia", "cmdSalvar \"&Salvar\" (the executive of every row of the franchise)",
             {"contracts/registry/modTelaContrato.cpp:AtualizaContratoAlterado", "contracts/registry/modTelaContrato.cpp:ExecutaComandoContrato",
              "contracts/registry/modGerentes.cpp:CadastraGerenteContrato", "contracts/registry/modGerentes.cpp:executaNoPortal"},
             kEditores);
        acao("contrato.servico.salvar", "frmContratoServico", "cmdSalvar \"&Salvar\"",
             {"contracts/registry/modTelaContrato.cpp:AtualizaContratoAlterado", "contracts/registry/modTelaContrato.cpp:ExecutaComandoContrato",
              "contracts/registry/modNumeracaoContratos.cpp:DevolveNumeroNaoUsado"});
        acao("contrato.negocia", "frmNegociaContrato", "cmdSalvar \"&Salvar\"",
             {"contracts/registry/frmNegociaContrato.cpp:frmNegociaContrato::cmdSalvar_Click"});
        acao("contratos.lista.excluir", "frmContratos", "cmdExcluir \"&Excluir\"",
             {"contracts/registry/frmContratos.cpp:frmContratos::cmdExcluir_Click"});
        acao("contratos.lista.bloqueio", "frmContratos", "cboBloqueio, and the double-click on the \"Status\" column",
             {"contracts/registry/frmContratos.cpp:frmContratos::gravaBloqueio"});
        acao("contratos.lista.cobranca", "frmContratos, frmListaContratos", "double-click on the \"Cobrança\" column",
             {"contracts/registry/modStatusCobranca.cpp:GravaStatusCobranca"});
        acao("contratos.modelos.salvar", "frmModContratos", "cmdSalvar \"Salvar\"",
             {"contracts/franchise/frmModContratos.cpp:frmModContratos::cmdSalvar_Click"});
        acao("contratos.modelos.novo", "frmModContratos", "cmdNovo \"Novo\"",
             {"contracts/franchise/frmModContratos.cpp:frmModContratos::cmdNovo_Click"});

        // Companies and contacts.
        acao("empresa.salvar", "frmEmpresasEdit", "cmdGravar \"&Salvar\" (and the new responsible passed on to the contracts)",
             {"customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::Atualizar_Dados_Empresa",
              "contracts/registry/modGerentes.cpp:IndicaNovoResponsavelPelaEmpresa"},
             kEditores);
        acao("empresa.contato.excluir", "frmEmpresasEdit", "cmdExcluirContatos \"&Excluir\" of the contacts tab",
             {"customers/lookup/modContatos.cpp:ExcluiContato"});
        acao("empresa.bloqueio", "frmEmpresasEdit", "double-click on the logo Image3 (financial block)",
             {"customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::Image3_DblClick"});
        acao("empresa.codigosap", "frmEmpresasEdit", "double-click on lblIDEmpresa (ERP code)",
             {"customers/records/frmEmpresasEdit.cpp:frmEmpresasEdit::lblIDEmpresa_DblClick"});
        acao("empresa.nova", "frmEmpresas", "\"&Salvar\"",
             {"customers/records/frmEmpresas.cpp:frmEmpresas::Salvar_Dados_Empresa", "customers/records/frmEmpresas.cpp:frmEmpresas::SalvarContatos"});
        acao("empresas.lista.excluir", "frmListaEmps2", "button bar \"Excluir Empresa Selecionada\"",
             {"customers/lookup/frmListaEmps2.cpp:frmListaEmps2::Excluir_Empresa"});
        acao("contatos.lista.excluir", "frmListContatos", "button bar \"Excluir\"",
             {"customers/lookup/modContatos.cpp:ExcluiContato"});
        acao("contato.salvar", "frmContatos", "cmdSalvar \"&Salvar\" (and the transfer to another company)",
             {"customers/records/frmContatos.cpp:frmContatos::Atualiza_Dados_Contato",
              "customers/records/frmContatos.cpp:frmContatos::Salvar_Dados_Contatos", "customers/records/frmContatos.cpp:executaContatos",
              "customers/records/frmContatos.cpp:frmContatos::AplicaTransferencia"});
        acao("cadastro.rapido", "frmGrupos, frmRamoAtividade, frmFormaPagamento, frmAutor", "\"Salvar\" of the quick-add dialog",
             {"customers/records/DialogoCadastroRapido.cpp:DialogoCadastroRapido::cmdSalvar_Click"});
        acao("etiqueta.remetente", "frmEtiqueta", "printing with the sender chosen",
             {"customers/lookup/frmEtiqueta.cpp:frmEtiqueta::GravaEmpresaDefault"});
        acao("email.enviar", "frmEmail", "cmdEnviar \"Enviar\"", {"core/forms/frmEmail.cpp:frmEmail::cmdEnviar_Click"});

        // Market reference data.
        acao("parcont.excluir", "frmListaParCont", "button bar \"Excluir Parâmetro Selecionado\"",
             {"market/frmListaParCont.cpp:frmListaParCont::Excluir_ParCont"});
        acao("parcont.salvar", "frmParContratos", "cmdSalvar \"&Salvar\"", {"market/frmParContratos.cpp:frmParContratos::cmdSalvar_Click"});
        acao("referencia.gravar", "frmFeriados, frmSeriesEconomicas", "\"Ok\" of the entry panel, and the button bar's delete",
             {"market/modDadosReferencia.cpp:GravaReferencia"});

        // Gateway programming.
        acao("prog.geral", "frmProgGeral", "cmdAplicar \"&Aplicar\"",
             {"portal/commands/frmProgGeral.cpp:frmProgGeral::cmdAplicar_Click", "portal/commands/modProgramacao.cpp:EnviaRegistros"});
        acao("prog.relogio", "frmProgRelogio", "cmdAplicar \"&Aplicar\" and cmdRelativo",
             {"portal/commands/frmProgRelogio.cpp:frmProgRelogio::cmdAplicar_Click", "portal/commands/modProgramacao.cpp:EnviaRegistros"});
        acao("prog.comandos", "frmProgMemoriaMassa, frmProgUpload, frmProgGMM, frmProgLinha", "their apply buttons",
             {"portal/commands/modProgramacao.cpp:EnviaRegistros"});
        acao("prog.sms", "frmTipoSMS", "sending an SMS command", {"portal/commands/modComandosSMS.cpp:SalvaComandoGW"});

        // Gateways.
        acao("detalhesgw.salvar", "frmDetalhesGW", "cmdSalvar \"&Salvar\", pctSalvaEntrega and pctSalvaCobranca",
             {"portal/gateways/frmDetalhesGW.cpp:frmDetalhesGW::cmdSalvar_Click", "portal/gateways/frmDetalhesGW.cpp:frmDetalhesGW::salvaData",
              "contracts/monitoring/modGravaContrato.cpp:IncluiLinhaFatContrato",
              "contracts/monitoring/modGravaContrato.cpp:IncluiSATStartup",
              "contracts/registry/modNumeracaoContratos.cpp:MarcaFaturamentoAdesao"});
        acao("detalhesgw.excluir", "frmDetalhesGW", "cmdExcluir \"&Excluir\"",
             {"portal/services/modManutencaoGateway.cpp:DeletaGateway", "portal/services/modTarefas.cpp:MarcaTarefaDeletaPonto"});
        acao("detalhesweb.salvar", "frmDetalhesWeb", "cmdSalvar \"&Salvar\" and its plan and logo icons",
             {"portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::cmdSalvar_Click", "portal/gateways/frmDetalhesWeb.cpp:executaPortal",
              "portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::gravaNoPonto"},
             kEditores);
        acao("gateways.lista", "frmGateways", "the search of a contract selection (a link missing on one side)",
             {"portal/services/modVinculoGateway.cpp:SalvaIDContratoNoGW", "portal/services/modVinculoGateway.cpp:SalvaGWNoContrato"});
        acao("historicogw.salvar", "frmHistoricoGW", "cmdSalvar \"Salvar\" (total loss)",
             {"portal/gateways/frmHistoricoGW.cpp:frmHistoricoGW::cmdSalvar_Click"});
        acao("trocacadastro", "frmTrocaCadastroGW", "cmdSalvar \"&Trocar\"",
             {"portal/gateways/frmTrocaCadastroGW.cpp:frmTrocaCadastroGW::cmdSalvar_Click",
              "portal/gateways/frmTrocaCadastroGW.cpp:devePortalSeHouver"});
        acao("trocagateway", "frmTrocaGateway", "cmdSalvar \"Trocar\"",
             {"portal/services/modManutencaoGateway.cpp:TrocaGWs", "portal/services/modManutencaoGateway.cpp:chamaTroca"});

        // Portal groups.
        acao("grupo.exportacao", "frmGrupoKPZ", "cmdSalvar \"Salvar\" (export settings of the group's points)",
             {"portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::cmdSalvar_Click"});
        acao("grupo.tarefas", "frmGrupoKPZ", "menus Agenda Tarefas, Análise de Medições, Processar Rateio, FreqUpload, Recupera MM",
             {"portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuAgendaTarefas_Click", "portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuAnaliseMedicoes_Click",
              "portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuProcessarRateio_Click", "portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::ComandoGrupo"});
        acao("rateio.salvar", "frmRateioConfig", "\"Salvar\"", {"portal/groups/frmRateioConfig.cpp:frmRateioConfig::Salva"});

        // Measurement points.
        acao("pontos.excluir.pedido", "frmDELcontroller", "adding a point to the deletion list",
             {"portal/points/frmDELcontroller.cpp:frmDELcontroller::InserirItem"});
        acao("pontos.fatura", "frmIntFaturas", "cmdGravar \"Gravar\"", {"portal/points/frmIntFaturas.cpp:frmIntFaturas::cmdGravar_Click"});
        acao("manutencao.salvar", "frmManutencao", "cmdSalvar \"&Salvar\" of each panel (export, offsets, owner, rename, interval)",
             {"portal/points/frmManutencao.cpp:frmManutencao::cmdSalvar_Click", "portal/points/modCorrecaoDados.cpp:GravaIntervaloDemanda",
              "portal/points/modManutencaoPonto.cpp:ExportaDadosSQL", "portal/services/modVinculoGateway.cpp:SalvaEmpresaDona"});
        acao("manutencao.gateway", "frmManutencao", "\"Associa a Gate&way\" (the gateway picker's choice)",
             {"portal/points/frmManutencao.cpp:frmManutencao::gravaGatewayEscolhido"});
        acao("manutencao.tarefas", "frmManutencao", "the task menus (consolidate, details, target, weekly report, scheduled task)",
             {"portal/points/frmManutencao.cpp:frmManutencao::agendaTarefa", "portal/services/modTarefas.cpp:executa"});
        acao("manutencao.operacoes", "frmManutencao", "cmdAcao of the frame \"Operação\" and the menu \"&Deleta Ponto de Medição\"",
             {"portal/points/frmManutencao.cpp:frmManutencao::apagaFaturas", "portal/points/modCorrecaoDados.cpp:ApagaDadosFuturos",
              "portal/points/modCorrecaoDados.cpp:ApagaPontoMedicao", "portal/points/modCorrecaoDados.cpp:EnviaAvisoEmergencial"});
        acao("manutencao.zeros", "frmManutencao", "no screen offers it (the zero fill of a period)",
             {"portal/points/modCorrecaoDados.cpp:PreencheHistComZeros"},
             QStringLiteral("no window runs it: the zero fill is kept for the interval correction's row format only"));
        acao("parametros.salvar", "frmParametros", "\"Ok\" of the entry frame and the button bar's \"Excluir Parâmetro Selecionado\"",
             {"portal/points/frmParametros.cpp:frmParametros::executa", "portal/points/frmParametros.cpp:frmParametros::cmdSalvar_Click"});
        acao("pontos.importa", "frmImportaHistoricoDemandasXLS", "the import button",
             {"portal/points/modImportaHistorico.cpp:ImportaHistorico"});
        acao("pontos.transferencia", "frmTransfDados", "the transfer button",
             {"portal/points/modTransfDados.cpp:TrocaSUBs", "portal/points/modTransfDados.cpp:tarefaTransferencia"});

        // Portal users.
        acao("geremails", "frmGerEmails", "the replacement button",
             {"portal/users/frmGerEmails.cpp:frmGerEmails::GerenciaEmail"});
        acao("usuarioskpz.excluir", "frmListaUsersKPZ", "button bar \"Excluir\"",
             {"portal/users/frmListaUsersKPZ.cpp:frmListaUsersKPZ::ExcluiUsuario"});
        acao("usuarioskpz.salvar", "frmUsuariosKPZ", "cmdSalvar \"&Salvar\"", {"portal/users/frmUsuariosKPZ.cpp:frmUsuariosKPZ::Salva"});
        acao("tarefas.excluir", "frmTarefasKPZ", "imgDeleta (delete a task)",
             {"portal/users/frmTarefasKPZ.cpp:frmTarefasKPZ::imgDeleta_Click"});

        // Offers.
        acao("oferta.salvar", "frmOferta", "cmdSalvar \"&Salvar\"",
             {"sales/frmOferta.cpp:frmOferta::salva", "sales/modOfertas.cpp:NumeroProximaOferta"}, kEditores);
        acao("oferta.arquivo", "frmOferta", "cmdFile \"&Arquivo\" and the comment button", {"service/modComentarios.cpp:IncluiComentario"});
        acao("ofertas.excluir", "frmOfertas", "cmdExcluir \"Excluir\"", {"sales/frmOfertas.cpp:frmOfertas::cmdExcluir_Click"});

        // Service orders.
        acao("os.salvar", "frmOrdemServico", "cmdSalvar \"&Salvar\"",
             {"service/frmOrdemServico.cpp:frmOrdemServico::gravaExistente", "service/frmOrdemServico.cpp:frmOrdemServico::insereNova",
              "service/frmOrdemServico.cpp:frmOrdemServico::enfileiraPedidoFaturamento", "service/modServicos.cpp:BuscaNumProxSAT"},
             kEditores);
        acao("os.gateway", "frmOrdemServico", "the gateway buttons cmdSendGW, cmdChangeGW, cmdRcvGW, cmdSelectGW, cmdEscolheGW1, cmdEscolheGW2",
             {"service/frmOrdemServico.cpp:frmOrdemServico::SalvaStatus", "service/frmOrdemServico.cpp:frmOrdemServico::gravaAndamento",
              "portal/services/modManutencaoGateway.cpp:chamaTroca"});
        acao("os.faturar", "frmOrdemServico", "cmdFaturar \"&Faturar\" and cmdContaCorrente \"-> &Conta\"",
             {"service/frmOrdemServico.cpp:frmOrdemServico::cmdFaturar_Click", "service/frmOrdemServico.cpp:frmOrdemServico::gravaSolucao",
              "service/frmOrdemServico.cpp:frmOrdemServico::lancaNaConta"});
        acao("os.comentario", "frmOrdemServico", "cmdIncluiComentario (add a comment)", {"service/modComentarios.cpp:IncluiComentario"});
        acao("os.ov", "frmOrdemServico", "double-click on the sales-order label lblOVBaaN",
             {"service/frmOrdemServico.cpp:frmOrdemServico::lblOVBaaN_DblClick"});
        acao("sats.excluir", "frmSATs", "cmdExcluir \"Excluir\"", {"service/frmSATs.cpp:frmSATs::cmdExcluir_Click"});

        // Program users.
        acao("usuarios.excluir", "frmListaUsers", "button bar \"Excluir Usuário Selecionado\"",
             {"shell/frmListaUsers.cpp:frmListaUsers::ExcluiUsuario"});
        acao("usuarios.salvar", "frmUsuarios", "cmdSalvar \"&Salvar\"", {"shell/frmUsuarios.cpp:frmUsuarios::cmdSalvar_Click"});
        acao("senha.alterar", "frmMudaSenha", "\"OK\" of the password change", {"shell/modLogin.cpp:AlteraSenhaLogin"});
        // What the kill-point rule (tests/acoes/test_AcoesQuedas.cpp) says of each action without a
        // case there: why a kill cannot leave it half done. An action whose writes a kill can split
        // (AcoesQueUmaQuedaDivide) has a case there: no reason stands in for it.
        const QString umaLinha = QStringLiteral("one statement with its audit row, in one transaction: nothing to leave half done");
        const QString umaTransacao = QStringLiteral("all its rows in one transaction of one database: ");
        const QMap<QString, QString> quedas = {
            {QStringLiteral("producao.excluir"), umaTransacao + QStringLiteral("the order and its deliveries (ExcluiOrdemProducao)")},
            {QStringLiteral("producao.lista.excluir"), umaLinha},
            {QStringLiteral("produtos.salvar"), umaLinha},
            {QStringLiteral("faturaop.salvar"), umaLinha},
            {QStringLiteral("contas.movimento.salvar"), umaLinha},
            {QStringLiteral("contas.movimento.excluir"), umaLinha},
            {QStringLiteral("contas.fechamento"), umaTransacao + QStringLiteral("the movements and the invoice's mark (FechaMovimentosCC)")},
            {QStringLiteral("sap.salvar"), umaLinha},
            {QStringLiteral("fatcontrato.excluir"), umaLinha},
            {QStringLiteral("fatcontrato.conta"), umaTransacao + QStringLiteral("the movement and the row's deletion (PoeFatContNaCC)")},
            {QStringLiteral("fatcontrato.ov"), umaLinha},
            {QStringLiteral("fatcontrato.abrir"), umaLinha},
            {QStringLiteral("prorata"), umaTransacao + QStringLiteral("each charge row with the contract's last-invoice date (FaturaContrato)")},
            {QStringLiteral("projetos.mes"), QStringLiteral("one procedure call per code, which skips a code already there")},
            {QStringLiteral("contrato.servico.salvar"), umaLinha},
            {QStringLiteral("contrato.negocia"), umaLinha},
            {QStringLiteral("contratos.lista.cobranca"), umaLinha},
            {QStringLiteral("contratos.modelos.salvar"), umaTransacao + QStringLiteral("every price row of the model")},
            {QStringLiteral("contratos.modelos.novo"), umaLinha},
            {QStringLiteral("empresa.contato.excluir"), umaLinha},
            {QStringLiteral("empresa.bloqueio"), umaLinha},
            {QStringLiteral("empresa.codigosap"), umaLinha},
            {QStringLiteral("empresas.lista.excluir"), umaTransacao + QStringLiteral("the company, checked for dependants inside it")},
            {QStringLiteral("contatos.lista.excluir"), umaLinha},
            {QStringLiteral("cadastro.rapido"), umaLinha},
            {QStringLiteral("etiqueta.remetente"), umaLinha},
            {QStringLiteral("email.enviar"), umaLinha},
            {QStringLiteral("parcont.excluir"), umaTransacao + QStringLiteral("the name and the contract parameters that use it")},
            {QStringLiteral("parcont.salvar"), umaLinha},
            {QStringLiteral("prog.geral"), umaTransacao + QStringLiteral("the commands and PROGGERAL (GravaProgramacao)")},
            {QStringLiteral("prog.relogio"), umaTransacao + QStringLiteral("the commands and PROGGERAL (GravaProgramacao)")},
            {QStringLiteral("prog.comandos"), umaTransacao + QStringLiteral("the commands of one programming")},
            {QStringLiteral("prog.sms"), umaTransacao + QStringLiteral("the command row and its occurrence")},
            {QStringLiteral("gateways.lista"), QStringLiteral("one statement, mending one side of a link; the next listing tries again")},
            {QStringLiteral("historicogw.salvar"),
             umaTransacao + QStringLiteral("the defects and the total-loss occurrence in one portal transaction")},
            {QStringLiteral("grupo.exportacao"), umaTransacao + QStringLiteral("the export settings of every point of the group")},
            {QStringLiteral("grupo.tarefas"), QStringLiteral("one task or command per point, each whole; none depends on another")},
            {QStringLiteral("rateio.salvar"), umaTransacao + QStringLiteral("the group's sharing rows")},
            {QStringLiteral("pontos.excluir.pedido"), umaLinha},
            {QStringLiteral("pontos.fatura"), umaLinha},
            {QStringLiteral("manutencao.gateway"), umaLinha},
            {QStringLiteral("manutencao.tarefas"), QStringLiteral("one task per choice")},
            {QStringLiteral("manutencao.operacoes"), umaTransacao + QStringLiteral("the point's deletion and its occurrence (ApagaPontoMedicao)")},
            {QStringLiteral("manutencao.zeros"), QStringLiteral("no window runs it")},
            {QStringLiteral("parametros.salvar"), umaLinha},
            {QStringLiteral("pontos.importa"), umaTransacao + QStringLiteral("the file's rows and task 56 (ImportaHistorico)")},
            {QStringLiteral("pontos.transferencia"), umaTransacao + QStringLiteral("the moved rows and their tasks, in one portal transaction")},
            {QStringLiteral("geremails"), umaTransacao + QStringLiteral("every e-mail place rewritten")},
            {QStringLiteral("usuarioskpz.excluir"), umaLinha},
            {QStringLiteral("usuarioskpz.salvar"), umaLinha},
            {QStringLiteral("tarefas.excluir"), umaLinha},
            {QStringLiteral("oferta.arquivo"), umaLinha},
            {QStringLiteral("ofertas.excluir"), umaLinha},
            {QStringLiteral("os.comentario"), umaLinha},
            {QStringLiteral("os.ov"), umaLinha},
            {QStringLiteral("usuarios.excluir"), umaLinha},
            {QStringLiteral("usuarios.salvar"), umaLinha},
            {QStringLiteral("senha.alterar"), umaLinha},
        };
        for (AcaoEscrita& acaoEscrita : a)
            acaoEscrita.quedas = quedas.value(acaoEscrita.id);
        return a;
    }();
    return r;
}

const QMap<QString, QString>& LugaresIsentos()
{
    static const QMap<QString, QString> r = {
        // The write mechanisms: their callers are the places.
        {QStringLiteral("core/app/modExecucao.cpp:ExecutaSQL"), QStringLiteral("the audited write itself")},
        {QStringLiteral("core/app/modExecucao.cpp:ExecutaSQL_Web"), QStringLiteral("the portal write queue itself")},
        {QStringLiteral("core/app/modExecucao.cpp:transfereUm"), QStringLiteral("the replay of the portal write queue")},
        {QStringLiteral("core/app/modExecucao.cpp:recusaNaFila"), QStringLiteral("the replay of the portal write queue: a refused row moves behind")},
        {QStringLiteral("core/app/modExecucao.cpp:AvisaRecusasDoPortal"),
         QStringLiteral("the replay of the portal write queue: the refusals stored are taken for this workstation, and once "
                        "told removed (killed between the two: test_modExecucao's ARefusalWhoseBoxNeverClosed...)")},
        {QStringLiteral("core/app/modExecucao.cpp:anotaDevido"),
         QStringLiteral("the portal's share of an action, noted in the portal write queue (DevePortal, PortalDaAcao)")},
        {QStringLiteral("core/app/modExecucao.cpp:PortalDaAcao::anota"),
         QStringLiteral("the portal's share of an action, run at once in the portal transaction held open")},
        {QStringLiteral("core/app/modExecucao.cpp:PortalDaAcao::envia"),
         QStringLiteral("the portal's share of an action marked sent once its portal transaction committed")},
        {QStringLiteral("core/app/modRegravacao.cpp:ExecutaGuardado"), QStringLiteral("the guarded write itself (rows counted)")},
        {QStringLiteral("core/app/modExecucao.cpp:armazenaNaFila"), QStringLiteral("the portal write queue itself")},
        {QStringLiteral("core/app/modExecucao.cpp:executaContinuando"), QStringLiteral("the audited write itself")},
        {QStringLiteral("core/app/modRegravacao.cpp:RegravaRegistro"), QStringLiteral("the record editors' save itself")},
        {QStringLiteral("core/app/modRegravacao.cpp:ExecutaGuardado"), QStringLiteral("the actions' guarded write itself")},
        {QStringLiteral("core/app/modEmail.cpp:PoeEmailnaTabela"), QStringLiteral("the e-mail queue itself")},
        {QStringLiteral("core/db/Connection.cpp:Connection::execute"), QStringLiteral("the database layer")},
        {QStringLiteral("core/db/Connection.cpp:Connection::takeSessionSettings"),
         QStringLiteral("the database layer: the session settings of a connection being opened")},
        {QStringLiteral("core/app/modConsulta.cpp:ExecutaOuFalha"), QStringLiteral("the portal's one-statement write itself")},
        {QStringLiteral("portal/services/modOcorrencias.cpp:InsereOcorrenciaGW"), QStringLiteral("the occurrence write itself")},
        {QStringLiteral("portal/services/modOcorrencias.cpp:InsereOcorrencias"), QStringLiteral("the occurrence write itself")},
        {QStringLiteral("portal/commands/modPelk.cpp:WrRegs"), QStringLiteral("the gateway command write itself")},
        {QStringLiteral("billing/accounts/modContasCorrentes.cpp:IncluiContaCorrente"),
         QStringLiteral("the current-account movement write itself")},
        // The embedded engine's stored procedures: the server's own work, run by the places that call them.
        {QStringLiteral("billing/accounts/modProjetos.cpp:setProjEmbutido"), QStringLiteral("the embedded engine's SET_PROJ procedure")},
        {QStringLiteral("contracts/franchise/ProcedimentosAnexo.cpp:registroTrocaGatewayAnexo"),
         QStringLiteral("the embedded engine's PR_RETURN_CONTROLLER_ADD procedure")},
        {QStringLiteral("portal/services/ProcedimentosPortal.cpp:executa"), QStringLiteral("the embedded portal's procedures")},
        {QStringLiteral("portal/services/ProcedimentosPortal.cpp:gravaColunasDoAparelho"),
         QStringLiteral("the embedded portal's gateway swap procedure")},
        // Report procedures that only read.
        {QStringLiteral("portal/gateways/frmGwOffLineByGroup.cpp:frmGwOffLineByGroup::Form_Load"),
         QStringLiteral("runs PR_OPERATOR_LIST, a report procedure that only reads")},
        {QStringLiteral("portal/gateways/frmGwOffLineByGroup.cpp:frmGwOffLineByGroup::GetGwOffLineByGroup"),
         QStringLiteral("runs PR_GW_OFFLINE_BY_GROUP, a report procedure that only reads")},
        {QStringLiteral("portal/points/frmContractVsWeb.cpp:frmContractVsWeb::GetMeterSummary"),
         QStringLiteral("runs PR_REPORT_CONTRACT_VS_WEB_LIST, a report procedure that only reads")},
        // The program making and upgrading its databases.
        {QStringLiteral("shell/frmPrimeiraExecucao.cpp:CriaInstalacaoInicial"), QStringLiteral("first run: creates the databases")},
        {QStringLiteral("shell/modAtualizaBanco.cpp:CriaCampo"), QStringLiteral("schema upgrade at start")},
        {QStringLiteral("shell/modAtualizaBanco.cpp:CriaTabelasPrograma"), QStringLiteral("the program's own tables, created at login")},
        {QStringLiteral("shell/modAtualizaBanco.cpp:CriaColunasPrograma"),
         QStringLiteral("the columns a program table of an older version lacks, added at login")},
        {QStringLiteral("shell/modDadosIniciais.cpp:executaInicial"), QStringLiteral("reference rows of a new database")},
        {QStringLiteral("shell/modMain.cpp:LeDadosDoBanco"), QStringLiteral("start-up: the installation row of a new database")},
    };
    return r;
}

// ---- writes a kill can split ----------------------------------------------------------------------

namespace {

// A function of the sources as the analysis reads it: code only, from its body's opening brace to its
// closing one.
struct FuncaoDaQueda {
    QString arquivo;
    QString nome;
    QString corpo;
    QString assinatura;
    bool lambda = false; // a local lambda of another function, called by its name there
    QString classe() const
    {
        const QStringList p = nome.split(QStringLiteral("::"));
        return p.size() > 1 ? p.first() : QString();
    }
    QString simples() const { return nome.section(QStringLiteral("::"), -1); }
    QString chave() const { return arquivo + u':' + nome; }
};

// The closing bracket of the one at `i` (any of "([{"), or the text's last character.
int fechaEm(const QString& s, int i)
{
    int d = 0;
    for (int j = i; j < s.size(); ++j) {
        const QChar c = s[j];
        if (c == u'(' || c == u'[' || c == u'{')
            ++d;
        else if ((c == u')' || c == u']' || c == u'}') && --d == 0)
            return j;
    }
    return int(s.size()) - 1;
}

int pulaBrancos(const QString& s, int i, int e)
{
    while (i < e && s[i].isSpace())
        ++i;
    return i;
}

QString palavraEm(const QString& s, int i)
{
    int j = i;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    return j > i && !s[i].isDigit() ? s.mid(i, j - i) : QString();
}

// A statement's end: its ";" outside brackets, or the "}" that closes its block.
int fimDaInstrucao(const QString& s, int i, int e)
{
    while (i < e) {
        const QChar c = s[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            i = fechaEm(s, i) + 1;
            continue;
        }
        if (c == u';')
            return i + 1;
        if (c == u'}')
            return i;
        ++i;
    }
    return e;
}

// The statements of a body, with the branches and loops that decide which of them run.
struct No {
    enum Tipo { Instrucao, Bloco, Se, Laco, Escolha, Tenta } tipo = Instrucao;
    int a = 0, b = 0;           // the statement's text, or the condition's or header's
    int blocoA = 0, blocoB = 0; // a block's braces: what is declared in it ends there
    bool termina = false;       // return or throw: the path ends
    bool temSenao = false;
    std::vector<No> filhos;                  // Bloco: its statements; Se: then (, else); Laco: body; Tenta: body, catches
    std::vector<std::vector<No>> alternativas; // Escolha: each case's statements
};

std::vector<No> instrucoes(const QString& s, int i, int e);

std::optional<No> umaInstrucao(const QString& s, int& i, int e)
{
    i = pulaBrancos(s, i, e);
    if (i >= e)
        return std::nullopt;
    const QChar c = s[i];
    if (c == u'{') {
        const int j = fechaEm(s, i);
        No n;
        n.tipo = No::Bloco;
        n.blocoA = i;
        n.blocoB = j;
        n.filhos = instrucoes(s, i + 1, j);
        i = j + 1;
        return n;
    }
    if (c == u';' || c == u'}') {
        ++i;
        return std::nullopt;
    }
    const QString w = palavraEm(s, i);
    if (w == u"if" || w == u"for" || w == u"while" || w == u"switch") {
        const int k = pulaBrancos(s, i + int(w.size()), e);
        if (k < e && s[k] == u'(') {
            const int j = fechaEm(s, k);
            No n;
            n.a = k;
            n.b = j + 1;
            if (w == u"switch") {
                const int b0 = pulaBrancos(s, j + 1, e);
                if (b0 < e && s[b0] == u'{') {
                    const int b1 = fechaEm(s, b0);
                    n.tipo = No::Escolha;
                    n.blocoA = b0;
                    n.blocoB = b1;
                    std::vector<No> atual;
                    for (int p = b0 + 1;;) {
                        p = pulaBrancos(s, p, b1);
                        if (p >= b1)
                            break;
                        const QString ww = palavraEm(s, p);
                        if ((ww == u"case" || ww == u"default") && !atual.empty()) {
                            n.alternativas.push_back(atual);
                            atual.clear();
                        }
                        if (auto f = umaInstrucao(s, p, b1))
                            atual.push_back(*f);
                    }
                    if (!atual.empty())
                        n.alternativas.push_back(atual);
                    i = b1 + 1;
                    return n;
                }
            }
            i = j + 1;
            auto corpo = umaInstrucao(s, i, e);
            if (w == u"if") {
                n.tipo = No::Se;
                n.filhos.push_back(corpo ? *corpo : No{});
                const int k2 = pulaBrancos(s, i, e);
                if (palavraEm(s, k2) == u"else") {
                    i = k2 + 4;
                    auto senao = umaInstrucao(s, i, e);
                    n.filhos.push_back(senao ? *senao : No{});
                    n.temSenao = true;
                }
                return n;
            }
            n.tipo = No::Laco;
            n.filhos.push_back(corpo ? *corpo : No{});
            return n;
        }
    }
    if (w == u"do") {
        i += 2;
        No n;
        n.tipo = No::Laco;
        n.a = n.b = i;
        auto corpo = umaInstrucao(s, i, e);
        n.filhos.push_back(corpo ? *corpo : No{});
        const int k = pulaBrancos(s, i, e);
        if (palavraEm(s, k) == u"while")
            i = fimDaInstrucao(s, k, e);
        return n;
    }
    if (w == u"try") {
        const int k = pulaBrancos(s, i + 3, e);
        if (k < e && s[k] == u'{') {
            No n;
            n.tipo = No::Tenta;
            int p = k;
            n.filhos.push_back(*umaInstrucao(s, p, e));
            for (;;) {
                const int c2 = pulaBrancos(s, p, e);
                if (palavraEm(s, c2) != u"catch")
                    break;
                const int k2 = pulaBrancos(s, c2 + 5, e);
                p = pulaBrancos(s, fechaEm(s, k2) + 1, e);
                auto pega = umaInstrucao(s, p, e);
                if (pega)
                    n.filhos.push_back(*pega);
            }
            i = p;
            return n;
        }
    }
    if (w == u"case" || w == u"default") {
        int j = int(s.indexOf(u':', i));
        while (j >= 0 && j + 1 < e && s[j + 1] == u':')
            j = int(s.indexOf(u':', j + 2));
        i = j >= 0 ? j + 1 : e;
        return std::nullopt;
    }
    if (w == u"else") {
        i += 4;
        return umaInstrucao(s, i, e);
    }
    const int j = fimDaInstrucao(s, i, e);
    No n;
    n.a = i;
    n.b = j;
    n.termina = w == u"return" || w == u"throw" || w == u"co_return";
    i = j > i ? j : i + 1;
    return n;
}

std::vector<No> instrucoes(const QString& s, int i, int e)
{
    std::vector<No> r;
    while (true) {
        i = pulaBrancos(s, i, e);
        if (i >= e)
            break;
        if (auto n = umaInstrucao(s, i, e))
            r.push_back(*n);
    }
    return r;
}

// The "?" of a statement's conditional expression and its ":", outside brackets.
std::optional<std::pair<int, int>> condicional(const QString& s, int a, int b)
{
    int q = -1;
    for (int i = a; i < b;) {
        const QChar c = s[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            i = fechaEm(s, i) + 1;
            continue;
        }
        if (c == u'?' && q < 0) {
            q = i;
        } else if (c == u':' && q >= 0) {
            if ((i + 1 < b && s[i + 1] == u':') || (i > a && s[i - 1] == u':')) {
                i += 2;
                continue;
            }
            return std::pair(q, i);
        }
        ++i;
    }
    return std::nullopt;
}

struct Evento {
    enum Tipo { Abre, Confirma, Escreve, Portal, Chama } tipo;
    int ordem = 0;           // position, four steps apart so that what a call opens comes first
    QString nome;            // the transaction's
    int decl = 0;            // where it is declared: it ends with the block that holds that
    std::vector<int> alvos;  // the functions a call may reach
};

struct Escopo {
    QString nome;
    bool escreveu = false;
    int decl = 0;
};

struct Estado {
    int unidades = 0;
    QList<Escopo> escopos;
    QStringList passos;
    QString chave() const
    {
        QString k = QString::number(unidades) + u'|' + passos.join(u',');
        for (const Escopo& e : escopos)
            k += u'|' + e.nome + (e.escreveu ? u'+' : u'-') + QString::number(e.decl);
        return k;
    }
};
using Estados = QMap<QString, Estado>;

constexpr int kTetoUnidades = 3;

const QSet<QString>& palavrasDaLinguagem()
{
    static const QSet<QString> r = {QStringLiteral("if"),         QStringLiteral("for"),          QStringLiteral("while"),
                                    QStringLiteral("switch"),     QStringLiteral("return"),       QStringLiteral("sizeof"),
                                    QStringLiteral("catch"),      QStringLiteral("static_cast"),  QStringLiteral("const_cast"),
                                    QStringLiteral("reinterpret_cast"), QStringLiteral("dynamic_cast"), QStringLiteral("decltype"),
                                    QStringLiteral("alignof"),    QStringLiteral("noexcept"),     QStringLiteral("new"),
                                    QStringLiteral("delete"),     QStringLiteral("throw")};
    return r;
}

class AnaliseQuedas {
public:
    explicit AnaliseQuedas(const QMap<QString, QString>& fontes)
    {
        static const QRegularExpression chamadaNome(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            const QString codigo = soCodigo(it.value());
            const QStringList linhas = codigo.split(u'\n');
            if (it.key().endsWith(QLatin1String(".h")))
                for (auto m = chamadaNome.globalMatch(codigo); m.hasNext();)
                    m_nosCabecalhos.insert(m.next().captured(1));
            for (const Corpo& c : corposDe(linhas)) {
                FuncaoDaQueda f;
                f.arquivo = it.key();
                f.nome = c.nome;
                f.assinatura = linhas.mid(c.assinatura, qMax(1, c.inicio - c.assinatura)).join(u'\n');
                const QString texto = linhas.mid(c.inicio, c.fim - c.inicio + 1).join(u'\n');
                const int chave = int(texto.indexOf(u'{'));
                if (chave < 0)
                    continue;
                f.corpo = texto.mid(chave, fechaEm(texto, chave) - chave + 1);
                m_f.push_back(f);
            }
        }
        for (int i = 0; i < int(m_f.size()); ++i) {
            m_porSimples[m_f[i].simples()].push_back(i);
            m_porChave[m_f[i].chave()].push_back(i);
            m_porNome[m_f[i].nome].push_back(i);
        }
        const int reais = int(m_f.size());
        for (int i = 0; i < reais; ++i)
            achaLambdas(i);
    }

    const std::vector<int>& porChave(const QString& chave) const
    {
        static const std::vector<int> nenhuma;
        const auto it = m_porChave.constFind(chave);
        return it == m_porChave.cend() ? nenhuma : *it;
    }
    const std::vector<int>& porNome(const QString& nome) const
    {
        static const std::vector<int> nenhuma;
        const auto it = m_porNome.constFind(nome);
        return it == m_porNome.cend() ? nenhuma : *it;
    }
    QString chave(int f) const { return m_f[f].chave(); }

    // The most units one path of `f` holds (at most the ceiling), and what they are.
    int unidades(int f, QStringList* passos = nullptr)
    {
        if (const auto it = m_memo.constFind(f); it != m_memo.cend()) {
            if (passos)
                *passos = it->second;
            return it->first;
        }
        if (m_pilha.contains(f))
            return 0;
        m_pilha.insert(f);
        const QString& s = m_f[f].corpo;
        Estados inicio;
        inicio.insert(Estado{}.chave(), Estado{});
        Estados terminados;
        const Estados vivos = corre(f, instrucoes(s, 1, int(s.size()) - 1), inicio, terminados);
        std::pair<int, QStringList> melhor{0, {}};
        for (const Estados* conjunto : {&vivos, static_cast<const Estados*>(&terminados)})
            for (const Estado& e : *conjunto)
                if (e.unidades > melhor.first)
                    melhor = {e.unidades, e.passos};
        m_pilha.remove(f);
        m_memo.insert(f, melhor);
        if (passos)
            *passos = melhor.second;
        return melhor.first;
    }

    // The program's functions a function calls.
    const QSet<int>& chamadas(int f)
    {
        if (const auto it = m_chamadas.constFind(f); it != m_chamadas.cend())
            return *it;
        QSet<int> r;
        const QString& s = m_f[f].corpo;
        for (auto it = chamada().globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            for (const int g : resolve(f, m.captured(3), !m.captured(1).isEmpty()))
                if (g != f)
                    r.insert(g);
        }
        for (auto it = m_lambdas[f].cbegin(); it != m_lambdas[f].cend(); ++it)
            r.insert(it.value().indice);
        return m_chamadas.insert(f, r).value();
    }

    // What a function reaches through its calls.
    QSet<int> alcanca(int f)
    {
        QSet<int> vistos;
        QList<int> fila{f};
        while (!fila.isEmpty()) {
            const int x = fila.takeLast();
            for (const int g : chamadas(x))
                if (!vistos.contains(g)) {
                    vistos.insert(g);
                    fila << g;
                }
        }
        return vistos;
    }

    // Whether every call of a function runs inside a transaction (its caller's, or its caller's callers').
    bool contida(int g)
    {
        if (m_locais.isEmpty())
            achaLocais();
        if (const auto it = m_contida.constFind(g); it != m_contida.cend())
            return *it;
        m_contida.insert(g, false); // a cycle is no transaction
        const QList<std::pair<int, bool>> locais = m_locais.value(g);
        bool r = !locais.isEmpty();
        for (const auto& [quem, dentro] : locais)
            if (!dentro && !contida(quem)) {
                r = false;
                break;
            }
        m_contida.insert(g, r);
        return r;
    }

private:
    struct Lambda {
        int indice;
        int a, b; // its body in the function that defines it
    };

    static const QRegularExpression& chamada()
    {
        static const QRegularExpression r(QStringLiteral(R"((?:(\.|->)\s*|(\b\w+)::)?\b([A-Za-z_]\w*)\s*\()"));
        return r;
    }

    // What stands for a write itself, not a function of the program to follow.
    static bool mecanismo(const QString& nome)
    {
        static const QRegularExpression r(QStringLiteral(
            R"(^(ExecutaSQL|ExecutaSQL_Web|ExecutaOuFalha|RegravaRegistro|MarcaTarefa\w*|PoeEmailnaTabela|InsereOcorrencia\w*|WrRegs)"
            R"(|IncluiContaCorrente|DevePortal|ExecutaGuardado|GravaComPortal|EnviaDevidoPortal|execute|deve|envia|commit|prepare|emplace)$)"));
        return r.match(nome).hasMatch();
    }

    // The functions a call of `nome` in `quem` may be: a member of the caller's own class; else a
    // function of its file; else one a header declares. The database layer and the write mechanisms
    // are writes themselves (escrita()), never followed.
    std::vector<int> resolve(int quem, const QString& nome, bool membro) const
    {
        std::vector<int> r;
        if (palavrasDaLinguagem().contains(nome) || mecanismo(nome))
            return r;
        const auto it = m_porSimples.constFind(nome);
        if (it == m_porSimples.cend())
            return r;
        std::vector<int> candidatas;
        for (const int g : *it)
            if (!m_f[g].lambda && !m_f[g].arquivo.startsWith(QLatin1String("core/db/"))
                && m_f[g].arquivo != QLatin1String("core/app/modExecucao.cpp"))
                candidatas.push_back(g);
        if (membro) {
            for (const int g : candidatas)
                if (!m_f[g].classe().isEmpty())
                    r.push_back(g);
            return r.size() <= 3 ? r : std::vector<int>{};
        }
        const QString classe = m_f[quem].classe();
        for (const int g : candidatas)
            if (!classe.isEmpty() && m_f[g].classe() == classe)
                r.push_back(g);
        if (!r.empty())
            return r;
        for (const int g : candidatas)
            if (m_f[g].arquivo == m_f[quem].arquivo && m_f[g].classe().isEmpty())
                r.push_back(g);
        if (!r.empty())
            return r;
        for (const int g : candidatas)
            if (m_f[g].classe().isEmpty() && m_nosCabecalhos.contains(nome))
                r.push_back(g);
        return r.size() <= 2 ? r : std::vector<int>{};
    }

    // The local lambdas of a function ("auto grava = [&](...) { ... };"): each a function of its own,
    // counted where it is called. One the function hands back ("return [=](...) { ... };") runs where its
    // caller calls it: it counts nowhere here.
    void achaLambdas(int f)
    {
        static const QRegularExpression def(QStringLiteral(R"((?:\b(\w+)\s*=|\breturn)\s*\[)"));
        const QString s = m_f[f].corpo;
        for (auto it = def.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart() > 0 && (s[m.capturedStart() - 1] == u'=' || s[m.capturedStart() - 1] == u'!'))
                continue;
            int k = pulaBrancos(s, fechaEm(s, int(m.capturedEnd()) - 1) + 1, int(s.size()));
            if (k < s.size() && s[k] == u'(')
                k = pulaBrancos(s, fechaEm(s, k) + 1, int(s.size()));
            while (k < s.size() && s[k] != u'{' && s[k] != u';')
                ++k;
            if (k >= s.size() || s[k] != u'{')
                continue;
            const int e = fechaEm(s, k);
            FuncaoDaQueda l = m_f[f];
            l.corpo = s.mid(k, e - k + 1);
            l.assinatura.clear();
            l.lambda = true;
            m_f.push_back(l);
            // A lambda handed back has no name here: it is only left out.
            m_lambdas[f].insert(m.captured(1).isEmpty() ? QStringLiteral("#") + QString::number(k) : m.captured(1),
                                Lambda{int(m_f.size()) - 1, k, e});
        }
    }

    // A function that runs a callback it is handed inside a transaction of its own (GravaTransacaoContrato,
    // GravaProgramacao, ...): what its callers hand it is written in that transaction.
    bool ajudante(int g)
    {
        if (const auto it = m_ajudante.constFind(g); it != m_ajudante.cend())
            return *it;
        // The names of its parameters: the last word of each, before a default value.
        QStringList parametros;
        const QString& ass = m_f[g].assinatura;
        const int abre = int(ass.indexOf(u'('));
        if (abre >= 0) {
            static const QRegularExpression ultima(QStringLiteral(R"((\w+)\s*(?:=[^,]*)?$)"));
            int inicio = abre + 1, d = 0;
            for (int i = abre + 1; i < ass.size(); ++i) {
                const QChar c = ass[i];
                if (c == u'(' || c == u'<' || c == u'[' || c == u'{')
                    ++d;
                else if ((c == u')' || c == u'>' || c == u']' || c == u'}') && d > 0)
                    --d;
                else if ((c == u',' && d == 0) || (c == u')' && d == 0)) {
                    const auto m = ultima.match(ass.mid(inicio, i - inicio).trimmed());
                    if (m.hasMatch())
                        parametros << m.captured(1);
                    inicio = i + 1;
                    if (c == u')')
                        break;
                }
            }
        }
        bool r = false;
        const QString& s = m_f[g].corpo;
        for (auto it = declaracaoTransacao().globalMatch(s); !r && !parametros.isEmpty() && it.hasNext();) {
            const auto m = it.next();
            const QString resto = s.mid(m.capturedEnd());
            const auto fim = QRegularExpression(QStringLiteral(R"(\b)") + m.captured(1) + QStringLiteral(R"(\s*(\.|->)\s*commit\s*\()")).match(resto);
            const QString trecho = fim.hasMatch() ? resto.left(fim.capturedStart()) : resto;
            for (const QString& p : std::as_const(parametros))
                if (QRegularExpression(QStringLiteral(R"(\b)") + p + QStringLiteral(R"(\s*\()")).match(trecho).hasMatch())
                    r = true;
        }
        // Or it hands one of its parameters on, called in a callback of its own, to such a function
        // (GravaProgramacaoEntregue over GravaProgramacao).
        m_ajudante.insert(g, r);
        for (auto it = chamada().globalMatch(s); !r && !parametros.isEmpty() && it.hasNext();) {
            const auto m = it.next();
            bool outro = false;
            for (const int h : resolve(g, m.captured(3), !m.captured(1).isEmpty()))
                outro = outro || (h != g && ajudante(h));
            if (!outro)
                continue;
            const int abre = int(m.capturedEnd()) - 1;
            const QString argumentos = s.mid(abre, fechaEm(s, abre) - abre);
            for (const QString& p : std::as_const(parametros))
                if (QRegularExpression(QStringLiteral(R"(\b)") + p + QStringLiteral(R"(\s*\()")).match(argumentos).hasMatch())
                    r = true;
        }
        m_ajudante.insert(g, r);
        return r;
    }

    static const QRegularExpression& declaracaoTransacao()
    {
        static const QRegularExpression r(QStringLiteral(R"(\b(?:db::)?Transaction\s+(\w+)\s*[\(\{])"));
        return r;
    }

    // The events of the text [a, b) of a function's body, in order.
    std::vector<Evento> eventos(int f, int a, int b)
    {
        const QString& s = m_f[f].corpo;
        const QString t = s.mid(a, b - a);
        std::vector<Evento> ev;
        const auto em = [](int pos, int passo) { return pos * 4 + passo; };
        for (auto it = declaracaoTransacao().globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            ev.push_back({Evento::Abre, em(int(m.capturedStart()), 0), m.captured(1), a + int(m.capturedStart()), {}});
        }
        static const QRegularExpression coloca(QStringLiteral(R"(\b(\w+)\s*(?:\.|->)\s*emplace\s*\()"));
        for (auto it = coloca.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            const auto d = QRegularExpression(QStringLiteral(R"(optional\s*<\s*(?:db::)?Transaction\s*>\s*)") + m.captured(1)
                                              + QStringLiteral(R"(\b)"))
                               .match(s);
            if (d.hasMatch())
                ev.push_back({Evento::Abre, em(int(m.capturedStart()), 0), m.captured(1), int(d.capturedStart()), {}});
        }
        static const QRegularExpression confirma(QStringLiteral(R"(\b(\w+)\s*(?:\.|->)\s*commit\s*\()"));
        for (auto it = confirma.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            ev.push_back({Evento::Confirma, em(int(m.capturedStart()), 0), m.captured(1), 0, {}});
        }
        static const QRegularExpression comPortal(QStringLiteral(R"(\bGravaComPortal\s*\()"));
        for (auto it = comPortal.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            const int j = fechaEm(t, int(m.capturedEnd()) - 1);
            const QString nome = QStringLiteral("#gp") + QString::number(a + m.capturedStart());
            ev.push_back({Evento::Abre, em(int(m.capturedStart()), 0), nome, a + int(m.capturedStart()), {}});
            ev.push_back({Evento::Confirma, em(j, 0), nome, 0, {}});
            ev.push_back({Evento::Portal, em(j, 2), {}, 0, {}});
        }
        for (auto it = escrita().globalMatch(t); it.hasNext();)
            ev.push_back({Evento::Escreve, em(int(it.next().capturedStart()), 1), {}, 0, {}});
        static const QRegularExpression envia(QStringLiteral(R"((?:\.|->)\s*envia\s*\(|\bEnviaDevidoPortal\s*\()"));
        for (auto it = envia.globalMatch(t); it.hasNext();)
            ev.push_back({Evento::Portal, em(int(it.next().capturedStart()), 1), {}, 0, {}});
        for (auto it = chamada().globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            std::vector<int> alvos = resolve(f, m.captured(3), !m.captured(1).isEmpty());
            alvos.erase(std::remove(alvos.begin(), alvos.end(), f), alvos.end());
            if (alvos.empty())
                continue;
            if (std::any_of(alvos.begin(), alvos.end(), [this](int g) { return ajudante(g); })) {
                const int abre = int(m.capturedEnd()) - 1;
                const QString nome = QStringLiteral("#cb") + QString::number(a + abre);
                ev.push_back({Evento::Abre, em(abre, 0), nome, a + abre, {}});
                ev.push_back({Evento::Confirma, em(fechaEm(t, abre), 0), nome, 0, {}});
            }
            ev.push_back({Evento::Chama, em(int(m.capturedEnd()) - 1, 1), {}, 0, alvos});
        }
        // A local lambda counts where it is called, not where it is written.
        const QHash<QString, Lambda> lambdas = m_f[f].lambda ? QHash<QString, Lambda>() : m_lambdas.value(f);
        if (!lambdas.isEmpty()) {
            ev.erase(std::remove_if(ev.begin(), ev.end(),
                                    [&](const Evento& e) {
                                        const int pos = a + e.ordem / 4;
                                        for (const Lambda& l : lambdas)
                                            if (pos >= l.a && pos <= l.b)
                                                return true;
                                        return false;
                                    }),
                     ev.end());
            for (auto it = lambdas.cbegin(); it != lambdas.cend(); ++it) {
                if (it.key().startsWith(u'#'))
                    continue;
                const QRegularExpression uso(QStringLiteral(R"((?<![\w.>]))") + it.key() + QStringLiteral(R"(\s*\()"));
                for (auto u = uso.globalMatch(t); u.hasNext();) {
                    const int pos = int(u.next().capturedStart());
                    if (a + pos < it->a || a + pos > it->b)
                        ev.push_back({Evento::Chama, em(pos, 1), {}, 0, {it->indice}});
                }
            }
        }
        std::stable_sort(ev.begin(), ev.end(), [](const Evento& x, const Evento& y) { return x.ordem < y.ordem; });
        return ev;
    }

    Estado aplica(Estado st, const Evento& ev)
    {
        const auto escreve = [&st](int k, const QString& rotulo) {
            if (!st.escopos.isEmpty()) {
                if (!st.escopos.first().escreveu) {
                    st.escopos.first().escreveu = true;
                    st.unidades = qMin(kTetoUnidades, st.unidades + 1);
                    if (st.passos.size() < kTetoUnidades)
                        st.passos << QStringLiteral("transaction ") + rotulo;
                }
                return;
            }
            st.unidades = qMin(kTetoUnidades, st.unidades + k);
            if (st.passos.size() < kTetoUnidades)
                st.passos << rotulo;
        };
        switch (ev.tipo) {
        case Evento::Abre:
            st.escopos.append({ev.nome, false, ev.decl});
            break;
        case Evento::Confirma:
            for (int i = int(st.escopos.size()) - 1; i >= 0; --i)
                if (st.escopos[i].nome == ev.nome)
                    st.escopos.removeAt(i);
            break;
        case Evento::Escreve:
            escreve(1, QStringLiteral("a write"));
            break;
        case Evento::Portal:
            st.unidades = qMin(kTetoUnidades, st.unidades + 1);
            if (st.passos.size() < kTetoUnidades)
                st.passos << QStringLiteral("the portal's share, after the commit");
            break;
        case Evento::Chama: {
            int k = 0;
            int melhor = -1;
            for (const int g : ev.alvos) {
                const int u = unidades(g);
                if (u > k) {
                    k = u;
                    melhor = g;
                }
            }
            if (k > 0)
                escreve(k, m_f[melhor].chave());
            break;
        }
        }
        return st;
    }

    static Estados fechaBloco(const Estados& estados, int a, int b)
    {
        Estados r;
        for (Estado e : estados) {
            for (int i = int(e.escopos.size()) - 1; i >= 0; --i)
                if (e.escopos[i].decl >= a && e.escopos[i].decl <= b)
                    e.escopos.removeAt(i);
            r.insert(e.chave(), e);
        }
        return r;
    }

    Estados aplicaTexto(int f, const Estados& estados, int a, int b)
    {
        std::vector<std::vector<Evento>> caminhos;
        if (const auto q = condicional(m_f[f].corpo, a, b)) {
            std::vector<Evento> antes = eventos(f, a, q->first);
            std::vector<Evento> sim = eventos(f, q->first + 1, q->second);
            std::vector<Evento> nao = eventos(f, q->second + 1, b);
            std::vector<Evento> um = antes, outro = antes;
            um.insert(um.end(), sim.begin(), sim.end());
            outro.insert(outro.end(), nao.begin(), nao.end());
            caminhos = {um, outro};
        } else {
            caminhos = {eventos(f, a, b)};
        }
        Estados r;
        for (const Estado& e0 : estados)
            for (const auto& evs : caminhos) {
                Estado e = e0;
                for (const Evento& ev : evs)
                    e = aplica(e, ev);
                r.insert(e.chave(), e);
            }
        return r;
    }

    Estados corre(int f, const std::vector<No>& nos, Estados estados, Estados& terminados)
    {
        for (const No& n : nos) {
            if (estados.isEmpty())
                break;
            estados = correNo(f, n, estados, terminados);
        }
        return estados;
    }

    Estados correNo(int f, const No& n, const Estados& estados, Estados& terminados)
    {
        const auto junta = [](Estados& a, const Estados& b) {
            for (auto it = b.cbegin(); it != b.cend(); ++it)
                a.insert(it.key(), it.value());
        };
        switch (n.tipo) {
        case No::Instrucao: {
            const Estados r = aplicaTexto(f, estados, n.a, n.b);
            if (!n.termina)
                return r;
            junta(terminados, r);
            return {};
        }
        case No::Bloco:
            return fechaBloco(corre(f, n.filhos, estados, terminados), n.blocoA, n.blocoB);
        case No::Se: {
            const Estados cond = aplicaTexto(f, estados, n.a, n.b);
            Estados r = corre(f, {n.filhos.at(0)}, cond, terminados);
            junta(r, n.temSenao ? corre(f, {n.filhos.at(1)}, cond, terminados) : cond);
            return r;
        }
        case No::Laco: {
            const Estados cabeca = aplicaTexto(f, estados, n.a, n.b);
            Estados r = estados;
            junta(r, corre(f, n.filhos, cabeca, terminados));
            return r;
        }
        case No::Escolha: {
            const Estados cond = aplicaTexto(f, estados, n.a, n.b);
            Estados r;
            for (const auto& alt : n.alternativas)
                junta(r, fechaBloco(corre(f, alt, cond, terminados), n.blocoA, n.blocoB));
            if (n.alternativas.empty())
                r = cond;
            return r;
        }
        case No::Tenta: {
            // A handler runs after what the block wrote (what it did not write is no unit of the path).
            const Estados dentro = corre(f, {n.filhos.at(0)}, estados, terminados);
            Estados r = dentro;
            for (std::size_t i = 1; i < n.filhos.size(); ++i)
                junta(r, corre(f, {n.filhos[i]}, dentro, terminados));
            return r;
        }
        }
        return estados;
    }

    // Where a function's calls stand inside a transaction it opens: its db::Transaction's reach, a
    // GravaComPortal call, the arguments of a call of a function that runs them in its own.
    QList<std::pair<int, int>> escopos(int f)
    {
        QList<std::pair<int, int>> r;
        const QString& s = m_f[f].corpo;
        // The innermost block holding each position.
        QList<std::pair<int, int>> blocos;
        QList<int> pilha;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == u'{')
                pilha << i;
            else if (s[i] == u'}' && !pilha.isEmpty())
                blocos.append({pilha.takeLast(), i});
        }
        for (auto it = declaracaoTransacao().globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            const int ini = int(m.capturedStart());
            int fim = int(s.size());
            for (const auto& [a, b] : std::as_const(blocos))
                if (a < ini && ini < b && b < fim)
                    fim = b;
            const auto c = QRegularExpression(QStringLiteral(R"(\b)") + m.captured(1) + QStringLiteral(R"(\s*(\.|->)\s*commit\s*\()"))
                               .match(s.mid(ini, fim - ini));
            if (c.hasMatch())
                fim = ini + int(c.capturedStart());
            r.append({ini, fim});
        }
        for (auto it = chamada().globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            const int abre = int(m.capturedEnd()) - 1;
            bool transacao = m.captured(3) == u"GravaComPortal";
            if (!transacao)
                for (const int g : resolve(f, m.captured(3), !m.captured(1).isEmpty()))
                    transacao = transacao || (g != f && ajudante(g));
            if (transacao)
                r.append({abre, fechaEm(s, abre)});
        }
        return r;
    }

    // Every call of every function, and whether it stands inside a transaction of its caller.
    void achaLocais()
    {
        for (int f = 0; f < int(m_f.size()); ++f) {
            const QList<std::pair<int, int>> dentro = escopos(f);
            const QString& s = m_f[f].corpo;
            for (auto it = chamada().globalMatch(s); it.hasNext();) {
                const auto m = it.next();
                const int pos = int(m.capturedStart());
                bool emTransacao = false;
                for (const auto& [a, b] : dentro)
                    emTransacao = emTransacao || (a <= pos && pos < b);
                for (const int g : resolve(f, m.captured(3), !m.captured(1).isEmpty()))
                    if (g != f)
                        m_locais[g].append({f, emTransacao});
            }
            for (auto it = m_lambdas[f].cbegin(); it != m_lambdas[f].cend(); ++it)
                m_locais[it->indice].append({f, false});
        }
    }

    std::vector<FuncaoDaQueda> m_f;
    QHash<QString, std::vector<int>> m_porSimples, m_porChave, m_porNome;
    QSet<QString> m_nosCabecalhos;
    QHash<int, QHash<QString, Lambda>> m_lambdas;
    QHash<int, std::pair<int, QStringList>> m_memo;
    QSet<int> m_pilha;
    QHash<int, bool> m_ajudante;
    QHash<int, QSet<int>> m_chamadas;
    QHash<int, QList<std::pair<int, bool>>> m_locais;
    QHash<int, bool> m_contida;
};

} // namespace

QMap<QString, QString> FontesDe(const QString& raiz)
{
    QMap<QString, QString> r;
    const QDir base(raiz);
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString arquivo = it.next();
        r.insert(base.relativeFilePath(arquivo), leTexto(arquivo));
    }
    return r;
}

namespace {

// The handlers of an action's control in its windows: "frmX::cmdSalvar_Click" or "frmX::cmdSalvar" for
// each control the action's text names.
std::vector<int> manipuladoresDoControle(const AcaoEscrita& a, const AnaliseQuedas& analise)
{
    static const QRegularExpression controleDaJanela(QStringLiteral(R"(\b((?:cmd|img|btn|pct|lbl|cbo|chk)\w+))"));
    QStringList controles;
    for (auto it = controleDaJanela.globalMatch(a.controle); it.hasNext();)
        controles << it.next().captured(1);
    std::vector<int> r;
    for (const QString& janela : a.janela.split(u',', Qt::SkipEmptyParts))
        for (const QString& c : std::as_const(controles))
            for (const QString& nome : {janela.trimmed() + QStringLiteral("::") + c + QStringLiteral("_Click"),
                                        janela.trimmed() + QStringLiteral("::") + c})
                for (const int f : analise.porNome(nome))
                    r.push_back(f);
    return r;
}

} // namespace

QMap<QString, Divisao> AcoesQueUmaQuedaDivide(const QMap<QString, QString>& fontes, const QList<AcaoEscrita>& acoes)
{
    AnaliseQuedas analise(fontes);
    QMap<QString, Divisao> r;
    for (const AcaoEscrita& a : acoes) {
        // Its places, and the handlers of its control in its windows that reach them.
        std::vector<int> candidatas;
        QSet<int> lugares;
        for (const QString& l : a.lugares)
            for (const int f : analise.porChave(l)) {
                candidatas.push_back(f);
                lugares.insert(f);
            }
        for (const int f : manipuladoresDoControle(a, analise))
            if (!lugares.contains(f) && analise.alcanca(f).intersects(lugares))
                candidatas.push_back(f);
        // The ones no other reaches and that do not always run inside a transaction.
        QHash<int, QSet<int>> alcance;
        for (const int f : candidatas)
            alcance.insert(f, analise.alcanca(f));
        for (const int f : candidatas) {
            bool alcancada = false;
            for (const int g : candidatas)
                alcancada = alcancada || (g != f && alcance.value(g).contains(f));
            if (alcancada || analise.contida(f))
                continue;
            QStringList passos;
            const int u = analise.unidades(f, &passos);
            if (u >= 2 && !r.contains(a.id))
                r.insert(a.id, Divisao{analise.chave(f), passos});
        }
    }
    return r;
}

JanelasDeUmAbridor JanelasDoAbridor(const Abridor& a, const QString& raiz, const QStringList& formularios)
{
    const IndiceFontes& indice = indiceFontes(raiz);
    const QString arquivo = a.lugar.section(u':', 0, 0);
    const QString texto = fonte::codigoDe(indice.textos.value(arquivo), true);
    const QString codigo = fonte::codigoDe(a.corpo, true);
    static const QRegularExpression literal(QStringLiteral(R"re("(frm\w+)")re"));
    const auto literais = [&](const QString& trecho) {
        QStringList r;
        for (auto it = literal.globalMatch(trecho); it.hasNext();)
            if (const QString nome = it.next().captured(1); formularios.contains(nome))
                r << nome;
        return r;
    };
    // The names the file's constants and the body's own variables hold.
    QMap<QString, QStringList> nomes;
    static const QRegularExpression constante(QStringLiteral(R"re(\b(k\w+)\s*=\s*QStringLiteral\(\s*"(\w+)"\s*\))re"));
    for (auto it = constante.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        if (formularios.contains(m.captured(2)))
            nomes[m.captured(1)] << m.captured(2);
    }
    // A variable given what a free function of the file answers takes the names it answers
    // ("janelaProgramacao(item)").
    const auto devolvidos = [&](const QString& trecho) {
        QStringList r;
        for (const FuncaoFonte& f : indice.funcoes)
            if (f.arquivo == arquivo && f.classe.isEmpty()
                && QRegularExpression(QStringLiteral("\\b") + f.nome + QStringLiteral("\\s*\\(")).match(trecho).hasMatch())
                for (const QString& nome : literais(f.corpoTextos))
                    if (QRegularExpression(QStringLiteral(R"re(\breturn\s+(?:QStringLiteral\(|QLatin1String\()?\s*u?")re") + nome + u'"')
                            .match(f.corpoTextos)
                            .hasMatch())
                        r << nome;
        return r;
    };
    static const QRegularExpression variavel(QStringLiteral(R"(\b(\w+)\s*=(?!=)\s*([^;]*);)"));
    for (auto it = variavel.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        nomes[m.captured(1)] << literais(m.captured(2)) << devolvidos(m.captured(2));
    }
    const auto resolve = [&](const QString& argumento) {
        QStringList r = literais(argumento);
        static const QRegularExpression identificador(QStringLiteral(R"(\b([A-Za-z_]\w*)\b)"));
        for (auto it = identificador.globalMatch(argumento); r.isEmpty() && it.hasNext();)
            r << nomes.value(it.next().captured(1));
        return r;
    };
    JanelasDeUmAbridor r;
    bool semNome = false;
    static const QRegularExpression carrega(
        QStringLiteral(R"(\b(?:CarregaJanela(?:Livre|Nova)|JanelaLivre|Forms::(?:load|get))\s*(?:<(\w+)>)?\s*\()"));
    for (auto it = carrega.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        const QStringList daqui = formularios.contains(m.captured(1)) ? QStringList{m.captured(1)}
                                                                      : resolve(fonte::entreParenteses(codigo, m.capturedEnd() - 1));
        semNome = semNome || daqui.isEmpty();
        r.abre << daqui;
    }
    // The dispatcher: the editor of each context the body sets before it.
    static const QRegularExpression contexto(QStringLiteral(R"(\blngContextoTela\s*=\s*(ct\w+)[^;]*;(?=[\s\S]*\bAbreEditorRegistro\s*\())"));
    for (auto it = contexto.globalMatch(codigo); it.hasNext();) {
        const QRegularExpression registro(QStringLiteral(R"(\bREGISTRA_EDITOR\(\s*)") + it.next().captured(1) + QStringLiteral(R"(\s*,\s*(\w+))"));
        for (auto t = indice.textos.cbegin(); t != indice.textos.cend(); ++t)
            if (const auto e = registro.match(t.value()); e.hasMatch() && formularios.contains(e.captured(1)))
                r.abre << e.captured(1);
    }
    // The dispatcher's own registration opens the editor it names.
    static const QRegularExpression registro(QStringLiteral(R"(^\s*REGISTRA_EDITOR\(\s*\w+\s*,\s*(\w+))"));
    if (const auto e = registro.match(codigo); e.hasMatch() && formularios.contains(e.captured(1)))
        r.abre << e.captured(1);
    // A function of the file that loads the window its text parameter names, called with a name.
    for (const FuncaoFonte& f : indice.funcoes) {
        if (f.arquivo != arquivo || a.lugar.endsWith(u':' + (f.classe.isEmpty() ? QString() : f.classe + QStringLiteral("::")) + f.nome))
            continue;
        for (int i = 0; i < f.parametros.size(); ++i) {
            const QString& p = f.parametros.at(i);
            if (p.isEmpty() || !QRegularExpression(QStringLiteral(R"(\b(?:CarregaJanela(?:Livre|Nova)|JanelaLivre|Forms::(?:load|get))\s*(?:<\w+>)?\s*\(\s*)")
                                                   + p + QStringLiteral(R"(\s*\))"))
                                    .match(f.corpo)
                                    .hasMatch())
                continue;
            const QRegularExpression chamada(QStringLiteral("\\b") + f.nome + QStringLiteral(R"(\s*\()"));
            for (auto it = chamada.globalMatch(codigo); it.hasNext();) {
                const QStringList args = fonte::argumentos(fonte::entreParenteses(codigo, it.next().capturedEnd() - 1));
                if (i < args.size())
                    r.abre << resolve(args.at(i));
            }
        }
    }
    // An opener that loads the window its own text parameter names: the names its callers hand it.
    const QString proprio = a.lugar.section(u':', 1);
    for (const FuncaoFonte& f : indice.funcoes) {
        if (f.arquivo != arquivo || (f.classe.isEmpty() ? f.nome : f.classe + QStringLiteral("::") + f.nome) != proprio)
            continue;
        for (int i = 0; i < f.parametros.size(); ++i) {
            if (f.parametros.at(i).isEmpty()
                || !QRegularExpression(QStringLiteral(R"(\b(?:CarregaJanela(?:Livre|Nova)|JanelaLivre|Forms::(?:load|get))\s*(?:<\w+>)?\s*\(\s*)")
                                       + f.parametros.at(i) + QStringLiteral(R"(\s*\))"))
                        .match(f.corpo)
                        .hasMatch())
                continue;
            semNome = false;
            const QRegularExpression chamada(QStringLiteral("\\b") + f.nome + QStringLiteral(R"(\s*\()"));
            for (auto t = indice.textos.cbegin(); t != indice.textos.cend(); ++t) {
                const QString outro = fonte::codigoDe(t.value(), true);
                for (auto it = chamada.globalMatch(outro); it.hasNext();) {
                    const QStringList args = fonte::argumentos(fonte::entreParenteses(outro, it.next().capturedEnd() - 1));
                    if (i < args.size())
                        r.abre << literais(args.at(i));
                }
            }
        }
    }
    // A load whose name the body does not write: every window it names, but where it looks one up.
    if (semNome) {
        static const QRegularExpression procura(QStringLiteral(R"(\b(?:Forms::(?:find|isLoaded|unload)|VerificaFormCarregado|JanelaJaAberta)\s*(?:<\w+>)?\s*\()"));
        QString fora = codigo;
        for (auto it = procura.globalMatch(codigo); it.hasNext();) {
            const auto m = it.next();
            const QString dentro = fonte::entreParenteses(codigo, m.capturedEnd() - 1);
            fora.replace(m.capturedEnd(), dentro.size(), QString(dentro.size(), u' '));
        }
        r.abre << literais(fora);
    }
    r.abre.removeDuplicates();
    r.abre.sort();
    // The window the opener belongs to is no window it opens or finds.
    const QString classe = proprio.contains(QLatin1String("::")) ? proprio.section(QStringLiteral("::"), 0, 0) : QString();
    for (const QString& nome : classesDoAbridor(a, indice) + literais(codigo))
        if (formularios.contains(nome) && nome != classe && !r.abre.contains(nome) && !r.acha.contains(nome))
            r.acha << nome;
    r.acha.sort();
    static const QRegularExpression semModal(QStringLiteral(R"(->\s*show\s*\(\s*\)|\bExibeForm\s*\(\s*\*\s*\w+\s*,(?!\s*true\b))"));
    r.modeless = semModal.match(fonte::codigoDe(a.corpo)).hasMatch();
    return r;
}

QStringList AcoesQueLigamGateway(const QMap<QString, QString>& fontes, const QList<AcaoEscrita>& acoes)
{
    AnaliseQuedas analise(fontes);
    // A statement that sets a contract's gateway to what the code computes (a literal "=0" unlinks).
    static const QRegularExpression liga(QStringLiteral(R"re(UPDATE\s+QVR_CONTRATOS\s+SET\s+(?:[^"]*,\s*)?CONTROLLERID\s*=\s*")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression registro(QStringLiteral(R"re(\bProcedureRegistration\s+\w+\s*\(\s*(?:QStringLiteral\s*\(\s*)?"([^"]+)")re"));
    // The functions whose text (literals kept) links, and the stored procedures whose registrations do.
    QSet<QString> ligam;
    QStringList procedimentos;
    QList<std::pair<QString, QString>> textos;
    for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
        const QStringList codigo = soCodigo(it.value()).split(u'\n');
        const QStringList comTextos = fonte::codigoDe(it.value(), true).split(u'\n');
        for (const Corpo& c : corposDe(codigo)) {
            const QString texto = comTextos.mid(c.assinatura, c.fim - c.assinatura + 1).join(u'\n');
            const QString chave = it.key() + u':' + c.nome;
            textos.append({chave, texto});
            if (!liga.match(texto).hasMatch())
                continue;
            ligam.insert(chave);
            if (const auto m = registro.match(texto); m.hasMatch())
                procedimentos << m.captured(1);
        }
    }
    // A function that calls such a procedure by its name links too.
    for (const auto& [chave, texto] : std::as_const(textos))
        for (const QString& p : std::as_const(procedimentos))
            if (!registro.match(texto).hasMatch() && texto.contains(u'"' + p + u'"'))
                ligam.insert(chave);
    QSet<int> funcoes;
    for (const QString& chave : std::as_const(ligam))
        for (const int f : analise.porChave(chave))
            funcoes.insert(f);
    QStringList r;
    for (const AcaoEscrita& a : acoes) {
        std::vector<int> inicio = manipuladoresDoControle(a, analise);
        for (const QString& l : a.lugares)
            for (const int f : analise.porChave(l))
                inicio.push_back(f);
        const bool alcanca = std::any_of(inicio.cbegin(), inicio.cend(),
                                         [&](int f) { return funcoes.contains(f) || analise.alcanca(f).intersects(funcoes); });
        if (alcanca && !r.contains(a.id))
            r << a.id;
    }
    r.sort();
    return r;
}
