// The rule of what the program keeps of what it read from its databases: every variable of static
// storage under src/ (namespace scope, a function's or a class's static) that takes what a read gave is
// registered with LIDO_DO_BANCO in the file that defines it, so that leaving the databases for others
// drops it (core/app/LidosDoBanco.h). The rule reads the sources; the next cache or once-per-run value
// that does not register fails here, named with the write that made it one.
//
// A variable takes what a read gave when one of its writes
//   - stands in a function that sends a statement itself (a row entry of the database layer), with a
//     value other than the one it starts with;
//   - takes a value that comes from a read: a call of a function that reads (one that sends a statement,
//     or calls one that reads), a variable that takes what a read gave, or a local that holds a read
//     (given, appended or looped over from one of those);
//   - hands it to a function that reads as an argument that function writes (a non-const reference,
//     or its address);
//   - is a flag that keeps a read from being made again: tested in the condition of an `if` whose code
//     reads, and given a constant other than its start value there or in a function that code calls.
// What reads is drawn from the database layer's headers: the calls that hand back rows.
#include "AuxiliaresDeTeste.h"
#include "CodigoFonte.h"
#include "InventarioEscritas.h"
#include "core/app/LidosDoBanco.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString simplifica(const QString& s) { return s.simplified(); }

using fonte::EntradasBanco;
using fonte::entradasDe;

// A variable of static storage: where it is defined, its name and the value it starts with as written.
struct Variavel {
    QString arquivo;
    QString nome;
    QString inicial;
    int linha = 0;    // a `static` one: its line
    int funcao = -1;  // a function's own static: that function, whose writes alone are its
};

// One statement of a function: its text, and the code its `if` guards when it is one.
struct Funcao {
    QString arquivo;
    QString nome;
    QString classe;   // of a member: its class as the definition names it ("frmMenu")
    QString assinatura;
    QString corpo;
    int primeiraLinha = 0;
    int ultimaLinha = 0;
};

// What the rule found: each variable that takes what a read gave, with the write that makes it one.
using Achados = QMap<QString, QString>; // "arquivo:nome" -> why

class Regra {
public:
    Regra(const QMap<QString, QString>& textos, const EntradasBanco& banco) : m_banco(banco)
    {
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            const QString codigo = fonte::codigoDe(it.value());
            m_codigos.insert(it.key(), codigo);
            variaveisDe(it.key(), codigo);
            for (const fonte::Funcao& f : fonte::funcoesDe(it.key(), codigo)) {
                const qsizetype chave = f.corpo.indexOf(u'{');
                if (chave < 0 || f.nome.isEmpty())
                    continue;
                static const QRegularExpression qualificado(QStringLiteral(R"(([A-Za-z_][\w:]*)::~?[A-Za-z_]\w*\s*\()"));
                const auto q = qualificado.match(f.corpo.left(chave));
                const QString classe = q.hasMatch() ? q.captured(1).section(QStringLiteral("::"), -1) : QString();
                m_funcoes.append({f.arquivo, f.nome, classe, f.corpo.left(chave), f.corpo.mid(chave), f.primeiraLinha,
                                  f.primeiraLinha + int(f.corpo.count(u'\n'))});
                if (!classe.isEmpty())
                    m_classes.insert(classe);
                m_porNome[f.nome] << int(m_funcoes.size()) - 1;
            }
        }
        for (Variavel& v : m_variaveis) {
            m_nomes.insert(v.nome);
            for (int k = 0; v.linha > 0 && k < m_funcoes.size(); ++k)
                if (m_funcoes[k].arquivo == v.arquivo && m_funcoes[k].primeiraLinha <= v.linha && v.linha <= m_funcoes[k].ultimaLinha)
                    v.funcao = k;
        }
        // A variable a header declares `extern` is written from any file; any other only in its own.
        static const QRegularExpression externa(QStringLiteral(R"(\bextern\s+[^;()]*?\b([A-Za-z_]\w*)\s*;)"));
        for (auto it = m_codigos.cbegin(); it != m_codigos.cend(); ++it)
            if (it.key().endsWith(QStringLiteral(".h")))
                for (auto m = externa.globalMatch(it.value()); m.hasNext();)
                    m_externas.insert(m.next().captured(1));
        lidas();
        achaTudo();
    }

    const QList<Variavel>& variaveis() const { return m_variaveis; }
    const Achados& achados() const { return m_achados; }

    // The variables registered in each file: the names given to LIDO_DO_BANCO.
    QSet<QString> registradas() const
    {
        static const QRegularExpression registro(QStringLiteral(R"(\bLIDO_DO_BANCO\s*\(\s*(\w+)\s*\))"));
        QSet<QString> r;
        for (auto it = m_codigos.cbegin(); it != m_codigos.cend(); ++it)
            for (auto m = registro.globalMatch(it.value()); m.hasNext();)
                r.insert(it.key() + u':' + m.next().captured(1));
        return r;
    }

