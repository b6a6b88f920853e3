// The point maintenance window: the entries its rights and owner code give, each panel's save with
// its question, statement and message, "Cancelar", the offsets' field rule, and the gateway link
// written from the gateway picker's choice.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "PontosTest.h"

#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/points/frmManutencao.h"
#include "portal/points/modManutencaoPonto.h"
#include "core/text/Runtime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include "ConsultaFeita.h"

namespace {

class Manutencao : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (1, 'Matriz'), (5, 'Franquia Sul')"));
        pontoId = pontoEmGateway(QStringLiteral("'Gateway Um'"), QStringLiteral("'Loja Centro'"), QStringLiteral("1002"),
                                 QStringLiteral("5"), QStringLiteral("1"), &gwId);
        vizinho = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE"),
                        QString::number(gwId) + QStringLiteral(", 'Vizinho', 5"));
    }

    // Opens the window on a point as the browser does; `acao` runs once its first activation is done.
    void abre(long ponto, const std::function<void(frmManutencao*)>& acao,
              const QString& rotuloPonto = QStringLiteral("Loja Centro"))
    {
        auto* f = Forms::get<frmManutencao>(QStringLiteral("frmManutencao"));
        ASSERT_NE(f, nullptr);
        f->SubstationId = ponto;
        f->lblControlador->setText(QStringLiteral("Gateway Um"));
        f->lblSubestacao->setText(rotuloPonto);
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            auto* m = static_cast<frmManutencao*>(d);
            ASSERT_TRUE(espera([m] { return m->ativado(); }));
            acao(m);
            if (aberta())
                m->unload();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmManutencao"));
    }
    static bool aberta() { return Forms::isLoaded(QStringLiteral("frmManutencao")); }
    // Opens the gateway editor on the point's gateway and, from its point list, the point's window as a
    // double-click on the point opens it; `acao` runs once the window is up.
    void pelosDetalhes(const std::function<void(frmManutencao*)>& acao)
    {
        mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
            auto* w = static_cast<frmDetalhesWeb*>(d);
            ASSERT_TRUE(espera([w] { return w->carregado(); }));
            const int reg = int(w->pontos().indexOf(pontoId));
            ASSERT_GE(reg, 0);
            mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* m) {
                auto* f = static_cast<frmManutencao*>(m);
                espera([f] { return f->ativado(); });
                acao(f);
                f->unload();
            });
            w->GridEX1->setRegistroAtual(reg);
            emit w->GridEX1->abreLinha(reg);
            w->unload();
        });
        ExibeFormDetalhesWeb(gwId, QString(), 0);
    }
    QVariant coluna(const QString& col, long ponto)
    {
        return valor(dbs.portal(), QStringLiteral("SELECT ") + col + QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=") +
                                       QString::number(ponto));
    }

    long pontoId = 0, vizinho = 0, gwId = 0;
};

} // namespace

TEST_F(Manutencao, MassMemoryEntryProgramsThisPointOnly)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=17 WHERE SUBSTATIONID=") + QString::number(pontoId));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=2 WHERE SUBSTATIONID=") + QString::number(vizinho));
    // Each point's entry takes its own number: register 20028 of point 17, register 7101 of point 2, on
    // the gateway's serial; nothing for the other point.
    const struct {
        long ponto;
        long long comando;
        const char* abnt;
    } casos[] = {{pontoId, 20028, "4E3C000200000001"}, {vizinho, 7101, "1BBD00010001"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        abre(c.ponto, [&](frmManutencao* m) {
            m->ControllerVersion = 3318;
            mensagens::onNextModal(QStringLiteral("frmProgGMM"), [](QDialog* d) {
                d->findChildren<QCheckBox*>(QStringLiteral("chkLog")).first()->setChecked(true);   // "Demandas"
                d->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
            });
            m->entrada(QStringLiteral("mnuGMM"))->trigger();
            EXPECT_EQ(mensagens::pendingModals(), 0);
        });
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT COMANDO, SUBDEVICEID, CMDABNT FROM COMANDOS"));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).value().toLongLong(), c.comando);
        EXPECT_EQ(rs->field(1).value().toLongLong(), 900);
        EXPECT_EQ(rs->field(2).toString(), QLatin1String(c.abnt));
        rs->moveNext();
        EXPECT_TRUE(rs->eof());
    }
}

// The dialog takes 0 for "every point of the gateway": a point without a number (NULL, read as 0, or
// 0 itself) is refused and told, and no other point of its gateway gets a command nobody chose.
TEST_F(Manutencao, MassMemoryOfAPointWithoutANumberIsRefused)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=1 WHERE SUBSTATIONID=") + QString::number(vizinho));
    ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID"), QString::number(gwId) + QStringLiteral(", 'Dois', 5, 2"));
    for (const char* numero : {"NULL", "0"}) {
        SCOPED_TRACE(numero);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=") + QLatin1String(numero) + QStringLiteral(" WHERE SUBSTATIONID=")
               + QString::number(pontoId));
        mensagens::clear();
        abre(pontoId, [&](frmManutencao* m) {
            m->ControllerVersion = 3318;
            m->entrada(QStringLiteral("mnuGMM"))->trigger();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgGMM")));
        });
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Este ponto de medição não tem número no gateway: sua memória de massa não pode ser configurada sozinha."));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 0);
    }
}

