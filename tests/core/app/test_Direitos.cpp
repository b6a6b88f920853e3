#include "GuardaEstado.h"
#include "core/app/Direitos.h"
#include "core/app/Globals.h"

#include <gtest/gtest.h>

TEST(Direitos, BitTestsOnBothMasks)
{
    const struct {
        long mascara;
        short bit;
        bool ativo;
    } casos[] = {
        {8, 3, true},      {15, 3, true},     {65535, 3, true}, {0, 3, false},
        {7, 3, false},     {1, 0, true},      {2, 0, false},    {32768, 15, true},
        {65535, 15, true}, {65536, 0, false}, {65536, 15, false},
        {65536 + 65535, 15, true}, // a bit above 15 does not hide the low ones
        {-1, 0, true},     {-1, 15, true},    {1030, 1, true},  {1030, 2, true},
        {1030, 10, true},  {1030, 0, false},
        {-1, -1, false},   {-1, 31, false},   {-1, 30, true},   // bits a 32-bit mask cannot hold
    };
    GuardaEstado estado;
    for (const auto& c : casos) {
        lngDireitosUsuario = c.mascara;
        lngConfiguracao = c.mascara;
        EXPECT_EQ(VerificaDireito(c.bit), c.ativo) << c.mascara << " bit " << c.bit;
        EXPECT_EQ(VerificaConfiguracao(c.bit), c.ativo) << c.mascara << " bit " << c.bit;
    }
    // The two tests read their own mask.
    lngDireitosUsuario = 1;
    lngConfiguracao = 0;
    EXPECT_TRUE(VerificaDireito(dirAcessarZentrova));
    EXPECT_FALSE(VerificaConfiguracao(cfgBloqueiaZentrova));
}
