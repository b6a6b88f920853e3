// The gateway details window against real business and portal databases: what it shows of the
// contract, companies and SIM card, its rights rules, its saves and their failures, the deletion, and
// the windows it opens.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "GatewaysTest.h"
#include "TeclasDigitadas.h"

#include "contracts/registry/modAbreContrato.h"
#include "core/forms/LeituraIncompleta.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/modFormularios.h"
#include "customers/records/frmEmpresasEdit.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/modExibeGateways.h"
#include "service/frmOrdemServico.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

namespace {

class DetalhesGW : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        acme = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"),
                      QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA, EMP_ENDERECO, EMP_CIDADE, EMP_ESTADO"),
                      QStringLiteral("'Acme Ltda', 'ACME', 'Rua Um, 10', 'Campinas', 'SP'"));
        loja = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"),
                      QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA, EMP_ENDERECO, EMP_CIDADE, EMP_ESTADO"),
                      QStringLiteral("'Loja Sul SA', 'Loja Sul', 'Av. Dois', 'Curitiba', 'PR'"));
        bolCacheEmpresas = false;
        insere(dbs.business(), QStringLiteral("QVR_CONTATOS"),
               QStringLiteral("IDEmpresa, Cont_Nome, Cont_Telefone, Cont_Celular, Cont_Email, Cont_Principal"),
               QString::number(loja) + QStringLiteral(", 'Bia', '', '(41) 99999-0000', 'bia@loja.com', 1"));
        gw = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, SIM, RSP_ID"),
                     QStringLiteral("'GW 1', 4321, ' 8955101234 ', 'R1'"));
        insere(dbs.business(), QStringLiteral("QVR_Componentes"), QStringLiteral("TipoComponente, NumeroSerie, NumeroTelefone"),
               QStringLiteral("3, '8955101234', '11987654321'"));
    }

    long contratoCom(long numero, long anexo, long empresaCont, long empresaInst, const QString& inicio = "'2001-02-03'",
                     const QString& entrega = "'2010-05-06'")
    {
        return contrato(QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                                       "DESCRICAO_CONT, PLANO_CONT, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_ENTREGA, "
                                       "DATA_ULT_FATURA, OBSERVACOES, CONTROLLERID"),
                        QStringLiteral("%1, %2, %3, %4, %5, ' Monitoração Loja ', 1, %6, '2000-12-31', %7, NULL, "
                                       "'Cliente pede aviso', 0")
                            .arg(numero)
                            .arg(anexo)
                            .arg(anexo > 0 ? 2 : 0)
                            .arg(empresaCont)
                            .arg(empresaInst == 0 ? QStringLiteral("NULL") : QString::number(empresaInst))
                            .arg(inicio, entrega));
    }

    // Opens the window on a gateway and a contract, runs `acao` once it has filled itself.
    void abre(long idController, long idContrato, const std::function<void(frmDetalhesGW*)>& acao)
    {
        auto* f = Forms::get<frmDetalhesGW>(QStringLiteral("frmDetalhesGW"));
        ASSERT_NE(f, nullptr);
        f->RecebeIdController(idController);
        f->RecebeIDContrato(idContrato);
        mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
            auto* e = static_cast<frmDetalhesGW*>(d);
            ASSERT_TRUE(espera([e] { return e->carregado(); }));
            acao(e);
        });
        f->exec();
        Forms::unload(QStringLiteral("frmDetalhesGW"));
    }
    QVariant coluna(const QString& col, long idContrato)
    {
        return valor(dbs.business(), QStringLiteral("SELECT ") + col + QStringLiteral(" FROM QVR_CONTRATOS WHERE ID_CONTRATO=") +
                                         QString::number(idContrato));
    }

    long acme = 0, loja = 0, gw = 0;
};

