// The cases of the rules over the table of actions (CasosAcoes.h): portal measurement points and groups.
#include "CasosAcoes.h"

#include "EditoresNoMundo.h"
#include "portal/points/frmDELcontroller.h"
#include "portal/points/frmImportaHistoricoDemandasXLS.h"
#include "portal/points/frmIntFaturas.h"
#include "portal/points/frmLocalizaSub.h"
#include "portal/points/frmTransfDados.h"
#include "portal/points/modTransfDados.h"
#include "portal/users/frmAgendaTarefa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace acoes;

// A dated parameter edited in its frame writes only what the user changed: another workstation's
// e-mail stays; a parameter deleted meanwhile, filed under another code or key, or whose type,
// definition or key (its utility) is gone, is told, not written.
CasoAcao parametroDatado()
{
    CasoAcao k;
    k.acao = QStringLiteral("parametros.salvar");
    k.semeia = [](Mundo& m) {
        const char* nomes[] = {"Geral", "Concessionária", "Contrato", "Ponto", "Gateway", "Grupo"};
        for (int i = 0; i < 6; ++i)
            m.portal(QStringLiteral("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (") + n(i) + QStringLiteral(", ")
                     + SqlQuote(U(nomes[i])) + u')');
        m.portal(U("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO) VALUES (1, 4, 'Tolerância')"));
        m.portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
        for (int mes : {3, 4, 5}) {
            const long id = m.portal(QStringLiteral("INSERT INTO PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_DTValidade, PAR_Valor, "
                                                    "PAR_Texto, PAR_Email) VALUES (1, 4, 9, ")
                                     + data(2024, mes, 5) + QStringLiteral(", ") + n(mes) + QStringLiteral(", 'texto', 'a@q.com')"));
            if (mes == 4)
                m.id[QStringLiteral("par")] = id;
        }
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_GERAL=") + n(m.id[QStringLiteral("par")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE PARAMETROS SET PAR_Email='outra@q.com'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT PAR_Valor, PAR_Email, PAR_Texto FROM PARAMETROS") + onde(m)),
                  QStringList{QStringLiteral("7|outra@q.com|texto")});
    };
    const auto refiled = [onde](const char* nome, const QString& sql, bool naLinha) -> Desvio {
        return {nome, [=](Mundo& m) { m.outraFaz(Banco::Portal, sql + (naLinha ? onde(m) : QString())); },
                U("Este parâmetro ou a sua definição foi alterado por outro usuário: nada foi gravado.")};
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("PARAMETROS"), onde, "Este parâmetro foi excluído por outro usuário: nada foi gravado."),
                 refiled("filed under another utility", QStringLiteral("UPDATE PARAMETROS SET PAR_Chave=8"), true),
                 refiled("filed under another code", QStringLiteral("UPDATE PARAMETROS SET PAR_Codigo=5"), true),
                 refiled("its definition deleted", QStringLiteral("DELETE FROM PARAMETROS_LISTA WHERE TIPOPARAMETRO=1 AND CODIGOPARAMETRO=4"), false),
                 refiled("its type deleted", QStringLiteral("DELETE FROM PARAMETROS_TIPOS WHERE IDTIPOPAR=1"), false),
                 refiled("its utility deleted", QStringLiteral("DELETE FROM Concessionarias WHERE Id_Concessionaria=9"), false)};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
        ASSERT_NE(f, nullptr);
        // The type "Concessionária" (1) and the utility "Luz" (9), chosen by what they are, as a person does.
        const int tipo = f->cboTipoPar->findData(1);
        ASSERT_GE(tipo, 0);
        f->cboTipoPar->setCurrentIndex(tipo);
        f->cboTipoPar_Click();
        if (!f->cboChaveBusca->isHidden()) {
            const int chave = f->cboChaveBusca->findData(9);
            ASSERT_GE(chave, 0);
            f->cboChaveBusca->setCurrentIndex(chave);
        }
        f->BuscaListaParametros();
        int registro = -1;
        for (int i = 0; i < f->registros().size(); ++i)
            if (f->registros()[i].id == m.id[QStringLiteral("par")])
                registro = i;
        ASSERT_GE(registro, 0);
        emit f->quadro()->GridEX1->abreLinha(registro);
        ASSERT_TRUE(f->editando());
        outra();
        f->txtValorDado->setText(QStringLiteral("7"));
        f->cmdSalvar_Click();
        Forms::unload(QStringLiteral("frmParametros"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM PARAMETROS WHERE ID_GERAL<>{par}")};
    return k;
}

// The export settings of a group's points go to the points the view listed, as they stand: another
// workstation's rename stays and its settings give way to the user's; a point deleted, taken out of the
// group or out of the view meanwhile (its gateway, details or on-line values gone) would leave the
// group half configured: nothing is written, told.
CasoAcao exportacaoDoGrupo()
{
    CasoAcao k;
    k.acao = QStringLiteral("grupo.exportacao");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, ControllerVersion, SERIALNUMBER) VALUES (1, 'GW A', '3001', 101)"));
        for (int p : {1, 2, 3}) {
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, EXPORTA_DADOS, "
                                    "EXPORTA_BANCO, EXPORTA_TABELA) VALUES (")
                     + n(p) + QStringLiteral(", 1, 'Ponto ") + n(p) + QStringLiteral("', 0, 1, 'velho', 'VELHA')"));
            m.portal(QStringLiteral("INSERT INTO DetalhesPontoMedicao (SubstationID, TipoTarifa) VALUES (") + n(p) + QStringLiteral(", 5)"));
            m.portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (") + n(p) + QStringLiteral(", 2055, 1)"));
        }
        m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Vizinho')"));
        m.portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 1), (1, 2), (2, 3)"));
    };
    const QString exportacao = QStringLiteral("SELECT SUBSTATIONID, SUBSTATIONNAME, EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS "
                                              "WHERE SUBSTATIONID IN (1, 2) ORDER BY SUBSTATIONID");
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Loja Dois', EXPORTA_TABELA='OUTRA' WHERE SUBSTATIONID=2"));
    };
    k.confere = [exportacao](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, exportacao), (QStringList{QStringLiteral("1|Ponto 1|1|srv|LOJAS"), QStringLiteral("2|Loja Dois|1|srv|LOJAS")}));
        EXPECT_TRUE(avisado(U("Dados cadastrados com sucesso !!!"))) << mensagensMostradas().toStdString();
    };
    const auto fora = [](const char* nome, const QString& sql, int pontos) -> Desvio {
        return {nome, [sql](Mundo& m) { m.outraFaz(Banco::Portal, sql); },
                n(pontos) + U(" ponto(s) do grupo foi(ram) excluído(s) ou retirado(s) do grupo por outro usuário: nada foi gravado.")};
    };
    k.desvios = {
        fora("points deleted", QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID IN (1, 2)"), 2),
        fora("group emptied", QStringLiteral("DELETE FROM GRUPO WHERE GroupID=1"), 2),
        fora("a point taken out", QStringLiteral("DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=2"), 1),
        fora("a point's on-line values gone", QStringLiteral("DELETE FROM GrandezasOnLine WHERE IDSubstation=1"), 1),
        fora("a point's details gone", QStringLiteral("DELETE FROM DetalhesPontoMedicao WHERE SubstationID=2"), 1),
        {"group deleted", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPOS WHERE GROUPSID=1")); },
         U("Este grupo foi excluído por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        ASSERT_NE(f, nullptr);
        f->DefineGrupo(1);
        // Not a stop: a window opened after another workstation's change lists what it finds.
        EXPECT_EQ(f->Grandezas().size(), 3); // two points and the totals
        f->mnuWebService->trigger();
        f->chkExporta->setChecked(true);
        f->txtBancoDados->setText(QStringLiteral("srv"));
        f->txtTabelaBanco->setText(QStringLiteral("lojas"));
        naPergunta(QStringLiteral("configurar Web Service para este grupo"), outra);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar->click();
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=3")};
    return k;
}

// The user's input in the cost-sharing window: the first point of the list becomes the main point,
// and member 12 takes part, with its address; then "Salvar".
void configuraRateio(frmRateioConfig* r)
{
    r->cboPontoPrincipal->setCurrentIndex(0);
    QTableWidget* g = r->GridEX1;
    ASSERT_GE(g->rowCount(), 2);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
    g->item(1, 3)->setText(QStringLiteral("dois@x.com"));
    QTest::mouseClick(r->cmdSalvar, Qt::LeftButton);
}

// The cost-sharing configuration writes only what the user changed, over the group and its members
// as the window loaded them: another member's address and the group's name changed meanwhile stay; a
// group deleted, a member taken out, moved or added, the sharing's basis, criterion or parameters
// changed, or a member the user changed changed meanwhile, is told, and nothing of the save is kept.
CasoAcao rateioDoGrupo()
{
    CasoAcao k;
    k.acao = QStringLiteral("rateio.salvar");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')"));
        for (int p : {1, 2, 3, 4})
            m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(p)
                     + QStringLiteral(", 1, 'Ponto ") + n(p) + QStringLiteral("', 0)"));
        // Basis 1 with the proportional criterion: main point 3, fee 1,5, ICMS charged.
        m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, RAT_P3, RAT_P4, "
                                "RAT_P5, RAT_P6) VALUES (1, 'Centro', 1, 2, 3, 1.5, 0, 0, 1, 0), (2, 'Vizinho', 1, 2, 4, 3, 0, 0, 1, 0)"));
        m.portal(QStringLiteral("INSERT INTO GRUPO (ID, GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (11, 1, 1, 1, 'um@x.com'), "
                                "(12, 1, 2, 0, ''), (13, 1, 3, 1, 'tres@x.com'), (14, 2, 4, 1, 'quatro@x.com')"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE GRUPOS SET GROUPSNAME='Centro Novo' WHERE GROUPSID=1"));
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE GRUPO SET EmailRateio='outro@x.com' WHERE ID=13"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1, RAT_P2, RAT_P5 FROM GRUPOS "
                                                         "WHERE GROUPSID=1")),
                  QStringList{QStringLiteral("Centro Novo|1|2|1|1,5|1")});
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ID, ParticipaRateio, EmailRateio FROM GRUPO WHERE GroupID=1 ORDER BY ID")),
                  (QStringList{QStringLiteral("11|1|um@x.com"), QStringLiteral("12|1|dois@x.com"), QStringLiteral("13|1|outro@x.com")}));
    };
    const auto outra = [](const char* nome, const char* sql, const char* aviso) -> Desvio {
        return {nome, [sql](Mundo& m) { m.outraFaz(Banco::Portal, QLatin1String(sql)); }, U(aviso)};
    };
    k.desvios = {
        outra("group deleted", "DELETE FROM GRUPOS WHERE GROUPSID=1", "Este grupo foi excluído por outro usuário: nada foi gravado."),
        outra("changed member taken out", "DELETE FROM GRUPO WHERE ID=12",
              "O ponto \"GW A (Ponto 2)\" foi retirado deste grupo por outro usuário: nada foi gravado."),
        outra("main point taken out", "DELETE FROM GRUPO WHERE ID=11",
              "O ponto principal escolhido foi retirado deste grupo por outro usuário: nada foi gravado."),
        outra("a member moved to another point", "UPDATE GRUPO SET SUBSTATIONID=4 WHERE ID=13",
              "O ponto \"GW A (Ponto 3)\" foi retirado deste grupo por outro usuário: nada foi gravado."),
        outra("a point joined", "INSERT INTO GRUPO (ID, GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (15, 1, 4, 1, '')",
              "Outros pontos foram incluídos neste grupo por outro usuário: nada foi gravado."),
        outra("the fee changed", "UPDATE GRUPOS SET RAT_P2=2.5 WHERE GROUPSID=1",
              "A configuração do rateio deste grupo foi alterada por outro usuário: nada foi gravado."),
        outra("the changed member changed", "UPDATE GRUPO SET ParticipaRateio=1 WHERE ID=12",
              "O ponto \"GW A (Ponto 2)\" deste grupo foi alterado por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        naJanelaModal<frmRateioConfig>(
            QStringLiteral("frmRateioConfig"), [](frmRateioConfig* f) { f->RecebeGrupo(1); },
            [&](frmRateioConfig* r) {
                ASSERT_TRUE(EsperaPeloLaco([r] { return r->Pontos().size() == 3; }));
                ASSERT_EQ(r->cboPontoPrincipal->currentData().toLongLong(), 3);
                outra();
                configuraRateio(r);
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM GRUPOS WHERE GROUPSID<>1"), QStringLiteral("P:SELECT * FROM GRUPO WHERE GroupID<>1")};
    return k;
}

// The cost sharing opened from the group window, on the group it shows: the configuration goes to the
// group and its members as the sharing window loaded them, as when it is opened by itself.
CasoAcao rateioPeloGrupo()
{
    CasoAcao k = rateioDoGrupo();
    k.caminho = QStringLiteral("portal/groups/frmGrupoKPZ.cpp:frmGrupoKPZ::mnuConfigurarRateio_Click");
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        ASSERT_NE(f, nullptr);
        f->DefineGrupo(1);
        noModal(
            QStringLiteral("frmRateioConfig"),
            [&](QDialog* d) {
                auto* r = static_cast<frmRateioConfig*>(d);
                ASSERT_TRUE(EsperaPeloLaco([r] { return r->Pontos().size() == 3; }));
                ASSERT_EQ(r->cboPontoPrincipal->currentData().toLongLong(), 3);
                outra();
                configuraRateio(r);
            },
            [f] { f->mnuConfigurarRateio->trigger(); });
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    };
    return k;
}

// The gateway chosen for a point in the picker is written over the point as it stands: the later
// choice wins over another workstation's link and its other change stays; a point deleted meanwhile
// gets nothing and is told.
CasoAcao gatewayDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("manutencao.gateway");
    k.semeia = [](Mundo& m) {
        const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, MODEL, SERIALNUMBER, ControllerVersion) "
                                                "VALUES ('Gateway Um', 0, 1, 900, '3300')"));
        m.id[QStringLiteral("novo")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, ID_CONTRATO, "
                                                               "ID_SAT) VALUES ('loja nova', 0, 950, 0, 0)"));
        m.id[QStringLiteral("outro")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, ID_CONTRATO, "
                                                                "ID_SAT) VALUES ('Gateway Tres', 0, 970, 0, 0)"));
        m.id[QStringLiteral("ponto")] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID) "
                                                                "VALUES (")
                                                 + n(gw) + QStringLiteral(", 'Loja Centro', 1002, 1)"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(gw)
                 + QStringLiteral(", 'Vizinho', 5)"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE SUBSTATIONID=") + n(m.id[QStringLiteral("ponto")]); };
    k.muda = [onde](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + n(m.id[QStringLiteral("outro")])
                                      + QStringLiteral(", SUBSTATIONNAME='Loja Centro 2'") + onde(m));
    };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERID, SUBSTATIONNAME FROM SUBSTATIONS") + onde(m)),
                  QStringList{n(m.id[QStringLiteral("novo")]) + QStringLiteral("|Loja Centro 2")});
    };
    const auto gateway = [](const char* nome, const QString& sql) -> Desvio {
        return {nome, [sql](Mundo& m) { m.outraFaz(Banco::Portal, sql + n(m.id[QStringLiteral("novo")])); },
                U("O gateway escolhido foi excluído ou dado como perda total por outro usuário: nada foi gravado.")};
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), onde, "Este ponto de medição foi excluído por outro usuário: nada foi gravado."),
                 gateway("the chosen gateway deleted", QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=")),
                 gateway("the chosen gateway lost", QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=1 WHERE CONTROLLERID=")),
                 {"the point no longer virtual",
                  [onde](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONTYPE=5") + onde(m)); },
                  U("O tipo deste ponto de medição foi alterado por outro usuário: nada foi gravado.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmManutencao>(
            QStringLiteral("frmManutencao"),
            [&](frmManutencao* f) {
                f->SubstationId = m.id[QStringLiteral("ponto")];
                f->lblSubestacao->setText(QStringLiteral("Loja Centro"));
            },
            [&](frmManutencao* j) {
                ASSERT_TRUE(EsperaPeloLaco([j] { return j->ativado(); }));
                noModal(
                    QStringLiteral("frmLocalizaController"),
                    [&](QDialog* p) {
                        auto* picker = static_cast<frmLocalizaController*>(p);
                        ASSERT_TRUE(EsperaPeloLaco([picker] { return picker->windowTitle().startsWith(QStringLiteral("Total")); }));
                        int registro = -1;
                        for (int i = 0; i < picker->linhas().size(); ++i)
                            if (picker->linhas()[i].idController == m.id[QStringLiteral("novo")])
                                registro = i;
                        ASSERT_GE(registro, 0);
                        outra();
                        picker->Escolhe(registro);
                    },
                    [j] { j->entrada(QStringLiteral("mnuLigaGateway"))->trigger(); });
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The task dialog the menu `abre` opens, answered with "Recalcular Metas de Consumo" and saved.
void agendaRecalculoDeMetas(const std::function<void()>& abre)
{
    noModal(
        QStringLiteral("frmAgendaTarefa"),
        [](QDialog* d) {
            auto* a = static_cast<frmAgendaTarefa*>(d);
            a->cboTarefa->setCurrentIndex(1); // "Recalcular Metas de Consumo"
            a->cmdSalvar->click();
        },
        abre);
}

// Group "Centro" (id "grupo") of points 1 to 3 on gateways of their own, with on-line values, and group
// "Vizinho" of point 4 with a pending task of its own.
void grupoDeTresPontos(Mundo& m)
{
    for (int p : {1, 2, 3, 4}) {
        m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, ControllerVersion, SERIALNUMBER) VALUES (")
                 + n(p) + QStringLiteral(", 'GW ") + n(p) + QStringLiteral("', '3300', ") + n(100 + p) + u')');
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(p)
                 + QStringLiteral(", ") + n(p) + QStringLiteral(", 'Ponto ") + n(p) + QStringLiteral("', 0)"));
        m.portal(QStringLiteral("INSERT INTO DetalhesPontoMedicao (SubstationID, TipoTarifa) VALUES (") + n(p) + QStringLiteral(", 5)"));
        m.portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (") + n(p) + QStringLiteral(", 2055, 1)"));
    }
    m.id[QStringLiteral("grupo")] = m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Centro')"));
    const long vizinho = m.portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Vizinho')"));
    m.portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (%1, 1), (%1, 2), (%1, 3), (%2, 4)")
                 .arg(m.id[QStringLiteral("grupo")])
                 .arg(vizinho));
    m.portal(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, STATUS) VALUES "
                            "(31, 4, 'GW 4 (Ponto 4)', '2024-03-01 00:00:00', 10)"));
}

// The group's tasks go to its points as they stand when they are queued: a point another workstation
// took out of the group gets none, a renamed one is named as stored now; a group deleted meanwhile, or
// one that gained a point the view does not list, gets nothing, told.
CasoAcao tarefasDoGrupo()
{
    CasoAcao k;
    k.acao = QStringLiteral("grupo.tarefas");
    k.semeia = grupoDeTresPontos;
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPO WHERE GroupID=%1 AND SUBSTATIONID=2").arg(m.id[QStringLiteral("grupo")]));
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Loja Um' WHERE SUBSTATIONID=1"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, STATUS FROM TAREFAS WHERE SUBSTATIONID<>4 "
                                                         "ORDER BY SUBSTATIONID")),
                  (QStringList{QStringLiteral("31|1|GW 1 (Loja Um)|10"), QStringLiteral("31|3|GW 3 (Ponto 3)|10")}));
        EXPECT_TRUE(avisado(U("1 ponto(s) foi(ram) retirado(s) do grupo por outro usuário: nenhuma tarefa foi agendada para ele(s).")))
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        {"group deleted",
         [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM GRUPOS WHERE GROUPSID=") + n(m.id[QStringLiteral("grupo")])); },
         U("Este grupo foi excluído por outro usuário: nada foi agendado.")},
        {"a point joined",
         [](Mundo& m) {
             m.outraFaz(Banco::Portal, QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (%1, 4)").arg(m.id[QStringLiteral("grupo")]));
         },
         U("Outros pontos foram incluídos neste grupo por outro usuário: nada foi agendado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        ASSERT_NE(f, nullptr);
        f->DefineGrupo(m.id[QStringLiteral("grupo")]);
        // Not a stop: a window opened after another workstation's change lists what it finds.
        EXPECT_EQ(f->Grandezas().size(), 4); // three points and the totals
        outra();
        agendaRecalculoDeMetas([f] { f->mnuAgendaTarefas->trigger(); });
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM TAREFAS WHERE SUBSTATIONID=4"), QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=4"),
                  QStringLiteral("P:SELECT * FROM GRUPO WHERE SUBSTATIONID=4")};
    return k;
}

// A gateway "Gateway Um" (owner 5) with point "Loja Centro" (id "ponto") and a neighbour; a head-office
// gateway (owner 1, id "matriz").
void pontoDeFranquia(Mundo& m)
{
    m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, CODIGODONO) "
                                                         "VALUES ('Gateway Um', 0, 900, 5)"));
    m.id[QStringLiteral("matriz")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, CODIGODONO) "
                                                             "VALUES ('Matriz', 0, 950, 1)"));
    m.id[QStringLiteral("ponto")] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID, "
                                                            "EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA) VALUES (")
                                             + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 'Loja Centro', 5, 1, 1, 'Base', 'TAB')"));
    m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, EXPORTA_DADOS, EXPORTA_BANCO) VALUES (")
             + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 'Vizinho', 5, 1, 'Base')"));
}

