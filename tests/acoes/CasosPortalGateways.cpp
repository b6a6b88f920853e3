// The cases of the rules over the table of actions (CasosAcoes.h): portal gateways, their programming,
// and the portal's users, tasks and e-mail places.
#include "AoEnviar.h"
#include "CasosAcoes.h"
#include "ConsultaFeita.h"

#include "customers/lookup/frmPesquisa.h"
#include "customers/lookup/frmResultPesq.h"
#include "EditoresNoMundo.h"
#include "portal/commands/frmProgLinha.h"
#include "portal/commands/frmProgUpload.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/commands/frmTipoSMS.h"
#include "portal/gateways/frmGateways.h"
#include "portal/gateways/frmQueimados.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/gateways/frmTrocaGateway.h"
#include "portal/users/frmGerEmails.h"
#include "portal/users/frmTarefasKPZ.h"

namespace {

using namespace acoes;

// The gateway details window's "&Salvar": only a contract date the user changed is written, so
// another workstation's last billing date stays; the link to the gateway goes only over the contract
// as the window read it: a contract deleted, swapped to another gateway in the registry, another
// contract given this gateway, or the gateway deleted meanwhile refuses the whole save.
CasoAcao datasDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("detalhesgw.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, SIM, RSP_ID) "
                                                             "VALUES ('GW', 4242, 0, '', 'R1')"));
        m.id[QStringLiteral("gw2")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, SIM, RSP_ID) "
                                                              "VALUES ('GW 2', 4243, 0, '', 'R2')"));
        const auto contrato = [&](long numero, const char* gw) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                            "IDEMPRESA_INST, DESCRICAO_CONT, PLANO_CONT, DATA_INICIO_CONT, DATA_ENTREGA, DATA_ULT_FATURA, "
                                            "CONTROLLERID) VALUES (")
                             + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 'Loja', 1, ") + data(2023, 1, 1) + QStringLiteral(", ")
                             + data(2024, 3, 10) + QStringLiteral(", ") + data(2024, 3, 31) + QStringLiteral(", ") + n(m.id[QLatin1String(gw)]) + u')');
        };
        m.id[QStringLiteral("vizinho")] = contrato(511, "gw2");
        m.id[QStringLiteral("contrato")] = contrato(512, "gw");
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    const auto liga = [](Mundo& m, const char* contrato, const char* gw) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QLatin1String(gw)])
                                       + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QLatin1String(contrato)]));
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QLatin1String(contrato)])
                                      + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QLatin1String(gw)]));
    };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + data(2024, 4, 30) + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("30/04/2024"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("15/03/2024"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS") + onde(m)), n(m.id[QStringLiteral("gw")]));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT SIM FROM CONTROLLERS WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")])),
                  QStringLiteral("8955101234"));
    };
    k.desvios = {
        {"contract deleted", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(m)); },
         U("O contrato deste gateway foi excluído por outro usuário: nada foi gravado.")},
        {"registry swapped",
         [liga](Mundo& m) {
             liga(m, "contrato", "gw2");
             liga(m, "vizinho", "gw");
         },
         U("O gateway deste contrato foi trocado por outro usuário: nada foi gravado.")},
        {"gateway linked to another contract", [liga](Mundo& m) { liga(m, "vizinho", "gw"); },
         U("Este gateway foi ligado a outro contrato por outro usuário: nada foi gravado.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"),
                 [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); },
                 "Este gateway foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmDetalhesGW>(
            QStringLiteral("frmDetalhesGW"),
            [&](frmDetalhesGW* f) {
                f->RecebeIdController(m.id[QStringLiteral("gw")]);
                f->RecebeIDContrato(m.id[QStringLiteral("contrato")]);
            },
            [&](frmDetalhesGW* e) {
                ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
                EXPECT_EQ(e->txtDataUltFatura->text(), QStringLiteral("31/03/2024"));
                outra();
                e->txtDataEntrega->setText(QStringLiteral("15/03/2024"));
                e->txtSIMM->setText(QStringLiteral("8955101234"));
                e->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}")};
    return k;
}

// The same save on the road a person takes from the monitoring contract's editor: the editor loads
// contract 512 with its gateway, another workstation acts, then the double click on the gateway's label
// opens the details with the contract and gateway the editor read. A gateway moved to another contract
// or swapped meanwhile is never linked back to this one, and a contract deleted meanwhile gets nothing:
// the save refuses and tells.
CasoAcao datasDoGatewayPeloEditor()
{
    CasoAcao k = datasDoGateway();
    k.caminho = QStringLiteral("contracts/monitoring/frmContratoMonit.cpp:frmContratoMonit::lblControlador_DblClick");
    // Both contracts whole, as the monitoring editor loads them: a gateway line of a service type.
    k.semeia = [semeia = k.semeia](Mundo& m) {
        semeia(m);
        const long tipo = m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
        BuscaTiposServicos(ConsultaFeita());
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_FINAL_CONT=") + data(2031, 1, 1) + QStringLiteral(", DATA_BASE_REAJ=") + data(2023, 1, 1)
                  + QStringLiteral(", DATA_RESCISAO_CONT=") + data(2030, 1, 1) + QStringLiteral(", QTDE_ITEM_1=1, TIPO_SERV_ITEM_1=") + n(tipo)
                  + QStringLiteral(", PRECO_ADESAO_ITEM_1=450, PRECO_MENSAL_ITEM_1=120.5, TOTAL_MENSAL=120.5, TOTAL_MENSAL_REAJ=120.5, "
                                   "TOTAL_ADESAO=450, ID_PESSOA_CONTATO=0"));
    };
    const QString alterado = U("O gateway deste contrato foi alterado por outro usuário: nada foi gravado.");
    const auto liga = [](Mundo& m, const char* contrato, const char* gw) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw ? m.id[QLatin1String(gw)] : 0)
                                       + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QLatin1String(contrato)]));
    };
    k.desvios = {
        {"gateway moved to the other contract",
         [liga](Mundo& m) {
             liga(m, "contrato", nullptr);
             liga(m, "vizinho", "gw");
         },
         alterado},
        {"registry swapped",
         [liga](Mundo& m) {
             liga(m, "contrato", "gw2");
             liga(m, "vizinho", "gw");
         },
         alterado},
        excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"), [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); },
                 "O contrato deste gateway não foi encontrado: nada foi gravado."),
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        noEditorMonitorado(512, [&](frmContratoMonit* f) {
            outra();
            noModal(
                QStringLiteral("frmDetalhesGW"),
                [&](QDialog* g) {
                    auto* e = qobject_cast<frmDetalhesGW*>(g);
                    ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
                    e->txtDataEntrega->setText(QStringLiteral("15/03/2024"));
                    e->txtSIMM->setText(QStringLiteral("8955101234"));
                    e->cmdSalvar_Click();
                },
                [&] { f->lblControlador_DblClick(); });
        });
    };
    return k;
}