TEST_F(DetalhesGW, ShowsContractCompaniesAndSimCard)
{
    const long c = contratoCom(512, 0, acme, loja);
    abre(gw, c, [&](frmDetalhesGW* f) {
        EXPECT_EQ(f->txtNumContrato->text(), "512");
        EXPECT_EQ(f->txtDataInicio->text(), "03/02/2001");
        EXPECT_EQ(f->txtDataFinal->text(), "");           // the year 2000 is not shown
        EXPECT_EQ(f->cboPlano->currentText(), "Advanced");
        EXPECT_EQ(f->txtDescricao->text(), QString::fromUtf8("Monitoração Loja"));
        EXPECT_EQ(f->txtNomeFantasia->text(), "ACME");
        EXPECT_EQ(f->txtDataEntrega->text(), "06/05/2010");
        EXPECT_EQ(f->txtDataUltFatura->text(), "N.D.");
        EXPECT_EQ(f->txtInstEmpresa->text(), "Loja Sul SA");
        EXPECT_EQ(f->txtInstEndereco->text(), QString::fromUtf8("Av. Dois"));
        EXPECT_EQ(f->txtInstCidade->text(), "Curitiba/PR");
        EXPECT_EQ(f->txtInstContato->text(), "Bia");
        EXPECT_EQ(f->txtInstTelefone->text(), "(41) 99999-0000");   // the mobile when the phone is empty
        EXPECT_EQ(f->txtInstEmail->text(), "bia@loja.com");
        EXPECT_EQ(f->txtSIMM->text(), "8955101234");
        EXPECT_TRUE(f->txtSIMM->isEnabled());
        EXPECT_EQ(f->txtNumTelefone->text(), "11987654321");
        EXPECT_EQ(f->txtObs->toPlainText(), "Cliente pede aviso");
        EXPECT_TRUE(f->txtObs->isReadOnly());
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("ACME - Monitoração Loja"));
        EXPECT_EQ(f->serialNumber(), 4321);
        EXPECT_TRUE(f->txtNomeFantasia->isEnabled());
        EXPECT_TRUE(f->txtInstEmpresa->isEnabled());
        // No contract editor is part of the program yet: the contract box opens nothing.
        EXPECT_EQ(f->txtNumContrato->isEnabled(), ExisteAbridorContrato(tcMonitoracao));
    });
}

TEST_F(DetalhesGW, ContractNumbersAnnexesAndDateWindow)
{
    const int ano = QDate::currentDate().year();
    struct Caso {
        long numero, anexo, inst;
        QString inicio;
        const char* numeroMostrado;
        const char* inicioMostrado;
        const char* instalacao;
    };
    const Caso casos[] = {
        {512, 0, 0, "'2001-01-01'", "512", "01/01/2001", "Acme Ltda"},   // annex 0: the contracting company
        {512, 3, 0, "'2000-06-01'", "512/003", "", ""},                  // an annex without one: nothing
        {512, 125, 0, QStringLiteral("'%1-03-04'").arg(ano + 4), "512/125", "", ""},
        {7, 1, 0, QStringLiteral("'%1-03-04'").arg(ano + 5), "7/001", "", ""},
    };
    for (const Caso& k : casos) {
        const long c = contratoCom(k.numero, k.anexo, acme, k.inst, k.inicio);
        abre(gw, c, [&](frmDetalhesGW* f) {
            EXPECT_EQ(f->txtNumContrato->text(), k.numeroMostrado) << k.numero << "/" << k.anexo;
            EXPECT_EQ(f->txtInstEmpresa->text(), k.instalacao) << k.anexo;
            if (k.anexo == 125)
                EXPECT_EQ(f->txtDataInicio->text(), QStringLiteral("04/03/%1").arg(ano + 4));
            else
                EXPECT_EQ(f->txtDataInicio->text(), k.inicioMostrado) << k.inicio.toStdString();
        });
    }
    // No contract: every contract box empty and disabled, the dates "N.D.", the placeholder caption.
    abre(gw, 0, [&](frmDetalhesGW* f) {
        EXPECT_EQ(f->txtNumContrato->text(), "");
        EXPECT_FALSE(f->txtNumContrato->isEnabled());
        EXPECT_FALSE(f->txtNomeFantasia->isEnabled());
        EXPECT_FALSE(f->txtInstEmpresa->isEnabled());
        EXPECT_EQ(f->txtDataEntrega->text(), "N.D.");
        EXPECT_EQ(f->txtDataUltFatura->text(), "N.D.");
        EXPECT_EQ(f->windowTitle(), "? 0 ? - ");
    });
    // A link to a contract that has no row is shown as one, not as a gateway without a contract; the
    // stored contracts are not named.
    const long semLinha = contratoCom(900, 0, acme, 0) + 50;
    abre(gw, semLinha, [&](frmDetalhesGW* f) {
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("ID %1 não existe").arg(semLinha));
        EXPECT_EQ(f->txtNumContrato->toolTip(),
                  QStringLiteral("O gateway está ligado ao contrato de ID %1, que não existe no cadastro de contratos.").arg(semLinha));
        EXPECT_FALSE(f->txtNumContrato->isEnabled());
        EXPECT_EQ(f->txtNomeFantasia->text(), "");
    });
}