// The maintenance window opened on the point as the point browser opens it; `acao` runs once its first
// activation is done.
void naManutencao(Mundo& m, const std::function<void(frmManutencao*)>& acao)
{
    naJanelaModal<frmManutencao>(
        QStringLiteral("frmManutencao"),
        [&](frmManutencao* f) {
            f->SubstationId = m.id[QStringLiteral("ponto")];
            f->lblControlador->setText(QStringLiteral("Gateway Um"));
            f->lblSubestacao->setText(QStringLiteral("Loja Centro"));
        },
        [&](frmManutencao* j) {
            ASSERT_TRUE(EsperaPeloLaco([j] { return j->ativado(); }));
            acao(j);
            if (Forms::isLoaded(QStringLiteral("frmManutencao")))
                j->unload();
        });
}

QString ondePonto(Mundo& m) { return QStringLiteral(" WHERE SUBSTATIONID=") + n(m.id[QStringLiteral("ponto")]); }

// The mass memory of one point configured from its maintenance window: the command goes to the point's
// own number on its gateway's serial number, as the entry read them. Another workstation's rename of
// the point stands beside it; the point moved to another gateway, renumbered or deleted, or the
// gateway given another serial number, after the entry read them, gets nothing, told; the gateway's
// other point never gets a command.
CasoAcao memoriaDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("prog.comandos");
    k.caminho = QStringLiteral("portal/points/frmManutencao.cpp:frmManutencao::mnuGMM_Click");
    k.semeia = [](Mundo& m) {
        pontoDeFranquia(m);
        m.portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
        m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=3") + ondePonto(m));
        m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=2 WHERE SUBSTATIONNAME='Vizinho'"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID) VALUES (")
                 + n(m.id[QStringLiteral("matriz")]) + QStringLiteral(", 'Na Matriz', 5, 1)"));
    };
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Loja Nova'") + ondePonto(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT COMANDO, SUBDEVICEID, CMDABNT FROM COMANDOS")),
                  QStringList{QStringLiteral("7102|900|1BBE00010001")});
    };
    const QString movido = U("Este ponto de medição foi transferido para outro gateway ou renumerado por outro usuário: nenhum comando foi "
                             "enviado ao gateway.");
    k.desvios = {
        {"moved to another gateway",
         [](Mundo& m) {
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + n(m.id[QStringLiteral("matriz")]) + ondePonto(m));
         },
         movido},
        {"renumbered", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=4") + ondePonto(m)); }, movido},
        {"another serial number",
         [](Mundo& m) {
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=901 WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]));
         },
         U("O número de série deste gateway foi alterado por outro usuário: nenhum comando foi enviado ao gateway.")},
        excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto,
                 "Este ponto de medição foi excluído por outro usuário: nenhum comando foi enviado ao gateway."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naManutencao(m, [&](frmManutencao* j) {
            j->ControllerVersion = 3318;
            noModal(
                QStringLiteral("frmProgGMM"),
                [&](QDialog* d) {
                    // The dialog reads nothing until it applies: the other workstation acts while it is up.
                    outra();
                    d->findChildren<QCheckBox*>(QStringLiteral("chkLog")).first()->setChecked(true);
                    d->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
                    if (d->isVisible())
                        d->reject();
                },
                [&] { j->entrada(QStringLiteral("mnuGMM"))->trigger(); });
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto} ORDER BY SUBSTATIONID"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}")};
    return k;
}

