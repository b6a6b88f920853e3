#include "TextosNasColunas.h"

#include "CodigoFonte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace textos {

namespace {

// The text rules themselves: a cut there is how the rule is made (the INI file's value held to its
// buffer, as the profile functions hold it), and the builders that read tagged controls write each to
// the column its Tag names (checked by the Tag at run time).
const QStringList kMecanismos = {QStringLiteral("core/text/"), QStringLiteral("core/forms/ControlesTag.cpp"),
                                 QStringLiteral("core/forms/LeituraDigitada.cpp"), QStringLiteral("core/forms/modFuncoesComuns.cpp"),
                                 QStringLiteral("core/forms/Mensagens.cpp"), QStringLiteral("core/files/IniFile.cpp")};

bool ehMecanismo(const QString& arquivo)
{
    for (const QString& m : kMecanismos)
        if (arquivo.startsWith(m))
            return true;
    return false;
}

// The code with its literals' characters blanked, so that both keep every position.
QString apagaLiterais(const QString& t)
{
    QString b = t;
    enum { Codigo, Texto, Caractere } estado = Codigo;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (estado == Codigo) {
            if (c == u'"')
                estado = Texto;
            else if (c == u'\'')
                estado = Caractere;
            continue;
        }
        if (c == u'\\') {
            b[i] = u' ';
            if (i + 1 < t.size() && t[i + 1] != u'\n')
                b[i + 1] = u' ';
            ++i;
            continue;
        }
        if ((estado == Texto && c == u'"') || (estado == Caractere && c == u'\''))
            estado = Codigo;
        else if (c != u'\n')
            b[i] = u' ';
    }
    return b;
}

// The position of the parenthesis (or brace) matching the one at `abre`, or the end.
qsizetype fecha(const QString& b, qsizetype abre)
{
    const QChar a = b[abre];
    const QChar f = a == u'(' ? u')' : a == u'{' ? u'}' : u']';
    int nivel = 0;
    for (qsizetype i = abre; i < b.size(); ++i) {
        if (b[i] == a)
            ++nivel;
        else if (b[i] == f && --nivel == 0)
            return i;
    }
    return b.size();
}