TEST_F(DetalhesGW, RightsRulesAsTable)
{
    const long c = contratoCom(512, 0, acme, loja);
    const long financas = 1L << dirFinancas, contratos = 1L << dirContratosClientes;
    struct Caso {
        long direitos;
        long configuracao;
        long controller;
        bool excluir, datas, salvar, servidorVisivel, servidorHabilitado, historico;
    };
    const Caso casos[] = {
        {65535, 0, gw, true, true, true, true, true, true},
        {65535 & ~1L, 0, gw, false, true, true, true, true, true},   // all rights but one: no deletion
        {financas, 0, gw, false, true, false, true, true, true},
        {contratos, 0, gw, false, false, true, true, true, true},
        {0, 1, gw, false, false, false, false, false, true},         // portal module blocked: no "&Servidor"
        {65535, 0, 0, true, true, true, true, false, false},         // no gateway: its buttons disabled
    };
    for (const Caso& k : casos) {
        lngDireitosUsuario = k.direitos;
        lngConfiguracao = k.configuracao;
        abre(k.controller, c, [&](frmDetalhesGW* f) {
            const std::string id = std::to_string(k.direitos) + "/" + std::to_string(k.configuracao) + "/" +
                                   std::to_string(k.controller);
            EXPECT_EQ(!f->cmdExcluir->isHidden(), k.excluir) << id;
            EXPECT_EQ(!f->pctSalvaEntrega->isHidden(), k.datas) << id;
            EXPECT_EQ(!f->pctSalvaCobranca->isHidden(), k.datas) << id;
            EXPECT_EQ(f->txtDataEntrega->isEnabled(), k.datas) << id;
            EXPECT_EQ(f->txtDataUltFatura->isEnabled(), k.datas) << id;
            if (!k.datas)
                EXPECT_EQ(f->txtDataEntrega->width(), TwipsParaPixels(1660)) << id;
            EXPECT_EQ(!f->cmdSalvar->isHidden(), k.salvar) << id;
            EXPECT_EQ(!f->frmObs->isHidden(), k.salvar) << id;
            EXPECT_EQ(!f->cmdZentrova->isHidden(), k.servidorVisivel) << id;
            if (k.servidorVisivel)
                EXPECT_EQ(f->cmdZentrova->isEnabled(), k.servidorHabilitado) << id;
            EXPECT_EQ(f->cmdHistorico->isEnabled(), k.historico) << id;
            // "&SAT" asks the swap type for a known gateway.
            EXPECT_EQ(f->cmdServicos->isEnabled(), k.controller != 0) << id;
        });
    }
    lngConfiguracao = 0;
}

TEST_F(DetalhesGW, SaveWritesDatesSimAndContractLink)
{
    const long c = contratoCom(512, 0, acme, loja);
    // The portal links the gateway to the contract, as every opener of the window read it.
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    abre(gw, c, [&](frmDetalhesGW* f) {
        f->txtDataEntrega->setText("15/03/2021");
        f->txtDataUltFatura->setText("N.D.");   // not a date: stays as stored
        f->txtSIMM->setText("8955'0000001");
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), gw);
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(QDate(2021, 3, 15)));
    EXPECT_TRUE(coluna("DATA_ULT_FATURA", c).isNull());
    // The typed apostrophe is stored as typed, not as the end of the text.
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw))
                  .toString(),
              "8955'0000001");
    EXPECT_GE(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 2);

    // A last-invoice date typed is stored by the same save, beside the delivery date kept as stored.
    abre(gw, c, [&](frmDetalhesGW* f) {
        f->txtDataUltFatura->setText("20/04/2021");
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    EXPECT_EQ(coluna("DATA_ULT_FATURA", c).toDateTime(), rt::DataHora(QDate(2021, 4, 20)));
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(QDate(2021, 3, 15)));
}

