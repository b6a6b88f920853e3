// The cases of the rules over the table of actions (CasosAcoes.h): portal gateways and their programming.
#include "CasosAcoes.h"

namespace {

using namespace acoes;

// The gateway details window's "&Salvar": only a contract date the user changed is written, so
// another workstation's last billing date stays; a contract gone takes no date.
CasoAcao datasDoGateway()
{
    CasoAcao k;
    k.acao = QStringLiteral("detalhesgw.salvar");
    k.semeia = [](Mundo& m) {
        m.id[QStringLiteral("acme")] = m.empresa(QStringLiteral("Acme"));
        m.id[QStringLiteral("gw")] = m.portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, SIM) VALUES ('GW', 4242, 0, '')"));
        const auto contrato = [&](long numero) {
            return m.negocio(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, "
                                            "IDEMPRESA_INST, DESCRICAO_CONT, PLANO_CONT, DATA_INICIO_CONT, DATA_ENTREGA, DATA_ULT_FATURA, "
                                            "CONTROLLERID) VALUES (")
                             + n(numero) + QStringLiteral(", 0, 0, ") + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", ")
                             + n(m.id[QStringLiteral("acme")]) + QStringLiteral(", 'Loja', 1, ") + data(2023, 1, 1) + QStringLiteral(", ")
                             + data(2024, 3, 10) + QStringLiteral(", ") + data(2024, 3, 31) + QStringLiteral(", ") + n(m.id[QStringLiteral("gw")]) + u')');
        };
        contrato(511);
        m.id[QStringLiteral("contrato")] = contrato(512);
    };
    const auto onde = [](Mundo& m) { return QStringLiteral(" WHERE ID_CONTRATO=") + n(m.id[QStringLiteral("contrato")]); };
    k.muda = [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_ULT_FATURA=") + data(2024, 4, 30) + onde(m)); };
    k.confere = [onde](Mundo& m) {
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("30/04/2024"));
        EXPECT_EQ(m.le(Banco::Negocio, QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS") + onde(m)).left(10), QStringLiteral("15/03/2024"));
    };
    k.desvios = {{"contract deleted", [onde](Mundo& m) { m.outraFaz(Banco::Negocio, QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(m)); },
                  U("O contrato deste gateway foi excluído por outro usuário: a data não foi gravada.")}};
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmDetalhesGW>(
            QStringLiteral("frmDetalhesGW"),
            [&](frmDetalhesGW* f) {
                f->RecebeIdController(m.id[QStringLiteral("gw")]);
                f->RecebeIDContrato(m.id[QStringLiteral("contrato")]);
            },
            [&](frmDetalhesGW* e) {
                ASSERT_TRUE(QTest::qWaitFor([e] { return e->carregado(); }));
                EXPECT_EQ(e->txtDataUltFatura->text(), QStringLiteral("31/03/2024"));
                outra();
                e->txtDataEntrega->setText(QStringLiteral("15/03/2024"));
                e->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>{contrato}"), QStringLiteral("P:SELECT * FROM CONTROLLERS")};
    return k;
}

// The registry swap exchanges the pair as the user chose it: after another workstation's exchange,
// or with a contract gone, nothing is exchanged anywhere.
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
    };
    k.age = [](Mundo& m, const std::function<void()>& outra) {
        naJanelaModal<frmTrocaCadastroGW>(
            QStringLiteral("frmTrocaCadastroGW"), [&](frmTrocaCadastroGW* f) { f->setProperty("IDEmpresa", qlonglong(m.id[QStringLiteral("acme")])); },
            [&](frmTrocaCadastroGW* t) {
                ASSERT_TRUE(QTest::qWaitFor([t] { return !t->contratos().isEmpty(); }));
                for (const char* c : {"c1", "c2"})
                    for (int i = 0; i < t->contratos().size(); ++i)
                        if (t->contratos()[i].IdContrato == m.id[QLatin1String(c)])
                            t->Escolhe(i);
                naPergunta(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), outra);
                mensagens::queueAnswer(vbYes);
                t->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("N:SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO={c3}"),
                  QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID={gw3}")};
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
                QTest::qWaitFor([f] { return !f->txtSerialNumber->text().isEmpty(); });
                outra();
                f->chkDefeito[3]->setChecked(true);
                f->cmdSalvar_Click();
            });
    };
    k.vizinhos = {QStringLiteral("P:SELECT * FROM CONTROLLERS WHERE CONTROLLERID<>{gw}"),
                  QStringLiteral("P:SELECT * FROM OCORRENCIAS WHERE ControllerNS<>900")};
    return k;
}

// The gateway clock's programming writes only what the user changed: another workstation's quarter-
// hour adjustment stays; a programming deleted meanwhile is told, and no command goes.
CasoAcao programacaoRelogio()
{
    return programacaoDoGateway<frmProgRelogio>(
        QStringLiteral("prog.relogio"), QStringLiteral("frmProgRelogio"), QStringLiteral(" SET SINC=1"),
        [](Mundo& m) {
            EXPECT_EQ(m.linhas(Banco::Portal, QStringLiteral("SELECT TSMODE, SINC FROM PROGGERAL WHERE CONTROLLERID=31")),
                      QStringList{QStringLiteral("2|1")});
            EXPECT_EQ(m.le(Banco::Portal, QStringLiteral("SELECT COUNT(*) FROM COMANDOS")), QStringLiteral("2"));
        },
        [](frmProgRelogio* f) { f->optAuto[2]->setChecked(true); });
}

QList<CasoAcao> casos()
{
    return {datasDoGateway(), trocaDeCadastro(), programacaoGeral(), programacaoRelogio(), defeitosDoGateway()};
}

} // namespace

REGISTRA_CASOS_ACOES(casos);
