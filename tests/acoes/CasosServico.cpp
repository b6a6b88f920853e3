// The cases of the rules over the table of actions (CasosAcoes.h): service orders.
#include "CasosAcoes.h"

#include "portal/gateways/frmLocalizaController.h"
#include "portal/services/modOcorrencias.h"
#include "billing/invoices/frmHistFaturas.h"
#include "service/frmTipoSAT.h"

namespace {

using namespace acoes;

// The seeded order's row, as a WHERE clause.
QString naOrdem(Mundo& m) { return QStringLiteral(" WHERE ID_SAT=") + n(m.id[QStringLiteral("os")]); }

// Another workstation changes what the order's actions leave alone.
void outraProvidencia(Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA='Outra'") + naOrdem(m)); }

// The service-order editor open on the seeded order, its activation done; nullptr when it is not.
frmOrdemServico* ordemAberta(Mundo& m)
{
    auto* f = qobject_cast<frmOrdemServico*>(Forms::load(QStringLiteral("frmOrdemServico")));
    if (!f)
        return nullptr;
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(m.id[QStringLiteral("os")]));
    f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<long>(m.id[QStringLiteral("sol")]));
    f->show();
    return f->ativado() ? f : nullptr;
}

// A service order's gateway steps go on, and write, only over the order as the editor read it (or
// its last step wrote it): the old gateway received back once, never after another workstation
// received it or deleted the order.
CasoAcao passoDaOrdemDeServico()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.gateway");
    k.semeia = ordensDeServico;
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT ANDAMENTOTROCA FROM QVR_SERVICOS") + onde(m)), QStringLiteral("7"));
        EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE SERIALNUMBER=501")), QStringLiteral("0"));
    };
    k.desvios = {
        {"received on the other workstation",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=7") + onde(m)); },
         U("A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta ordem de serviço foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->cmdRcvGW->isEnabled());
        outra();
        QTest::mouseClick(f->cmdRcvGW, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"), QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE SERIALNUMBER<>501")};
    return k;
}

// A service order deleted from the list of orders frees the gateway it holds; one another
// workstation deleted first is told gone, and nothing is written.
CasoAcao ordemDeServicoExcluida()
{
    CasoAcao k;
    k.acao = QStringLiteral("sats.excluir");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=") + n(m.id[QStringLiteral("os")]) + QStringLiteral(" WHERE SERIALNUMBER=501"));
        strEmailGerencia = strEmailUsuario; // management: only it deletes service orders
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_SAT FROM QVR_SERVICOS") + onde(m)), QStringList{});
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=501")), QStringList{QStringLiteral("0")});
    };
    k.desvios = {
        {"deleted",
         [onde](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_SERVICOS") + onde(m));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=0") + onde(m));
         },
         U("Esta Ordem de Serviço foi excluída por outro usuário: nada foi excluído.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
        ASSERT_NE(f, nullptr);
        f->show();
        // Every order listed (every event, status and responsible), the one acted on clicked by its key,
        // as the user clicks the row in front of them: another workstation's change to its number or
        // status leaves it where it was.
        f->cboStatus->setCurrentIndex(f->cboStatus->count() - 1);
        f->cboEvento->setCurrentIndex(f->cboEvento->count() - 1);
        f->cboAutor->setCurrentIndex(f->cboAutor->count() - 1);
        f->txtNumero->clear();
        QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
        int linha = -1;
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas().at(i).ID_SAT == m.id[QStringLiteral("os")])
                linha = i;
        ASSERT_GE(linha, 0);
        QTableView* v = f->quadro()->GridEX1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
        naPergunta(U("Deseja excluir Ordem de Serviço n. 41"), outra);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmSATs"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE SERIALNUMBER<>501")};
    return k;
}

