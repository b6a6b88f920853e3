// What a stored value becomes, as its column holds it. Two rules read the sources.
//
// No stored value is narrowed below its column's width: an id, a code or a count the schema lets a
// column hold (franchise 40000, payment condition 40000) is never kept in 16 bits, where it wraps into
// another one (-25536) that is then written, checked or shown. The rule reads the sources: a conversion
// to a 16-bit integer that wraps (a cast, toShort, a 16-bit variable given a value) of a value read
// from a column (by name, or by its position in the statement the function writes) or from a combo's
// item data (which holds a column's value) passes only when every column it may be is declared 16 bits
// or narrower in db/; a read whose column the rule cannot tell fails too. A conversion that refuses
// what does not fit (CampoInt, CInt) never wraps, but it still fails an id (a table's key, or a
// column bearing a key's name): a valid id above 32767 would make the read fail.
//
// Stored text as the columns hold it: every place that turns a stored text (a column every table
// declares as text) into a number, a date or an id is drawn from the sources into one table below, each
// with the test that meets it with the values the program's own boxes and the schema let that column
// hold (letters, blanks, Null, the widest value): there one entry is skipped or shown as stored, never a
// whole window refused (unless its reading says so), a number wrapped or another row taken. A new place
// fails the rule until it has its entry and its test; an entry whose place is gone fails it too.
//
// A stored Null is an answer, never a read that failed. A reader hands its caller what it read and
// whether it could read it (a `bool*` it fills, as the lookups' `consultou`, or a bool or an optional
// it returns): a conversion that fails on Null (CampoLong, CampoInt, CampoBool, CampoData) of a column
// the schema lets hold Null would hand a stored Null to the caller as "could not read", and the caller
// refuses what it was asked. The rule reads the sources: each such conversion in a reader tests the
// value for Null first (`isNull()`, or `NuloRegistrado(`, which writes the reading's log line) and
// gives the answer its reading names, or ends there, said by that test; a value its statement cannot
// return Null (an ISNULL or COALESCE item, a column its WHERE compares with a value), and a reader that
// takes the conversion's failure as its own answer (it catches ErroConversao), pass. A read that failed
// (the database refused it, a stored text that is no value) stays "could not read".
#include "AuxiliaresDeTeste.h"
#include "CodigoFonte.h"
#include "EsquemaFonte.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The 16-bit conversions of stored values in one file's text that their columns do not allow:
// "file:line: conversion (why)".
QStringList estreitamentos(const QString& arquivo, const QString& texto, const esquema::Esquema& e)
{
    static const QRegularExpression conversao(QStringLiteral(
        R"(\bstatic_cast\s*<\s*(?:short|qint16|int16_t|quint16|uint16_t)\s*>\s*\(|(?<![\w:])(?:short|qint16|int16_t|quint16|uint16_t)\s*\()"
        R"(|\bCampoInt\s*\(|\brt::CInt\s*\()"));
    static const QRegularExpression membro(QStringLiteral(R"((?:\.|->)\s*toShort\s*\()"));
    static const QRegularExpression verificada(QStringLiteral(R"(\bCampoInt\s*\(|\brt::CInt\s*\()"));
    static const QRegularExpression variavel(QStringLiteral(R"(\b(?:short|qint16|int16_t|quint16|uint16_t)\s+\w+\s*=)"));
    QStringList r;
    const QString codigo = fonte::codigoDe(texto, true);
    for (const esquema::FuncaoLida& f : esquema::funcoesLidas(arquivo, codigo)) {
        const QList<esquema::Leitura> leituras = esquema::leiturasDe(f.corpo, e, f.deOutras);
        // Each conversion's operand: [inicio, fim) of the function's code.
        QList<std::pair<qsizetype, qsizetype>> operandos;
        for (auto it = conversao.globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abre = m.capturedEnd() - 1;
            operandos.append({abre, abre + fonte::entreParenteses(f.corpo, abre).size() + 2});
        }
        for (auto it = membro.globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            operandos.append({m.capturedStart() - fonte::receptor(f.corpo, m.capturedStart()).size(), m.capturedStart()});
        }
        for (auto it = variavel.globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype fim = f.corpo.indexOf(u';', m.capturedEnd());
            operandos.append({m.capturedEnd(), fim < 0 ? f.corpo.size() : fim});
        }
        std::sort(operandos.begin(), operandos.end());
        QSet<int> ditas;
        // What the conversions that refuse what does not fit take.
        QList<std::pair<qsizetype, qsizetype>> recusam;
        for (auto it = verificada.globalMatch(f.corpo); it.hasNext();) {
            const qsizetype abre = it.next().capturedEnd() - 1;
            recusam.append({abre, abre + fonte::entreParenteses(f.corpo, abre).size() + 2});
        }
        for (const auto& [inicio, fim] : operandos) {
            for (const esquema::Leitura& l : leituras) {
                if (l.inicio < inicio || l.fim > fim)
                    continue;
                const bool recusa = std::any_of(recusam.cbegin(), recusam.cend(),
                                                [&](const auto& r) { return r.first < l.inicio && l.fim <= r.second; });
                QString porque;
                if (l.dadoDeCombo && !recusa)
                    porque = QStringLiteral("a combo's item data holds a column's value");
                else if (l.colunas.isEmpty() && !recusa)
                    porque = QStringLiteral("a column the rule cannot tell");
                for (const esquema::Coluna& c : l.colunas)
                    if (porque.isEmpty() && (c.bits == 0 || c.bits > 16) && (!recusa || e.ehId(c)))
                        porque = c.tabela + u'.' + c.nome + u' ' + c.tipo + (recusa ? QStringLiteral(", an id") : QString());
                if (porque.isEmpty())
                    continue;
                const int linha = f.primeiraLinha + int(f.corpo.left(inicio).count(u'\n'));
                if (ditas.contains(linha))
                    break;
                ditas.insert(linha);
                r << arquivo + u':' + QString::number(linha) + QStringLiteral(": ") + f.corpo.mid(inicio, fim - inicio).simplified().left(90)
                         + QStringLiteral(" (") + porque + u')';
                break;
            }
        }
    }
    return r;
}