// The save's link and dates, in the business database, and the SIM card the portal is owed are one
// action: a SIM the portal refuses takes the link and the date back with it (told, nothing queued);
// taken, all of it stands and nothing waits in the portal's queue. The neighbouring contract stays.
TEST_F(DetalhesGW, TheLinkTheDatesAndTheSimAreSavedTogetherOrNotAtAll)
{
    const long c = contratoCom(512, 0, acme, loja);
    const long vizinho = contratoCom(513, 0, acme, acme);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    const QString vizinhoAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho));
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("portal.db"));
    ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("CONTROLLERS"), QStringLiteral("NEW.SIM IS NOT OLD.SIM")));
    const auto salva = [&](bool fecha) {
        abre(gw, c, [&](frmDetalhesGW* f) {
            f->txtDataEntrega->setText("15/03/2021");
            f->txtSIMM->setText("5511000000");
            f->cmdSalvar_Click();
            EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmDetalhesGW")), !fecha);
        });
    };
    mensagens::clear();
    salva(false);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o gateway no contrato.")))
        << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), 0);
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime().date(), QDate(2010, 5, 6));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toString(), " 8955101234 ");
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
    // The portal takes it now: the same save, all of it.
    ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
    salva(true);
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), gw);
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(QDate(2021, 3, 15)));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toString(), "5511000000");
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")), 0);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)), vizinhoAntes);
}

// Alt+S, typed key by key with the cursor still in the SIM box, saves: the service-order and server
// buttons answer "S&AT" and "Se&rvidor", so the letter is the save's alone (shared, it only moved the
// focus between the three). Another contract and another gateway stay as they were.
TEST_F(DetalhesGW, AltSTypedKeyByKeySaves)
{
    lngConfiguracao = 0;   // the portal module offered: "Se&rvidor" in sight
    const long c = contratoCom(512, 0, acme, loja);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    const long outro = contratoCom(513, 0, acme, acme);
    const long gwOutro = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, SIM"), QStringLiteral("'GW 2', 4322, '8955109999'"));
    const auto linha = [this](const QString& tabela, const QString& chave, long id) {
        return despejo(tabela == QLatin1String("CONTROLLERS") ? dbs.portal() : dbs.business(),
                       QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + chave + u'=' + QString::number(id));
    };
    const QString antesOutro = linha(QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO"), outro);
    const QString antesGwOutro = linha(QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID"), gwOutro);
    abre(gw, c, [&](frmDetalhesGW* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ASSERT_TRUE(f->cmdServicos->isVisible() && f->cmdZentrova->isVisible());
        f->txtSIMM->setFocus();
        f->txtSIMM->selectAll();
        QTest::keyClicks(f->txtSIMM, QStringLiteral("5511000000"));
        DigitaAlt(f, u'S');
        EXPECT_TRUE(espera([] { return !Forms::isLoaded(QStringLiteral("frmDetalhesGW")); }));
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)).toString(),
              QStringLiteral("5511000000"));
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), gw);
    EXPECT_EQ(linha(QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO"), outro), antesOutro);
    EXPECT_EQ(linha(QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID"), gwOutro), antesGwOutro);
}

TEST_F(DetalhesGW, SimRulesAndSaveWithoutContract)
{
    // Blanks around the same number: nothing is written, the SIM as stored with its own blanks.
    const long c = contratoCom(512, 0, acme, loja);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    abre(gw, c, [&](frmDetalhesGW* f) {
        f->txtSIMM->setText("  " + f->txtSIMM->text() + " ");
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)).toString(),
              " 8955101234 ");

    // The portal was down when the window opened: the gateway the link would name could not be looked
    // at, so the save refuses and says so; the dates' own button still stores a date.
    tiraPortal(Queda::Fechada);
    abre(gw, c, [&](frmDetalhesGW* f) {
        devolvePortal();
        f->txtDataEntrega->setText("01/02/2020");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o gateway no contrato.")))
            << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(QDate(2010, 5, 6)));
        EXPECT_TRUE(f->pctSalvaEntrega_Click());
    });
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(QDate(2020, 2, 1)));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmDetalhesGW.Form_Activate - Erro: ")));
    mensagens::clear();

    // A contract whose window names no gateway: the save stores the date as ever, nothing is asked of a
    // gateway in the portal and nothing is said.
    const long semGateway = contratoCom(513, 0, acme, loja);
    abre(0, semGateway, [&](frmDetalhesGW* f) {
        f->txtDataEntrega->setText("03/04/2021");
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna("DATA_ENTREGA", semGateway).toDateTime(), rt::DataHora(QDate(2021, 4, 3)));

    // A Qz gateway (no RSP_ID): the SIM box is disabled and grey.
    const long qz = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, SIM"), QStringLiteral("'Qz', 77, '1234567890'"));
    abre(qz, 0, [&](frmDetalhesGW* f) {
        EXPECT_FALSE(f->txtSIMM->isEnabled());
        EXPECT_TRUE(f->txtSIMM->styleSheet().contains("224"));
        f->cmdSalvar_Click();   // no contract: closes
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });

    // No contract: only the SIM is written, then the window closes.
    abre(gw, 0, [&](frmDetalhesGW* f) {
        f->txtSIMM->setText("5511000000");
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw))
                  .toString(),
              "5511000000");
}

