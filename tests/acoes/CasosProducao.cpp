// The cases of the rules over the table of actions (CasosAcoes.h): production orders.
#include "CasosAcoes.h"
#include "production/frmListOrdemProd.h"

namespace {

using namespace acoes;

// A delivery of a production order: the order counts down what it stores, with its delivery row in
// the same transaction; a delivery that no longer fits, an order gone, or a chosen contract gone or
// given another gateway writes nothing.
CasoAcao entregaDaOrdem()
{
    CasoAcao k;
    k.acao = QStringLiteral("producao.entregar");
    const auto ordem = [](Mundo& m, long numero, long restante) {
        return m.negocio(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, PDC_Equip_Rest, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, PDC_IPI, PDC_ISS, PDC_Dolar, PDC_Data_Pedido, PDC_IdAutor, "
                                        "PDC_IDFormaPagto, PDC_Prioridade, PDC_Prazo_Entrega, PDC_Pedido, PDC_Vendedor, PDC_Baixa, "
                                        "PDC_Faturado, PDC_NumContrato, CODIGO_ERP) VALUES (")
                         + n(numero) + QStringLiteral(", ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("produto")])
                         + QStringLiteral(", 5, ") + n(restante) + QStringLiteral(", 1000, 250.5, 5, 2, 2.89, ") + data(2024, 3, 15) + QStringLiteral(", ")
                         + n(m.id[QStringLiteral("autor")]) + QStringLiteral(", 1, 2, 30, 'PC-1', 'Rui', 0, 0, 0, 'OV1')"));
    };
    k.semeia = [ordem](Mundo& m) {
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
        strEmailEntregaOP = QStringLiteral("entregas@q.com");
        strEmailGerencia = QStringLiteral("gerencia@q.com");
    };
    const auto op = [](Mundo& m) { return QStringLiteral(" WHERE PDC_IDOP=") + n(m.id[QStringLiteral("op")]); };
    // Another workstation's delivery of one of the five: this delivery of three counts down the four left.
    const auto outraEntrega = [op](Mundo& m, long quantidade) {
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_EQUIP_REST=PDC_EQUIP_REST-") + n(quantidade)
                                       + QStringLiteral(", PDC_QTDENTREGUE=") + n(quantidade) + op(m));
        m.outraFaz(Banco::Negocio, QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_QtdEntregue, PDC_Equip_Rest) VALUES (101, ")
                                       + n(quantidade) + QStringLiteral(", 5-") + n(quantidade) + u')');
    };
    // ... and corrects the product's price to 900: the delivery, born billed, bills 900.
    k.muda = [outraEntrega, op](Mundo& m) {
        outraEntrega(m, 1);
        m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_PRODUCAO SET PDC_Preco_Prod=900") + op(m));
    };
    k.confere = [op](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_EQUIP_REST FROM QVR_PRODUCAO") + op(m)), QStringLiteral("1"));
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT PDC_QtdEntregue, PDC_Equip_Rest FROM QVR_ENTREGAS WHERE PDC_NumOP=101 "
                                                          "ORDER BY PDC_IDOP")),
                  (QStringList{QStringLiteral("1|4"), QStringLiteral("3|1")}));
        const QString entrega = QStringLiteral(" FROM QVR_ENTREGAS WHERE PDC_NumOP=101 AND PDC_QtdEntregue=3");
        EXPECT_DOUBLE_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Preco_Prod") + entrega).toDouble(), 900);
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Preco_Serv") + entrega), QStringLiteral("250,5"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT PDC_Faturado") + entrega), QStringLiteral("1"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")])),
                  n(m.id[QStringLiteral("gw")]));
    };
    const auto contrato = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.desvios = {
        {"another delivery left less", [outraEntrega](Mundo& m) { outraEntrega(m, 3); },
         U("Outro usuário registrou uma entrega desta ordem de produção: restam 2 a entregar e a entrega de 3 não foi registrada.")},
        {"order deleted", [op](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_PRODUCAO") + op(m)); },
         U("Esta ordem de produção foi excluída por outro usuário: a entrega não foi registrada.")},
        {"contract deleted", [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + contrato(m)); },
         U("O contrato escolhido foi excluído por outro usuário: a entrega não foi registrada.")},
        {"contract given another gateway",
         [contrato](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=999") + contrato(m)); },
         U("O contrato escolhido recebeu outro gateway por outro usuário: a entrega não foi registrada.")},
    };
    // The other workstation acts while the delivery is being typed.
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        acoes::entregaTres(m.id[QStringLiteral("op")], m.id[QStringLiteral("acme")], m.id[QStringLiteral("gw")], outra);
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_IDOP<>{op}"),
                  QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP<>101"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}")};
    return k;
}

// Deleting a production order, from its editor with its deliveries, or from the company's list of
// orders, which leaves the deliveries in place: the order goes as it stands when the deletion runs (a
// delivery another workstation added meanwhile goes with it from the editor, stays from the list); an
// order another workstation deleted first gets nothing, told; the company's other order and its
// delivery stay.
CasoAcao exclusaoDaOrdem(bool daLista)
{
    CasoAcao k;
    k.acao = daLista ? QStringLiteral("producao.lista.excluir") : QStringLiteral("producao.excluir");
    k.semeia = [](Mundo& m) {
        acoes::semeiaCatalogo(m);
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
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
                                  : "Esta Ordem de Produção foi excluída por outro usuário: nada foi excluído.")};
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
            lngContextoTela = ctOrdensProducao;
            AbreEditorRegistro(aeEditar, m.id[QStringLiteral("op")]);
            auto* f = qobject_cast<frmOrdemProducao*>(Forms::find(QStringLiteral("frmOrdemProducao")));
            ASSERT_NE(f, nullptr);
            f->RecebeIdEmpresaOP(m.id[QStringLiteral("acme")]);
            noModal(
                QStringLiteral("frmOrdemProducao"),
                [&](QDialog*) {
                    naPergunta(U("Confirma EXCLUSÃO desta Ordem de Produção ?"), outra);
                    mensagens::queueAnswer(vbYes);
                    f->cmdExcluir->click();
                },
                [&] { f->exec(); });
            Forms::unload(QStringLiteral("frmOrdemProducao"));
        };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_PRODUCAO WHERE PDC_NumOP<>101"),
                  QStringLiteral("N:SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP<>101")};
    return k;
}

QList<CasoAcao> casos()
{
    return {entregaDaOrdem(), exclusaoDaOrdem(false), exclusaoDaOrdem(true)};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