// The gateway details window opened by `abre`, an opener that reads the gateway's contract in the
// portal and opens the window with it at once: the other workstation acts once the opener has read,
// as the window starts its own load; then the user types the dates and SIM of datasDoGateway and saves.
void detalhesPeloAbridor(const std::function<void()>& outra, const std::function<void()>& abre)
{
    AoEnviar naCarga(QStringLiteral("FROM QVR_CONTRATOS"), outra);
    noModal(
        QStringLiteral("frmDetalhesGW"),
        [&](QDialog* d) {
            auto* e = qobject_cast<frmDetalhesGW*>(d);
            ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
            e->txtDataEntrega->setText(QStringLiteral("15/03/2024"));
            e->txtSIMM->setText(QStringLiteral("8955101234"));
            e->cmdSalvar_Click();
        },
        abre);
}

// The other workstation moves the gateway from its contract to the neighbour's, in the registry and
// in the portal, as the contract editor does.
void gatewayNoVizinho(Mundo& m)
{
    m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]));
    m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw")])
                                   + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("vizinho")]));
    m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("vizinho")])
                                  + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]));
}

// The gateway details opened by the gateway lists with the contract the portal links to the gateway,
// here a contract whose row holds no gateway yet: the save links its first gateway as every linking
// road does (the row takes the gateway, the adhesion is billed, the start-up order opened); a gateway
// the portal moved to another contract meanwhile is never linked back, and nothing is written.
CasoAcao datasPeloGateway()
{
    CasoAcao k = datasDoGateway();
    k.caminho = QStringLiteral("portal/gateways/modExibeGateways.cpp:ExibeFormDetalhesGW");
    const auto semeia = k.semeia;
    k.semeia = [semeia](Mundo& m) {
        semeia(m);
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]));
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]) + QStringLiteral(" WHERE CONTROLLERID=")
                 + n(m.id[QStringLiteral("gw")]));
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("vizinho")]) + QStringLiteral(" WHERE CONTROLLERID=")
                 + n(m.id[QStringLiteral("gw2")]));
    };
    const auto confere = k.confere;
    k.confere = [confere](Mundo& m) {
        confere(m);
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_EMPRESA, IDCONTRATO, TIPO_EVENTO FROM QVR_SERVICOS")),
                  QStringList{n(m.id[QStringLiteral("acme")]) + u'|' + n(m.id[QStringLiteral("contrato")]) + QStringLiteral("|") + n(eoIniciativaQuorvane)});
    };
    k.desvios = {
        {"gateway moved to another contract", gatewayNoVizinho, U("O contrato deste gateway foi alterado por outro usuário: nada foi gravado.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); },
                 "Este gateway foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        detalhesPeloAbridor(outra, [&] { ExibeFormDetalhesGW(m.id[QStringLiteral("gw")]); });
    };
    return k;
}

// The same save through the customer search: the result's double click reads the point's gateway and
// the contract the portal links to it, and opens the details with them.
CasoAcao datasPelaPesquisa()
{
    CasoAcao k = datasDoGateway();
    k.caminho = QStringLiteral("customers/lookup/frmResultPesq.cpp:frmResultPesq::abrePonto");
    const auto semeia = k.semeia;
    k.semeia = [semeia](Mundo& m) {
        semeia(m);
        for (const char* g : {"gw", "vizinho"}) {
            const QString contrato = QLatin1String(g) == QLatin1String("gw") ? QStringLiteral("contrato") : QStringLiteral("vizinho");
            const QString gateway = QLatin1String(g) == QLatin1String("gw") ? QStringLiteral("gw") : QStringLiteral("gw2");
            m.portal(QStringLiteral("UPDATE CONTROLLERS SET MODEL=1, ID_CONTRATO=") + n(m.id[contrato]) + QStringLiteral(" WHERE CONTROLLERID=")
                     + n(m.id[gateway]));
            const long ponto = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, NOMEFANTASIA, "
                                                       "SUBSTATIONTYPE, GERENTEID) VALUES (")
                                        + n(m.id[gateway]) + QStringLiteral(", 1, 'Entrada', 'Loja', 1, 0)"));
            m.id[QStringLiteral("ponto.") + gateway] = ponto;
            m.portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAPONTA, "
                                    "DEMANDAMAXIMAFORAPONTA, CONSUMOPONTA, CONSUMOFORAPONTA, NUMINTERVALOSPONTA, NUMINTERVALOSFORAPONTA, "
                                    "VALORFATURA, ECONOMIAICMS, VALORCONSUMOPONTA, VALORCONSUMOFORAPONTA) VALUES (")
                     + n(ponto) + QStringLiteral(", '") + QDate::currentDate().addDays(-10).toString(Qt::ISODate)
                     + QStringLiteral("', 5, 870.2, 1412.6, 100000, 400000, 2900, 8600, 50000, NULL, 1000, 2000)"));
        }
    };
    k.desvios = {
        {"gateway moved to another contract", gatewayNoVizinho, U("O contrato deste gateway foi alterado por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* p = Forms::get<frmPesquisa>(QStringLiteral("frmPesquisa"));
        ASSERT_NE(p, nullptr);
        p->show();
        QTest::mouseClick(p->cmdBuscar, Qt::LeftButton);
        auto* r = qobject_cast<frmResultPesq*>(Forms::find(QStringLiteral("frmResultPesq")));
        ASSERT_NE(r, nullptr);
        ASSERT_GE(linhaDaChave(r->grid(), m.id[QStringLiteral("ponto.gw")]), 0);
        detalhesPeloAbridor(outra, [&] { clicaNaChave(r->grid(), m.id[QStringLiteral("ponto.gw")], true); });
        Forms::unload(QStringLiteral("frmResultPesq"));
        Forms::unload(QStringLiteral("frmPesquisa"));
    };
    return k;
}

// The gateway details window's "&Excluir" deletes the gateway as it stands when the deletion runs: a
// gateway another workstation renamed meanwhile goes with its rows, points and contracts' links; one
// already deleted is told so, never "excluido com sucesso", and nothing is queued for it; a contract
// the window was opened from, deleted or given another gateway meanwhile, refuses the deletion.
CasoAcao exclusaoDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("detalhesgw.excluir");
    k.semeia = [](Mundo& m) {
        for (const auto& [g, numero] : {std::pair{"gw", "4242"}, std::pair{"gw2", "4243"}}) {
            const QString serial = QLatin1String(numero);
            const long id = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', ") + serial
                                     + QStringLiteral(", 0)"));
            m.id[QLatin1String(g)] = id;
            m.portal(QStringLiteral("INSERT INTO CONFIGGATEWAY (CONTROLLERID, PARAMETRO) VALUES (") + n(id) + QStringLiteral(", 'P')"));
            m.portal(QStringLiteral("INSERT INTO RZ8S (CONTROLLERNS, REGISTRO) VALUES (") + serial + QStringLiteral(", 'r')"));
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID) VALUES (") + n(id) + QStringLiteral(", 1)"));
            m.id[QStringLiteral("contrato") + QLatin1String(g)]
                = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, CONTROLLERID) VALUES (7, 0, ") + n(id) + u')');
        }
    };
    const auto gw = [](Mundo& m) { return n(m.id[QStringLiteral("gw")]); };
    k.muda = [gw](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='Outro' WHERE CONTROLLERID=") + gw(m)); };
    k.confere = [gw](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=") + gw(m)), QStringLiteral("0"));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM RZ8S WHERE CONTROLLERNS=4242")), QStringLiteral("0"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contratogw")])),
                  QStringLiteral("0"));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO FROM TAREFAS ORDER BY IDTAREFA")), (QStringList{QStringLiteral("29"), QStringLiteral("28")}));
        EXPECT_TRUE(avisado(QStringLiteral("Gateway excluido com sucesso !!!"))) << mensagensMostradas().toStdString();
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), [gw](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + gw(m); },
                          "Este gateway foi excluído por outro usuário: nada foi gravado."),
                 excluido(Banco::Negocio, QStringLiteral("QVR_CONTRATOS"),
                          [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contratogw")]); },
                          "O contrato deste gateway foi excluído por outro usuário: nada foi excluído."),
                 {"contract given the other gateway",
                  [](Mundo& m) {
                      m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw2")])
                                                     + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contratogw")]));
                  },
                  U("O gateway deste contrato foi trocado por outro usuário: nada foi excluído.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmDetalhesGW>(
            QStringLiteral("frmDetalhesGW"),
            [&](frmDetalhesGW* f) {
                f->RecebeIdController(m.id[QStringLiteral("gw")]);
                f->RecebeIDContrato(m.id[QStringLiteral("contratogw")]);
            },
            [&](frmDetalhesGW* e) {
                ASSERT_TRUE(EsperaPeloLaco([e] { return e->carregado(); }));
                naPergunta(QStringLiteral("Tem certeza que deseja excluir este gateway ?"), outra);
                mensagens::queueAnswer(vbYes);
                e->cmdExcluir_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratogw2}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={gw2}"),
                  QStringLiteral("P:SELECT * FROM CONFIGGATEWAY WHERE CONTROLLERID={gw2}"),
                  QStringLiteral("P:SELECT * FROM RZ8S WHERE CONTROLLERNS=4243"),
                  QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE CONTROLLERID={gw2}")};
    return k;
}

// In the registry swap listing Acme's contracts, the user picks contracts c1 and c2 and confirms the
// exchange; the other workstation acts while the confirmation is up.
void trocaOPar(Mundo& m, frmTrocaCadastroGW* t, const std::function<void()>& outra)
{
    ASSERT_TRUE(EsperaPeloLaco([t] { return !t->contratos().isEmpty(); }));
    for (const char* c : {"c1", "c2"})
        for (int i = 0; i < t->contratos().size(); ++i)
            if (t->contratos()[i].IdContrato == m.id[QLatin1String(c)])
                t->Escolhe(i);
    naPergunta(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), outra);
    mensagens::queueAnswer(vbYes);
    t->cmdSalvar_Click();
}

// The registry swap exchanges the pair as the user chose it: after another workstation's exchange,
// with a contract gone, moved to another company or rescinded, nothing is exchanged anywhere.
CasoAcao trocaDeCadastro()
{
    CasoAcao k;
    k.acao = QStringLiteral("trocacadastro");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        for (const char* g : {"1", "2", "3"})
            m.id[QStringLiteral("gw") + QLatin1String(g)] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) "
                                                                                    "VALUES ('GW ") + QLatin1String(g) + QStringLiteral("', 10") + QLatin1String(g) + QStringLiteral(", 0)"));
        for (const char* c : {"1", "2", "3"}) {
            const long id = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, CONTROLLERID, "
                                                     "DESCRICAO_CONT) VALUES (2") + QLatin1String(c) + QStringLiteral(", 0, ") + n(m.id[QStringLiteral("acme")])
                                      + QStringLiteral(", ") + n(m.id[QStringLiteral("gw") + QLatin1String(c)]) + QStringLiteral(", 'Loja ")
                                      + QLatin1String(c) + QStringLiteral("')"));
            m.id[QStringLiteral("c") + QLatin1String(c)] = id;
            m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=")
                     + n(m.id[QStringLiteral("gw") + QLatin1String(c)]));
        }
    };
    const auto gw = [](Mundo& m, const char* c) { return m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                                                                                + n(m.id[QLatin1String(c)])); };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra' WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c1")]));
    };
    k.confere = [gw](Mundo& m) {
        EXPECT_EQ(gw(m, "c1"), n(m.id[QStringLiteral("gw2")]));
        EXPECT_EQ(gw(m, "c2"), n(m.id[QStringLiteral("gw1")]));
    };
    k.desvios = {
        {"exchanged by another workstation",
         [](Mundo& m) {
             // Contracts 1 and 3 exchanged their gateways on the other workstation, in both databases.
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw3")])
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c1")]));
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw1")])
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c3")]));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("c1")])
                                           + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw3")]));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("c3")])
                                           + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw1")]));
         },
         U("Os gateways dos contratos escolhidos foram trocados por outro usuário: nada foi trocado.")},
        {"a contract deleted",
         [](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c2")])); },
         U("Um dos contratos escolhidos foi excluído por outro usuário: nada foi trocado.")},
        {"a contract moved to another company",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(m.id[QStringLiteral("acme")] + 1)
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c2")]));
         },
         U("Um dos contratos escolhidos passou para outra empresa por outro usuário: nada foi trocado.")},
        {"a contract rescinded",
         [](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + data(2024, 6, 14)
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("c1")]));
         },
         U("Um dos contratos escolhidos foi rescindido por outro usuário: nada foi trocado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmTrocaCadastroGW>(
            QStringLiteral("frmTrocaCadastroGW"), [&](frmTrocaCadastroGW* f) { f->setProperty("IDEmpresa", qlonglong(m.id[QStringLiteral("acme")])); },
            [&](frmTrocaCadastroGW* t) { trocaOPar(m, t, outra); });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={c3}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={gw3}")};
    return k;
}