// The point's gateway and number as the entry read them go with the dialog: a point another workstation
// moved to another gateway or renumbered while the dialog is up gets no command, nor does whatever
// point holds its old number now; the user is told.
TEST_F(Manutencao, MassMemoryOfAPointMovedOrRenumberedMeanwhileSendsNothing)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    long outroGw = 0;
    pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Outro'"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("7"), &outroGw);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    struct Mudanca {
        const char* nome;
        QString sql;
        const char* aviso;
    };
    const QString onde = QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(pontoId);
    const QList<Mudanca> mudancas = {
        {"moved to another gateway", QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + QString::number(outroGw) + onde,
         "Este ponto de medição foi transferido para outro gateway ou renumerado por outro usuário: nenhum comando foi enviado ao gateway."},
        // The neighbour takes the number 3 the point had: "subdeviceid=3" would find it.
        {"renumbered", QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=CASE WHEN SUBSTATIONID=") + QString::number(pontoId)
                           + QStringLiteral(" THEN 9 ELSE 3 END WHERE SUBSTATIONID IN (") + QString::number(pontoId) + u','
                           + QString::number(vizinho) + u')',
         "Este ponto de medição foi transferido para outro gateway ou renumerado por outro usuário: nenhum comando foi enviado ao gateway."},
        {"deleted", QStringLiteral("DELETE FROM SUBSTATIONS") + onde,
         "Este ponto de medição foi excluído por outro usuário: nenhum comando foi enviado ao gateway."},
    };
    for (const Mudanca& mudanca : mudancas) {
        SCOPED_TRACE(mudanca.nome);
        // The deletion comes last: each change starts from the point on its gateway, numbered 3.
        portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=3, CONTROLLERID=") + QString::number(gwId) + onde);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=2 WHERE SUBSTATIONID=") + QString::number(vizinho));
        mensagens::clear();
        abre(pontoId, [&](frmManutencao* m) {
            m->ControllerVersion = 3318;
            mensagens::onNextModal(QStringLiteral("frmProgGMM"), [&](QDialog* d) {
                ASSERT_TRUE(outra.execute(mudanca.sql));
                d->findChildren<QCheckBox*>(QStringLiteral("chkLog")).first()->setChecked(true);
                d->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
            });
            m->entrada(QStringLiteral("mnuGMM"))->trigger();
        });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(mudanca.aviso));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 0);
    }
}

TEST_F(Manutencao, AGatewaySerialThatCouldNotBeReadProgramsNothing)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    // Read as serial 0 when the window opened, the commands would go to no gateway at all.
    std::optional<LeituraNegada> negada(std::in_place, dbs.portal(), QStringList{QStringLiteral("CONTROLLERS.SERIALNUMBER")});
    abre(pontoId, [&](frmManutencao* m) {
        EXPECT_TRUE(negada->recusou());
        negada.reset();
        m->ControllerVersion = 3318;
        m->entrada(QStringLiteral("mnuGMM"))->trigger();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgGMM")));
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal."));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaControllerSerialNumber - Erro: ")));
}

// "Agenda Tarefa para o Ponto": the dialog offers the point's weekly-report list, moves the event date
// to the Saturday of its week and hands the task back; the window queues it for its point.
TEST_F(Manutencao, TaskScheduledForThePointThroughTheDialog)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EmailRelSem='sem@x.com', EmailRelMensal='mes@x.com' WHERE SUBSTATIONID=") +
           QString::number(pontoId));
    abre(pontoId, [&](frmManutencao* m) {
        mensagens::onNextModal(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QCoreApplication::processEvents();
            auto* cbo = d->findChild<QComboBox*>(QStringLiteral("cboTarefa"));
            EXPECT_EQ(cbo->count(), 10);
            cbo->setCurrentIndex(9);
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtEmailXLS"))->text(), QStringLiteral("mes@x.com"));
            cbo->setCurrentIndex(8);
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtEmailXLS"))->text(), QStringLiteral("sem@x.com"));
            d->findChild<QLineEdit*>(QStringLiteral("txtDataEvento"))->setText(QStringLiteral("15/03/2023"));
            d->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
        });
        m->entrada(QStringLiteral("mnuAgendaTarefa"))->trigger();
        EXPECT_EQ(mensagens::pendingModals(), 0);
    });
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT EVENTO, SUBSTATIONID, DATAEVENTO, EMAIL FROM TAREFAS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toLongLong(), 12);
    EXPECT_EQ(rs->value(1).toLongLong(), pontoId);
    EXPECT_EQ(rs->value(2).toDateTime(), rt::DataHora(QDate(2023, 3, 18)));
    EXPECT_EQ(rs->value(3).toString(), QStringLiteral("sem@x.com"));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa agendada com sucesso"));
}

