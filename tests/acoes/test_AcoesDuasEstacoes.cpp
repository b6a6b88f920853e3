// The two-workstation rule over the table of actions (tests/support/InventarioEscritas.h). Each action
// is tried as people meet it: the window is opened on rows among neighbours, a second connection on the
// same database (another workstation) changes the rows the action depends on, or deletes them, then
// the user acts. What the action writes must be computed from the rows as stored when it writes (read
// inside its transaction, or guarded in its WHERE clause by what it relied on, the rows counted); a row
// gone, or changed so that the action no longer applies, gets nothing written anywhere, in either
// database, and the user is told (never while a transaction is open: the test main fails a box shown
// inside one); the neighbours stay as they were. Every action of the table has its case here, or says
// in the table why it has none. The cases live in tests/acoes/Casos*.cpp (CasosAcoes.h).
#include "CasosAcoes.h"
#include "InventarioEscritas.h"
#include "customers/records/modCacheEmpresas.h"
#include "production/modProdutos.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace acoes;


// Each case's session as a program started on its databases: the copies of companies, products and
// payment conditions kept from their first use start empty, whatever case ran before.
void sessaoNova()
{
    sessaoDosCasos();
    DescartaCacheEmpresas();
    DescartaCacheProdutos();
    DescartaCondicoesPgto();
}

class AcoesDuasEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        m_condicoes = arrCondPgto;
        arrCondPgto.clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        arrCondPgto = m_condicoes;
        mensagens::clear();
    }

    GuardaEstado estado;
    QVector<CondicaoPagamento> m_condicoes;
};

TEST_F(AcoesDuasEstacoes, WhatAnActionWritesIsComputedFromTheRowsAsStoredWhenItWrites)
{
    bool algum = false;
    for (const CasoAcao& k : CasosDeAcoes()) {
        if (!k.muda)
            continue;
        algum = true;
        SCOPED_TRACE(k.acao.toStdString());
        Mundo m;
        sessaoNova();
        k.semeia(m);
        const auto antes = leVizinhos(m, k);
        bool agiu = false;
        k.age(m, [&] {
            agiu = true;
            k.muda(m);
        });
        EXPECT_TRUE(agiu) << "the other workstation never acted";
        k.confere(m);
        EXPECT_EQ(leVizinhos(m, k).toStdString(), antes.toStdString());
        Forms::unloadAll();
    }
    EXPECT_TRUE(algum) << "no case has another workstation change its rows: the rule tried nothing";
}

TEST_F(AcoesDuasEstacoes, WhatNoLongerAppliesGetsNothingAndTheUserIsTold)
{
    bool algum = false;
    for (const CasoAcao& k : CasosDeAcoes()) {
        for (const Desvio& desvio : k.desvios) {
            algum = true;
            SCOPED_TRACE(k.acao.toStdString() + ", " + desvio.nome);
            Mundo m;
            sessaoNova();
            k.semeia(m);
            QMap<QString, QStringList> negocio, portal;
            bool agiu = false;
            k.age(m, [&] {
                agiu = true;
                desvio.outra(m);
                negocio = m.arquivo(Banco::Negocio);
                portal = m.arquivo(Banco::Portal);
            });
            EXPECT_TRUE(agiu) << "the other workstation never acted";
            // Nothing anywhere: no row written, made again or deleted, in either database.
            EXPECT_EQ(diferencas(negocio, m.arquivo(Banco::Negocio)).toStdString(), "");
            EXPECT_EQ(diferencas(portal, m.arquivo(Banco::Portal)).toStdString(), "");
            EXPECT_TRUE(avisado(desvio.aviso)) << desvio.aviso.toStdString() << " -- shown: " << mensagensMostradas().toStdString();
            // Never told as done.
            EXPECT_FALSE(avisado(QStringLiteral("sucesso"))) << mensagensMostradas().toStdString();
            Forms::unloadAll();
        }
    }
    EXPECT_TRUE(algum) << "no case has a deviation: the rule tried nothing";
}

TEST_F(AcoesDuasEstacoes, EveryCaseNamesAnActionOfTheTableThatAsksForIt)
{
    QMap<QString, QString> tabela;
    for (const AcaoEscrita& a : AcoesDeEscrita())
        tabela.insert(a.id, a.duasEstacoes);
    QStringList nomes, acoesComCaso;
    for (const CasoAcao& k : CasosDeAcoes()) {
        acoesComCaso << k.acao;
        EXPECT_TRUE(tabela.contains(k.acao)) << k.acao.toStdString();
        // A road into a window is tried whatever the table says of the action's own window, and so is a
        // branch of its input the editors' table does not take (a new row).
        EXPECT_TRUE(tabela.value(k.acao).isEmpty() || !k.caminho.isEmpty() || !k.entrada.isEmpty())
            << k.acao.toStdString() << " has a case but the table says why it has none";
        // One case per action and branch of its input, and as many more as roads into its window it is
        // tried through.
        const QString nome = k.acao + QStringLiteral(" {") + k.entrada + u'}';
        EXPECT_FALSE(k.caminho.isEmpty() && nomes.contains(nome)) << nome.toStdString();
        if (k.caminho.isEmpty())
            nomes << nome;
        EXPECT_TRUE(k.age && k.semeia && (k.muda || !k.desvios.isEmpty())) << k.acao.toStdString();
        EXPECT_EQ(bool(k.muda), bool(k.confere)) << k.acao.toStdString();
    }
    // Every action of the table is tried here or says why it needs no trial: an action added without
    // either fails, so the next place that writes cannot skip the rule. The actions still open are
    // named here, one by one, until their case is written; one that gets a case or a reason leaves
    // the list.
    const QStringList abertas = {};
    for (const AcaoEscrita& a : AcoesDeEscrita()) {
        const bool coberta = acoesComCaso.contains(a.id) || !a.duasEstacoes.trimmed().isEmpty();
        if (abertas.contains(a.id))
            EXPECT_FALSE(coberta) << a.id.toStdString() << " is covered now: take it off the list of open actions";
        else
            EXPECT_TRUE(coberta) << a.id.toStdString() << " has neither a case in this table nor a reason in the table of actions";
    }
    for (const QString& id : abertas)
        EXPECT_TRUE(std::any_of(AcoesDeEscrita().cbegin(), AcoesDeEscrita().cend(), [&](const AcaoEscrita& a) { return a.id == id; }))
            << id.toStdString();
}

} // namespace