// The registry swap opened from the company's contracts window ("Troca GW"): the window hands the swap
// its company, whose running contracts with a gateway the swap lists and exchanges. The user picks two
// of them and confirms; the exchange is written over the pair as it stands when it writes: another
// workstation's change of what it does not take (a contract's description) stands beside it, and a
// contract deleted, moved to another company or given another gateway meanwhile gets nothing exchanged
// anywhere, told. The third contract and its gateway stay as they were.
CasoAcao trocaDeCadastroPelosContratos()
{
    CasoAcao k;
    k.acao = QStringLiteral("trocacadastro");
    k.caminho = QStringLiteral("contracts/registry/frmContratos.cpp:frmContratos::cmdTrocaGW_Click");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        for (const char* c : {"1", "2", "3"}) {
            const QString g = QStringLiteral("gw") + QLatin1String(c);
            m.id[g] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW ") + QLatin1String(c)
                               + QStringLiteral("', 10") + QLatin1String(c) + QStringLiteral(", 0)"));
            const long id = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                                     "IDEMPRESA_INST, CONTROLLERID, DESCRICAO_CONT, TOTAL_MENSAL_REAJ, DATA_RESCISAO_CONT) VALUES (2")
                                      + QLatin1String(c) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                                      + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[g]) + QStringLiteral(", 'Loja ") + QLatin1String(c)
                                      + QStringLiteral("', 100, ") + data(2030, 1, 1) + u')');
            m.id[QStringLiteral("c") + QLatin1String(c)] = id;
            m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[g]));
        }
    };
    const auto contrato = [](Mundo& m, const char* c) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QLatin1String(c)]); };
    const auto gw = [contrato](Mundo& m, const char* c) {
        return m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS") + contrato(m, c));
    };
    k.muda = [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + contrato(m, "c1")); };
    k.confere = [gw](Mundo& m) {
        EXPECT_EQ(gw(m, "c1"), n(m.id[QStringLiteral("gw2")])) << mensagensMostradas().toStdString();
        EXPECT_EQ(gw(m, "c2"), n(m.id[QStringLiteral("gw1")]));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERID, ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID IN (")
                                              + n(m.id[QStringLiteral("gw1")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("gw2")])
                                              + QStringLiteral(") ORDER BY CONTROLLERID")),
                  (QStringList{n(m.id[QStringLiteral("gw1")]) + u'|' + n(m.id[QStringLiteral("c2")]),
                               n(m.id[QStringLiteral("gw2")]) + u'|' + n(m.id[QStringLiteral("c1")])}));
    };
    k.desvios = {
        {"a contract deleted", [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + contrato(m, "c2")); },
         U("Um dos contratos escolhidos foi excluído por outro usuário: nada foi trocado.")},
        {"a contract moved to another company",
         [contrato](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(m.id[QStringLiteral("beta")]) + contrato(m, "c2"));
         },
         U("Um dos contratos escolhidos passou para outra empresa por outro usuário: nada foi trocado.")},
        {"a contract given another gateway",
         [contrato](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw3")]) + contrato(m, "c1"));
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw1")]) + contrato(m, "c3"));
         },
         U("Os gateways dos contratos escolhidos foram trocados por outro usuário: nada foi trocado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        ASSERT_NE(janela, nullptr);
        janela->RecebeIdEmpresaContratos(m.id[QStringLiteral("acme")]);
        janela->Form_Activate();
        ASSERT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("cmdTrocaGW"))->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmTrocaCadastroGW"), [&](QDialog* d) {
            auto* t = qobject_cast<frmTrocaCadastroGW*>(d);
            trocaOPar(m, t, outra);
            if (Forms::isLoaded(QStringLiteral("frmTrocaCadastroGW")))
                t->unload();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdTrocaGW")), Qt::LeftButton);
        Forms::unload(QStringLiteral("frmContratos"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={c3}"), QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={gw3}")};
    return k;
}