// A comment added on a service order goes to the order only while it is stored.
CasoAcao comentarioDaOS()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.comentario");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.negocio(QStringLiteral("INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) VALUES ('QVR_SERVICOS', ")
                  + n(m.id[QStringLiteral("os")] - 1) + QStringLiteral(", 'ANA', '2024-01-02 10:00:00', 'vizinho')"));
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT TABELA, TEXTO FROM QVR_COMENTARIOS WHERE IDTABELA=") + n(m.id[QStringLiteral("os")])),
                  QStringList{QStringLiteral("QVR_SERVICOS|aguardando gateway")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta Ordem de Serviço foi excluída por outro usuário: o comentário não foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        outra();
        f->txtComentario->setPlainText(QStringLiteral("aguardando gateway"));
        f->cmdIncluiComentario_Click();
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("N:SELECT * FROM QVR_COMENTARIOS WHERE IDTABELA<>{os}")};
    return k;
}

// The sales-order code typed on a service order's label goes to the order only while it is in the
// billing state (and holds the code) the editor loaded.
CasoAcao ordemDeVendaDaOS()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.ov");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        bolERPBaaN = true;
    };
    const auto onde = &naOrdem;
    k.muda = outraProvidencia;
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT CODIGO_ERP, PROVIDENCIA FROM QVR_SERVICOS") + onde(m)),
                  QStringList{QStringLiteral("OV-7|Outra")});
    };
    k.desvios = {
        {"billed", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1") + onde(m)); },
         U("Esta Ordem de Serviço já foi faturada por outro usuário: nada foi gravado.")},
        {"another code", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET CODIGO_ERP='OV-9'") + onde(m)); },
         U("A Ordem de Venda SAP desta Ordem de Serviço foi alterada por outro usuário (OV=OV-9): nada foi gravado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        naPergunta(U("Digite a Ordem de Venda do SAP"), outra);
        mensagens::queueInput(QStringLiteral("OV-7"));
        f->lblOVBaaN_DblClick();
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}")};
    return k;
}

// "-> &Conta" on a pending order solves it and posts its value to the current account of the company
// the contract bills (a franchise partner), then saves it: the value, status and request as loaded,
// never 100 debited for an order another workstation corrected to 80. A change to what the posting
// does not take (the problem's description) stands beside it; a corrected value, a billing or a
// deletion meanwhile gets nothing anywhere, told.
CasoAcao lancamentoDaOS()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.faturar");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.negocio(QStringLiteral("UPDATE QVR_SERVICOS SET VALOR=100, OBSERVACOES='Sem leitura'"));
        // The company is a franchise partner: it has a current account.
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) "
                                 "VALUES (")
                  + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", 90, 0, 1)"));
        const long lua = m.empresa(QStringLiteral("Lua"));
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, DESCRICAO, VALOR_MOV, TIPO) VALUES (")
                  + n(lua) + QStringLiteral(", ") + data(2024, 3, 1) + QStringLiteral(", 91, 'Mensalidade', 300, 0)"));
    };
    const auto onde = &naOrdem;
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET OBSERVACOES='Visita remarcada'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT IDEMPRESA, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, DETALHES, TIPO "
                                                          "FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA=")
                                               + n(m.id[QStringLiteral("sol")])),
                  QStringList{n(m.id[QStringLiteral("sol")]) + QStringLiteral("|77|0|Trocar|100|Visita|0")});
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT STATUS, VALOR, FATURADO, CONTACORRENTE, OBSERVACOES FROM QVR_SERVICOS") + onde(m)),
                  QStringList{QStringLiteral("2|100|1|1|Visita remarcada")});
    };
    k.desvios = {
        {"value corrected", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET VALOR=80") + onde(m)); },
         U("O valor desta Ordem de Serviço foi alterado por outro usuário (R$ 80,00): nada foi lançado na Conta-Corrente.")},
        {"billed", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, NOTA_FISCAL='9'") + onde(m)); },
         U("Esta Ordem de Serviço já foi faturada por outro usuário (Nota Fiscal 9): nada foi lançado na Conta-Corrente.")},
        {"request changed", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA='Outra'") + onde(m)); },
         U("Esta Ordem de Serviço foi alterada por outro usuário: nada foi lançado na Conta-Corrente.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde,
                 "Esta Ordem de Serviço foi excluída por outro usuário: nada foi lançado na Conta-Corrente."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->cmdContaCorrente->isEnabled());
        naPergunta(U("SAT só pode ser cobrada se estiver ATENDIDA"), outra);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDEMPRESA<>{sol}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// "-> &Conta" on an order not stored yet, solved on screen with a value, for a company with a current
// account: nothing can be posted from an order without its row, the user is told, and the order is
// saved as after any posting that failed. Another workstation's change of the company stands beside it;
// the company deleted while the editor is up gets no order, told.
CasoAcao lancamentoDaOSNova()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.faturar");
    k.entrada = QStringLiteral("ordem ainda não gravada");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        // The company is a franchise partner: it has a current account.
        m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) "
                                 "VALUES (")
                  + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("sol")]) + QStringLiteral(", 90, 0, 1)"));
    };
    const auto empresa = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("sol")]); };
    k.muda = [empresa](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + empresa(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_EMPRESA, PROVIDENCIA, STATUS, VALOR, FATURADO, CONTACORRENTE FROM QVR_SERVICOS "
                                                          "WHERE NUMERO NOT IN (40, 41)")),
                  QStringList{n(m.id[QStringLiteral("sol")]) + QStringLiteral("|Visitar o cliente|2|100|0|0")});
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")), QStringLiteral("0"));
        EXPECT_TRUE(avisado(U(" Não foi possível executar a operação. "))) << mensagensMostradas().toStdString();
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), empresa,
                          "A empresa desta Ordem de Serviço foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        noModal(
            QStringLiteral("frmOrdemServico"),
            [&](QDialog* d) {
                auto* f = qobject_cast<frmOrdemServico*>(d);
                ASSERT_TRUE(EsperaPeloLaco([f] { return f->ativado(); }));
                // The editor of a new order reads only its lists: the other workstation acts while it is up.
                outra();
                if (f->cboAutor->currentIndex() < 0)
                    f->cboAutor->setCurrentIndex(0);
                f->txtDescricao->setText(QStringLiteral("Visitar o cliente"));
                f->cboStatus->setCurrentIndex(soAtendido);
                f->txtValor->setText(QStringLiteral("100,00"));
                f->AjustaFaturamento();
                // With no current account found for the company "-> &Conta" is not offered: the user
                // saves the order, as the posting that cannot be made ends.
                if (f->cmdContaCorrente->isEnabled()) {
                    mensagens::queueAnswer(vbYes);
                    QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
                } else {
                    f->cmdSalvar_Click();
                }
                if (d->isVisible())
                    d->reject();
            },
            [&] {
                Form* f = Forms::load(QStringLiteral("frmOrdemServico"));
                ASSERT_NE(f, nullptr);
                f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(0));
                f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<qlonglong>(m.id[QStringLiteral("sol")]));
                f->exec();
            });
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE NUMERO IN (40, 41)"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{sol}")};
    return k;
}