TEST_F(DetalhesGW, SaveFailuresKeepTheWindowOpenAndSay)
{
    const long c = contratoCom(512, 0, acme, loja);
    // Portal down: the SIM is not written, the contract is not touched, the user is told.
    abre(gw, c, [&](frmDetalhesGW* f) {
        tiraPortal(Queda::Ausente);
        f->txtSIMM->setText("5511000000");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        devolvePortal();
    });
    // The gateway the contract would take cannot be looked at: nothing is written.
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o gateway no contrato.")))
        << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(logDoDia().contains("frmDetalhesGW.cmdSalvar - Erro: "));
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), 0);

    // Another workstation deleted the gateway from the portal meanwhile: the whole save is refused
    // before anything is written, the date typed and the link included; the other gateway stays.
    mensagens::clear();
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, SIM"), QStringLiteral("'Vizinho', 77, '8955109999'"));
    const QString vizinhoAntes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    abre(gw, c, [&](frmDetalhesGW* f) {
        ASSERT_TRUE(estacao.execute(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)));
        f->txtDataEntrega->setText("01/02/2020");
        f->txtSIMM->setText("5511000000");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este gateway foi excluído por outro usuário: nada foi gravado."));
    EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime().date(), QDate(2010, 5, 6));
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), 0);
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), vizinhoAntes);

    // The contract was deleted meanwhile: neither the date nor the link is reported as stored, nor
    // the SIM written.
    mensagens::clear();
    const long gw2 = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, RSP_ID, SIM"), QStringLiteral("'GW 2', 5, 'R', '8955100000'"));
    abre(gw2, c, [&](frmDetalhesGW* f) {
        business(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(c));
        f->txtDataEntrega->setText("01/02/2020");
        f->txtSIMM->setText("5511000000");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato deste gateway foi excluído por outro usuário: nada foi gravado."));
        f->txtDataEntrega->setText("N.D.");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        EXPECT_EQ(mensagens::shown().size(), 2);
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw2)).toString(),
              "8955100000");

    // A contract id the portal names that has no row: said so, nothing written.
    mensagens::clear();
    abre(gw2, c, [&](frmDetalhesGW* f) {
        f->txtSIMM->setText("5511000000");
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato deste gateway não foi encontrado: nada foi gravado."));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw2)).toString(),
              "8955100000");
}