private:
    // The variables of static storage a file defines: at namespace scope (outside every function, class
    // and initializer), and every `static` one inside a function or a class.
    void variaveisDe(const QString& arquivo, const QString& codigo)
    {
        static const QRegularExpression naoVariavel(QStringLiteral(
            R"(^(?:using|typedef|template|class|struct|enum|union|friend|static_assert|return|extern|namespace)\b|\b(?:const|constexpr)\b|^\s*$)"));
        static const QRegularExpression nomeFinal(QStringLiteral(R"(([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$)"));
        int nivel = 0;          // braces of functions, classes and initializers
        QList<bool> pilha;      // per open brace: a namespace's (does not count)
        QString instrucao;
        for (qsizetype i = 0; i < codigo.size(); ++i) {
            const QChar c = codigo[i];
            if (c == u'#') {
                const qsizetype fim = codigo.indexOf(u'\n', i);
                i = fim < 0 ? codigo.size() : fim;
                continue;
            }
            if (c == u'{') {
                const QString s = simplifica(instrucao);
                const bool ns = s.contains(QRegularExpression(QStringLiteral(R"(\bnamespace\b[^;{}]*$|^extern\s*""\s*$)")));
                // An initializer at namespace scope (`T x{...}`, `T x = {...}`) belongs to its statement.
                const bool inicializa = nivel == 0 && !ns && !s.isEmpty() && !s.contains(naoVariavel)
                                        && (s.contains(u'=') || !s.endsWith(u')'));
                if (inicializa) {
                    const qsizetype fim = fechaChave(codigo, i);
                    instrucao += codigo.mid(i, fim - i + 1);
                    i = fim;
                    continue;
                }
                pilha.append(ns);
                if (!ns)
                    ++nivel;
                instrucao.clear();
                continue;
            }
            if (c == u'}') {
                if (!pilha.isEmpty() && !pilha.takeLast())
                    --nivel;
                instrucao.clear();
                continue;
            }
            if (c == u';') {
                if (nivel == 0)
                    variavelDe(arquivo, simplifica(instrucao), naoVariavel, nomeFinal);
                instrucao.clear();
                continue;
            }
            instrucao += c;
        }
        // A function's or a class's own static.
        static const QRegularExpression estatica(QStringLiteral(
            R"(\bstatic\s+(?!const\b|constexpr\b)((?:[\w:]+\s*(?:<[^;{}()]*>)?[\s*&]*)+?)\b([A-Za-z_]\w*)\s*(=|;|\{)([^;]*))"));
        for (auto m = estatica.globalMatch(codigo); m.hasNext();) {
            const auto d = m.next();
            if (d.captured(1).contains(QRegularExpression(QStringLiteral(R"(\b(?:inline|void|auto)\b)"))))
                continue;
            m_variaveis.append({arquivo, d.captured(2), d.captured(3) == u"=" ? simplifica(d.captured(4)) : QString(),
                                int(codigo.left(d.capturedStart(2)).count(u'\n')) + 1});
        }
    }

    void variavelDe(const QString& arquivo, const QString& s, const QRegularExpression& naoVariavel,
                    const QRegularExpression& nomeFinal)
    {
        if (s.isEmpty() || s.contains(naoVariavel) || s.startsWith(QStringLiteral("static ")) || s.startsWith(u')'))
            return;
        const qsizetype igual = s.indexOf(u'=');
        const qsizetype chave = s.indexOf(u'{');
        qsizetype fimDeclaracao = s.size();
        if (igual >= 0)
            fimDeclaracao = igual;
        else if (chave >= 0)
            fimDeclaracao = chave;
        const QString declaracao = s.left(fimDeclaracao);
        // A function's declaration, or a macro's use.
        if (declaracao.contains(u'(') || !declaracao.trimmed().contains(u' '))
            return;
        const auto m = nomeFinal.match(declaracao);
        if (!m.hasMatch())
            return;
        QString inicial;
        if (igual >= 0)
            inicial = s.mid(igual + 1).trimmed();
        else if (chave >= 0)
            inicial = s.mid(chave).trimmed();
        m_variaveis.append({arquivo, m.captured(1), inicial});
    }

    static qsizetype fechaChave(const QString& codigo, qsizetype abre)
    {
        int nivel = 0;
        for (qsizetype i = abre; i < codigo.size(); ++i) {
            if (codigo[i] == u'{')
                ++nivel;
            else if (codigo[i] == u'}' && --nivel == 0)
                return i;
        }
        return codigo.size() - 1;
    }

    // Whether a body sends a statement itself.
    bool direto(const QString& corpo) const
    {
        static const QRegularExpression chamada(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
        for (auto m = chamada.globalMatch(corpo); m.hasNext();)
            if (m_banco.chamadas.contains(m.next().captured(1)))
                return true;
        for (const QString& c : m_banco.classes)
            if (corpo.contains(QRegularExpression(QStringLiteral(R"(\bdb::)") + c + QStringLiteral(R"(\b)"))))
                return true;
        return false;
    }

    // The functions that read: they send a statement, or call a function that reads (a call on an object,
    // `x.f(` or `x->f(`, reads when every function of that name reads; any other when one does).
    void lidas()
    {
        const int n = int(m_funcoes.size());
        m_le.fill(false, n);
        m_direto.fill(false, n);
        for (int i = 0; i < n; ++i)
            m_le[i] = m_direto[i] = direto(m_funcoes[i].corpo);
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (int i = 0; i < n; ++i) {
                if (m_le[i])
                    continue;
                if (chamaLeitura(m_funcoes[i].corpo, i, i)) {
                    m_le[i] = mudou = true;
                }
            }
        }
    }

    // The functions a call is taken for, as C++ would find it as far as the text says: `Q::f(` Q's member
    // f (a class the sources do not define, such as Qt's, has none: then the free functions f, for a
    // namespace's); `x.f(` / `x->f(` the members named f; `f(` inside a member the same class's f, else
    // the free functions f. `todas`: the call reads only when every one of them reads.
    QList<int> alvos(const QString& qualificador, const QString& nome, bool membro, int chamador, bool& todas) const
    {
        todas = false;
        const QList<int> mesmas = m_porNome.value(nome);
        QList<int> r;
        if (!qualificador.isEmpty()) {
            for (int k : mesmas)
                if (m_funcoes[k].classe == qualificador)
                    r << k;
            if (r.isEmpty() && !m_classes.contains(qualificador))
                for (int k : mesmas)
                    if (m_funcoes[k].classe.isEmpty())
                        r << k;
            return r;
        }
        if (membro) {
            todas = true;
            for (int k : mesmas)
                if (!m_funcoes[k].classe.isEmpty())
                    r << k;
            return r;
        }
        const QString classe = chamador >= 0 ? m_funcoes[chamador].classe : QString();
        if (!classe.isEmpty())
            for (int k : mesmas)
                if (m_funcoes[k].classe == classe)
                    r << k;
        if (r.isEmpty())
            for (int k : mesmas)
                if (m_funcoes[k].classe.isEmpty())
                    r << k;
        return r;
    }

    // Whether the text (of function `chamador`, -1 for none) calls a function that reads, other than
    // function `exceto`.
    bool chamaLeitura(const QString& texto, int chamador = -1, int exceto = -1) const
    {
        static const QRegularExpression chamada(QStringLiteral(R"((->|\.)?\s*(?:\b([A-Za-z_]\w*)\s*::\s*)?\b([A-Za-z_]\w*)\s*(?:<[\w:,\s*&]*>)?\s*\()"));
        for (auto m = chamada.globalMatch(texto); m.hasNext();) {
            const auto c = m.next();
            const QString nome = c.captured(3);
            if (m_banco.chamadas.contains(nome))
                return true;
            bool todas = false;
            QList<int> alvos = this->alvos(c.captured(2), nome, !c.captured(1).isEmpty(), chamador, todas);
            alvos.removeAll(exceto);
            if (alvos.isEmpty())
                continue;
            const auto le = [&](int k) { return bool(m_le[k]); };
            if (todas ? std::all_of(alvos.cbegin(), alvos.cend(), le) : std::any_of(alvos.cbegin(), alvos.cend(), le))
                return true;
        }
        for (const QString& c : m_banco.classes)
            if (texto.contains(QRegularExpression(QStringLiteral(R"(\bdb::)") + c + QStringLiteral(R"(\b)"))))
                return true;
        return false;
    }

    // Whether a value comes from a read: a call that reads, a variable found so far, or a local of the
    // function that holds a read.
    bool valorLido(const QString& valor, const QSet<QString>& locais, int funcao) const
    {
        if (chamaLeitura(valor, funcao))
            return true;
        static const QRegularExpression palavra(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
        for (auto m = palavra.globalMatch(valor); m.hasNext();) {
            const QString w = m.next().captured(0);
            if (m_lidasPorNome.contains(w) || locais.contains(w))
                return true;
        }
        return false;
    }

    // The statements of a body: split at ";" "{" "}" outside parentheses, and after the condition of
    // `if`, `for`, `while` and `switch`.
    static QStringList instrucoes(const QString& corpo)
    {
        QStringList r;
        QString atual;
        int parenteses = 0;
        bool cabecalho = false;
        static const QRegularExpression controle(QStringLiteral(R"(^\s*(?:if|for|while|switch)\s*$)"));
        for (const QChar c : corpo) {
            if (c == u'(') {
                if (parenteses == 0 && controle.match(atual).hasMatch())
                    cabecalho = true;
                ++parenteses;
            } else if (c == u')') {
                --parenteses;
                if (parenteses == 0 && cabecalho) {
                    atual += c;
                    r << atual;
                    atual.clear();
                    cabecalho = false;
                    continue;
                }
            }
            if (parenteses == 0 && (c == u';' || c == u'{' || c == u'}')) {
                if (!atual.trimmed().isEmpty())
                    r << atual;
                atual.clear();
                continue;
            }
            atual += c;
        }
        if (!atual.trimmed().isEmpty())
            r << atual;
        return r;
    }

    // The locals of a function that hold a read.
    // Whether the name, used in function `funcao`, is one of the variables of static storage: one of its
    // file (a function's own static in that function only) or one a header declares `extern`.
    bool variavelVisivel(const QString& nome, int funcao) const
    {
        if (m_externas.contains(nome))
            return true;
        for (const Variavel& v : m_variaveis)
            if (v.nome == nome && v.arquivo == m_funcoes[funcao].arquivo && (v.funcao < 0 || v.funcao == funcao))
                return true;
        return false;
    }

    // The locals of a function that hold a read: declared from one (`T x = ...`, `T x(...)`, `T x{...}`,
    // `for (T x : ...)`), or given or appended one (`x = ...`, `x.append(...)`) when no variable of static
    // storage goes by that name there.
    QSet<QString> locaisLidos(const QStringList& partes, int funcao) const
    {
        static const QString tipo = QStringLiteral(R"((?!(?:if|for|while|switch|return|else|case|throw|new|delete|do)\b)[\w:<>,*&]+(?:\s+[\w:<>,*&]+)*)");
        static const QRegularExpression declara(QStringLiteral(R"(^\s*)") + tipo + QStringLiteral(R"(\s*[\s*&]\s*\b([A-Za-z_]\w*)\s*(?:=(?!=)|\(|\{)(.*)$)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression atribui(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*=(?!=)(.*)$)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression poe(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*(?:\.|->)\s*(?:append|insert|push_back|emplace_back|prepend)\s*\((.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression percorre(QStringLiteral(R"(^\s*for\s*\((.*)\)\s*$)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression doisPontos(QStringLiteral(R"((?<!:):(?!:))"));
        static const QRegularExpression ultimoNome(QStringLiteral(R"(([A-Za-z_]\w*)\s*\]?\s*$)"));
        QSet<QString> locais;
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (const QString& s : partes) {
                QString nome, valor;
                bool declarado = true;
                if (const auto m = percorre.match(s); m.hasMatch()) {
                    const QString dentro = m.captured(1);
                    const qsizetype dp = dentro.indexOf(doisPontos);
                    if (dp < 0)
                        continue;
                    const auto n = ultimoNome.match(dentro.left(dp));
                    nome = n.hasMatch() ? n.captured(1) : QString();
                    valor = dentro.mid(dp + 1);
                } else if (const auto d = declara.match(s); d.hasMatch()) {
                    nome = d.captured(1);
                    valor = d.captured(2);
                } else if (const auto a = atribui.match(s); a.hasMatch()) {
                    nome = a.captured(1);
                    valor = a.captured(2);
                    declarado = false;
                } else if (const auto p = poe.match(s); p.hasMatch()) {
                    nome = p.captured(1);
                    valor = p.captured(2);
                    declarado = false;
                }
                if (nome.isEmpty() || locais.contains(nome) || (!declarado && variavelVisivel(nome, funcao)))
                    continue;
                if (valorLido(valor, locais, funcao)) {
                    locais.insert(nome);
                    mudou = true;
                }
            }
        }
        return locais;
    }

    // Whether `valor` is the value the variable starts with (or a blank one): a write that resets.
    static bool reinicia(const Variavel& v, const QString& valor)
    {
        const QString e = simplifica(valor);
        static const QStringList vazios{QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("0L"), QStringLiteral("nullptr"),
                                        QStringLiteral("{}"), QStringLiteral("QString()"), QStringLiteral("QVariant()")};
        return vazios.contains(e) || (!v.inicial.isEmpty() && e == simplifica(v.inicial));
    }

    // The writes of a variable in a statement: the value it is given, or what a call that fills it is
    // handed.
    static QStringList escritas(const QString& nome, const QString& s)
    {
        QStringList r;
        const QRegularExpression atribui(QStringLiteral(R"((?<![\w.>:])\b)") + nome
                                         + QStringLiteral(R"(\b\s*(?:\[[^\]]*\]\s*)?(?:\.\w+\s*)?(?:=(?!=)|\+=|-=|\|=|&=)(.*)$)"),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression enche(QStringLiteral(R"((?<![\w.>:])\b)") + nome
                                       + QStringLiteral(R"(\s*(?:\.|->)\s*(?:append|insert|push_back|emplace_back|prepend|replace|fill|swap)\s*\((.*)$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
        if (const auto m = atribui.match(s); m.hasMatch())
            r << m.captured(1);
        if (const auto m = enche.match(s); m.hasMatch())
            r << m.captured(1);
        return r;
    }

    // Whether a statement hands the variable to a function that reads, as an argument it writes.
    bool saidaDeLeitura(const QString& nome, const QString& s) const
    {
        static const QRegularExpression chamada(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
        for (auto m = chamada.globalMatch(s); m.hasNext();) {
            const auto c = m.next();
            const QList<int> alvos = m_porNome.value(c.captured(1));
            const QStringList args = fonte::argumentos(fonte::entreParenteses(s, c.capturedEnd() - 1));
            for (int a = 0; a < args.size(); ++a) {
                const QString arg = args[a].trimmed();
                const bool endereco = arg == u'&' + nome;
                if (arg != nome && !endereco)
                    continue;
                for (int k : alvos) {
                    if (!m_le[k])
                        continue;
                    const QString sig = m_funcoes[k].assinatura;
                    const QStringList params = fonte::argumentos(fonte::entreParenteses(sig, sig.indexOf(u'(')));
                    if (a >= params.size())
                        continue;
                    const QString p = params[a];
                    if (endereco ? p.contains(u'*') : (p.contains(u'&') && !p.contains(QRegularExpression(QStringLiteral(R"(\bconst\b)")))))
                        return true;
                }
            }
        }
        return false;
    }

    // The `if` conditions of a body with the code each guards.
    static QList<QPair<QString, QString>> condicoes(const QString& corpo)
    {
        QList<QPair<QString, QString>> r;
        static const QRegularExpression se(QStringLiteral(R"(\bif\s*\()"));
        for (auto m = se.globalMatch(corpo); m.hasNext();) {
            const auto c = m.next();
            const qsizetype abre = c.capturedEnd() - 1;
            const QString cond = fonte::entreParenteses(corpo, abre);
            qsizetype k = abre + cond.size() + 2;
            while (k < corpo.size() && corpo[k].isSpace())
                ++k;
            QString guardado;
            if (k < corpo.size() && corpo[k] == u'{')
                guardado = corpo.mid(k, fechaChave(corpo, k) - k + 1);
            else
                guardado = corpo.mid(k, corpo.indexOf(u';', k) - k + 1);
            r.append({cond, guardado});
        }
        return r;
    }

    static bool constante(const QString& valor)
    {
        static const QRegularExpression c(QStringLiteral(R"(^(?:true|false|-?\d+L?|k\w+)$)"));
        return c.match(simplifica(valor)).hasMatch();
    }

    void achaTudo()
    {
        QHash<int, QStringList> partes;
        for (int i = 0; i < m_funcoes.size(); ++i)
            partes.insert(i, instrucoes(m_funcoes[i].corpo));
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (int i = 0; i < m_funcoes.size(); ++i) {
                const QStringList& ps = partes[i];
                bool escreve = false;
                for (const Variavel& v : std::as_const(m_variaveis))
                    for (const QString& s : ps)
                        escreve = escreve || s.contains(v.nome);
                if (!escreve)
                    continue;
                const QSet<QString> locais = locaisLidos(ps, i);
                for (const Variavel& v : std::as_const(m_variaveis)) {
                    const QString chave = v.arquivo + u':' + v.nome;
                    if (m_achados.contains(chave))
                        continue;
                    if ((v.arquivo != m_funcoes[i].arquivo && !m_externas.contains(v.nome)) || (v.funcao >= 0 && v.funcao != i))
                        continue;
                    QString porque;
                    for (const QString& s : ps) {
                        if (!s.contains(v.nome))
                            continue;
                        for (const QString& valor : escritas(v.nome, s)) {
                            if (m_direto[i] && !reinicia(v, valor))
                                porque = QStringLiteral("written in ") + m_funcoes[i].nome + QStringLiteral(", which sends a statement");
                            else if (valorLido(valor, locais, i))
                                porque = QStringLiteral("given a read's value in ") + m_funcoes[i].nome + QStringLiteral(": ")
                                         + simplifica(s).left(100);
                        }
                        if (porque.isEmpty() && saidaDeLeitura(v.nome, s))
                            porque = QStringLiteral("handed to a read as what it writes in ") + m_funcoes[i].nome + QStringLiteral(": ")
                                     + simplifica(s).left(100);
                        if (!porque.isEmpty())
                            break;
                    }
                    if (porque.isEmpty())
                        porque = bandeira(v, i);
                    if (!porque.isEmpty()) {
                        m_achados.insert(chave, v.arquivo + u':' + v.nome + QStringLiteral(": ") + porque);
                        m_lidasPorNome.insert(v.nome);
                        mudou = true;
                    }
                }
            }
        }
    }

    // A flag that keeps a read from being made again.
    QString bandeira(const Variavel& v, int i) const
    {
        const QString& corpo = m_funcoes[i].corpo;
        const QString& funcao = m_funcoes[i].nome;
        const QRegularExpression nome(QStringLiteral(R"(\b)") + v.nome + QStringLiteral(R"(\b)"));
        for (const auto& [cond, guardado] : condicoes(corpo)) {
            if (!cond.contains(nome) || !chamaLeitura(guardado, i))
                continue;
            QStringList onde{guardado};
            static const QRegularExpression chamada(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
            for (auto m = chamada.globalMatch(guardado); m.hasNext();)
                for (int k : m_porNome.value(m.next().captured(1)))
                    onde << m_funcoes[k].corpo;
            for (const QString& texto : std::as_const(onde))
                for (const QString& s : instrucoes(texto))
                    for (const QString& valor : escritas(v.nome, s))
                        if (constante(valor) && !reinicia(v, valor))
                            return QStringLiteral("a flag of the read guarded in ") + funcao + QStringLiteral(": if (")
                                   + simplifica(cond) + u')';
        }
        return QString();
    }

    EntradasBanco m_banco;
    QMap<QString, QString> m_codigos;
    QList<Variavel> m_variaveis;
    QSet<QString> m_nomes;
    QList<Funcao> m_funcoes;
    QHash<QString, QList<int>> m_porNome;
    QSet<QString> m_classes;
    QVector<bool> m_le, m_direto;
    Achados m_achados;
    QSet<QString> m_lidasPorNome;
    QSet<QString> m_externas;
};

EntradasBanco entradasDoPrograma()
{
    QStringList cabecalhos;
    for (QDirIterator it(RaizFontes() + QStringLiteral("/core/db"), {QStringLiteral("*.h")}, QDir::Files); it.hasNext();)
        cabecalhos << leTexto(it.next());
    return entradasDe(cabecalhos);
}

// Every source under src/ but the database layer's own, by its path under src/.
QMap<QString, QString> textosDoPrograma()
{
    QMap<QString, QString> textos;
    const QDir raiz(RaizFontes());
    for (QDirIterator it(RaizFontes(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        const QString relativo = raiz.relativeFilePath(caminho);
        if (!relativo.startsWith(QStringLiteral("core/db/")))
            textos.insert(relativo, leTexto(caminho));
    }
    return textos;
}

QStringList naoRegistradas(const Regra& r)
{
    const QSet<QString> registradas = r.registradas();
    QStringList faltam;
    for (auto it = r.achados().cbegin(); it != r.achados().cend(); ++it)
        if (!registradas.contains(it.key()))
            faltam << it.value();
    return faltam;
}

// A variable registered by the tests below.
long g_valorDeTeste = 7;

} // namespace

// The rule on a small program of its own: each way of taking what a read gave is found, and what no read
// gave (typed text, a reset, a constant, a value of the program) is not.
TEST(LidosDoBanco, TheRuleFindsEachWayAVariableTakesWhatAReadGave)
{
    const EntradasBanco banco = entradasDe({QStringLiteral(
        "namespace db {\nclass Recordset {\npublic:\n    std::unique_ptr<Recordset> readAll();\n};\n"
        "class Connection {\npublic:\n    std::unique_ptr<Recordset> openRecordset(const QString& sql);\n"
        "    bool execute(const QString& sql);\n};\n"
        "class Command {\npublic:\n    std::unique_ptr<Recordset> execute();\n};\n}\n")});
    EXPECT_TRUE(banco.chamadas.contains(QStringLiteral("openRecordset")));
    EXPECT_FALSE(banco.chamadas.contains(QStringLiteral("execute")));
    EXPECT_FALSE(banco.chamadas.contains(QStringLiteral("readAll")));
    EXPECT_EQ(banco.classes, QStringList{QStringLiteral("Command")});

    const QMap<QString, QString> textos{
        {QStringLiteral("a.cpp"),
         QStringLiteral("QVector<int> cacheA;\nbool carregadoA = false;\nnamespace {\nQHash<long, int> indiceA;\n}\n"
                        "long valorB = 0;\nlong valorC = 0;\nbool feitoD = false;\nQStringList listaE;\n"
                        "QString textoF;\nbool resetG = false;\nlong contextoH = 0;\nlong copiaI = 0;\n"
                        "std::array<int, 3> tabelaJ{1, 2, 3};\nlong lidoL = 0;\nQVector<int> viaComando;\n"
                        "\n"
                        "void carregaA()\n{\n    auto rs = cnLocal->openRecordset(\"SELECT\");\n"
                        "    for (; !rs->eof(); rs->moveNext())\n        cacheA.append(rs->field(0).toInt());\n"
                        "    indiceA.insert(1, 2);\n    carregadoA = true;\n}\n"
                        "\n"
                        "long leB()\n{\n    auto rs = cnLocal->openRecordset(\"SELECT\");\n    return rs->field(0).toLong();\n}\n"
                        "\n"
                        "void usaB()\n{\n    valorB = leB() + 1;\n    copiaI = valorB;\n}\n"
                        "\n"
                        "void leC(const QString& chave, long& saida)\n{\n    saida = leB();\n}\n"
                        "\n"
                        "void usaC()\n{\n    leC(QString(), valorC);\n    leC(QString(), lidoL);\n    lidoL = 0;\n}\n"
                        "\n"
                        "void fazD()\n{\n    if (!feitoD) {\n        leB();\n        feitoD = true;\n    }\n}\n"
                        "\n"
                        "void usaE()\n{\n    const auto linhas = leLinhas();\n    QStringList l;\n"
                        "    for (const auto& x : linhas)\n        l.append(x);\n    listaE = l;\n}\n"
                        "\n"
                        "QStringList leLinhas()\n{\n    auto rs = cnLocal->openRecordset(\"SELECT\");\n    return {};\n}\n"
                        "\n"
                        "void naoLe(QLineEdit* caixa)\n{\n    textoF = caixa->text();\n    contextoH = 3;\n    tabelaJ[0] = 4;\n}\n"
                        "\n"
                        "void leEReinicia()\n{\n    auto rs = cnLocal->openRecordset(\"SELECT\");\n    resetG = false;\n}\n"
                        "\n"
                        "void porComando(db::Command& c)\n{\n    viaComando = paraLista(c);\n}\n"
                        "\n"
                        "QVector<int> paraLista(db::Command& c)\n{\n    db::Command x;\n    return {};\n}\n"
                        "\n"
                        "void fabricas()\n{\n    static QHash<QString, int> mapaM;\n    mapaM.insert(QString(), 1);\n}\n"
                        "\n"
                        "void sombraM()\n{\n    long mapaM = leB();\n}\n"
                        "\n"
                        "void estatica()\n{\n    static QSet<QString> vistosK;\n    auto rs = cnLocal->openRecordset(\"SELECT\");\n"
                        "    vistosK.insert(rs->field(0).toString());\n}\n")},
        {QStringLiteral("b.cpp"), QStringLiteral("LIDO_DO_BANCO(cacheA);\n")},
    };
    const Regra regra(textos, banco);
    QStringList nomes;
    for (const Variavel& v : regra.variaveis())
        nomes << v.nome;
    for (const char* n : {"cacheA", "carregadoA", "indiceA", "valorB", "valorC", "feitoD", "listaE", "textoF", "resetG",
                          "contextoH", "copiaI", "tabelaJ", "lidoL", "viaComando", "vistosK", "mapaM"})
        EXPECT_TRUE(nomes.contains(QLatin1String(n))) << n << " not seen as a variable: " << nomes.join(u' ').toStdString();

    QStringList achadas;
    for (auto it = regra.achados().cbegin(); it != regra.achados().cend(); ++it)
        achadas << it.key().section(u':', 1);
    achadas.sort();
    QStringList esperadas{QStringLiteral("cacheA"), QStringLiteral("carregadoA"), QStringLiteral("copiaI"), QStringLiteral("feitoD"),
                          QStringLiteral("indiceA"), QStringLiteral("listaE"), QStringLiteral("valorB"), QStringLiteral("valorC"),
                          QStringLiteral("viaComando"), QStringLiteral("vistosK"), QStringLiteral("lidoL")};
    esperadas.sort();
    EXPECT_EQ(achadas, esperadas) << regra.achados().values().join(u'\n').toStdString();

    // Registered in another file than its own, a variable is not registered.
    EXPECT_EQ(naoRegistradas(regra).size(), esperadas.size());
    const QMap<QString, QString> comRegistro{{QStringLiteral("a.cpp"), textos.value(QStringLiteral("a.cpp"))
                                                                           + QStringLiteral("LIDO_DO_BANCO(cacheA);\n")}};
    const Regra registrada(comRegistro, banco);
    const QStringList faltam = naoRegistradas(registrada);
    EXPECT_EQ(faltam.size(), esperadas.size() - 1);
    for (const QString& f : faltam)
        EXPECT_FALSE(f.startsWith(QStringLiteral("a.cpp:cacheA:"))) << f.toStdString();
}

// The program: every variable that takes what a read gave is registered in its own file.
TEST(LidosDoBanco, EveryVariableThatTakesWhatAReadGaveIsRegistered)
{
    const Regra regra(textosDoPrograma(), entradasDoPrograma());
    // The rule reads the program: the caches it must find are among what it finds.
    for (const char* c : {"customers/records/modCacheEmpresas.cpp:arrEmpresas", "production/modProdutos.cpp:arrProdutos",
                          "billing/invoices/modCondPgto.cpp:arrCondPgto", "contracts/registry/modTiposServicos.cpp:arrTiposServicos",
                          "core/app/Globals.cpp:lngIDUsuario", "core/app/Globals.cpp:lngConfiguracao"})
        EXPECT_TRUE(regra.achados().contains(QLatin1String(c))) << c;
    const QStringList faltam = naoRegistradas(regra);
    EXPECT_TRUE(faltam.isEmpty()) << "Not registered with LIDO_DO_BANCO (core/app/LidosDoBanco.h):\n"
                                  << faltam.join(u'\n').toStdString();
}

// Every registered variable is put back to its start value by the drop, and says so.
TEST(LidosDoBanco, TheDropPutsEveryRegisteredVariableBack)
{
    const QList<lidos::Registro> registros = LidosDoBanco();
    ASSERT_FALSE(registros.isEmpty());
    ASSERT_TRUE(lidos::registraVariavel("valor de teste", g_valorDeTeste));
    g_valorDeTeste = 42;
    const auto meu = [] {
        for (const lidos::Registro& r : LidosDoBanco())
            if (r.nome == u"valor de teste")
                return r;
        return lidos::Registro{};
    }();
    ASSERT_TRUE(meu.descartado);
    EXPECT_FALSE(meu.descartado());
    DescartaLidosDoBanco();
    EXPECT_EQ(g_valorDeTeste, 7);
    EXPECT_TRUE(meu.descartado());
    for (const lidos::Registro& r : LidosDoBanco())
        EXPECT_TRUE(r.descartado()) << r.nome.toStdString();
}