// A task scheduled for the point is queued for the point as it stands, named as stored now; a point
// deleted meanwhile gets none, told.
CasoAcao tarefaDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("manutencao.tarefas");
    k.semeia = pontoDeFranquia;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='Loja Nova'") + ondePonto(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, STATUS FROM TAREFAS")),
                  QStringList{QStringLiteral("31|") + n(m.id[QStringLiteral("ponto")]) + QStringLiteral("|Gateway Um (Loja Nova)|10")});
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto,
                          "Este ponto de medição foi excluído por outro usuário: nenhuma tarefa foi agendada.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naManutencao(m, [&](frmManutencao* j) {
            outra();
            agendaRecalculoDeMetas([j] { j->entrada(QStringLiteral("mnuAgendaTarefa"))->trigger(); });
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}")};
    return k;
}

// Acts on the modal window `nome` once `abre` has it up, if it opens it at all: an opener that refuses
// (and tells) opens none, and `acao` does not run. Whether it ran.
bool seAbrir(const QString& nome, const std::function<void(QDialog*)>& acao, const std::function<void()>& abre)
{
    bool rodou = false;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(Forms::find(nome));
        if (rodou || !d || !d->isVisible() || !d->isModal())
            return;
        rodou = true;
        vigia.stop();
        acao(d);
        if (d->isVisible())
            d->reject();
    });
    vigia.start();
    abre();
    vigia.stop();
    return rodou;
}