TEST_F(Manutencao, EntriesFollowRightsOwnerAndPointType)
{
    struct Caso {
        long direitos;
        long dono;
        long usuario;
        const char* tipo;
        bool renomeia, donaVisivel, virtuais, ligaGateway, operacao;
    };
    const long sem2 = 65535 & ~(1 << 2);
    const long sem9 = 65535 & ~(1 << 9);
    const Caso casos[] = {
        {65535, 1, 7, "1002", true, true, true, true, true},
        {65535, 2, 7, "1002", true, true, true, true, true},
        {65535, 3, 7, "1002", true, false, true, true, true},
        {sem2, 1, 7, "1002", false, false, true, true, true},
        {65535, 1, 7, "5", true, true, false, false, true},
        {65535, 1, 7, "1000", true, true, false, false, true},
        {sem9, 1, 7, "5", true, true, true, true, false},
        {65535, 1, 8163, "1002", true, true, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.direitos) + " owner " + std::to_string(c.dono) + " user " +
                     std::to_string(c.usuario) + " type " + c.tipo);
        lngDireitosUsuario = c.direitos;
        lngCodigoDonoSessao = c.dono;
        lngIDUsuario = c.usuario;
        portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONTYPE=") + QLatin1String(c.tipo) +
               QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(pontoId));
        abre(pontoId, [&](frmManutencao* m) {
            EXPECT_EQ(m->entrada(QStringLiteral("mnuRenomeia"))->isEnabled(), c.renomeia);
            EXPECT_EQ(m->entrada(QStringLiteral("mnuEmpresaDona"))->isVisible(), c.donaVisivel);
            EXPECT_EQ(m->entrada(QStringLiteral("mnuVirtuais"))->isEnabled(), c.virtuais);
            EXPECT_EQ(m->entrada(QStringLiteral("mnuLigaGateway"))->isEnabled(), c.ligaGateway);
            EXPECT_EQ(m->frmOperacao->isEnabled(), c.operacao);
            // The owner list is filled only where the entry shows.
            EXPECT_EQ(m->cboLogotipo->count(), c.donaVisivel ? 2 : 0);
            EXPECT_EQ(m->cboLogotipo->currentIndex(), -1);
            // Deletion only for the privileged users with every right.
            EXPECT_EQ(m->entrada(QStringLiteral("mnuApagaPonto"))->isEnabled(), c.usuario == 8163 && c.direitos == 65535);
            for (const char* n : {"mnuConsolida", "mnufrmDetalhes", "mnuSemanaMAE", "mnuTarefasServ", "mnuDetalhes",
                                  "mnuMetaConsumo", "mnuRelSemanal", "mnuIncluiDadosFatura", "mnuAgendaTarefa"})
                EXPECT_TRUE(m->entrada(QLatin1String(n))->isEnabled()) << n;
            EXPECT_TRUE(m->entrada(QStringLiteral("mnuGMM"))->isEnabled());
            EXPECT_EQ(m->tipoPonto(), QString::fromLatin1(c.tipo).toLong());
            EXPECT_EQ(m->lngControllerID, gwId);
            EXPECT_EQ(m->serialNumber(), 900);
            EXPECT_EQ(m->constante(), 1.0);
        });
    }
}

TEST_F(Manutencao, SettingsPanelsWithoutRight2AreRefused)
{
    lngDireitosUsuario = 65535 & ~(1 << 2);
    abre(pontoId, [](frmManutencao* m) {
        for (const char* n : {"mnuWebService", "mnuVirtuais"}) {
            mensagens::clear();
            m->entrada(QLatin1String(n))->trigger();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não está autorizado a executar esta operação !!!"));
            EXPECT_EQ(m->painel(), frmManutencao::pnOperacao);
            EXPECT_TRUE(m->cmdSalvar->isHidden());
        }
    });
}

TEST_F(Manutencao, SaveStatements)
{
    const auto regrava = [](const QList<ColunaRegistro>& colunas) {
        return SqlRegravaRegistro(QStringLiteral("SUBSTATIONS"), colunas, QStringLiteral("SUBSTATIONID=12"), nullptr);
    };
    EXPECT_EQ(regrava(ColunasExportacaoPonto(true, QStringLiteral(" O'Neil "), QStringLiteral(" tab_1 "))),
              QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO='O''Neil', EXPORTA_TABELA='TAB_1' "
                             "WHERE SUBSTATIONID=12"));
    // The export off: both names emptied, whatever the boxes hold.
    EXPECT_EQ(regrava(ColunasExportacaoPonto(false, QStringLiteral("Banco"), QStringLiteral("tab"))),
              QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=0, EXPORTA_BANCO='', EXPORTA_TABELA='' "
                             "WHERE SUBSTATIONID=12"));
    EXPECT_EQ(regrava(ColunasOffSetVirtuais(13, -2.5)), QStringLiteral("UPDATE SUBSTATIONS SET VIRT_KW=13, VIRT_KVAR=-2.5 WHERE SUBSTATIONID=12"));
    EXPECT_EQ(SqlRenomeiaPonto(12, QStringLiteral("  D'Ávila  ")),
              QString::fromUtf8("UPDATE SUBSTATIONS  SET SubstationName='D''Ávila'  WHERE SUBSTATIONID=12"));
    EXPECT_EQ(SqlLigaGatewayPonto(12, 40), QStringLiteral("UPDATE SUBSTATIONS SET  CONTROLLERID=40 WHERE SUBSTATIONID=12"));
}

