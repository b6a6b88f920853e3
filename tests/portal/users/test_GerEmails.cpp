#include "EsquemaFonte.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/users/frmGerEmails.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ListaEmails, RemoveOuTrocaSoAEntradaInteira)
{
    const struct {
        const char* valor;
        bool troca;
        const char* antigo;
        const char* resultado;  // nullptr: the row stays as it is
    } casos[] = {
        {"a@x.com; b@x.com; c@x.com", false, "b@x.com", "a@x.com; c@x.com"},
        {"a@x.com;b@x.com", false, "a@x.com", "b@x.com"},
        {"a@x.com; b@x.com;", false, "b@x.com", "a@x.com"},
        {"a@x.com", false, "a@x.com", ""},
        {"a@x.com; b@x.com; c@x.com", true, "b@x.com", "a@x.com; n@x.com; c@x.com"},
        {"a@x.com;b@x.com", true, "a@x.com", "n@x.com; b@x.com"},
        {"b@x.com", true, "b@x.com", "n@x.com"},
        // Another letter case is the same address.
        {"A@X.COM; b@x.com", false, "a@x.com", "b@x.com"},
        // A longer address that contains the one sought is another address: neither it nor its
        // neighbours are cut.
        {"xb@x.com; b@x.com.br; b@x.com", false, "b@x.com", "xb@x.com; b@x.com.br"},
        {"xb@x.com; b@x.com.br", false, "b@x.com", nullptr},
        // "_" is no wildcard here.
        {"aXb@x.com", false, "a_b@x.com", nullptr},
        {"a_b@x.com; c@x.com", true, "a_b@x.com", "n@x.com; c@x.com"},
        // Twice in the list: the first goes, the second stays for another run.
        {"b@x.com; c@x.com; b@x.com", false, "b@x.com", "c@x.com; b@x.com"},
        // Replacing by itself normalises the separators.
        {"a@x.com ;b@x.com ;  c@x.com", true, "b@x.com", "a@x.com; n@x.com; c@x.com"},
        // Commas and tabs separate entries as well; the list is stored with "; ".
        {"a@x.com, b@x.com\tc@x.com", false, "b@x.com", "a@x.com; c@x.com"},
        {"a@x.com,b@x.com", true, "B@X.com", "a@x.com; n@x.com"},
        // A named entry is the address between its brackets; replaced, it keeps its name.
        {"Fulano de Tal <b@x.com>; c@x.com", false, "b@x.com", "c@x.com"},
        {"Fulano de Tal <b@x.com>; Ciclano < c@x.com >", true, "b@x.com", "Fulano de Tal <n@x.com>; Ciclano <c@x.com>"},
        {"Fulano <xb@x.com>", false, "b@x.com", nullptr},
        // A name cut by a comma: the list is not taken apart.
        {"Silva, João <b@x.com>; c@x.com", false, "b@x.com", nullptr},
        {"b@x.com (casa)", false, "b@x.com", nullptr},
    };
    for (const auto& c : casos) {
        const auto r = frmGerEmails::ReescreveListaEmails(QString::fromUtf8(c.valor), QString::fromUtf8(c.antigo),
                                                          QStringLiteral("n@x.com"), c.troca);
        if (!c.resultado)
            EXPECT_FALSE(r.has_value()) << c.valor;
        else
            EXPECT_EQ(r.value_or(QStringLiteral("<sem troca>")), QString::fromUtf8(c.resultado)) << c.valor;
    }
    EXPECT_EQ(frmGerEmails::ReescreveListaEmails(QStringLiteral("a@x.com; b@x.com"), QStringLiteral("b@x.com"),
                                                 QStringLiteral("a@x.com"), true),
              QStringLiteral("a@x.com; a@x.com"));
}