// The seeded order at step `andamento` of its swap, its new gateway `novo` (0: none chosen).
void ordemNoPasso(Mundo& m, int andamento, long novo)
{
    m.negocio(QStringLiteral("UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=") + n(andamento) + QStringLiteral(", CONTROLLER2=") + n(novo) + naOrdem(m));
}

// A step of the swap other than the receipt, taken by `clica` on the order as loaded at step
// `andamento` with new gateway `novo`: the order ends at step `depois` with new gateway `novoDepois`,
// and the portal gets the occurrences `ocorrencias` ("code|serial"). Another workstation's change of
// what the step leaves alone stands beside it; a step taken at the other workstation, or the order
// deleted, meanwhile gets nothing, told.
CasoAcao passoDaTroca(const char* entrada, int andamento, long novo, int depois, long novoDepois, const QStringList& ocorrencias,
                      const std::function<void(Mundo&, frmOrdemServico*, const std::function<void()>& outra)>& clica)
{
    CasoAcao k = passoDaOrdemDeServico();
    k.entrada = QLatin1String(entrada);
    k.semeia = [andamento, novo](Mundo& m) {
        ordensDeServico(m);
        m.id[QStringLiteral("livre")] = m.portal(
            QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('GW Livre', 503, 0, 0, 0)"));
        ordemNoPasso(m, andamento, novo);
    };
    k.confere = [depois, novoDepois, ocorrencias](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ANDAMENTOTROCA, CONTROLLER2, PROVIDENCIA FROM QVR_SERVICOS") + naOrdem(m)),
                  QStringList{n(depois) + u'|' + n(novoDepois) + QStringLiteral("|Outra")});
        EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT CodOcorrencia, ControllerNS FROM OCORRENCIAS ORDER BY IDOcorrencia")), ocorrencias);
    };
    k.desvios = {
        {"a step taken on the other workstation",
         [andamento](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET ANDAMENTOTROCA=") + n(andamento == 0 ? 1 : 3) + naOrdem(m));
         },
         U("A troca de gateways desta ordem de serviço foi alterada por outro usuário: nada foi gravado.")},
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), naOrdem, "Esta ordem de serviço foi excluída por outro usuário: nada foi gravado."),
    };
    k.age = [clica](Mundo& m, const std::function<void()>& outra) {
        auto* f = ordemAberta(m);
        ASSERT_NE(f, nullptr);
        clica(m, f, outra);
        Forms::unload(QStringLiteral("frmOrdemServico"));
    };
    // The gateways the step does not act on.
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE SERIALNUMBER NOT IN (") + n(novo) + QStringLiteral(", ") + n(novoDepois)
                      + QStringLiteral(", ") + n(andamento == 0 ? 0 : 501) + u')'};
    return k;
}