// A task scheduled from the maintenance window the gateway details open on a point of their list:
// queued for the point as it stands, named as stored now. A point another workstation deleted, or moved
// to another gateway, after the details listed it opens no maintenance window for this gateway, told.
CasoAcao tarefaPelosDetalhes()
{
    CasoAcao k = tarefaDoPonto();
    k.caminho = QStringLiteral("portal/gateways/frmDetalhesWeb.cpp:frmDetalhesWeb::abreManutencao");
    k.semeia = [](Mundo& m) {
        editores::EditoresNoMundo e(m);
        m.id[QStringLiteral("gw")] = e.gatewayComPonto(QStringLiteral("GW Centro"), 15);
        m.id[QStringLiteral("vizinho")] = e.gatewayComPonto(QStringLiteral("GW Norte"), 16);
        m.id[QStringLiteral("ponto")] =
            m.le(Banco::Portal, QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")])).toLong();
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, STATUS FROM TAREFAS")),
                  QStringList{QStringLiteral("31|") + n(m.id[QStringLiteral("ponto")]) + QStringLiteral("|GW Centro (Loja Nova)|10")});
    };
    const QString naoAberta = U(" por outro usuário: a manutenção do ponto não foi aberta.");
    k.desvios = {{"deleted", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM SUBSTATIONS") + ondePonto(m)); },
                  U("Este ponto de medição foi excluído") + naoAberta},
                 {"moved to another gateway",
                  [](Mundo& m) {
                      m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + n(m.id[QStringLiteral("vizinho")])
                                                    + ondePonto(m));
                  },
                  U("Este ponto de medição foi transferido para outro gateway") + naoAberta}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaDeDetalhesWeb(m.id[QStringLiteral("gw")], [&](frmDetalhesWeb* e) {
            const int registro = int(e->pontos().indexOf(m.id[QStringLiteral("ponto")]));
            ASSERT_GE(registro, 0);
            outra();
            seAbrir(
                QStringLiteral("frmManutencao"),
                [](QDialog* j) {
                    auto* f = static_cast<frmManutencao*>(j);
                    if (!EsperaPeloLaco([f] { return f->ativado(); }))
                        return;
                    agendaRecalculoDeMetas([f] { f->entrada(QStringLiteral("mnuAgendaTarefa"))->trigger(); });
                    if (Forms::isLoaded(QStringLiteral("frmManutencao")))
                        f->unload();
                },
                [&] { emit e->grid()->abreLinha(registro); });
            e->unload();
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The point's deletion deletes it as it stands: its occurrence names the gateway as stored now; a
// point another workstation deleted first, or moved to another gateway (here the head office's, which
// this franchise login may not touch), is not deleted, nor recorded, nor alerted about, and the user
// reads why.
CasoAcao exclusaoDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("manutencao.operacoes");
    k.semeia = [](Mundo& m) {
        pontoDeFranquia(m);
        // The deletion is for the two users the installation names, with every right.
        lngIDUsuario = 8163;
        lngCodigoDonoSessao = 3;
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='Gateway Norte' WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS") + ondePonto(m)), QStringLiteral("0"));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CONTROLLERNS, DEVICEID, CODOCORRENCIA, P2, P3 FROM OCORRENCIAS")),
                  QStringList{QStringLiteral("900|%1|996|Loja Centro(%1)|Gateway Norte(%2)").arg(m.id[QStringLiteral("ponto")]).arg(m.id[QStringLiteral("gw")])});
    };
    k.desvios = {
        excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto, "Este ponto de medição foi excluído por outro usuário: nada foi apagado."),
        {"moved to the head office's gateway",
         [](Mundo& m) {
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=") + n(m.id[QStringLiteral("matriz")]) + ondePonto(m));
         },
         U("Este ponto de medição foi associado a outro gateway por outro usuário: nada foi apagado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naManutencao(m, [&](frmManutencao* j) {
            ASSERT_TRUE(j->entrada(QStringLiteral("mnuApagaPonto"))->isEnabled());
            naPergunta(QStringLiteral("DEFINITIVAMENTE"), outra);
            mensagens::queueAnswer(vbYes);
            mensagens::queueAnswer(vbYes);
            j->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            mensagens::onShown({});
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}"), QStringLiteral("N:SELECT * FROM QVR_NOVOSEMAILS")};
    return k;
}

