// Money to the cent: every sum of money under src/ is held to the cent as it is made
// (`soma = ArredondaCentavos(soma + valor)`, core/text/modLiterais), so that amounts that cancel out are
// 0, a company whose movements cancel out is not listed with R$ 0,00, and two equal totals compare
// equal whichever order the binary sum took. The rule reads the sources: a running total of a floating
// value (`+=`, `-=`), a floating value assigned a sum or difference (also inside grouping parentheses
// or a branch of `?:`), `std::accumulate`, and an SQL `SUM(` whose result the program reads, are each
// held to the cent, or named below as no money with the reason. A listed place that no longer sums
// fails too.
#include "CodigoFonte.h"
#include "InventarioEscritas.h"
#include "core/text/modLiterais.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A sum that is no money: in the file, the function ("" outside any function the rule can name) and
// the value it sums into (its last name; a regular expression matched whole), with the reason.
struct NaoDinheiro {
    const char* arquivo;
    const char* funcao;
    const char* alvo;
    const char* motivo;
};

const NaoDinheiro kNaoDinheiro[] = {
    {"portal/groups/modGrandezasGrupo.cpp", "TotalizaGrupo", "(Consumo|Demanda|Erros).*",
     "consumption, demand and error counts the portal measured: no money"},
    {"portal/groups/modGrandezasGrupo.cpp", "AplicaGrandeza", "campo",
     "a quantity other than money (consumption, demand, error count) summed as the portal gave it; money is held above"},
    {"portal/groups/modGrandezasGrupo.cpp", "CompletaLinhaGrupo", "consumo(Ult|Prox)", "consumption, the unit cost's divisor"},
    {"portal/groups/frmGrupoKPZ.cpp", "BuscaRateio", "(Consumo|Demanda).*", "consumption and demand of the cost sharing: no money"},
    {"portal/groups/frmGrupoKPZ.cpp", "", "medido|projetado", "consumption measured and projected: no money"},
    {"portal/gateways/frmHitsUpload.cpp", "", "SUM", "upload hits counted by the portal: no money"},
    {"portal/points/modIntFaturas.cpp", "MontaInsertFatura", "ideal(ForaPonta|Ponta)Min", "a demand within its tolerance: no money"},
    {"customers/lookup/frmResultPesq.cpp", "FaturaAtendeCriterios", "intervalos|consumo", "tariff intervals and consumption: no money"},
    {"billing/accounts/modOVBaaN.cpp", "GeraOVBaaN", "taxa|precoLiquido",
     "tax rates, and the net price the gross value times one less their sum: a rate is no sum of money, and the ERP takes "
     "the price as it computes it"},
    {"billing/invoices/modFaturaContrato.cpp", "ContaMesesPeriodo", "meses|return", "a count of months, with their fraction"},
    {"contracts/franchise/frmModContratos.cpp", "fator", "return", "a readjustment factor: no money"},
    {"service/frmStatSATs.cpp", "", "soma|numero", "days from an order's event to its solution, and how many orders: no money"},
    {"core/text/Runtime.cpp", "", ".*", "the run time's rounding of any number"},
    {"core/files/ExcelFile.cpp", "serialData", "return", "a date as the spreadsheet's day number"},
    {"core/charts/GraficoPeriodo.cpp", "", "folga", "a chart's scale"},
    {"core/grid/ListaGridModel.cpp", "", "numero", "a date's sort key in milliseconds"},
    {"core/forms/modFormularios.cpp", "", "topo|esquerda|comparacao", "a window's position on the screen"},
    {"core/forms/modDetalhesTabela.cpp", "EhValorInteiro", "comparacao", "whether a number is whole: its fraction, no money"},
    {"core/reports/Relatorio.cpp", "", "fimCorpo|y|comparacao", "a page's layout, in twips"},
    {"contracts/franchise/rptAdendoContratual.cpp", "", "y", "a page's layout, in twips"},
    {"customers/records/rptVisitaClientes.cpp", "", "y", "a page's layout, in twips"},
    {"customers/lookup/frmEtiqueta.cpp", "", "disponivel|larguraLegenda|larguraTexto|return", "a label's layout, in twips"},
};

