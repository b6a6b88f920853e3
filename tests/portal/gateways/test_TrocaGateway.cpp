// The two swap windows: the loose gateway swap (choices through the picker, the portal's swap, the
// occurrences) and the registry swap between two contracts of a company (list, pair choice, the
// exchange on both databases and its end state after a failure at each step).
#include "AoEnviar.h"
#include "Despejo.h"
#include "ArquivoBanco.h"
#include "GatewaysTest.h"

#include "core/app/modExecucao.h"
#include "core/db/SqliteBackend.h"
#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/gateways/frmTrocaCadastroGW.h"
#include "portal/gateways/frmTrocaGateway.h"
#include "portal/services/ProcedimentosPortal.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <sqlite3.h>
#include "ConsultaFeita.h"

namespace {

void sqliteDiretoTroca(db::Connection& c, const char* sql)
{
    auto* b = static_cast<db::SqliteBackend*>(c.backend());
    char* erro = nullptr;
    ASSERT_EQ(sqlite3_exec(b->handle(), sql, nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
}

// ---- loose swap ------------------------------------------------------------------------------------------

class TrocaGateway : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        empresa = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                         QStringLiteral("'Acme Ltda', 'ACME'"));
        antigo = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Velho', 1000, 0"));
        novo = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Novo', 2000, 0"));
        ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME"), QString::number(antigo) + QStringLiteral(", 1, 'Medidor'"));
    }
    // The picker, as opened by the window: `resposta` > 0 chooses that gateway, 0 "Desmarca GW", -1 closes.
    void respondePicker(long resposta)
    {
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [resposta](QDialog* d) {
            auto* p = static_cast<frmLocalizaController*>(d);
            espera([p] { return !p->linhas().isEmpty(); });
            if (resposta == 0) {
                p->Desmarca();
            } else if (resposta > 0) {
                for (int i = 0; i < p->linhas().size(); ++i)
                    if (p->linhas()[i].idController == resposta)
                        p->Escolhe(i);
            }
        });
    }
    void abre(const std::function<void(frmTrocaGateway*)>& acao)
    {
        auto* f = Forms::get<frmTrocaGateway>(QStringLiteral("frmTrocaGateway"));
        ASSERT_NE(f, nullptr);
        mensagens::onNextModal(QStringLiteral("frmTrocaGateway"), [&](QDialog* d) { acao(static_cast<frmTrocaGateway*>(d)); });
        f->exec();
        Forms::unload(QStringLiteral("frmTrocaGateway"));
    }
    // Both gateways chosen, the old one first, and the swap confirmed.
    void trocaOsDois(frmTrocaGateway* f)
    {
        respondePicker(antigo);
        f->EscolheGateway(0);
        respondePicker(novo);
        f->EscolheGateway(1);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
    }
    long ocorrencias(long serial, long codigo)
    {
        return long(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=%1 AND "
                                                       "CodOcorrencia=%2")
                                            .arg(serial)
                                            .arg(codigo)));
    }
    long empresa = 0, antigo = 0, novo = 0;
    QStringList lembra;
};

TEST_F(TrocaGateway, ChoosingBothSides)
{
    abre([&](frmTrocaGateway* f) {
        EXPECT_EQ(f->lblGW1->text(), "--- Clique aqui para selecionar ---");
        EXPECT_EQ(f->lblSN1->text(), "");
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        respondePicker(antigo);
        f->EscolheGateway(0);
        EXPECT_EQ(f->lblGW1->text(), "Velho - Medidor");
        EXPECT_EQ(f->lblSN1->text(), "Serial Number: 1000");
        EXPECT_FALSE(f->cmdSalvar->isEnabled());   // one side only
        // The same gateway on both sides: refused and said.
        respondePicker(antigo);
        f->EscolheGateway(1);
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O gateway antigo e o novo são o mesmo !!!"));
        respondePicker(novo);
        f->EscolheGateway(1);
        EXPECT_EQ(f->lblGW2->text(), "Novo - ");
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
        // Leaving the picker without an answer keeps the side; "Desmarca GW" clears it.
        respondePicker(-1);
        f->EscolheGateway(1);
        EXPECT_EQ(f->idNovo(), novo);
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
        respondePicker(0);
        f->EscolheGateway(1);
        EXPECT_EQ(f->idNovo(), 0);
        EXPECT_EQ(f->lblGW2->text(), "--- Clique aqui para selecionar ---");
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
    });
}