// A programming window of gateway 31, among the programming rows of 30 and 32: `muda` is what another
// workstation sets in its row (" SET ..."), `aplica` what the user changes before applying.
template <class F>
CasoAcao programacaoDoGateway(const QString& acao, const QString& janela, const QString& muda, const std::function<void(Mundo&)>& confere,
                              const std::function<void(F*)>& aplica)
{
    CasoAcao k;
    k.acao = acao;
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        for (int gw : {30, 31, 32})
            m.portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (") + n(gw)
                     + QStringLiteral(", 'GW A', 0, 30, 0, 0, 0)"));
    };
    const auto onde = [](Mundo&) { return QStringLiteral(" WHERE CONTROLLERID=31"); };
    k.muda = [=](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE PROGGERAL") + muda + onde(m)); };
    k.confere = confere;
    k.desvios = {excluido(Banco::Portal, QStringLiteral("PROGGERAL"), onde, "A programação deste gateway foi excluída por outro usuário: nada foi gravado.")};
    k.age = [=](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<F>(janela);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, 31), Q_ARG(long, 3000)));
        outra();
        aplica(f);
        f->cmdAplicar_Click();
        Forms::unload(janela);
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM PROGGERAL WHERE CONTROLLERID<>31")};
    return k;
}

// The general programming of a gateway sends and stores only what the user changed: another
// workstation's interval stays; a programming row deleted meanwhile takes its commands back with it.
CasoAcao programacaoGeral()
{
    return programacaoDoGateway<frmProgGeral>(
        QStringLiteral("prog.geral"), QStringLiteral("frmProgGeral"), QStringLiteral(" SET HISM=45"),
        [](Mundo& m) {
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT NOME, HISH, HISM, OCOINT FROM PROGGERAL WHERE CONTROLLERID=31")),
                      QStringList{QStringLiteral("GW B|0|45|0")});
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), QStringLiteral("1"));
        },
        [](frmProgGeral* f) { f->txtNome->setText(QStringLiteral("GW B")); });
}