struct Soma {
    QString arquivo;  // under src/
    QString funcao;
    QString alvo;     // the value summed into, by its last name; "SUM" for a statement's sum
    QString texto;    // "path:line (function): code"
};

// Names declared in `codigo` with a type `tipo` matches: "double a = 0, b", "double G::* campo",
// "(double valor, ...)".
QSet<QString> declarados(const QString& codigo, const QRegularExpression& tipo)
{
    QSet<QString> r;
    for (auto it = tipo.globalMatch(codigo); it.hasNext();) {
        const auto m = it.next();
        int nivel = 0;
        QString atual;
        QStringList nomes;
        for (qsizetype i = m.capturedEnd(); i < codigo.size(); ++i) {
            const QChar c = codigo[i];
            if (c == u'(' || c == u'[' || c == u'{' || c == u'<')
                ++nivel;
            else if (c == u')' || c == u']' || c == u'}' || c == u'>') {
                if (--nivel < 0)
                    break;
            } else if (nivel == 0 && (c == u';' || c == u'\n')) {
                break;
            }
            if (nivel == 0 && c == u',') {
                nomes << atual;
                atual.clear();
            } else {
                atual += c;
            }
        }
        nomes << atual;
        static const QRegularExpression nome(QStringLiteral(R"(^\s*(?:\w+::\*\s*)?([A-Za-z_]\w*))"));
        for (const QString& n : nomes)
            if (const auto mm = nome.match(n); mm.hasMatch())
                r.insert(mm.captured(1));
    }
    return r;
}

const QRegularExpression& tipoReal()
{
    static const QRegularExpression r(QStringLiteral(R"(\b(?:double|float|qreal)\b[\s&*]+(?=[A-Za-z_]))"));
    return r;
}
const QRegularExpression& tipoInteiroOuTexto()
{
    static const QRegularExpression r(QStringLiteral(
        R"(\b(?:int|long|short|unsigned|char|bool|uint|ulong|qint64|qint32|quint64|quint32|qlonglong|qulonglong|qsizetype|size_t)"
        R"(|QString|QStringList|QVariant|QDateTime|QDate|auto)\b[\s&*]+(?=[A-Za-z_]))"));
    return r;
}

// The expression with call arguments, subscripts and braces taken out; grouping parentheses opened,
// so that "(a + b) * q" shows its sum and "f(a + b)" does not.
QString foraDeChamadas(const QString& e, bool mantemGrupos = false)
{
    QString r;
    QList<bool> chamada;   // per open bracket: whether its content is left out
    for (qsizetype i = 0; i < e.size(); ++i) {
        const QChar c = e[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            qsizetype j = i - 1;
            while (j >= 0 && e[j].isSpace())
                --j;
            // "f(...)", "x[...]", "{...}" and a cast are left out; "if (...)" and "(a + b)" are opened.
            static const QRegularExpression palavraChave(QStringLiteral(R"(\b(?:if|while|for|switch|return)\s*$)"));
            const bool ehChamada = c != u'(' || (j >= 0 && (e[j].isLetterOrNumber() || e[j] == u'_' || e[j] == u')' || e[j] == u'>' || e[j] == u']')
                                                 && !palavraChave.match(e.left(j + 1)).hasMatch());
            const bool fora = !chamada.isEmpty() && chamada.last();
            chamada << (ehChamada || fora);
            r += mantemGrupos && !fora && !chamada.last() ? c : u' ';
            continue;
        }
        if (c == u')' || c == u']' || c == u'}') {
            const bool grupo = !chamada.isEmpty() && !chamada.last() && (chamada.size() == 1 || !chamada.at(chamada.size() - 2));
            if (!chamada.isEmpty())
                chamada.removeLast();
            r += mantemGrupos && grupo && c == u')' ? c : u' ';
            continue;
        }
        r += (!chamada.isEmpty() && chamada.last()) ? u' ' : c;
    }
    return r;
}

