#include "GuardaEstado.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/users/frmListaGruposKPZ.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "portal/users/frmUsuariosKPZ.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ListaGruposKPZ : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngCodigoDonoSessao = 1;
        lngDireitosUsuario = 65535;
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME, CODIGODONO) VALUES (1, 'Alfa Sul', 0), (2, 'alfa norte', 3), "
             "(3, 'Beta Sul', 3), (4, 'O''Brien', 0), (5, 'Azul', 5), (6, ' Gama ', 3)");
        exec("INSERT INTO Usuario (UserID, GroupID, UserPermission) VALUES (7, 1, ' 1 '), (7, 3, '0'), (7, 5, '2')");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        PortalTest::TearDown();
    }
    void exec(const char* sql)
    {
        ASSERT_TRUE(dbs.portal().execute(QString::fromUtf8(sql))) << dbs.portal().errors().join(u' ').toStdString();
    }
    frmListaGruposKPZ* abre(long usuario = 0, const QString& nome = QString())
    {
        auto* f = Forms::get<frmListaGruposKPZ>(QStringLiteral("frmListaGruposKPZ"));
        f->DefineUsuario(usuario, nome);
        f->BuscaGruposKPZ();  // what the activation does
        return f;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
    GuardaEstado estado;
};

TEST_F(ListaGruposKPZ, BuscaPorNomeComCuringa)
{
    auto* f = abre();
    const struct {
        const char* texto;
        QStringList nomes;
    } casos[] = {
        {"", {"Gama", "Alfa Sul", "alfa norte", "Azul", "Beta Sul", "O'Brien"}},
        {"alfa", {"alfa norte", "Alfa Sul"}},
        {"*sul", {"Alfa Sul", "Beta Sul"}},
        {"a*l", {"Alfa Sul", "Azul"}},
        {"o'b", {"O'Brien"}},
        {"x') OR (1=1", {}},
    };
    for (const auto& c : casos) {
        f->txtNomeGrupoKPZ->setText(QString::fromUtf8(c.texto));
        f->cmdBuscar->click();
        QStringList esperado = c.nomes;
        // Ordered by name as the database orders it; compare as sets where the collation decides.
        QStringList obtido = coluna(f->GridEX1, 1);
        std::sort(esperado.begin(), esperado.end());
        std::sort(obtido.begin(), obtido.end());
        EXPECT_EQ(obtido, esperado) << c.texto;
    }
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("BuscaGruposKPZ - Erro")));
    // Search mode: two columns, the wider name column.
    EXPECT_EQ(f->GridEX1->numeroColunas(), 2);
    EXPECT_EQ(f->GridEX1->modelo()->coluna(1).larguraTwips, 3030);
    EXPECT_TRUE(f->fraLocalizar->isVisibleTo(f));
    EXPECT_FALSE(f->fraUsuario->isVisibleTo(f));
}

TEST_F(ListaGruposKPZ, ModoUsuarioMostraDireitosEDonoRestringe)
{
    auto* f = abre(7, QStringLiteral("maria"));
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"Alfa Sul", "Azul", "Beta Sul"}));
    EXPECT_EQ(coluna(f->GridEX1, 2), (QStringList{"Sim", "Sim", "Não"}));
    EXPECT_EQ(f->GridEX1->modelo()->coluna(1).larguraTwips, 2370);
    EXPECT_EQ(f->lblNomeUsuario->text(), QStringLiteral("maria"));
    EXPECT_FALSE(f->fraLocalizar->isVisibleTo(f));

    // A franchise login sees only its groups, in both modes.
    lngCodigoDonoSessao = 3;
    f->BuscaGruposKPZ();
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"Beta Sul"}));
    f->DefineUsuario(0, QString());
    f->BuscaGruposKPZ();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 3);
    EXPECT_TRUE(f->SqlGrupos().contains(QStringLiteral("AND  (GRUPOS.CODIGODONO=3) ")));
    lngCodigoDonoSessao = 2;
    f->BuscaGruposKPZ();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 6);

    // A user without groups: an empty grid, and a double-click does nothing.
    f->DefineUsuario(8, QStringLiteral("joao"));
    f->BuscaGruposKPZ();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    emit f->GridEX1->abreLinha(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGrupoKPZ")));

    // A permission that is not a number: logged, empty grid.
    exec("UPDATE Usuario SET UserPermission=NULL WHERE GroupID=3");
    f->DefineUsuario(7, QStringLiteral("maria"));
    f->BuscaGruposKPZ();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmListaGruposKPZ.BuscaGruposKPZ - Erro: ")));
}