TEST(RegraLarguraDasColunas, TheSchemaAndTheReadsAreDrawnFromTheSources)
{
    const esquema::Esquema& e = esquema::doPrograma();
    ASSERT_GT(e.tabelas.size(), 60);
    EXPECT_EQ(e.tabelas.value(QStringLiteral("SUBSTATIONS")).value(QStringLiteral("CODIGOFRANQUIA")).bits, 16);
    EXPECT_EQ(e.tabelas.value(QStringLiteral("SUBSTATIONS")).value(QStringLiteral("CODIGODONO")).bits, 32);
    EXPECT_EQ(e.tabelas.value(QStringLiteral("BAAN_CONDICAO_PGTO")).value(QStringLiteral("ID")).bits, 32);
    const esquema::Coluna erp = e.tabelas.value(QStringLiteral("QVR_FATCONTRATOS")).value(QStringLiteral("CODIGO_ERP"));
    EXPECT_TRUE(erp.texto);
    EXPECT_EQ(erp.tamanho, 10);
    EXPECT_FALSE(erp.anulavel);

    // A read by position takes its column from the statement before it; by name, from its tables.
    const QString codigo = QStringLiteral(
        "auto rs = c.openRecordset(QStringLiteral(\"SELECT id, BaaN_Code AS codigo, days FROM [BaaN_condicao_pgto] WHERE x=1\"));\n"
        "a = rs->field(2).toLong();\nb = rs->field(QStringLiteral(\"codigo\")).toString();\nc = ItemData(cbo, i);\n");
    const QList<esquema::Leitura> l = esquema::leiturasDe(codigo, e);
    ASSERT_EQ(l.size(), 3);
    ASSERT_EQ(l[0].colunas.size(), 1);
    EXPECT_EQ(l[0].colunas[0].nome, QStringLiteral("DAYS"));
    EXPECT_EQ(l[0].expressao, QStringLiteral("rs->field(2).toLong()"));
    ASSERT_EQ(l[1].colunas.size(), 1);
    EXPECT_EQ(l[1].colunas[0].nome, QStringLiteral("BAAN_CODE"));
    EXPECT_TRUE(l[2].dadoDeCombo);
}