// Whether an expression adds or subtracts values outside the cent routine: each branch of ?: on its
// own, a branch that is one call of ArredondaCentavos held.
bool somaCrua(const QString& expressao)
{
    const QString fora = foraDeChamadas(expressao);
    static const QRegularExpression expoente(QStringLiteral(R"((\d)[eE][+-](\d))"));
    static const QRegularExpression soma(QStringLiteral(R"([\w.\]]\s*[+-]\s*[\w.(*])"));
    static const QRegularExpression centavos(QStringLiteral(R"(^\s*ArredondaCentavos\s*\()"));
    qsizetype a = 0;
    for (qsizetype i = 0; i <= fora.size(); ++i) {
        const bool fim = i == fora.size();
        if (!fim && !((fora[i] == u'?' || fora[i] == u':') && !(i + 1 < fora.size() && fora[i + 1] == u':') && !(i > 0 && fora[i - 1] == u':')))
            continue;
        const QString ramo = expressao.mid(a, i - a);
        QString nu = fora.mid(a, i - a);
        a = i + 1;
        if (const auto m = centavos.match(ramo); m.hasMatch()) {
            const QString dentro = fonte::entreParenteses(ramo, m.capturedEnd() - 1);
            if (ramo.mid(m.capturedEnd() + dentro.size() + 1).trimmed().isEmpty())
                continue;
        }
        nu.replace(expoente, QStringLiteral("\\1e\\2"));
        if (soma.match(nu).hasMatch())
            return true;
    }
    return false;
}

// Whether a side of a comparison adds or subtracts outside the cent routine a floating value: a name
// next to a "+" or "-" that `real` knows as floating.
bool ladoCru(const QString& lado, const std::function<bool(const QString&)>& real)
{
    if (!somaCrua(lado))
        return false;
    static const QRegularExpression vizinho(QStringLiteral(R"(([A-Za-z_][\w.]*(?:->\w+)*)?\s*(?<![eE])[+-](?![+->=])\s*([A-Za-z_]\w*)?)"));
    static const QRegularExpression ultimo(QStringLiteral(R"((\w+)$)"));
    for (auto it = vizinho.globalMatch(foraDeChamadas(lado)); it.hasNext();) {
        const auto m = it.next();
        const auto u = ultimo.match(m.captured(1));
        if ((u.hasMatch() && real(u.captured(1))) || (!m.captured(2).isEmpty() && real(m.captured(2))))
            return true;
    }
    return false;
}

