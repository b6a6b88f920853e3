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

// Texts are converted several characters at a time: a character that needs the code page's own
// byte (or has none) must be found wherever it stands, in texts of any length.
TEST(CodePage1252, SpecialCharacterFoundAtEveryPositionOfEveryLength)
{
    struct Caso {
        char16_t caractere;
        char esperado;
    } casos[] = {{u'\u20AC', char(0x80)}, {u'\u0153', char(0x9C)}, {u'\u0138', '?'}, {u'\u0080', '?'},
                 {u'\u00E3', char(0xE3)}, {u'\uFFFF', '?'}};
    for (const Caso& caso : casos) {
        for (int n = 1; n <= 40; ++n) {
            for (int pos = 0; pos < n; ++pos) {
                QString texto(n, u'a');
                texto[pos] = QChar(caso.caractere);
                QByteArray esperado(n, 'a');
                esperado[pos] = caso.esperado;
                ASSERT_EQ(ToAnsi(texto), esperado) << "U+" << std::hex << int(caso.caractere) << std::dec
                                                   << " at " << pos << " of " << n;
            }
        }
    }
}