TEST(RegraLarguraDasColunas, ANarrowedIdFailsItAndAColumnOf16BitsPasses)
{
    const QString fonte = QStringLiteral(
        "void carrega()\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT id, days FROM BaaN_condicao_pgto\"));\n"
        "    c.id = static_cast<short>(rs->field(QStringLiteral(\"id\")).toLong());\n"
        "    c.dias = short(rs->field(1).toLong());\n}\n\n"
        "void grava()\n{\n    falhou = !SalvaEmpresaDona(gateway, short(ItemData(cboLogotipo, i)));\n"
        "    const short codigo = i < 0 ? 0 : ItemData(cboLogotipo, i);\n}\n\n"
        "void mostra()\n{\n    auto rs = c.openRecordset(\"SELECT CODIGOFRANQUIA FROM SUBSTATIONS\");\n"
        "    franquia = CampoInt(rs[QStringLiteral(\"CODIGOFRANQUIA\")]);\n"
        "    const short n = short(i + 1);\n    const long id = CampoLong(rs->field(QStringLiteral(\"CODIGODONO\")));\n"
        "    const short dono = short(rs->field(QStringLiteral(\"CODIGODONO\")).toLong());\n"
        "    const short tipo = CampoInt(rs->field(QStringLiteral(\"TIPO_CONTRATO\")));\n"
        "    const short utilidade = CampoInt(rs->field(QStringLiteral(\"ID_Concessionaria\")));\n}\n");
    const QStringList achadas = estreitamentos(QStringLiteral("a.cpp"), fonte, esquema::doPrograma());
    QStringList linhas;
    for (const QString& a : achadas)
        linhas << a.section(u':', 0, 1);
    EXPECT_EQ(linhas, (QStringList{"a.cpp:4", "a.cpp:5", "a.cpp:10", "a.cpp:11", "a.cpp:20", "a.cpp:22"})) << achadas.join(u'\n').toStdString();
    ASSERT_EQ(achadas.size(), 6);
    EXPECT_TRUE(achadas[0].endsWith(QStringLiteral("(BAAN_CONDICAO_PGTO.ID INT)")));
    EXPECT_TRUE(achadas[1].endsWith(QStringLiteral("(BAAN_CONDICAO_PGTO.DAYS INT)")));
    EXPECT_TRUE(achadas[2].endsWith(QStringLiteral("(a combo's item data holds a column's value)")));
    EXPECT_TRUE(achadas[4].endsWith(QStringLiteral(".CODIGODONO INT)")));
    EXPECT_TRUE(achadas[5].endsWith(QStringLiteral(".ID_CONCESSIONARIA INT, an id)")));
}

TEST(RegraLarguraDasColunas, NoStoredValueIsNarrowedBelowItsColumn)
{
    QStringList achadas;
    const int arquivos = esquema::fontesDoPrograma([&](const QString& relativo, const QString& texto, const QString&) {
        achadas += estreitamentos(relativo, texto, esquema::doPrograma());
    });
    ASSERT_GT(arquivos, 300);
    EXPECT_TRUE(achadas.isEmpty()) << "A stored value is narrowed to 16 bits while its column holds more; keep it whole "
                                      "(long), or read it from a column of 16 bits:\n"
                                   << achadas.join(u'\n').toStdString();
}