TEST_F(Manutencao, ExportPanelReadsAsksAndSaves)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO=' Medidas ', EXPORTA_TABELA=' loja ', "
                          "UNID_CONSUMIDORA=' 123 ' WHERE SUBSTATIONID=") + QString::number(pontoId));
    bool exporta = false;
    QString banco, tabela, unidade;
    BuscaParametrosExportacao(pontoId, exporta, banco, tabela, unidade, ConsultaFeita());
    EXPECT_TRUE(exporta);
    EXPECT_EQ(banco, QStringLiteral("Medidas"));
    EXPECT_EQ(unidade, QStringLiteral("123"));
    BuscaParametrosExportacao(999, exporta, banco, tabela, unidade, ConsultaFeita());
    EXPECT_FALSE(exporta);
    EXPECT_TRUE(banco.isEmpty() && tabela.isEmpty() && unidade.isEmpty());

    // No to the question: nothing written, the window closes without a message.
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuWebService"))->trigger();
        EXPECT_EQ(m->painel(), frmManutencao::pnExportacao);
        EXPECT_TRUE(m->chkExporta->isChecked());
        EXPECT_EQ(m->txtBancoDados->text(), QStringLiteral("Medidas"));
        EXPECT_EQ(m->txtTabelaBanco->text(), QStringLiteral("LOJA"));
        EXPECT_TRUE(m->txtBancoDados->isEnabled());
        m->txtBancoDados->setText(QStringLiteral("Outro"));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(m->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tem certeza que deseja configurar Web Service para este ponto ?"));
    EXPECT_EQ(mensagens::last().style, vbYesNo + vbCritical);
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_BANCO"), pontoId).toString(), QStringLiteral(" Medidas "));

    // The box cleared: both names emptied.
    mensagens::clear();
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuWebService"))->trigger();
        m->chkExporta->click();
        EXPECT_FALSE(m->txtBancoDados->isEnabled());
        mensagens::queueAnswer(vbYes);
        m->cmdSalvar_Click();
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_DADOS"), pontoId).toInt(), 0);
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_BANCO"), pontoId).toString(), QString());
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_TABELA"), pontoId).toString(), QString());

    // Ticked, with an apostrophe in the name.
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuWebService"))->trigger();
        m->chkExporta->click();
        m->txtBancoDados->setText(QStringLiteral("Base'1"));
        m->txtTabelaBanco->setText(QStringLiteral("leituras"));
        mensagens::queueAnswer(vbYes);
        m->cmdSalvar_Click();
    });
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_DADOS"), pontoId).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_BANCO"), pontoId).toString(), QStringLiteral("Base'1"));
    EXPECT_EQ(coluna(QStringLiteral("EXPORTA_TABELA"), pontoId).toString(), QStringLiteral("LEITURAS"));
}

TEST_F(Manutencao, CancelarLeavesNothingForSalvar)
{
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuWebService"))->trigger();
        QTest::mouseClick(m->cmdCancelar, Qt::LeftButton);
        EXPECT_EQ(m->painel(), frmManutencao::pnOperacao);
        EXPECT_TRUE(m->cmdSalvar->isHidden());
        EXPECT_FALSE(m->frmOperacao->isHidden());
        EXPECT_TRUE(m->frmExportacao->isHidden());
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONNAME"), pontoId).toString(), QStringLiteral("Loja Centro"));
}

TEST_F(Manutencao, RenameAsksWithTheTypedNameAndStoresItTrimmed)
{
    // Empty: the window closes with no question, write or message.
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuRenomeia"))->trigger();
        EXPECT_EQ(m->txtNomePonto->text(), QStringLiteral("Loja Centro"));
        EXPECT_FALSE(m->txtNomePonto->isHidden());
        EXPECT_TRUE(m->lblSubestacao->isHidden());
        EXPECT_TRUE(m->frmOperacao->isHidden());
        m->txtNomePonto->setText(QStringLiteral("   "));
        m->cmdSalvar_Click();
        EXPECT_FALSE(aberta());
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());

    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuRenomeia"))->trigger();
        m->txtNomePonto->setText(QString::fromUtf8(" D'Ávila "));
        mensagens::queueAnswer(vbYes);
        QTest::keyClick(m->txtNomePonto, Qt::Key_Return);
        EXPECT_FALSE(aberta());
    });
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::shown()[0].prompt, QString::fromUtf8("Tem certeza que deseja renomear este ponto para ' D'Ávila ' ?"));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONNAME"), pontoId).toString(), QString::fromUtf8("D'Ávila"));
}

