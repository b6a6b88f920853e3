#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "Despejo.h"
#include "OutraEstacao.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/grid/ButtonBar.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "shell/frmDireitos.h"
#include "shell/frmListaUsers.h"
#include "shell/frmUsuarios.h"
#include "shell/modDireitos.h"
#include "shell/modLogin.h"
#include "shell/modSenha.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Linha {
    QString nome, senha, email, pasta;
    long direitos = 0, admin = 0, empresa = 0, status = 1;
};

// A business database with users of several franchises, a portal with franchises, and the user list
// opened as the main menu opens it.
class Usuarios : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngCodigoDonoSessao = 1;
        lngDireitosUsuario = 65535;
        strPathOfertas = QStringLiteral("  C:\\Ofertas\\Padrao ");
        portal("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (2, 'QVR Matriz', 1)");
        portal("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Alfa Telemetria', 1)");
        portal("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (5, 'Gama Medicao', 0)");
        insere("CARLOS", "carlos", "segredo", 65535, 1, 2, "carlos@qvr.com", "\\\\servidor\\ofertas", 1);
        insere("ANA", "ana", "abc", 8, 0, 3, "ana@alfa.com", "", 1);
        insere("BRUNO", "bruno", "xyz", 8, 0, 3, "", "", 1);
        insere("DEMITIDO", "demitido", "1", 8, 0, 0, "", "", 0);
        insere("ELISA", "elisa", "e", 8, 0, 9, "", "", 1);
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmListaUsers"));
        PastaProgramaTest::TearDown();
    }
    void portal(const char* sql)
    {
        ASSERT_TRUE(dbs.portal().execute(QString::fromUtf8(sql))) << dbs.portal().errors().join(u' ').toStdString();
    }
    void insere(const char* nome, const char* nomeDigest, const char* senha, long direitos, int admin, long empresa,
                const char* email, const char* pasta, int status)
    {
        const QString sql =
            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, Administrador, AUT_Email, "
                           "CodigoEmpresa, AUT_Status, Path_Ofertas) VALUES ('%1', '%2', %3, %4, '%5', %6, %7, '%8')")
                .arg(QString::fromUtf8(nome), KPZ_MD5(QString::fromUtf8(nomeDigest), QString::fromUtf8(senha)))
                .arg(direitos)
                .arg(admin)
                .arg(QString::fromUtf8(email))
                .arg(empresa)
                .arg(status)
                .arg(QString::fromUtf8(pasta));
        ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString();
    }
    Linha linha(long id)
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_AUTORES WHERE IDAutor=") + QString::number(id));
        Linha l;
        if (rs->eof())
            return l;
        l.nome = rs->field(QStringLiteral("AUT_Nome")).toString();
        l.senha = rs->field(QStringLiteral("Senha_User")).toString();
        l.email = rs->field(QStringLiteral("AUT_Email")).toString();
        l.pasta = rs->field(QStringLiteral("Path_Ofertas")).toString();
        l.direitos = long(rs->field(QStringLiteral("Direitos_User")).toLong());
        l.admin = long(rs->field(QStringLiteral("Administrador")).toLong());
        l.empresa = long(rs->field(QStringLiteral("CodigoEmpresa")).toLong());
        l.status = long(rs->field(QStringLiteral("AUT_STATUS")).toLong());
        return l;
    }
    long idDe(const QString& nome)
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT IDAutor FROM QVR_AUTORES WHERE AUT_Nome=") +
                                               QStringLiteral("'") + nome + QStringLiteral("'"));
        return rs->eof() ? 0 : long(rs->field(0).toLong());
    }

    // Opens the list as the main menu does and waits until it was activated (and so filled).
    frmListaUsers* abreLista(db::ConnectionPtr conexao = nullptr)
    {
        auto* f = Forms::get<frmListaUsers>(QStringLiteral("frmListaUsers"));
        f->RecebeConexaoBD(conexao ? conexao : cnLocal);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // Opens the editor from the list: on the user named `quem`, or on a new user for "".
    static std::function<void()> escolhe(frmListaUsers* f, const char* quem)
    {
        return [f, quem] {
            if (*quem)
                clica(f, QLatin1String(quem), true);
            else
                botao(f, "NOVOPROD");
        };
    }
    static QStringList nomes(frmListaUsers* f)
    {
        QStringList n;
        auto* m = f->GridEX1->modelo();
        for (int r = 0; r < m->rowCount(); ++r)
            n << m->index(r, 1).data().toString();
        return n;
    }
    static int linhaDe(frmListaUsers* f, const QString& nome)
    {
        auto* m = f->GridEX1->modelo();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == nome)
                return r;
        return -1;
    }
    static void clica(frmListaUsers* f, const QString& nome, bool duplo = false)
    {
        const int r = linhaDe(f, nome);
        ASSERT_GE(r, 0) << nome.toStdString();
        QTableView* v = f->GridEX1->view();
        const QRect ret = v->visualRect(v->model()->index(r, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ret.center());
        if (duplo)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ret.center());
    }
    static void botao(frmListaUsers* f, const char* chave)
    {
        QAction* a = f->ButtonBar1->botao(QLatin1String(chave));
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    // Runs `acao` on the user editor when it opens; true when it opened.
    static bool noEditor(const std::function<void(frmUsuarios*)>& acao, const std::function<void()>& abre)
    {
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmUsuarios"), [&](QDialog* d) {
            abriu = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d)); // as a person sees it: activated
            acao(qobject_cast<frmUsuarios*>(d));
        });
        abre();
        if (!abriu)
            mensagens::clear();
        return abriu;
    }
    static void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        // QTest types only Latin-1 keys; other text arrives as an input method gives it.
        if (QString::fromLatin1(texto.toLatin1()) == texto)
            QTest::keyClicks(caixa, texto);
        else
            caixa->insert(texto);
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

} // namespace