// The places that turn a stored text into a number, a date or an id, each with the test that meets it
// with what its column may hold, and what that test holds of it.
struct TextoGuardado {
    const char* arquivo;
    const char* funcao;
    const char* coluna;   // TABLE.COLUMN, as the rule draws it (the first table that has it)
    const char* teste;    // tests/<file>: Suite.Name
    const char* fica;
};
const TextoGuardado kTextosGuardados[] = {
    {"billing/invoices/modHistFaturas.cpp", "LeHistFat", "CODIGO_ERP",
     "billing/invoices/test_HistFaturas.cpp: HistFaturas.ErpCodesAsTheirColumnsHoldThemAreListedAndNeverFailTheHistory",
     "the invoice row is listed; its order is the code's leading number, \"-x-\" without one"},
    {"billing/invoices/modHistFaturas.cpp", "LeHistSAT", "CODIGO_ERP",
     "billing/invoices/test_HistFaturas.cpp: HistFaturas.ErpCodesAsTheirColumnsHoldThemAreListedAndNeverFailTheHistory",
     "the order is listed; a code that is no whole number is shown as stored and logged"},
    {"billing/accounts/frmContasCorrentes.cpp", "PegaHistFats", "CODIGO_ERP",
     "billing/accounts/test_frmContasCorrentes.cpp: Ledger.HistoryErpCodesAsTheirColumnsHoldThemAreShownAndNeverFailTheLedger",
     "the invoice is listed; a code that is no whole number is shown as stored and logged"},
    {"billing/accounts/frmContasCorrentes.cpp", "PegaHistSATs", "CODIGO_ERP",
     "billing/accounts/test_frmContasCorrentes.cpp: Ledger.HistoryErpCodesAsTheirColumnsHoldThemAreShownAndNeverFailTheLedger",
     "the order is listed; a code that is no whole number is shown as stored and logged"},
    {"portal/gateways/frmDetalhesWeb.cpp", "BuscaCadGW", "NUMEROTELEFONE",
     "portal/gateways/test_DetalhesWeb.cpp: DetalhesWeb.TheStoredPhoneIsShownAsTheColumnHoldsIt",
     "the phone is shown as stored; 0, blanks and Null show none"},
    {"portal/gateways/frmHistoricoGW.cpp", "BuscaHistGW", "P1",
     "portal/gateways/test_HistoricoGW.cpp: HistoricoGW.HistoryLinesFromOccurrences",
     "an occurrence whose company (P1) is no id is left out; another parameter that is no number is none"},
    {"portal/gateways/frmHistoricoGW.cpp", "BuscaHistGW", "P2",
     "portal/gateways/test_HistoricoGW.cpp: HistoricoGW.HistoryLinesFromOccurrences",
     "an occurrence whose company (P1) is no id is left out; another parameter that is no number is none"},
    {"portal/gateways/frmHistoricoGW.cpp", "BuscaHistGW", "P3",
     "portal/gateways/test_HistoricoGW.cpp: HistoricoGW.HistoryLinesFromOccurrences",
     "an occurrence whose company (P1) is no id is left out; another parameter that is no number is none"},
    {"portal/commands/frmTipoSMS.cpp", "BuscaMensagens", "P1",
     "portal/commands/test_TipoSMS.cpp: TipoSMS.ListsTheGatewaysOwnOccurrencesInWords",
     "the occurrence is listed; a parameter that is no number (or too wide for one) reads as none"},
    {"portal/commands/frmTipoSMS.cpp", "BuscaMensagens", "P2",
     "portal/commands/test_TipoSMS.cpp: TipoSMS.ListsTheGatewaysOwnOccurrencesInWords",
     "the occurrence is listed; a parameter that is no number (or too wide for one) reads as none"},
    {"portal/commands/frmTipoSMS.cpp", "BuscaMensagens", "P3",
     "portal/commands/test_TipoSMS.cpp: TipoSMS.ListsTheGatewaysOwnOccurrencesInWords",
     "the occurrence is listed; a parameter that is no number (or too wide for one) reads as none"},
    {"portal/users/frmListaGruposKPZ.cpp", "BuscaGruposKPZ", "USERPERMISSION",
     "portal/users/test_ListaGruposKPZ.cpp: ListaGruposKPZ.APermissionThatIsNoNumberRefusesTheUsersGroupsAndIsTold",
     "the user's groups are refused whole and told, as the group list's reading asks"},
};

// Places the sources reach only through what a window shows (no column read there), with their test.
const TextoGuardado kTextosMostrados[] = {
    {"billing/invoices/modDetalhesFatura.cpp", "GravaPlanilhaDetalhesFatura", "NUMFATURA, CODIGO_ERP (as the invoice editor shows them)",
     "billing/invoices/test_DetalhesFatura.cpp: PlanilhaDetalhes.TheErpNumbersGoAsNumbersOrAsShown",
     "a number goes as a number, any other text as shown, never a blank cell"},
};

QString textoDoTeste(const QString& teste)
{
    return leTexto(esquema::raizDoProjeto() + QStringLiteral("/tests/") + teste.section(QStringLiteral(": "), 0, 0));
}

bool testeExiste(const QString& teste)
{
    const QString nome = teste.section(QStringLiteral(": "), 1);
    const QRegularExpression declaracao(QStringLiteral(R"(\bTEST(?:_F|_P)?\s*\(\s*)") + nome.section(u'.', 0, 0)
                                        + QStringLiteral(R"(\s*,\s*)") + nome.section(u'.', 1) + QStringLiteral(R"(\s*\))"));
    return declaracao.match(textoDoTeste(teste)).hasMatch();
}