// The new gateway sent to the customer: chosen in the picker among the free gateways, the other
// workstation acting while the user reads the list. A gateway another workstation deleted, gave as lost
// or put on a contract meanwhile is not sent, told.
CasoAcao envioDoGateway()
{
    CasoAcao k = passoDaTroca("envio do gateway", 0, 0, 1, 503, {n(coEnviadoCliente) + QStringLiteral("|503")},
                              [](Mundo& m, frmOrdemServico* f, const std::function<void()>& outra) {
                                  ASSERT_TRUE(f->cmdSendGW->isEnabled());
                                  noModal(
                                      QStringLiteral("frmLocalizaController"),
                                      [&m, &outra](QDialog* d) {
                                          auto* picker = static_cast<frmLocalizaController*>(d);
                                          picker->txtNomeGW->setText(QStringLiteral("Livre"));
                                          picker->cmdBuscaContrato->click();
                                          int registro = -1;
                                          for (int i = 0; i < picker->linhas().size(); ++i)
                                              if (picker->linhas()[i].idController == m.id[QStringLiteral("livre")])
                                                  registro = i;
                                          ASSERT_GE(registro, 0);
                                          outra();
                                          picker->Escolhe(registro);
                                      },
                                      [f] { QTest::mouseClick(f->cmdSendGW, Qt::LeftButton); });
                              });
    const auto escolhido = [](const char* nome, const char* sql, const char* aviso) -> Desvio {
        return {nome, [sql](Mundo& m) { m.outraFaz(Banco::Portal, QLatin1String(sql)); }, U(aviso)};
    };
    k.desvios << escolhido("the chosen gateway deleted", "DELETE FROM CONTROLLERS WHERE SERIALNUMBER=503",
                           "O gateway escolhido foi excluído por outro usuário ou não tem número de série: nada foi escolhido.")
              << escolhido("the chosen gateway lost", "UPDATE CONTROLLERS SET PERDATOTAL=1 WHERE SERIALNUMBER=503",
                           "O gateway escolhido foi dado como perda total, preso a uma SAT ou ligado a um contrato por outro usuário: nada foi gravado.")
              << escolhido("the chosen gateway put on a contract", "UPDATE CONTROLLERS SET ID_CONTRATO=9 WHERE SERIALNUMBER=503",
                           "O gateway escolhido foi dado como perda total, preso a uma SAT ou ligado a um contrato por outro usuário: nada foi gravado.");
    return k;
}