// The comparisons of a statement, the conditions of its "if", "while", "for" and "switch" each on its
// own, one of whose sides adds or subtracts floating values outside the cent routine ("if (a + b > 0)").
int comparacoesCruas(QString frase, const std::function<bool(const QString&)>& real)
{
    QStringList partes;
    static const QRegularExpression controle(QStringLiteral(R"(^\s*(?:(if|for|while|switch)\s*\(|else\b|do\b|case\b[^:]*:(?!:)|default\s*:))"));
    for (auto m = controle.match(frase); m.hasMatch(); m = controle.match(frase)) {
        qsizetype fim = m.capturedEnd();
        if (!m.captured(1).isEmpty()) {
            const QString condicao = fonte::entreParenteses(frase, fim - 1);
            partes << condicao;
            fim += condicao.size() + 1;
        }
        frase = frase.mid(fim);
    }
    partes << frase;
    int r = 0;
    static const QRegularExpression comparacao(QStringLiteral(R"(\s(<=|>=|==|!=|<|>)\s)"));
    // Where an operand ends: "&&", "||", "?", ":", ",", ";", an assignment, "return", or the parenthesis that holds it.
    const auto limite = [](const QString& t, qsizetype i) {
        const QChar c = t[i], antes = i > 0 ? t[i - 1] : QChar(), depois = i + 1 < t.size() ? t[i + 1] : QChar();
        if (c == u'?' || c == u',' || c == u';')
            return true;
        if ((c == u'&' && (antes == u'&' || depois == u'&')) || (c == u'|' && (antes == u'|' || depois == u'|')))
            return true;
        if (c == u':' && antes != u':' && depois != u':')
            return true;
        if (c == u'=' && depois != u'=' && !QStringLiteral("=<>!").contains(antes))
            return true;
        return t.mid(i, 6) == QLatin1String("return") && (i == 0 || !t[i - 1].isLetterOrNumber());
    };
    for (const QString& parte : partes) {
        const QString grupos = foraDeChamadas(parte, true);
        for (auto it = comparacao.globalMatch(grupos); it.hasNext();) {
            const auto m = it.next();
            qsizetype ini = m.capturedStart(1), nivel = 0;
            for (; ini > 0; --ini) {
                const QChar c = grupos[ini - 1];
                if (c == u')')
                    ++nivel;
                else if (c == u'(' && nivel-- == 0)
                    break;
                else if (nivel == 0 && limite(grupos, ini - 1))
                    break;
            }
            qsizetype fim = m.capturedEnd(1);
            nivel = 0;
            for (; fim < grupos.size(); ++fim) {
                const QChar c = grupos[fim];
                if (c == u'(')
                    ++nivel;
                else if (c == u')' && nivel-- == 0)
                    break;
                else if (nivel == 0 && limite(grupos, fim))
                    break;
            }
            if (ladoCru(parte.mid(ini, m.capturedStart(1) - ini), real) || ladoCru(parte.mid(m.capturedEnd(1), fim - m.capturedEnd(1)), real))
                ++r;
        }
    }
    return r;
}

// A statement without what leads into it: "if (...)", "else", "for (...)", "while (...)", "case x:", "do".
QString semControle(QString frase)
{
    static const QRegularExpression controle(QStringLiteral(R"(^\s*(?:(if|for|while|switch)\s*\(|else\b|do\b|case\b[^:]*:(?!:)|default\s*:))"));
    for (auto m = controle.match(frase); m.hasMatch(); m = controle.match(frase)) {
        qsizetype fim = m.capturedEnd();
        if (!m.captured(1).isEmpty())
            fim += fonte::entreParenteses(frase, fim - 1).size() + 1;
        frase = frase.mid(fim);
    }
    return frase;
}