TEST_F(TrocaGateway, SwapRecordsTheOccurrencesOfTheNewGatewaysCompany)
{
    contrato(QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"),
             QStringLiteral("10, %1, %2").arg(empresa).arg(novo));
    abre([&](frmTrocaGateway* f) {
        respondePicker(antigo);
        f->EscolheGateway(0);
        respondePicker(novo);
        f->EscolheGateway(1);
        mensagens::queueAnswer(vbNo);
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
        EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
    });
    EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), antigo);   // the portal's swap ran
    auto rs = dbs.portal().openRecordset(
        QStringLiteral("SELECT CodOcorrencia, ControllerNS, P1, P2 FROM OCORRENCIAS ORDER BY IDOcorrencia"));
    QStringList linhas;
    for (; !rs->eof(); rs->moveNext())
        linhas << QStringLiteral("%1 %2 %3 %4").arg(rs->field(0).toString(), rs->field(1).toString(),
                                                    rs->field(2).toString(), rs->field(3).toString());
    const QString e = QString::number(empresa);
    EXPECT_EQ(linhas, QStringList({"10002 2000 " + e + " 1000", "10004 1000 " + e + " 2000"}));
}

// The swap's occurrences name the company whose contract in force holds the new gateway, never the
// company of a contract rescinded before that still names it (stored first, as a read in stored order
// would find it); a contract another workstation rescinds as the swap reads it leaves the new gateway
// nobody's, and no occurrence is recorded. The contracts, the old gateway's among them, are only read.
TEST_F(TrocaGateway, TheOccurrencesNameTheCompanyOfTheContractInForceNotOfARescindedOne)
{
    const long antiga = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                               QStringLiteral("'Antiga Ltda', 'ANTIGA'"));
    const QString colunas = QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID, DATA_RESCISAO_CONT");
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    int k = 0;
    for (const bool rescindeNoMeio : {false, true}) {
        SCOPED_TRACE(rescindeNoMeio ? "the contract in force rescinded as the swap reads it" : "as stored");
        ++k;
        const long snAntigo = 1100 + k, snNovo = 2100 + k;
        antigo = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Velho', %1, 0").arg(snAntigo));
        novo = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Novo', %1, 0").arg(snNovo));
        contrato(colunas, QStringLiteral("9, %1, %2, '2020-06-30 00:00:00'").arg(antiga).arg(novo));
        const long atual = contrato(colunas, QStringLiteral("10, %1, %2, NULL").arg(empresa).arg(novo));
        contrato(colunas, QStringLiteral("11, %1, %2, NULL").arg(antiga).arg(antigo));
        const QString contratos = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"));
        {
            AoEnviar outra(QStringLiteral("IDEMPRESA_INST, IDEMPRESA_CONT FROM QVR_CONTRATOS"), [&] {
                if (rescindeNoMeio)
                    ASSERT_TRUE(estacao.execute(
                        QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT='2020-07-01 00:00:00' WHERE ID_CONTRATO=%1").arg(atual)));
            });
            abre([&](frmTrocaGateway* f) { trocaOsDois(f); });
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(RetornaCID(snNovo, ConsultaFeita()), antigo);   // swapped either way
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT CodOcorrencia, ControllerNS, P1, P2 FROM OCORRENCIAS WHERE "
                                                            "ControllerNS IN (%1, %2) ORDER BY IDOcorrencia")
                                                 .arg(snAntigo)
                                                 .arg(snNovo));
        QStringList linhas;
        for (; !rs->eof(); rs->moveNext())
            linhas << QStringLiteral("%1 %2 %3 %4").arg(rs->field(0).toString(), rs->field(1).toString(), rs->field(2).toString(),
                                                        rs->field(3).toString());
        rs->close();
        const QString e = QString::number(empresa);
        EXPECT_EQ(linhas, rescindeNoMeio ? QStringList()
                                         : QStringList({QStringLiteral("10002 %1 %2 %3").arg(snNovo).arg(e).arg(snAntigo),
                                                        QStringLiteral("10004 %1 %2 %3").arg(snAntigo).arg(e).arg(snNovo)}));
        if (!rescindeNoMeio)
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), contratos);
    }
}

