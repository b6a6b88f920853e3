#include "core/app/modRede.h"

#include <gtest/gtest.h>

TEST(Rede, ResolvesNamesAndAddressesToTheirFirstIPv4Address)
{
    const struct {
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"localhost", "127.0.0.1"},
        {"LOCALHOST", "127.0.0.1"},
        {"10.1.2.30", "10.1.2.30"},
        {"10.0.255.1", "10.0.255.1"}, // bytes 0 and 255 written plainly
        {"", ""},
        {"nome-que-nao-existe.invalid", ""},
        {"999.1.1.1", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(GetIPFromHostName(QString::fromLatin1(c.nome)), QString::fromLatin1(c.esperado)) << c.nome;
}