// The defects marked in a gateway's history go over the ones the boxes showed only: the total loss is
// recorded once, from what is stored; a gateway another workstation marked or deleted meanwhile gets
// nothing, and the user is told.
CasoAcao defeitosDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("historicogw.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, PERDATOTAL) VALUES ('GW 9', 900, 0)"));
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, PERDATOTAL) VALUES ('GW 8', 800, 5)"));
        m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3) "
                                "VALUES (800, 0, 10010, '2024-03-01 10:00:00', 0, 0, 0)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='GW Nove'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERNAME, PERDATOTAL FROM CONTROLLERS") + onde(m)),
                  QStringList{QStringLiteral("GW Nove|8")});
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=900 AND CodOcorrencia=10010")),
                  QStringLiteral("1"));
    };
    k.desvios = {
        {"marked by another", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=2") + onde(m)); },
         U("Os defeitos deste gateway foram alterados por outro usuário: nada foi gravado.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), onde, "Este gateway foi excluído por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmHistoricoGW>(
            QStringLiteral("frmHistoricoGW"),
            [&](frmHistoricoGW* h) {
                h->RecebeControllerID(m.id[QStringLiteral("gw")]);
                h->RecebeSerialNumber(900);
            },
            [&](frmHistoricoGW* f) {
                ASSERT_TRUE(EsperaPeloLaco([f] { return !f->txtSerialNumber->text().isEmpty(); }));
                outra();
                f->chkDefeito[3]->setChecked(true);
                f->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM OCORRENCIAS WHERE ControllerNS<>900")};
    return k;
}

// What the history's roads hand over, changed meanwhile: the gateway given another serial number, or
// deleted. Nothing is written, and the user is told.
QList<Desvio> desviosDoSerial()
{
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); };
    return {
        {"serial number changed", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=901") + onde(m)); },
         U("O número de série deste gateway foi alterado por outro usuário: nada foi gravado.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), onde, "Este gateway foi excluído por outro usuário: nada foi gravado."),
    };
}

// The history opened by `abre` as its opener opens it: once it shows the serial number, the total loss
// (the fourth defect) is marked or cleared as `perda` says, and saved.
void noHistorico(bool perda, const std::function<void()>& abre)
{
    noModal(
        QStringLiteral("frmHistoricoGW"),
        [&](QDialog* d) {
            auto* f = qobject_cast<frmHistoricoGW*>(d);
            ASSERT_TRUE(EsperaPeloLaco([f] { return !f->txtSerialNumber->text().isEmpty(); }));
            f->chkDefeito[3]->setChecked(perda);
            f->cmdSalvar_Click();
        },
        abre);
}

// The history opened from the gateway details with the serial number the details read: the total loss
// goes under the gateway's serial as it stands.
CasoAcao defeitosPelosDetalhes()
{
    CasoAcao k = defeitosDoGateway();
    k.caminho = QStringLiteral("portal/gateways/frmDetalhesGW.cpp:frmDetalhesGW::cmdHistorico_Click");
    k.desvios = desviosDoSerial();
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaDeDetalhes(m.id[QStringLiteral("gw")], 0, [&](frmDetalhesGW* e) {
            outra();
            noHistorico(true, [&] { e->cmdHistorico_Click(); });
        });
    };
    return k;
}

// The history opened from the defect registry with the serial number its list read: the total loss
// withdrawn goes under the gateway's serial as it stands.
CasoAcao defeitosPelaListaDeQueimados()
{
    CasoAcao k = defeitosDoGateway();
    k.caminho = QStringLiteral("portal/gateways/frmQueimados.cpp:frmQueimados::GridEX1_DblClick");
    const auto semeia = k.semeia;
    k.semeia = [semeia](Mundo& m) {
        semeia(m);
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=8 WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]));
        // Recorded an hour ago: the withdrawal takes it back.
        m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3) VALUES (900, 0, 10010, ")
                 + FormatDateSQL(rt::Now().addSecs(-3600), 2, true) + QStringLiteral(", 0, 0, 0)"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERNAME, PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")])),
                  QStringList{QStringLiteral("GW Nove|0")});
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=900")), QStringLiteral("0"));
    };
    k.desvios = desviosDoSerial();
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* q = Forms::get<frmQueimados>(QStringLiteral("frmQueimados"));
        ASSERT_NE(q, nullptr);
        q->BuscaGWQueimados();
        ASSERT_GE(linhaDaChave(q->grid(), m.id[QStringLiteral("gw")]), 0);
        outra();
        noHistorico(false, [&] { clicaNaChave(q->grid(), m.id[QStringLiteral("gw")], true); });
        Forms::unload(QStringLiteral("frmQueimados"));
    };
    return k;
}

