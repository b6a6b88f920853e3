#include "ArquivoBanco.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/groups/frmRateioConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Group 1 "Centro" with three members (points 1 to 3, member rows 11 to 13); group 2 without members.
// The stored configuration: basis 4, criterion 2, main point 2, fee 1.5, all four options set.
class RateioConfig : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngDireitosUsuario = 65535;
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
             "(1, 1, 'Ponto 1', 0), (2, 1, 'Ponto 2', 0), (3, 1, 'Ponto 3', 0)");
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Vazio')");
        exec("INSERT INTO GRUPO (ID, GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES "
             "(11, 1, 1, 1, ' um@x.com '), (12, 1, 2, 0, ''), (13, 1, 3, 1, 'tres@x.com')");
        guardaConfig(4, 2, 2, 1.5, 1, 1, 1, 1);
    }
    void TearDown() override
    {
        Forms::unloadAll();
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }
    void guardaConfig(int grandeza, int criterio, double p1, double p2, double p3, double p4, double p5, double p6)
    {
        exec(QStringLiteral("UPDATE GRUPOS SET RAT_GrandezaCalculo=%1, RAT_Criterio=%2, RAT_P1=%3, RAT_P2=%4, "
                            "RAT_P3=%5, RAT_P4=%6, RAT_P5=%7, RAT_P6=%8 WHERE GROUPSID=1")
                 .arg(grandeza)
                 .arg(criterio)
                 .arg(p1)
                 .arg(p2)
                 .arg(p3)
                 .arg(p4)
                 .arg(p5)
                 .arg(p6));
    }
    QVector<double> parametros(long grupo = 1)
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, "
                                                            "RAT_P3, RAT_P4, RAT_P5, RAT_P6 FROM GRUPOS WHERE GROUPSID=") +
                                             QString::number(grupo));
        QVector<double> v;
        for (int i = 0; i < 8; ++i)
            v << rs->field(i).toDouble();
        return v;
    }

    // Opens the configuration of a group modal, as the group report does, and runs `acao` inside it.
    bool configura(long grupo, const std::function<void(frmRateioConfig*)>& acao)
    {
        auto* f = Forms::get<frmRateioConfig>(QStringLiteral("frmRateioConfig"));
        f->RecebeGrupo(grupo);
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmRateioConfig"), [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(static_cast<frmRateioConfig*>(d));
            rodou = true;
        });
        f->exec();
        const bool aberta = Forms::isLoaded(QStringLiteral("frmRateioConfig"));
        Forms::unload(QStringLiteral("frmRateioConfig"));
        EXPECT_TRUE(rodou);
        return aberta;
    }
    static void clicaCelula(QTableWidget* g, int linha, int coluna)
    {
        const QRect r = g->visualItemRect(g->item(linha, coluna));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(RateioConfig, CadaBaseOfereceSeusCriteriosEEscolheUm)
{
    const struct {
        int base;
        int criterios;       // entries offered
        int escolhido;       // criterion selected with the basis
        bool comboLivre;     // the criterion combo enabled
        bool demCoincidente; // the coincident-demand box enabled afterwards
    } casos[] = {
        {0, 5, 0, true, true}, {1, 4, 2, true, true},   {2, 4, 2, true, true},
        {3, 5, 4, false, false}, {4, 5, 4, true, true},
    };
    configura(1, [&](frmRateioConfig* f) {
        for (const auto& c : casos) {
            // Basis 3 disables the coincident-demand box; basis 4 gives it back; start each case from 4.
            f->cboGrandeza->setCurrentIndex(4);
            f->cboGrandeza->setCurrentIndex(c.base);
            EXPECT_EQ(f->cboCriterioRateio->count(), c.criterios) << c.base;
            EXPECT_EQ(f->cboCriterioRateio->currentIndex(), c.escolhido) << c.base;
            EXPECT_EQ(f->cboCriterioRateio->isEnabled(), c.comboLivre) << c.base;
            EXPECT_EQ(f->chkDemCoincidente->isEnabled(), c.demCoincidente) << c.base;
        }
        EXPECT_EQ(f->cboCriterioRateio->itemText(2), QStringLiteral("Rateio proporcional por MWh"));
    });
}

TEST_F(RateioConfig, CriterioGravaSeusParametros)
{
    // Every case starts from the stored configuration of the fixture (main point 2, fee 1.5, all options
    // set) and types what the row says; the last columns are what the group row holds after "Salvar".
    const struct {
        int base, criterio;
        const char* tarifa;  // typed into the visible number box of P1 (tariff or value), if any
        const char* taxa;    // typed into the fee box, if visible
        int pontoPrincipal;  // entry of the main-point combo, -1 for none
        QVector<double> esperado;  // basis, criterion, P1 .. P6
    } casos[] = {
        {4, 0, nullptr, nullptr, -1, {4, 0, 2, 0, 0, 0, 0, 0}},            // P1 left as stored
        {4, 1, "2.500,75", nullptr, -1, {4, 1, 2500.75, 0, 0, 0, 0, 0}},
        {1, 2, nullptr, "3,25", 2, {1, 2, 3, 3.25, 0, 0, 1, 0}},          // main point = point 3
        {4, 3, "1.000", nullptr, -1, {4, 3, 1000, 0, 0, 0, 0, 0}},
        {4, 4, nullptr, "2", 0, {4, 4, 1, 2, 1, 1, 1, 1}},
        {3, 4, nullptr, "2", 0, {3, 4, 1, 2, 0, 1, 1, 1}},                // basis 3: no coincident demands
    };
    const QVector<double> outroGrupo = parametros(2);
    for (const auto& c : casos) {
        guardaConfig(4, 2, 2, 1.5, 1, 1, 1, 1);
        // A save that worked closes the window.
        EXPECT_FALSE(configura(1, [&](frmRateioConfig* f) {
            f->cboGrandeza->setCurrentIndex(c.base);
            f->cboCriterioRateio->setCurrentIndex(c.criterio);
            if (c.tarifa) {
                QLineEdit* caixa = c.criterio == 1 ? f->txtTarifaConsumo : f->txtValorARatear;
                ASSERT_TRUE(caixa->isVisibleTo(f)) << c.criterio;
                caixa->setText(QString::fromUtf8(c.tarifa));
            }
            if (c.taxa)
                f->txtTaxaAdm->setText(QString::fromUtf8(c.taxa));
            if (c.pontoPrincipal >= 0)
                f->cboPontoPrincipal->setCurrentIndex(c.pontoPrincipal);
            for (QCheckBox* chk : {f->chkICMS, f->chkReativos, f->chkDemCoincidente, f->chkDivideProp})
                if (chk->isEnabled())
                    chk->setChecked(true);
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        }));
        EXPECT_EQ(parametros(), c.esperado) << c.base << "/" << c.criterio;
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(parametros(2), outroGrupo);   // the other group keeps its configuration
}

// The boxes show a parameter to the cent: one stored with more decimals and left alone is saved as
// stored, not rounded; one the user changes is saved as typed.
TEST_F(RateioConfig, ParametroComMaisCasasDeixadoComoEstaFicaComoGravado)
{
    const struct {
        int criterio;
        double p1, p2;
        const char* mostrado;   // the box of the parameter, as the window shows it
        QVector<double> esperado;
    } casos[] = {
        {1, 312.456, 0, "312,46", {4, 1, 312.456, 0, 0, 0, 0, 0}},   // tariff
        {3, 100.126, 0, "100,13", {4, 3, 100.126, 0, 0, 0, 0, 0}}, // value to share
        {2, 2, 2.126, "2,13", {4, 2, 2, 2.126, 0, 0, 1, 0}},           // administration fee
    };
    const QVector<double> outroGrupo = parametros(2);
    for (const auto& c : casos) {
        guardaConfig(4, c.criterio, c.p1, c.p2, 0, 0, 1, 0);
        EXPECT_FALSE(configura(1, [&](frmRateioConfig* f) {
            QLineEdit* caixa = c.criterio == 1 ? f->txtTarifaConsumo : c.criterio == 3 ? f->txtValorARatear : f->txtTaxaAdm;
            EXPECT_EQ(caixa->text(), QString::fromUtf8(c.mostrado));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        }));
        EXPECT_EQ(parametros(), c.esperado) << c.criterio;
    }
    // Typed, the same text is what the user asked for.
    guardaConfig(4, 1, 312.456, 0, 0, 0, 0, 0);
    configura(1, [](frmRateioConfig* f) {
        f->txtTarifaConsumo->setText(QStringLiteral("312,45"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(parametros(), (QVector<double>{4, 1, 312.45, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parametros(2), outroGrupo);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(RateioConfig, ParametrosMostradosVemDoGravadoEPontoPrincipal)
{
    guardaConfig(4, 1, 2.5, 0, 0, 0, 0, 0);
    configura(1, [](frmRateioConfig* f) {
        EXPECT_EQ(f->cboCriterioRateio->currentIndex(), 1);
        EXPECT_EQ(f->txtTarifaConsumo->text(), QStringLiteral("2,50"));
        EXPECT_FALSE(f->cboPontoPrincipal->isVisibleTo(f));
        // Switching to the value criterion shows the stored P1, not what was typed as a tariff.
        f->txtTarifaConsumo->setText(QStringLiteral("9,99"));
        f->cboCriterioRateio->setCurrentIndex(3);
        EXPECT_EQ(f->txtValorARatear->text(), QStringLiteral("2,50"));
        EXPECT_FALSE(f->txtTarifaConsumo->isVisibleTo(f));
        // The main point of criterion 2: P1 2.5 rounds to point 2, the combo's entry 1.
        f->cboCriterioRateio->setCurrentIndex(2);
        EXPECT_EQ(f->cboPontoPrincipal->currentIndex(), 1);
        EXPECT_EQ(f->cboPontoPrincipal->currentData().toLongLong(), 2);
        EXPECT_EQ(f->RetornaPtoPrincipalIndex(99), -1);
        EXPECT_EQ(f->RetornaPtoPrincipalIndex(0), -1);
    });
}

// The name of one member that could not be read is no member without a name: the members are not shown
// (nor offered as the main point), the user is told, and the save refuses, the configuration as stored.
TEST_F(RateioConfig, NomeDeMembroNaoLidoNaoMostraOsMembrosEAvisa)
{
    mensagens::clear();
    mensagens::setScripted(true);
    LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SUBSTATIONS.SUBSTATIONID=2 AND"), {QStringLiteral("SUBSTATIONS")});
    configura(1, [&](frmRateioConfig* f) {
        EXPECT_TRUE(negada.recusou());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler os pontos deste grupo: a configuração do rateio não poderá ser gravada."));
        EXPECT_EQ(f->GridEX1->rowCount(), 0);
        EXPECT_EQ(f->cboPontoPrincipal->count(), 0);
        EXPECT_TRUE(f->Pontos().isEmpty());  // nor the member read before the failing name
        f->txtTarifaConsumo->setText(QStringLiteral("7"));
        mensagens::clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Nada foi gravado."))) << mensagens::last().prompt.toStdString();
    });
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaPontosParticipantesRateio: "))) << logDoDia().toStdString();
}

TEST_F(RateioConfig, GradeDeMembrosMarcaUmaVezEGuardaSoEnderecoValido)
{
    configura(1, [this](frmRateioConfig* f) {
        QTableWidget* g = f->GridEX1;
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("um@x.com"));  // trimmed at load
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("2"));
        EXPECT_EQ(g->item(0, 0)->checkState(), Qt::Checked);
        // One click toggles once, a second click toggles back.
        clicaCelula(g, 1, 0);
        EXPECT_TRUE(f->Pontos().at(1).ParticipaRateio);
        EXPECT_EQ(g->item(1, 0)->checkState(), Qt::Checked);
        clicaCelula(g, 2, 0);
        clicaCelula(g, 2, 0);
        EXPECT_TRUE(f->Pontos().at(2).ParticipaRateio);
        clicaCelula(g, 0, 0);
        EXPECT_FALSE(f->Pontos().at(0).ParticipaRateio);
        // Typed addresses: without an at sign the member keeps none; blanks around one are dropped.
        g->item(0, 3)->setText(QStringLiteral("sem arroba"));
        EXPECT_EQ(f->Pontos().at(0).EmailRateio, QString());
        g->item(1, 3)->setText(QStringLiteral("  o'neil@x.com  "));
        EXPECT_EQ(f->Pontos().at(1).EmailRateio, QStringLiteral("o'neil@x.com"));
        // An address still in its editor when "Salvar" is pressed is stored too.
        g->setCurrentCell(2, 3);
        g->editItem(g->item(2, 3));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("novo@x.com"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    const auto membro = [this](int id) {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT ParticipaRateio, EmailRateio FROM GRUPO WHERE ID=") +
                                             QString::number(id));
        return QStringLiteral("%1 %2").arg(rs->field(0).toLong()).arg(rs->field(1).toString());
    };
    EXPECT_EQ(membro(11), QStringLiteral("0 "));
    EXPECT_EQ(membro(12), QStringLiteral("1 o'neil@x.com"));
    EXPECT_EQ(membro(13), QStringLiteral("1 novo@x.com"));
}

TEST_F(RateioConfig, ParametroQueNaoENumeroERecusado)
{
    const bool aberta = configura(1, [](frmRateioConfig* f) {
        f->cboCriterioRateio->setCurrentIndex(1);
        f->txtTarifaConsumo->setText(QStringLiteral("abc"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O valor de \"Tarifa de Consumo\" não é um número."));
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));
}

TEST_F(RateioConfig, GravacaoQueFalhaNaoGravaNadaAvisaEFicaAberta)
{
    configura(1, [this](frmRateioConfig* f) {
        f->cboCriterioRateio->setCurrentIndex(1);
        f->txtTarifaConsumo->setText(QStringLiteral("7"));
        clicaCelula(f->GridEX1, 1, 0);
        // The members' table goes away after the form read it: the group row written first must be
        // taken back with the rest.
        exec("DROP TABLE GRUPO");
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtTarifaConsumo->text(), QStringLiteral("7"));
    });
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("Não foi possível salvar a configuração do rateio. Nada foi alterado."));
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmRateioConfig.cmdSalvar_Click - Erro: ")));
}

// A save over a member (or the newly chosen main point) another workstation took out of the group
// meanwhile keeps nothing of it, says so once the transaction is over, and shows the configuration and
// the members as they stand, the window still open.
TEST_F(RateioConfig, MembroRetiradoPorOutroUsuarioNadaGravaERelendoOGrupo)
{
    const bool aberta = configura(1, [this](frmRateioConfig* f) {
        f->txtTaxaAdm->setText(QStringLiteral("4"));
        clicaCelula(f->GridEX1, 1, 0);
        exec("DELETE FROM GRUPO WHERE ID=12");
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Pontos().size(), 2);
        EXPECT_EQ(f->GridEX1->rowCount(), 2);
        EXPECT_EQ(f->txtTaxaAdm->text(), QStringLiteral("1,50"));
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O ponto \"GW A (Ponto 2)\" foi retirado deste grupo por outro usuário: nada foi gravado."));
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));

    // The main point newly chosen - the first entry of its list - taken out of the group meanwhile.
    configura(1, [this](frmRateioConfig* f) {
        ASSERT_TRUE(f->cboPontoPrincipal->isVisibleTo(f));
        f->cboPontoPrincipal->setCurrentIndex(0);
        ASSERT_EQ(f->cboPontoPrincipal->currentData().toLongLong(), 1);
        exec("DELETE FROM GRUPO WHERE ID=11");
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Pontos().size(), 1);
    });
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O ponto principal escolhido foi retirado deste grupo por outro usuário: nada foi gravado."));
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));

    // The group deleted meanwhile: told, and no member of it left on the screen.
    configura(1, [this](frmRateioConfig* f) {
        clicaCelula(f->GridEX1, 0, 0);
        exec("DELETE FROM GRUPOS WHERE GROUPSID=1");
        exec("DELETE FROM GRUPO WHERE GroupID=1");
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->Pontos().isEmpty());
        EXPECT_EQ(f->GridEX1->rowCount(), 0);
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este grupo foi excluído por outro usuário: nada foi gravado."));
}

TEST_F(RateioConfig, UltimoRateioSoDepoisDe2000EGrupoSemMembros)
{
    exec("UPDATE GRUPOS SET RAT_UltimoRateio='2000-12-31 23:00:00' WHERE GROUPSID=1");
    configura(1, [](frmRateioConfig* f) {
        EXPECT_FALSE(f->lblUltRateio->isVisibleTo(f));
        EXPECT_FALSE(f->lblDataUltRateio->isVisibleTo(f));
    });
    exec("UPDATE GRUPOS SET RAT_UltimoRateio='2024-03-05 14:07:00' WHERE GROUPSID=1");
    // A group processed before, read whole, is saved as any other: "Salvar" stores and closes.
    EXPECT_FALSE(configura(1, [](frmRateioConfig* f) {
        EXPECT_TRUE(f->lblUltRateio->isVisibleTo(f));
        EXPECT_EQ(f->lblUltRateio->text(), QStringLiteral("Último Rateio:"));
        EXPECT_EQ(f->lblDataUltRateio->text(), QStringLiteral("05/03/2024 14:07"));
        f->cboGrandeza->setCurrentIndex(2);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(parametros().mid(0, 2), (QVector<double>{2, 2}));
    // A group without members: empty grid and combo; "Salvar" writes the group row alone.
    configura(2, [](frmRateioConfig* f) {
        EXPECT_EQ(f->GridEX1->rowCount(), 0);
        EXPECT_EQ(f->cboPontoPrincipal->count(), 0);
        f->cboGrandeza->setCurrentIndex(2);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(parametros(2), (QVector<double>{2, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RateioConfig, VoltarAoFormularioMantemOQueFoiDigitado)
{
    configura(1, [](frmRateioConfig* f) {
        f->cboCriterioRateio->setCurrentIndex(1);
        f->txtTarifaConsumo->setText(QStringLiteral("42"));
        // Another window takes the focus and gives it back (the raw-row viewer does that).
        QDialog outra;
        outra.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&outra));
        outra.close();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->cboCriterioRateio->currentIndex(), 1);
        EXPECT_EQ(f->txtTarifaConsumo->text(), QStringLiteral("42"));
        // Esc leaves without saving.
        QTest::keyClick(f->txtTarifaConsumo, Qt::Key_Escape);
    });
    EXPECT_EQ(parametros(), (QVector<double>{4, 2, 2, 1.5, 1, 1, 1, 1}));
}

TEST_F(RateioConfig, RelatorioDoGrupoAbreAConfiguracao)
{
    auto* r = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    r->DefineGrupo(1);
    ASSERT_TRUE(r->mnuConfigurarRateio->isEnabled());
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmRateioConfig"), [&](QDialog* d) {
        auto* f = static_cast<frmRateioConfig*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Configurações para Rateio de Custos"));
        EXPECT_EQ(f->Config().GroupsName, QStringLiteral("Centro"));
        abriu = true;
    });
    r->mnuConfigurarRateio->trigger();
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRateioConfig")));
}

} // namespace