// The web-service panel writes only what its user changed, over the point as it stands: another
// workstation's database name stays; a point deleted meanwhile is told, not written.
CasoAcao painelDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("manutencao.salvar");
    k.semeia = pontoDeFranquia;
    k.muda = [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_BANCO='Outra'") + ondePonto(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS") + ondePonto(m)),
                  QStringList{QStringLiteral("1|Outra|LEITURAS")});
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto,
                          "Este ponto de medição foi excluído por outro usuário: nada foi gravado."),
                 {"the export switched off",
                  [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=0") + ondePonto(m)); },
                  U("A exportação de dados deste ponto de medição foi ligada ou desligada por outro usuário: nada foi gravado.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naManutencao(m, [&](frmManutencao* j) {
            j->entrada(QStringLiteral("mnuWebService"))->trigger();
            ASSERT_EQ(j->painel(), frmManutencao::pnExportacao);
            outra();
            j->txtTabelaBanco->setText(QStringLiteral("leituras"));
            mensagens::queueAnswer(vbYes);
            j->cmdSalvar->click();
        });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>{ponto}")};
    return k;
}

// The data transfer moves the old point's rows as they stand when it runs (a row another workstation
// added meanwhile goes too); a point deleted after both were chosen refuses the run, told, nothing
// moved and no task queued.
CasoAcao transferenciaEntrePontos()
{
    CasoAcao k;
    k.acao = QStringLiteral("pontos.transferencia");
    k.semeia = [](Mundo& m) {
        for (const char* nome : {"antigo", "novo", "terceiro"}) {
            const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL) VALUES ('GW ") + QLatin1String(nome)
                                     + QStringLiteral("', 0)"));
            m.id[QLatin1String(nome)] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID) VALUES (")
                                                 + n(gw) + QStringLiteral(", 'Loja ") + QLatin1String(nome) + QStringLiteral("', 5, 1)"));
            m.portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (") + n(m.id[QLatin1String(nome)])
                     + QStringLiteral(", '2024-01-01')"));
        }
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (") + n(m.id[QStringLiteral("antigo")])
                                      + QStringLiteral(", '2024-01-02')"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT DTDATA FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=") + n(m.id[QStringLiteral("novo")])
                                              + QStringLiteral(" ORDER BY DTDATA")).size(),
                  2);
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=") + n(m.id[QStringLiteral("antigo")])),
                  QStringLiteral("0"));
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO FROM TAREFAS ORDER BY IDTAREFA")),
                  (QStringList{QStringLiteral("25"), QStringLiteral("26"), QStringLiteral("22"), QStringLiteral("29")}));
    };
    const auto exclui = [](const char* ponto, const char* aviso) -> Desvio {
        return {ponto,
                [ponto](Mundo& m) {
                    m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=") + n(m.id[QLatin1String(ponto)]));
                },
                U(aviso)};
    };
    const auto semGateway = [](const char* ponto, const char* sql, const char* aviso) -> Desvio {
        return {sql, [=](Mundo& m) { m.outraFaz(Banco::Portal, QString::fromLatin1(sql).arg(n(m.id[QLatin1String(ponto)]))); }, U(aviso)};
    };
    k.desvios = {exclui("novo", "O ponto de medição novo foi excluído por outro usuário: nada foi gravado."),
                 exclui("antigo", "O ponto de medição antigo foi excluído por outro usuário: nada foi gravado."),
                 semGateway("novo", "DELETE FROM CONTROLLERS WHERE CONTROLLERID IN (SELECT CONTROLLERID FROM SUBSTATIONS WHERE SUBSTATIONID=%1)",
                            "O gateway, o tipo ou o dono do ponto de medição novo foi alterado por outro usuário: nada foi gravado."),
                 semGateway("antigo", "UPDATE SUBSTATIONS SET CONTROLLERID=999 WHERE SUBSTATIONID=%1",
                            "O gateway, o tipo ou o dono do ponto de medição antigo foi alterado por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmTransfDados>(
            QStringLiteral("frmTransfDados"), [](frmTransfDados*) {},
            [&](frmTransfDados* t) {
                // Each side chosen in the search dialog, by the point's key.
                const auto escolhe = [&](int lado, const QString& ponto) {
                    noModal(
                        QStringLiteral("frmLocalizaSub"),
                        [&](QDialog* d) {
                            auto* s = static_cast<frmLocalizaSub*>(d);
                            s->txtNomeGW->setText(QStringLiteral("loja"));
                            s->cmdBuscaContrato->click();
                            int registro = -1;
                            for (int i = 0; i < s->pontos().size(); ++i)
                                if (s->pontos()[i].id == m.id[ponto])
                                    registro = i;
                            ASSERT_GE(registro, 0);
                            s->Escolhe(registro);
                        },
                        [&] { t->imgBuscaGW_Click(lado); });
                };
                escolhe(0, QStringLiteral("antigo"));
                escolhe(1, QStringLiteral("novo"));
                ASSERT_TRUE(t->cmdSalvar->isEnabled());
                t->cboTranfDados->setCurrentIndex(mtTransfere);
                outra();
                mensagens::queueAnswer(vbYes);
                t->cmdSalvar->click();
                if (Forms::isLoaded(QStringLiteral("frmTransfDados")))
                    t->unload();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM GRANDEZASDIARIAS WHERE SUBSTATIONID={terceiro}"),
                  QStringLiteral("P:SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID={terceiro}")};
    return k;
}

// A deletion request queued for an item, among the requests already listed: another workstation's
// request made meanwhile stays beside it.
CasoAcao pedidoDeExclusao()
{
    CasoAcao k;
    k.acao = QStringLiteral("pontos.excluir.pedido");
    k.semeia = [](Mundo& m) {
        m.portal(QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS, MESSAGE) VALUES "
                                "(300, 1, '2024-03-01 10:00:00', 1, 'ok'), (301, 2, '2024-03-02 10:00:00', 3, '')"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("INSERT INTO DEL_ASSET (ASSET_ID, ASSET_TYPE, CREATED_ON, DEL_STATUS) VALUES "
                                                 "(77, 1, '2024-03-03 10:00:00', 3)"));
    };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ASSET_ID, ASSET_TYPE, DEL_STATUS FROM DEL_ASSET WHERE ASSET_ID IN (12, 77) "
                                                         "ORDER BY ASSET_ID")),
                  (QStringList{QStringLiteral("12|2|3"), QStringLiteral("77|1|3")}));
    };
    k.age = [](Mundo&, const std::function<void()>& outra) {
        auto* f = Forms::get<frmDELcontroller>(QStringLiteral("frmDELcontroller"));
        ASSERT_NE(f, nullptr);
        outra();
        f->txtControllerId->setText(QStringLiteral("12"));
        f->cmbAssetType->setCurrentIndex(2); // "MEDIDOR"
        mensagens::queueAnswer(vbYes);
        f->cmd_salvar->click();
        Forms::unload(QStringLiteral("frmDELcontroller"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM DEL_ASSET WHERE ASSET_ID IN (300, 301)")};
    return k;
}

// A point "Loja Centro" (id "ponto") of utility 30 with its tariff data, and a neighbour point with a
// bill of its own; the utility's tolerance parameter listed.
void pontoComTarifa(Mundo& m)
{
    const long gw = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, SERIALNUMBER) VALUES ('Gateway Um', 0, 900)"));
    m.id[QStringLiteral("ponto")] = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, SUBDEVICEID) VALUES (")
                                             + n(gw) + QStringLiteral(", 'Loja Centro', 1000, 1)"));
    const long vizinho = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (") + n(gw)
                                  + QStringLiteral(", 'Vizinho', 1000)"));
    for (const long p : {m.id[QStringLiteral("ponto")], vizinho})
        m.portal(QStringLiteral("INSERT INTO DETALHESPONTOMEDICAO (SubstationID, ID_Concessionaria, TipoTarifa, DEMCONTRATADAPONTA, "
                                "DEMCONTRATADAFORAPONTA) VALUES (")
                 + n(p) + QStringLiteral(", 30, 2, 150, 400)"));
    m.portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, VALORFATURA) VALUES (") + n(vizinho)
             + QStringLiteral(", '2025-04-10 00:00:00', 2, 55)"));
    m.portal(U("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (1, 'Concessionária')"));
    m.portal(U("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO, TextoDefault) VALUES (1, 4, 'Tolerância 5%', '')"));
}