// What the window could not read is never acted on: a contract, or the rows its link relies on, that
// could not be read refuse the save, its dates and the service order; a serial number the service
// order and the history; a SIM or a gateway family that could not be read refuse a SIM typed over
// them. Each refusal says so and writes nothing; the rest of the window still works.
TEST_F(DetalhesGW, WhatCouldNotBeReadIsNotActedOn)
{
    const long c = contratoCom(512, 0, acme, loja);
    const long vizinho = contratoCom(513, 0, acme, acme);
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(gw).arg(c));
    enum Acao { Salvar = 1, SAT = 2, Historico = 4 };
    const struct {
        const char* leitura;
        bool portal;
        const char* trecho;
        const char* tabela;
        int recusadas;
        bool digitaSIM;
        const char* nomeada; // what the refusals name
    } casos[] = {
        {"the contract", false, "IDEMPRESA_CONT, IDEMPRESA_INST, DATA_ENTREGA", "QVR_CONTRATOS", Salvar | SAT, false, "o contrato deste gateway"},
        {"the contract's gateway", false, "SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=", "QVR_CONTRATOS", Salvar | SAT, false,
         "o contrato deste gateway"},
        {"the gateway's other contracts", false, "AND ID_CONTRATO<>", "QVR_CONTRATOS", Salvar | SAT, false, "o contrato deste gateway"},
        {"the serial number", true, "SELECT SERIALNUMBER FROM CONTROLLERS", "CONTROLLERS", SAT | Historico, false,
         "o número de série do gateway"},
        {"the SIM, typed over", true, "SELECT SIM, Linha_Tel_Gat", "CONTROLLERS", Salvar, true, "o SIM do gateway"},
        {"the SIM, left alone", true, "SELECT SIM, Linha_Tel_Gat", "CONTROLLERS", 0, false, ""},
        {"the family, SIM typed", true, "TP=ISNULL(RSP_ID", "CONTROLLERS", Salvar, true, "o tipo do gateway"},
    };
    const auto tudo = [&] {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1"))
               + despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY 1"));
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.leitura);
        const QString naoLido = QString::fromUtf8("Não foi possível ler ") + QString::fromUtf8(k.nomeada)
                                + QString::fromUtf8(" do banco de dados.\rNada foi gravado.");
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ENTREGA='2010-05-06'"));
        const QString vizinhoAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho));
        LeituraNegadaNoComando negada(k.portal ? dbs.portal() : dbs.business(), QLatin1String(k.trecho), {QLatin1String(k.tabela)});
        abre(gw, c, [&](frmDetalhesGW* f) {
            EXPECT_TRUE(negada.recusou());
            const QString antes = tudo();
            for (const auto& [acao, clica] : {std::pair<Acao, std::function<void()>>{SAT, [f] { f->cmdServicos_Click(); }},
                                              std::pair<Acao, std::function<void()>>{Historico, [f] { f->cmdHistorico_Click(); }}}) {
                if (!(k.recusadas & acao))
                    continue;
                mensagens::clear();
                clica();
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, naoLido);
                EXPECT_EQ(mensagens::pendingModals(), 0);
            }
            mensagens::clear();
            f->txtDataEntrega->setText("15/03/2021");
            if (k.digitaSIM)
                f->txtSIMM->setText("5511000000");
            f->cmdSalvar_Click();
            if (k.recusadas & Salvar) {
                EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, naoLido);
                EXPECT_EQ(tudo(), antes);
                // Nor its date picture alone.
                mensagens::clear();
                if (!(k.digitaSIM))
                    EXPECT_FALSE(f->pctSalvaEntrega_Click());
            } else {
                EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
            }
        });
        const bool salvou = !(k.recusadas & Salvar);
        EXPECT_EQ(coluna("DATA_ENTREGA", c).toDateTime(), rt::DataHora(salvou ? QDate(2021, 3, 15) : QDate(2010, 5, 6)));
        EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)).toString(), " 8955101234 ");
        EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), gw);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)), vizinhoAntes);
    }
}

// What the window only shows (the companies, the contact, the notes, the contract's type behind its
// number, the company's name in the title) and could not read: the box that would show it is marked,
// never left empty as if there were none, and nothing else is; the save is not refused for it.
TEST_F(DetalhesGW, WhatIsOnlyShownAndCouldNotBeReadMarksItsBox)
{
    const long c = contratoCom(514, 0, acme, loja);
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(gw).arg(c));
    const struct {
        const char* leitura;
        QString trecho; // "" for the undisturbed load
        const char* tabela;
        const char* marcada;
    } casos[] = {
        {"nothing refused", "", "", ""},
        {"the contracting company", "EMP_RAZAOSOCIAL, EMP_ENDERECO", "QVR_EMPRESAS", "txtNomeFantasia"},
        {"the installation company", QStringLiteral("(QVR_EMPRESAS.IDEMPRESA=%1)").arg(loja), "QVR_EMPRESAS", "txtInstEmpresa"},
        {"the installation's contact", "IDCONTATO, Cont_Nome", "QVR_CONTATOS", "txtInstContato"},
        {"the company names", "SELECT IDEMPRESA, EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA FROM QVR_EMPRESAS", "QVR_EMPRESAS", "txtNomeFantasia"},
        {"the notes", "SELECT OBSERVACOES FROM QVR_CONTRATOS", "QVR_CONTRATOS", "txtObs"},
        {"the contract's type", "SELECT TIPO_CONTRATO, NUM_CONTRATO_CONT", "QVR_CONTRATOS", "txtNumContrato"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.leitura);
        bolCacheEmpresas = false;
        std::optional<LeituraNegadaNoComando> negada;
        if (!k.trecho.isEmpty())
            negada.emplace(dbs.business(), k.trecho, QStringList{QLatin1String(k.tabela)});
        abre(gw, c, [&](frmDetalhesGW* f) {
            EXPECT_EQ(negada && negada->recusou(), !k.trecho.isEmpty());
            for (QWidget* w : std::initializer_list<QWidget*>{f->txtNomeFantasia, f->txtInstEmpresa, f->txtInstContato, f->txtObs,
                                                              f->txtNumContrato})
                EXPECT_EQ(LeituraIncompleta(w), w->objectName() == QLatin1String(k.marcada)) << w->objectName().toStdString();
            EXPECT_FALSE(LeituraIncompleta(f));
            mensagens::clear();
            f->cmdSalvar_Click();
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        });
    }
}