TEST(ListaEmails, EnderecoInteiroNaoEParteDeOutro)
{
    const struct {
        const char* valor;
        bool inteiro;
    } casos[] = {
        {"b@x.com (casa)", true},      {"Silva, João <B@X.COM>", true}, {"xb@x.com", false},
        {"b@x.com.br", false},          {"a@x.com;b@x.com", true},       {"ab@x.com; b@x.comb", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frmGerEmails::ContemEnderecoInteiro(QString::fromUtf8(c.valor), QStringLiteral("b@x.com")), c.inteiro)
            << c.valor;
}

class GerEmails : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, Email_Contato) VALUES "
             "(1, 'GW', 'velho@x.com; outro@x.com'), (2, 'GW2', 'povelho@x.com')");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, EMAIL_ALARMES, EMAILRELSEM, EMAILXLSCONSUMO) VALUES "
             "(1, 1, 'VELHO@X.COM', 'a@x.com;velho@x.com;', NULL), (2, 1, 'velhoX@x.com', '', 'velho@x.com')");
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'G')");
        exec("INSERT INTO GRUPO (ID, GroupID, SUBSTATIONID, EmailRateio) VALUES (7, 1, 1, 'velho@x.com')");
        exec("INSERT INTO ALARMES (HIST_ALARMEID, EMAIL) VALUES (3, 'z@x.com; velho@x.com')");
        exec("INSERT INTO PARAMETROS (ID_GERAL, PAR_Tipo, PAR_Codigo, PAR_EMAIL) VALUES (1, 1, 1, 'velho@x.com')");
        exec("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, EMAIL) VALUES (1, 'F', 'velho@x.com')");
        exec("INSERT INTO GERENTES (GERENTEID, GERNOME, GEREMAIL) VALUES (1, 'G', 'velho@x.com')");
        exec("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersEMail) VALUES (1, 'u', '', 'velho@x.com')");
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
    QString texto(const char* sql) { return valor(dbs.portal(), QString::fromUtf8(sql)).toString(); }
    frmGerEmails* abre()
    {
        auto* f = Forms::get<frmGerEmails>(QStringLiteral("frmGerEmails"));
        f->show();
        return f;
    }
};

TEST_F(GerEmails, ApagaEmTodosOsLugaresNumaSoVez)
{
    auto* f = abre();
    EXPECT_FALSE(f->txtNovoEmail->isVisible());
    EXPECT_TRUE(f->frmApagaEmail->isVisible());
    EXPECT_EQ(f->cmdTrocar->text(), QStringLiteral("Trocar Email"));
    f->txtEmailAntigo->setText(QStringLiteral("  velho@x.com "));
    // The boxes stay fixed while the run lets window events through.
    bool fixas = false;
    QTimer::singleShot(0, f, [&] { fixas = f->txtEmailAntigo->isReadOnly() && !f->cmdSalvar->isVisible(); });
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_TRUE(fixas);
    const auto vistos = mensagens::shown();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].prompt, QStringLiteral("Confirma a exclusão do email velho@x.com de todos os cadastros do sistema web?"));
    EXPECT_EQ(vistos[1].prompt, QStringLiteral("10 registros alterados"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGerEmails")));
    EXPECT_EQ(texto("SELECT Email_Contato FROM CONTROLLERS WHERE CONTROLLERID=1"), QStringLiteral("outro@x.com"));
    EXPECT_EQ(texto("SELECT Email_Contato FROM CONTROLLERS WHERE CONTROLLERID=2"), QStringLiteral("povelho@x.com"));
    EXPECT_EQ(texto("SELECT EMAIL_ALARMES FROM SUBSTATIONS WHERE SUBSTATIONID=1"), QString());
    EXPECT_EQ(texto("SELECT EMAIL_ALARMES FROM SUBSTATIONS WHERE SUBSTATIONID=2"), QStringLiteral("velhoX@x.com"));
    EXPECT_EQ(texto("SELECT EMAILRELSEM FROM SUBSTATIONS WHERE SUBSTATIONID=1"), QStringLiteral("a@x.com"));
    EXPECT_EQ(texto("SELECT EMAILXLSCONSUMO FROM SUBSTATIONS WHERE SUBSTATIONID=2"), QString());
    EXPECT_EQ(texto("SELECT EmailRateio FROM GRUPO WHERE ID=7"), QString());
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com"));
    EXPECT_EQ(texto("SELECT UsersEMail FROM Usuarios"), QString());
    EXPECT_EQ(texto("SELECT EMAIL FROM Franquias"), QString());
    EXPECT_EQ(texto("SELECT GEREMAIL FROM GERENTES"), QString());
    EXPECT_EQ(texto("SELECT PAR_EMAIL FROM PARAMETROS"), QString());
}

TEST_F(GerEmails, TrocaPerguntaAntesETudoOuNada)
{
    auto* f = abre();
    QTest::mouseClick(f->cmdTrocar, Qt::LeftButton);
    EXPECT_TRUE(f->txtNovoEmail->isVisible());
    EXPECT_TRUE(f->frmTrocaEmail->isVisible());
    EXPECT_FALSE(f->frmApagaEmail->isVisible());
    EXPECT_EQ(f->cmdTrocar->text(), QStringLiteral("Apagar Email"));
    // Invalid addresses stop before anything is asked.
    f->txtEmailAntigo->setText(QStringLiteral("velho"));
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Email antigo é inválido !!!"));
    f->txtEmailAntigo->setText(QStringLiteral("velho@x.com"));
    f->txtNovoEmail->setText(QStringLiteral("n@"));
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Novo email é inválido !!!"));
    // No to the question: nothing changes.
    f->txtNovoEmail->setText(QStringLiteral("O'Novo@x.com"));
    mensagens::queueAnswer(vbNo);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com; velho@x.com"));
    // A place that fails takes the whole run back.
    exec("DROP TABLE GERENTES");
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível alterar os emails no portal. Nada foi alterado."));
    EXPECT_TRUE(f->cmdSalvar->isVisible());
    EXPECT_FALSE(f->txtEmailAntigo->isReadOnly());
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com; velho@x.com"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGerEmails.GerenciaEmail - Erro: ")));
    exec("CREATE TABLE GERENTES (GERENTEID INTEGER PRIMARY KEY, GEREMAIL TEXT)");
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("9 registros alterados"));
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com; O'Novo@x.com"));
    EXPECT_EQ(texto("SELECT Email_Contato FROM CONTROLLERS WHERE CONTROLLERID=1"), QStringLiteral("O'Novo@x.com; outro@x.com"));
    EXPECT_EQ(texto("SELECT EMAIL_ALARMES FROM SUBSTATIONS WHERE SUBSTATIONID=2"), QStringLiteral("velhoX@x.com"));
}