TEST(RegraTextoGuardado, TheRuleFollowsAStoredTextIntoItsConversion)
{
    const QString fonte = QStringLiteral(
        "void le()\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT ID_SAT, CODIGO_ERP, VALOR FROM QVR_SERVICOS\"));\n"
        "    const QString ov = rs->value(1).toString().trimmed();\n    const QString t = ov;\n    l.NumOV = t.toLong();\n"
        "    l.Valor = rs->value(2).toDouble();\n    l.Id = rs->value(0).toLong();\n}\n\n"
        "long numero(const QVariant& v)\n{\n    return rt::CLng(v.toString());\n}\n\n"
        "void outra()\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT CODIGO_ERP, PROVIDENCIA FROM QVR_SERVICOS\"));\n"
        "    l.NumOV = numero(rs->value(0));\n    l.Texto = rs->value(1).toString();\n}\n\n"
        "void mostra()\n{\n    rotulo->setText(rs.value(QStringLiteral(\"CODIGO_ERP\")).toString());\n}\n");
    QStringList achados;
    for (const esquema::TextoConvertido& t : esquema::textosConvertidos(QStringLiteral("a.cpp"), fonte))
        achados << t.funcao + u':' + QString::number(t.linha);
    EXPECT_EQ(achados.join(u'|').toStdString(), "le:4|outra:19");
}

TEST(RegraTextoGuardado, EveryStoredTextReadAsANumberIsInTheTableWithItsTest)
{
    const QString raiz = esquema::raizDoProjeto() + QStringLiteral("/src");
    QSet<QString> achados;
    QStringList novos;
    esquema::fontesDoPrograma([&](const QString& relativo, const QString& texto, const QString&) {
        for (const esquema::TextoConvertido& t : esquema::textosConvertidos(relativo, texto)) {
            const QString coluna = t.colunas.isEmpty() ? QString() : t.colunas.first().nome;
            const QString chave = t.arquivo + u'|' + t.funcao + u'|' + coluna;
            achados.insert(chave);
            const bool listado = std::any_of(std::begin(kTextosGuardados), std::end(kTextosGuardados), [&](const TextoGuardado& g) {
                return chave == QLatin1String(g.arquivo) + u'|' + QLatin1String(g.funcao) + u'|' + QLatin1String(g.coluna);
            });
            if (!listado)
                novos << t.arquivo + u':' + QString::number(t.linha) + QStringLiteral(" (") + t.funcao + QStringLiteral("): ") + coluna
                             + QStringLiteral(" read as a number, a date or an id: ") + t.expressao;
        }
    });
    EXPECT_TRUE(novos.isEmpty()) << "A stored text is turned into a number, a date or an id: give it its entry in kTextosGuardados "
                                    "and a test with what its column may hold (letters, blanks, Null, the widest value):\n"
                                 << novos.join(u'\n').toStdString();
    for (const TextoGuardado& g : kTextosGuardados) {
        EXPECT_TRUE(achados.contains(QLatin1String(g.arquivo) + u'|' + QLatin1String(g.funcao) + u'|' + QLatin1String(g.coluna)))
            << "No longer a place that reads stored text as a number: take it off the table: " << g.arquivo << ' ' << g.funcao;
        EXPECT_TRUE(testeExiste(QLatin1String(g.teste))) << g.teste;
    }
    for (const TextoGuardado& g : kTextosMostrados) {
        EXPECT_TRUE(leTexto(raiz + u'/' + QLatin1String(g.arquivo)).contains(QLatin1String(g.funcao))) << g.arquivo;
        EXPECT_TRUE(testeExiste(QLatin1String(g.teste))) << g.teste;
    }
}

// The statement (a block or up to its ';') that begins at `i` of code without blanks; its end in `fim`.
QString instrucaoEm(const QString& c, qsizetype i, qsizetype* fim)
{
    qsizetype j = i;
    if (j < c.size() && c[j] == u'{') {
        for (int nivel = 0; j < c.size(); ++j) {
            if (c[j] == u'{')
                ++nivel;
            else if (c[j] == u'}' && --nivel == 0)
                break;
        }
    } else {
        for (int nivel = 0; j < c.size(); ++j) {
            if (c[j] == u'(' || c[j] == u'{')
                ++nivel;
            else if (c[j] == u')' || c[j] == u'}')
                --nivel;
            else if (c[j] == u';' && nivel == 0)
                break;
        }
    }
    *fim = qMin(j + 1, c.size());
    return c.mid(i, *fim - i);
}

