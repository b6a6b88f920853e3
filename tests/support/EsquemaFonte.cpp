#include "EsquemaFonte.h"

#include "CodigoFonte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace esquema {

namespace {

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A table's name without brackets, schema or owner, upper case.
QString nomeTabela(QString nome)
{
    nome.remove(u'[').remove(u']');
    return nome.section(u'.', -1).toUpper();
}

// One column declaration ("NOME VARCHAR(50) NOT NULL DEFAULT ''"); false when the line declares none.
bool colunaDe(const QString& linha, const QString& tabela, Coluna& c)
{
    static const QRegularExpression declaracao(
        QStringLiteral(R"(^\s*,?\s*\[?([A-Za-z_$][\w$]*)\]?\s+\[?([A-Za-z]+)\]?\s*(?:\(\s*(\d+|max)\s*(?:,\s*\d+\s*)?\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList naoSaoColunas = {QStringLiteral("PRIMARY"), QStringLiteral("CONSTRAINT"), QStringLiteral("UNIQUE"),
                                              QStringLiteral("FOREIGN"), QStringLiteral("CHECK"), QStringLiteral("INDEX")};
    const auto m = declaracao.match(linha);
    if (!m.hasMatch() || naoSaoColunas.contains(m.captured(1).toUpper()))
        return false;
    c.tabela = tabela;
    c.nome = m.captured(1).toUpper();
    const QString tipo = m.captured(2).toUpper();
    c.tipo = tipo + (m.captured(3).isEmpty() ? QString() : u'(' + m.captured(3).toUpper() + u')');
    static const QHash<QString, int> inteiros = {{QStringLiteral("BIT"), 1},      {QStringLiteral("TINYINT"), 8},
                                                 {QStringLiteral("SMALLINT"), 16}, {QStringLiteral("INT"), 32},
                                                 {QStringLiteral("INTEGER"), 32},  {QStringLiteral("BIGINT"), 64}};
    c.bits = inteiros.value(tipo);
    c.texto = tipo.contains(QStringLiteral("CHAR")) || tipo.contains(QStringLiteral("TEXT"));
    c.tamanho = c.texto && !m.captured(3).isEmpty() && m.captured(3).toUpper() != u"MAX" ? m.captured(3).toInt() : 0;
    c.anulavel = !linha.toUpper().contains(QStringLiteral("NOT NULL")) && !linha.toUpper().contains(QStringLiteral("PRIMARY KEY"));
    c.chave = linha.toUpper().contains(QStringLiteral("PRIMARY KEY")) || linha.toUpper().contains(QStringLiteral("IDENTITY"));
    return true;
}

} // namespace

QString raizDoProjeto()
{
    QString arquivo = QStringLiteral(__FILE__);
    if (QFileInfo(arquivo).isRelative())
        arquivo = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(QStringLiteral("../") + arquivo);
    return QDir::cleanPath(QFileInfo(arquivo).absoluteDir().filePath(QStringLiteral("../..")));
}

int fontesDoPrograma(const std::function<void(const QString& relativo, const QString& texto, const QString& cabecalho)>& cada)
{
    const QString raiz = raizDoProjeto() + QStringLiteral("/src");
    int arquivos = 0;
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        const QString relativo = QDir(raiz).relativeFilePath(caminho);
        if (relativo.startsWith(QStringLiteral("core/db/")))
            continue;
        ++arquivos;
        cada(relativo, leTexto(caminho),
             caminho.endsWith(QStringLiteral(".cpp")) ? leTexto(caminho.chopped(4) + QStringLiteral(".h")) : QString());
    }
    return arquivos;
}

bool Esquema::ehId(const Coluna& c) const
{
    if (c.chave)
        return true;
    for (const Coluna& outra : porNome.value(c.nome))
        if (outra.chave)
            return true;
    return false;
}

QList<Coluna> Esquema::colunas(const QString& nome, const QStringList& nasTabelas) const
{
    const QString n = nome.toUpper();
    QList<Coluna> r;
    for (const QString& t : nasTabelas) {
        const auto it = tabelas.constFind(t);
        if (it != tabelas.cend() && it->contains(n))
            r << it->value(n);
    }
    return r.isEmpty() ? porNome.value(n) : r;
}

