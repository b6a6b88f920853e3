// The cases of the rules over the table of actions (CasosAcoes.h): production orders.
#include "CasosAcoes.h"
#include "ConsultaFeita.h"
#include "contracts/registry/modTiposServicos.h"
#include "production/frmListAllOrdemProducao.h"
#include "production/frmListOrdemProd.h"

namespace {

using namespace acoes;

// The branches of the delivery dialog's choices, each a case of its own: a contract and a gateway, a
// contract alone, nothing chosen, and the order's VIP pass (preselected by the dialog) delivered or
// cancelled.
enum class Entregue { Gateway, Contrato, Nada, Passe, PasseCancelado };

// The order editor opened as the orders list opens it (`modo`: aeNovo, or aeEditar on the case's order
// "op") for the company "acme"; `acao` runs while it is up.
void noEditorDaOrdem(Mundo& m, AcaoEditor modo, const std::function<void(frmOrdemProducao*)>& acao)
{
    lngContextoTela = ctOrdensProducao;
    auto* f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(modo, modo == aeNovo ? 0 : m.id[QStringLiteral("op")]));
    ASSERT_NE(f, nullptr);
    f->RecebeIdEmpresaOP(m.id[QStringLiteral("acme")]);
    noModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) { acao(f); }, [&] { f->exec(); });
    Forms::unload(QStringLiteral("frmOrdemProducao"));
}