// The occurrences are written in the swap's own transaction: one the portal refuses takes the swap back
// with it (told, nothing recorded), never a swap left without its record. The neighbouring gateway and
// its occurrence stay as they were.
TEST_F(TrocaGateway, AnOccurrenceThePortalRefusesTakesTheSwapBack)
{
    contrato(QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"), QStringLiteral("10, %1, %2").arg(empresa).arg(novo));
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Vizinho', 3000, 0"));
    portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, CodOcorrencia, DataOcorrencia, P1) VALUES (3000, 10002, "
                          "'2024-01-02 10:00:00', '9')"));
    const auto tudo = [&] {
        return despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")) + u'\n'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS ORDER BY IDOcorrencia"));
    };
    const QString antes = tudo();
    sqliteDiretoTroca(dbs.portal(), "CREATE TRIGGER recusa BEFORE INSERT ON OCORRENCIAS WHEN NEW.CodOcorrencia=10004 "
                                    "BEGIN SELECT RAISE(ABORT, 'recusado'); END;");
    abre([&](frmTrocaGateway* f) { trocaOsDois(f); });
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Erro ao processar comando: "))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
    EXPECT_EQ(RetornaCID(3000, ConsultaFeita()), vizinho);
    sqliteDiretoTroca(dbs.portal(), "DROP TRIGGER recusa;");
}

TEST_F(TrocaGateway, SerialNumbersOrACompanyThatCouldNotBeReadAreNeverTakenForNone)
{
    contrato(QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"), QStringLiteral("10, %1, %2").arg(empresa).arg(novo));
    // Either serial number cannot be read, the other answering: read as 0 it would name no gateway;
    // nothing is swapped and the window stays.
    abre([&](frmTrocaGateway* f) {
        respondePicker(antigo);
        f->EscolheGateway(0);
        respondePicker(novo);
        f->EscolheGateway(1);
        for (const long lado : {antigo, novo}) {
            SCOPED_TRACE(lado == antigo ? "old gateway's serial" : "new gateway's serial");
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            {
                LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("WHERE CONTROLLERID=%1").arg(lado),
                                              {QStringLiteral("CONTROLLERS")});
                f->cmdSalvar_Click();
                EXPECT_TRUE(negada.recusou());
            }
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Não foi possível ler no portal o número de série dos gateways: a troca não foi feita."));
            EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
            EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), novo);
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        }
        // Either defect cannot be read, or the company the occurrences name: nothing is swapped, so a
        // swap never stands without its occurrences, and the window stays.
        const struct {
            const char* nome;
            std::function<std::unique_ptr<LeituraNegadaNoComando>()> nega;
            const char* mensagem;
        } leituras[] = {
            {"old gateway's defect",
             [&] { return std::make_unique<LeituraNegadaNoComando>(dbs.portal(), QStringLiteral("PERDATOTAL FROM CONTROLLERS  WHERE CONTROLLERID=%1").arg(antigo), QStringList{QStringLiteral("CONTROLLERS")}); },
             "Não foi possível ler no portal o defeito dos gateways: a troca não foi feita."},
            {"new gateway's defect",
             [&] { return std::make_unique<LeituraNegadaNoComando>(dbs.portal(), QStringLiteral("PERDATOTAL FROM CONTROLLERS  WHERE CONTROLLERID=%1").arg(novo), QStringList{QStringLiteral("CONTROLLERS")}); },
             "Não foi possível ler no portal o defeito dos gateways: a troca não foi feita."},
            {"company of the new gateway's contract",
             [&] { return std::make_unique<LeituraNegadaNoComando>(dbs.business(), QStringLiteral("IDEMPRESA_INST"), QStringList{QStringLiteral("QVR_CONTRATOS")}); },
             "Não foi possível ler a empresa do contrato do gateway novo: a troca não foi feita."},
        };
        for (const auto& l : leituras) {
            SCOPED_TRACE(l.nome);
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            {
                const auto negada = l.nega();
                f->cmdSalvar_Click();
                EXPECT_TRUE(negada->recusou());
            }
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(l.mensagem));
            EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
            EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), novo);
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        }
    });
}