const Esquema& doPrograma()
{
    static const Esquema esquema = [] {
        Esquema e;
        static const QRegularExpression cria(QStringLiteral(R"(CREATE\s+TABLE\s+([\w.\[\]$]+)\s*\()"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression altera(QStringLiteral(R"(ALTER\s+TABLE\s+([\w.\[\]$]+)\s+ADD\s+([^;]+);)"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const char* pasta : {"business", "portal", "erp"})
            for (QDirIterator it(raizDoProjeto() + QStringLiteral("/db/") + QLatin1String(pasta), {QStringLiteral("*.sql")}, QDir::Files);
                 it.hasNext();) {
                QString texto = leTexto(it.next());
                texto.replace(QRegularExpression(QStringLiteral("--[^\n]*")), QString());
                for (auto m = cria.globalMatch(texto); m.hasNext();) {
                    const auto c = m.next();
                    const QString tabela = nomeTabela(c.captured(1));
                    // The declarations up to the parenthesis that closes the table's.
                    int nivel = 1;
                    qsizetype fim = c.capturedEnd();
                    for (; fim < texto.size() && nivel > 0; ++fim)
                        nivel += texto[fim] == u'(' ? 1 : texto[fim] == u')' ? -1 : 0;
                    QString corpo = texto.mid(c.capturedEnd(), fim - c.capturedEnd() - 1);
                    // One declaration per line, whatever the file's layout: split at the commas outside
                    // a type's parentheses.
                    for (const QString& d : fonte::argumentos(corpo)) {
                        Coluna col;
                        if (colunaDe(d.simplified(), tabela, col))
                            e.tabelas[tabela].insert(col.nome, col);
                    }
                }
                for (auto m = altera.globalMatch(texto); m.hasNext();) {
                    const auto a = m.next();
                    Coluna col;
                    if (colunaDe(a.captured(2).simplified(), nomeTabela(a.captured(1)), col))
                        e.tabelas[col.tabela].insert(col.nome, col);
                }
            }
        for (auto t = e.tabelas.cbegin(); t != e.tabelas.cend(); ++t)
            for (const Coluna& c : *t)
                e.porNome[c.nome] << c;
        return e;
    }();
    return esquema;
}

QList<Selecao> selecoesDe(const QString& codigo)
{
    // The statement's text as the code spells it: its literals, each at the position it starts.
    static const QRegularExpression literal(QStringLiteral(R"x("((?:[^"\\\n]|\\.)*)")x"));
    QString texto;
    QList<qsizetype> origem;   // per character of `texto`, where it stands in the code
    for (auto it = literal.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        texto += m.captured(1) + u' ';
        for (qsizetype i = 0; i <= m.captured(1).size(); ++i)
            origem << m.capturedStart(1) + qMin(i, m.captured(1).size() - 1);
    }
    static const QRegularExpression selecao(QStringLiteral(R"(\bSELECT\s+(?:DISTINCT\s+)?(?:TOP\s+\d+\s+)?)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression de(QStringLiteral(R"(\bFROM\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fimTabelas(QStringLiteral(R"(\b(WHERE|ORDER|GROUP|HAVING|UNION|ON)\b|\)|;)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabela(QStringLiteral(R"((?:^|,|\bJOIN\b)\s*([\w.\[\]$]+))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alias(QStringLiteral(R"((?:\bAS\s+|\s)\[?(\w+)\]?\s*$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression identificador(QStringLiteral(R"(\[?([A-Za-z_$][\w$]*)\]?)"));
    QList<Selecao> r;
    for (auto it = selecao.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        // The list runs to the FROM at its own level.
        qsizetype i = m.capturedEnd();
        int nivel = 0;
        qsizetype fimLista = -1;
        for (; i < texto.size(); ++i) {
            const QChar c = texto[i];
            if (c == u'(')
                ++nivel;
            else if (c == u')' && --nivel < 0)
                break;
            else if (nivel == 0 && de.match(texto, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()) {
                fimLista = i;
                break;
            }
        }
        if (fimLista < 0)
            continue;
        Selecao s;
        s.posicao = origem.value(m.capturedStart());
        const qsizetype inicioTabelas = fimLista + 4;
        const auto f = fimTabelas.match(texto, inicioTabelas);
        const QString tabelas = texto.mid(inicioTabelas, (f.hasMatch() ? f.capturedStart() : texto.size()) - inicioTabelas);
        for (auto t = tabela.globalMatch(tabelas); t.hasNext();)
            s.tabelas << nomeTabela(t.next().captured(1));
        for (QString item : fonte::argumentos(texto.mid(m.capturedEnd(), fimLista - m.capturedEnd()))) {
            item = item.trimmed();
            if (item == u"*") {
                s.todas = true;
                continue;
            }
            Selecao::Item it2;
            static const QRegularExpression trocaNulo(QStringLiteral(R"(^(?:ISNULL|COALESCE)\s*\()"), QRegularExpression::CaseInsensitiveOption);
            it2.semNulo = trocaNulo.match(item).hasMatch();
            for (auto w = identificador.globalMatch(item); w.hasNext();)
                it2.colunas << w.next().captured(1).toUpper();
            const auto a = alias.match(item);
            it2.nome = a.hasMatch() ? a.captured(1).toUpper() : it2.colunas.value(it2.colunas.size() - 1);
            if (item.contains(u'.') && !a.hasMatch())
                it2.nome = item.section(u'.', -1).remove(u'[').remove(u']').toUpper();
            s.itens << it2;
        }
        if (f.hasMatch() && f.captured(1).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression fimOnde(QStringLiteral(R"(\b(?:ORDER|GROUP|HAVING|UNION|SELECT)\b|;)"),
                                                    QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression ou(QStringLiteral(R"(\bOR\b|\bIS\s+NULL\b)"), QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression comparada(
                QStringLiteral(R"(\[?([A-Za-z_][\w$]*)\]?\s*(?:=|<>|!=|<=|>=|<|>|\bLIKE\b|\bIN\b|\bBETWEEN\b))"),
                QRegularExpression::CaseInsensitiveOption);
            const auto fim = fimOnde.match(texto, f.capturedEnd());
            const QString onde = texto.mid(f.capturedEnd(), (fim.hasMatch() ? fim.capturedStart() : texto.size()) - f.capturedEnd());
            if (!ou.match(onde).hasMatch())
                for (auto c = comparada.globalMatch(onde); c.hasNext();)
                    s.comparadas.insert(c.next().captured(1).toUpper());
        }
        r << s;
    }
    return r;
}

namespace {

// The body of the lambda that holds position `onde` of the code, and where the call that takes it opens
// its arguments: [corpo, fim) and the call's "(" (-1 when `onde` is in no lambda).
struct Lambda {
    qsizetype chamada = -1;
    qsizetype inicio = -1;
    qsizetype fim = -1;
};
Lambda lambdaEm(const QString& codigo, qsizetype onde)
{
    static const QRegularExpression cabeca(QStringLiteral(R"(\[[^\[\]]*\]\s*(?:\([^()]*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{)"));
    Lambda r;
    for (auto it = cabeca.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() > onde)
            break;
        const qsizetype abre = m.capturedEnd() - 1;
        int nivel = 0;
        qsizetype fim = abre;
        for (; fim < codigo.size(); ++fim) {
            nivel += codigo[fim] == u'{' ? 1 : codigo[fim] == u'}' ? -1 : 0;
            if (nivel == 0)
                break;
        }
        if (abre < onde && onde < fim) {
            // The innermost one wins: a later head that still holds `onde` replaces it.
            r.inicio = abre;
            r.fim = fim;
            int p = 0;
            r.chamada = -1;
            for (qsizetype i = m.capturedStart() - 1; i >= 0; --i) {
                if (codigo[i] == u')')
                    ++p;
                else if (codigo[i] == u'(' && p-- == 0) {
                    r.chamada = i;
                    break;
                }
            }
        }
    }
    return r;
}

} // namespace

QList<FuncaoLida> funcoesLidas(const QString& arquivo, const QString& codigo)
{
    const QList<fonte::Funcao> funcoes = fonte::funcoesDe(arquivo, codigo);
    // Only a function that builds a statement and hands it back: one that sends its own reads it.
    static const QRegularExpression envia(
        QStringLiteral(R"(\b(?:openRecordset|openRecordsetWhole|ConsultaPrimeiraLinha|LeLinhas\w*|execute|ExecutaSQL\w*)\s*[<(])"));
    QHash<QString, QList<Selecao>> porNome;
    for (const fonte::Funcao& f : funcoes)
        if (!f.nome.isEmpty() && !envia.match(f.corpo).hasMatch())
            porNome[f.nome] += selecoesDe(f.corpo);
    static const QRegularExpression chamada(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
    QList<FuncaoLida> r;
    for (const fonte::Funcao& f : funcoes) {
        FuncaoLida l{f.nome, f.corpo, f.primeiraLinha, {}};
        if (selecoesDe(f.corpo).isEmpty()) {
            QSet<QString> vistas;
            for (auto it = chamada.globalMatch(f.corpo); it.hasNext();) {
                const QString nome = it.next().captured(1);
                if (nome != f.nome && !vistas.contains(nome) && porNome.contains(nome)) {
                    vistas.insert(nome);
                    for (Selecao x : porNome.value(nome)) {
                        x.posicao = 0;
                        l.deOutras << x;
                    }
                }
            }
        }
        r << l;
    }
    return r;
}

QList<Leitura> leiturasDe(const QString& codigo, const Esquema& e, const QList<Selecao>& deOutras)
{
    const QList<Selecao> proprias = selecoesDe(codigo);
    const QList<Selecao>& selecoes = proprias.isEmpty() ? deOutras : proprias;
    // The statements a read at `onde` may read: inside a lambda, those the lambda or the call that takes
    // it writes (none: not known); else the last one written before it, else the first. Statements of
    // other functions: each of them.
    const auto daLeitura = [&](qsizetype onde) -> QList<const Selecao*> {
        if (proprias.isEmpty()) {
            QList<const Selecao*> r;
            for (const Selecao& x : selecoes)
                r << &x;
            return r;
        }
        const Lambda l = lambdaEm(codigo, onde);
        const Selecao* s = nullptr;
        for (const Selecao& x : selecoes)
            if (x.posicao < onde && (l.inicio < 0 || (x.posicao > l.chamada && x.posicao < l.fim)))
                s = &x;
        // A lambda handed to a call that writes no statement of its own but names a variable the
        // function made one in before it (a lookup handed `sql`) reads the statement of that variable.
        if (!s && l.inicio >= 0 && l.chamada >= 0)
            for (const QString& argumento : fonte::argumentos(fonte::entreParenteses(codigo, l.chamada))) {
                static const QRegularExpression nome(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*$)"));
                const auto n = nome.match(argumento);
                if (!n.hasMatch())
                    continue;
                const QRegularExpression feita(QStringLiteral(R"(\b)") + n.captured(1) + QStringLiteral(R"(\s*=(?!=))"));
                qsizetype onde = -1;
                for (auto it = feita.globalMatch(codigo.left(l.chamada)); it.hasNext();)
                    onde = it.next().capturedEnd();
                const qsizetype fim = onde < 0 ? -1 : codigo.indexOf(u';', onde);
                for (const Selecao& x : selecoes)
                    if (onde >= 0 && x.posicao >= onde && x.posicao < fim)
                        s = &x;
            }
        if (!s && l.inicio < 0 && !selecoes.isEmpty())
            s = &selecoes.first();
        return s ? QList<const Selecao*>{s} : QList<const Selecao*>{};
    };
    const auto doItem = [&](const Selecao& s, const Selecao::Item& item) {
        QList<Coluna> r;
        for (const QString& c : item.colunas)
            for (const QString& t : s.tabelas)
                if (e.tabelas.value(t).contains(c))
                    r << e.tabelas.value(t).value(c);
        return r;
    };
    static const QRegularExpression porNome(QStringLiteral(
        R"x(\b(?:field|value|valor|campo|f)\s*\(\s*(?:\w+\s*,\s*)?(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*|QLatin1String\s*\(\s*)?"(\w+)"\s*\)?\s*\))x"
        R"x(|\[\s*QStringLiteral\s*\(\s*"(\w+)"\s*\)\s*\])x"));
    static const QRegularExpression porPosicao(
        QStringLiteral(R"(\b(?:field|value|campo)\s*\(\s*(?:\w+\s*,\s*)?(\d+)\s*\)|\brs\s*\[\s*(\d+)\s*\])"));
    static const QRegularExpression combo(QStringLiteral(R"(\bItemData\s*\(|(?:\.|->)\s*(?:itemData|currentData)\s*\()"));
    static const QRegularExpression cadeia(QStringLiteral(R"(^\s*(?:\.|->)\s*\w+\s*\()"));
    QList<Leitura> r;
    const auto acrescenta = [&](qsizetype inicio, qsizetype fimChamada, Leitura l) {
        // From the object read to the end of the calls made on what it gives.
        const QString antes = fonte::receptor(codigo, inicio);
        l.inicio = inicio - antes.size();
        qsizetype fim = fimChamada;
        for (;;) {
            const auto c = cadeia.match(codigo.mid(fim, 200));
            if (!c.hasMatch())
                break;
            const qsizetype abre = fim + c.capturedEnd() - 1;
            fim = abre + fonte::entreParenteses(codigo, abre).size() + 2;
        }
        l.fim = fim;
        l.expressao = codigo.mid(l.inicio, l.fim - l.inicio);
        r << l;
    };
    for (auto it = porNome.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        Leitura l;
        l.nome = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
        const QList<const Selecao*> candidatas = daLeitura(m.capturedStart());
        QStringList tabelas;
        for (const Selecao* s : candidatas) {
            tabelas += s->tabelas;
            for (const Selecao::Item& item : s->itens)
                if (item.nome == l.nome)
                    l.colunas << doItem(*s, item);
        }
        if (l.colunas.isEmpty())
            l.colunas = e.colunas(l.nome, tabelas);
        bool algum = false;
        l.semNulo = true;
        for (const Selecao* s : candidatas) {
            const bool comparada = s->comparadas.contains(l.nome);
            for (const Selecao::Item& item : s->itens)
                if (item.nome == l.nome) {
                    algum = true;
                    l.semNulo = l.semNulo && (item.semNulo || comparada);
                }
            if (s->todas && comparada)
                algum = true;
        }
        l.semNulo = l.semNulo && algum;
        acrescenta(m.capturedStart(), m.capturedEnd(), l);
    }
    for (auto it = porPosicao.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        Leitura l;
        l.posicao = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
        const QList<const Selecao*> candidatas = daLeitura(m.capturedStart());
        l.semNulo = !candidatas.isEmpty();
        for (const Selecao* s : candidatas) {
            if (l.posicao < s->itens.size()) {
                const Selecao::Item& item = s->itens.at(l.posicao);
                l.colunas << doItem(*s, item);
                l.semNulo = l.semNulo && (item.semNulo || s->comparadas.contains(item.nome));
            } else {
                l.semNulo = false;
            }
        }
        acrescenta(m.capturedStart(), m.capturedEnd(), l);
    }
    for (auto it = combo.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        Leitura l;
        l.dadoDeCombo = true;
        const qsizetype abre = m.capturedEnd() - 1;
        acrescenta(m.capturedStart(), abre + fonte::entreParenteses(codigo, abre).size() + 2, l);
    }
    std::sort(r.begin(), r.end(), [](const Leitura& a, const Leitura& b) { return a.inicio < b.inicio; });
    return r;
}

} // namespace esquema

namespace esquema {

QList<TextoConvertido> textosConvertidos(const QString& arquivo, const QString& texto, const Esquema& e)
{
    static const QRegularExpression membro(QStringLiteral(
        R"((?:\.|->)\s*(?:toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort|toDouble|toFloat|toDateTime|toDate|toTime)\s*\()"));
    static const QRegularExpression chamada(QStringLiteral(
        R"(\b(?:CampoLong|CampoInt|CampoData|CampoBool|InteiroGuardado|rt::(?:Val|CLng|CInt|CDbl|CDate|IsNumeric|IsDate|LeDataHora))"
        R"(|TextoParaInteiro|TextoParaNumero|LeNumeroDigitado|NumeroDigitado|InteiroDigitado|DataDigitada|Q(?:Date|DateTime|Time)::fromString)"
        R"(|std::sto(?:i|l|ll|ul|ull|f|d|ld)|ato[ifl])\s*\()"));
    static const QRegularExpression variavel(
        QStringLiteral(R"((?:^|[;{}(])\s*(?:const\s+)?(?:auto|QString|QVariant|db::Field|QStringView)\s*&?\s*(\w+)\s*=[^;]*$)"));
    const QString codigo = fonte::codigoDe(texto, true);
    const QList<FuncaoLida> funcoes = funcoesLidas(arquivo, codigo);

    // Whether the value at [inicio, fim) of a function's code is converted: on the spot, inside a
    // conversion's arguments, handed to a parameter of a function of this file that converts it, or
    // kept in a variable (or a variable made of it, and so on) that is.
    QHash<QString, QSet<int>> converteParametro;   // function -> positions of the parameters it converts
    std::function<bool(const QString&, qsizetype, qsizetype, int)> convertido;
    convertido = [&](const QString& corpo, qsizetype inicio, qsizetype fim, int profundidade) -> bool {
        if (membro.match(corpo.mid(inicio, fim - inicio)).hasMatch())
            return true;
        for (auto it = chamada.globalMatch(corpo); it.hasNext();) {
            const qsizetype abre = it.next().capturedEnd() - 1;
            if (abre < inicio && fim <= abre + fonte::entreParenteses(corpo, abre).size() + 2)
                return true;
        }
        static const QRegularExpression outra(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
        for (auto it = outra.globalMatch(corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abre = m.capturedEnd() - 1;
            const QString lista = fonte::entreParenteses(corpo, abre);
            if (!(abre < inicio && fim <= abre + lista.size() + 2) || !converteParametro.contains(m.captured(1)))
                continue;
            // The argument it stands in.
            int posicao = 0, nivel = 0;
            for (qsizetype k = abre + 1; k < inicio; ++k) {
                const QChar c = corpo[k];
                nivel += c == u'(' || c == u'[' || c == u'{' ? 1 : c == u')' || c == u']' || c == u'}' ? -1 : 0;
                posicao += c == u',' && nivel == 0 ? 1 : 0;
            }
            if (converteParametro.value(m.captured(1)).contains(posicao))
                return true;
        }
        if (profundidade > 3)
            return false;
        const qsizetype antes = qMax<qsizetype>(0, inicio - 160);
        const auto v = variavel.match(corpo.mid(antes, inicio - antes));
        if (!v.hasMatch())
            return false;
        const QRegularExpression uso(QStringLiteral(R"(\b)") + QRegularExpression::escape(v.captured(1))
                                     + QStringLiteral(R"(\b(?:\s*(?:\.|->)\s*\w+\s*\([^()]*\))*)"));
        const qsizetype depois = corpo.indexOf(u';', fim);
        for (auto it = uso.globalMatch(corpo, depois < 0 ? fim : depois); it.hasNext();) {
            const auto u = it.next();
            if (convertido(corpo, u.capturedStart(), u.capturedEnd(), profundidade + 1))
                return true;
        }
        return false;
    };
    // The functions of the file that convert a parameter: found until nothing more is.
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const fonte::Funcao& f : fonte::funcoesDe(arquivo, codigo)) {
            const qsizetype chave = f.corpo.indexOf(u'{');
            const qsizetype abre = f.corpo.left(chave).indexOf(u'(');
            if (abre < 0 || f.nome.isEmpty())
                continue;
            const QStringList parametros = fonte::argumentos(fonte::entreParenteses(f.corpo, abre));
            static const QRegularExpression nomeParametro(QStringLiteral(R"((\w+)\s*(?:=.*)?$)"));
            for (int k = 0; k < parametros.size(); ++k) {
                if (converteParametro.value(f.nome).contains(k))
                    continue;
                const auto n = nomeParametro.match(parametros[k].trimmed());
                if (!n.hasMatch())
                    continue;
                const QRegularExpression uso(QStringLiteral(R"(\b)") + n.captured(1) + QStringLiteral(R"(\b(?:\s*(?:\.|->)\s*\w+\s*\([^()]*\))*)"));
                for (auto it = uso.globalMatch(f.corpo, chave); it.hasNext();) {
                    const auto u = it.next();
                    if (convertido(f.corpo, u.capturedStart(), u.capturedEnd(), 1)) {
                        converteParametro[f.nome].insert(k);
                        mudou = true;
                        break;
                    }
                }
            }
        }
    }
    QList<TextoConvertido> r;
    for (const FuncaoLida& f : funcoes) {
        for (const Leitura& l : leiturasDe(f.corpo, e, f.deOutras)) {
            if (l.colunas.isEmpty() || !std::all_of(l.colunas.cbegin(), l.colunas.cend(), [](const Coluna& c) { return c.texto; }))
                continue;
            if (convertido(f.corpo, l.inicio, l.fim, 0))
                r << TextoConvertido{arquivo, f.nome, f.primeiraLinha + int(f.corpo.left(l.inicio).count(u'\n')), l.colunas,
                                     l.expressao.simplified()};
        }
    }
    return r;
}

} // namespace esquema