TEST_F(GerEmails, ListasEmOutroFormatoSaoReescritasOuContadas)
{
    exec("UPDATE SUBSTATIONS SET EMAILFPOT='a@x.com, velho@x.com', EMAILHW='Velho Silva <velho@x.com>; b@x.com', "
         "EMAILRELCOMP='Silva, Velho <velho@x.com>' WHERE SUBSTATIONID=1");
    exec("UPDATE SUBSTATIONS SET EMAILRELCOMP='velho@x.com (casa)' WHERE SUBSTATIONID=2");
    auto* f = abre();
    QTest::mouseClick(f->cmdTrocar, Qt::LeftButton);
    f->txtEmailAntigo->setText(QStringLiteral("velho@x.com"));
    f->txtNovoEmail->setText(QStringLiteral("novo@x.com"));
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("12 registros alterados\r\n\r\n2 registro(s) com o email numa lista em outro formato não "
                             "foram alterados:\r\nSUBSTATIONS.EMAILRELCOMP SUBSTATIONID=1\r\n"
                             "SUBSTATIONS.EMAILRELCOMP SUBSTATIONID=2"));
    EXPECT_EQ(texto("SELECT EMAILFPOT FROM SUBSTATIONS WHERE SUBSTATIONID=1"), QStringLiteral("a@x.com; novo@x.com"));
    EXPECT_EQ(texto("SELECT EMAILHW FROM SUBSTATIONS WHERE SUBSTATIONID=1"),
              QStringLiteral("Velho Silva <novo@x.com>; b@x.com"));
    EXPECT_EQ(texto("SELECT EMAILRELCOMP FROM SUBSTATIONS WHERE SUBSTATIONID=1"), QStringLiteral("Silva, Velho <velho@x.com>"));
    EXPECT_EQ(texto("SELECT EMAILRELCOMP FROM SUBSTATIONS WHERE SUBSTATIONID=2"), QStringLiteral("velho@x.com (casa)"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGerEmails.GerenciaEmail - Não alterado: SUBSTATIONS.EMAILRELCOMP SUBSTATIONID=2")));
}

// A list into which the new address would not fit (its column holds 255 characters) keeps its old
// address, and the user is told which row; the other places change as always.
TEST_F(GerEmails, ListaQueNaoCaberiaNaColunaFicaComoEstaEEContada)
{
    const QString longa = QString(230, u'a') + QStringLiteral("@x.com; velho@x.com");
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE SUBSTATIONS SET EMAIL_ALARMES='") + longa + QStringLiteral("' WHERE SUBSTATIONID=1")));
    auto* f = abre();
    QTest::mouseClick(f->cmdTrocar, Qt::LeftButton);
    f->txtEmailAntigo->setText(QStringLiteral("velho@x.com"));
    const QString novo = QStringLiteral("departamento.de.medicoes@cliente.com.br");
    f->txtNovoEmail->setText(novo);
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("9 registros alterados\r\n\r\n1 registro(s) em que a lista com o novo email não caberia no campo não "
                             "foram alterados:\r\nSUBSTATIONS.EMAIL_ALARMES SUBSTATIONID=1"));
    EXPECT_EQ(texto("SELECT EMAIL_ALARMES FROM SUBSTATIONS WHERE SUBSTATIONID=1"), longa);
    EXPECT_EQ(texto("SELECT EMAILRELSEM FROM SUBSTATIONS WHERE SUBSTATIONID=1"), QStringLiteral("a@x.com; ") + novo);
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com; ") + novo);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGerEmails.GerenciaEmail - Não cabe: SUBSTATIONS.EMAIL_ALARMES SUBSTATIONID=1")));
}