// Whether a test for Null of `valor` (in `corrido`: the body without blanks) answers the Null: the code
// a Null takes from some test goes on without failing, or ends the reading as its conversion would
// (ErroConversao, where the reading ends on a Null). A Null that only leads to another failure (a
// throw, a `false` answered or stored, an empty optional) is a failed read all the same.
bool nuloRespondido(const QString& corrido, const QString& valor)
{
    static const QRegularExpression falha(QStringLiteral(R"(\bthrow(?!ErroConversao\b)|\breturnfalse\b|=false\b|\bnullopt\b|,false\))"));
    for (const QString& teste : {valor + QStringLiteral(".isNull()"), valor + QStringLiteral("->isNull()")}) {
        for (qsizetype k = corrido.indexOf(teste); k >= 0; k = corrido.indexOf(teste, k + 1)) {
            if (k > 0 && (corrido[k - 1].isLetterOrNumber() || corrido[k - 1] == u'_'))
                continue;
            const bool negado = k > 0 && corrido[k - 1] == u'!';
            QString ramo;   // what a Null runs
            // The condition of an if that holds the test, if any.
            qsizetype abre = -1;
            for (qsizetype j = k - 1, nivel = 0; j >= 0; --j) {
                const QChar ch = corrido[j];
                if (ch == u')')
                    ++nivel;
                else if (ch == u'(' && nivel > 0)
                    --nivel;
                else if (ch == u'(' && j >= 2 && corrido.mid(j - 2, 2) == QLatin1String("if")
                         && (j < 3 || !(corrido[j - 3].isLetterOrNumber() || corrido[j - 3] == u'_'))) {
                    abre = j;
                    break;
                } else if (nivel == 0 && (ch == u';' || ch == u'{' || ch == u'}'))
                    break;
            }
            const qsizetype depoisDoTeste = k + teste.size();
            if (abre >= 0) {
                const qsizetype fechaCondicao = abre + fonte::entreParenteses(corrido, abre).size() + 1;
                qsizetype fimEntao = 0;
                const QString entao = instrucaoEm(corrido, fechaCondicao + 1, &fimEntao);
                QString senao;
                if (corrido.mid(fimEntao, 4) == QLatin1String("else")) {
                    qsizetype fimSenao = 0;
                    senao = instrucaoEm(corrido, fimEntao + 4, &fimSenao);
                }
                ramo = negado ? senao : entao;
            } else if (depoisDoTeste < corrido.size() && corrido[depoisDoTeste] == u'?') {
                qsizetype fim = 0;
                const QString resto = instrucaoEm(corrido, depoisDoTeste + 1, &fim);
                // The ':' of the ?: (not one of a "::", nor inside parentheses).
                qsizetype dois = resto.size();
                for (qsizetype j = 0, nivel = 0; j < resto.size(); ++j) {
                    if (resto[j] == u'(')
                        ++nivel;
                    else if (resto[j] == u')')
                        --nivel;
                    else if (resto[j] == u':' && nivel == 0) {
                        if (j + 1 < resto.size() && resto[j + 1] == u':') {
                            ++j;
                            continue;
                        }
                        dois = j;
                        break;
                    }
                }
                ramo = negado ? resto.mid(dois + 1) : resto.left(dois);
            }
            if (!falha.match(ramo).hasMatch())
                return true;
        }
    }
    return false;
}