// The picker offers only gateways without a defect; another workstation marks either one meanwhile:
// nothing is swapped nor recorded, the user is told, and the window stays.
TEST_F(TrocaGateway, AGatewayMarkedDefectiveMeanwhileIsNotSwapped)
{
    contrato(QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"), QStringLiteral("10, %1, %2").arg(empresa).arg(novo));
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'Vizinho', 3000, 0"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    for (const long marcado : {antigo, novo}) {
        SCOPED_TRACE(marcado == antigo ? "old gateway marked" : "new gateway marked");
        mensagens::clear();
        abre([&](frmTrocaGateway* f) {
            respondePicker(antigo);
            f->EscolheGateway(0);
            respondePicker(novo);
            f->EscolheGateway(1);
            ASSERT_TRUE(f->cmdSalvar->isEnabled());
            ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=4 WHERE CONTROLLERID=%1").arg(marcado)));
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
        });
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Um dos gateways escolhidos foi marcado com defeito por outro usuário: a troca não foi feita."));
        EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
        EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), novo);
        EXPECT_EQ(RetornaCID(3000, ConsultaFeita()), vizinho);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0 WHERE CONTROLLERID=%1").arg(marcado)));
    }
}

TEST_F(TrocaGateway, NoOccurrenceWithoutCompanyOrWithoutRight)
{
    // No contract holds the new gateway: swapped, nothing recorded.
    abre([&](frmTrocaGateway* f) { trocaOsDois(f); });
    EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), antigo);
    EXPECT_EQ(ocorrencias(1000, 10004) + ocorrencias(2000, 10002), 0);

    // Without right 2 the window swaps nothing, whoever opened it.
    lngDireitosUsuario = 65535 & ~(1L << dirApagarDadosMedicao);
    abre([&](frmTrocaGateway* f) {
        trocaOsDois(f);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
    });
    EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), antigo);   // unchanged since the first swap
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("permissão")));
}