// The user's bill: dated 10/04/2025, a peak demand of 205 and R$ 100, recorded with no other after it.
void digitaFatura(frmIntFaturas* f)
{
    f->txtData->setText(QStringLiteral("10/04/2025"));
    f->txtGrandeza[0]->setText(QStringLiteral("205"));
    f->txtReais[13]->setText(QStringLiteral("100"));
    mensagens::queueAnswer(vbNo);
    QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    if (Forms::isLoaded(QStringLiteral("frmIntFaturas")))
        f->unload();
}

// A utility bill entered for a point is worked out from the point's tariff and contracted demands as
// they stand when it is saved; a point deleted meanwhile gets no bill, told.
CasoAcao faturaDoPonto()
{
    CasoAcao k;
    k.acao = QStringLiteral("pontos.fatura");
    k.semeia = pontoComTarifa;
    const auto fatura = [](Mundo& m) {
        return m.linhas(Banco::Portal, QStringLiteral("SELECT TARIFAATUAL, DEMANDAMAXIMAPONTA, DEMANDACONTRATADAPONTA, DEMANDACONTRATADAFORAPONTA "
                                                      "FROM FATURAS_MENSAIS WHERE SUBSTATIONID=")
                                           + n(m.id[QStringLiteral("ponto")]));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("UPDATE DETALHESPONTOMEDICAO SET DEMCONTRATADAPONTA=180 WHERE SubstationID=")
                                      + n(m.id[QStringLiteral("ponto")]));
    };
    k.confere = [fatura](Mundo& m) { EXPECT_EQ(fatura(m), QStringList{QStringLiteral("2|205|180|400")}); };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto,
                          "Este ponto de medição foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmIntFaturas>(
            QStringLiteral("frmIntFaturas"), [&](frmIntFaturas* f) { f->lngSubstationId = m.id[QStringLiteral("ponto")]; },
            [&](frmIntFaturas* f) {
                ASSERT_TRUE(EsperaPeloLaco([f] { return f->pontoLido() || !Forms::isLoaded(QStringLiteral("frmIntFaturas")); }));
                ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmIntFaturas")));
                outra();
                digitaFatura(f);
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM FATURAS_MENSAIS WHERE SUBSTATIONID<>{ponto}")};
    return k;
}