// Each opener labels the point its own way (the browser adds the trade name, the dated-parameter window
// shows the gateway's name with it): the rename starts from the name as stored, so a rename saved as
// it opened leaves the name as it was, and a changed one stores only what the user typed.
TEST_F(Manutencao, RenameStartsFromTheStoredNameWhateverTheOpenerLabels)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='Fantasia' WHERE SUBSTATIONID=") + QString::number(pontoId));
    const QString vizinhoAntes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>") +
                                                           QString::number(pontoId));
    const struct {
        const char* rotulo; // the point label as the opener sets it
        const char* digitado; // nullptr: saved as it opened
        const char* gravado;
    } casos[] = {
        {"Loja Centro (Fantasia)", nullptr, "Loja Centro"},          // the point browser
        {"Gateway Um (Fantasia)", nullptr, "Loja Centro"},           // the dated-parameter window
        {"Loja Centro (Fantasia)", "Loja Centro Sul", "Loja Centro Sul"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotulo);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Loja Centro' WHERE SUBSTATIONID=") + QString::number(pontoId));
        mensagens::clear();
        abre(
            pontoId,
            [&](frmManutencao* m) {
                m->entrada(QStringLiteral("mnuRenomeia"))->trigger();
                EXPECT_EQ(m->txtNomePonto->text(), QStringLiteral("Loja Centro"));
                if (c.digitado)
                    m->txtNomePonto->setText(QString::fromUtf8(c.digitado));
                mensagens::queueAnswer(vbYes);
                m->cmdSalvar_Click();
                EXPECT_FALSE(aberta());
            },
            QString::fromUtf8(c.rotulo));
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
        EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONNAME"), pontoId).toString(), QString::fromUtf8(c.gravado));
        EXPECT_EQ(coluna(QStringLiteral("NOMEFANTASIA"), pontoId).toString(), QStringLiteral("Fantasia"));
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>") + QString::number(pontoId)),
                  vizinhoAntes);
    }

    // A point another workstation deleted since the window opened: told, and the window closes.
    mensagens::clear();
    abre(pontoId, [&](frmManutencao* m) {
        portal(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(pontoId));
        m->entrada(QStringLiteral("mnuRenomeia"))->trigger();
        EXPECT_FALSE(aberta());
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Este ponto de medição foi excluído")));
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS")), vizinhoAntes);
}

TEST_F(Manutencao, OffsetsFieldRuleAndSave)
{
    const std::pair<const char*, const char*> casos[] = {
        {"12.7", "13"}, {"abc", "0"}, {"-5", "-5"}, {"", "0"}, {"3,9", "3"}, {"7 kW", "7"}, {"0.5", "1"},
    };
    for (const auto& [digitado, texto] : casos)
        EXPECT_EQ(TextoOffSetVirtual(QLatin1String(digitado)), QLatin1String(texto)) << digitado;

    portal(QStringLiteral("UPDATE SUBSTATIONS SET VIRT_KW=4.4, VIRT_KVAR=NULL WHERE SUBSTATIONID=") + QString::number(pontoId));
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuVirtuais"))->trigger();
        EXPECT_EQ(m->painel(), frmManutencao::pnVirtuais);
        EXPECT_EQ(m->txtKW->text(), QStringLiteral("4"));
        EXPECT_EQ(m->txtKVAR->text(), QStringLiteral("0"));
        // Leaving the field rewrites it.
        m->txtKW->setFocus();
        m->txtKW->setText(QStringLiteral("12.7"));
        m->txtKVAR->setFocus();
        EXPECT_EQ(m->txtKW->text(), QStringLiteral("13"));
        // A text that is not a number is refused, told, and the window stays.
        m->txtKVAR->setText(QStringLiteral("abc"));
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível salvar")));
        m->txtKVAR->setText(QStringLiteral("-5"));
        m->cmdSalvar_Click();
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(coluna(QStringLiteral("VIRT_KW"), pontoId).toDouble(), 13.0);
    EXPECT_EQ(coluna(QStringLiteral("VIRT_KVAR"), pontoId).toDouble(), -5.0);
}

// A panel saved over a point another workstation deleted meanwhile is never told saved: the user
// reads that the point is gone, the window closes, and the neighbouring point is left alone.
TEST_F(Manutencao, APanelSavedOverAPointDeletedMeanwhileIsToldSo)
{
    struct Caso {
        const char* entrada;
        std::function<void(frmManutencao*)> preenche;
        int perguntas; // the confirmations the panel asks before writing
    };
    const Caso casos[] = {
        {"mnuVirtuais", [](frmManutencao* m) { m->txtKW->setText(QStringLiteral("7")); }, 0},
        {"mnuRenomeia", [](frmManutencao* m) { m->txtNomePonto->setText(QStringLiteral("Outro nome")); }, 1},
        {"mnuWebService", [](frmManutencao*) {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const long ponto = pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Loja Norte'"), QStringLiteral("1002"),
                                          QStringLiteral("5"), QStringLiteral("1"));
        const QString vizinhoAntes = coluna(QStringLiteral("SUBSTATIONNAME || '|' || COALESCE(VIRT_KW, '') || '|' || EXPORTA_DADOS"), vizinho).toString();
        mensagens::clear();
        abre(ponto, [&](frmManutencao* m) {
            m->entrada(QLatin1String(c.entrada))->trigger();
            c.preenche(m);
            portal(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(ponto));
            for (int i = 0; i < c.perguntas; ++i)
                mensagens::queueAnswer(vbYes);
            m->cmdSalvar_Click();
            EXPECT_FALSE(aberta());
        }, QStringLiteral("Loja Norte"));
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este ponto de medição foi excluído por outro usuário: nada foi gravado."));
        EXPECT_EQ(coluna(QStringLiteral("COUNT(*)"), ponto).toLongLong(), 0);
        EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONNAME || '|' || COALESCE(VIRT_KW, '') || '|' || EXPORTA_DADOS"), vizinho).toString(), vizinhoAntes);
    }
}

// A settings panel writes only the fields its user changed, over the point as another workstation left
// it: the other workstation's change to the fields this user left alone stays, and a panel saved
// untouched changes nothing stored (an offset shown rounded keeps its fraction).
TEST_F(Manutencao, APanelWritesOnlyWhatItsUserChanged)
{
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());
    const QString colunas = QStringLiteral("EXPORTA_DADOS || '|' || EXPORTA_BANCO || '|' || EXPORTA_TABELA || '|' || VIRT_KW || '|' || VIRT_KVAR");
    struct Caso {
        const char* nome;
        const char* entrada;
        const char* outraFaz;                        // SET list of the other workstation
        std::function<void(frmManutencao*)> usuario; // what this user changes
        int perguntas;
        const char* depois;
    };
    const Caso casos[] = {
        {"export: the table typed, the database changed elsewhere", "mnuWebService", "EXPORTA_BANCO='Outra'",
         [](frmManutencao* m) { m->txtTabelaBanco->setText(QStringLiteral("nova")); }, 1, "1|Outra|NOVA|4.4|2.0"},
        {"export: untouched", "mnuWebService", "EXPORTA_TABELA='DELA'", [](frmManutencao*) {}, 1, "1|Base|DELA|4.4|2.0"},
        {"offsets: kW typed, kVAr changed elsewhere", "mnuVirtuais", "VIRT_KVAR=9",
         [](frmManutencao* m) { m->txtKW->setText(QStringLiteral("7")); }, 0, "1|Base|TAB|7.0|9.0"},
        {"offsets: untouched", "mnuVirtuais", "EXPORTA_BANCO='Outra'", [](frmManutencao*) {}, 0, "1|Outra|TAB|4.4|2.0"},
    };
    const QString vizinhoAntes = coluna(colunas, vizinho).toString();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO='Base', EXPORTA_TABELA='TAB', VIRT_KW=4.4, "
                              "VIRT_KVAR=2 WHERE SUBSTATIONID=") + QString::number(pontoId));
        mensagens::clear();
        abre(pontoId, [&](frmManutencao* m) {
            m->entrada(QLatin1String(c.entrada))->trigger();
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET ") + QLatin1String(c.outraFaz)
                                      + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(pontoId)));
            c.usuario(m);
            for (int i = 0; i < c.perguntas; ++i)
                mensagens::queueAnswer(vbYes);
            m->cmdSalvar_Click();
            EXPECT_FALSE(aberta());
        });
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
        EXPECT_EQ(coluna(colunas, pontoId).toString(), QLatin1String(c.depois));
        EXPECT_EQ(coluna(colunas, vizinho).toString(), vizinhoAntes);
    }
    outra.close();
}