TEST_F(Usuarios, ListShowsActiveUsersOfTheSessionOwner)
{
    const struct {
        long dono;
        QStringList nomes;
    } casos[] = {
        {1, {"ANA", "BRUNO", "CARLOS", "ELISA"}},
        {2, {"ANA", "BRUNO", "CARLOS", "ELISA"}},
        {3, {"ANA", "BRUNO"}},
        {9, {"ELISA"}},
        {5, {}},
    };
    for (const auto& c : casos) {
        lngCodigoDonoSessao = c.dono;
        auto* f = abreLista();
        EXPECT_EQ(nomes(f), c.nomes) << c.dono;
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
    lngCodigoDonoSessao = 1;
    auto* f = abreLista();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Usuários"));
    EXPECT_EQ(f->GridEX1->caption(0), QStringLiteral("Código"));
    EXPECT_EQ(f->GridEX1->caption(1), QStringLiteral("Nome do Usuário"));
    EXPECT_EQ(f->GridEX1->modelo()->index(0, 0).data().toString(), QString::number(idDe(QStringLiteral("ANA"))));
    EXPECT_EQ(f->ButtonBar1->chaves(), (QStringList{"NOVOPROD", "EXCLUIRPROD"}));

    // A double-click on an empty grid opens nothing.
    Forms::unload(QStringLiteral("frmListaUsers"));
    lngCodigoDonoSessao = 5;
    f = abreLista();
    QTest::mouseDClick(f->GridEX1->view()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUsuarios")));
}

TEST_F(Usuarios, NewUserIsStoredActiveWithTheDigestOfTheLowerCaseNameAndPassword)
{
    auto* f = abreLista();
    const bool abriu = noEditor(
        [&](frmUsuarios* e) {
            EXPECT_EQ(e->txtPathOfertas->text(), QStringLiteral("c:\\ofertas\\padrao"));
            EXPECT_EQ(e->cboLogotipo->count(), 3);
            EXPECT_EQ(e->cboLogotipo->currentIndex(), -1);
            EXPECT_TRUE(e->cboLogotipo->isVisible());
            digita(e->txtNomeUsuario, QStringLiteral("  Maria d'Ávila "));
            digita(e->txtEmail, QStringLiteral(" Maria@QVR.com "));
            digita(e->txtSenhaUsuario, QStringLiteral(" SeGredo "));
            digita(e->txtDireitosUsuario, QStringLiteral("1030"));
            e->cboLogotipo->setCurrentIndex(e->cboLogotipo->findText(QStringLiteral("Gama Medicao")));
            e->chkAdmin->setChecked(true);
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { botao(f, "NOVOPROD"); });
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    const long id = idDe(QStringLiteral("MARIA D''ÁVILA"));
    ASSERT_GT(id, 0);
    const Linha l = linha(id);
    EXPECT_EQ(l.senha, KPZ_MD5(QStringLiteral("maria d'ávila"), QStringLiteral("segredo")));
    EXPECT_EQ(l.email, QStringLiteral("Maria@QVR.com"));
    EXPECT_EQ(l.direitos, 1030);
    EXPECT_EQ(l.admin, 1);
    EXPECT_EQ(l.empresa, 5);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.pasta, QStringLiteral("c:\\ofertas\\padrao"));
    // The list shows the new user at once.
    EXPECT_TRUE(nomes(f).contains(QStringLiteral("MARIA D'ÁVILA")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUsuarios")));
}

TEST_F(Usuarios, NewUserNeedsAPassword)
{
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtNomeUsuario, QStringLiteral("Sem Senha"));
            digita(e->txtSenhaUsuario, QStringLiteral("   "));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(e->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Digite a senha do usuário !!!"));
            QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
        },
        [&] { botao(f, "NOVOPROD"); }));
    EXPECT_EQ(idDe(QStringLiteral("SEM SENHA")), 0);
}

TEST_F(Usuarios, EditingKeepsThePasswordUnlessANewOneIsTyped)
{
    const long id = idDe(QStringLiteral("ANA"));
    const QString digestAntigo = linha(id).senha;
    const struct {
        bool entra;          // the password box was entered
        const char* senha;   // what was typed there
        bool trocaSenha;
    } casos[] = {{false, "", false}, {true, "", false}, {true, "   ", false}, {true, " NovaSenha ", true}};
    for (const auto& c : casos) {
        auto* f = abreLista();
        const bool abriu = noEditor(
            [&](frmUsuarios* e) {
                EXPECT_EQ(e->txtCodigoUser->text(), QString::number(id));
                EXPECT_EQ(e->txtNomeUsuario->text().toUpper(), QStringLiteral("ANA"));
                EXPECT_EQ(e->txtSenhaUsuario->text(), QString(32, u'*'));
                EXPECT_EQ(e->cboLogotipo->currentText(), QStringLiteral("Alfa Telemetria"));
                EXPECT_EQ(e->txtDireitosUsuario->text(), QStringLiteral("8"));
                digita(e->txtNomeUsuario, QStringLiteral(" ana "));
                if (c.entra)
                    digita(e->txtSenhaUsuario, QString::fromUtf8(c.senha));
                digita(e->txtPathOfertas, QStringLiteral("   "));
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            },
            [&] { clica(f, QStringLiteral("ANA"), true); });
        ASSERT_TRUE(abriu);
        const Linha l = linha(id);
        EXPECT_EQ(l.nome, QStringLiteral("ANA"));   // trimmed, in upper case as a new user's
        EXPECT_EQ(l.senha, c.trocaSenha ? KPZ_MD5(QStringLiteral("ana"), QStringLiteral("novasenha")) : digestAntigo)
            << c.senha;
        EXPECT_EQ(l.pasta, QString());                   // an empty box leaves the folder as it was
        EXPECT_EQ(l.empresa, 3);
        EXPECT_EQ(l.email, QStringLiteral("ana@alfa.com"));
        Forms::unload(QStringLiteral("frmListaUsers"));
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_Nome='ANA', Senha_User='") + digestAntigo +
                               QStringLiteral("' WHERE IDAutor=") + QString::number(id)));
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Usuarios, TheEditorRefusesWhatWouldMakeAUserUnusable)
{
    const QString alfabeto = QString::fromUtf8("密码密码");
    const struct {
        const char* caso;
        const char* quem;     // "" for a new user
        QString nome;
        QString senha;        // typed into the password box ("" leaves it alone)
        QString direitos;
        QString mensagem;
        const char* foco;
    } casos[] = {
        {"nome em branco", "", QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("1"),
         QString::fromUtf8("Digite o nome do usuário !!!"), "txtNomeUsuario"},
        {"nome repetido", "", QStringLiteral(" bruno "), QStringLiteral("x"), QStringLiteral("1"),
         QString::fromUtf8("Já existe um usuário com este nome !!!"), "txtNomeUsuario"},
        {"nome de outro", "ANA", QStringLiteral("Bruno"), QStringLiteral("x"), QStringLiteral("8"),
         QString::fromUtf8("Já existe um usuário com este nome !!!"), "txtNomeUsuario"},
        {"direitos com letras", "", QStringLiteral("Novo"), QStringLiteral("x"), QStringLiteral("12a"),
         QString::fromUtf8("Os direitos devem ser um número inteiro de 0 a 65535 !!!"), "txtDireitosUsuario"},
        {"direitos fracionarios", "ANA", QStringLiteral("Ana"), QString(), QStringLiteral("1,5"),
         QString::fromUtf8("Os direitos devem ser um número inteiro de 0 a 65535 !!!"), "txtDireitosUsuario"},
        {"direitos negativos", "ANA", QStringLiteral("Ana"), QString(), QStringLiteral("-1"),
         QString::fromUtf8("Os direitos devem ser um número inteiro de 0 a 65535 !!!"), "txtDireitosUsuario"},
        {"direitos demais", "ANA", QStringLiteral("Ana"), QString(), QStringLiteral("65536"),
         QString::fromUtf8("Os direitos devem ser um número inteiro de 0 a 65535 !!!"), "txtDireitosUsuario"},
        {"direitos vazios", "ANA", QStringLiteral("Ana"), QString(), QStringLiteral(" "),
         QString::fromUtf8("Os direitos devem ser um número inteiro de 0 a 65535 !!!"), "txtDireitosUsuario"},
        {"senha fora do digest", "", QStringLiteral("Novo"), alfabeto, QStringLiteral("1"),
         QString::fromUtf8(kMsgCaracteresForaDoDigest), "txtSenhaUsuario"},
        {"nova senha fora do digest", "ANA", QStringLiteral("Ana"), alfabeto, QStringLiteral("8"),
         QString::fromUtf8(kMsgCaracteresForaDoDigest), "txtSenhaUsuario"},
        {"nome fora do digest", "", alfabeto, QStringLiteral("x"), QStringLiteral("1"),
         QString::fromUtf8(kMsgCaracteresForaDoDigest), "txtNomeUsuario"},
        {"renomeado sem senha", "ANA", QStringLiteral("Ana Lima"), QString(), QStringLiteral("8"),
         QString::fromUtf8("Ao mudar o nome do usuário, digite a senha novamente !!!"), "txtSenhaUsuario"},
    };
    const int usuariosAntes = int(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES"))->field(0).toLong());
    const Linha ana = linha(idDe(QStringLiteral("ANA")));
    for (const auto& c : casos) {
        mensagens::clear();
        auto* f = abreLista();
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                digita(e->txtNomeUsuario, c.nome);
                if (!c.senha.isEmpty())
                    digita(e->txtSenhaUsuario, c.senha);
                digita(e->txtDireitosUsuario, c.direitos);
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                EXPECT_TRUE(e->isVisible()) << c.caso;
                ASSERT_EQ(mensagens::shown().size(), 1) << c.caso;
                EXPECT_EQ(mensagens::last().prompt, c.mensagem) << c.caso;
                EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), QLatin1String(c.foco)) << c.caso;
                QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
            },
            escolhe(f, c.quem)))
            << c.caso;
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES"))->field(0).toLong(), usuariosAntes);
    const Linha depois = linha(idDe(QStringLiteral("ANA")));
    EXPECT_EQ(depois.nome, ana.nome);
    EXPECT_EQ(depois.senha, ana.senha);
    EXPECT_EQ(depois.direitos, ana.direitos);
}