// The bills opened from the point's maintenance window, for the point it shows: the bill is worked out
// from the point as the bills window reads it once opened. A point deleted, or moved to a gateway the
// portal does not have, while the maintenance window was up is not found by the bills window, which
// tells so and closes: no bill.
CasoAcao faturaPelaManutencao()
{
    CasoAcao k = faturaDoPonto();
    k.caminho = QStringLiteral("portal/points/frmManutencao.cpp:frmManutencao::mnuIncluiDadosFatura_Click");
    const QString semDados = U("Não encontrei dados deste ponto de medição !!!");
    k.desvios = {{"deleted", [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("DELETE FROM SUBSTATIONS") + ondePonto(m)); }, semDados},
                 {"moved to a gateway gone",
                  [](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=9999") + ondePonto(m)); },
                  semDados}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naManutencao(m, [&](frmManutencao* j) {
            outra();
            noModal(
                QStringLiteral("frmIntFaturas"),
                [](QDialog* d) {
                    auto* f = static_cast<frmIntFaturas*>(d);
                    // A point the window could not find closes it, told.
                    if (!EsperaPeloLaco([f] { return f->pontoLido() || !Forms::isLoaded(QStringLiteral("frmIntFaturas")); }))
                        return;
                    if (Forms::isLoaded(QStringLiteral("frmIntFaturas")))
                        digitaFatura(f);
                },
                [j] { j->entrada(QStringLiteral("mnuIncluiDadosFatura"))->trigger(); });
        });
    };
    return k;
}

