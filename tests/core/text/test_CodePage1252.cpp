#include "core/text/CodePage1252.h"

#include <gtest/gtest.h>

TEST(CodePage1252, RoundTripsPortugueseAndWindowsOnlyCharacters)
{
    const QString texto = QString::fromUtf8("Ação € “aspas” – ´ çÇãÃéÉ");
    const QByteArray ansi = ToAnsi(texto);
    EXPECT_EQ(ansi.size(), texto.size());
    EXPECT_EQ(static_cast<unsigned char>(ansi[5]), 0x80); // €
    EXPECT_EQ(FromAnsi(ansi), texto);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("ĸ")), QByteArray("?"));
    // Every byte survives the round trip, the unassigned ones included.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(todos)), todos);
}