// A user's permission as its column holds it (UserPermission, VARCHAR(10)): a whole number, blanks
// around it included, is read; letters, blanks alone, Null or a number too wide for a permission refuse
// the user's groups whole, as the group list's reading asks, and the user is told.
TEST_F(ListaGruposKPZ, APermissionThatIsNoNumberRefusesTheUsersGroupsAndIsTold)
{
    auto* f = abre();
    const struct {
        const char* permissao; // nullptr: Null
        int linhas;
    } casos[] = {{" 2 ", 3}, {"-1", 3}, {"abc", 0}, {"   ", 0}, {nullptr, 0}, {"9999999999", 0}};
    for (const auto& c : casos) {
        exec(("UPDATE Usuario SET UserPermission=" + (c.permissao ? "'" + std::string(c.permissao) + "'" : std::string("NULL"))
              + " WHERE GroupID=3")
                 .c_str());
        mensagens::clear();
        f->DefineUsuario(7, QStringLiteral("maria"));
        f->BuscaGruposKPZ();
        EXPECT_EQ(f->GridEX1->numeroRegistros(), c.linhas) << (c.permissao ? c.permissao : "Null");
        EXPECT_EQ(mensagens::shown().size(), c.linhas == 0 ? 1 : 0) << (c.permissao ? c.permissao : "Null");
    }
}

TEST_F(ListaGruposKPZ, DuploCliqueAbreOGrupoDaLinhaEVoltaAtualizada)
{
    auto* f = abre();
    f->show();
    f->GridEX1->clicaCabecalho(0);
    f->GridEX1->clicaCabecalho(0);  // "Código" descending: 6, 5, 4, ...
    long aberto = -1;
    QString titulo;
    mensagens::onNextModal(QStringLiteral("frmGrupoKPZ"), [&](QDialog* d) {
        auto* r = qobject_cast<frmGrupoKPZ*>(d);
        aberto = r->IDGrupo();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        titulo = r->lblTitulo->text();
        // Meanwhile a group is renamed; the list shows it when the report closes.
        EXPECT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE GRUPOS SET GROUPSNAME='Azulão' WHERE GROUPSID=5")));
        d->close();
    });
    f->txtNomeGrupoKPZ->setText(QStringLiteral("a"));
    f->GridEX1->setLinhaAtual(1);
    emit f->GridEX1->abreLinha(f->GridEX1->registroAtual());
    EXPECT_EQ(aberto, 5);
    EXPECT_EQ(titulo, QStringLiteral("Estatísticas (Véspera)"));
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGrupoKPZ")));
    // The activation on the way back reads the list with the text now in the box.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(coluna(f->GridEX1, 1).contains(QStringLiteral("Azulão")));
    EXPECT_FALSE(coluna(f->GridEX1, 1).contains(QStringLiteral("Beta Sul")));
}

