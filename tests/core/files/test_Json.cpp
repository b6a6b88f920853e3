#include "core/files/modJson.h"

#include <gtest/gtest.h>

namespace {

// A compact, unambiguous picture of a tree: s'..' texts, n numbers, {k=v;...} objects in member
// order, [a;b] arrays.
QString retrato(const JsonValue& v)
{
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Number:
        return QStringLiteral("n") + QString::number(v.toNumber(), 'g', 17);
    case JsonValue::Kind::String:
        return QStringLiteral("s'") + v.toString() + QStringLiteral("'");
    case JsonValue::Kind::Array: {
        QStringList partes;
        for (qsizetype i = 0; i < v.count(); ++i)
            partes << retrato(v.at(i));
        return QStringLiteral("[") + partes.join(u';') + QStringLiteral("]");
    }
    case JsonValue::Kind::Object: {
        QStringList partes;
        for (const QString& k : v.keys())
            partes << k + QStringLiteral("=") + retrato(v.value(k));
        return QStringLiteral("{") + partes.join(u';') + QStringLiteral("}");
    }
    }
    return {};
}

struct CasoValido
{
    const char* documento;
    const char* esperado;
};

} // namespace

TEST(Json, ReadsValidDocumentsIntoOrderedTrees)
{
    const CasoValido casos[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {"   {}", "{}"},
        {"{\"b\":1,\"a\":2}", "{b=n1;a=n2}"},
        // Keys are case-sensitive; a repeated key replaces the value where it first stood.
        {"{\"a\":1,\"A\":3,\"a\":2}", "{a=n2;A=n3}"},
        {"['um',\"dois\"]", "[s'um';s'dois']"},
        {"[\"it's\",'say \"hi\"']", "[s'it's';s'say \"hi\"']"},
        {"[true,false,null]", "[true;false;null]"},
        // Commas are optional between members and may precede the first one.
        {"{\"a\":1 \"b\":2}", "{a=n1;b=n2}"},
        {"{,\"a\":1}", "{a=n1}"},
        {"[1 2 , 3]", "[n1;n2;n3]"},
        {"[-1.5,+2,3e2,1E-2,0.25]", "[n-1.5;n2;n300;n0.01;n0.25]"},
        {"[1.,-0,1e-999,2e+1]", "[n1;n0;n0;n20]"},
        // The number reads as far as it makes sense.
        {"[1.2.3,-,1e]", "[n1.2;n0;n1]"},
        // 15 digits are a double; 16 or more stay text; with a point, text from 17 characters.
        {"{\"a\":123456789012345}", "{a=n123456789012345}"},
        {"{\"a\":1234567890123456}", "{a=s'1234567890123456'}"},
        {"{\"a\":12345678901234.5}", "{a=n12345678901234.5}"},
        {"{\"a\":123456789012345.6}", "{a=s'123456789012345.6'}"},
        // Line breaks and tabs vanish everywhere, even inside texts; escapes make them.
        {"{\"a\":\"x\ty\nz\r\"}", "{a=s'xyz'}"},
        {"{\r\n\t\"a\" : [ 1 ,\n 2 ]\r\n}", "{a=[n1;n2]}"},
        {R"(["a\nb","\r\t","\b\f","\"\\\/\'","\q","\u00e7\u00C7","\u12"])",
         "[s'a\r\nb';s'\r\t';s'\b\f';s'\"\\/'';s'q';s'\u00e7\u00c7';s'u12']"},
        // Only the opening mark closes a text.
        {"{'a':'x\"y'}", "{a=s'x\"y'}"},
        {"{\"cep\":\"01001-000\",\"cidade\":{\"nome\":\"São Paulo\",\"sigla\":\"SP\"},\"x\":[{}]}",
         "{cep=s'01001-000';cidade={nome=s'São Paulo';sigla=s'SP'};x=[{}]}"},
        // Text after the root is ignored.
        {"[1] lixo", "[n1]"},
    };
    for (const CasoValido& c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(retrato(InterpretaJson(QString::fromUtf8(c.documento))).toStdString(), std::string(c.esperado));
    }
}