// The floating sums of one source text.
QList<Soma> somasDoTexto(const QString& arquivo, const QString& texto, const QSet<QString>& camposReais)
{
    QList<Soma> r;
    const QString codigo = fonte::codigoDe(texto);
    const QList<fonte::Funcao> funcoes = fonte::funcoesDe(arquivo, codigo);
    const QStringList linhas = codigo.split(u'\n');
    QList<int> inicio, fim;
    for (const fonte::Funcao& f : funcoes) {
        inicio << f.primeiraLinha;
        fim << f.primeiraLinha + int(f.corpo.count(u'\n'));
    }
    const auto funcaoDa = [&](int linha) {
        for (int i = 0; i < funcoes.size(); ++i)
            if (linha >= inicio[i] && linha <= fim[i])
                return i;
        return -1;
    };
    const QSet<QString> reaisDoArquivo = declarados(codigo, tipoReal()) + camposReais;
    QHash<int, std::pair<QSet<QString>, QSet<QString>>> locais;   // per function: floating, other
    const auto ehReal = [&](int f, const QString& nome) {
        if (f >= 0) {
            if (!locais.contains(f))
                locais.insert(f, {declarados(funcoes[f].corpo, tipoReal()), declarados(funcoes[f].corpo, tipoInteiroOuTexto())});
            const auto& [reais, outros] = locais[f];
            if (reais.contains(nome))
                return true;
            if (outros.contains(nome))
                return false;
        }
        return reaisDoArquivo.contains(nome);
    };
    // A function whose value is a floating number.
    static const QRegularExpression retornoReal(QStringLiteral(R"(^\s*(?:(?:static|inline|constexpr)\s+)*(?:double|float|qreal)\s+[\w:]+\s*\()"));
    const auto anota = [&](int linha, int f, const QString& alvo) {
        const QString nome = f >= 0 ? funcoes[f].nome : QString();
        r << Soma{arquivo, nome, alvo,
                  arquivo + u':' + QString::number(linha) + QStringLiteral(" (") + nome + QStringLiteral("): ") + linhas.value(linha - 1).trimmed()};
    };

    static const QRegularExpression alvoDeclarado(QStringLiteral(R"(^(?:\s*(?:const|static|constexpr)\b)*\s*(?:double|float|qreal)\s+([A-Za-z_]\w*)\s*$)"));
    static const QRegularExpression lvalor(QStringLiteral(R"(^\s*(?:\*\s*)?[A-Za-z_][\w.\->*\[\]\s]*$)"));
    static const QRegularExpression ultimoNome(QStringLiteral(R"(([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*$)"));
    static const QRegularExpression retorno(QStringLiteral(R"(^\s*return\b)"));
    // Statements: what lies between ";", "{" and "}".
    qsizetype ini = 0, contadas = 0;
    int linha = 1;
    for (qsizetype i = 0; i <= codigo.size(); ++i) {
        if (i < codigo.size() && codigo[i] != u';' && codigo[i] != u'{' && codigo[i] != u'}')
            continue;
        QString frase = codigo.mid(ini, i - ini);
        qsizetype primeiro = 0;
        while (primeiro < frase.size() && frase[primeiro].isSpace())
            ++primeiro;
        for (; contadas < ini + primeiro; ++contadas)
            if (codigo[contadas] == u'\n')
                ++linha;
        ini = i + 1;
        const int f = funcaoDa(linha);
        for (int c = comparacoesCruas(frase, [&](const QString& nome) { return ehReal(f, nome); }); c > 0; --c)
            anota(linha, f, QStringLiteral("comparacao"));
        frase = semControle(frase);
        if (frase.contains(QStringLiteral("std::accumulate")))
            anota(linha, f, QStringLiteral("accumulate"));
        if (const auto m = retorno.match(frase); m.hasMatch()) {
            if (f >= 0 && retornoReal.match(funcoes[f].corpo).hasMatch() && somaCrua(frase.mid(m.capturedEnd())))
                anota(linha, f, QStringLiteral("return"));
            continue;
        }
        // The first assignment outside parentheses.
        int nivel = 0;
        qsizetype pos = -1;
        QChar antes;
        for (qsizetype k = 0; k < frase.size(); ++k) {
            const QChar d = frase[k];
            if (d == u'(' || d == u'[')
                ++nivel;
            else if (d == u')' || d == u']')
                --nivel;
            else if (nivel == 0 && d == u'=') {
                const QChar depois = k + 1 < frase.size() ? frase[k + 1] : QChar();
                antes = k > 0 ? frase[k - 1] : QChar();
                if (depois == u'=' || QStringLiteral("=<>!").contains(antes)) {
                    ++k;
                    continue;
                }
                pos = k;
                break;
            }
        }
        if (pos < 0 || QStringLiteral("*/%|&^").contains(antes))
            continue;
        const bool acumula = antes == u'+' || antes == u'-';
        const QString esquerda = frase.left(acumula ? pos - 1 : pos);
        const QString direita = frase.mid(pos + 1);
        QString alvo;
        bool real = false;
        if (const auto m = alvoDeclarado.match(esquerda); m.hasMatch()) {
            alvo = m.captured(1);
            real = true;
        } else if (const auto m = ultimoNome.match(esquerda); m.hasMatch() && lvalor.match(esquerda).hasMatch()
                                                            && !esquerda.trimmed().contains(QRegularExpression(QStringLiteral(R"(\s)")))) {
            alvo = m.captured(1);
            real = ehReal(f, alvo);
        } else if (const auto m = ultimoNome.match(esquerda); m.hasMatch() && lvalor.match(esquerda).hasMatch()) {
            // "Tipo nome": a declaration of a type other than a floating one; "a . b" an lvalue still.
            static const QRegularExpression declaracao(QStringLiteral(R"(^\s*(?:(?:const|static|constexpr)\s+)*[\w:]+\s*[*&]*\s+[A-Za-z_]\w*\s*$)"));
            if (declaracao.match(esquerda).hasMatch())
                continue;
            alvo = m.captured(1);
            real = ehReal(f, alvo);
        }
        if (real && (acumula || somaCrua(direita)))
            anota(linha, f, alvo);
    }

    // A sum the database makes, read by the program: held where it is read.
    static const QRegularExpression somaSql(QStringLiteral(R"("[^"\n]*\bSUM\s*\()"), QRegularExpression::CaseInsensitiveOption);
    const QStringList crus = texto.split(u'\n');
    for (int i = 0; i < crus.size(); ++i) {
        if (!somaSql.match(crus[i]).hasMatch())
            continue;
        const int f = funcaoDa(i + 1);
        if (f >= 0 && funcoes[f].corpo.contains(QStringLiteral("ArredondaCentavos(")))
            continue;
        r << Soma{arquivo, f >= 0 ? funcoes[f].nome : QString(), QStringLiteral("SUM"),
                  arquivo + u':' + QString::number(i + 1) + QStringLiteral(" (") + (f >= 0 ? funcoes[f].nome : QString())
                      + QStringLiteral("): ") + crus[i].trimmed()};
    }
    return r;
}

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every floating sum under `raiz`. The members a header declares floating count in every file.
QList<Soma> somasSob(const QString& raiz)
{
    QStringList arquivos;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next();
    arquivos.sort();
    QSet<QString> camposReais;
    for (const QString& a : arquivos)
        if (a.endsWith(QLatin1String(".h")))
            camposReais += declarados(fonte::codigoDe(leTexto(a)), tipoReal());
    QList<Soma> r;
    for (const QString& a : arquivos)
        r += somasDoTexto(QDir(raiz).relativeFilePath(a), leTexto(a), camposReais);
    return r;
}

bool isenta(const Soma& s, int& indice)
{
    for (int i = 0; i < int(std::size(kNaoDinheiro)); ++i) {
        const NaoDinheiro& n = kNaoDinheiro[i];
        if (s.arquivo == QLatin1String(n.arquivo) && (s.funcao == QLatin1String(n.funcao) || !*n.funcao)
            && QRegularExpression(QStringLiteral("^(?:") + QLatin1String(n.alvo) + QStringLiteral(")$")).match(s.alvo).hasMatch()) {
            indice = i;
            return true;
        }
    }
    return false;
}

} // namespace