// Another workstation stores a user between the start of a user save and its write (as the save begins
// its transaction, or writes where it opens none): the name is tested in the transaction that writes, so the name typed, stored there
// meanwhile in any letter case, refuses the save as today for a new user and for a renamed one (the
// message, the name selected, the editor up, nothing written); another name stored meanwhile lets the
// save go through beside it. The users already there stay as they were.
TEST_F(Usuarios, ANameAnotherWorkstationStoresWhileTheSaveRunsRefusesIt)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* caso;
        const char* quem; // "" for a new user
        const char* nome;
        const char* daOutra;
    } casos[] = {
        {"a new user, the same name", "", "Fabio", "FABIO"},
        {"a renamed user, the same name", "BRUNO", "Gil", "gil"},
        {"a new user, another name", "", "Helena", "HELIO"},
        {"a renamed user, another name", "BRUNO", "Igor", "IVO"},
    };
    const QString todos = QStringLiteral("SELECT * FROM QVR_AUTORES ORDER BY IDAutor");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nome = QString::fromLatin1(c.nome);
        const QString daOutra = QString::fromLatin1(c.daOutra);
        const bool recusa = nome.toUpper() == daOutra.toUpper();
        const QString antes = despejo(dbs.business(), todos);
        const long bruno = idDe(QStringLiteral("BRUNO"));
        const Linha brunoAntes = linha(bruno);
        const auto com = [&](const QString& n) {
            return dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES WHERE UPPER(AUT_Nome)=UPPER(%1)").arg(SqlQuote(n)))
                ->field(0)
                .toLong();
        };
        mensagens::clear();
        auto* f = abreLista();
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                digita(e->txtNomeUsuario, nome);
                digita(e->txtSenhaUsuario, QStringLiteral("senha1"));
                if (!*c.quem)
                    digita(e->txtDireitosUsuario, QStringLiteral("8"));
                GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("INSERT INTO QVR_AUTORES"), QStringLiteral("UPDATE QVR_AUTORES")},
                            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Direitos_User, AUT_STATUS) VALUES (%1, 8, 1)").arg(SqlQuote(daOutra)),
                            [&] { QTest::mouseClick(e->cmdSalvar, Qt::LeftButton); });
                if (!recusa) {
                    EXPECT_TRUE(GravadaSemAviso(e));
                    return;
                }
                EXPECT_TRUE(RecusadaCom(e, QString::fromUtf8("Já existe um usuário com este nome !!!")));
                EXPECT_EQ(e->focusWidget(), e->txtNomeUsuario);
                EXPECT_EQ(e->txtNomeUsuario->selectedText(), nome);
                QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
            },
            escolhe(f, c.quem)));
        Forms::unload(QStringLiteral("frmListaUsers"));
        EXPECT_EQ(com(daOutra), 1);
        EXPECT_EQ(com(nome), 1);
        if (recusa) {
            EXPECT_TRUE(despejo(dbs.business(), todos).startsWith(antes));
        } else if (*c.quem) {
            EXPECT_EQ(linha(bruno).nome, nome.toUpper());
            // Renamed back for the next case, as the fixture made him.
            ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_Nome='BRUNO', Senha_User=%1 WHERE IDAutor=%2")
                                                   .arg(SqlQuote(brunoAntes.senha))
                                                   .arg(bruno)));
        } else {
            EXPECT_EQ(linha(idDe(nome.toUpper())).status, 1);
        }
    }
}

