#include "core/grid/ButtonBar.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void clica(ButtonBar& bar, const QString& chave)
{
    auto* b = qobject_cast<QToolButton*>(bar.widgetForAction(bar.botao(chave)));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(ButtonBar, ButtonsAreFoundByExactKeyAndReportTheirKey)
{
    ButtonBar bar;
    bar.adicionaGrupo("Usuários", "btn_Usuarios");
    bar.adicionaBotao("NOVOPROD", "Novo Usuário", QStyle::SP_FileIcon);
    bar.adicionaBotao("EXCLUIRPROD", "Excluir Usuário Selecionado", QStyle::SP_TrashIcon, "Excluir usuário");
    bar.show();

    EXPECT_EQ(bar.grupo("btn_Usuarios"), "Usuários");
    EXPECT_EQ(bar.chaves(), QStringList({"NOVOPROD", "EXCLUIRPROD"}));
    ASSERT_NE(bar.botao("NOVOPROD"), nullptr);
    EXPECT_EQ(bar.botao("NOVOPROD")->text(), "Novo Usuário");
    EXPECT_EQ(bar.botao("NOVOPROD")->toolTip(), "Novo Usuário");
    EXPECT_EQ(bar.botao("EXCLUIRPROD")->toolTip(), "Excluir usuário");
    EXPECT_FALSE(bar.botao("EXCLUIRPROD")->icon().isNull());
    EXPECT_EQ(bar.botao("novoprod"), nullptr);
    EXPECT_EQ(bar.botao("OUTRO"), nullptr);

    QSignalSpy clicado(&bar, &ButtonBar::clicado);
    clica(bar, "EXCLUIRPROD");
    clica(bar, "NOVOPROD");
    ASSERT_EQ(clicado.count(), 2);
    EXPECT_EQ(clicado.at(0).at(0).toString(), "EXCLUIRPROD");
    EXPECT_EQ(clicado.at(1).at(0).toString(), "NOVOPROD");
}

TEST(ButtonBar, StatesCaptionsAndUnknownKeys)
{
    ButtonBar bar;
    bar.adicionaBotao("NOVAEMPRESA", "Nova Empresa", QIcon(), "Cadastrar Nova Empresa");
    bar.adicionaBotao("RANKING", "Ranking Vendas");
    bar.show();
    QSignalSpy clicado(&bar, &ButtonBar::clicado);

    EXPECT_TRUE(bar.habilitado("RANKING"));
    bar.setHabilitado("RANKING", false);
    EXPECT_FALSE(bar.habilitado("RANKING"));
    clica(bar, "RANKING");
    EXPECT_EQ(clicado.count(), 0);

    bar.setVisivel("NOVAEMPRESA", false);
    EXPECT_FALSE(bar.visivel("NOVAEMPRESA"));
    QApplication::processEvents();  // the bar lays its buttons out on the next pass
    EXPECT_FALSE(bar.widgetForAction(bar.botao("NOVAEMPRESA"))->isVisible());
    bar.setVisivel("NOVAEMPRESA", true);
    EXPECT_TRUE(bar.visivel("NOVAEMPRESA"));

    bar.setCaption("RANKING", "Ranking");
    bar.setDica("RANKING", "Ranking de Vendas");
    EXPECT_EQ(bar.botao("RANKING")->text(), "Ranking");
    EXPECT_EQ(bar.botao("RANKING")->toolTip(), "Ranking de Vendas");

    // Unknown keys are ignored and read as disabled and hidden.
    bar.setHabilitado("NADA", true);
    EXPECT_FALSE(bar.habilitado("NADA"));
    EXPECT_FALSE(bar.visivel("NADA"));

    // Adding a key twice updates the one button instead of making a second.
    bar.adicionaBotao("RANKING", "Ranking Vendas");
    EXPECT_EQ(bar.chaves().count("RANKING"), 1);
    bar.setHabilitado("RANKING", true);
    clica(bar, "RANKING");
    EXPECT_EQ(clicado.count(), 1);
}