TEST_F(TrocaGateway, ARefusedSwapWritesNothingRecordsNothingAndCloses)
{
    // A company holds the new gateway, so a swap that went through would record its occurrences.
    contrato(QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"), QStringLiteral("10, %1, %2").arg(empresa).arg(novo));
    const long pontoNovo = ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME"),
                                 QString::number(novo) + QStringLiteral(", 1, 'Medidor novo'"));
    const auto linhas = [&] {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
        for (; !rs->eof(); rs->moveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->value(i).toString();
        rs->close();
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void()> desfaz;
        const char* mensagem;
    };
    const Caso casos[] = {
        // 1: the new device's point already holds more data than a swap may carry over.
        {"result 1, data on the new point",
         [&] {
             for (int i = 0; i <= int(kLimiteLinhasPontoNovo); ++i)
                 portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, Flag_Deletado) VALUES (%1, "
                                       "'2024-01-%2', 0)")
                            .arg(pontoNovo)
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
         },
         [&] { portal(QStringLiteral("DELETE FROM GRANDEZASDIARIAS")); }, "grande volume de dados"},
        // 2: the old gateway has lost its serial number when the swap runs: no device to find.
        {"result 2, gateway not found",
         [&] { portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=NULL WHERE CONTROLLERID=%1").arg(antigo)); },
         [&] { portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=1000 WHERE CONTROLLERID=%1").arg(antigo)); },
         "Erro ao localizar controlador 1."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lembra.clear();
        abre([&](frmTrocaGateway* f) {
            respondePicker(antigo);
            f->EscolheGateway(0);
            respondePicker(novo);
            f->EscolheGateway(1);
            c.prepara();
            if (lembra.isEmpty())
                lembra = linhas();
            mensagens::queueAnswer(vbYes);
            f->cmdSalvar_Click();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTrocaGateway")));
        });
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8(c.mensagem))) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(linhas(), lembra);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        c.desfaz();
    }
}

// ---- registry swap between contracts --------------------------------------------------------------------

class TrocaCadastroGW : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        empresa = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                         QStringLiteral("'Acme Ltda', 'ACME'"));
        g1 = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'Um', 101"));
        g2 = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'Dois', 202"));
        c1 = contratoCom(20, 0, g1, "NULL", "'Matriz'");
        c2 = contratoCom(10, 2, g2, "'2030-01-01'", "'Filial'");
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(c1).arg(g1));
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(c2).arg(g2));
        // Another company's current contract with its own gateway: never offered, never touched.
        const long outraEmpresa = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                                         QStringLiteral("'Beta Ltda', 'BETA'"));
        gAlheio = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER"), QStringLiteral("'Alheio', 303"));
        cAlheio = contratoCom(15, 0, gAlheio, "NULL", "'Da Beta'", outraEmpresa);
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(cAlheio).arg(gAlheio));
    }
    long contratoCom(long numero, long anexo, long gw, const QString& rescisao, const QString& descricao, long dona = 0)
    {
        return contrato(QStringLiteral("NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, CONTROLLERID, DATA_RESCISAO_CONT, "
                                       "DESCRICAO_CONT"),
                        QStringLiteral("%1, %2, %3, %4, %5, %6")
                            .arg(numero)
                            .arg(anexo)
                            .arg(dona ? dona : empresa)
                            .arg(gw)
                            .arg(rescisao, descricao));
    }
    void abre(const std::function<void(frmTrocaCadastroGW*)>& acao)
    {
        auto* f = Forms::get<frmTrocaCadastroGW>(QStringLiteral("frmTrocaCadastroGW"));
        ASSERT_NE(f, nullptr);
        f->setProperty("IDEmpresa", qlonglong(empresa));
        mensagens::onNextModal(QStringLiteral("frmTrocaCadastroGW"), [&](QDialog* d) {
            auto* t = static_cast<frmTrocaCadastroGW*>(d);
            ASSERT_TRUE(espera([t] { return !t->contratos().isEmpty(); }));
            acao(t);
        });
        f->exec();
        Forms::unload(QStringLiteral("frmTrocaCadastroGW"));
    }
    // Chooses the two contracts (c1 first), runs `entretanto` (another workstation's change) and answers
    // Yes to the exchange.
    bool troca(const std::function<void()>& entretanto = {})
    {
        bool ok = false;
        abre([&](frmTrocaCadastroGW* f) {
            for (long c : {c1, c2})
                for (int i = 0; i < f->contratos().size(); ++i)
                    if (f->contratos()[i].IdContrato == c)
                        f->Escolhe(i);
            if (entretanto)
                entretanto();
            mensagens::queueAnswer(vbYes);
            ok = f->cmdSalvar_Click();
        });
        return ok;
    }
    // "contract1 contract2 | gateway1 gateway2 | occurrences | other company's contract and gateway": who
    // holds what on each side.
    QString estado()
    {
        auto v = [](db::Connection& c, const QString& sql) { return valor(c, sql).toString(); };
        return v(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(c1)) + u' ' +
               v(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(c2)) +
               QStringLiteral(" | ") +
               v(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(g1)) + u' ' +
               v(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(g2)) +
               QStringLiteral(" | ") +
               QString::number(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10006"))) +
               QStringLiteral(" | ") +
               v(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(cAlheio)) + u' ' +
               v(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gAlheio));
    }
    QString alheio() const { return QStringLiteral(" | %1 %2").arg(gAlheio).arg(cAlheio); }
    QString inicial() const { return QStringLiteral("%1 %2 | %3 %4 | 0").arg(g1).arg(g2).arg(c1).arg(c2) + alheio(); }
    QString trocado() const { return QStringLiteral("%1 %2 | %3 %4 | 2").arg(g2).arg(g1).arg(c2).arg(c1) + alheio(); }

    long empresa = 0, g1 = 0, g2 = 0, c1 = 0, c2 = 0, gAlheio = 0, cAlheio = 0;
};