TEST_F(Usuarios, ARenamedUserLogsInWithTheNewNameAndPassword)
{
    const long id = idDe(QStringLiteral("ANA"));
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtNomeUsuario, QStringLiteral("Ana Lima"));
            digita(e->txtSenhaUsuario, QStringLiteral("nova"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("ANA"), true); }));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(linha(id).nome, QStringLiteral("ANA LIMA"));
    long direitos = 0;
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("ana lima"), QStringLiteral("nova"), direitos), id);
    // A deleted user's name is free again.
    Forms::unload(QStringLiteral("frmListaUsers"));
    f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtNomeUsuario, QStringLiteral("Demitido"));
            digita(e->txtSenhaUsuario, QStringLiteral("d"));
            digita(e->txtDireitosUsuario, QStringLiteral("0"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { botao(f, "NOVOPROD"); }));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Usuarios, ABlankOffersBoxKeepsTheStoredFolder)
{
    const long carlos = idDe(QStringLiteral("CARLOS"));
    ASSERT_EQ(linha(carlos).pasta, QStringLiteral("\\\\servidor\\ofertas"));
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtPathOfertas, QStringLiteral("   "));
            digita(e->txtEmail, QStringLiteral("carlos@novo.com"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_EQ(linha(carlos).email, QStringLiteral("carlos@novo.com"));
    EXPECT_EQ(linha(carlos).pasta, QStringLiteral("\\\\servidor\\ofertas"));
}

// An offers folder is as long as its column holds: the installation's folder a new user starts with,
// and a user's stored folder he edits, are stored whole, never cut at the box's end.
TEST_F(Usuarios, AnOffersFolderLongerThanFiftyCharactersIsKeptWhole)
{
    const QString longa = QStringLiteral("\\\\arquivos.empresa.local\\comercial\\propostas\\ofertas de telemetria\\2024");
    ASSERT_GT(longa.size(), 50);
    strPathOfertas = longa;
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            EXPECT_EQ(e->txtPathOfertas->text(), longa);
            digita(e->txtNomeUsuario, QStringLiteral("Paula"));
            digita(e->txtSenhaUsuario, QStringLiteral("p"));
            digita(e->txtDireitosUsuario, QStringLiteral("8"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        },
        [&] { botao(f, "NOVOPROD"); }));
    const long paula = idDe(QStringLiteral("PAULA"));
    ASSERT_GT(paula, 0);
    EXPECT_EQ(linha(paula).pasta, longa);

    // Her folder edited at its end keeps the rest.
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            EXPECT_EQ(e->txtPathOfertas->text(), longa);
            e->txtPathOfertas->setFocus();
            e->txtPathOfertas->end(false);
            QTest::keyClicks(e->txtPathOfertas, QStringLiteral("\\a"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        },
        [&] { clica(f, QStringLiteral("PAULA"), true); }));
    EXPECT_EQ(linha(paula).pasta, longa + QStringLiteral("\\a"));
}

TEST_F(Usuarios, FranchiseOfTheSavedUser)
{
    const long carlos = idDe(QStringLiteral("CARLOS"));
    const long elisa = idDe(QStringLiteral("ELISA"));
    const long ana = idDe(QStringLiteral("ANA"));
    const struct {
        const char* caso;
        long dono;
        bool comPortal;
        long id;
        long esperado;
    } casos[] = {
        {"listed franchise kept", 1, true, carlos, 2},
        {"franchise not listed: none", 1, true, elisa, 0},
        {"portal down: stored code kept", 1, false, elisa, 9},
        {"portal down: stored code kept (2)", 2, false, carlos, 2},
        {"franchise session: its own code", 3, true, ana, 3},
    };
    for (const auto& c : casos) {
        if (!c.comPortal) {
            cnWeb.reset();
            bolConectadoWeb = false;
        } else {
            cnWeb = std::shared_ptr<db::Connection>(&dbs.portal(), [](db::Connection*) {});
            bolConectadoWeb = true;
        }
        lngCodigoDonoSessao = 1;    // the list shows everybody; the editor looks at the session's owner
        auto* f = abreLista();
        const QString nome = c.id == carlos ? QStringLiteral("CARLOS") : c.id == ana ? QStringLiteral("ANA") : QStringLiteral("ELISA");
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                EXPECT_EQ(e->cboLogotipo->isVisible(), c.dono <= 2) << c.caso;
                EXPECT_EQ(e->lblEmpresa->isVisible(), c.dono <= 2) << c.caso;
                // The stored franchise is selected when listed; otherwise nothing is.
                EXPECT_EQ(e->cboLogotipo->currentIndex() >= 0, c.comPortal && c.id != elisa) << c.caso;
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            },
            [&] {
                lngCodigoDonoSessao = c.dono;
                clica(f, nome, true);
            }))
            << c.caso;
        EXPECT_EQ(linha(c.id).empresa, c.esperado) << c.caso;
        Forms::unload(QStringLiteral("frmListaUsers"));
        lngCodigoDonoSessao = 1;
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=9 WHERE IDAutor=") +
                                           QString::number(elisa)));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=2 WHERE IDAutor=") +
                                           QString::number(carlos)));
    }
}

// A franchise list the connected portal could not give is told when the editor opens, its user shown
// with no franchise chosen; the save keeps his stored franchise, and the other users stay as they are.
TEST_F(Usuarios, AFranchiseListThePortalCouldNotGiveIsToldAndTheStoredFranchiseKept)
{
    cnWeb = std::shared_ptr<db::Connection>(&dbs.portal(), [](db::Connection*) {});
    bolConectadoWeb = true;
    const long carlos = idDe(QStringLiteral("CARLOS"));
    const long ana = idDe(QStringLiteral("ANA"));
    const Linha anaAntes = linha(ana);
    auto* f = abreLista();
    mensagens::clear();
    LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM Franquias ORDER BY NomeFranquia"), {QStringLiteral("Franquias")});
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            EXPECT_TRUE(negada.recusou());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler as franquias no portal: a franquia do "
                                                                  "usuário não é mostrada e não pode ser mudada."));
            EXPECT_EQ(e->cboLogotipo->currentIndex(), -1);
            digita(e->txtEmail, QStringLiteral("carlos@novo.com"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_EQ(linha(carlos).email, QStringLiteral("carlos@novo.com"));
    EXPECT_EQ(linha(carlos).empresa, 2);
    EXPECT_EQ(linha(ana).email, anaAntes.email);
    EXPECT_EQ(linha(ana).empresa, anaAntes.empresa);
}

// The franchise a user chose is stored, the first of the list too; one nobody chose in this editor is
// left as another workstation set it meanwhile.
TEST_F(Usuarios, AChosenFranchiseIsStoredAndAnUnchosenOneIsLeftToTheOtherWorkstation)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long carlos = idDe(QStringLiteral("CARLOS"));
    const long ana = idDe(QStringLiteral("ANA"));
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            ASSERT_EQ(e->cboLogotipo->itemText(0), QStringLiteral("Alfa Telemetria"));
            e->cboLogotipo->setCurrentIndex(0);
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_EQ(linha(carlos).empresa, 3);
    // ANA's franchise is the first of the list; another workstation moves her to another one while this
    // editor changes her e-mail.
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            ASSERT_EQ(e->cboLogotipo->currentIndex(), 0);
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=2 WHERE IDAutor=") + QString::number(ana)));
            digita(e->txtEmail, QStringLiteral("ana@nova.com"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("ANA"), true); }));
    EXPECT_EQ(linha(ana).email, QStringLiteral("ana@nova.com"));
    EXPECT_EQ(linha(ana).empresa, 2);
    EXPECT_EQ(linha(carlos).empresa, 3);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
}