// The ranges of a list's items between `ini` and `fim`, split at its own commas.
QList<std::pair<qsizetype, qsizetype>> itens(const QString& b, qsizetype ini, qsizetype fim)
{
    QList<std::pair<qsizetype, qsizetype>> r;
    int nivel = 0;
    qsizetype inicio = ini;
    for (qsizetype i = ini; i < fim; ++i) {
        const QChar c = b[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++nivel;
        else if (c == u')' || c == u']' || c == u'}')
            --nivel;
        else if (c == u',' && nivel == 0) {
            r.append({inicio, i});
            inicio = i + 1;
        }
    }
    if (!b.mid(inicio, fim - inicio).trimmed().isEmpty())
        r.append({inicio, fim});
    return r;
}

// The end of the term that starts at `ini`: the next "," or ";" (and, in a concatenation, "+") outside
// brackets, or the bracket that closes what holds it.
qsizetype fimDoTermo(const QString& b, qsizetype ini, bool concatenacao = true)
{
    int nivel = 0;
    for (qsizetype i = ini; i < b.size(); ++i) {
        const QChar c = b[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++nivel;
        else if (c == u')' || c == u']' || c == u'}') {
            if (nivel == 0)
                return i;
            --nivel;
        } else if (nivel == 0 && (c == u',' || c == u';' || (concatenacao && c == u'+')))
            return i;
    }
    return b.size();
}

// The last name an expression ends with ("d->txtObs" gives txtObs, "txtEmail[i]" txtEmail).
QString ultimoNome(const QString& expressao)
{
    static const QRegularExpression r(QStringLiteral(R"r(([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*\)*\s*$)r"));
    const auto m = r.match(expressao);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct Funcao {
    QString arquivo;
    QString nome;
    QString t; // literals kept, comments blanked
    QString b; // literals blanked too
    int primeiraLinha = 0;
    QStringList parametros; // every parameter's name, by position
    QList<bool> numerico;   // by position: a parameter of a type that holds no text (a number, a date, a list of numbers)
    QString l; // what the literals say, everything else blank
    qsizetype corpo = 0;    // where the body starts (its "{")
    bool mecanismo = false;
    QList<bool> leTextoDoParametro; // by position: the function reads the text of the box it is handed there
    QList<std::pair<qsizetype, qsizetype>> lambdas; // the lambdas in its body, each a function of its own
    QHash<QString, QString> tipos;   // its variables' and parameters' declared types, by name
    QHash<QString, QString> janelas; // its variables that hold a window named by a literal ("frm..."), by name
};

// What the literals of a piece of code say, at their positions; the code between them blank.
QString soLiterais(const QString& t, const QString& b)
{
    QString l(t.size(), u' ');
    QChar aspa;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const QChar c = b[i];
        if (aspa.isNull()) {
            if (c == u'"' || c == u'\'')
                aspa = c;
        } else if (c == aspa) {
            aspa = QChar();
        } else {
            l[i] = t[i];
        }
    }
    return l;
}

void completa(Funcao& g)
{
    g.l = soLiterais(g.t, g.b);
    // Declared types: "const GravacaoGateway& g", "frmBaixaOP* d", "EntregaGateway entrega{...}".
    static const QRegularExpression declaracao(QStringLiteral(
        R"r((?:^|[(,;{]|\bconst)\s*((?:[A-Z]|frm)\w*(?:::\w+)*)\s*(?:<[^;()]*>)?\s*[&*]*\s*([a-z_]\w*)\s*(?=[;=,(){\[]))r"),
        QRegularExpression::MultilineOption);
    for (auto it = declaracao.globalMatch(g.b); it.hasNext();) {
        const auto m = it.next();
        if (!g.tipos.contains(m.captured(2)))
            g.tipos.insert(m.captured(2), m.captured(1));
    }
    // Variables that hold a window: named by a literal, or by a text variable named so.
    static const QRegularExpression nomeJanela(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*=\s*[^;]*?"(frm\w+)")r"));
    QHash<QString, QString> textos;
    for (auto it = nomeJanela.globalMatch(g.t); it.hasNext();) {
        const auto m = it.next();
        textos.insert(m.captured(1), m.captured(2));
        g.janelas.insert(m.captured(1), m.captured(2));
    }
    static const QRegularExpression deTexto(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*=\s*(?:\w+::)*\w+\s*\(\s*([A-Za-z_]\w*)\s*\))r"));
    for (auto it = deTexto.globalMatch(g.b); it.hasNext();) {
        const auto m = it.next();
        if (textos.contains(m.captured(2)))
            g.janelas.insert(m.captured(1), textos.value(m.captured(2)));
    }
    for (const QString& p : std::as_const(g.parametros)) {
        bool le = false;
        if (!p.isEmpty()) {
            const QRegularExpression r(QStringLiteral(R"r(\b)r") + p + QStringLiteral(R"r(\s*(?:->|\.)\s*(?:text|currentText|toPlainText)\s*\(|\bTexto\s*\(\s*)r") + p
                                       + QStringLiteral(R"r(\s*\))r"));
            le = r.match(g.b, g.corpo).hasMatch();
        }
        g.leTextoDoParametro << le;
    }
}

// The parameters of a signature whose "(" is at `abre`: their names by position, and whether each is
// of a type that holds no text.
QStringList nomesDosParametros(const QString& b, qsizetype abre, QList<bool>* numerico = nullptr)
{
    static const QRegularExpression tipoNumerico(QStringLiteral(
        R"r(^\s*(?:const\s+)?(?:(?:unsigned\s+|signed\s+)?(?:int|long|short|double|float|bool|char(?!\s*\*)|qint\d+|quint\d+|qlonglong|qsizetype|size_t)r"
        R"r(|QDateTime|QDate|QTime)\b|(?:QList|QVector|std::vector|std::optional)\s*<\s*(?:int|long|short|double|qint\d+|qlonglong|QDateTime)\s*>))r"));
    QStringList r;
    const qsizetype f = fecha(b, abre);
    for (const auto& [i, j] : itens(b, abre + 1, f)) {
        QString p = b.mid(i, j - i);
        const qsizetype igual = p.indexOf(u'=');
        if (igual >= 0)
            p = p.left(igual);
        r << ultimoNome(p);
        if (numerico)
            *numerico << tipoNumerico.match(p).hasMatch();
    }
    return r;
}

// The functions of a file: those fonte::funcoesDe finds, and the lambdas named in their bodies
// (`auto nome = [...](...) { ... };`), each as a function of its own name.
QList<Funcao> funcoesDoArquivo(const QString& arquivo, const QString& t, const QString& b)
{
    QList<qsizetype> inicioDaLinha{0};
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == u'\n')
            inicioDaLinha << i + 1;
    QList<Funcao> r;
    for (const fonte::Funcao& f : fonte::funcoesDe(arquivo, b)) {
        Funcao g;
        g.arquivo = arquivo;
        g.nome = f.nome;
        const qsizetype ini = inicioDaLinha.value(f.primeiraLinha - 1);
        g.b = b.mid(ini, f.corpo.size());
        g.t = t.mid(ini, f.corpo.size());
        g.primeiraLinha = f.primeiraLinha;
        g.corpo = qMax<qsizetype>(0, g.b.indexOf(u'{'));
        const qsizetype abre = g.b.left(g.corpo).indexOf(u'(');
        if (abre >= 0)
            g.parametros = nomesDosParametros(g.b, abre, &g.numerico);
        g.mecanismo = ehMecanismo(arquivo);
        completa(g);
        const qsizetype indiceDaFuncao = r.size();
        r << g;
        static const QRegularExpression lambda(QStringLiteral(R"r(\bauto\s*&?\s*([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\()r"));
        for (auto it = lambda.globalMatch(g.b, g.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abreL = m.capturedEnd() - 1;
            const qsizetype chave = g.b.indexOf(u'{', fecha(g.b, abreL));
            if (chave < 0)
                continue;
            const qsizetype fim = fecha(g.b, chave);
            Funcao l;
            l.arquivo = arquivo;
            l.nome = m.captured(1);
            l.b = g.b.mid(m.capturedStart(), fim + 1 - m.capturedStart());
            l.t = g.t.mid(m.capturedStart(), fim + 1 - m.capturedStart());
            l.primeiraLinha = g.primeiraLinha + int(g.b.left(m.capturedStart()).count(u'\n'));
            l.parametros = nomesDosParametros(l.b, abreL - m.capturedStart(), &l.numerico);
            l.corpo = chave - m.capturedStart();
            l.mecanismo = g.mecanismo;
            completa(l);
            for (auto j = g.janelas.cbegin(); j != g.janelas.cend(); ++j)
                if (!l.janelas.contains(j.key()))
                    l.janelas.insert(j.key(), j.value());
            for (auto j = g.tipos.cbegin(); j != g.tipos.cend(); ++j)
                if (!l.tipos.contains(j.key()))
                    l.tipos.insert(j.key(), j.value());
            r << l;
            r[indiceDaFuncao].lambdas.append({m.capturedStart(), fim});
        }
    }
    return r;
}

// Where the statement that `pos` stands in begins: after the last ";" or block brace before it (a brace
// that opens or closes a block, not one that builds a list).
qsizetype inicioDoComando(const QString& b, qsizetype pos)
{
    for (qsizetype i = pos - 1; i >= 0; --i) {
        const QChar c = b[i];
        if (c == u';')
            return i + 1;
        if (c == u'{') {
            qsizetype k = i - 1;
            while (k >= 0 && b[k].isSpace())
                --k;
            if (k < 0 || b[k] == u')' || b[k] == u';' || b[k] == u'{' || b[k] == u'}' || b.mid(k - 3, 4) == u"else"
                || b.mid(k - 2, 3) == u"try" || b.mid(k - 1, 2) == u"do")
                return i + 1;
        } else if (c == u'}') {
            qsizetype k = i + 1;
            while (k < b.size() && b[k].isSpace())
                ++k;
            if (k >= b.size() || (b[k] != u';' && b[k] != u',' && b[k] != u')'))
                return i + 1;
        }
    }
    return 0;
}

// The SQL keyword that tells an assignment from a comparison: the last one the literals of the statement
// say before `pos`.
QString ultimaPalavraSql(const Funcao& f, qsizetype pos)
{
    static const QRegularExpression palavra(QStringLiteral(R"r(\b(SET|WHERE|AND|OR|ON|HAVING|SELECT|VALUES|INTO|UPDATE|LIKE|IN)\b)r"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Within the statement `pos` stands in: what another statement said is not this one's.
    const qsizetype inicio = inicioDoComando(f.b, pos);
    QString ultima;
    for (auto it = palavra.globalMatch(f.l.left(pos), inicio); it.hasNext();)
        ultima = it.next().captured(1).toUpper();
    return ultima;
}

// Whether the code at `pos` compares a value in a query (WHERE, LIKE, ON, a SELECT's list) rather
// than writes it; the SELECT of an INSERT ... SELECT writes.
bool emLeitura(const Funcao& f, qsizetype pos)
{
    static const QStringList leitura = {QStringLiteral("WHERE"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("ON"),
                                        QStringLiteral("HAVING"), QStringLiteral("SELECT"), QStringLiteral("LIKE"), QStringLiteral("IN")};
    const QString palavra = ultimaPalavraSql(f, pos);
    if (palavra == u"SELECT") {
        static const QRegularExpression insere(QStringLiteral(R"r(\bINSERT\b)r"), QRegularExpression::CaseInsensitiveOption);
        if (insere.match(f.l.mid(inicioDoComando(f.b, pos), pos - inicioDoComando(f.b, pos))).hasMatch())
            return false;
    }
    return leitura.contains(palavra);
}

class Analise {
public:
    Analise(const QMap<QString, QString>& fontes, const esquema::Esquema& e) : m_e(e)
    {
        for (auto it = fontes.cbegin(); it != fontes.cend(); ++it) {
            const QString t = fonte::codigoDe(it.value(), true);
            const QString b = apagaLiterais(t);
            m_originais.insert(it.key(), it.value().split(u'\n'));
            m_t.insert(it.key(), t);
            for (const Funcao& f : funcoesDoArquivo(it.key(), t, b))
                m_f << f;
            static const QRegularExpression registra(QStringLiteral(R"r(^REGISTRA_FORM\((\w+)\))r"), QRegularExpression::MultilineOption);
            for (auto m = registra.globalMatch(it.value()); m.hasNext();)
                m_r.janelas[it.key()] << m.next().captured(1);
            static const QRegularExpression nomeado(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*->\s*setObjectName\s*\(\s*(?!QStringLiteral|QLatin1String|")\w)r"));
            for (auto m = nomeado.globalMatch(b); m.hasNext();)
                m_r.nomeadosEmExecucao[it.key()] << m.next().captured(1);
            static const QRegularExpression inclui(QStringLiteral(R"r(^#include\s+"([^"]+\.h)")r"), QRegularExpression::MultilineOption);
            for (auto m = inclui.globalMatch(it.value()); m.hasNext();)
                m_r.incluidoPor[m.next().captured(1)] << it.key();
            static const QRegularExpression constante(
                QStringLiteral(R"r(\b(?:constexpr|const)\s+(?:int|long|qsizetype|unsigned)\s+(\w+)\s*=\s*(\d+)\s*;)r"));
            for (auto m = constante.globalMatch(t); m.hasNext();) {
                const auto c = m.next();
                m_constantes.insert(c.captured(1), c.captured(2).toInt());
            }
        }
        for (int i = 0; i < m_f.size(); ++i)
            if (!m_f[i].nome.isEmpty())
                m_porNome[m_f[i].nome] << i;
        m_locais.resize(m_f.size());
        m_apelidos.resize(m_f.size());
        m_devolve.resize(m_f.size());
        m_chamadas.resize(m_f.size());
        m_caixasChamadas.resize(m_f.size());
        m_nomesChamadas.resize(m_f.size());
        m_r.funcoes = int(m_f.size());
    }

    Textos resultado()
    {
        for (int i = 0; i < m_f.size(); ++i)
            if (!m_f[i].mecanismo)
                apelidos(i);
        // Until no label moves any more.
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (int i = 0; i < m_f.size(); ++i)
                if (!m_f[i].mecanismo)
                    mudou |= propaga(i);
        }
        for (int i = 0; i < m_f.size(); ++i)
            if (!m_f[i].mecanismo)
                destinos(i);
        for (int i = 0; i < m_f.size(); ++i)
            if (!m_f[i].mecanismo)
                soltosEMostrados(i);
        for (int d = 0; d < m_r.destinos.size(); ++d)
            for (const QString& o : std::as_const(m_r.destinos[d].origens))
                if (m_r.cortes.contains(o))
                    m_r.cortes[o].destinos << d;
        for (Corte& c : m_r.cortes)
            c.motivo = motivoAoLado(c.arquivo, c.linha);
        return m_r;
    }

private:
    using Rotulos = QSet<QString>;

    int linhaDe(int fi, qsizetype pos) const { return m_f[fi].primeiraLinha + int(m_f[fi].b.left(pos).count(u'\n')); }
    // The value a local variable of function fi was last given before `pos`, when that was a plain
    // assignment in the function's own block (not in a branch or a loop) and nothing changed it since.
    std::optional<std::pair<qsizetype, qsizetype>> ultimaAtribuicao(int fi, const QString& nome, qsizetype pos) const
    {
        const Funcao& f = m_f[fi];
        if (f.parametros.contains(nome))
            return std::nullopt;
        const QRegularExpression atribui(QStringLiteral(R"r((?<![\w.>])\b)r") + QRegularExpression::escape(nome)
                                         + QStringLiteral(R"r(\s*(?:\[[^\]]*\])?\s*(\+=|<<|=(?!=)|\{(?=[^{}]*\}\s*;)))r"));
        std::optional<QRegularExpressionMatch> ultima;
        for (auto it = atribui.globalMatch(f.b.left(pos), f.corpo); it.hasNext();) {
            const auto m = it.next();
            // The statement `pos` stands in is no earlier assignment.
            const qsizetype fim = f.b.indexOf(u';', m.capturedEnd());
            if (fim >= 0 && fim < pos)
                ultima = m;
        }
        if (!ultima || ultima->captured(1) != u"=")
            return std::nullopt;
        int nivel = 0;
        for (qsizetype i = f.corpo; i < ultima->capturedStart(); ++i)
            nivel += f.b[i] == u'{' ? 1 : f.b[i] == u'}' ? -1 : 0;
        if (nivel != 1)
            return std::nullopt;
        const qsizetype ini = ultima->capturedEnd();
        return std::make_pair(ini, qsizetype(f.b.indexOf(u';', ini)));
    }
    // The key a member of an object is followed by across files: its type's name when the function
    // declares it ("GravacaoGateway.endereco"), else the object's ("g.endereco").
    QString chaveMembro(int fi, const QString& objeto, const QString& membro) const
    {
        return m_f[fi].tipos.value(objeto, objeto) + u'.' + membro;
    }
    // The window an object of function fi holds, when a literal names it or its type is a window's.
    QString janelaDe(int fi, const QString& objeto) const
    {
        if (m_f[fi].janelas.contains(objeto))
            return m_f[fi].janelas.value(objeto);
        const QString tipo = m_f[fi].tipos.value(objeto);
        return tipo.startsWith(QStringLiteral("frm")) ? tipo : QString();
    }
    // Labels of boxes looked for in a window: the box of that window, a name handed on for it.
    static Rotulos comJanela(const Rotulos& r, const QString& janela)
    {
        if (janela.isEmpty())
            return r;
        Rotulos x;
        for (const QString& o : r) {
            if (o.startsWith(QStringLiteral("caixa:")))
                x << QStringLiteral("caixa:@") + janela + u':' + o.section(u':', 2);
            else if (o.startsWith(QStringLiteral("nomeparam:")))
                x << o.section(u'@', 0, 0) + u'@' + janela;
            else
                x << o;
        }
        return x;
    }
    // Whether a position of function fi lies in one of its lambdas, which are functions of their own.
    bool emLambda(int fi, qsizetype pos) const
    {
        for (const auto& [i, j] : m_f[fi].lambdas)
            if (pos >= i && pos <= j)
                return true;
        return false;
    }
    // The box a name argument names: a literal name, or the name a parameter of the caller was handed.
    Rotulos nomeDoArgumento(int fi, qsizetype ini, qsizetype fim) const
    {
        const Funcao& f = m_f[fi];
        static const QRegularExpression literal(QStringLiteral(R"r("((?:txt|cbo|cmb|lbl)\w*)")r"));
        if (const auto m = literal.match(f.t.mid(ini, fim - ini)); m.hasMatch())
            return {QStringLiteral("caixa:") + f.arquivo + u':' + m.captured(1)};
        const int p = int(f.parametros.indexOf(ultimoNome(f.b.mid(ini, fim - ini))));
        if (p >= 0)
            return {QStringLiteral("nomeparam:") + QString::number(p)};
        return {};
    }
    QString linhaDoCodigo(int fi, qsizetype pos) const
    {
        const QStringList& linhas = m_originais.value(m_f[fi].arquivo);
        return linhas.value(linhaDe(fi, pos) - 1).trimmed();
    }

    // The functions a call by this name reaches: those of the caller's file, else (a name few functions
    // bear) those of the program; never the text rules.
    QList<int> alvos(int fi, const QString& nome) const
    {
        const QList<int> todos = m_porNome.value(nome);
        QList<int> doArquivo;
        for (int j : todos)
            if (m_f[j].arquivo == m_f[fi].arquivo && !m_f[j].mecanismo)
                doArquivo << j;
        if (!doArquivo.isEmpty())
            return doArquivo;
        QList<int> r;
        if (todos.size() <= 2)
            for (int j : todos)
                if (!m_f[j].mecanismo)
                    r << j;
        return r;
    }

    int valorDe(const QString& expressao) const
    {
        const QString e = expressao.trimmed();
        bool ok = false;
        const int n = e.toInt(&ok);
        if (ok)
            return n;
        const QString nome = ultimoNome(e);
        return nome == e.section(u':', -1).trimmed() ? m_constantes.value(nome, -1) : -1;
    }

    // The boxes a widget expression of function fi names: a name it was given, a box handed to its
    // parameter, else the box of that name in its file.
    Rotulos caixasDe(int fi, const QString& expressao) const
    {
        QString e = expressao.trimmed();
        while (e.startsWith(u'&') || e.startsWith(u'*'))
            e = e.mid(1).trimmed();
        const QString nome = ultimoNome(e);
        if (nome.isEmpty())
            return {};
        if (m_apelidos[fi].contains(nome))
            return m_apelidos[fi].value(nome);
        const int p = int(m_f[fi].parametros.indexOf(nome));
        if (p >= 0)
            return {QStringLiteral("caixaparam:") + QString::number(p)};
        if (nome.startsWith(QStringLiteral("lbl")) || nome.startsWith(QStringLiteral("Label")))
            return {QStringLiteral("visto:") + nome};
        return {QStringLiteral("caixa:") + m_f[fi].arquivo + u':' + m_caixasDosMembros.value(m_f[fi].arquivo).value(nome, nome)};
    }

    Rotulos expande(int fi, const Rotulos& r) const
    {
        Rotulos x;
        for (const QString& o : r) {
            if (o.startsWith(QStringLiteral("param:")))
                x += m_chamadas[fi].value(o.mid(6).toInt());
            else if (o.startsWith(QStringLiteral("caixaparam:")))
                x += m_caixasChamadas[fi].value(o.mid(11).toInt());
            else if (o.startsWith(QStringLiteral("nomeparam:")))
                x += comJanela(m_nomesChamadas[fi].value(o.mid(10).section(u'@', 0, 0).toInt()), o.section(u'@', 1));
            else
                x << o;
        }
        return x;
    }

    // The ranges of code whose value is no longer a text it was made of: a number, a date, a digest,
    // a database's answer, a test of the text.
    QList<std::pair<qsizetype, qsizetype>> semTexto(const QString& b, qsizetype ini, qsizetype fim) const
    {
        static const QRegularExpression chamada(QStringLiteral(
            R"r(\b(?:QString::number|FormatNumSQL|FormatDateSQL|DblToStr|DataSql\w*|dataSql\w*|KPZ_MD5|LeNumero|LeInteiro|LeData)r"
            R"r(|LeDataOpcional|\w+DaCaixa|\w+Digitad[oa]|NumeroMostrado|TextoPara\w+|rt::(?:Val|CDbl|CLng|CInt|CDate|Format|Len|IsNumeric|IsDate))r"
            R"r(|RetornaCodigo\w*|NumeroTelefoneGateway|ItemData|TextoEmBranco|openRecordset\w*|ConsultaPrimeiraLinha|execute)\s*\()r"));
        static const QRegularExpression membro(QStringLiteral(
            R"r((?:\.|->)\s*(?:toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toDouble|toFloat|size|length|count)r"
            R"r(|indexOf|lastIndexOf|contains|isEmpty|isNull|startsWith|endsWith|compare)\s*\()r"));
        QList<std::pair<qsizetype, qsizetype>> r;
        for (auto it = chamada.globalMatch(b.left(fim), ini); it.hasNext();) {
            const auto m = it.next();
            r.append({m.capturedStart(), fecha(b, m.capturedEnd() - 1)});
        }
        for (auto it = membro.globalMatch(b.left(fim), ini); it.hasNext();) {
            const auto m = it.next();
            const QString antes = b.left(m.capturedStart());
            const qsizetype rec = m.capturedStart() - fonte::receptor(antes, antes.size()).size();
            r.append({qMax(ini, rec), fecha(b, m.capturedEnd() - 1)});
        }
        return r;
    }

    // The labels the code of function fi between `ini` and `fim` holds.
    Rotulos origens(int fi, qsizetype ini, qsizetype fim, bool noPonto = false)
    {
        const Funcao& f = m_f[fi];
        const QString& b = f.b;
        const auto semValor = semTexto(b, ini, fim);
        const auto dentro = [](const QList<std::pair<qsizetype, qsizetype>>& faixas, qsizetype p) {
            for (const auto& [i, j] : faixas)
                if (p >= i && p <= j)
                    return true;
            return false;
        };
        const QString trecho = b.left(fim);
        // The calls of the program's own functions: what they give back is what their summary says
        // (what they return of their own, and which of their arguments), not whatever they are handed.
        struct Chamada {
            qsizetype abre, fecha;
            QList<int> alvos;
        };
        QList<Chamada> chamadas;
        QList<std::pair<qsizetype, qsizetype>> argumentos;
        static const QRegularExpression chamada(QStringLiteral(R"r((?<![\w.>])(?:\w+::)*([A-Za-z_]\w*)\s*\()r"));
        for (auto it = chamada.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (dentro(semValor, m.capturedStart()) || dentro(argumentos, m.capturedStart()))
                continue;
            QList<int> js = alvos(fi, m.captured(1));
            js.removeAll(fi);
            if (js.isEmpty())
                continue;
            const qsizetype abre = m.capturedEnd() - 1;
            chamadas.append({abre, fecha(b, abre), js});
            argumentos.append({abre, fecha(b, abre)});
        }
        const auto ignorado = [&](qsizetype p) { return dentro(semValor, p) || dentro(argumentos, p); };
        Rotulos r;
        static const QRegularExpression textoDe(QStringLiteral(
            R"r((?<![\w])([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?(?:->|\.)\s*(?:text|currentText|displayText|toPlainText)\s*\(\s*\))r"));
        for (auto it = textoDe.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const QString n = m.captured(1);
            // A key's or an event's text is no box's; nor is a list item's read from a grid.
            if (n == u"e" || n == u"evento" || n == u"item" || n == u"linha" && !m_apelidos[fi].contains(n))
                continue;
            // A box of another window the function holds ("d->txtVersao", d a frmBaixaOP).
            const QString antesDoNome = b.left(m.capturedStart(1)).trimmed();
            const QString janela = antesDoNome.endsWith(QStringLiteral("->")) ? janelaDe(fi, ultimoNome(antesDoNome.chopped(2))) : QString();
            if (!janela.isEmpty())
                r << QStringLiteral("caixa:@") + janela + u':' + n;
            else
                r += caixasDe(fi, n);
        }
        static const QRegularExpression leTexto(QStringLiteral(R"r(\bTexto\s*\()r"));
        for (auto it = leTexto.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const auto args = itens(b, m.capturedEnd(), fecha(b, m.capturedEnd() - 1));
            if (!args.isEmpty())
                r += caixasDe(fi, b.mid(args[0].first, args[0].second - args[0].first));
        }
        static const QRegularExpression entrada(QStringLiteral(R"r(\bInputBox(?:OuCancela)?\s*\()r"));
        for (auto it = entrada.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const QString rotulo = QStringLiteral("entrada:") + f.arquivo + u':' + QString::number(linhaDe(fi, m.capturedStart()));
            if (!m_r.entradas.contains(rotulo)) {
                Entrada e{f.arquivo, linhaDe(fi, m.capturedStart()), f.nome, -1};
                const auto args = itens(b, m.capturedEnd(), fecha(b, m.capturedEnd() - 1));
                if (args.size() >= 4)
                    e.maximo = valorDe(b.mid(args[3].first, args[3].second - args[3].first));
                m_r.entradas.insert(rotulo, e);
            }
            r << rotulo;
        }
        static const QRegularExpression nome(QStringLiteral(R"r(((?:->|\.)\s*)?\b([A-Za-z_]\w*)\b(?!\s*\())r"));
        for (auto it = nome.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const QString w = m.captured(2);
            if (m.captured(1).isEmpty()) {
                // At a write, a variable given its value last, unconditionally, holds only that value.
                const auto ultima = noPonto ? ultimaAtribuicao(fi, w, m.capturedStart()) : std::optional<std::pair<qsizetype, qsizetype>>();
                r += ultima ? origens(fi, ultima->first, ultima->second, true) : m_locais[fi].value(w);
                continue;
            }
            r += m_membros.value(f.arquivo).value(w);
            const QString objeto = ultimoNome(b.left(m.capturedStart()));
            if (!objeto.isEmpty())
                r += m_qualificados.value(chaveMembro(fi, objeto, w));
        }
        for (const Chamada& c : std::as_const(chamadas)) {
            const auto args = itens(b, c.abre + 1, c.fecha);
            for (int j : c.alvos) {
                for (const QString& o : std::as_const(m_devolve[j])) {
                    if (o.startsWith(QStringLiteral("param:"))) {
                        const int k = o.mid(6).toInt();
                        if (k < args.size())
                            r += origens(fi, args[k].first, args[k].second, noPonto);
                    } else if (o.startsWith(QStringLiteral("caixaparam:"))) {
                        const int k = o.mid(11).toInt();
                        if (k < args.size())
                            r += caixasDe(fi, b.mid(args[k].first, args[k].second - args[k].first));
                    } else if (o.startsWith(QStringLiteral("nomeparam:"))) {
                        const int k = o.mid(10).section(u'@', 0, 0).toInt();
                        if (k >= args.size())
                            continue;
                        // The window the box is looked for in: the one the token names, else the one the
                        // first argument holds.
                        QString janela = o.section(u'@', 1);
                        if (janela.isEmpty())
                            janela = janelaDe(fi, ultimoNome(b.mid(args[0].first, args[0].second - args[0].first)));
                        r += comJanela(nomeDoArgumento(fi, args[k].first, args[k].second), janela);
                    } else {
                        r << o;
                    }
                }
            }
        }
        cortes(fi, ini, fim, ignorado, r);
        return r;
    }

    template <class F>
    void cortes(int fi, qsizetype ini, qsizetype fim, const F& ignorado, Rotulos& r)
    {
        const Funcao& f = m_f[fi];
        const QString& b = f.b;
        const QString trecho = b.left(fim);
        // A length the text's own contents give (where a separator stands) splits the text; no cut.
        const auto posicao = [&](const QString& tamanho) {
            static const QRegularExpression procura(QStringLiteral(R"r(\b(?:indexOf|lastIndexOf)\s*\()r"));
            if (procura.match(tamanho).hasMatch())
                return true;
            const QString nome = tamanho.trimmed();
            const QRegularExpression dado(QStringLiteral(R"r(\b)r") + QRegularExpression::escape(nome) + QStringLiteral(R"r(\s*=(?!=)([^;]*))r"));
            for (auto it = dado.globalMatch(b); it.hasNext();)
                if (procura.match(it.next().captured(1)).hasMatch())
                    return true;
            return false;
        };
        const auto anota = [&](qsizetype pos, qsizetype iniTexto, qsizetype fimTexto, const QString& tamanho) {
            if (posicao(tamanho))
                return;
            const int linha = linhaDe(fi, pos);
            const QString rotulo = QStringLiteral("corte:") + f.arquivo + u':' + QString::number(linha);
            const Rotulos dentro = expande(fi, origens(fi, iniTexto, fimTexto));
            Corte& c = m_r.cortes[rotulo];
            c.arquivo = f.arquivo;
            c.linha = linha;
            c.funcao = f.nome;
            c.codigo = linhaDoCodigo(fi, pos);
            c.tamanho = tamanho.trimmed();
            c.tamanhoValor = valorDe(tamanho);
            c.origens += dentro;
            r << rotulo;
            r += dentro;
        };
        static const QRegularExpression funcao(QStringLiteral(R"r(\brt::(Left|Mid)\s*\()r"));
        for (auto it = funcao.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const auto args = itens(b, m.capturedEnd(), fecha(b, m.capturedEnd() - 1));
            const auto arg = [&](int i) { return b.mid(args[i].first, args[i].second - args[i].first); };
            if (m.captured(1) == u"Left" && args.size() == 2)
                anota(m.capturedStart(), args[0].first, args[0].second, arg(1));
            else if (m.captured(1) == u"Mid" && args.size() == 3 && arg(1).trimmed() == u"1")
                anota(m.capturedStart(), args[0].first, args[0].second, arg(2));
        }
        static const QRegularExpression membro(QStringLiteral(R"r((?:\.|->)\s*(left|first|truncate|chopped|chop|resize|mid)\s*\()r"));
        for (auto it = membro.globalMatch(trecho, ini); it.hasNext();) {
            const auto m = it.next();
            if (ignorado(m.capturedStart()))
                continue;
            const auto args = itens(b, m.capturedEnd(), fecha(b, m.capturedEnd() - 1));
            // A rectangle's left(), a list's first(): no cut of a text.
            if (args.isEmpty())
                continue;
            QString tamanho = b.mid(args[0].first, args[0].second - args[0].first);
            if (m.captured(1) == u"mid") {
                if (args.size() != 2 || tamanho.trimmed() != u"0")
                    continue;
                tamanho = b.mid(args[1].first, args[1].second - args[1].first);
            }
            const QString antes = b.left(m.capturedStart());
            const qsizetype rec = m.capturedStart() - fonte::receptor(antes, antes.size()).size();
            anota(m.capturedStart(), qMax(ini, rec), m.capturedStart(), tamanho);
        }
    }

    // A box found by its name, given a name, or taken in turn from a list of boxes; a member given the
    // box its construction names.
    void apelidos(int fi)
    {
        const Funcao& f = m_f[fi];
        static const QRegularExpression achada(QStringLiteral(
            R"r(\b([A-Za-z_]\w*)\s*=\s*[^;=]*?\b(?:Controle|controle|findChild)\b\s*(?:<[^>]*>)?\s*\()r"));
        for (auto it = achada.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abre = m.capturedEnd() - 1;
            const Rotulos nome = nomeDoArgumento(fi, abre, fecha(f.b, abre));
            for (const QString& n : nome)
                if (n.startsWith(QStringLiteral("nomeparam:")))
                    m_apelidos[fi][m.captured(1)] << n;
        }
        static const QRegularExpression construida(QStringLiteral(
            R"r(^\s*([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*=\s*(?:new\s+)?\w+[^;]*?"((?:txt|cbo|cmb)\w*)")r"),
            QRegularExpression::MultilineOption);
        for (auto it = construida.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1) != m.captured(2) && !f.b.mid(m.capturedStart(), m.capturedEnd() - m.capturedStart()).contains(QStringLiteral("Controle")))
                m_caixasDosMembros[f.arquivo].insert(m.captured(1), m.captured(2));
        }
        static const QRegularExpression porNome(QStringLiteral(
            R"r(\b([A-Za-z_]\w*)\s*=\s*[^;=]*\b(?:Controle|controle|findChild)\b[^;]*?"((?:txt|cbo|cmb|lbl)\w*)")r"));
        for (auto it = porNome.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            m_apelidos[fi][m.captured(1)] << QStringLiteral("caixa:") + f.arquivo + u':' + m.captured(2);
        }
        static const QRegularExpression direto(QStringLiteral(
            R"r(\b([A-Za-z_]\w*)\s*=\s*(?:qobject_cast<[^>]*>\s*\(\s*)?(?:\w+\s*(?:\.|->)\s*)?((?:txt|cbo|cmb)\w*)\b\s*(?:\[[^\]]*\])?\s*\)?\s*;)r"));
        for (auto it = direto.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            m_apelidos[fi][m.captured(1)] << QStringLiteral("caixa:") + f.arquivo + u':' + m.captured(2);
        }
        static const QRegularExpression copia(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*=\s*(?:qobject_cast<[^>]*>\s*\(\s*)?([A-Za-z_]\w*)\s*\)?\s*;)r"));
        for (auto it = copia.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (m_apelidos[fi].contains(m.captured(2)))
                m_apelidos[fi][m.captured(1)] += m_apelidos[fi].value(m.captured(2));
        }
        static const QRegularExpression lista(QStringLiteral(
            R"r(\bfor\s*\(\s*(?:const\s+)?(?:auto|Q\w+)\s*\*?\s*&?\s*([A-Za-z_]\w*)\s*:\s*(?:std::initializer_list<[^>]*>\s*)?\{)r"));
        for (auto it = lista.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abre = m.capturedEnd() - 1;
            for (const auto& [i, j] : itens(f.b, abre + 1, fecha(f.b, abre))) {
                const QString n = ultimoNome(f.b.mid(i, j - i));
                if (n.startsWith(QStringLiteral("txt")) || n.startsWith(QStringLiteral("cbo")) || n.startsWith(QStringLiteral("cmb")))
                    m_apelidos[fi][m.captured(1)] << QStringLiteral("caixa:") + f.arquivo + u':' + n;
            }
        }
    }

    // GX_TEXTOS_RASTRO=<part of a label>: where the analysis hands that label on, as it does.
    bool acrescenta(Rotulos& alvo, const Rotulos& r, int fi = -1, qsizetype pos = 0, const QString& onde = QString())
    {
        static const QString rastro = qEnvironmentVariable("GX_TEXTOS_RASTRO");
        const qsizetype antes = alvo.size();
        if (!rastro.isEmpty() && fi >= 0)
            for (const QString& o : r)
                if (o.contains(rastro) && !alvo.contains(o))
                    qInfo("%s: %s:%d (%s) -> %s", qPrintable(o), qPrintable(m_f[fi].arquivo), linhaDe(fi, pos), qPrintable(m_f[fi].nome),
                          qPrintable(onde));
        alvo += r;
        return alvo.size() != antes;
    }

    // One pass over a function: the names its statements give a text to, what it returns, what it
    // hands to the functions it calls.
    bool propaga(int fi)
    {
        const Funcao& f = m_f[fi];
        const QString& b = f.b;
        bool mudou = false;
        if (m_locais[fi].isEmpty())
            for (int k = 0; k < f.parametros.size(); ++k)
                if (!f.parametros[k].isEmpty())
                    m_locais[fi][f.parametros[k]] << QStringLiteral("param:") + QString::number(k);
        static const QRegularExpression atribuicao(QStringLiteral(
            R"r((?:(\b[A-Za-z_]\w*)\s*(?:\.|->)\s*)?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:\+=|<<|=(?!=)|\{(?=[^{}]*\}\s*;))([^;]*))r"));
        for (auto it = atribuicao.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            if (m.captured(3).trimmed().startsWith(u'['))
                continue; // a lambda: a function of its own
            const Rotulos r = origens(fi, m.capturedStart(3), m.capturedEnd(3));
            if (r.isEmpty())
                continue;
            if (m.captured(1).isEmpty()) {
                mudou |= acrescenta(m_locais[fi][m.captured(2)], r, fi, m.capturedStart(), m.captured(2));
                continue;
            }
            const Rotulos x = expande(fi, r);
            mudou |= acrescenta(m_membros[f.arquivo][m.captured(2)], x, fi, m.capturedStart(), QStringLiteral("member ") + m.captured(2));
            mudou |= acrescenta(m_qualificados[chaveMembro(fi, m.captured(1), m.captured(2))], x, fi, m.capturedStart(),
                                chaveMembro(fi, m.captured(1), m.captured(2)));
        }
        static const QRegularExpression designado(QStringLiteral(R"r((?:[{,]\s*)\.([A-Za-z_]\w*)\s*=\s*)r"));
        for (auto it = designado.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const Rotulos r = expande(fi, origens(fi, m.capturedEnd(), fimDoTermo(b, m.capturedEnd(), false)));
            mudou |= acrescenta(m_membros[f.arquivo][m.captured(1)], r);
        }
        static const QRegularExpression acrescimo(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*(?:\.|->)\s*(?:append|prepend|push_back|insert)\s*\()r"));
        for (auto it = acrescimo.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            mudou |= acrescenta(m_locais[fi][m.captured(1)], origens(fi, m.capturedEnd(), fecha(b, m.capturedEnd() - 1)));
        }
        static const QRegularExpression paraCada(QStringLiteral(R"r(\bfor\s*\([^;:)]*\b([A-Za-z_]\w*)\s*:)r"));
        for (auto it = paraCada.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const qsizetype abre = b.lastIndexOf(u'(', m.capturedStart(1));
            mudou |= acrescenta(m_locais[fi][m.captured(1)], origens(fi, m.capturedEnd(), fecha(b, abre)));
        }
        static const QRegularExpression devolve(QStringLiteral(R"r(\breturn\b([^;]*);)r"));
        for (auto it = devolve.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            mudou |= acrescenta(m_devolve[fi], origens(fi, m.capturedStart(1), m.capturedEnd(1)), fi, m.capturedStart(), QStringLiteral("return"));
        }
        static const QRegularExpression chamada(QStringLiteral(R"r((?<![\w.>])(?:\w+::)*([A-Za-z_]\w*)\s*\()r"));
        for (auto it = chamada.globalMatch(b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const QList<int> js = alvos(fi, m.captured(1));
            if (js.isEmpty())
                continue;
            const auto args = itens(b, m.capturedEnd(), fecha(b, m.capturedEnd() - 1));
            for (int k = 0; k < args.size(); ++k) {
                const Rotulos r = expande(fi, origens(fi, args[k].first, args[k].second));
                for (int j : js) {
                    if (j == fi || k >= m_f[j].parametros.size() || m_f[j].numerico.value(k))
                        continue;
                    mudou |= acrescenta(m_chamadas[j][k], r, fi, m.capturedStart(),
                                        m_f[j].arquivo + u':' + m_f[j].nome + QStringLiteral(" parameter ") + m_f[j].parametros[k]);
                    if (m_f[j].leTextoDoParametro.value(k))
                        mudou |= acrescenta(m_caixasChamadas[j][k],
                                            expande(fi, caixasDe(fi, b.mid(args[k].first, args[k].second - args[k].first))));
                    mudou |= acrescenta(m_nomesChamadas[j][k], expande(fi, nomeDoArgumento(fi, args[k].first, args[k].second)));
                }
            }
        }
        return mudou;
    }

    // The tables a piece of code writes or names for a rewrite.
    static QStringList tabelasEm(const QString& t)
    {
        static const QRegularExpression escreve(QStringLiteral(R"r(\b(?:UPDATE|INSERT\s+INTO|DELETE\s+FROM)\s+(?:dbo\.)?\[?(\w+))r"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression regrava(QStringLiteral(R"r(Regrava\w*\s*\([^"]*"(?:dbo\.)?(\w+)")r"));
        QStringList r;
        for (const QRegularExpression* e : {&escreve, &regrava})
            for (auto it = e->globalMatch(t); it.hasNext();)
                r << it.next().captured(1).toUpper();
        r.removeDuplicates();
        return r;
    }

    // The schema's columns a column named in function fi may be: of the tables its code names, else of
    // those its file names, else of every table.
    QList<esquema::Coluna> colunasDe(int fi, const QString& coluna, const QStringList& daInsercao) const
    {
        const QString n = coluna.toUpper();
        const QList<esquema::Coluna> todas = m_e.porNome.value(n);
        for (const QStringList& tabelas : {daInsercao, tabelasEm(m_f[fi].t), tabelasEm(m_t.value(m_f[fi].arquivo))}) {
            QList<esquema::Coluna> r;
            for (const esquema::Coluna& c : todas)
                if (tabelas.contains(c.tabela))
                    r << c;
            if (!r.isEmpty())
                return r;
        }
        return todas;
    }

    void anotaDestino(int fi, qsizetype pos, const QString& coluna, const QList<std::pair<int, std::pair<qsizetype, qsizetype>>>& valores,
                      const QStringList& tabelas = {})
    {
        const QList<esquema::Coluna> colunas = colunasDe(fi, coluna, tabelas);
        if (colunas.isEmpty())
            return;
        Destino d;
        d.arquivo = m_f[fi].arquivo;
        d.linha = linhaDe(fi, pos);
        d.funcao = m_f[fi].nome;
        d.coluna = coluna;
        d.colunas = colunas;
        for (const esquema::Coluna& c : colunas) {
            if (!c.texto)
                continue;
            d.texto = true;
            if (c.tamanho > 0 && (d.tamanho == 0 || c.tamanho < d.tamanho))
                d.tamanho = c.tamanho;
        }
        QStringList codigo;
        for (const auto& [gi, faixa] : valores) {
            codigo << m_f[gi].t.mid(faixa.first, faixa.second - faixa.first).trimmed();
            d.origens += expande(gi, origens(gi, faixa.first, faixa.second, true));
            m_cobertos[gi] << faixa;
        }
        d.codigo = codigo.join(QStringLiteral(" + "));
        d.guardas = guardas(fi);
        m_r.destinos << d;
    }

    // The lengths a function checks its texts against before it writes them (`x.size() > N`); in
    // `conferidos`, the labels checked against a limit known only at run time too.
    QHash<QString, int> guardas(int fi, QSet<QString>* conferidos = nullptr)
    {
        QHash<QString, int> r;
        static const QRegularExpression confere(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*\.\s*(?:size|length|count)\s*\(\s*\)\s*>\s*([\w:]+))r"));
        for (auto it = confere.globalMatch(m_f[fi].b, m_f[fi].corpo); it.hasNext();) {
            const auto m = it.next();
            const int n = valorDe(m.captured(2));
            for (const QString& o : expande(fi, m_locais[fi].value(m.captured(1)))) {
                if (conferidos)
                    conferidos->insert(o);
                if (n >= 0)
                    r.insert(o, r.contains(o) ? qMin(r.value(o), n) : n);
            }
        }
        return r;
    }

    void destinos(int fi)
    {
        const Funcao& f = m_f[fi];
        static const QRegularExpression par(QStringLiteral(
            R"r(\{\s*(?:(?:QStringLiteral|QLatin1String)\s*\(\s*"(\w+)"\s*\)|"(\w+)")\s*,)r"));
        for (auto it = par.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const QString coluna = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            anotaDestino(fi, m.capturedStart(), coluna, {{fi, {m.capturedEnd(), fimDoTermo(f.b, m.capturedEnd(), false)}}});
        }
        static const QRegularExpression designado(QStringLiteral(
            R"r(\.nome\s*=\s*(?:QStringLiteral|QLatin1String)\s*\(\s*"(\w+)"\s*\)\s*,\s*\.valor\s*=)r"));
        for (auto it = designado.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            anotaDestino(fi, m.capturedStart(), m.captured(1), {{fi, {m.capturedEnd(), fimDoTermo(f.b, m.capturedEnd(), false)}}});
        }
        // "... COL=" + value, in a SET list (not a WHERE clause's comparison).
        static const QRegularExpression igual(QStringLiteral(R"r(\b(\w+)\s*=\s*"\s*\)?\s*\+)r"));
        for (auto it = igual.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            if (f.b[m.capturedStart(1)] != u' ')
                continue; // not inside a literal
            const QString palavra = ultimaPalavraSql(f, m.capturedStart());
            if (!palavra.isEmpty() && palavra != u"SET" && palavra != u"UPDATE")
                continue;
            anotaDestino(fi, m.capturedStart(), m.captured(1), {{fi, {m.capturedEnd(), fimDoTermo(f.b, m.capturedEnd())}}});
        }
        insercoes(fi);
    }

    // A hole of an INSERT's text: the code that makes one piece of it, in a function.
    struct Buraco {
        int fi;
        qsizetype ini, fim;
    };

    // The elements of a list the code joins into a statement (`valores.join(...)`): the braces it is
    // built with in this function, or the braces a function of the file returns it in.
    QList<Buraco> elementosDe(int fi, const QString& lista) const
    {
        const Funcao& f = m_f[fi];
        const QRegularExpression comChaves(QStringLiteral(R"r(\b)r") + QRegularExpression::escape(lista)
                                           + QStringLiteral(R"r(\s*(?:=\s*)?\{)r"));
        const QRegularExpression deFuncao(QStringLiteral(R"r(\b)r") + QRegularExpression::escape(lista)
                                          + QStringLiteral(R"r(\s*=\s*(?:\w+::)*([A-Za-z_]\w*)\s*\()r"));
        QList<Buraco> r;
        const auto daChave = [&](int gi, qsizetype abre) {
            for (const auto& [i, j] : itens(m_f[gi].b, abre + 1, fecha(m_f[gi].b, abre)))
                r.append({gi, i, j});
        };
        if (const auto m = comChaves.match(f.b, f.corpo); m.hasMatch()) {
            daChave(fi, m.capturedEnd() - 1);
            return r;
        }
        if (const auto m = deFuncao.match(f.b, f.corpo); m.hasMatch()) {
            for (int gi : alvos(fi, m.captured(1))) {
                static const QRegularExpression devolveChaves(QStringLiteral(R"r(\breturn\s*\{)r"));
                if (const auto d = devolveChaves.match(m_f[gi].b, m_f[gi].corpo); d.hasMatch())
                    daChave(gi, d.capturedEnd() - 1);
            }
        }
        return r;
    }

    // Where the literal at `pos` begins as code: its wrapper (QStringLiteral, ...) when it has one.
    static qsizetype inicioDoLiteral(const QString& b, qsizetype pos)
    {
        static const QRegularExpression invólucro(QStringLiteral(R"r((?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1)\s*\(\s*$)r"));
        const auto m = invólucro.match(b.left(pos));
        return m.hasMatch() ? m.capturedStart() : pos;
    }

    // The end of the statement that starts at `ini`: its ";", or the bracket that closes what holds it.
    static qsizetype fimDoComando(const QString& b, qsizetype ini)
    {
        qsizetype fim = ini;
        for (int nivel = 0; fim < b.size(); ++fim) {
            const QChar c = b[fim];
            if (c == u'(' || c == u'{' || c == u'[')
                ++nivel;
            else if ((c == u')' || c == u'}' || c == u']') && --nivel < 0)
                break;
            else if (c == u';' && nivel == 0)
                break;
        }
        return fim;
    }

    // The text of a statement made between `ini` and `fim` of function fi: what its literals say, each
    // piece of code between them a hole (a character of the private-use area standing for its index in
    // `buracos`); a list joined into it (`valores.join(...)`) stands element by element.
    QString textoDoComando(int fi, qsizetype ini, qsizetype fim, QList<QList<Buraco>>& buracos, int profundidade = 0) const
    {
        static const QStringList invólucros = {QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                               QStringLiteral("QString::fromUtf8"), QStringLiteral("QString::fromLatin1"),
                                               QStringLiteral("QLatin1Char"), QStringLiteral("QChar")};
        const Funcao& f = m_f[fi];
        QString sql;
        QList<bool> abertos; // the brackets open, whether each is a wrapper of a literal
        qsizetype buraco = -1;
        const auto noTopo = [&] { return std::all_of(abertos.cbegin(), abertos.cend(), [](bool e) { return e; }); };
        const auto fechaBuraco = [&](qsizetype ate) {
            if (buraco < 0)
                return;
            const QString codigo = f.b.mid(buraco, ate - buraco);
            buraco = -1;
            QString limpo = codigo;
            limpo.remove(QRegularExpression(QStringLiteral(R"r([+()\s])r")));
            if (limpo.isEmpty())
                return;
            // A text kept in a variable made of pieces: its pieces, as the statement holds them.
            static const QRegularExpression variavel(QStringLiteral(R"r(^[\s+]*([A-Za-z_]\w*)[\s+]*$)r"));
            if (const auto v = variavel.match(codigo); v.hasMatch() && profundidade < 2) {
                const QRegularExpression feita(QStringLiteral(R"r(\bQString\s+)r") + v.captured(1) + QStringLiteral(R"r(\s*=)r"));
                if (const auto d = feita.match(f.b); d.hasMatch()) {
                    sql += textoDoComando(fi, d.capturedEnd(), fimDoComando(f.b, d.capturedEnd()), buracos, profundidade + 1);
                    return;
                }
            }
            static const QRegularExpression junta(QStringLiteral(R"r(^[\s+]*([A-Za-z_]\w*)\s*\.\s*join\s*\()r"));
            const auto j = junta.match(codigo);
            const QList<Buraco> elementos = j.hasMatch() ? elementosDe(fi, j.captured(1)) : QList<Buraco>();
            if (elementos.isEmpty()) {
                sql += QChar(0xE000 + int(buracos.size()));
                buracos.append({{fi, ate - codigo.size(), ate}});
                return;
            }
            for (int e = 0; e < elementos.size(); ++e) {
                sql += (e ? QStringLiteral(", ") : QString()) + QChar(0xE000 + int(buracos.size()));
                buracos.append({elementos[e]});
            }
        };
        for (qsizetype i = ini; i < fim; ++i) {
            const QChar c = f.b[i];
            if (c == u'"' || c == u'\'') {
                const qsizetype fecho = f.b.indexOf(c, i + 1);
                if (noTopo()) {
                    fechaBuraco(i);
                    for (qsizetype k = i + 1; k < fecho; ++k)
                        sql += f.t[k] == u'\\' ? u' ' : f.t[k];
                }
                i = fecho < 0 ? fim : fecho;
                continue;
            }
            if (c.isLetter() || c == u'_') {
                qsizetype k = i;
                while (k < fim && (f.b[k].isLetterOrNumber() || f.b[k] == u'_' || f.b[k] == u':'))
                    ++k;
                const QString nome = f.b.mid(i, k - i);
                qsizetype depois = k;
                while (depois < fim && f.b[depois].isSpace())
                    ++depois;
                const bool prefixo = (nome == u"u" || nome == u"u8" || nome == u"L") && depois == k && k < fim
                                     && (f.b[k] == u'"' || f.b[k] == u'\'');
                const bool invólucro = depois < fim && f.b[depois] == u'(' && invólucros.contains(nome) && noTopo();
                if (prefixo || invólucro) {
                    fechaBuraco(i);
                    if (invólucro) {
                        abertos << true;
                        i = depois;
                    } else {
                        i = k - 1;
                    }
                    continue;
                }
                if (noTopo() && buraco < 0)
                    buraco = i;
                i = k - 1;
                continue;
            }
            if (c == u'(' || c == u'[' || c == u'{') {
                if (noTopo() && buraco < 0)
                    buraco = i;
                abertos << false;
            } else if (c == u')' || c == u']' || c == u'}') {
                if (!abertos.isEmpty())
                    abertos.removeLast();
            } else if (!c.isSpace() && c != u'+' && noTopo() && buraco < 0) {
                buraco = i;
            }
        }
        fechaBuraco(fim);
        return sql;
    }

    void insercoes(int fi)
    {
        const Funcao& f = m_f[fi];
        static const QRegularExpression insere(QStringLiteral(R"r("\s*INSERT\s+INTO\b)r"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression forma(QStringLiteral(R"r(INSERT\s+INTO\s+([^\s(]*)\s*\(([^)]*)\)\s*(?:VALUES\s*\(|SELECT\b))r"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression buracoRx(QStringLiteral("[\\x{E000}-\\x{F8FF}]"));
        for (auto it = insere.globalMatch(f.t, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const qsizetype inicio = inicioDoLiteral(f.b, m.capturedStart());
            qsizetype fim = fimDoComando(f.b, inicio);
            QList<QList<Buraco>> buracos;
            QString sql = textoDoComando(fi, inicio, fim, buracos);
            // A statement kept in a variable and finished further down ("sql + ... VALUES (" ...).
            static const QRegularExpression guardado(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*(?:=|\+=)\s*$)r"));
            const auto g = guardado.match(f.b.left(inicio).section(u';', -1));
            for (int continua = 0; g.hasMatch() && !forma.match(sql).hasMatch() && continua < 3; ++continua) {
                const QRegularExpression segue(QStringLiteral(R"r(\b)r") + g.captured(1) + QStringLiteral(R"r(\s*(?:\+=|\+))r"));
                const auto s2 = segue.match(f.b, fim);
                if (!s2.hasMatch())
                    break;
                fim = fimDoComando(f.b, s2.capturedEnd());
                sql += textoDoComando(fi, s2.capturedEnd(), fim, buracos);
            }
            const auto fm = forma.match(sql);
            if (!fm.hasMatch())
                continue;
            const QString tabela = fm.captured(1).remove(buracoRx).section(u'.', -1).remove(u'[').remove(u']').toUpper();
            const QStringList colunas = fm.captured(2).split(u',');
            // The values, up to the ")" that closes them (or the FROM of an INSERT ... SELECT).
            QStringList valores{QString()};
            int nivel = 0;
            for (const QChar c : sql.mid(fm.capturedEnd())) {
                if (c == u'(')
                    ++nivel;
                else if (c == u')' && nivel-- == 0)
                    break;
                if (c == u',' && nivel == 0)
                    valores << QString();
                else
                    valores.last() += c;
            }
            static const QRegularExpression de(QStringLiteral(R"r(\bFROM\b)r"), QRegularExpression::CaseInsensitiveOption);
            valores.last() = valores.last().section(de, 0, 0);
            // Values the text does not place one by one (a list filled in a loop): no column is named for
            // them, and what they quote of a person's typing is loose.
            if (valores.size() != colunas.size())
                continue;
            for (int c = 0; c < colunas.size() && c < valores.size(); ++c) {
                const QString coluna = QString(colunas[c]).remove(buracoRx).section(u'.', -1).trimmed().remove(u'[').remove(u']');
                QList<std::pair<int, std::pair<qsizetype, qsizetype>>> pedacos;
                for (const QChar ch : std::as_const(valores[c]))
                    if (ch.unicode() >= 0xE000 && ch.unicode() - 0xE000 < buracos.size())
                        for (const Buraco& bu : buracos[ch.unicode() - 0xE000])
                            pedacos.append({bu.fi, {bu.ini, bu.fim}});
                if (!coluna.isEmpty() && !pedacos.isEmpty())
                    anotaDestino(fi, m.capturedStart(), coluna, pedacos, tabela.isEmpty() ? QStringList() : QStringList{tabela});
            }
        }
    }

    // A quoted text that holds what a person typed and that no column drawn from the sources takes,
    // nor a WHERE clause compares; and the cuts a message box shows.
    void soltosEMostrados(int fi)
    {
        const Funcao& f = m_f[fi];
        static const QRegularExpression aspas(QStringLiteral(R"r(\bSqlQuote\s*\()r"));
        const auto coberto = [&](int gi, qsizetype p) {
            for (const auto& [i, j] : m_cobertos.value(gi))
                if (p >= i && p <= j)
                    return true;
            return false;
        };
        static const QRegularExpression devolvido(QStringLiteral(R"r(\breturn\b[^;]*$)r"));
        for (auto it = aspas.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            // A lambda's text is its own function's; a quoted text returned goes where its callers put it.
            bool emLambda = false;
            for (const auto& [i, j] : f.lambdas)
                emLambda |= m.capturedStart() >= i && m.capturedStart() <= j;
            if (emLambda || devolvido.match(f.b.left(m.capturedStart()).section(u';', -1)).hasMatch())
                continue;
            const qsizetype fechoArg = fecha(f.b, m.capturedEnd() - 1);
            Rotulos r = expande(fi, origens(fi, m.capturedEnd(), fechoArg));
            Rotulos digitados;
            for (const QString& o : std::as_const(r))
                if (o.startsWith(QStringLiteral("caixa:")) || o.startsWith(QStringLiteral("entrada:")))
                    digitados << o;
            if (digitados.isEmpty() || coberto(fi, m.capturedStart()))
                continue;
            // Compared in a WHERE clause (or a condition a value is handed with): a read.
            if (emLeitura(f, m.capturedStart()))
                continue;
            // Compared in the program's code, or with what a function of the row gives (a condition).
            const QString antesB = f.b.left(m.capturedStart()).trimmed();
            const QString depoisB = f.b.mid(fechoArg + 1).trimmed();
            if (antesB.endsWith(QStringLiteral("==")) || antesB.endsWith(QStringLiteral("!=")) || depoisB.startsWith(QStringLiteral("=="))
                || depoisB.startsWith(QStringLiteral("!=")))
                continue;
            static const QRegularExpression comparaFuncao(QStringLiteral(R"r(\)\s*(?:=|<>)\s*$)r"));
            if (comparaFuncao.match(f.l.left(m.capturedStart()).trimmed()).hasMatch())
                continue;
            // Given to a name that a column drawn here takes.
            static const QRegularExpression dado(QStringLiteral(R"r(\b([A-Za-z_]\w*)\s*(?:\{|=(?!=)|<<|\+=)[^;]*$)r"));
            const qsizetype inicioComando = inicioDoComando(f.b, m.capturedStart());
            const QString linhaAte = f.b.mid(inicioComando, m.capturedStart() - inicioComando);
            if (const auto d = dado.match(linhaAte); d.hasMatch()) {
                bool usado = false;
                const QRegularExpression nome(QStringLiteral(R"r(\b)r") + d.captured(1) + QStringLiteral(R"r(\b)r"));
                for (const auto& [i, j] : m_cobertos.value(fi))
                    usado |= nome.match(f.b.mid(i, j - i)).hasMatch();
                if (usado)
                    continue;
                // Only compared in WHERE clauses further down: a search, a read.
                bool soLido = false, escrito = false;
                for (auto u = nome.globalMatch(f.b, fechoArg); u.hasNext();)
                    (emLeitura(f, u.next().capturedStart()) ? soLido : escrito) = true;
                if (soLido && !escrito)
                    continue;
            }
            QSet<QString> conferidos;
            guardas(fi, &conferidos);
            m_r.soltos.append({f.arquivo, linhaDe(fi, m.capturedStart()), f.nome, linhaDoCodigo(fi, m.capturedStart()), digitados,
                               std::all_of(digitados.cbegin(), digitados.cend(), [&](const QString& o) { return conferidos.contains(o); })});
        }
        static const QRegularExpression caixa(QStringLiteral(R"r(\bMsgBox\w*\s*\()r"));
        for (auto it = caixa.globalMatch(f.b, f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (emLambda(fi, m.capturedStart()))
                continue;
            const auto args = itens(f.b, m.capturedEnd(), fecha(f.b, m.capturedEnd() - 1));
            if (args.isEmpty())
                continue;
            for (const QString& o : expande(fi, origens(fi, args[0].first, args[0].second)))
                if (m_r.cortes.contains(o))
                    m_r.cortes[o].mostrado = true;
        }
    }

    // The reason written beside a cut: on a line of its statement, or in the comment right above it.
    QString motivoAoLado(const QString& arquivo, int linha) const
    {
        const QStringList& linhas = m_originais.value(arquivo);
        const QString marca = QLatin1String(kMarcaCorte);
        const auto marcada = [&](int l) {
            const qsizetype p = linhas[l].indexOf(marca);
            return p >= 0 ? linhas[l].mid(p + marca.size()).trimmed() : QString();
        };
        int l = linha - 1;
        if (l < 0 || l >= linhas.size())
            return QString();
        for (;; --l) {
            if (const QString m = marcada(l); !m.isEmpty())
                return m;
            const QString acima = l > 0 ? linhas[l - 1].trimmed() : QString();
            if (acima.isEmpty() || acima.startsWith(QStringLiteral("//")) || acima.endsWith(u';') || acima.endsWith(u'{')
                || acima.endsWith(u'}'))
                break;
        }
        for (int k = l - 1; k >= 0 && linhas[k].trimmed().startsWith(QStringLiteral("//")); --k)
            if (const QString m = marcada(k); !m.isEmpty())
                return m;
        return QString();
    }

    const esquema::Esquema& m_e;
    QList<Funcao> m_f;
    QHash<QString, QStringList> m_originais;
    QHash<QString, QString> m_t;
    QHash<QString, QList<int>> m_porNome;
    QHash<QString, int> m_constantes;
    QList<QHash<QString, Rotulos>> m_locais;
    QList<QHash<QString, Rotulos>> m_apelidos;
    QHash<QString, QHash<QString, Rotulos>> m_membros;
    QHash<QString, Rotulos> m_qualificados;
    QList<Rotulos> m_devolve;
    QList<QHash<int, Rotulos>> m_chamadas, m_caixasChamadas, m_nomesChamadas;
    QHash<QString, QHash<QString, QString>> m_caixasDosMembros; // by file: a member's name -> its box's name
    QHash<int, QList<std::pair<qsizetype, qsizetype>>> m_cobertos;
    Textos m_r;
};

} // namespace

Textos Analisa(const QMap<QString, QString>& fontes, const esquema::Esquema& e)
{
    return Analise(fontes, e).resultado();
}

const Textos& DoPrograma()
{
    static const Textos t = [] {
        QMap<QString, QString> fontes;
        esquema::fontesDoPrograma([&](const QString& relativo, const QString& texto, const QString&) { fontes.insert(relativo, texto); });
        return Analisa(fontes);
    }();
    return t;
}

Rotulo LeRotulo(const QString& rotulo)
{
    const QString tipo = rotulo.section(u':', 0, 0);
    if (tipo == u"visto")
        return {tipo, QString(), rotulo.section(u':', 1)};
    return {tipo, rotulo.section(u':', 1, 1), rotulo.section(u':', 2)};
}

} // namespace textos