TEST_F(DetalhesGW, DeletionHistoryAndOpener)
{
    const long c = contratoCom(512, 0, acme, loja);
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gw));
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c));

    // The opener hands in the contract the portal links to the gateway; "&Hist.GW" opens the history.
    bool historico = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
        auto* f = static_cast<frmDetalhesGW*>(d);
        ASSERT_TRUE(espera([f] { return f->carregado(); }));
        EXPECT_EQ(f->txtNumContrato->text(), "512");
        mensagens::onNextModal(QStringLiteral("frmHistoricoGW"), [&](QDialog* h) {
            auto* hist = static_cast<frmHistoricoGW*>(h);
            historico = espera([hist] { return hist->txtSerialNumber->text() == "4321"; });
        });
        f->cmdHistorico_Click();
        // "No" keeps everything.
        mensagens::queueAnswer(vbNo);
        f->cmdExcluir_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    ExibeFormDetalhesGW(gw);
    EXPECT_TRUE(historico);
    EXPECT_EQ(mensagens::last().prompt, "Gateway excluido com sucesso !!!");
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS")), 0);
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), 0);

    // A deletion that fails keeps the window open: with the portal down nothing of the gateway can be
    // read, and that is what the user is told; a deletion the portal refuses says so.
    const long gw2 = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'GW 2', 5"));
    abre(gw2, 0, [&](frmDetalhesGW* f) {
        tiraPortal(Queda::Ausente);
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        devolvePortal();
    });
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler o gateway no portal: nada foi excluído."));
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("portal.db"));
    ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("DELETE"), QStringLiteral("CONTROLLERS")));
    abre(gw2, 0, [&](frmDetalhesGW* f) {
        mensagens::queueAnswer(vbYes);
        f->cmdExcluir_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    });
    ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Gateway não pode ser excluido !!!"));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw2)), 1);
}

// The window was opened from a contract: another workstation deletes that contract, or gives it
// another gateway, before "&Excluir". The gateway is not deleted, nothing is queued or released, and
// the user is told why; the window stays.
TEST_F(DetalhesGW, AContractDeletedOrGivenAnotherGatewayMeanwhileRefusesTheDeletion)
{
    const long outroGw = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'GW 2', 5"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* nome;
        const char* muda; // %1: the contract, %2: the other gateway
        const char* mensagem;
    } casos[] = {
        {"contract deleted", "DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1",
         "O contrato deste gateway foi excluído por outro usuário: nada foi excluído."},
        {"contract given another gateway", "UPDATE QVR_CONTRATOS SET CONTROLLERID=%2 WHERE ID_CONTRATO=%1",
         "O gateway deste contrato foi trocado por outro usuário: nada foi excluído."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const long c = contratoCom(512, 0, acme, loja);
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(gw).arg(c));
        const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY 1"))
            + despejo(dbs.business(), QStringLiteral("SELECT * FROM LogSQL_Web"));
        mensagens::clear();
        abre(gw, c, [&](frmDetalhesGW* f) {
            ASSERT_TRUE(estacao.execute(QString::fromLatin1(k.muda).arg(c).arg(outroGw)));
            mensagens::queueAnswer(vbYes);
            f->cmdExcluir_Click();
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(k.mensagem));
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY 1"))
                      + despejo(dbs.business(), QStringLiteral("SELECT * FROM LogSQL_Web")),
                  antes);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 0);
        business(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
    }
}