TEST_F(Manutencao, OwnerOfTheGatewayAndAllItsPoints)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CODIGODONO=1"));
    // No franchise chosen: refused, told, the window stays.
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuEmpresaDona"))->trigger();
        EXPECT_EQ(m->cboLogotipo->currentText(), QStringLiteral("Matriz"));
        m->cboLogotipo->setCurrentIndex(-1);
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível salvar")));
        m->cboLogotipo->setCurrentIndex(m->cboLogotipo->findText(QStringLiteral("Franquia Sul")));
        m->cmdSalvar_Click();
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), pontoId).toInt(), 5);
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), vizinho).toInt(), 5);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=") +
                                      QString::number(gwId)),
              5);

    // A point without a gateway: refused with a message; the other points without one keep their owner.
    const long solto = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, CODIGODONO"),
                             QStringLiteral("0, 'Solto', 5, 1"));
    const long outroSolto = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, CODIGODONO"),
                                  QStringLiteral("0, 'Outro', 5, 1"));
    mensagens::clear();
    abre(solto, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuEmpresaDona"))->trigger();
        m->cboLogotipo->setCurrentIndex(m->cboLogotipo->findText(QStringLiteral("Franquia Sul")));
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
    });
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Este ponto de medição não está associado a um gateway.")));
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), solto).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), outroSolto).toInt(), 1);
}

// A franchise code as wide as its column (Franquias.CodigoFranquia INT) is written whole, never wrapped
// into another franchise's; the owner read back shows it chosen.
TEST_F(Manutencao, AnOwnerCodeAbove32767IsWrittenWhole)
{
    portal(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (40000, 'Franquia Larga')"));
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuEmpresaDona"))->trigger();
        m->cboLogotipo->setCurrentIndex(m->cboLogotipo->findText(QStringLiteral("Franquia Larga")));
        m->cmdSalvar_Click();
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), pontoId).toInt(), 40000);
    EXPECT_EQ(coluna(QStringLiteral("CODIGODONO"), vizinho).toInt(), 40000);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gwId)), 40000);
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuEmpresaDona"))->trigger();
        EXPECT_EQ(m->cboLogotipo->currentText(), QStringLiteral("Franquia Larga"));
    });
}

TEST_F(Manutencao, APanelOrAnOwnerThatCouldNotBeReadSavesNothing)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO='Medidas', EXPORTA_TABELA='LOJA', VIRT_KW=4, "
                          "VIRT_KVAR=2, CODIGODONO=1"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=1"));
    const QString pontos = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
    const QString gateways = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
    // A panel that could not show what is stored is not opened: an untouched save would store blanks
    // and zeros over it.
    struct Caso {
        const char* entrada;
        const char* naoLido;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"mnuWebService", "SUBSTATIONS.EXPORTA_DADOS",
         "Não foi possível ler no portal a configuração de Web Service do ponto de medição."},
        {"mnuVirtuais", "SUBSTATIONS.VIRT_KW", "Não foi possível ler no portal os valores do ponto virtual."},
        {"mnuRenomeia", "SUBSTATIONS.SUBSTATIONNAME", "Não foi possível ler no portal o nome do ponto de medição."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        mensagens::clear();
        abre(pontoId, [&](frmManutencao* m) {
            {
                LeituraNegada negada(dbs.portal(), {QString::fromLatin1(c.naoLido)});
                m->entrada(QLatin1String(c.entrada))->trigger();
            }
            EXPECT_EQ(m->painel(), frmManutencao::pnOperacao);
            mensagens::queueAnswer(vbYes);
            m->cmdSalvar_Click();
            EXPECT_TRUE(aberta());
        });
        EXPECT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
    }
    // The owner's save cannot read the point's gateway: no owner is written, and the message says why.
    mensagens::clear();
    abre(pontoId, [&](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuEmpresaDona"))->trigger();
        m->cboLogotipo->setCurrentIndex(m->cboLogotipo->findText(QStringLiteral("Franquia Sul")));
        LeituraNegada negada(dbs.portal(), {QStringLiteral("SUBSTATIONS.CONTROLLERID")}, 1);
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal o gateway do ponto de medição: a "
                                                          "empresa dona não foi alterada."));
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), pontos);
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")), gateways);
}