// The group report asked for again from inside its own road (list -> report -> "Usuários com acesso" ->
// a user -> "&Grupos" -> another group) opens nothing and says why: the report stays open on its own
// group, and closes when its user closes it. The user's editor asked for again from the report's users
// list, on the road that began at the users list, is left the same way.
TEST_F(ListaGruposKPZ, AWindowAskedForAgainFromItsOwnRoadOpensNothingAndSaysWhy)
{
    exec("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType) VALUES (7, 'maria', 'x', 4)");
    const auto indice = [](const QVector<long>& chaves, long chave) { return int(chaves.indexOf(chave)); };
    const auto grupos = [](frmListaGruposKPZ* g) {
        QVector<long> r;
        for (const GrupoPortal& x : g->Grupos())
            r << x.CodigoGrupo;
        return r;
    };
    const QString jaAberta = QString::fromUtf8("A janela \"%1\" já está aberta: feche-a antes de abri-la de novo.");

    // From the menu's group list.
    auto* f = abre();
    f->show();
    QStringList avisos;
    long grupoNoFim = -1;
    int relatoriosAbertos = 0;
    mensagens::onNextModal(QStringLiteral("frmGrupoKPZ"), [&](QDialog* d) {
        ++relatoriosAbertos;
        auto* r = qobject_cast<frmGrupoKPZ*>(d);
        mensagens::onNextModal(QStringLiteral("frmListaUsersKPZ"), [&](QDialog* du) {
            auto* u = qobject_cast<frmListaUsersKPZ*>(du);
            ASSERT_TRUE(QTest::qWaitFor([u] { return !u->Usuarios().isEmpty(); }));
            mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog* de) {
                mensagens::onNextModal(QStringLiteral("frmListaGruposKPZModal"), [&](QDialog* dg) {
                    auto* g = qobject_cast<frmListaGruposKPZ*>(dg);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return grupos(g).contains(3); }));
                    mensagens::clear();
                    mensagens::onNextModal(QStringLiteral("frmGrupoKPZ"), [&](QDialog* outro) {
                        ++relatoriosAbertos;
                        outro->close();
                    });
                    emit g->GridEX1->abreLinha(indice(grupos(g), 3));
                    EXPECT_EQ(mensagens::pendingModals(), 1); // no second report was shown
                    for (const auto& m : mensagens::shown())
                        avisos << m.prompt;
                    // Nor is a second window of a list already open on this road handed anything.
                    mensagens::clear();
                    EXPECT_EQ(frmListaGruposKPZ::JanelaModal(), nullptr);
                    EXPECT_EQ(mensagens::last().prompt, jaAberta.arg(dg->windowTitle()));
                    mensagens::clear();
                    EXPECT_EQ(r->IDGrupo(), 1);
                    EXPECT_TRUE(r->isVisible());
                    dg->close();
                });
                QTest::mouseClick(qobject_cast<frmUsuariosKPZ*>(de)->cmdGruposKPZ, Qt::LeftButton);
                de->close();
            });
            u->ExibeFormUsuario(7);
            du->close();
        });
        r->mnuUsuariosAcesso->trigger();
        grupoNoFim = r->IDGrupo();
        EXPECT_TRUE(r->isVisible());
        d->close();
    });
    emit f->GridEX1->abreLinha(indice(grupos(f), 1));
    EXPECT_EQ(relatoriosAbertos, 1);
    EXPECT_EQ(avisos, QStringList{jaAberta.arg(QStringLiteral("Relatório por Grupo de Pontos"))});
    EXPECT_EQ(grupoNoFim, 1);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGrupoKPZ")));
    Forms::unloadAll();

    // From the menu's users list: the editor open at the road's start is not handed another user.
    exec("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType) VALUES (8, 'rui', 'x', 4)");
    exec("INSERT INTO Usuario (UserID, GroupID, UserPermission) VALUES (8, 1, '1')");
    auto* usuarios = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
    usuarios->show();
    avisos.clear();
    long usuarioNoFim = -1;
    int editoresAbertos = 0;
    mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog* de) {
        ++editoresAbertos;
        auto* e = qobject_cast<frmUsuariosKPZ*>(de);
        mensagens::onNextModal(QStringLiteral("frmListaGruposKPZ"), [&](QDialog* dg) {
            auto* g = qobject_cast<frmListaGruposKPZ*>(dg);
            ASSERT_TRUE(QTest::qWaitFor([&] { return grupos(g).contains(1); }));
            mensagens::onNextModal(QStringLiteral("frmGrupoKPZ"), [&](QDialog* d) {
                mensagens::onNextModal(QStringLiteral("frmListaUsersKPZModal"), [&](QDialog* du) {
                    auto* u = qobject_cast<frmListaUsersKPZ*>(du);
                    ASSERT_TRUE(QTest::qWaitFor([u] { return u->Usuarios().size() == 2; }));
                    // The second window is a whole list of its own, the group's members in its grid.
                    QStringList nomes;
                    for (int i : u->GridEX1->modelo()->registrosEmOrdem())
                        nomes << u->GridEX1->modelo()->texto(i, 1);
                    EXPECT_EQ(nomes, (QStringList{QStringLiteral("maria"), QStringLiteral("rui")}));
                    mensagens::clear();
                    mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog* outro) {
                        ++editoresAbertos;
                        outro->close();
                    });
                    u->ExibeFormUsuario(8);
                    EXPECT_EQ(mensagens::pendingModals(), 1); // no second editor was shown
                    for (const auto& m : mensagens::shown())
                        avisos << m.prompt;
                    EXPECT_EQ(e->txtNomeUsuario->text(), QStringLiteral("maria"));
                    // Nor is a second window of a list already open on this road handed anything.
                    mensagens::clear();
                    EXPECT_EQ(frmListaUsersKPZ::JanelaModal(), nullptr);
                    EXPECT_EQ(mensagens::last().prompt, jaAberta.arg(du->windowTitle()));
                    du->close();
                });
                qobject_cast<frmGrupoKPZ*>(d)->mnuUsuariosAcesso->trigger();
                d->close();
            });
            emit g->GridEX1->abreLinha(indice(grupos(g), 1));
            dg->close();
        });
        QTest::mouseClick(e->cmdGruposKPZ, Qt::LeftButton);
        usuarioNoFim = e->txtNomeUsuario->text() == QStringLiteral("maria") ? 7 : 0;
        EXPECT_TRUE(e->isVisible());
        de->close();
    });
    usuarios->ExibeFormUsuario(7);
    EXPECT_EQ(editoresAbertos, 1);
    EXPECT_EQ(avisos, QStringList{jaAberta.arg(QStringLiteral("Dados do Usuário Zentrova"))});
    EXPECT_EQ(usuarioNoFim, 7);
}

TEST_F(ListaGruposKPZ, ExportaEFalhaSemPortal)
{
    auto* f = abre();
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("GRUPOS_*.csv")}).size(), 1);

    tiraPortal(Queda::Fechada);
    f->BuscaGruposKPZ();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmListaGruposKPZ.BuscaGruposKPZ - Erro: ")));
}

TEST_F(ListaGruposKPZ, MenuEntregaOModoBuscaComoOMenuChama)
{
    // The main menu hands the list its mode by name, as it does with any window it prepares.
    auto* f = Forms::get<frmListaGruposKPZ>(QStringLiteral("frmListaGruposKPZ"));
    f->DefineUsuario(7, QStringLiteral("maria"));
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "DefineUsuario", Qt::DirectConnection, Q_ARG(long, 0L),
                                          Q_ARG(QString, QString())));
    EXPECT_EQ(f->IDUsuarioWeb(), 0);
    EXPECT_TRUE(f->fraLocalizar->isVisibleTo(f));
    EXPECT_FALSE(f->fraUsuario->isVisibleTo(f));
}

} // namespace