TEST(Centavos, AnAmountIsHeldToTheNearestCent)
{
    const struct {
        const char* caso;
        double valor;
        double esperado;
    } casos[] = {
        // The current accounts to invoice: movements that cancel out, and a cent that is left.
        {"1,10 + 2,20 - 3,30", 1.10 + 2.20 - 3.30, 0},
        {"0,10 + 0,20 - 0,30", 0.10 + 0.20 - 0.30, 0},
        {"a true 0,01 left", 1.10 + 2.20 - 3.29, 0.01},
        {"-0,01", -0.01, -0.01},
        {"ten thousand tenths", [] {
             double s = 0;
             for (int i = 0; i < 10000; ++i)
                 s += 0.1;
             return s;
         }(),
         1000},
        {"half a cent goes up", 0.125, 0.13},
        {"and down below zero", -0.125, -0.13},
        {"a cent and a bit", 10.014999, 10.01},
        {"large", 123456789.994, 123456789.99},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ArredondaCentavos(c.valor), c.esperado) << ArredondaCentavos(c.valor);
    }
    // What cancels out is 0, never -0 ("-0,00" on a screen).
    EXPECT_FALSE(std::signbit(ArredondaCentavos(0.10 + 0.20 - 0.30 - 1e-17)));
    EXPECT_FALSE(std::signbit(ArredondaCentavos(-0.001)));
    // What is no number stays what it is.
    EXPECT_TRUE(std::isnan(ArredondaCentavos(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(ArredondaCentavos(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ArredondaCentavos(1e307), 1e307);
}

TEST(RegraCentavos, TheRuleFindsARawSumOfMoneyAndAcceptsTheOthers)
{
    const QString texto = QStringLiteral(R"(double Total(const QVector<double>& v)
{
    double soma = 0;
    for (double x : v)
        soma += x;
    return soma;
}

double Segura(const QVector<double>& v)
{
    double soma = 0;
    for (double x : v)
        soma = ArredondaCentavos(soma + x);
    return soma;
}

void Linhas(Linha& l, const Linha& r)
{
    int n = 0;
    n += 1;
    l.valor = r.preco - r.desconto;
    l.outro = ArredondaCentavos(r.preco - r.desconto);
    l.valor = (r.preco + r.frete) * r.quantidade;
    l.valor = l.quantidade > 0 ? r.preco + r.frete : 0;
    l.valor = Conta(r.preco + r.frete);
    l.valor = -r.preco;
    l.valor = 1e-5;
    const double limite = r.preco * 2;
    if (r.preco + r.frete > limite)
        n = 0;
    if (ArredondaCentavos(r.preco + r.frete) > limite && n + 1 > 2)
        n = 1;
}

void Crua()
{
    const auto lista = "SELECT SUM(VALOR) FROM X";
}

double Lida()
{
    const QString sql = "SELECT SUM(VALOR_MOV) FROM QVR_CONTAS_CORRENTES";
    return ArredondaCentavos(Le(sql));
}
)");
    QStringList achadas;
    for (const Soma& s : somasDoTexto(QStringLiteral("x/amostra.cpp"), texto, {QStringLiteral("valor"), QStringLiteral("outro"), QStringLiteral("preco")}))
        achadas << s.funcao + u':' + s.alvo;
    EXPECT_EQ(achadas, (QStringList{QStringLiteral("Total:soma"), QStringLiteral("Linhas:valor"), QStringLiteral("Linhas:valor"),
                                    QStringLiteral("Linhas:valor"), QStringLiteral("Linhas:comparacao"), QStringLiteral("Crua:SUM")}));
}

TEST(RegraCentavos, EverySumOfMoneyIsHeldToTheCent)
{
    const QString raiz = RaizFontes();
    ASSERT_TRUE(QFileInfo(raiz + QStringLiteral("/core/text/modLiterais.cpp")).exists()) << raiz.toStdString();
    QSet<int> usadas;
    QStringList cruas;
    for (const Soma& s : somasSob(raiz)) {
        if (s.arquivo == QLatin1String("core/text/modLiterais.cpp") || s.arquivo.startsWith(QLatin1String("core/db/")))
            continue;   // the routine itself; the database engine, which sums what a statement asks
        int i = -1;
        if (isenta(s, i))
            usadas.insert(i);
        else
            cruas << s.texto;
    }
    EXPECT_TRUE(cruas.isEmpty()) << cruas.size()
                                 << " sum(s) of a floating value not held to the cent (write `x = ArredondaCentavos(x + v)`, "
                                    "or name it in kNaoDinheiro with why it is no money):\n"
                                 << cruas.join(u'\n').toStdString();
    for (int i = 0; i < int(std::size(kNaoDinheiro)); ++i)
        EXPECT_TRUE(usadas.contains(i)) << kNaoDinheiro[i].arquivo << " " << kNaoDinheiro[i].funcao << " " << kNaoDinheiro[i].alvo
                                        << ": listed as no money, sums nothing any more";
}