TEST_F(Manutencao, AFailedSaveIsToldAndKeepsTheWindow)
{
    abre(pontoId, [this](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuRenomeia"))->trigger();
        m->txtNomePonto->setText(QStringLiteral("Novo"));
        tiraPortal(Queda::Fechada);
        mensagens::queueAnswer(vbYes);
        m->cmdSalvar_Click();
        EXPECT_TRUE(aberta());
        EXPECT_FALSE(m->txtNomePonto->isHidden());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível salvar os dados do ponto de medição.")));
        devolvePortal();
    });
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmManutencao.cmdSalvar_Click - Erro: ")));
    EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONNAME"), pontoId).toString(), QStringLiteral("Loja Centro"));
}

TEST_F(Manutencao, OpenersHandTheirDataByName)
{
    // The gateway details window opens this one by name: its members are properties.
    auto* f = Forms::get<frmManutencao>(QStringLiteral("frmManutencao"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->setProperty("SubstationId", QVariant::fromValue<long>(pontoId)));
    EXPECT_TRUE(f->setProperty("ControllerVersion", QVariant::fromValue<long>(3318)));
    EXPECT_EQ(f->SubstationId, pontoId);
    EXPECT_EQ(f->ControllerVersion, 3318);
    EXPECT_NE(f->findChild<QLabel*>(QStringLiteral("lblControlador")), nullptr);
    EXPECT_NE(f->findChild<QLabel*>(QStringLiteral("lblSubestacao")), nullptr);
    Forms::unload(QStringLiteral("frmManutencao"));
}

TEST_F(Manutencao, OpenedFromTheGatewayEditorsPointList)
{
    portal(QStringLiteral("UPDATE CONTROLLERS SET ControllerVersion='3320', NOMEALTERNATIVO='Apelido' WHERE CONTROLLERID=") +
           QString::number(gwId));
    long ponto = 0, versao = 0;
    QString controlador, subestacao;
    pelosDetalhes([&](frmManutencao* f) {
        ponto = f->SubstationId;
        versao = f->ControllerVersion;
        controlador = f->lblControlador->text();
        subestacao = f->lblSubestacao->text();
    });
    EXPECT_EQ(ponto, pontoId);
    EXPECT_EQ(versao, 3320);
    EXPECT_EQ(controlador, QStringLiteral("Apelido"));
    EXPECT_TRUE(subestacao.contains(QStringLiteral("Loja Centro"))) << subestacao.toStdString();
}

// The gateway editor hands the point's window the firmware version it read, and the window hands it on
// to the mass-memory dialog, which sends its channel registers only from 3318 on: a gateway another
// workstation moved to 3317 while the dialog is up gets nothing, told, and the dialog stays open; on
// the version read the command goes as before. The neighbour gateway keeps its rows.
TEST_F(Manutencao, MassMemoryFromTheGatewayEditorIsNotSentForAFirmwareTheGatewayNoLongerHas)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    long outroGw = 0;
    pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Outro'"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("7"), &outroGw);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ControllerVersion='3318'"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString doVizinho = QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(outroGw);
    for (const char* nova : {"3317", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(nova ? nova : "unchanged");
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        const QString vizinhoAntes = despejo(dbs.portal(), doVizinho);
        mensagens::clear();
        bool aplicou = false, ficouAberto = false;
        pelosDetalhes([&](frmManutencao* f) {
            mensagens::onNextModal(QStringLiteral("frmProgGMM"), [&](QDialog* g) {
                if (nova)
                    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET ControllerVersion='") + QLatin1String(nova)
                                              + QStringLiteral("' WHERE CONTROLLERID=") + QString::number(gwId)));
                g->findChildren<QCheckBox*>(QStringLiteral("chkLog")).first()->setChecked(true);
                g->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
                aplicou = true;
                ficouAberto = g->isVisible();
                if (ficouAberto)
                    static_cast<Form*>(g)->unload();
            });
            f->entrada(QStringLiteral("mnuGMM"))->trigger();
        });
        EXPECT_TRUE(aplicou);
        EXPECT_EQ(ficouAberto, nova != nullptr);
        if (nova) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A versão do firmware deste gateway foi alterada por outro usuário: "
                                                                  "nenhum comando foi enviado ao gateway."));
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), 0);
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT COMANDO, SUBDEVICEID, CMDABNT FROM COMANDOS")),
                      QStringLiteral("COMANDO=7104 SUBDEVICEID=900 CMDABNT=1BC000010001"));
        }
        EXPECT_EQ(despejo(dbs.portal(), doVizinho), vizinhoAntes);
        portal(QStringLiteral("UPDATE CONTROLLERS SET ControllerVersion='3318'"));
    }
}

TEST_F(Manutencao, EscClosesExceptInThePanelsFields)
{
    abre(pontoId, [](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuVirtuais"))->trigger();
        m->txtKW->setFocus();
        QTest::keyClick(m->txtKW, Qt::Key_Escape);
        EXPECT_TRUE(aberta());
        QTest::keyClick(m, Qt::Key_Escape);
        EXPECT_FALSE(aberta());
    });
}