// A franchise's login deletes and writes only its franchise's users: one the head office moved to
// another franchise while the list or the editor was open is neither deleted, nor written, nor pulled
// back into the franchise, and the user is told once; the head office's login (owner 1 or 2) still
// deletes and writes her, leaving her franchise as the other workstation set it. The franchise's other
// user is left alone.
TEST_F(Usuarios, AUserTheHeadOfficeMovedToAnotherFranchiseIsLeftToIt)
{
    const struct {
        const char* caso;
        long dono;
        bool exclui;
        const char* aviso; // nullptr: the action goes through
        long status;
        const char* email;
    } casos[] = {
        {"franchise: delete", 3, true, "Este usuário foi transferido para outra franquia por outro usuário: nada foi excluído.", 1, "ana@alfa.com"},
        {"franchise: save", 3, false, "Este usuário foi transferido para outra franquia por outro usuário: nada foi gravado.", 1, "ana@alfa.com"},
        {"head office: delete", 2, true, nullptr, 0, "ana@alfa.com"},
        {"head office: save", 1, false, nullptr, 1, "ana@nova.com"},
    };
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long ana = idDe(QStringLiteral("ANA"));
    const long bruno = idDe(QStringLiteral("BRUNO"));
    const Linha brunoAntes = linha(bruno);
    const auto move = [&] {
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=5 WHERE IDAutor=") + QString::number(ana)));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=3, AUT_STATUS=1, AUT_Email='ana@alfa.com' "
                                                 "WHERE IDAutor=")
                                  + QString::number(ana)));
        lngCodigoDonoSessao = c.dono;
        auto* f = abreLista();
        ASSERT_GE(linhaDe(f, QStringLiteral("ANA")), 0);
        mensagens::clear();
        if (c.exclui) {
            clica(f, QStringLiteral("ANA"));
            // While the question is up.
            mensagens::onShown([&](const mensagens::Shown& m) {
                if (m.prompt.startsWith(QStringLiteral("Confirma Exclusão")))
                    move();
            });
            mensagens::queueAnswer(vbYes);
            botao(f, "EXCLUIRPROD");
            mensagens::onShown({});
        } else {
            ASSERT_TRUE(noEditor(
                [&](frmUsuarios* e) {
                    digita(e->txtEmail, QStringLiteral("ana@nova.com"));
                    move();
                    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                    EXPECT_EQ(e->isVisible(), c.aviso != nullptr);
                    if (e->isVisible())
                        QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
                },
                [&] { clica(f, QStringLiteral("ANA"), true); }));
        }
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        const QList<mensagens::Shown> ditas = mensagens::shown();
        EXPECT_EQ(std::count_if(ditas.cbegin(), ditas.cend(), [](const mensagens::Shown& m) { return m.prompt.contains(QString::fromUtf8("transferido")); }),
                  c.aviso ? 1 : 0);
        const Linha depois = linha(ana);
        EXPECT_EQ(depois.empresa, 5);
        EXPECT_EQ(depois.status, c.status);
        EXPECT_EQ(depois.email, QString::fromUtf8(c.email));
        EXPECT_EQ(linha(bruno).empresa, brunoAntes.empresa);
        EXPECT_EQ(linha(bruno).status, brunoAntes.status);
        EXPECT_EQ(linha(bruno).email, brunoAntes.email);
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
    // Moved before the franchise's double-click: no editor opens on her, and she leaves the list.
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET CodigoEmpresa=3, AUT_STATUS=1 WHERE IDAutor=") + QString::number(ana)));
    lngCodigoDonoSessao = 3;
    auto* f = abreLista();
    move();
    EXPECT_FALSE(noEditor([](frmUsuarios*) {}, [&] { clica(f, QStringLiteral("ANA"), true); }));
    EXPECT_EQ(linhaDe(f, QStringLiteral("ANA")), -1);
    EXPECT_EQ(linha(ana).empresa, 5);
}

// A user another workstation deleted while the editor was open: nothing is written, no row made
// again, and the user is told once; the other users are left alone.
// A user deleted meanwhile (the row gone, or deleted from the list: its status 0) gets nothing written;
// a new password for a user another workstation renamed meanwhile neither (the digest is salted with
// the name this user saw). Each is told once.
TEST_F(Usuarios, AUserDeletedOrRenamedMeanwhileIsToldOnceAndGetsNothingWritten)
{
    const struct {
        const char* caso;
        const char* outra; // %1: the user's id
        bool senha;
        const char* aviso;
    } casos[] = {
        {"deleted", "DELETE FROM QVR_AUTORES WHERE IDAutor=%1", false, "Este usuário foi excluído por outro usuário: nada foi gravado."},
        {"deleted from the list", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=%1", false,
         "Este usuário foi excluído por outro usuário: nada foi gravado."},
        {"renamed, a new password", "UPDATE QVR_AUTORES SET AUT_Nome='ANA.S' WHERE IDAutor=%1", true,
         "O nome deste usuário foi alterado por outro usuário: nada foi gravado."},
    };
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long bruno = idDe(QStringLiteral("BRUNO"));
    const Linha brunoAntes = linha(bruno);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        insere("LIA", "lia", "velha", 8, 0, 3, "lia@alfa.com", "", 1);
        const long lia = idDe(QStringLiteral("LIA"));
        auto* f = abreLista();
        mensagens::clear();
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                if (c.senha)
                    digita(e->txtSenhaUsuario, QStringLiteral("nova"));
                digita(e->txtEmail, QStringLiteral("lia@nova.com"));
                ASSERT_TRUE(outra.execute(QString::fromUtf8(c.outra).arg(lia)));
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                EXPECT_TRUE(e->isVisible());
                QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
            },
            [&] { clica(f, QStringLiteral("LIA"), true); }));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        const Linha depois = linha(lia);
        EXPECT_NE(depois.email, QStringLiteral("lia@nova.com"));
        EXPECT_TRUE(depois.senha.isEmpty() || depois.senha == KPZ_MD5(QStringLiteral("lia"), QStringLiteral("velha")));
        EXPECT_EQ(linha(bruno).email, brunoAntes.email);
        EXPECT_EQ(linha(bruno).senha, brunoAntes.senha);
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_AUTORES WHERE IDAutor=") + QString::number(lia)));
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
}

