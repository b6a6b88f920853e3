// How the rules' runs are shared out between the parts of an entry split by its cost
// (tests/support/Rodadas.h, NestaParte): every unit falls to exactly one part, whatever the number of
// parts, the parts share the units out, and a case tried whole falls all to the first part.
#include "CasosAcoes.h"
#include "Rodadas.h"

#include <QSet>
#include <algorithm>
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


TEST(CorteDasRegras, EachVariantFallsToPartsOfItsOwnThatShareItsUnitsOutAndThePartsComeOutEven)
{
    const QStringList unidades = unidadesDosCasos();
    const struct {
        QList<qint64> custos;
        int n;
    } casos[] = {
        {{1236}, 7},                                  // one variant: every part
        {{287, 287, 279, 1, 1, 1, 1}, 6},             // a few costly ones and some barely tried
        {{300, 300, 300, 300}, 2},                    // more variants than parts: whole ones
        {{900, 60, 60, 40, 30, 20, 20, 10}, 6},       // one costlier than a part's share
        {{150, 140, 130, 120, 110, 100, 90, 80, 70}, 4},
        {{5, 0, 3}, 3},                               // a variant noted with no run yet
        {{100, 100}, 1},
    };
    for (const auto& c : casos) {
        const QList<QList<int>> partes = regra::PartesDasVariantes(c.custos, c.n);
        ASSERT_EQ(partes.size(), c.custos.size());
        qint64 total = 0;
        for (const qint64 custo : c.custos)
            total += std::max<qint64>(custo, 1);
        QList<double> carga(c.n, 0);
        for (qsizetype v = 0; v < partes.size(); ++v) {
            const QList<int>& p = partes[v];
            SCOPED_TRACE(::testing::Message() << "variant " << v << " of " << c.custos.size() << ", " << c.n << " parts");
            ASSERT_FALSE(p.isEmpty());
            EXPECT_EQ(QSet<int>(p.cbegin(), p.cend()).size(), p.size()) << "a part twice";
            EXPECT_TRUE(std::all_of(p.cbegin(), p.cend(), [&](int k) { return k >= 0 && k < c.n; }));
            // As many parts as its cost takes, at half a part's share each.
            EXPECT_EQ(p.size(), std::clamp<qint64>((2 * std::max<qint64>(c.custos[v], 1) * c.n + total - 1) / total, 1, c.n));
            for (const int k : p)
                carga[k] += double(std::max<qint64>(c.custos[v], 1)) / p.size();
            // Each of its units, and each branch of them, in exactly one of the entry's parts, one of its own.
            for (const QString& u : unidades.mid(0, 60))
                for (const int ramo : {0, 5}) {
                    int em = 0;
                    for (int k = 0; k < c.n; ++k)
                        if (regra::NaParteEntre(u, k, p, ramo)) {
                            ++em;
                            EXPECT_TRUE(p.contains(k));
                        }
                    EXPECT_EQ(em, 1) << u.toStdString();
                }
        }
        // Even: no part holds more than its share and the costliest piece besides.
        double peca = 0;
        for (qsizetype v = 0; v < partes.size(); ++v)
            peca = std::max(peca, double(std::max<qint64>(c.custos[v], 1)) / partes[v].size());
        for (int k = 0; k < c.n; ++k)
            EXPECT_LE(carga[k], double(total) / c.n + peca + 1) << "part " << k << " of " << c.n;
    }
}

TEST(CorteDasRegras, WhileAVariantIsTriedTheEntrysUnitsAreThoseOfItsParts)
{
    // This process is no split entry: its part is 0 of 1.
    const QStringList unidades = unidadesDosCasos().mid(0, 60);
    const auto todas = [&] { return std::all_of(unidades.cbegin(), unidades.cend(), [](const QString& u) { return regra::NestaParte(u); }); };
    const auto nenhuma = [&] { return std::none_of(unidades.cbegin(), unidades.cend(), [](const QString& u) { return regra::NestaParte(u); }); };
    EXPECT_TRUE(todas());
    {
        const regra::NasPartes outras({1, 2});
        EXPECT_FALSE(outras.nestaEntrada());
        EXPECT_TRUE(nenhuma());
    }
    EXPECT_TRUE(todas());
    {
        const regra::NasPartes nossa({0, 3});
        EXPECT_TRUE(nossa.nestaEntrada());
        EXPECT_FALSE(todas());
        EXPECT_FALSE(nenhuma());
        // A listed case inside it is tried whole by the variant's first part, this one.
        const regra::CasoInteiro inteiro(true);
        EXPECT_TRUE(todas());
    }
    EXPECT_TRUE(todas());
}

} // namespace