// A demand-history file of one point imported: its rows and the reconsolidation task go to the point
// as it stands, beside another workstation's row stored meanwhile; a point deleted after the file was
// loaded gets nothing, told.
CasoAcao importacaoDeHistorico()
{
    CasoAcao k;
    k.acao = QStringLiteral("pontos.importa");
    k.semeia = [](Mundo& m) {
        pontoDeFranquia(m);
        const long vizinho = m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES (")
                                      + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 'Outra', 5)"));
        // A row the point already holds at a time of the file, and a neighbour's.
        for (const long p : {m.id[QStringLiteral("ponto")], vizinho})
            m.portal(QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) "
                                    "VALUES (")
                     + n(p) + QStringLiteral(", 30, '2010-05-01 00:15:00', 7, 1, 6, 0)"));
    };
    const auto doPonto = [](Mundo& m) {
        return m.linhas(Banco::Portal, QStringLiteral("SELECT IDGRANDEZA, HORARIO, VALOR FROM HISTORICODEMANDASUP WHERE IDSUBSTATION=")
                                           + n(m.id[QStringLiteral("ponto")]) + QStringLiteral(" ORDER BY HORARIO, VALOR"));
    };
    k.muda = [](Mundo& m) {
        m.outraFaz(Banco::Portal, QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, "
                                                 "TIPO, RAW) VALUES (")
                                      + n(m.id[QStringLiteral("ponto")]) + QStringLiteral(", 30, '2010-05-01 01:00:00', 9, 1, 6, 0)"));
    };
    k.confere = [doPonto](Mundo& m) {
        EXPECT_EQ(doPonto(m).size(), 4) << doPonto(m).join(u'\n').toStdString();
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT EVENTO, SUBSTATIONID FROM TAREFAS")),
                  QStringList{QStringLiteral("56|") + n(m.id[QStringLiteral("ponto")])});
    };
    k.desvios = {excluido(Banco::Portal, QStringLiteral("SUBSTATIONS"), ondePonto,
                          "Este ponto de medição foi excluído por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString caminho = pasta.filePath(QStringLiteral("historico.csv"));
        {
            QFile arquivo(caminho);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            const QString ponto = n(m.id[QStringLiteral("ponto")]);
            const QByteArray texto = (QStringLiteral("Data;Grandeza;Ponto;Pulsos;Posto;Tipo\r\n01/05/2010 00:15;30;%1;12;1;6\r\n"
                                                     "01/05/2010 00:30;30;%1;15;1;6\r\n")
                                          .arg(ponto))
                                         .toLatin1();
            ASSERT_EQ(arquivo.write(texto), texto.size());
        }
        auto* f = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->CarregaXLSGrid(caminho, u';'));
        ASSERT_TRUE(f->Command2->isEnabled());
        outra();
        // Import although the point holds a row of the file's times already.
        mensagens::queueAnswer(vbYes);
        f->Command2->click();
        if (Forms::isLoaded(QStringLiteral("frmImportaHistoricoDemandasXLS")))
            Forms::unload(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM HISTORICODEMANDASUP WHERE IDSUBSTATION<>{ponto}")};
    return k;
}

QList<CasoAcao> casosPortalPontos()
{
    return {parametroDatado(), exportacaoDoGrupo(), rateioDoGrupo(), gatewayDoPonto(), tarefasDoGrupo(),
            tarefaDoPonto(),   exclusaoDoPonto(),   painelDoPonto(), transferenciaEntrePontos(), pedidoDeExclusao(),
            faturaDoPonto(),   importacaoDeHistorico(), memoriaDoPonto(), rateioPeloGrupo(), faturaPelaManutencao(),
            tarefaPelosDetalhes()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosPortalPontos);