TEST_F(TrocaCadastroGW, ListsTheCompanysCurrentContractsWithAGateway)
{
    const QDateTime hoje = rt::Date();
    contratoCom(5, 0, 0, "NULL", "'Sem gateway'");
    contratoCom(6, 0, g1, QStringLiteral("'%1'").arg(hoje.toString("yyyy-MM-dd")), "'Rescindido hoje'");
    contratoCom(7, 0, g2, QStringLiteral("'%1'").arg(hoje.addDays(1).toString("yyyy-MM-dd")), "'Rescinde amanha'");
    // 01/01/1900 is a contract stored without a rescission date: it runs, and is offered.
    contratoCom(30, 0, g1, "'1900-01-01'", "'Sem rescisao'");
    abre([&](frmTrocaCadastroGW* f) {
        QStringList linhas;
        for (int r = 0; r < f->GridEX1->numeroLinhas(); ++r)
            linhas << f->GridEX1->modelo()->data(f->GridEX1->modelo()->index(r, 0)).toString() + u'/' +
                          f->GridEX1->modelo()->data(f->GridEX1->modelo()->index(r, 1)).toString() + u'/' +
                          f->GridEX1->modelo()->data(f->GridEX1->modelo()->index(r, 2)).toString();
        const QString a = QString::number(g1), b = QString::number(g2);
        EXPECT_EQ(linhas, QStringList({b + "/Dois/Rescinde amanha", b + "/Dois/Filial", a + "/Um/Matriz", a + "/Um/Sem rescisao"}));
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        // The export writes the listed rows to CADASTRO_GW_<moment>.csv in the program folder.
        mensagens::queueAnswer(vbYes);
        f->imgExcel->click();
        const QStringList arquivos =
            QDir(ProgramFolder()).entryList({QStringLiteral("CADASTRO_GW_*.csv")}, QDir::Files);
        ASSERT_EQ(arquivos.size(), 1);
        QFile csv(QDir(ProgramFolder()).filePath(arquivos.first()));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QString texto = QString::fromLatin1(csv.readAll());
        EXPECT_TRUE(texto.contains(QStringLiteral("Rescinde amanha"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Sem gateway")));
    });
}

// A gateway whose name could not be read is no nameless gateway: the list is emptied (no contract of it
// can be chosen for a swap), the portal's failure closes the window as any failed read of it does, and no
// file is exported; opened again and read whole, the list exports.
TEST_F(TrocaCadastroGW, AGatewayNameThatCouldNotBeReadIsNotListedNorExported)
{
    const auto planilhas = [] { return QDir(ProgramFolder()).entryList({QStringLiteral("CADASTRO_GW_*.csv")}, QDir::Files); };
    const QStringList antes = planilhas();
    abre([&](frmTrocaCadastroGW* f) {
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME, NOMEALTERNATIVO"), {QStringLiteral("CONTROLLERS")});
            f->BuscaControllers();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(f->contratos().isEmpty());
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        EXPECT_TRUE(f->GridEX1->leituraFalhou());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(planilhas(), antes);
    });
    abre([&](frmTrocaCadastroGW* f) {
        mensagens::queueAnswer(vbYes);
        f->imgExcel->click();
        EXPECT_EQ(planilhas().size(), antes.size() + 1);
    });
}

TEST_F(TrocaCadastroGW, PairChoice)
{
    const long c3 = contratoCom(30, 0, g1, "NULL", "'Loja'");
    abre([&](frmTrocaCadastroGW* f) {
        auto reg = [f](long c) {
            for (int i = 0; i < f->contratos().size(); ++i)
                if (f->contratos()[i].IdContrato == c)
                    return i;
            return -1;
        };
        f->Escolhe(reg(c1));
        EXPECT_EQ(f->lblGW1->text(), "Um - Matriz");
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        // The same row again is refused.
        f->Escolhe(reg(c1));
        EXPECT_EQ(f->escolhidos(), 1);
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        f->Escolhe(reg(c2));
        f->Escolhe(reg(c3));
        EXPECT_EQ(f->lblGW1->text(), "Dois - Filial");
        EXPECT_EQ(f->lblGW2->text(), "Um - Loja");
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
        // No keeps everything.
        mensagens::queueAnswer(vbNo);
        EXPECT_FALSE(f->cmdSalvar_Click());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTrocaCadastroGW")));
    });
    EXPECT_EQ(estado(), inicial());
}

TEST_F(TrocaCadastroGW, ExchangeEndStateAfterSuccessAndAfterEachFailure)
{
    // Without rights 9 and 11 the window exchanges nothing, whoever opened it.
    const long todos = lngDireitosUsuario;
    lngDireitosUsuario = todos & ~(1L << dirCadastroGateways) & ~(1L << dirDemonstracoes);
    EXPECT_FALSE(troca());
    EXPECT_EQ(estado(), inicial());
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("permissão")));
    // Either right is enough.
    lngDireitosUsuario = todos & ~(1L << dirCadastroGateways);
    EXPECT_TRUE(troca());
    EXPECT_EQ(estado(), trocado());
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10006 AND "
                                                 "ControllerNS=101 AND P1='%1' AND P2='202'")
                                      .arg(empresa)),
              1);
}