// A delivery of a production order: the order counts down what it stores, with its delivery row in
// the same transaction; a delivery that no longer fits, an order gone, or a chosen contract gone,
// given another gateway or to another company writes nothing. A VIP pass cancelled is taken back only
// as the delivery stored it.
CasoAcao entregaDaOrdem(Entregue como)
{
    CasoAcao k;
    k.acao = QStringLiteral("producao.entregar");
    const bool passe = como == Entregue::Passe || como == Entregue::PasseCancelado;
    // "&Entregar" makes the pass's contract in the contract editor it hands the order's company to: the
    // case of the pass is that road, the order's editor reading before the other workstation acts.
    if (como == Entregue::Passe)
        k.caminho = QStringLiteral("production/frmOrdemProducao.cpp:frmOrdemProducao::criaPasseVIP");
    k.entrada = como == Entregue::Gateway          ? QString()
                : como == Entregue::Contrato       ? QStringLiteral("contrato sem gateway")
                : como == Entregue::Nada           ? QStringLiteral("sem contrato")
                : como == Entregue::Passe          ? QStringLiteral("passe VIP")
                                                   : QStringLiteral("passe VIP cancelado");
    const auto ordem = [](Mundo& m, long numero, long restante) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, "
                                        "PDC_IDFormaPagto, PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, "
                                        "PDC_Faturado, PDC_NumContrato, CODIGO_ERP) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("produto")])
                         + QStringLiteral(", 5, ") + n(restante) + QStringLiteral(", 1000, 250.5, 5, 2, 2.89, ") + data(2024, 3, 15) + QStringLiteral(", ")
                         + n(m.id[QStringLiteral("autor")]) + QStringLiteral(", 1, 2, 30, 'PC-1', 'Rui', 0, 0, 0, 'OV1')"));
    };
    k.semeia = [ordem, passe](Mundo& m) {
        acoes::semeiaCatalogo(m);
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.contato(m.id[QStringLiteral("acme")], QStringLiteral("Bia"), true);
        ordem(m, 100, 5);
        m.id[QStringLiteral("op")] = ordem(m, 101, 5);
        m.negocio(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (100, 1, 4)"));
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW', 4242, 0)"));
        m.portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (") + n(m.id[QStringLiteral("gw")]) + QStringLiteral(", 0)"));
        m.id[QStringLiteral("contrato")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                                     "IDEMPRESA_CONT, IDEMPRESA_INST, DESCRICAO_CONT, PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, CONTROLLERID) VALUES (77, 0, 0, ")
                                                       + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")])
                                                       + QStringLiteral(", 'Matriz', 0, 1, 1, 0)"));
        // A company of its own for a contract moved away.
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        strEmailEntregaOP = QStringLiteral("entregas@q.com");
        strEmailGerencia = QStringLiteral("gerencia@q.com");
        if (passe) {
            m.negocio(U("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição com gateway')"));
            BuscaTiposServicos(ConsultaFeita());
            m.negocio(QStringLiteral("UPDATE QVR_PRODUTOS SET gerapassevip=1"));
            bolUsaPasseVip = true;
        }
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    // Another workstation's delivery of one of the five: this delivery of three counts down the four left.
    const auto outraEntrega = [op](Mundo& m, long quantidade) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_EQUIP_REST=PDC_EQUIP_REST-") + n(quantidade)
                                       + QStringLiteral(", PDC_QTDENTREGUE=") + n(quantidade) + op(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (101, ")
                                       + n(quantidade) + QStringLiteral(", 5-") + n(quantidade) + u')');
    };
    const auto contrato = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    // The VIP pass the delivery made, by the order it was made from.
    const QString doPasse = QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_OP=101");
    const Desvio menos = {"another delivery left less", [outraEntrega](Mundo& m) { outraEntrega(m, 3); },
                          U("Outro usuário registrou uma entrega desta ordem de produção: restam 2 a entregar e a entrega de 3 não foi registrada.")};
    const Desvio excluida = {"order deleted", [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRODUCAO") + op(m)); },
                             U("Esta ordem de produção foi excluída por outro usuário: a entrega não foi registrada.")};
    // The order given to another company, or its company deleted: the editor delivers, makes and takes
    // back a pass under the company it was handed, so neither gets anything.
    const auto paraBeta = [op](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=") + n(m.id[QStringLiteral("beta")]) + op(m));
    };
    const auto semEmpresa = [](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
    };
    const auto donos = [paraBeta, semEmpresa](const char* consequencia) {
        return QList<Desvio>{{"order given to another company", paraBeta,
                              U("Esta Ordem de Produção foi passada para outra empresa por outro usuário: ") + U(consequencia) + u'.'},
                             {"company deleted", semEmpresa, U("A empresa desta Ordem de Produção foi excluída por outro usuário: ") + U(consequencia) + u'.'}};
    };
    if (como == Entregue::PasseCancelado) {
        k.soAsFeitas = QStringLiteral("the cancel takes back the VIP pass \"&Entregar\" stored before the dialog opened, from the rows "
                                      "as they stood then; a window opened after a change of them stores another pass, or none, so "
                                      "only the pass is tried (a change of the rows before \"&Entregar\" is the case \"passe VIP\")");
        // Nothing recorded: only the pass taken back, unless another workstation changed it meanwhile.
        k.desvios = {{"pass given a gateway",
                      [doPasse](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=999 WHERE NUM_OP=101")); },
                      U("O contrato do Passe VIP desta entrega foi alterado por outro usuário: o contrato foi mantido.")},
                     {"order deleted", excluida.outra, U("Esta Ordem de Produção foi excluída por outro usuário: o contrato do Passe VIP foi mantido.")}};
        k.desvios << donos("o contrato do Passe VIP foi mantido");
    } else {
        // ... and corrects the product's price to 900: the delivery, born billed, bills 900.
        k.muda = [outraEntrega, op](Mundo& m) {
            outraEntrega(m, 1);
            m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Preco_Prod=900") + op(m));
        };
        k.confere = [op, como, doPasse](Mundo& m) {
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_EQUIP_REST FROM QVR_PRODUCAO") + op(m)), QStringLiteral("1"));
            EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT PDC_QtdEntregue, PDC_Equip_Rest FROM QVR_ENTREGAS WHERE PDC_NumOP=101 "
                                                              "ORDER BY PDC_IDOP")),
                      (QStringList{QStringLiteral("1|4"), QStringLiteral("3|1")}));
            const QString entrega = QStringLiteral(" FROM QVR_ENTREGAS WHERE PDC_NumOP=101 AND PDC_QtdEntregue=3");
            EXPECT_DOUBLE_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Preco_Prod") + entrega).toDouble(), 900);
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Preco_Serv") + entrega), QStringLiteral("250,5"));
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Faturado") + entrega), QStringLiteral("1"));
            const QString contratoDaEntrega = m.le(Banco::Negocio, QStringLiteral("SELECT PDC_NumContrato") + entrega);
            EXPECT_EQ(contratoDaEntrega, como == Entregue::Nada    ? QStringLiteral("0")
                                         : como == Entregue::Passe ? m.le(Banco::Negocio, QStringLiteral("SELECT NUM_CONTRATO_CONT") + doPasse)
                                                                   : QStringLiteral("77"));
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")])),
                      como == Entregue::Gateway ? n(m.id[QStringLiteral("gw")]) : QStringLiteral("0"));
        };
        if (como == Entregue::Passe) {
            // Before "&Entregar": the pass is not made for an order gone, given to another company or
            // whose company is gone (the pass is named after it, read first).
            k.desvios = {{"order deleted", excluida.outra, U("Esta ordem de produção foi excluída por outro usuário: a entrega não foi aberta.")},
                         donos("a entrega não foi aberta").first(),
                         {"company deleted", semEmpresa, U("A empresa desta ordem de produção foi excluída por outro usuário: a entrega não foi aberta.")}};
        } else {
            k.desvios = {menos, excluida};
            k.desvios << donos("a entrega não foi registrada");
        }
        if (como == Entregue::Gateway || como == Entregue::Contrato) {
            k.desvios << Desvio{"contract deleted", [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + contrato(m)); },
                                U("O contrato escolhido foi excluído por outro usuário: a entrega não foi registrada.")};
            k.desvios << Desvio{"contract given to another company",
                                [contrato](Mundo& m) {
                                    m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(m.id[QStringLiteral("beta")])
                                                                   + QStringLiteral(", IDEMPRESA_INST=") + n(m.id[QStringLiteral("beta")]) + contrato(m));
                                },
                                U("O contrato escolhido foi transferido para outra empresa por outro usuário: a entrega não foi registrada.")};
        }
        if (como == Entregue::Gateway)
            k.desvios << Desvio{"contract given another gateway",
                                [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=999") + contrato(m)); },
                                U("O contrato escolhido recebeu outro gateway por outro usuário: a entrega não foi registrada.")};
    }
    // The other workstation acts while the delivery is being typed.
    k.age = [como](Mundo& m, const std::function<void()>& outra) {
        EscolhaEntrega e;
        e.contrato = como != Entregue::Nada;
        e.gw = como == Entregue::Gateway ? m.id[QStringLiteral("gw")] : 0;
        e.salva = como != Entregue::PasseCancelado;
        // "&Entregar" stores the VIP pass before the dialog opens: the delivery's moment comes before it.
        e.antesDeEntregar = como == Entregue::Passe;
        acoes::entregaNaJanela(m.id[QStringLiteral("op")], m.id[QStringLiteral("acme")], e, outra);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP<>{op}"),
                  QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP<>101"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato} AND ISNULL(NUM_OP, 0)<>101")};
    return k;
}

