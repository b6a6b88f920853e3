#include "Despejo.h"
#include "TeclasDigitadas.h"
#include "ArquivoBanco.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/users/frmListaGruposKPZ.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "portal/users/frmUsuariosKPZ.h"
#include "portal/users/modUsuariosPortal.h"
#include "shell/modSenha.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

TEST(TipoUsuarioPortal, MascarasDoTipoEDaCaixaDeTelemedicao)
{
    const struct {
        int indice;
        bool telemetria;
        long mascara;
    } montagem[] = {
        {itRestrito, false, 36}, {itRestrito, true, 38}, {itBasico, false, 68},  {itBasico, true, 70},
        {itComum, false, 4},     {itComum, true, 6},     {itGerente, false, 20}, {itGerente, true, 30},
        {itAdministrador, false, 2147483647},            {itAdministrador, true, 2147483647},
    };
    for (const auto& c : montagem) {
        EXPECT_EQ(MontaTipoUsuario(c.indice, c.telemetria), c.mascara) << c.indice << " " << c.telemetria;
        // Every mask the editor writes reads back as the same type and the same box.
        const TipoUsuarioLido t = DecodificaTipoUsuario(c.mascara);
        EXPECT_EQ(t.indice, c.indice) << c.mascara;
        EXPECT_EQ(t.menuTelemetria, c.telemetria || c.indice == itAdministrador) << c.mascara;
    }
    const struct {
        long mascara;
        int indice;
        bool telemetria;
    } leitura[] = {
        {8, itGerente, false}, {64 + 32, itBasico, false}, {16 + 64, itGerente, false},
        {0, itComum, false},   {2, itComum, true},         {2147483646, itGerente, true},
    };
    for (const auto& c : leitura) {
        const TipoUsuarioLido t = DecodificaTipoUsuario(c.mascara);
        EXPECT_EQ(t.indice, c.indice) << c.mascara;
        EXPECT_EQ(t.menuTelemetria, c.telemetria) << c.mascara;
        EXPECT_FALSE(t.administrador) << c.mascara;
    }
}

// Portal users: 1 "ana" (common user with telemetry, owner 0, on-line), 2 "Bruno" (gerente, owner 7,
// on-line), 3 "carla" (restricted, owner 7, last access long ago, confined to point 5), 4 "anaclara"
// (owner 0, never). Group 9 has Bruno and carla.
class UsuariosKPZ : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngDireitosUsuario = 65535;
        lngCodigoDonoSessao = 1;
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (5, 1, 'Loja', 0)");
        exec(QStringLiteral(
                 "INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, "
                 "UsersLastDate, UsersCount, UsersDataSenha, UsersSubIDUnico, CODIGODONO) VALUES "
                 "(1, 'ana', '%1', 6, 'ana@x.com', 'Ana Souza', '%2', 12, '1900-01-01 00:00:00', NULL, 0), "
                 "(2, 'Bruno', '%3', 20, NULL, NULL, '%2', NULL, '2030-05-31 00:00:00', 0, 7), "
                 "(3, 'carla', '', 36, '', '', '1999-12-31 10:00:00', 3, NULL, 5, 7), "
                 "(4, 'anaclara', 'x', 4, '', '', NULL, NULL, NULL, NULL, 0)")
                 .arg(KPZ_MD5(QStringLiteral("ana"), QStringLiteral("segredo")),
                      rt::Now().addSecs(-300).toString(u"yyyy-MM-dd HH:mm:ss"),
                      KPZ_MD5(QStringLiteral("bruno"), QStringLiteral("abc"))));
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (9, 'Nove')");
        exec("INSERT INTO Usuario (UserID, GroupID, UserPermission) VALUES (2, 9, '1'), (3, 9, '1')");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        lngCodigoDonoSessao = 1;
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }

    frmListaUsersKPZ* lista()
    {
        auto* f = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
        f->BuscaUsuarios();  // what the activation does
        return f;
    }
    // Opens the editor for a user (0: new) from the list and runs `acao` inside it.
    bool edita(long id, const std::function<void(frmUsuariosKPZ*)>& acao)
    {
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            abriu = true;
            acao(static_cast<frmUsuariosKPZ*>(d));
        });
        lista()->ExibeFormUsuario(id);
        return abriu;
    }
    QVariantList usuario(long id, const char* colunas)
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT %1 FROM Usuarios WHERE UsersID=%2")
                                                 .arg(QString::fromUtf8(colunas))
                                                 .arg(id));
        QVariantList v;
        if (!rs->eof())
            for (int i = 0; i < rs->fieldCount(); ++i)
                v << rs->value(i);
        return v;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
};