// The opener hands the window the contract the portal links to the gateway: when that link could not
// be read the gateway is not shown as one without a contract; the user is told and no window opens.
TEST_F(DetalhesGW, AnOpenerThatCouldNotReadTheLinkOpensNothing)
{
    const long c = contratoCom(512, 0, acme, loja);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(c).arg(gw));
    bool abriu = false;
    const auto aoAbrir = [&](QDialog* d) {
        auto* f = static_cast<frmDetalhesGW*>(d);
        abriu = espera([f] { return f->carregado(); });
        EXPECT_EQ(f->txtNumContrato->text(), "512");
        f->unload();
    };
    mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), aoAbrir);
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT ID_Contrato "), {QStringLiteral("CONTROLLERS")});
        ExibeFormDetalhesGW(gw);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal o contrato do gateway: os detalhes não foram abertos."));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    // Read, the window opens on the contract.
    EXPECT_EQ(mensagens::pendingModals(), 1);
    ExibeFormDetalhesGW(gw);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(mensagens::shown().size(), 1);
}

TEST_F(DetalhesGW, CompanyDoubleClickOpensTheCompanyEditor)
{
    const long c = contratoCom(512, 0, acme, loja);
    long aberta = 0;
    abre(gw, c, [&](frmDetalhesGW* f) {
        mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
            aberta = static_cast<frmEmpresasEdit*>(d)->idEmpresa();
        });
        f->txtInstEmpresa_DblClick();
        EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
        EXPECT_TRUE(bolHabContratos && bolHabContas && bolHabOrdemProducao && bolHabImpressao);
    });
    EXPECT_EQ(aberta, loja);
}

TEST_F(DetalhesGW, SatButtonOpensTheSupportPartnersSpareOrder)
{
    const long c = contratoCom(512, 0, acme, loja);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_SUPORTE=%1 WHERE ID_CONTRATO=%2").arg(acme).arg(c)));
    bool abriu = false;
    abre(gw, c, [&](frmDetalhesGW* f) {
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [](QDialog* d) {
            QTest::mouseClick(static_cast<frmTipoSAT*>(d)->cmdTipoSAT[1], Qt::LeftButton);
        });
        mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [&](QDialog* d) {
            abriu = true;
            auto* os = static_cast<frmOrdemServico*>(d);
            EXPECT_EQ(os->cboEvento->currentIndex(), 7);
            EXPECT_EQ(os->lngIDEmpresaSAT, acme);
            EXPECT_EQ(os->idContrato(), c);
            EXPECT_EQ(os->gatewayAntigo(), 4321);
        });
        QTest::mouseClick(f->cmdServicos, Qt::LeftButton);
    });
    EXPECT_TRUE(abriu);
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

} // namespace

// The details window opened for a gateway (ExibeFormDetalhesGW) takes the contract the portal links
// to it. Its save gives a contract that holds no gateway yet its first one as every linking road does:
// the row takes the gateway, its adhesion is invoiced and its start-up order opened. A link another
// workstation moved to another contract while the window is up is not written back: nothing is
// written and the user is told. The neighbour contract keeps what it had.
TEST_F(DetalhesGW, TheSaveLinksAFirstGatewayAsEveryRoadDoesAndOnlyAsThePortalStillLinksIt)
{
    const long c = contratoCom(512, 0, acme, loja);
    const long vizinho = contratoCom(513, 0, acme, loja);
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET TOTAL_ADESAO=600, NUM_VEZES_ADESAO=1"));
    db::Connection outraPortal;
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString doVizinho = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(vizinho));
    const auto pelaJanela = [&](const std::function<void()>& antes) {
        mensagens::clear();
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
            abriu = true;
            auto* e = static_cast<frmDetalhesGW*>(d);
            ASSERT_TRUE(espera([e] { return e->carregado(); }));
            if (antes)
                antes();
            e->cmdSalvar_Click();
        });
        ExibeFormDetalhesGW(gw);
        EXPECT_TRUE(abriu);
    };
    const QString faturas = QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=512");
    const QString startup = QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + QString::number(c);

    // Moved to the neighbour while the window is up.
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    pelaJanela([&] {
        ASSERT_TRUE(outraPortal.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(vizinho)
                                        + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw)));
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato deste gateway foi alterado por outro usuário: nada foi gravado."));
    EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), 0);
    EXPECT_EQ(conta(dbs.business(), faturas), 0);
    EXPECT_EQ(conta(dbs.business(), startup), 0);

    // Linked as read: the first gateway, with its adhesion and start-up order, once.
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + QString::number(c) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gw));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        pelaJanela({});
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
        EXPECT_EQ(coluna("CONTROLLERID", c).toLongLong(), gw);
        EXPECT_EQ(conta(dbs.business(), faturas), 1);
        EXPECT_EQ(conta(dbs.business(), startup), 1);
    }
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(vizinho)), doVizinho);
}