// The gateways swapped in the portal once the new one was sent: the order goes on to its receipt.
CasoAcao trocaDosGateways()
{
    return passoDaTroca("troca dos gateways", 1, 502, 3, 502,
                        {n(coInstaladoNoLugar) + QStringLiteral("|502"), n(coSubstituido) + QStringLiteral("|501")},
                        [](Mundo&, frmOrdemServico* f, const std::function<void()>& outra) {
                            ASSERT_TRUE(f->cmdChangeGW->isEnabled());
                            outra();
                            mensagens::queueAnswer(vbYes);
                            QTest::mouseClick(f->cmdChangeGW, Qt::LeftButton);
                        });
}

// A gateway swap order opened by "&SAT" of the gateway details, with the contract, its installation
// company and the gateway's serial number as the details read them: the order is stored with them only
// while they still hold. A gateway moved to another contract or given another serial number, or a
// contract given another installation company meanwhile, refuses the save, told, and nothing is stored.
CasoAcao ordemDeTrocaPelosDetalhes()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.salvar");
    k.caminho = QStringLiteral("service/frmTipoSAT.cpp:AbreSATGateway");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.id[QStringLiteral("gw")] = m.le(Banco::Portal, QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=501")).toLong();
        m.negocio(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw")]) + QStringLiteral(" WHERE ID_CONTRATO=")
                  + n(m.id[QStringLiteral("contrato")]));
        m.id[QStringLiteral("lua")] = m.empresa(QStringLiteral("Lua"));
        m.id[QStringLiteral("vizinho")] = m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, "
                                                                   "NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (")
                                                    + n(m.id[QStringLiteral("lua")]) + QStringLiteral(", ") + n(m.id[QStringLiteral("lua")])
                                                    + QStringLiteral(", 0, 78, 0, 0)"));
    };
    const auto gateway = [](Mundo& m) { return QStringLiteral(" WHERE CONTROLLERID=") + n(m.id[QStringLiteral("gw")]); };
    const auto contrato = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.muda = [gateway](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='Outro'") + gateway(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT NUMERO, ID_EMPRESA, IDCONTRATO, CONTROLLERSN, TIPO_EVENTO FROM QVR_SERVICOS "
                                                          "WHERE NUMERO NOT IN (40, 41)")),
                  QStringList{QStringLiteral("42|") + n(m.id[QStringLiteral("sol")]) + u'|' + n(m.id[QStringLiteral("contrato")])
                              + QStringLiteral("|501|") + n(eoTrocaGateway)});
    };
    k.desvios = {
        {"gateway moved to another contract",
         [gateway, contrato](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0") + contrato(m));
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(m.id[QStringLiteral("gw")])
                                            + QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("vizinho")]));
             m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(m.id[QStringLiteral("vizinho")]) + gateway(m));
         },
         U("O contrato deste gateway foi alterado por outro usuário: nada foi gravado.")},
        {"serial number changed", [gateway](Mundo& m) { m.outraFaz(Banco::Portal, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=601") + gateway(m)); },
         U("O número de série deste gateway foi alterado por outro usuário: nada foi gravado.")},
        {"installation company changed",
         [contrato](Mundo& m) {
             m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=") + n(m.id[QStringLiteral("lua")]) + contrato(m));
         },
         U("A empresa deste contrato foi alterada por outro usuário: nada foi gravado.")},
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaDeDetalhes(m.id[QStringLiteral("gw")], m.id[QStringLiteral("contrato")], [&](frmDetalhesGW* e) {
                outra();
                mensagens::onNextModal(QStringLiteral("frmTipoSAT"),
                                       [](QDialog* d) { static_cast<frmTipoSAT*>(d)->cmdTipoSAT_Click(0); });
                noModal(
                    QStringLiteral("frmOrdemServico"),
                    [&](QDialog* d) {
                        auto* f = qobject_cast<frmOrdemServico*>(d);
                        if (f->cboAutor->currentIndex() < 0)
                            f->cboAutor->setCurrentIndex(0);
                        f->txtDescricao->setText(QStringLiteral("Trocar o gateway"));
                        f->cmdSalvar_Click();
                    },
                    [&] { e->cmdServicos_Click(); });
        });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE NUMERO IN (40, 41)"),
                  QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}")};
    return k;
}