// The gateway clock's programming writes only what the user changed, and sends the register the user
// left alone as it is stored then: another workstation's quarter-hour adjustment stays, in the row and
// in the gateway; a programming deleted meanwhile is told, and no command goes.
CasoAcao programacaoRelogio()
{
    return programacaoDoGateway<frmProgRelogio>(
        QStringLiteral("prog.relogio"), QStringLiteral("frmProgRelogio"), QStringLiteral(" SET SINC=1"),
        [](Mundo& m) {
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT TSMODE, SINC FROM PROGGERAL WHERE CONTROLLERID=31")),
                      QStringList{QStringLiteral("2|1")});
            // The synchronisation the user left alone goes as the other workstation set it.
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT COMANDO, CMDABNT FROM COMANDOS ORDER BY IDCOMANDO")),
                      (QStringList{QStringLiteral("7846|1EA600010002"), QStringLiteral("7857|1EB100010001")}));
        },
        [](frmProgRelogio* f) { f->optAuto[2]->setChecked(true); });
}

// The programming of a meter line sends what the user changed against the line as the dialog read
// it: a demand the portal recorded meanwhile (the gateway's own) is not sent back over, and the
// name the user typed goes, with the meter constant every apply sends; the portal's line rows are
// only read.
CasoAcao programacaoDaLinha()
{
    CasoAcao k;
    k.acao = QStringLiteral("prog.comandos");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        for (const auto& [gw, linha] : {std::pair{30, 1}, std::pair{31, 1}, std::pair{31, 2}})
            m.portal(QStringLiteral("INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                                    "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (")
                     + n(gw) + QStringLiteral(", ") + n(linha) + QStringLiteral(", 'Linha A', 100, 50, 92, 92, 1, 0, 0, 0, 0, 0, 0, 0)"));
    };
    const auto onde = [](Mundo&) { return QStringLiteral(" WHERE CONTROLLERID=31 AND DEVICEID=1"); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE PROGMEDIDORES SET DMAXP=200") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT COMANDO FROM COMANDOS ORDER BY IDCOMANDO")),
                  (QStringList{QStringLiteral("22034"), QStringLiteral("22004")}));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT NOME, DMAXP FROM PROGMEDIDORES") + onde(m)), QStringList{QStringLiteral("Linha A|200")});
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmProgLinha>(QStringLiteral("frmProgLinha"));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, 4242), Q_ARG(long, 31), Q_ARG(long, 3300),
                                              Q_ARG(long, 1)));
        outra();
        f->txtNome->setText(QStringLiteral("Linha B"));
        f->cmdOK_Click();
        Forms::unload(QStringLiteral("frmProgLinha"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM PROGMEDIDORES WHERE NOT (CONTROLLERID=31 AND DEVICEID=1)")};
    return k;
}

// The upload frequency programmed from the gateway details: the command goes to the serial number the
// details read, built for the firmware version they read. Another workstation's rename of the gateway
// stands beside it; the gateway given another serial number or firmware version, or deleted, after the
// details read it gets nothing, told.
CasoAcao uploadPelosDetalhes()
{
    CasoAcao k;
    k.acao = QStringLiteral("prog.comandos");
    k.caminho = QStringLiteral("portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::AbreProgramacao");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        editores::EditoresNoMundo e(m);
        m.id[QStringLiteral("gw")] = e.gatewayComPonto(QStringLiteral("GW Centro"), 15);
        m.id[QStringLiteral("vizinho")] = e.gatewayComPonto(QStringLiteral("GW Norte"), 16);
        for (const char* g : {"gw", "vizinho"})
            m.portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC, FREQUPLOAD) VALUES (")
                     + n(m.id[QLatin1String(g)]) + QStringLiteral(", 'GW', 0, 15, 0, 0, 0, 300)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='GW Sul'") + onde(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT COMANDO, SUBDEVICEID FROM COMANDOS")), QStringList{QStringLiteral("26408|15")});
    };
    k.desvios = {
        {"another serial number", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=17") + onde(m)); },
         U("O número de série deste gateway foi alterado por outro usuário: nenhum comando foi enviado ao gateway.")},
        // On 500 the frequency goes in hours to another register: the command built for 3300 is not sent.
        {"another firmware version",
         [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='500'") + onde(m)); },
         U("A versão do firmware deste gateway foi alterada por outro usuário: nenhum comando foi enviado ao gateway.")},
        excluido(Banco::Portal, QStringLiteral("CONTROLLERS"), onde, "Este gateway foi excluído por outro usuário: nenhum comando foi enviado ao gateway."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaDeDetalhesWeb(m.id[QStringLiteral("gw")], [&](frmDetalhesWeb* e) {
            // The other workstation acts once the details have read the gateway, as the dialog loads.
            AoEnviar naCarga(QStringLiteral("FREQUPLOAD FROM PROGGERAL"), outra);
            noModal(
                QStringLiteral("frmProgUpload"),
                [&](QDialog* u) {
                    auto* f = qobject_cast<frmProgUpload*>(u);
                    f->cboConexao->setCurrentIndex(2);
                    f->Command1_Click();
                    if (u->isVisible())
                        u->reject();
                },
                [&] { e->AbreProgramacao(QStringLiteral("mnuUpload")); });
            e->unload();
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}"), QStringLiteral("P:SELECT * FROM PROGGERAL")};
    return k;
}

// The loose swap of two gateways takes both as they stand when it runs: a gateway renamed meanwhile is
// swapped (the portal's procedure moves the devices, the occurrences name the new gateway's company);
// a new gateway another workstation deleted meanwhile stops the swap before anything, and says so.
CasoAcao trocaAvulsa()
{
    CasoAcao k;
    k.acao = QStringLiteral("trocagateway");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        for (const auto& [nome, serial] : {std::pair{"antigo", 1000}, std::pair{"novo", 2000}, std::pair{"vizinho", 3000}})
            m.id[QLatin1String(nome)] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, PERDATOTAL) VALUES (")
                                                 + SqlQuote(QLatin1String(nome)) + QStringLiteral(", ") + n(serial) + QStringLiteral(", 0)"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (") + n(m.id[QStringLiteral("antigo")])
                 + QStringLiteral(", 1, 'Medidor')"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID) VALUES (10, ") + n(m.id[QStringLiteral("acme")])
                  + QStringLiteral(", ") + n(m.id[QStringLiteral("novo")]) + u')');
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='Velho' WHERE CONTROLLERID=") + n(m.id[QStringLiteral("antigo")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=2000")), n(m.id[QStringLiteral("antigo")]));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=1000")), n(m.id[QStringLiteral("novo")]));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CodOcorrencia, ControllerNS, P1 FROM OCORRENCIAS ORDER BY IDOcorrencia")),
                  (QStringList{QStringLiteral("10002|2000|") + n(m.id[QStringLiteral("acme")]), QStringLiteral("10004|1000|") + n(m.id[QStringLiteral("acme")])}));
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("CONTROLLERS"),
                          [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("novo")]); },
                          "Erro ao localizar controlador 2.\rOperação abortada."),
                 {"gateway marked defective",
                  [](Mundo& m) {
                      m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=4 WHERE CONTROLLERID=") + n(m.id[QStringLiteral("antigo")]));
                  },
                  U("Um dos gateways escolhidos foi marcado com defeito por outro usuário: a troca não foi feita.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        const auto escolhe = [](long id) {
            mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [id](QDialog* d) {
                auto* p = static_cast<frmLocalizaController*>(d);
                EXPECT_TRUE(EsperaPeloLaco([p] { return !p->linhas().isEmpty(); }));
                for (int i = 0; i < p->linhas().size(); ++i)
                    if (p->linhas()[i].idController == id)
                        p->Escolhe(i);
            });
        };
        naJanelaModal<frmTrocaGateway>(
            QStringLiteral("frmTrocaGateway"), [](frmTrocaGateway*) {},
            [&](frmTrocaGateway* f) {
                escolhe(m.id[QStringLiteral("antigo")]);
                f->EscolheGateway(0);
                escolhe(m.id[QStringLiteral("novo")]);
                f->EscolheGateway(1);
                ASSERT_TRUE(f->cmdSalvar->isEnabled());
                outra();
                mensagens::queueAnswer(vbYes);
                f->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={vizinho}"), QStringLiteral("N:SELECT * FROM QVR_CONTRATOS")};
    return k;
}

// The replacement of an address takes the e-mail places as they stand when it runs: a place another
// workstation gave the address meanwhile is rewritten too, and the others keep their own entries.
CasoAcao trocaDeEmail()
{
    CasoAcao k;
    k.acao = QStringLiteral("geremails");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, Email_Contato) VALUES (1, 'GW', 'velho@x.com; outro@x.com')"));
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, Email_Contato) VALUES (2, 'GW2', 'c@x.com')"));
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, Email_Contato) VALUES (3, 'GW3', 'povelho@x.com')"));
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersEMail) VALUES ('u', '', 'velho@x.com')"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET Email_Contato='c@x.com; velho@x.com' WHERE CONTROLLERID=2"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT Email_Contato FROM CONTROLLERS WHERE CONTROLLERID IN (1, 2) ORDER BY CONTROLLERID")),
                  (QStringList{QStringLiteral("novo@x.com; outro@x.com"), QStringLiteral("c@x.com; novo@x.com")}));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT UsersEMail FROM Usuarios")), QStringLiteral("novo@x.com"));
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGerEmails>(QStringLiteral("frmGerEmails"));
        ASSERT_NE(f, nullptr);
        f->show();
        f->cmdTrocar_Click();
        f->txtEmailAntigo->setText(QStringLiteral("velho@x.com"));
        f->txtNovoEmail->setText(QStringLiteral("novo@x.com"));
        outra();
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmGerEmails"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID=3")};
    return k;
}