TEST_F(UsuariosKPZ, NovoUsuarioPrecisaDeSenhaEGravaTipoDataEDono)
{
    const auto vizinhos = [this] {
        return QVariantList{usuario(1, "UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, UsersArea, "
                                       "UsersCompany, UsersPhone, CODIGODONO"),
                            usuario(2, "UsersName, UsersType, UsersDataSenha, CODIGODONO")};
    };
    const QVariantList antes = vizinhos();
    // The owner code of the login goes in from 3 on; 2 and below store 0.
    for (const long dono : {1L, 2L, 3L, 7L}) {
        lngCodigoDonoSessao = dono;
        exec("DELETE FROM Usuarios WHERE UsersName='novo'");
        EXPECT_TRUE(edita(0, [](frmUsuariosKPZ* f) {
            EXPECT_FALSE(f->lblID->isVisible());
            EXPECT_FALSE(f->frmAcessos->isVisible());
            EXPECT_FALSE(f->cmdGruposKPZ->isVisible());
            EXPECT_EQ(f->cboTipoUser->currentText(), QStringLiteral("Usuário Restrito"));
            EXPECT_FALSE(f->chkTelemed->isEnabled());
            EXPECT_EQ(f->txtDataSenha->text(), QStringLiteral("01/01/1900"));
            f->txtNomeUsuario->setText(QStringLiteral(" Novo "));
            // Without a password nothing is saved and the editor stays.
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Digite a senha do novo usuário."));
            f->txtSenhaUsuario->setFocus();
            f->txtSenhaUsuario->setText(QStringLiteral(" SeNha "));
            f->txtFullName->setText(QStringLiteral("D'Ávila"));
            f->txtEmail->setText(QStringLiteral(" novo@x.com "));
            f->txtDepto->setText(QStringLiteral(" Compras "));
            f->txtEmpresa->setText(QStringLiteral("Loja D'Oeste"));
            f->txtTelefone->setText(QStringLiteral("(41) 3333-4444"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        }));
        const auto linhas = conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE UsersName='Novo'"));
        ASSERT_EQ(linhas, 1) << dono;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT UsersType, UsersTemporario, UsersDataSenha, CODIGODONO, UsersPWDMD5, UsersFullName FROM Usuarios "
            "WHERE UsersName='Novo'"));
        EXPECT_EQ(rs->value(0).toLongLong(), 36);
        EXPECT_EQ(rs->value(1).toLongLong(), 0);
        EXPECT_EQ(rs->value(2).toDateTime(), rt::DataHora(QDate(1900, 1, 1)));
        EXPECT_EQ(rs->value(3).toLongLong(), dono > 2 ? dono : 0);
        EXPECT_EQ(rs->value(4).toString(), KPZ_MD5(QStringLiteral("novo"), QStringLiteral("senha")));
        EXPECT_EQ(rs->value(5).toString(), QStringLiteral("D'Ávila"));
        rs->close();
        rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT UsersEMail, UsersArea, UsersCompany, UsersPhone FROM Usuarios WHERE UsersName='Novo'"));
        EXPECT_EQ(rs->value(0).toString(), QStringLiteral("novo@x.com"));
        EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Compras"));
        EXPECT_EQ(rs->value(2).toString(), QStringLiteral("Loja D'Oeste"));
        EXPECT_EQ(rs->value(3).toString(), QStringLiteral("(41) 3333-4444"));
        rs->close();
        exec("DELETE FROM Usuarios WHERE UsersName='Novo'");
    }
    EXPECT_EQ(vizinhos(), antes);
}

// The name is the login: a new user, or a stored one, whose name box is empty or blank is refused with
// the box named and focused; nothing is stored and the editor stays with what was typed.
TEST_F(UsuariosKPZ, UmUsuarioSemLoginNaoEGravado)
{
    const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM Usuarios ORDER BY UsersID"));
    for (const long id : {0L, 1L}) {
        for (const char* nome : {"", "   ", "\t \u00a0"}) {
            SCOPED_TRACE(std::to_string(id) + " [" + nome + "]");
            mensagens::clear();
            EXPECT_TRUE(edita(id, [&](frmUsuariosKPZ* f) {
                f->txtNomeUsuario->setText(QString::fromUtf8(nome));
                f->txtSenhaUsuario->setFocus();
                f->txtSenhaUsuario->setText(QStringLiteral("senha"));
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O campo Nome é obrigatório: digite o login do usuário."));
                EXPECT_TRUE(f->txtNomeUsuario->hasFocus());
                EXPECT_EQ(f->txtSenhaUsuario->text(), QStringLiteral("senha"));
                f->unload();
            }));
            EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM Usuarios ORDER BY UsersID")), antes);
        }
    }
}