TEST_F(TrocaCadastroGW, FailureOnThePortalSideChangesNothing)
{
    // Portal down: no gateway's name can be read, so no contract is listed to be exchanged; told, and
    // nothing changes.
    tiraPortal(Queda::Ausente);
    mensagens::clear();
    auto* f = Forms::get<frmTrocaCadastroGW>(QStringLiteral("frmTrocaCadastroGW"));
    ASSERT_NE(f, nullptr);
    f->setProperty("IDEmpresa", qlonglong(empresa));
    mensagens::onNextModal(QStringLiteral("frmTrocaCadastroGW"), [&](QDialog* d) {
        auto* t = static_cast<frmTrocaCadastroGW*>(d);
        EXPECT_TRUE(espera([t] { return t->GridEX1->leituraFalhou(); }));
        EXPECT_TRUE(t->contratos().isEmpty());
    });
    f->exec();
    Forms::unload(QStringLiteral("frmTrocaCadastroGW"));
    devolvePortal();
    EXPECT_EQ(estado(), inicial());
    EXPECT_FALSE(mensagens::shown().isEmpty());
    // The portal refuses the second link: the first is taken back with it.
    sqliteDiretoTroca(dbs.portal(), QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF ID_CONTRATO ON CONTROLLERS "
                                                   "WHEN NEW.CONTROLLERID=%1 BEGIN SELECT RAISE(ABORT, 'recusado'); END;")
                                        .arg(g1)
                                        .toUtf8()
                                        .constData());
    EXPECT_FALSE(troca());
    EXPECT_EQ(estado(), inicial());
}

TEST_F(TrocaCadastroGW, SerialNumbersThatCouldNotBeReadExchangeNothing)
{
    // Either serial number alone stops the exchange: the first one refused, the second one a value out of
    // range, or both refused.
    struct Caso {
        const char* nome;
        int recusas;      // reads of the serial numbers refused (0: every one)
        bool foraDeFaixa; // the second gateway's serial number does not convert
    };
    const Caso casos[] = {{"the first", 1, false}, {"the second", -1, true}, {"both", 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        if (c.foraDeFaixa)
            portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=99999999999 WHERE CONTROLLERID=%1").arg(g2));
        {
            std::optional<LeituraNegada> negada;
            if (c.recusas >= 0)
                negada.emplace(dbs.portal(), QStringList{QStringLiteral("CONTROLLERS.SERIALNUMBER")}, c.recusas);
            EXPECT_FALSE(troca());
            EXPECT_TRUE(!negada || negada->recusou());
        }
        if (c.foraDeFaixa)
            portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=202 WHERE CONTROLLERID=%1").arg(g2));
        EXPECT_EQ(estado(), inicial());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal o número de série dos gateways: nada "
                                                              "foi alterado."));
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaSerialNumber: ")));
}

// A gateway of the pair deleted from the portal after the list was read: its link there can no longer
// move, so neither contract takes the other's gateway; the user is told, and may choose again.
TEST_F(TrocaCadastroGW, AGatewayDeletedFromThePortalMeanwhileExchangesNothing)
{
    for (const long* apagado : {&g1, &g2}) {
        SCOPED_TRACE(*apagado == g1 ? "the first" : "the second");
        const long gw = *apagado;
        mensagens::clear();
        EXPECT_FALSE(troca([&] { portal(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)); }));
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Um dos gateways escolhidos foi excluído do portal por outro usuário: nada foi trocado."));
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE (ID_CONTRATO=%1 AND CONTROLLERID=%2) "
                                                       "OR (ID_CONTRATO=%3 AND CONTROLLERID=%4)")
                                            .arg(c1)
                                            .arg(g1)
                                            .arg(c2)
                                            .arg(g2)),
                  2);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")), 0);
        portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES (%1, 'X', %2, %3)")
                   .arg(gw)
                   .arg(gw == g1 ? 101 : 202)
                   .arg(gw == g1 ? c1 : c2));
        EXPECT_EQ(estado(), inicial());
    }
}