TEST_F(Manutencao, FirstWordOfAPointName)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Loja Centro", "Loja"}, {"Loja.Centro", "Loja"}, {"Loja;Centro", "Loja"}, {"Loja,Centro", "Loja"},
        {"  Loja Centro  ", "Loja"}, {"Shopping", "Shopp"}, {"Bar", "Bar"}, {"", ""},
    };
    for (const auto& [texto, palavra] : casos) {
        QString t = QLatin1String(texto);
        EXPECT_EQ(RetornaPrimeiraPalavra(t), QLatin1String(palavra)) << texto;
    }
    QString t = QStringLiteral(" A.B ");
    RetornaPrimeiraPalavra(t);
    EXPECT_EQ(t, QStringLiteral("A B"));
}

namespace {

// Another window the maintenance window may open and come back from.
class OutraJanela : public Form {
public:
    OutraJanela() : Form(QStringLiteral("frmOutraJanela")) {}
};

class LigaGateway : public Manutencao {
protected:
    void SetUp() override
    {
        Manutencao::SetUp();
        novo = gateway(QStringLiteral("CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, ID_CONTRATO, ID_SAT"),
                       QStringLiteral("'loja nova', 0, 950, 0, 0"));
    }
    // Runs `acao` in the gateway picker that "Associa a Gateway" opens, once it has listed.
    void noPicker(const std::function<void(frmLocalizaController*)>& acao)
    {
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [acao](QDialog* d) {
            auto* p = static_cast<frmLocalizaController*>(d);
            ASSERT_TRUE(espera([p] { return p->windowTitle().startsWith(QStringLiteral("Total")); }));
            acao(p);
        });
    }
    static int registro(frmLocalizaController* p, long id)
    {
        for (int i = 0; i < p->linhas().size(); ++i)
            if (p->linhas()[i].idController == id)
                return i;
        return -1;
    }
    long gatewayDoPonto() { return coluna(QStringLiteral("CONTROLLERID"), pontoId).toLongLong(); }

    long novo = 0;
};

} // namespace

TEST_F(LigaGateway, AChoiceInThePickerBecomesThePointsGatewayAndClosesTheWindow)
{
    QString busca;
    abre(pontoId, [&](frmManutencao* m) {
        noPicker([&](frmLocalizaController* p) {
            busca = p->txtNomeGW->text();
            p->Escolhe(registro(p, novo));
        });
        m->entrada(QStringLiteral("mnuLigaGateway"))->trigger();
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(busca, QStringLiteral("loja"));
    EXPECT_EQ(gatewayDoPonto(), novo);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(LigaGateway, NoChoiceOrComingBackFromAnotherWindowWritesNothing)
{
    abre(pontoId, [&](frmManutencao* m) {
        // Closed without an answer.
        noPicker([](frmLocalizaController* p) { QTest::keyClick(p->txtNomeGW, Qt::Key_Escape); });
        m->entrada(QStringLiteral("mnuLigaGateway"))->trigger();
        EXPECT_TRUE(aberta());
        // "Desmarca GW".
        noPicker([](frmLocalizaController* p) { p->Desmarca(); });
        m->entrada(QStringLiteral("mnuLigaGateway"))->trigger();
        EXPECT_TRUE(aberta());
        EXPECT_EQ(m->lngControllerID, 0);
        // Back from another window.
        m->lngControllerID = gwId;
        auto* outra = new OutraJanela;
        Forms::adopt(outra);
        mensagens::onNextModal(QStringLiteral("frmOutraJanela"), [](QDialog* d) { static_cast<Form*>(d)->unload(); });
        outra->exec();
        QTest::qWait(50);
        EXPECT_TRUE(aberta());
    });
    EXPECT_EQ(gatewayDoPonto(), gwId);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(LigaGateway, AFailedLinkIsToldAndKeepsTheWindow)
{
    abre(pontoId, [&](frmManutencao* m) {
        noPicker([&](frmLocalizaController* p) {
            tiraPortal(Queda::Fechada);
            p->Escolhe(registro(p, novo));
        });
        m->entrada(QStringLiteral("mnuLigaGateway"))->trigger();
        EXPECT_TRUE(aberta());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível associar o ponto de medição ao gateway.")));
        devolvePortal();
    });
    EXPECT_EQ(gatewayDoPonto(), gwId);
}

TEST_F(LigaGateway, AFailedLinkLeavesWhetherTheGatewayCouldBeRead)
{
    portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") + strNomeUsuario + QStringLiteral("')"));
    // The window keeps the gateway it had when the portal refuses the new link: one it read still gets
    // its commands, one it could not read (serial 0) still gets none.
    for (const bool leu : {true, false}) {
        SCOPED_TRACE(leu);
        mensagens::clear();
        bool programou = false;
        std::optional<LeituraNegada> negada;
        if (!leu)
            negada.emplace(dbs.portal(), QStringList{QStringLiteral("CONTROLLERS.SERIALNUMBER")});
        abre(pontoId, [&](frmManutencao* m) {
            negada.reset();
            noPicker([&](frmLocalizaController* p) {
                tiraPortal(Queda::Fechada);
                p->Escolhe(registro(p, novo));
            });
            m->entrada(QStringLiteral("mnuLigaGateway"))->trigger();
            devolvePortal();
            ASSERT_TRUE(aberta());
            mensagens::onNextModal(QStringLiteral("frmProgGMM"), [&](QDialog* d) {
                programou = true;
                static_cast<Form*>(d)->unload();
            });
            m->ControllerVersion = 3318;
            m->entrada(QStringLiteral("mnuGMM"))->trigger();
        });
        EXPECT_EQ(programou, leu);
        EXPECT_EQ(mensagens::last().prompt == QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal."),
                  !leu);
        EXPECT_EQ(gatewayDoPonto(), gwId);
    }
    mensagens::clear();
}