// The order editor's save, in each branch its mode and locks take: a new order of the company, stored
// with its notice only while what it was handed and chose still stands; and a stored order whose
// quantity is raised while nothing delivered locks it, three of five delivered: what remains keeps
// those out, and an order delivered whole meanwhile keeps its lock.
CasoAcao salvaOrdem(bool nova)
{
    CasoAcao k;
    k.acao = QStringLiteral("producao.salvar");
    k.entrada = nova ? QStringLiteral("nova ordem") : QStringLiteral("quantidade aumentada");
    k.semeia = [](Mundo& m) {
        acoes::semeiaCatalogo(m);
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        const auto ordem = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                            "PDC_QtdEntregue, PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, "
                                            "PDC_IdAutor, PDC_IDFormaPagto, PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, "
                                            "PDC_Baixa, PDC_Faturado, PDC_NumContrato, CODIGO_ERP) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("produto")]) + QStringLiteral(", 5, 2, 3, 1000, 250.5, 5, 2, 2.89, ") + data(2024, 3, 15)
                             + QStringLiteral(", ") + n(m.id[QStringLiteral("autor")]) + QStringLiteral(", 1, 2, 30, 'PC-1', 'Rui', 0, 0, 0, 'OV1')"));
        };
        ordem(100);
        m.id[QStringLiteral("op")] = ordem(101);
        strEmailCoordProd = QStringLiteral("producao@q.com");
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    const QString nova102 = QStringLiteral(" FROM QVR_PRODUCAO WHERE PDC_NumOP=102");
    if (nova) {
        // The company renamed meanwhile: the notice names it as it stands.
        k.muda = [](Mundo& m) {
            m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Nova' WHERE IDEMPRESA=")
                                           + n(m.id[QStringLiteral("acme")]));
        };
        k.confere = [nova102](Mundo& m) {
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Quantidade") + nova102), QStringLiteral("3"));
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Equip_Rest") + nova102), QStringLiteral("3"));
            EXPECT_TRUE(m.le(Banco::Negocio, QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'OP 102 %'"))
                            .contains(QStringLiteral("Cliente : Acme NovavbCrLf")));
        };
        k.desvios = {{"company deleted",
                      [](Mundo& m) {
                          m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
                      },
                      U("A empresa desta Ordem de Produção foi excluída por outro usuário: nada foi gravado.")},
                     {"product deleted",
                      [](Mundo& m) {
                          m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRODUTOS WHERE IDPRODUTO=") + n(m.id[QStringLiteral("produto")]));
                      },
                      U("O produto escolhido foi excluído por outro usuário: nada foi gravado.")}};
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            noEditorDaOrdem(m, aeNovo, [&](frmOrdemProducao* f) {
                digitaNovaOrdem(m, f);
                outra();
                mensagens::queueAnswer(vbNo); // "more orders for this company?"
                f->cmdSalvar->click();
            });
        };
    } else {
        // Another workstation delivers one more: six ordered, four delivered, two remain.
        k.muda = [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Equip_Rest=1, PDC_QtdEntregue=1") + op(m)); };
        k.confere = [op](Mundo& m) {
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Quantidade FROM QVR_PRODUCAO") + op(m)), QStringLiteral("6"));
            EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Equip_Rest FROM QVR_PRODUCAO") + op(m)), QStringLiteral("2"));
        };
        k.desvios = {{"order delivered whole",
                      [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Equip_Rest=0, PDC_Baixa=1") + op(m)); },
                      U("Esta Ordem de Produção foi entregue por outro usuário: nada foi gravado.")},
                     excluido(Banco::Negocio, QStringLiteral("QVR_PRODUCAO"), op, "Esta Ordem de Produção foi excluída por outro usuário: nada foi gravado.")};
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            noEditorDaOrdem(m, aeEditar, [&](frmOrdemProducao* f) {
                outra();
                f->txtQtde->setText(QStringLiteral("6"));
                f->cmdSalvar->click();
            });
        };
    }
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_NumOP=100")};
    return k;
}