// The conversions that fail on a Null, in the readers of one file, of columns the schema lets hold Null
// with nothing that answers the Null: "file:line: function: conversion (TABLE.COLUMN)".
QStringList nulosTomadosPorFalha(const QString& arquivo, const QString& texto, const esquema::Esquema& e)
{
    static const QRegularExpression conversao(QStringLiteral(R"(\b(?:CampoLong|CampoInt|CampoBool|CampoData)\s*\()"));
    // A reader: it fills a `bool*` for its caller, or returns whether it could read.
    static const QRegularExpression ponteiro(QStringLiteral(R"(\bbool\s*\*\s*\w+)"));
    static const QRegularExpression retorno(QStringLiteral(R"(^\s*(?:static\s+|inline\s+)*(?:bool|std::optional\s*<[^>]*>)\s+[\w:]+\s*\()"));
    static const QRegularExpression respondeFalha(QStringLiteral(R"(\bcatch\s*\(\s*(?:const\s+)?ErroConversao\b)"));
    static const QRegularExpression identificador(QStringLiteral(R"(^\w+$)"));
    static const QRegularExpression brancos(QStringLiteral(R"(\s+)"));
    QStringList r;
    const QString codigo = fonte::codigoDe(texto, true);
    for (const esquema::FuncaoLida& f : esquema::funcoesLidas(arquivo, codigo)) {
        const qsizetype chave = f.corpo.indexOf(u'{');
        const QString assinatura = f.corpo.left(chave < 0 ? 0 : chave).simplified();
        if (!ponteiro.match(assinatura).hasMatch() && !retorno.match(assinatura).hasMatch())
            continue;
        if (respondeFalha.match(f.corpo).hasMatch())
            continue;
        const QList<esquema::Leitura> leituras = esquema::leiturasDe(f.corpo, e, f.deOutras);
        QString corrido = f.corpo;
        corrido.remove(brancos);
        for (auto it = conversao.globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            const qsizetype abre = m.capturedEnd() - 1;
            const QString operando = fonte::entreParenteses(f.corpo, abre);
            if (fonte::argumentos(operando).size() != 1)
                continue;
            // The read it converts: inside its parentheses, or the one a variable it names was given.
            const esquema::Leitura* lida = nullptr;
            for (const esquema::Leitura& l : leituras)
                if (l.inicio > abre && l.fim <= abre + operando.size() + 2 && !lida)
                    lida = &l;
            const QString valor = operando.trimmed();
            if (!lida && identificador.match(valor).hasMatch()) {
                const QRegularExpression dada(QStringLiteral(R"(\b)") + valor + QStringLiteral(R"(\s*=(?!=))"));
                const auto d = dada.match(f.corpo);
                const qsizetype fim = d.hasMatch() ? f.corpo.indexOf(u';', d.capturedEnd()) : -1;
                for (const esquema::Leitura& l : leituras)
                    if (d.hasMatch() && l.inicio >= d.capturedEnd() && l.inicio < fim && !lida)
                        lida = &l;
            }
            if (!lida || lida->semNulo)
                continue;
            const auto anulavel = std::find_if(lida->colunas.cbegin(), lida->colunas.cend(), [](const esquema::Coluna& c) { return c.anulavel; });
            if (anulavel == lida->colunas.cend())
                continue;
            QString testado = valor;
            testado.remove(brancos);
            if (nuloRespondido(corrido, testado) || corrido.contains(QStringLiteral("NuloRegistrado(") + testado))
                continue;
            const int linha = f.primeiraLinha + int(f.corpo.left(m.capturedStart()).count(u'\n'));
            r << arquivo + u':' + QString::number(linha) + QStringLiteral(": ") + f.nome + QStringLiteral(": ")
                     + f.corpo.mid(m.capturedStart(), operando.size() + m.capturedLength() + 1).simplified() + QStringLiteral(" (")
                     + anulavel->tabela + u'.' + anulavel->nome + u')';
        }
    }
    return r;
}