TEST_F(UsuariosKPZ, EdicaoGravaOsDadosDeContatoSoDoUsuarioEMantemODono)
{
    const QVariantList outro = usuario(2, "UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, UsersArea, "
                                          "UsersCompany, UsersPhone, UsersDataSenha, CODIGODONO");
    // The head office edits a franchise's user: it stays the franchise's.
    exec("UPDATE Usuarios SET CODIGODONO=7 WHERE UsersID=1");
    lngCodigoDonoSessao = 2;
    edita(1, [](frmUsuariosKPZ* f) {
        f->txtFullName->setText(QStringLiteral(" Ana Souza Lima "));
        f->txtDepto->setText(QStringLiteral("Manutenção"));
        f->txtEmpresa->setText(QStringLiteral("Fábrica Sul"));
        f->txtTelefone->setText(QStringLiteral(" 41 9999-0000 "));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(1, "UsersFullName, UsersArea, UsersCompany, UsersPhone, UsersEMail, CODIGODONO"),
              (QVariantList{QStringLiteral("Ana Souza Lima"), QStringLiteral("Manutenção"), QStringLiteral("Fábrica Sul"),
                            QStringLiteral("41 9999-0000"), QStringLiteral("ana@x.com"), 7}));
    EXPECT_EQ(usuario(2, "UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, UsersArea, UsersCompany, "
                         "UsersPhone, UsersDataSenha, CODIGODONO"),
              outro);
}

TEST_F(UsuariosKPZ, TipoECaixaDeTelemedicaoVoltamComoForamGravados)
{
    const struct {
        int indice;
        bool telemetria;
        long mascara;
        bool marcadaAoReabrir;
        bool habilitadaAoReabrir;
    } casos[] = {
        {itComum, true, 6, true, true},     {itComum, false, 4, false, true},
        {itGerente, true, 30, true, true},  {itGerente, false, 20, false, true},
        {itRestrito, true, 38, true, false}, {itBasico, true, 70, true, false},
        {itAdministrador, false, 2147483647, true, true},
    };
    for (const auto& c : casos) {
        edita(1, [&](frmUsuariosKPZ* f) {
            f->cboTipoUser->setCurrentIndex(itComum);
            f->chkTelemed->setChecked(c.telemetria);
            f->cboTipoUser->setCurrentIndex(c.indice);
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_EQ(usuario(1, "UsersType").value(0).toLongLong(), c.mascara) << c.indice;
        edita(1, [&](frmUsuariosKPZ* f) {
            EXPECT_EQ(f->cboTipoUser->currentIndex(), c.indice) << c.mascara;
            EXPECT_EQ(f->chkTelemed->isChecked(), c.marcadaAoReabrir) << c.mascara;
            EXPECT_EQ(f->chkTelemed->isEnabled(), c.habilitadaAoReabrir) << c.mascara;
            // Saving without touching anything keeps the mask (38 and 70 keep their telemetry bit).
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_EQ(usuario(1, "UsersType").value(0).toLongLong(), c.mascara) << c.indice;
    }
    // Null reads as a common user without the box.
    exec("UPDATE Usuarios SET UsersType=NULL WHERE UsersID=1");
    edita(1, [](frmUsuariosKPZ* f) {
        EXPECT_EQ(f->cboTipoUser->currentIndex(), itComum);
        EXPECT_FALSE(f->chkTelemed->isChecked());
    });
}

TEST_F(UsuariosKPZ, SenhaSoMudaQuandoDigitadaENomeNovoPedeASenha)
{
    const QString original = usuario(1, "UsersPWDMD5").value(0).toString();
    edita(1, [](frmUsuariosKPZ* f) {
        EXPECT_EQ(f->txtSenhaUsuario->text(), QString(32, u'*'));
        EXPECT_EQ(f->txtNomeUsuario->text(), QStringLiteral("ana"));
        EXPECT_EQ(f->lblUltAcesso->text().size(), 16);
        EXPECT_EQ(f->lblNumAcessos->text(), QStringLiteral("12"));
        EXPECT_EQ(f->txtDataSenha->text(), QStringLiteral("-x-"));
        // Entering the box empties it; leaving it empty keeps the stored digest.
        f->txtSenhaUsuario->setFocus();
        EXPECT_EQ(f->txtSenhaUsuario->text(), QString());
        f->txtEmail->setText(QStringLiteral("ana@y.com"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(1, "UsersPWDMD5, UsersEMail"), (QVariantList{original, QStringLiteral("ana@y.com")}));
    // A new name without the password: refused, since the digest holds the name.
    edita(1, [](frmUsuariosKPZ* f) {
        f->txtNomeUsuario->setText(QStringLiteral("ana2"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("O nome do usuário faz parte da senha")));
        // Letter case and blanks around the password do not count.
        f->txtSenhaUsuario->setFocus();
        f->txtSenhaUsuario->setText(QStringLiteral("  SEGREDO "));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(1, "UsersName, UsersPWDMD5"),
              (QVariantList{QStringLiteral("ana2"), KPZ_MD5(QStringLiteral("ana2"), QStringLiteral("segredo"))}));
    // Only the name's letter case changed: the digest still matches, no password asked.
    edita(1, [](frmUsuariosKPZ* f) {
        f->txtNomeUsuario->setText(QStringLiteral("ANA2"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(1, "UsersName").value(0).toString(), QStringLiteral("ANA2"));
}

TEST_F(UsuariosKPZ, DataLimiteUltimoAcessoEPontoUnico)
{
    edita(2, [](frmUsuariosKPZ* f) {
        EXPECT_EQ(f->txtDataSenha->text(), QStringLiteral("31/05/2030"));
        EXPECT_TRUE(f->chkTempUser->isChecked());
        EXPECT_EQ(f->lblNumAcessos->text(), QStringLiteral("-x-"));
        EXPECT_EQ(f->txtEmail->text(), QString());
        EXPECT_FALSE(f->txtDireitosUsuario->isVisible());
        EXPECT_TRUE(f->cmdGruposKPZ->isEnabled());
        // Temporary ticked with no date: no limit stored.
        f->txtDataSenha->setText(QStringLiteral("-x-"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(2, "UsersTemporario, UsersDataSenha, CODIGODONO"),
              (QVariantList{1, rt::DataHora(QDate(1900, 1, 1)), 7}));
    edita(3, [](frmUsuariosKPZ* f) {
        EXPECT_EQ(f->lblUltAcesso->text(), QStringLiteral("-x-"));
        EXPECT_EQ(f->txtDataSenha->text(), QStringLiteral("-x-"));
        EXPECT_FALSE(f->chkTempUser->isChecked());
        EXPECT_TRUE(f->lblDireitos->isVisible());
        EXPECT_EQ(f->txtDireitosUsuario->text(), QStringLiteral("GW A (Loja)"));
        EXPECT_TRUE(f->cmdGruposKPZ->isVisible());
        EXPECT_FALSE(f->cmdGruposKPZ->isEnabled());
        // A date typed with the box clear is stored, with UsersTemporario 0.
        f->txtDataSenha->setText(QStringLiteral("15/08/2031"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(3, "UsersTemporario, UsersDataSenha"), (QVariantList{0, rt::DataHora(QDate(2031, 8, 15))}));
}

// A limit retyped wrong over 30/05/2030 ("31/06/2026", "3O/06/2026") is refused by its field and the
// temporary user keeps its limit; an emptied box is no limit, as "-x-" is; a limit typed key by key on
// the day the clocks skipped midnight is stored as that day.
TEST_F(UsuariosKPZ, ALimitTypedWrongIsRefusedNeverStoredAsNoLimit)
{
    const QDateTime guardado = usuario(2, "UsersDataSenha").value(0).toDateTime();
    for (const char* errado : {"31/06/2026", "3O/06/2026", "15/13/2026", "mil"}) {
        SCOPED_TRACE(errado);
        edita(2, [errado](frmUsuariosKPZ* f) {
            mensagens::clear();
            DigitaNaCaixa(f->txtDataSenha, QString::fromUtf8(errado));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida no campo Data Limite !!!"));
            EXPECT_EQ(f->focusWidget(), f->txtDataSenha);
            f->unload();
        });
        EXPECT_EQ(usuario(2, "UsersDataSenha").value(0).toDateTime(), guardado);
    }
    const struct {
        const char* digitado;
        QDate gravado;
    } bons[] = {{"04/11/2018", QDate(2018, 11, 4)}, {"", QDate(1900, 1, 1)}};
    for (const auto& b : bons) {
        SCOPED_TRACE(b.digitado);
        edita(2, [&b](frmUsuariosKPZ* f) {
            DigitaNaCaixa(f->txtDataSenha, QString::fromUtf8(b.digitado));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_EQ(usuario(2, "UsersDataSenha").value(0).toDateTime(), rt::DataHora(b.gravado));
    }
}

// A limit and a last access on days whose midnight the clocks skipped show as stored, to the minute,
// and the editor saved untouched leaves them as they are.
TEST_F(UsuariosKPZ, DatesOnSkippedMidnightsShowAsStored)
{
    exec("UPDATE Usuarios SET UsersTemporario=1, UsersDataSenha='2018-11-04 00:00:00', UsersLastDate='2017-10-15 00:30:00' WHERE UsersID=2");
    const QVariantList antes = usuario(2, "*");
    edita(2, [](frmUsuariosKPZ* f) {
        EXPECT_EQ(f->txtDataSenha->text(), QStringLiteral("04/11/2018"));
        EXPECT_TRUE(f->chkTempUser->isChecked());
        EXPECT_EQ(f->lblUltAcesso->text(), QStringLiteral("15/10/2017 00:30"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(usuario(2, "*"), antes);
}

TEST_F(UsuariosKPZ, GravacaoQueFalhaAvisaEMantemOEditor)
{
    edita(1, [this](frmUsuariosKPZ* f) {
        f->txtFullName->setText(QStringLiteral("Outro Nome"));
        tiraPortal(Queda::Fechada);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtFullName->text(), QStringLiteral("Outro Nome"));
        EXPECT_EQ(mensagens::last().prompt,
                  QStringLiteral("Não foi possível gravar o usuário no portal. Os dados continuam na tela."));
        devolvePortal();
    });
    EXPECT_EQ(usuario(1, "UsersFullName").value(0).toString(), QStringLiteral("Ana Souza"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmUsuariosKPZ.cmdSalvar_Click - Erro: ")));
}

// Two workstations on one portal: a good save closes the editor without a word; a user the other
// workstation deleted while the editor was open gets nothing written (no row made again), the user is
// told once and the editor stays with what was typed. The other users stay as they were.
TEST_F(UsuariosKPZ, UsuarioExcluidoPorOutraEstacaoNaoVoltaEAvisaUmaVez)
{
    const char* colunas = "UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, UsersArea, UsersCompany, "
                          "UsersPhone, UsersDataSenha, CODIGODONO";
    const QVariantList outro = usuario(2, colunas);
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());

    edita(1, [](frmUsuariosKPZ* f) {
        mensagens::clear();
        f->txtFullName->setText(QStringLiteral("Ana S. Lima"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
    EXPECT_EQ(usuario(1, "UsersFullName").value(0).toString(), QStringLiteral("Ana S. Lima"));

    edita(1, [&](frmUsuariosKPZ* f) {
        f->txtFullName->setText(QStringLiteral("Outro Nome"));
        ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM Usuarios WHERE UsersID=1")));
        mensagens::clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtFullName->text(), QStringLiteral("Outro Nome"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Este usuário do portal foi excluído por outro usuário: nada foi gravado."));
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE UsersID=1 OR UsersName='ana'")), 0);
    EXPECT_EQ(usuario(2, colunas), outro);
    outra.close();
}

// A franchise's login (owner 7) deletes and writes only its franchise's portal users: one the head office
// moved to another franchise while the list or the editor was open is neither deleted nor written, and
// the user is told once; the head office's login (owner 1 or 2) still deletes and writes it. The
// franchise's other user is left alone.
TEST_F(UsuariosKPZ, UmUsuarioQueAMatrizPassouAOutraFranquiaFicaComEla)
{
    const struct {
        const char* caso;
        long dono;
        bool exclui;
        const char* aviso; // nullptr: the action goes through
        const char* nomeCompleto;
    } casos[] = {
        {"franchise: delete", 7, true, "Este usuário do portal foi transferido para outra franquia por outro usuário: nada foi excluído.", ""},
        {"franchise: save", 7, false, "Este usuário do portal foi transferido para outra franquia por outro usuário: nada foi gravado.", ""},
        {"head office: delete", 1, true, nullptr, nullptr},
        {"head office: save", 2, false, nullptr, "Bruno Lima"},
    };
    const char* colunas = "UsersName, UsersPWDMD5, UsersType, UsersEMail, UsersFullName, CODIGODONO";
    const QVariantList carla = usuario(3, colunas);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const auto move = [&] { ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE Usuarios SET CODIGODONO=8 WHERE UsersID=2"))); };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec("DELETE FROM Usuarios WHERE UsersID=2");
        exec("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType, UsersFullName, CODIGODONO) VALUES (2, 'Bruno', 'x', 20, '', 7)");
        lngCodigoDonoSessao = c.dono;
        // A franchise's login has the portal's rights, not all of them.
        lngDireitosUsuario = c.dono > 2 ? 1 + 512 : 65535;
        mensagens::clear();
        if (c.exclui) {
            auto* f = lista();
            f->chkOnLine->setChecked(false);
            f->txtNomeUserKPZ->setText(QStringLiteral("Bruno"));
            f->BuscaUsuarios();
            ASSERT_EQ(f->Usuarios().size(), 1);
            emit f->GridEX1->linhaClicada(0);
            ASSERT_EQ(f->UsuarioEscolhido(), 2);
            // While the question is up.
            mensagens::onShown([&](const mensagens::Shown& m) {
                if (m.prompt.startsWith(QStringLiteral("Confirma Exclusão")))
                    move();
            });
            mensagens::queueAnswer(vbYes);
            f->quadro()->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
            mensagens::onShown({});
        } else {
            ASSERT_TRUE(edita(2, [&](frmUsuariosKPZ* e) {
                e->txtFullName->setText(QStringLiteral("Bruno Lima"));
                move();
                QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
                EXPECT_EQ(e->isVisible(), c.aviso != nullptr);
                if (e->isVisible())
                    e->unload();
            }));
        }
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        const QList<mensagens::Shown> ditas = mensagens::shown();
        EXPECT_EQ(std::count_if(ditas.cbegin(), ditas.cend(), [](const mensagens::Shown& m) { return m.prompt.contains(QString::fromUtf8("transferido")); }),
                  c.aviso ? 1 : 0);
        if (c.nomeCompleto)
            EXPECT_EQ(usuario(2, "UsersFullName, CODIGODONO"), (QVariantList{QString::fromUtf8(c.nomeCompleto), 8}));
        else
            EXPECT_TRUE(usuario(2, "UsersID").isEmpty());
        EXPECT_EQ(usuario(3, colunas), carla);
        Forms::unloadAll();
    }
    // Moved before the franchise's double-click: no editor opens on it.
    exec("UPDATE Usuarios SET CODIGODONO=7 WHERE UsersID=3");
    lngCodigoDonoSessao = 7;
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE Usuarios SET CODIGODONO=8 WHERE UsersID=3")));
    EXPECT_FALSE(edita(3, [](frmUsuariosKPZ*) {}));
    mensagens::clear();
    lngDireitosUsuario = 65535;
    outra.close();
}

// A new password is salted with the name the editor loaded: a name another workstation changed
// meanwhile gets no digest (its user could no longer log in), and the user is told; a name both this
// user and the other changed is this user's, with the digest made of it.
TEST_F(UsuariosKPZ, SenhaNovaDeUmUsuarioRenomeadoPorOutraEstacaoNaoEGravadaEAvisa)
{
    const char* colunas = "UsersName, UsersPWDMD5, UsersEMail";
    const QVariantList outro = usuario(2, colunas);
    const QString digest = usuario(1, "UsersPWDMD5").value(0).toString();
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    EXPECT_TRUE(edita(1, [&](frmUsuariosKPZ* f) {
        f->txtSenhaUsuario->setFocus();
        f->txtSenhaUsuario->setText(QStringLiteral("nova"));
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE Usuarios SET UsersName='ana.souza' WHERE UsersID=1")));
        mensagens::clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("O nome deste usuário do portal foi alterado por outro usuário: nada foi gravado."));
        // The user types the name too: his save is the later one.
        f->txtNomeUsuario->setText(QStringLiteral("ana.s"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    }));
    EXPECT_EQ(usuario(1, colunas), (QVariantList{QStringLiteral("ana.s"), KPZ_MD5(QStringLiteral("ana.s"), QStringLiteral("nova")),
                                                 QStringLiteral("ana@x.com")}));
    EXPECT_NE(digest, usuario(1, "UsersPWDMD5").value(0).toString());
    EXPECT_EQ(usuario(2, colunas), outro);
    outra.close();
}

// A user that cannot be read opens no editor (nothing could be saved over him), and the user is told.
TEST_F(UsuariosKPZ, UsuarioQueNaoPodeSerLidoNaoAbreOEditorEAvisa)
{
    auto* f = lista();
    mensagens::clear();
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"), [&](QDialog*) { abriu = true; });
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("Usuarios")}, 1);
        f->ExibeFormUsuario(1);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler o usuário do portal no banco de dados: o cadastro não foi aberto."));
    mensagens::clear();
}

TEST_F(UsuariosKPZ, GruposAbreAListaDoUsuarioMesmoComAListaDoMenuAberta)
{
    // The menu's group list is open (search mode).
    auto* menu = Forms::get<frmListaGruposKPZ>(QStringLiteral("frmListaGruposKPZ"));
    menu->DefineUsuario(0, QString());
    menu->show();
    for (const long id : {2L, 1L}) {
        exec(QStringLiteral("UPDATE Usuarios SET UsersType=%1 WHERE UsersID=%2").arg(id == 1 ? 2147483647 : 20).arg(id));
        bool listou = false;
        edita(id, [&](frmUsuariosKPZ* f) {
            ASSERT_TRUE(f->cmdGruposKPZ->isVisible());
            mensagens::onNextModal(QStringLiteral("frmListaGruposKPZModal"), [&](QDialog* d) {
                auto* g = static_cast<frmListaGruposKPZ*>(d);
                // The administrator sees every group (search mode); the others their own groups.
                EXPECT_EQ(g->IDUsuarioWeb(), id == 1 ? 0 : 2);
                listou = true;
            });
            QTest::mouseClick(f->cmdGruposKPZ, Qt::LeftButton);
        });
        EXPECT_TRUE(listou) << id;
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaGruposKPZ")));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmListaGruposKPZModal")));
        EXPECT_EQ(menu->IDUsuarioWeb(), 0);
    }
}

TEST_F(UsuariosKPZ, LinhaCruaSoComTodosOsDireitos)
{
    int aberturas = 0;
    mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog*) { ++aberturas; });
    for (const long direitos : {65535L - 1, 65535L}) {
        lngDireitosUsuario = direitos;
        edita(1, [](frmUsuariosKPZ* f) { QTest::mouseDClick(f->frmEmpresa, Qt::LeftButton); });
        EXPECT_EQ(aberturas, direitos == 65535 ? 1 : 0) << direitos;
    }
}

TEST_F(UsuariosKPZ, ListaPorNomeOnLineDonoEGrupo)
{
    const struct {
        long dono;
        const char* nome;
        bool onLine;
        long grupo;
        QStringList nomes;
    } casos[] = {
        {1, "", true, 0, {"ana", "Bruno"}},
        {1, "", false, 0, {"ana", "anaclara", "Bruno", "carla"}},
        {1, "*", true, 0, {"ana", "Bruno"}},
        {1, "a", true, 0, {"ana", "anaclara"}},  // one letter filters by name, on-line or not
        {1, "ANA", false, 0, {"ana", "anaclara"}},
        {1, "*ar*", false, 0, {"anaclara", "carla"}},
        {1, "*ra", false, 0, {"anaclara"}},  // a star and no trailing one: the name ends so
        {1, "x') OR (1=1", false, 0, {}},
        {7, "", false, 0, {"Bruno", "carla"}},
        {7, "a", false, 0, {}},
        {7, "", false, 9, {"Bruno", "carla"}},  // group mode: no owner restriction
        {1, "ana", false, 9, {"Bruno", "carla"}},
    };
    auto* f = lista();
    for (const auto& c : casos) {
        lngCodigoDonoSessao = c.dono;
        f->txtNomeUserKPZ->setText(QString::fromUtf8(c.nome));
        f->chkOnLine->setChecked(c.onLine);
        f->txtIDGrupo->setText(QString::number(c.grupo));
        f->BuscaUsuarios();
        EXPECT_EQ(coluna(f->GridEX1, 1), c.nomes) << c.nome << " " << c.dono << " " << c.grupo;
        EXPECT_EQ(f->Label8->text(), c.nomes.isEmpty() ? QStringLiteral("Usuários Zentrova")
                                                        : QStringLiteral("Usuários Web: %1").arg(c.nomes.size()));
    }
}

// A portal user the portal stored without a name, a password digest or a type is one more user: the
// list shows him among the others (the digest and the type are never shown), and the editor opens one
// without a digest with an empty password box; saved untouched, his row stays as it was.
TEST_F(UsuariosKPZ, AUserStoredWithoutDigestOrTypeIsListedAndOpens)
{
    exec(QStringLiteral("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType, UsersLastDate, CODIGODONO) "
                        "VALUES (5, 'dora', NULL, NULL, '%1', 0), (6, NULL, 'x', 4, '%1', 0)")
             .arg(rt::Now().addSecs(-60).toString(u"yyyy-MM-dd HH:mm:ss")));
    auto* f = lista();
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"", "ana", "Bruno", "dora"}));
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Usuários Web: 4"));
    const QVariantList antes = usuario(5, "*");
    mensagens::clear();
    EXPECT_TRUE(edita(5, [](frmUsuariosKPZ* e) {
        EXPECT_EQ(e->txtNomeUsuario->text(), QStringLiteral("dora"));
        EXPECT_EQ(e->txtSenhaUsuario->text(), QString());
        EXPECT_EQ(e->cboTipoUser->currentText(), QStringLiteral("Usuário Comum"));
        QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(usuario(5, "*"), antes);
    // One without a login name is listed, but cannot be told apart in an editor: none opens, and the
    // user is told.
    EXPECT_FALSE(edita(6, [](frmUsuariosKPZ*) {}));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler o usuário do portal no banco de dados: o cadastro não foi aberto."));
}

TEST_F(UsuariosKPZ, ExcluiOUsuarioEscolhidoPelaChaveDepoisDeOutraBusca)
{
    auto* f = lista();
    f->chkOnLine->setChecked(false);
    f->BuscaUsuarios();
    // Nothing chosen yet.
    f->quadro()->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral(" É necessário selecionar um usuário da lista. "));
    // "carla" is the fourth row; a new search lists her second.
    f->GridEX1->setLinhaAtual(3);
    emit f->GridEX1->linhaClicada(3);
    EXPECT_EQ(f->UsuarioEscolhido(), 3);
    f->txtNomeUserKPZ->setText(QStringLiteral("*ar*"));
    f->BuscaUsuarios();
    mensagens::queueAnswer(vbYes);
    f->quadro()->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Confirma Exclusão do Usuário (carla)  ?"));
    EXPECT_TRUE(usuario(3, "UsersID").isEmpty());
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM Usuarios")), 3);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE UserID=3")), 1);
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"anaclara"}));
    // A chosen user the new search does not list is not deleted.
    emit f->GridEX1->linhaClicada(0);
    f->txtNomeUserKPZ->setText(QStringLiteral("b"));
    f->BuscaUsuarios();
    mensagens::clear();
    f->quadro()->ButtonBar1->botao(QStringLiteral("EXCLUIRPROD"))->trigger();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral(" É necessário selecionar um usuário da lista. "));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM Usuarios")), 3);
}

TEST_F(UsuariosKPZ, DuploCliqueAbreOUsuarioDaLinhaMesmoOrdenadaEExporta)
{
    auto* f = lista();
    f->chkOnLine->setChecked(false);
    f->BuscaUsuarios();
    f->GridEX1->clicaCabecalho(0);
    f->GridEX1->clicaCabecalho(0);  // "Código" descending: 4, 3, 2, 1
    EXPECT_EQ(coluna(f->GridEX1, 0), (QStringList{"4", "3", "2", "1"}));
    long aberto = 0;
    mensagens::onNextModal(QStringLiteral("frmUsuariosKPZ"),
                           [&](QDialog* d) { aberto = static_cast<frmUsuariosKPZ*>(d)->IDUsuario(); });
    f->GridEX1->setLinhaAtual(1);
    emit f->GridEX1->abreLinha(f->GridEX1->registroAtual());
    EXPECT_EQ(aberto, 3);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUsuariosKPZ")));
    // The access report stays off until its window is part of the program.
    EXPECT_EQ(f->quadro()->ButtonBar1->habilitado(QStringLiteral("STATUSERS")),
              Forms::exists(QStringLiteral("frmHits")));
    mensagens::queueAnswer(vbYes);
    f->quadro()->exporta();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("KPZ_USERS_*.csv")}).size(), 1);
}

} // namespace