// The roads into the order editor: the company's list of orders, opened from the company editor as a
// person opens it (a stored order double-clicked, or "Nova OP"), and the pending orders of the list of
// all orders. Each list hands the editor the company it read the order under; the other workstation
// acts once the list is up, before the editor opens.
enum class Lista { DaEmpresa, DaEmpresaNova, Geral };

// The editor opened through `lista` on the case's order "op" (or a new one), `acao` run while it is up.
// An order the list no longer shows is left alone, as a person finds it.
void peloCaminho(Mundo& m, Lista lista, const std::function<void()>& outra, const std::function<void(frmOrdemProducao*)>& acao)
{
    const long op = m.id[QStringLiteral("op")];
    const auto noEditor = [&](const std::function<void()>& abre) {
        noModal(
            QStringLiteral("frmOrdemProducao"),
            [&](QDialog* d) {
                acao(qobject_cast<frmOrdemProducao*>(d));
                // A save refused leaves the editor up: the person closes it.
                if (d->isVisible())
                    d->reject();
            },
            abre);
    };
    if (lista == Lista::Geral) {
        auto* f = Forms::get<frmListAllOrdemProducao>(QStringLiteral("frmListAllOrdemProducao"));
        ASSERT_NE(f, nullptr);
        f->ButtonBar1_Click(QStringLiteral("OPPENDE"));
        outra();
        int registro = -1;
        for (int i = 0; i < f->ordens().size(); ++i)
            if (f->ordens()[i].idOP == op)
                registro = i;
        if (registro >= 0) {
            f->quadro()->GridEX1->setRegistroAtual(registro);
            noEditor([f] { f->GridEX1_DblClick(); });
        }
        Forms::unload(QStringLiteral("frmListAllOrdemProducao"));
        return;
    }
    noEditorDeEmpresa(m.id[QStringLiteral("acme")], [&](frmEmpresasEdit* e) {
        ASSERT_TRUE(e->cmdOrdemProducao->isEnabled());
        noModal(
            QStringLiteral("frmListOrdemProd"),
            [&](QDialog* d) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                auto* f = qobject_cast<frmListOrdemProd*>(d);
                outra();
                if (lista == Lista::DaEmpresaNova) {
                    noEditor([f] { f->ButtonBar1->botao(QStringLiteral("NOVOOP"))->trigger(); });
                } else {
                    int registro = -1;
                    for (int i = 0; i < f->linhas().size(); ++i)
                        if (f->linhas()[i].IDOP == op)
                            registro = i;
                    if (registro >= 0) {
                        f->grid()->setRegistroAtual(registro);
                        noEditor([&] { emit f->grid()->abreLinha(registro); });
                    }
                }
                d->reject();
            },
            [e] { e->cmdOrdemProducao->click(); });
    });
}