// A new service order from the company's list of orders ("Incluir"): stored under the company the
// list was opened for only while that company still exists. Another workstation's change of the
// company stands beside it; the company deleted while the editor is up gets no order, told.
CasoAcao ordemNovaDaEmpresa()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.salvar");
    k.caminho = QStringLiteral("service/frmSATs.cpp:frmSATs::AbreEditor");
    k.semeia = [](Mundo& m) {
        ordensDeServico(m);
        m.id[QStringLiteral("lua")] = m.empresa(QStringLiteral("Lua"));
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE IDEMPRESA=") + n(m.id[QStringLiteral("sol")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_TELEFONE='(19) 1234-5678'") + onde(m)); };
    k.confere = [](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_EMPRESA, PROVIDENCIA FROM QVR_SERVICOS WHERE NUMERO NOT IN (40, 41)")),
                  QStringList{n(m.id[QStringLiteral("sol")]) + QStringLiteral("|Visitar o cliente")});
    };
    k.desvios = {excluido(Banco::Negocio, QStringLiteral("QVR_EMPRESAS"), onde,
                          "A empresa desta Ordem de Serviço foi excluída por outro usuário: nada foi gravado.")};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmSATs>(
            QStringLiteral("frmSATs"), [&](frmSATs* f) { f->setIdEmpresa(m.id[QStringLiteral("sol")]); },
            [&](frmSATs* f) {
                ASSERT_TRUE(f->cmdIncluir->isEnabled());
                noModal(
                    QStringLiteral("frmOrdemServico"),
                    [&](QDialog* d) {
                        auto* e = qobject_cast<frmOrdemServico*>(d);
                        // The editor of a new order reads only its lists: the other workstation acts
                        // while it is up.
                        outra();
                        if (e->cboAutor->currentIndex() < 0)
                            e->cboAutor->setCurrentIndex(0);
                        e->txtDescricao->setText(QStringLiteral("Visitar o cliente"));
                        e->cmdSalvar_Click();
                        if (d->isVisible())
                            d->reject();
                    },
                    [&] { QTest::mouseClick(f->cmdIncluir, Qt::LeftButton); });
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE NUMERO IN (40, 41)"),
                  QStringLiteral("N:SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA<>{sol}")};
    return k;
}