// A user that cannot be read opens no editor (nothing could be saved over him), and the user is told.
TEST_F(Usuarios, AUserThatCannotBeReadOpensNoEditorAndIsTold)
{
    auto propria = std::make_shared<db::Connection>();
    ASSERT_TRUE(propria->open(dbs.connectionString(QStringLiteral("business"))));
    auto* f = abreLista(propria);
    mensagens::clear();
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmUsuarios"), [&](QDialog*) { abriu = true; });
    {
        LeituraNegada negada(*propria, {QStringLiteral("QVR_AUTORES")}, 1);
        clica(f, QStringLiteral("ANA"), true);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o usuário no banco de dados: o cadastro não foi aberto."));
    mensagens::clear();
}

// A new password's digest is never copied into the audit of the program's statements.
TEST_F(Usuarios, ANewPasswordsDigestIsNotAudited)
{
    const long ana = idDe(QStringLiteral("ANA"));
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtSenhaUsuario, QStringLiteral("NovaSenha"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("ANA"), true); }));
    const QString digest = KPZ_MD5(QStringLiteral("ana"), QStringLiteral("novasenha"));
    ASSERT_EQ(linha(ana).senha, digest);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE ") + SqlQuote(u'%' + digest + u'%'));
    EXPECT_EQ(rs->field(0).toLong(), 0);
}

// The administrator box of a stored user is stored when its user ticks or clears it; the other users
// keep theirs.
TEST_F(Usuarios, TheAdministratorBoxOfAStoredUserIsStored)
{
    const long bruno = idDe(QStringLiteral("BRUNO"));
    const long ana = idDe(QStringLiteral("ANA"));
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        auto* f = abreLista();
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                EXPECT_EQ(e->chkAdmin->isChecked(), !admin);
                e->chkAdmin->setChecked(admin);
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                EXPECT_FALSE(e->isVisible());
            },
            [&] { clica(f, QStringLiteral("BRUNO"), true); }));
        Forms::unload(QStringLiteral("frmListaUsers"));
        EXPECT_EQ(linha(bruno).admin, admin ? 1 : 0);
        EXPECT_EQ(linha(ana).admin, 0);
        EXPECT_EQ(linha(idDe(QStringLiteral("CARLOS"))).admin, 1);
    }
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
}

// A new user the database refuses to store: the user is told and the editor stays with what was typed.
TEST_F(Usuarios, ANewUserTheDatabaseRefusesIsToldAndTheEditorStays)
{
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo, "CREATE TRIGGER recusa BEFORE INSERT ON QVR_AUTORES BEGIN SELECT RAISE(ABORT, 'recusado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtNomeUsuario, QStringLiteral("Novo"));
            digita(e->txtSenhaUsuario, QStringLiteral("n"));
            digita(e->txtDireitosUsuario, QStringLiteral("8"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(e->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível salvar os dados do usuário !!!"));
            EXPECT_EQ(e->txtNomeUsuario->text(), QStringLiteral("Novo"));
            QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
        },
        [&] { botao(f, "NOVOPROD"); }));
    EXPECT_EQ(idDe(QStringLiteral("NOVO")), 0);
}

TEST_F(Usuarios, DeletionActsOnTheChosenUser)
{
    auto* f = abreLista();
    // Nobody chosen yet.
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral(" É necessário selecionar um usuário da lista. "));
    EXPECT_EQ(mensagens::last().style, int(vbInformation));

    // Chosen, then the grid sorted the other way: still that user.
    clica(f, QStringLiteral("BRUNO"));
    f->GridEX1->clicaCabecalho(1);
    f->GridEX1->clicaCabecalho(1);
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    botao(f, "EXCLUIRPROD");
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Confirma Exclusão do Usuário (BRUNO)  ?"));
    EXPECT_EQ(mensagens::last().style, int(vbYesNo + vbCritical));
    EXPECT_EQ(linha(idDe(QStringLiteral("BRUNO"))).status, 1);

    mensagens::queueAnswer(vbYes);
    botao(f, "EXCLUIRPROD");
    EXPECT_EQ(linha(idDe(QStringLiteral("BRUNO"))).status, 0);
    EXPECT_EQ(nomes(f), (QStringList{"ELISA", "CARLOS", "ANA"}));

    // The deleted user is nobody's choice any more: a second press asks for a choice, never about the
    // user who took the row.
    mensagens::clear();
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral(" É necessário selecionar um usuário da lista. "));
    EXPECT_EQ(linha(idDe(QStringLiteral("ANA"))).status, 1);
    EXPECT_EQ(linha(idDe(QStringLiteral("CARLOS"))).status, 1);
}