TEST(RegraNuloLido, ANullTakenForAFailedReadIsToldApartFromAnAnswer)
{
    struct Caso {
        const char* oque;
        const char* corpo;
        bool falha;
    };
    const QString lookup = QStringLiteral(
        "long Dias(long n, bool* consultou)\n{\n    long r = 0;\n    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal, "
        "QStringLiteral(\"SELECT Dias_Demonstracao FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=\") + QString::number(n), "
        "QStringLiteral(\"Dias - Erro: \"), [&](db::Recordset& rs) { %1 }));\n    return r;\n}\n");
    const Caso casos[] = {
        {"a Null converted as it comes", "r = CampoLong(rs[0]);", true},
        {"a Null answered, logged as the lookup's failure", "if (!NuloRegistrado(rs[0], QStringLiteral(\"Dias - Erro: \"))) r = CampoLong(rs[0]);", false},
        {"a Null tested first", "if (!rs[0].isNull()) r = CampoLong(rs[0]);", false},
        {"a Null tested and answered", "if (rs[0].isNull()) { r = -1; return; } r = CampoLong(rs[0]);", false},
        {"a Null tested and answered in an else", "if (!rs[0].isNull()) { r = CampoLong(rs[0]); } else { r = -1; }", false},
        {"a Null that ends the reading as its conversion would", "if (rs[0].isNull()) throw ErroConversao(QStringLiteral(\"nula\")); r = CampoLong(rs[0]);", false},
        {"a Null tested, then thrown as a failed read", "if (rs[0].isNull()) throw db::DbError(QStringLiteral(\"nulo\")); r = CampoLong(rs[0]);", true},
        {"a Null tested, then told as a failed read", "if (rs[0].isNull()) { *consultou = false; return; } r = CampoLong(rs[0]);", true},
        {"a Null tested, then thrown from an else", "if (!rs[0].isNull()) r = CampoLong(rs[0]); else throw db::DbError(QString());", true},
        {"a Null tested, then thrown from a ?:", "r = rs[0].isNull() ? throw db::DbError(QString()) : CampoLong(rs[0]);", true},
        {"a Null tested, then thrown from the other side of a ?:", "r = !rs[0].isNull() ? CampoLong(rs[0]) : throw db::DbError(QString());", true},
        {"a Null tested and answered on the other side of a ?:", "r = !rs[0].isNull() ? CampoLong(rs[0]) : -1;", false},
        {"a Null kept in a variable and converted", "const db::Field d = rs[0]; r = CampoLong(d);", true},
        {"a Null kept in a variable and tested", "const db::Field d = rs[0]; r = d.isNull() ? 0 : CampoLong(d);", false},
        {"a Null the reading answers itself", "try { r = CampoLong(rs[0]); } catch (const ErroConversao&) { r = 0; }", false},
    };
    for (const Caso& c : casos) {
        const QStringList achadas = nulosTomadosPorFalha(QStringLiteral("a.cpp"), lookup.arg(QLatin1String(c.corpo)), esquema::doPrograma());
        EXPECT_EQ(achadas.size(), c.falha ? 1 : 0) << c.oque << ": " << achadas.join(u'\n').toStdString();
        if (c.falha && achadas.size() == 1)
            EXPECT_TRUE(achadas[0].endsWith(QStringLiteral("(QVR_CONTRATOS.DIAS_DEMONSTRACAO)"))) << achadas[0].toStdString();
    }
    // What is never Null, and what is no reader.
    const QString outros = QStringLiteral(
        "bool Chave(long n, long& r)\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT ID_CONTRATO FROM QVR_CONTRATOS\"));\n"
        "    r = CampoLong(rs->field(0));\n    return true;\n}\n\n"
        "bool Trocado(long& r)\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT ISNULL(CONTROLLERID, 0) FROM QVR_CONTRATOS\"));\n"
        "    r = CampoLong(rs->field(0));\n    return true;\n}\n\n"
        "bool Comparado(long& r)\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE CONTROLLERID>0\"));\n"
        "    r = CampoLong(rs->field(0));\n    return true;\n}\n\n"
        "bool ComparadoOuNulo(long& r)\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE CONTROLLERID>0 OR TIPO_CONTRATO=1\"));\n"
        "    r = CampoLong(rs->field(0));\n    return true;\n}\n\n"
        "void frmX::carrega()\n{\n    auto rs = c.openRecordset(QStringLiteral(\"SELECT CONTROLLERID FROM QVR_CONTRATOS\"));\n"
        "    m_gw = CampoLong(rs->field(0));\n}\n");
    const QStringList achadas = nulosTomadosPorFalha(QStringLiteral("b.cpp"), outros, esquema::doPrograma());
    ASSERT_EQ(achadas.size(), 1) << achadas.join(u'\n').toStdString();
    EXPECT_TRUE(achadas[0].startsWith(QStringLiteral("b.cpp:25: ComparadoOuNulo:"))) << achadas[0].toStdString();
}

TEST(RegraNuloLido, NoReaderTakesAStoredNullForAFailedRead)
{
    QStringList achadas;
    const int arquivos = esquema::fontesDoPrograma([&](const QString& relativo, const QString& texto, const QString&) {
        achadas += nulosTomadosPorFalha(relativo, texto, esquema::doPrograma());
    });
    ASSERT_GT(arquivos, 300);
    EXPECT_TRUE(achadas.isEmpty()) << "A reader takes a stored Null for a read that failed: test the value for Null and give the "
                                      "answer its reading names (NuloRegistrado where the Null is logged), or end the reading "
                                      "there where it ends on a Null:\n"
                                   << achadas.join(u'\n').toStdString();
}

} // namespace