// A pending task of the portal's queue is deleted only while the server has not taken it and it is
// still the point's the list showed: one rescheduled meanwhile goes; one the server took, one moved to
// another point, or one another workstation deleted, stays as it is and the user is told.
CasoAcao exclusaoDeTarefa()
{
    CasoAcao k;
    k.acao = QStringLiteral("tarefas.excluir");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (875, 1, 'Ponto 875', 0)"));
        for (const char* nome : {"vizinha", "tarefa"})
            m.id[QLatin1String(nome)] = m.portal(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, DATAINTRODUCAO, "
                                                               "STATUS, PRIORIDADE) VALUES (12, 875, ")
                                                 + SqlQuote(QLatin1String(nome)) + QStringLiteral(", ") + data(2030, 1, 1) + QStringLiteral(", ")
                                                 + data(2024, 1, 1) + QStringLiteral(", 10, 0)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDTAREFA=") + n(m.id[QStringLiteral("tarefa")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE TAREFAS SET DATAEVENTO=") + data(2031, 1, 1) + onde(m)); };
    k.confere = [onde](Mundo& m) { EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM TAREFAS") + onde(m)), QStringLiteral("0")); };
    k.desvios = {{"taken by the server", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE TAREFAS SET STATUS=0") + onde(m)); },
                  U("A tarefa não está mais pendente no servidor e não foi apagada.")},
                 {"moved to another point", [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE TAREFAS SET SUBSTATIONID=876") + onde(m)); },
                  U("Esta tarefa foi passada para outro ponto por outro usuário: ela não foi apagada.")},
                 excluido(Banco::Portal, QStringLiteral("TAREFAS"), onde, "A tarefa não está mais pendente no servidor e não foi apagada.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmTarefasKPZ>(QStringLiteral("frmTarefasKPZ"));
        ASSERT_NE(f, nullptr);
        f->txtSubID->setText(QStringLiteral("875"));
        f->show();
        // The row the user clicks, by its key, once the list shows it.
        const long id = m.id[QStringLiteral("tarefa")];
        int registro = -1;
        ASSERT_TRUE(EsperaPeloLaco([&] {
            for (int i = 0; i < f->Tarefas().size(); ++i)
                if (f->Tarefas()[i].IdTarefa == id)
                    registro = i;
            return registro >= 0;
        }));
        f->GridEX1->setRegistroAtual(registro);
        outra();
        mensagens::queueAnswer(vbYes);
        f->imgDeleta_Click();
        Forms::unload(QStringLiteral("frmTarefasKPZ"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM TAREFAS WHERE IDTAREFA={vizinha}")};
    return k;
}

// A portal user is deleted by its key as it stands: one renamed meanwhile goes; one another
// workstation deleted first is told, never passed over in silence.
CasoAcao exclusaoDeUsuarioDoPortal()
{
    CasoAcao k;
    k.acao = QStringLiteral("usuarioskpz.excluir");
    k.semeia = [](Mundo& m) {
        for (const char* nome : {"ana", "lia", "rui"})
            m.id[QLatin1String(nome)] = m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName, UsersPWDMD5, UsersType, UsersEMail, CODIGODONO) VALUES (")
                                                 + SqlQuote(QLatin1String(nome)) + QStringLiteral(", 'x', 0, 'u@x.com', 0)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE UsersID=") + n(m.id[QStringLiteral("lia")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE Usuarios SET UsersName='liana'") + onde(m)); };
    k.confere = [onde](Mundo& m) { EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM Usuarios") + onde(m)), QStringLiteral("0")); };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("Usuarios"), onde, "Este usuário do portal foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* lista = Forms::get<frmListaUsersKPZ>(QStringLiteral("frmListaUsersKPZ"));
        ASSERT_NE(lista, nullptr);
        lista->show();
        lista->chkOnLine->setChecked(false);
        lista->BuscaUsuarios();
        int registro = -1;
        for (int i = 0; i < lista->Usuarios().size(); ++i)
            if (lista->Usuarios()[i].CodigoUsuario == m.id[QStringLiteral("lia")])
                registro = i;
        ASSERT_GE(registro, 0);
        emit lista->GridEX1->linhaClicada(registro);
        outra();
        mensagens::queueAnswer(vbYes);
        lista->ExcluiUsuario();
        Forms::unload(QStringLiteral("frmListaUsersKPZ"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM Usuarios WHERE UsersID<>{lia} ORDER BY UsersID")};
    return k;
}

// An SMS command goes to the phone the gateway editor handed over, whatever another workstation does
// meanwhile to the occurrences the window lists: one new command row, nothing stored rewritten.
CasoAcao comandoSMS()
{
    CasoAcao k;
    k.acao = QStringLiteral("prog.sms");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("ocorrencia")] = m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, "
                                                                     "P1, P2, P3) VALUES (500, 0, 5000, '2024-03-01 10:00:00', 1, 2, 3)"));
        m.portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3) "
                                "VALUES (501, 0, 5000, '2024-03-01 10:00:00', 1, 2, 3)"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE OCORRENCIAS SET P1=9 WHERE IDOcorrencia=") + n(m.id[QStringLiteral("ocorrencia")]));
    };
    k.confere = [](Mundo& m) {
        const QString digitos = QStringLiteral("0031003100390039003900390038003800380038"); // 1199998888
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT COMANDO, SUBDEVICEID, CMDABNT FROM COMANDOS")),
                  QStringList{QStringLiteral("1015|99999999|1E170011") + digitos + QStringLiteral("0000").repeated(6) + QStringLiteral("0002")});
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        naJanelaModal<frmTipoSMS>(
            QStringLiteral("frmTipoSMS"),
            [](frmTipoSMS* f) {
                f->setProperty("ControllerSerialNumber", QVariant::fromValue<long>(500));
                f->RecebeNumTelefone(QStringLiteral("(11) 9999-8888"));
            },
            [&](frmTipoSMS* f) {
                EXPECT_TRUE(EsperaPeloLaco([f] { return f->GridEX1->numeroRegistros() == 1; }));
                outra();
                f->cboTipoSMS->setCurrentIndex(1);
                f->cmdEnviar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM OCORRENCIAS WHERE ControllerNS=501")};
    return k;
}

// The gateway browser's contract selection mends a link held on one side only from the rows it has
// just read: a contract another workstation changed meanwhile, still in the selection, gets its
// gateway's portal side; a gateway whose two sides agree is left alone.
CasoAcao listaDeGateways()
{
    CasoAcao k;
    k.acao = QStringLiteral("gateways.lista");
    k.semeia = [](Mundo& m) {
        const QString vencido = QStringLiteral("'2020-01-01', '2021-01-01', '2020-01-01'");
        for (const char* g : {"sem", "ligado"}) {
            const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, ID_CONTRATO, PERDATOTAL) VALUES (") + SqlQuote(QLatin1String(g))
                                     + QStringLiteral(", 0, 0)"));
            m.id[QLatin1String(g)] = gw;
            m.id[QStringLiteral("contrato") + QLatin1String(g)]
                = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA) VALUES (")
                            + n(gw) + QStringLiteral(", ") + vencido + u')');
        }
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("contratoligado")]) + QStringLiteral(" WHERE CONTROLLERID=")
                 + n(m.id[QStringLiteral("ligado")]));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ENTREGA='2020-02-01' WHERE ID_CONTRATO=")
                                       + n(m.id[QStringLiteral("contratosem")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(m.id[QStringLiteral("sem")])),
                  n(m.id[QStringLiteral("contratosem")]));
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGateways>(QStringLiteral("frmGateways"));
        ASSERT_NE(f, nullptr);
        const int i = f->cboTipoGateway->findData(15);
        ASSERT_GE(i, 0);
        f->cboTipoGateway->setCurrentIndex(i);
        emit f->cboTipoGateway->activated(i);
        outra();
        f->BuscaGateways();
        Forms::unload(QStringLiteral("frmGateways"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={ligado}"), QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={contratoligado}")};
    return k;
}

QList<CasoAcao> casosPortalGateways()
{
    return {datasDoGateway(), datasDoGatewayPeloEditor(), exclusaoDoGateway(), trocaDeCadastro(), trocaDeCadastroPelosContratos(),
            programacaoGeral(), programacaoRelogio(), programacaoDaLinha(), comandoSMS(), listaDeGateways(), defeitosDoGateway(),
            trocaAvulsa(), trocaDeEmail(), exclusaoDeTarefa(),
            exclusaoDeUsuarioDoPortal(), datasPeloGateway(), datasPelaPesquisa(), defeitosPelosDetalhes(), defeitosPelaListaDeQueimados(),
            uploadPelosDetalhes()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosPortalGateways);