TEST_F(Usuarios, FailedSaveAndDeleteTellTheUser)
{
    auto propria = std::make_shared<db::Connection>();
    ASSERT_TRUE(propria->open(dbs.connectionString(QStringLiteral("business"))));
    auto* f = abreLista(propria);
    ASSERT_EQ(nomes(f).size(), 4);

    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtNomeUsuario, QStringLiteral("Carlos Novo"));
            propria->close();
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(e->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível salvar os dados do usuário !!!"));
            QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_EQ(linha(idDe(QStringLiteral("CARLOS"))).nome, QStringLiteral("CARLOS"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmUsuarios.cmdSalvar - Erro: ")));
    // The list read again without its connection is no list: emptied, and said.
    mensagens::clear();
    mensagens::setScripted(true);
    f->BuscaUsuarios();
    EXPECT_TRUE(nomes(f).isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    // Its export says the list could not be read, not that there are no users, and writes no file.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("A lista não pôde ser lida do banco de dados: o arquivo não foi gerado. Leia a lista de novo."));
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("Usuarios_*")}, QDir::Files).isEmpty());
    ASSERT_TRUE(propria->open(dbs.connectionString(QStringLiteral("business"))));
    // CARLOS, chosen from the list before, is nobody's choice in a list that could not be read.
    mensagens::clear();
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral(" É necessário selecionar um usuário da lista. "));
    EXPECT_EQ(linha(idDe(QStringLiteral("CARLOS"))).status, 1);
    f->BuscaUsuarios();
    ASSERT_EQ(nomes(f).size(), 4);

    // A delete the database refuses.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_AUTORES")));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    clica(f, QStringLiteral("BRUNO"));
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível excluir o usuário BRUNO !!!"));
    EXPECT_EQ(linha(idDe(QStringLiteral("BRUNO"))).status, 1);
    // Whether CARLOS is the last user with every right cannot be asked: he stays, and the user is told.
    mensagens::clear();
    clica(f, QStringLiteral("CARLOS"));
    {
        LeituraNegada negada(*propria, {QStringLiteral("QVR_AUTORES")}, 1);
        botao(f, "EXCLUIRPROD");
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível excluir o usuário CARLOS !!!"));
    EXPECT_EQ(linha(idDe(QStringLiteral("CARLOS"))).status, 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmListaUsers.ExcluiUsuario - Erro: ")));
    // The list keeps what it showed.
    EXPECT_EQ(nomes(f).size(), 4);
}

TEST_F(Usuarios, NobodyDeletesHimselfNorTakesEveryoneElsesAdministration)
{
    const long carlos = idDe(QStringLiteral("CARLOS"));
    // A deleted user with every right does not count.
    insere("ANTIGO", "antigo", "a", 65535, 1, 2, "", "", 0);
    const QString ultimo = QString::fromUtf8("Não é possível excluir o último usuário com todos os direitos !!!");
    const QString retirar = QString::fromUtf8("Não é possível retirar direitos do último usuário com todos os direitos !!!");

    // Logged in as CARLOS: he may not delete himself.
    lngIDUsuario = carlos;
    auto* f = abreLista();
    clica(f, QStringLiteral("CARLOS"));
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não é possível excluir o seu próprio usuário !!!"));
    EXPECT_EQ(linha(carlos).status, 1);

    // Logged in as somebody else: CARLOS is the last user with every right.
    lngIDUsuario = idDe(QStringLiteral("ANA"));
    mensagens::clear();
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, ultimo);
    EXPECT_EQ(linha(carlos).status, 1);

    // Nor may he lose a right; keeping them all, he is saved as usual.
    mensagens::clear();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtDireitosUsuario, QStringLiteral("65534"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(mensagens::last().prompt, retirar);
            EXPECT_EQ(e->focusWidget(), e->txtDireitosUsuario);
            digita(e->txtDireitosUsuario, QStringLiteral("65535"));
            digita(e->txtEmail, QStringLiteral("carlos@qvr.com.br"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_EQ(linha(carlos).direitos, 65535);
    EXPECT_EQ(linha(carlos).email, QStringLiteral("carlos@qvr.com.br"));
    Forms::unload(QStringLiteral("frmListaUsers"));

    // With a second such user, CARLOS may lose rights, and then be deleted; the last one stays.
    insere("FABIO", "fabio", "f", 65535, 1, 2, "", "", 1);
    const long fabio = idDe(QStringLiteral("FABIO"));
    f = abreLista();
    mensagens::clear();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            digita(e->txtDireitosUsuario, QStringLiteral("8"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("CARLOS"), true); }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(linha(carlos).direitos, 8);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET Direitos_User=65535 WHERE IDAutor=")
                                       + QString::number(carlos)));
    f->BuscaUsuarios();
    clica(f, QStringLiteral("CARLOS"));
    mensagens::queueAnswer(vbYes);
    botao(f, "EXCLUIRPROD");
    EXPECT_EQ(linha(carlos).status, 0);
    mensagens::clear();
    clica(f, QStringLiteral("FABIO"));
    botao(f, "EXCLUIRPROD");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, ultimo);
    EXPECT_EQ(linha(fabio).status, 1);
    long direitos = 0;
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("fabio"), QStringLiteral("f"), direitos), fabio);
    EXPECT_EQ(direitos, 65535);
}