// The pair as listed, changed by another workstation after the list was read: a contract moved to
// another company or rescinded is no longer the company's to exchange, so nothing is exchanged on
// either side, nothing is queued, and the user is told; a rescission moved to a later date leaves the
// contract offered, and the exchange goes as a list read afterwards would let it.
TEST_F(TrocaCadastroGW, AContractMovedToAnotherCompanyOrRescindedMeanwhileExchangesNothing)
{
    const long outra = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                              QStringLiteral("'Gama Ltda', 'GAMA'"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* nome;
        QString muda, desfaz;
        const char* mensagem; // empty: exchanged
    } casos[] = {
        {"second contract moved to another company", QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=%1 WHERE ID_CONTRATO=%2").arg(outra).arg(c2),
         QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=%1 WHERE ID_CONTRATO=%2").arg(empresa).arg(c2),
         "Um dos contratos escolhidos passou para outra empresa por outro usuário: nada foi trocado."},
        {"first contract rescinded", QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT='2020-01-01' WHERE ID_CONTRATO=%1").arg(c1),
         QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=NULL WHERE ID_CONTRATO=%1").arg(c1),
         "Um dos contratos escolhidos foi rescindido por outro usuário: nada foi trocado."},
        {"second contract's rescission moved later", QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT='2031-01-01' WHERE ID_CONTRATO=%1").arg(c2),
         QString(), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const bool trocou = troca([&] { ASSERT_TRUE(estacao.execute(c.muda)) << estacao.errors().join(u' ').toStdString(); });
        if (*c.mensagem) {
            EXPECT_FALSE(trocou);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(estado(), inicial());
            EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
            ASSERT_TRUE(estacao.execute(c.desfaz));
        } else {
            EXPECT_TRUE(trocou);
            EXPECT_EQ(estado(), trocado());
        }
    }
}

// The portal's links of the pair that could not be read, alone: nothing is exchanged on either side,
// the failure is logged and told, and nothing is queued for the portal.
TEST_F(TrocaCadastroGW, ThePortalsLinksThatCouldNotBeReadExchangeNothing)
{
    std::optional<LeituraNegadaNoComando> negada;
    EXPECT_FALSE(troca([&] {
        negada.emplace(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE"), QStringList{QStringLiteral("CONTROLLERS")});
    }));
    ASSERT_TRUE(negada && negada->recusou());
    negada.reset();
    EXPECT_EQ(estado(), inicial());
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível trocar os gateways no servidor: nada foi alterado.")))
        << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmTrocaCadastroGW.cmdSalvar - Erro: ")));
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
}

// The exchange is one action in both databases: a side that refuses its write - the business
// database or the portal - leaves both as they were, queues nothing and tells the user.
TEST_F(TrocaCadastroGW, ARefusalOfEitherSideChangesNothing)
{
    const struct {
        const char* caso;
        bool portal;
        QString gatilho;
    } casos[] = {
        {"the second contract", false,
         QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF CONTROLLERID ON QVR_CONTRATOS WHEN NEW.ID_CONTRATO=%1 BEGIN "
                        "SELECT RAISE(ABORT, 'recusado'); END;")
             .arg(c2)},
        {"the portal's links", true,
         QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF ID_CONTRATO ON CONTROLLERS BEGIN SELECT RAISE(ABORT, 'recusado'); END;")},
        {"an occurrence", true,
         QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON OCORRENCIAS BEGIN SELECT RAISE(ABORT, 'recusado'); END;")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db::Connection& banco = c.portal ? dbs.portal() : dbs.business();
        sqliteDiretoTroca(banco, c.gatilho.toUtf8().constData());
        mensagens::clear();
        EXPECT_FALSE(troca());
        sqliteDiretoTroca(banco, "DROP TRIGGER recusa;");
        EXPECT_EQ(estado(), inicial());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A troca não pôde ser gravada: nada foi alterado."));
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")), 0);
    }
    // Nothing refused: all of it, the queue holding nothing owed.
    EXPECT_TRUE(troca());
    EXPECT_EQ(estado(), trocado());
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10")), 0);
}

} // namespace