// A billed service order of Sol opened from Sol's invoice history (a double click on its row) and
// saved with a note. The history hands the editor the order as it listed it, of the company and billed:
// one another workstation moved to another company or took back from billing after the history listed
// it gets nothing written, told, and one it deleted does not open (no empty editor), told; a change the
// listing does not depend on (the order's description) stands beside the note. Sol's other order and
// Lua's stay as they were.
CasoAcao ordemPeloHistorico()
{
    CasoAcao k;
    k.acao = QStringLiteral("os.salvar");
    k.caminho = QStringLiteral("billing/invoices/frmHistFaturas.cpp:frmHistFaturas::GridEX1_DblClick");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("sol")] = m.empresa(QStringLiteral("Sol"));
        m.id[QStringLiteral("lua")] = m.empresa(QStringLiteral("Lua"));
        m.negocio(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_Email, AUT_STATUS) VALUES ('ANA', 'ana@q.com', 1)"));
        const auto ordem = [&](long numero, const char* empresa) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, ID_AUTOR, ID_RESPONSAVEL, PRIORIDADE, "
                                            "TIPO_EVENTO, STATUS, PROVIDENCIA, OBSERVACOES, VALOR, IDCONTRATO, CONTROLLERSN, CONTROLLER2, "
                                            "ANDAMENTOTROCA, DESCR_SOLUCAO, FATURADO, DATA_FATURA, DATA_SOLUCAO, NOTA_FISCAL) VALUES (")
                             + n(numero) + QStringLiteral(", ") + n(m.id[QLatin1String(empresa)]) + QStringLiteral(", ") + data(2024, 3, 5)
                             + QStringLiteral(", 1, 1, 3, 0, 2, 'Visita', 'Sem leitura', 150, 0, 0, 0, 0, 'Feita', 1, ") + data(2024, 4, 2)
                             + QStringLiteral(", ") + data(2024, 3, 20) + QStringLiteral(", '12')"));
        };
        ordem(40, "sol");
        m.id[QStringLiteral("os")] = ordem(41, "sol");
        ordem(42, "lua");
    };
    const auto onde = &naOrdem;
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET PROVIDENCIA='Visita remarcada'") + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.linhas(Banco::Negocio, QStringLiteral("SELECT ID_EMPRESA, PROVIDENCIA, OBSERVACOES, FATURADO FROM QVR_SERVICOS") + onde(m)),
                  QStringList{n(m.id[QStringLiteral("sol")]) + QStringLiteral("|Visita remarcada|Cliente avisado|1")})
            << mensagensMostradas().toStdString();
    };
    k.desvios = {
        {"moved to another company",
         [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET ID_EMPRESA=") + n(m.id[QStringLiteral("lua")]) + onde(m)); },
         U("Esta Ordem de Serviço foi alterada ou transferida para outra empresa por outro usuário: nada foi gravado.")},
        {"taken back from billing", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=0") + onde(m)); },
         U("Esta Ordem de Serviço foi alterada ou transferida para outra empresa por outro usuário: nada foi gravado.")},
        // Gone before the double click: told at once, and no empty editor opens.
        excluido(Banco::Negocio, QStringLiteral("QVR_SERVICOS"), onde, "Esta Ordem de Serviço foi excluída por outro usuário: nada foi aberto."),
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmHistFaturas>(
            QStringLiteral("frmHistFaturas"),
            [&](frmHistFaturas* f) {
                f->RecebeEmpresa(m.id[QStringLiteral("sol")]);
                f->RecebeContrato(0, 0);
            },
            [&](frmHistFaturas* h) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(h));
                // The history has listed the order: the other workstation acts before the double click.
                outra();
                mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [](QDialog* d) {
                    auto* e = qobject_cast<frmOrdemServico*>(d);
                    e->txtObs->setPlainText(QStringLiteral("Cliente avisado"));
                    e->cmdSalvar_Click();
                    if (Forms::isLoaded(QStringLiteral("frmOrdemServico")))
                        e->unload();
                });
                clicaNaChave(h->GridEX1, m.id[QStringLiteral("os")], true);
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_SERVICOS WHERE ID_SAT<>{os}")};
    return k;
}

QList<CasoAcao> casosServico()
{
    return {passoDaOrdemDeServico(), ordemDeServicoExcluida(), comentarioDaOS(), ordemDeVendaDaOS(), lancamentoDaOS(),
            ordemDeTrocaPelosDetalhes(), ordemNovaDaEmpresa(), lancamentoDaOSNova(), envioDoGateway(), trocaDosGateways(),
            ordemPeloHistorico()};
}

} // namespace

REGISTRA_CASOS_ACOES(casosServico);