// The check made before the question is made again inside the deletion's transaction: the other user
// with every right deleted, or his rights taken, by another workstation while the question is up leaves
// the chosen one the last, and he is neither deleted nor stripped; the user is told once. The other
// users stay as they were.
TEST_F(Usuarios, TheLastUserWithEveryRightLeftByAnotherWorkstationDuringTheQuestionIsKept)
{
    insere("FABIO", "fabio", "f", 65535, 1, 2, "", "", 1);
    const long carlos = idDe(QStringLiteral("CARLOS"));
    const long fabio = idDe(QStringLiteral("FABIO"));
    const long bruno = idDe(QStringLiteral("BRUNO"));
    const QString ultimo = QString::fromUtf8("Não é possível excluir o último usuário com todos os direitos !!!");
    lngIDUsuario = idDe(QStringLiteral("ANA"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* caso;
        const char* sql; // on FABIO, while the question is up
    } casos[] = {
        {"the other deleted", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=%1"},
        {"the other's rights taken", "UPDATE QVR_AUTORES SET Direitos_User=8 WHERE IDAutor=%1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1, Direitos_User=65535 WHERE IDAutor=")
                                  + QString::number(fabio)));
        const Linha brunoAntes = linha(bruno);
        auto* f = abreLista();
        clica(f, QStringLiteral("CARLOS"));
        mensagens::clear();
        mensagens::onShown([&](const mensagens::Shown& m) {
            if (m.prompt.startsWith(QStringLiteral("Confirma Exclusão")))
                ASSERT_TRUE(outra.execute(QString::fromLatin1(c.sql).arg(fabio)));
        });
        mensagens::queueAnswer(vbYes);
        botao(f, "EXCLUIRPROD");
        mensagens::onShown({});
        const QList<mensagens::Shown> ditas = mensagens::shown();
        EXPECT_EQ(std::count_if(ditas.cbegin(), ditas.cend(), [&](const mensagens::Shown& m) { return m.prompt == ultimo; }), 1);
        EXPECT_EQ(linha(carlos).status, 1);
        EXPECT_EQ(linha(carlos).direitos, 65535);
        EXPECT_EQ(linha(bruno).status, brunoAntes.status);
        EXPECT_EQ(linha(bruno).direitos, brunoAntes.direitos);
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
}

TEST_F(Usuarios, EscInTheNameBoxClosesWithoutSaving)
{
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            // Esc elsewhere does nothing.
            QTest::keyClick(e->txtEmail, Qt::Key_Escape);
            EXPECT_TRUE(e->isVisible());
            digita(e->txtNomeUsuario, QStringLiteral("Outro"));
            QTest::keyClick(e->txtNomeUsuario, Qt::Key_Escape);
            EXPECT_FALSE(e->isVisible());
        },
        [&] { clica(f, QStringLiteral("ANA"), true); }));
    EXPECT_EQ(linha(idDe(QStringLiteral("ANA"))).nome, QStringLiteral("ANA"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUsuarios")));
}

TEST_F(Usuarios, RightsDialogWritesBackIntoTheEditor)
{
    auto* f = abreLista();
    ASSERT_TRUE(noEditor(
        [&](frmUsuarios* e) {
            mensagens::onNextModal(QStringLiteral("frmDireitos"), [](QDialog* d) {
                auto* dir = qobject_cast<frmDireitos*>(d);
                dir->chkDireitos[0]->setChecked(true);
                QTest::mouseClick(dir->cmdOK, Qt::LeftButton);
            });
            QTest::mouseDClick(e->txtDireitosUsuario, Qt::LeftButton);
            EXPECT_EQ(e->txtDireitosUsuario->text(), QStringLiteral("9"));
            QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        },
        [&] { clica(f, QStringLiteral("ANA"), true); }));
    EXPECT_EQ(linha(idDe(QStringLiteral("ANA"))).direitos, 9);
}

TEST_F(Usuarios, RawRowOnlyForFullRightsAndWithoutTheDigest)
{
    const long id = idDe(QStringLiteral("ANA"));
    for (const long direitos : {65535L, 65534L}) {
        // The list itself is only for all rights; the editor checks the rights again at each request.
        lngDireitosUsuario = kTodosDireitos;
        auto* f = abreLista();
        QString detalhes;
        int vistas = 0;
        ASSERT_TRUE(noEditor(
            [&](frmUsuarios* e) {
                lngDireitosUsuario = direitos;
                for (int i = 0; i < 3; ++i)
                    mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
                        ++vistas;
                        detalhes = d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetalhes"))->toPlainText();
                        QTest::keyClick(d, Qt::Key_Escape);
                    });
                QTest::mouseDClick(e->fraDados, Qt::LeftButton, {}, QPoint(3, 3));
                QTest::mouseDClick(e->fraBotoes, Qt::LeftButton, {}, QPoint(2, 2));
                QTest::mouseClick(e->lblTitulo, Qt::LeftButton);
                QTest::mouseClick(e->cmdCancelar, Qt::LeftButton);
            },
            [&] { clica(f, QStringLiteral("ANA"), true); }));
        EXPECT_EQ(vistas, direitos == 65535 ? 3 : 0);
        if (vistas > 0) {
            EXPECT_TRUE(detalhes.contains(QStringLiteral("IDAutor                  = ") + QString::number(id)));
            EXPECT_TRUE(detalhes.contains(QStringLiteral("Senha_User               = ********")));
            EXPECT_FALSE(detalhes.contains(linha(id).senha));
        }
        mensagens::clear();
        Forms::unload(QStringLiteral("frmListaUsers"));
    }
}

TEST_F(Usuarios, ExportWritesTheListToCsv)
{
    // Only a full-rights login has the list; that includes right 3 (spreadsheets).
    auto* f = abreLista();
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    EXPECT_EQ(mensagens::shown().first().prompt,
              QStringLiteral("Tem certeza de que deseja exportar os dados para um arquivo texto?"));
    const QStringList arquivos = QDir(pasta.path()).entryList({QStringLiteral("Usuarios_*.csv")});
    ASSERT_EQ(arquivos.size(), 1);
    QFile arq(pasta.filePath(arquivos.first()));
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arq.readAll();
    EXPECT_TRUE(conteudo.startsWith("C\xF3" "digo;Nome do Usu\xE1rio\r\n"));
    EXPECT_TRUE(conteudo.contains(";ANA\r\n"));
    EXPECT_EQ(conteudo.count("\r\n"), 5);
}

TEST_F(Usuarios, BothColumnsAreSeenWholeWithoutScrolling)
{
    auto* f = abreLista();
    QTableView* v = f->GridEX1->view();
    const QHeaderView* h = v->horizontalHeader();
    int colunas = 0;
    for (int i = 0; i < h->count(); ++i)
        colunas += h->sectionSize(i);
    EXPECT_GE(v->viewport()->width(), colunas);
    EXPECT_FALSE(v->horizontalScrollBar()->isVisible());
    // The button bar keeps its whole captions beside the grid.
    EXPECT_GE(f->ButtonBar1->width(), f->ButtonBar1->sizeHint().width());
}

TEST_F(Usuarios, ListLeftOpenAfterTheAdministratorLogsOutDoesNothingAndCloses)
{
    // Logged out (or another person logged in) from the main window while the list stays open.
    const struct {
        long direitos;
        const char* acao;
    } casos[] = {{0, "NOVOPROD"}, {8, "NOVOPROD"}, {0, "EXCLUIRPROD"}, {0, "abre"}, {0, "exporta"}};
    for (const auto& c : casos) {
        lngDireitosUsuario = kTodosDireitos;
        auto* f = abreLista();
        clica(f, QStringLiteral("ANA"));
        lngDireitosUsuario = c.direitos;
        const QString acao = QString::fromLatin1(c.acao);
        mensagens::queueAnswer(vbYes);
        const bool abriu = noEditor([](frmUsuarios* e) { QTest::mouseClick(e->cmdCancelar, Qt::LeftButton); },
                                    [&] {
                                        if (acao == u"abre")
                                            clica(f, QStringLiteral("ANA"), true);
                                        else if (acao == u"exporta")
                                            QTest::mouseClick(f->imgExcel, Qt::LeftButton);
                                        else
                                            botao(f, c.acao);
                                    });
        EXPECT_FALSE(abriu) << c.acao;
        EXPECT_EQ(linha(idDe(QStringLiteral("ANA"))).status, 1) << c.acao;
        EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("Usuarios_*.csv")}).isEmpty()) << c.acao;
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmListaUsers"))) << c.acao;
        Forms::unload(QStringLiteral("frmListaUsers"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mensagens::clear();
    }
}