TEST(Json, LookupsOnTheTree)
{
    const JsonValue raiz = InterpretaJson(QStringLiteral(
        "{\"logradouro\":\"Praça da Sé\",\"bairro\":\"Sé\",\"cidade\":{\"nome\":\"São Paulo\"},"
        "\"estado\":{\"sigla\":\"SP\"},\"lista\":[1,\"x\"]}"));
    EXPECT_EQ(raiz["logradouro"].toString(), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(raiz["cidade"]["nome"].toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(raiz["estado"]["sigla"].toString(), QStringLiteral("SP"));
    EXPECT_TRUE(raiz.contains(QStringLiteral("bairro")));
    EXPECT_FALSE(raiz.contains(QStringLiteral("Bairro")));
    EXPECT_TRUE(raiz["inexistente"].isNull());
    EXPECT_EQ(raiz["lista"].count(), 2);
    EXPECT_EQ(raiz["lista"].at(0).toNumber(), 1.0);
    EXPECT_TRUE(raiz["lista"].at(2).isNull());
    EXPECT_EQ(raiz.count(), 5);
}

namespace {

struct CasoErro
{
    const char* documento;
    int posicao; // 1-based, in the text after line breaks and tabs are removed
    const char* mensagem;
};

} // namespace

TEST(Json, MalformedDocumentsReportWhereAndWhat)
{
    const char* valor = "Expecting 'STRING', 'NUMBER', null, true, false, '{', or '['";
    const char* chave = "Expecting '\"' or '''";
    const CasoErro casos[] = {
        {"", 1, "Expecting '{' or '['"},
        {"  12", 3, "Expecting '{' or '['"},
        {"\"a\"", 1, "Expecting '{' or '['"},
        {"true", 1, "Expecting '{' or '['"},
        {"{'a':1,}", 8, chave},
        {"{a:1}", 2, chave},
        {"{'a' 1}", 6, "Expecting ':'"},
        {"{'a':}", 6, valor},
        {"[True]", 2, valor},
        {"[nul]", 2, valor},
        {"[.5]", 2, valor},
        // Documents cut short fail instead of reading past the end.
        {"[1", 3, valor},
        {"[1,2", 5, valor},
        {"{'a':[1", 8, valor},
        {"{'a':1", 7, chave},
        {"{'a", 4, "Expecting ':'"},
        {"['abc", 6, valor},
        {"[1,]", 4, valor},
        {"[\n\t1", 3, valor},
    };
    for (const CasoErro& c : casos) {
        SCOPED_TRACE(c.documento);
        try {
            InterpretaJson(QString::fromUtf8(c.documento));
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.number(), 10001);
            EXPECT_EQ(e.source(), QStringLiteral("JSONConverter"));
            const QStringList linhas = e.message().split(QStringLiteral("\r\n"));
            ASSERT_EQ(linhas.size(), 4) << e.message().toStdString();
            EXPECT_EQ(linhas[0], QStringLiteral("Error parsing JSON:"));
            const int s = c.posicao - 10 > 0 ? c.posicao - 10 : 1;
            EXPECT_EQ(linhas[2].toStdString(), std::string(c.posicao - s, ' ') + "^");
            EXPECT_EQ(linhas[3].toStdString(), std::string(c.mensagem));
        }
    }
}

TEST(Json, ErrorExcerptRunsTenCharactersEachSide)
{
    // A 30-character document failing at position 3, and one failing at position 20.
    const struct
    {
        QString documento;
        QString esperado;
    } casos[] = {
        {QStringLiteral("{1234567890123456789012345678}"),
         QStringLiteral("Error parsing JSON:\r\n{12345678901\r\n ^\r\nExpecting '\"' or '''")},
        {QStringLiteral("{\"a\":\"xxxxxxxxxxx\" \"b\" 1,\"c\":2}"),
         QStringLiteral("Error parsing JSON:\r\nxxxx\" \"b\" 1,\"c\":2}\r\n          ^\r\nExpecting ':'")},
    };
    for (const auto& c : casos) {
        try {
            InterpretaJson(c.documento);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.message().toStdString(), c.esperado.toStdString());
        }
    }
    // The caret of an error at position 3 of a 30-character text has two blanks before it.
    try {
        InterpretaJson(QStringLiteral("[1x3456789012345678901234567890"));
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.message().split(QStringLiteral("\r\n"))[1], QStringLiteral("[1x3456789012"));
        EXPECT_EQ(e.message().split(QStringLiteral("\r\n"))[2], QStringLiteral("  ^"));
    }
}

TEST(Json, DeepOrHugeDocumentsFailCleanly)
{
    // Nesting no service sends stops with an error instead of exhausting the stack.
    const QString fundo = QString(100000, u'[') + QString(100000, u']');
    EXPECT_THROW(InterpretaJson(fundo), JsonError);
    const QString raso = QString(500, u'[') + QString(500, u']');
    EXPECT_EQ(InterpretaJson(raso).count(), 1);
    // A number too large for a double is an overflow, not an infinite value.
    try {
        InterpretaJson(QStringLiteral("[1e999]"));
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    // Long texts are built in linear time.
    const QString longo = QString(2'000'000, u'x');
    EXPECT_EQ(InterpretaJson(QStringLiteral("['") + longo + QStringLiteral("']")).at(0).toString(), longo);
}
