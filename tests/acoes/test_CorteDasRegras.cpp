// How the rules' runs are shared out between the parts of an entry split by its cost
// (tests/support/Rodadas.h, NestaParte): every unit falls to exactly one part, whatever the number of
// parts, the parts share the units out, and a case tried whole falls all to the first part.
#include "CasosAcoes.h"
#include "Rodadas.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace acoes;

// Units as the rules name them, drawn from the cases of the table: a row tried at the window's moment
// and in the middle of the action, a read refused.
QStringList unidadesDosCasos()
{
    QStringList r;
    for (const CasoAcao& k : CasosDeAcoes())
        for (int linha = 1; linha <= 6; ++linha) {
            r << NomeDoCaso(k) + QStringLiteral("\n-1\nlida\nbusiness.db.QVR_CONTRATOS#") + QString::number(linha);
            r << NomeDoCaso(k) + QStringLiteral("\n4\nlida\nportal.db.CONTROLLERS#") + QString::number(linha);
            r << NomeDoCaso(k) + QStringLiteral("\nrecusada\nbusiness.db\nSELECT * FROM QVR_EMPRESAS WHERE IDEmpresa=") + QString::number(linha);
        }
    return r;
}

TEST(CorteDasRegras, APartIsReadAsKOfNWithKBelowN)
{
    const struct {
        const char* texto;
        bool parte;
        int k, n;
    } casos[] = {
        {"0/1", true, 0, 1}, {"2/3", true, 2, 3}, {"0/3", true, 0, 3}, {"3/3", false, 0, 0}, {"4/3", false, 0, 0},
        {"-1/2", false, 0, 0}, {"0/0", false, 0, 0}, {"1", false, 0, 0}, {"1/2/3", false, 0, 0}, {"a/b", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : casos) {
        int k = -7, n = -7;
        EXPECT_EQ(regra::LeParte(c.texto, &k, &n), c.parte) << c.texto;
        if (c.parte) {
            EXPECT_EQ(k, c.k) << c.texto;
            EXPECT_EQ(n, c.n) << c.texto;
        }
    }
}

TEST(CorteDasRegras, EveryUnitFallsToExactlyOnePartAndThePartsShareThemOut)
{
    const QStringList unidades = unidadesDosCasos();
    ASSERT_GT(unidades.size(), 100);
    for (const int n : {1, 2, 3, 4, 7}) {
        QList<int> porParte(n, 0);
        for (const QString& u : unidades) {
            int partes = 0;
            for (int k = 0; k < n; ++k)
                if (regra::NaParte(u, k, n)) {
                    ++partes;
                    ++porParte[k];
                }
            EXPECT_EQ(partes, 1) << n << " parts: " << u.toStdString();
            // The branches of a row shared out by its split: any n consecutive ones fall one to each part.
            QSet<int> dosRamos;
            for (int ramo = 3; ramo < 3 + n; ++ramo)
                for (int k = 0; k < n; ++k)
                    if (regra::NaParte(u, k, n, ramo))
                        dosRamos.insert(k);
            EXPECT_EQ(dosRamos.size(), n) << n << " parts: " << u.toStdString();
        }
        // No part is left nearly empty nor takes nearly all: a split entry's parts cost alike.
        const double media = double(unidades.size()) / n;
        for (int k = 0; k < n; ++k) {
            EXPECT_GT(porParte[k], media * 0.7) << "part " << k << " of " << n;
            EXPECT_LT(porParte[k], media * 1.3) << "part " << k << " of " << n;
        }
    }
}

TEST(CorteDasRegras, ACaseTriedWholeFallsAllToTheFirstPartUntilItEnds)
{
    const QStringList unidades = unidadesDosCasos();
    const auto naPrimeira = [&](int n) {
        return std::all_of(unidades.cbegin(), unidades.cend(), [n](const QString& u) {
            if (!regra::NaParte(u, 0, n))
                return false;
            for (int k = 1; k < n; ++k)
                if (regra::NaParte(u, k, n))
                    return false;
            return true;
        });
    };
    EXPECT_FALSE(naPrimeira(3));
    {
        const regra::CasoInteiro inteiro(true);
        EXPECT_TRUE(naPrimeira(3));
        {
            // A case not listed, tried inside one that is, does not give the listed one back its parts.
            const regra::CasoInteiro dentro(false);
            EXPECT_TRUE(naPrimeira(3));
        }
        EXPECT_TRUE(naPrimeira(3));
    }
    EXPECT_FALSE(naPrimeira(3));
    const regra::CasoInteiro naoListado(false);
    EXPECT_FALSE(naPrimeira(3));
}

} // namespace