// Every place knows what its e-mail column holds, as the schema of db/ declares it.
TEST(ListaEmails, CadaLugarConheceOTamanhoDaSuaColuna)
{
    int conferidos = 0;
    for (const LocalEmail& l : frmGerEmails::LocaisEmail()) {
        if (l.Tabela.isEmpty())
            continue;
        const QList<esquema::Coluna> c = esquema::doPrograma().colunas(l.Campo, {l.Tabela.toUpper()});
        ASSERT_EQ(c.size(), 1) << l.Tabela.toStdString() << '.' << l.Campo.toStdString();
        EXPECT_TRUE(c.first().texto);
        EXPECT_EQ(l.Tamanho, c.first().tamanho) << l.Tabela.toStdString() << '.' << l.Campo.toStdString();
        ++conferidos;
    }
    EXPECT_EQ(conferidos, 16);
}

// Another window's save clicked while the run holds its portal transaction open does not run inside it
// (it would be told saved, then taken back with a run that fails); once the run has ended it saves.
TEST_F(GerEmails, OutraJanelaNaoGravaDentroDaTransacaoDaTroca)
{
    exec("INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES (1, NULL, 5)");
    exec("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (1, 2055, 1)");
    lngDireitosUsuario = 65535;
    auto* grupo = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    grupo->DefineGrupo(1);
    grupo->show();
    grupo->mnuWebService->trigger();
    grupo->chkExporta->setChecked(true);
    grupo->txtBancoDados->setText(QStringLiteral("srv"));
    grupo->txtTabelaBanco->setText(QStringLiteral("tab"));
    const auto exporta = [this] {
        return texto("SELECT EXPORTA_BANCO FROM SUBSTATIONS WHERE SUBSTATIONID=1");
    };
    ASSERT_EQ(exporta(), QString());

    // The run fails at its last place and takes everything back.
    exec("DROP TABLE Usuarios");
    auto* f = abre();
    f->txtEmailAntigo->setText(QStringLiteral("velho@x.com"));
    bool clicou = false;
    int perguntasDuranteATroca = -1;
    QTimer::singleShot(0, grupo, [&] {
        clicou = true;
        const int antes = int(mensagens::shown().size());
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(grupo->cmdSalvar, Qt::LeftButton);
        perguntasDuranteATroca = int(mensagens::shown().size()) - antes;
    });
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_TRUE(clicou);
    EXPECT_EQ(perguntasDuranteATroca, 0);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível alterar os emails no portal. Nada foi alterado."));
    EXPECT_EQ(exporta(), QString());
    EXPECT_EQ(texto("SELECT EMAIL FROM ALARMES"), QStringLiteral("z@x.com; velho@x.com"));

    // After the run the same click saves, for good.
    mensagens::clear();   // the answer queued during the run was never asked for
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(grupo->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(exporta(), QStringLiteral("srv"));
}

} // namespace