// The order editor's save through each road into it: what the editor writes is the order's as it stands
// when it opens, under the company the list handed it only while the order is still that company's and
// the company still there; an order deleted meanwhile is not written.
CasoAcao salvaOrdemPelaLista(Lista lista)
{
    const bool nova = lista == Lista::DaEmpresaNova;
    CasoAcao k = salvaOrdem(nova);
    k.caminho = lista == Lista::Geral  ? QStringLiteral("production/frmListAllOrdemProducao.cpp:frmListAllOrdemProducao::GridEX1_DblClick")
                : nova                 ? QStringLiteral("production/frmListOrdemProd.cpp:frmListOrdemProd::novaOrdem")
                                       : QStringLiteral("production/frmListOrdemProd.cpp:frmListOrdemProd::abreOrdem");
    const auto semeia = k.semeia;
    k.semeia = [semeia](Mundo& m) {
        semeia(m);
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        bolHabOrdemProducao = true;
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    const Desvio semEmpresa = {"company deleted",
                               [](Mundo& m) {
                                   m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + n(m.id[QStringLiteral("acme")]));
                               },
                               U("A empresa desta Ordem de Produção foi excluída por outro usuário: nada foi gravado.")};
    if (nova)
        k.desvios = {semEmpresa};
    else
        k.desvios = {{"order given to another company",
                      [op](Mundo& m) {
                          m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=") + n(m.id[QStringLiteral("beta")]) + op(m));
                      },
                      U("Esta Ordem de Produção foi passada para outra empresa por outro usuário: nada foi gravado.")},
                     semEmpresa,
                     // The editor opened on an order gone finds none, says so, and its save refuses.
                     {"order deleted", [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRODUCAO") + op(m)); },
                      U("Não foi possível Editar a OP selecionada.")}};
    if (nova)
        k.age = [lista](Mundo& m, const std::function<void()>& outra) {
            peloCaminho(m, lista, outra, [&](frmOrdemProducao* f) {
                digitaNovaOrdem(m, f);
                mensagens::queueAnswer(vbNo); // "more orders for this company?"
                f->cmdSalvar->click();
            });
        };
    else
        k.age = [lista](Mundo& m, const std::function<void()>& outra) {
            peloCaminho(m, lista, outra, [](frmOrdemProducao* f) {
                // Raised as a person raises it: a quantity the editor locks is left as it is.
                if (f->txtQtde->isEnabled())
                    f->txtQtde->setText(QStringLiteral("6"));
                f->cmdSalvar->click();
            });
        };
    k.vizinhos << QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{acme} ORDER BY IDEMPRESA");
    return k;
}

// Deleting a production order, from its editor with its deliveries, or from the company's list of
// orders, which leaves the deliveries in place: the order goes as it stands when the deletion runs (a
// delivery another workstation added meanwhile goes with it from the editor, stays from the list); an
// order another workstation deleted first, or gave to another company, gets nothing, told; the
// company's other order and its delivery stay.
CasoAcao exclusaoDaOrdem(bool daLista)
{
    CasoAcao k;
    k.acao = daLista ? QStringLiteral("producao.lista.excluir") : QStringLiteral("producao.excluir");
    k.semeia = [](Mundo& m) {
        acoes::semeiaCatalogo(m);
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("beta")] = m.empresa(QStringLiteral("Beta"));
        strEmailGerencia = strEmailUsuario;   // management: the list's deletion is open to this user
        const auto ordem = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                            "PDC_Preco_Prod, PDC_Preco_Serv, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, PDC_IDFormaPagto, "
                                            "PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, PDC_Faturado) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("produto")]) + QStringLiteral(", 3, 2, 1000, 250.5, 2.89, ") + data(2024, 3, 15)
                             + QStringLiteral(", ") + n(m.id[QStringLiteral("autor")]) + QStringLiteral(", 1, 2, 30, 'PC-") + n(numero)
                             + QStringLiteral("', 'Rui', 0, 0)"));
        };
        ordem(100);
        m.id[QStringLiteral("op")] = ordem(101);
        for (const char* numero : {"100", "101"})
            m.negocio(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (") + QLatin1String(numero)
                      + QStringLiteral(", 1, 2)"));
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    k.muda = [op](Mundo& m) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Vendedor='Ivo'") + op(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (101, 1, 1)"));
    };
    k.confere = [daLista](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO WHERE PDC_NumOP=101")), QStringLiteral("0"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS WHERE PDC_NumOP=101")),
                  daLista ? QStringLiteral("2") : QStringLiteral("0"));
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_PRODUCAO"), op,
                          daLista ? "A Ordem de Produção 101 foi excluída por outro usuário: nada foi excluído."
                                  : "Esta Ordem de Produção foi excluída por outro usuário: nada foi excluído."),
                 // Each deletes the order of the company it was opened under only.
                 {"order given to another company",
                  [op](Mundo& m) {
                      m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_IDEmpresa=") + n(m.id[QStringLiteral("beta")]) + op(m));
                  },
                  U(daLista ? "A Ordem de Produção 101 foi passada para outra empresa por outro usuário: nada foi excluído."
                            : "Esta Ordem de Produção foi passada para outra empresa por outro usuário: nada foi excluído.")}};
    if (daLista)
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            auto* lista = Forms::get<frmListOrdemProd>(QStringLiteral("frmListOrdemProd"));
            ASSERT_NE(lista, nullptr);
            lista->RecebeIdEmpresaOrdemProd(m.id[QStringLiteral("acme")]);
            lista->BuscaOrdemProducao(QString());
            for (int r = 0; r < lista->linhas().size(); ++r)
                if (lista->linhas()[r].IDOP == m.id[QStringLiteral("op")])
                    lista->grid()->setRegistroAtual(r);
            naPergunta(U("Confirma Exclusão da Ordem de Produção"), outra);
            mensagens::queueAnswer(vbYes);
            lista->Excluir_OrdemProducao();
            Forms::unload(QStringLiteral("frmListOrdemProd"));
        };
    else
        k.age = [](Mundo& m, const std::function<void()>& outra) {
            noEditorDaOrdem(m, aeEditar, [&](frmOrdemProducao* f) {
                naPergunta(U("Confirma EXCLUSÃO desta Ordem de Produção ?"), outra);
                mensagens::queueAnswer(vbYes);
                f->cmdExcluir->click();
            });
        };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_NumOP<>101"),
                  QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP<>101")};
    return k;
}

QList<CasoAcao> casosProducao()
{
    return {entregaDaOrdem(Entregue::Gateway),  entregaDaOrdem(Entregue::Contrato),       entregaDaOrdem(Entregue::Nada),
            entregaDaOrdem(Entregue::Passe),    entregaDaOrdem(Entregue::PasseCancelado), salvaOrdem(true),
            salvaOrdem(false),                  exclusaoDaOrdem(false),                   exclusaoDaOrdem(true),
            salvaOrdemPelaLista(Lista::DaEmpresa), salvaOrdemPelaLista(Lista::DaEmpresaNova), salvaOrdemPelaLista(Lista::Geral)};
}

} // namespace

REGISTRA_CASOS_ACOES(casosProducao);
