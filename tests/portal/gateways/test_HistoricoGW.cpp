// The logistic history and the defect marking of a gateway.
#include "ArquivoBanco.h"
#include "ConsultaFeita.h"
#include "Despejo.h"
#include "GatewaysTest.h"

#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "core/grid/ListaGrid.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/frmQueimados.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class HistoricoGW : public GatewaysTest {
protected:
    void SetUp() override
    {
        GatewaysTest::SetUp();
        empresa = insere(dbs.business(), QStringLiteral("QVR_EMPRESAS"), QStringLiteral("EMP_RAZAOSOCIAL, EMP_NOMEFANTASIA"),
                         QStringLiteral("'Acme Ltda', 'ACME'"));
        bolCacheEmpresas = false;
        gw = gateway(QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, PERDATOTAL"),
                     QStringLiteral("'GW 9', 'Loja', 900, 33"));
    }
    void ocorrencia(long codigo, const QString& data, const QString& p1, const QString& p2, const QString& p3)
    {
        portal(QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3) "
                              "VALUES (900, 0, %1, '%2', %3, %4, %5)")
                   .arg(codigo)
                   .arg(data, p1, p2, p3));
    }
    void abre(const std::function<void(frmHistoricoGW*)>& acao)
    {
        auto* h = Forms::get<frmHistoricoGW>(QStringLiteral("frmHistoricoGW"));
        h->RecebeControllerID(gw);
        h->RecebeSerialNumber(900);
        mensagens::onNextModal(QStringLiteral("frmHistoricoGW"), [&](QDialog* d) {
            auto* f = static_cast<frmHistoricoGW*>(d);
            espera([f] { return !f->txtSerialNumber->text().isEmpty(); });
            acao(f);
        });
        h->exec();
        Forms::unload(QStringLiteral("frmHistoricoGW"));
    }
    long empresa = 0, gw = 0;
};

TEST_F(HistoricoGW, HistoryLinesFromOccurrences)
{
    const QString e = QString::number(empresa);
    const QString q = u'\'' + e + u'\'';
    struct Caso {
        long codigo;
        const char* p1;
        const char* p2;
        const char* p3;
        QString texto;   // "" : not listed
    };
    const Caso casos[] = {
        {10001, "E", "NULL", "NULL", QStringLiteral("Enviado para ACME")},
        {10002, "E", "'0'", "NULL", QStringLiteral("Instalado em ACME")},
        {10002, "E", "'x'", "NULL", QStringLiteral("Instalado em ACME")},
        {10002, "E", "'811'", "NULL", QStringLiteral("Instalado em ACME no lugar do gateway SN: 811")},
        {10003, "E", "NULL", "NULL", QString::fromUtf8("Recebido (após troca) de ACME")},
        {10004, "E", "NULL", "NULL", QStringLiteral("Substituido em ACME pelo gateway SN: 0")},
        {10005, "E", "NULL", "NULL", QStringLiteral("Retirado de ACME")},
        {10006, "E", "'812'", "NULL", QStringLiteral("Troca no cadastro de ACME pelo gateway SN: 812")},
        {10007, "E", "NULL", "NULL", QStringLiteral("Cancelado envio para ACME")},
        {10008, "E", "NULL", "NULL", QStringLiteral("Recebido (para conserto) de ACME")},
        {10009, "E", "NULL", "NULL", QString::fromUtf8("Enviado (após conserto) para ACME")},
        {10010, "'0'", "'0'", "'0'", QStringLiteral("Registrada PERDA TOTAL do equipamento ")},
        {10011, "'7'", "NULL", "'x'", QStringLiteral("Ocorrencia 10011, 7, x")},
        {10001, "'0'", "NULL", "NULL", QString()},
        {10001, "NULL", "NULL", "NULL", QString()},
        {10001, "'abc'", "NULL", "NULL", QString()},
        // P1 as its column (VARCHAR(100)) may hold it: blanks, and a number wider than any id, name no
        // company; the occurrence is left out, never read as another company's.
        {10001, "'   '", "NULL", "NULL", QString()},
        {10001, "'9999999999999999999999999'", "NULL", "NULL", QString()},
        {10000, "E", "NULL", "NULL", QString()},
        {10001, "'4321'", "NULL", "NULL", QStringLiteral("Enviado para ? 4321 ?")},
    };
    QString esperado;
    int dia = 1;
    for (const Caso& c : casos) {
        const QString data = QStringLiteral("2024-03-%1 14:05:00").arg(dia, 2, 10, QLatin1Char('0'));
        const auto p = [&](const char* v) { return QLatin1String(v) == u"E" ? q : QString::fromLatin1(v); };
        ocorrencia(c.codigo, data, p(c.p1), p(c.p2), p(c.p3));
        if (!c.texto.isEmpty())
            esperado += QStringLiteral("%1/03/2024 14:05 ").arg(dia, 2, 10, QLatin1Char('0')) + c.texto + QStringLiteral("\r\n");
        ++dia;
    }
    EXPECT_EQ(BuscaHistGW(900, ConsultaFeita()), esperado);
    EXPECT_EQ(BuscaHistGW(901, ConsultaFeita()), QString());
    // The window shows those lines.
    QString mostrado;
    abre([&](frmHistoricoGW* h) { mostrado = Texto(h->txtHistorico); });
    EXPECT_EQ(mostrado, esperado);
}

TEST_F(HistoricoGW, DefectBitsRoundTripAndTotalLoss)
{
    // Another gateway of the portal with the same defects, which no save of this one may touch.
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, SERIALNUMBER, PERDATOTAL"),
                                 QStringLiteral("'GW 8', 'Outra', 800, 33"));
    // Gateways without defects, which a save from none must not mark with this one's.
    const long semDefeito = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'GW 7', 700, 0"));
    const long semCodigo = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'GW 6', 600, NULL"));
    // 33 = Fonte + a bit without a box of its own: it survives the save.
    abre([&](frmHistoricoGW* h) {
        EXPECT_EQ(h->txtNomeGW->text(), "Loja");
        EXPECT_TRUE(h->chkDefeito[0]->isChecked());
        EXPECT_TRUE(h->chkDefeito[5]->isChecked());
        EXPECT_TRUE(h->chkDefeito[5]->isHidden());
        EXPECT_EQ(h->CodigoMarcado(), 33);
        h->chkDefeito[1]->setChecked(true);
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 35);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10010")), 0);

    // Clearing every defect of a gateway marked at opening, then marking it again.
    abre([&](frmHistoricoGW* h) {
        for (QCheckBox* c : h->chkDefeito)
            c->setChecked(false);
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 0);
    abre([&](frmHistoricoGW* h) {
        h->chkDefeito[3]->setChecked(true);
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10010 AND ControllerNS=900")), 1);
    // The total loss shows in the history.
    EXPECT_TRUE(BuscaHistGW(900, ConsultaFeita()).contains(QStringLiteral("Registrada PERDA TOTAL do equipamento ")));
    // Cleared again within twelve hours: the occurrence is withdrawn.
    abre([&](frmHistoricoGW* h) {
        h->chkDefeito[3]->setChecked(false);
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10010")), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(vizinho)), 33);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(semDefeito)), 0);
    EXPECT_TRUE(valor(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(semCodigo))
                    .isNull());
}

// A history whose company names (or occurrences) could not be read says so, and is not printed as
// the gateway's: the print button tells and opens no printer.
TEST_F(HistoricoGW, AHistoryReadInPartIsNotPrinted)
{
    ocorrencia(10001, QStringLiteral("2024-03-01 14:05:00"), u'\'' + QString::number(empresa) + u'\'', QStringLiteral("NULL"),
               QStringLiteral("NULL"));
    for (const char* tabela : {"QVR_EMPRESAS", "OCORRENCIAS"}) {
        SCOPED_TRACE(tabela);
        DescartaCacheEmpresas();
        const bool portal = QLatin1String(tabela) == u"OCORRENCIAS";
        {
            LeituraNegadaNoComando negada(portal ? cnWeb : cnLocal, QLatin1String(tabela), {QLatin1String(tabela)});
            EXPECT_EQ(BuscaHistGW(900, ConsultaFeita(false)), portal ? QString() : QStringLiteral("01/03/2024 14:05 Enviado para \r\n"));
            EXPECT_TRUE(negada.recusou());
        }
        DescartaCacheEmpresas();
        LeituraNegadaNoComando negada(portal ? cnWeb : cnLocal, portal ? QStringLiteral("FROM OCORRENCIAS") : QStringLiteral("FROM QVR_EMPRESAS"),
                                      {QLatin1String(tabela)});
        abre([&](frmHistoricoGW* h) {
            EXPECT_TRUE(negada.recusou());
            mensagens::clear();
            h->cmdPrinter->click();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler todo o histórico do gateway: ele não foi impresso."));
            h->unload();
        });
    }
}

// A gateway name that could not be read is told at the opening and not printed blank as the gateway's;
// the defects read whole stay shown.
TEST_F(HistoricoGW, ANameThatCouldNotBeReadIsToldAndNotPrinted)
{
    mensagens::clear();
    LeituraNegadaNoComando negada(cnWeb, QStringLiteral("SELECT CONTROLLERNAME, NOMEALTERNATIVO"), {QStringLiteral("CONTROLLERS")});
    abre([&](frmHistoricoGW* h) {
        EXPECT_TRUE(negada.recusou());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o nome do gateway no portal."));
        EXPECT_TRUE(h->txtNomeGW->text().isEmpty());
        EXPECT_TRUE(h->chkDefeito[0]->isChecked());   // 33: bits 0 and 5
        mensagens::clear();
        h->cmdPrinter->click();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler todo o histórico do gateway: ele não foi impresso."));
        h->unload();
    });
}

TEST_F(HistoricoGW, WithoutRightNineNothingChangesButItPrints)
{
    lngDireitosUsuario = 65535 & ~512;
    QTemporaryDir dir;
    abre([&](frmHistoricoGW* h) {
        EXPECT_FALSE(h->frmPT->isEnabled());
        EXPECT_FALSE(h->cmdSalvar->isEnabled());
        h->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmHistoricoGW")));
        QPrinter impressora;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath(QStringLiteral("hist.pdf")));
        EXPECT_TRUE(h->ImprimeJanela(impressora));
        h->unload();
    });
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("hist.pdf"))).size(), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 33);
}

TEST_F(HistoricoGW, AFailedSaveTellsTheUserAndRecordsNothing)
{
    portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0"));
    abre([&](frmHistoricoGW* h) {
        h->chkDefeito[0]->setChecked(true);
        tiraPortal(Queda::Fechada);
        h->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmHistoricoGW")));
        EXPECT_EQ(mensagens::last().style & 48, vbCritical);
        devolvePortal();
        h->unload();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmHistoricoGW.cmdSalvar_Click - Erro: "))) << logDoDia().toStdString();
}

TEST_F(HistoricoGW, DefectsThatCouldNotBeReadAreNotSavedOver)
{
    const long outro = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'GW 10', 901, 4"));
    Q_UNUSED(outro);
    const QString gateways = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
    // The code unreadable when the window is handed the gateway, when it shows it, or both: the boxes
    // show nothing ticked, and an untouched save would store 0 over 33.
    struct Caso {
        const char* nome;
        bool naAbertura, naAtivacao;
    };
    for (const Caso& c : {Caso{"opening", true, false}, Caso{"activation", false, true}, Caso{"both", true, true}}) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        auto* h = Forms::get<frmHistoricoGW>(QStringLiteral("frmHistoricoGW"));
        std::optional<LeituraNegada> negada;
        if (c.naAbertura)
            negada.emplace(dbs.portal(), QStringList{QStringLiteral("CONTROLLERS.PERDATOTAL")});
        h->RecebeControllerID(gw);
        h->RecebeSerialNumber(900);
        if (!c.naAtivacao)
            negada.reset();
        else if (!negada)
            negada.emplace(dbs.portal(), QStringList{QStringLiteral("CONTROLLERS.PERDATOTAL")});
        mensagens::onNextModal(QStringLiteral("frmHistoricoGW"), [&](QDialog* d) {
            auto* f = static_cast<frmHistoricoGW*>(d);
            espera([f] { return !f->txtSerialNumber->text().isEmpty(); });
            negada.reset();
            f->cmdSalvar_Click();
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmHistoricoGW")));
            f->unload();
        });
        h->exec();
        Forms::unload(QStringLiteral("frmHistoricoGW"));
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pôde ser lido por inteiro")))
            << mensagens::last().prompt.toStdString();
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")), gateways);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaCodigoDefeito - Erro: ")));
}

TEST_F(HistoricoGW, ATotalLossWhoseCompanyCouldNotBeReadIsRecordedWithoutItAndSaid)
{
    insere(dbs.business(), QStringLiteral("QVR_CONTRATOS"), QStringLiteral("NUM_CONTRATO_CONT, IDEMPRESA_CONT, CONTROLLERID"),
           QStringLiteral("50, %1, %2").arg(empresa).arg(gw));
    portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0"));
    abre([&](frmHistoricoGW* h) {
        h->chkDefeito[0]->setChecked(true);
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 1);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT P1 FROM OCORRENCIAS WHERE CodOcorrencia=10010")).toString(), QStringLiteral("0"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Os defeitos foram salvos, mas não foi possível ler a empresa do "
                                                          "contrato do gateway: a perda total foi registrada sem ela."));
    // Read, the company goes with it.
    portal(QStringLiteral("DELETE FROM OCORRENCIAS"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0"));
    mensagens::clear();
    abre([&](frmHistoricoGW* h) {
        h->chkDefeito[0]->setChecked(true);
        h->cmdSalvar_Click();
    });
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT P1 FROM OCORRENCIAS WHERE CodOcorrencia=10010")).toString(),
              QString::number(empresa));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

} // namespace

// The history takes the serial number its opener read - the defect registry's row, the details
// window's gateway - and records or withdraws the total loss under it. A gateway another workstation
// gave another serial number since the opener read it - before the history opened or while it is up -
// gets neither its defects nor the occurrence changed, and the user is told; the occurrence under the
// old serial stays. The neighbour gateway keeps its own.
TEST_F(HistoricoGW, DefectsAndTheTotalLossGoOnlyUnderTheSerialNumberTheOpenerRead)
{
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, SERIALNUMBER, PERDATOTAL"), QStringLiteral("'GW 8', 800, 1"));
    db::Connection outraPortal;
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString agora = rt::Format(rt::Now().addSecs(-3600), u"yyyy-mm-dd hh:nn:ss");
    enum class Abridor { Registro, Detalhes };
    for (const Abridor abridor : {Abridor::Registro, Abridor::Detalhes})
        for (const bool naJanela : {false, true}) {
            SCOPED_TRACE(std::string(abridor == Abridor::Registro ? "defect registry" : "gateway details")
                         + (naJanela ? ", while the history is up" : ", before the history opens"));
            portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=900, PERDATOTAL=33 WHERE CONTROLLERID=") + QString::number(gw));
            portal(QStringLiteral("DELETE FROM OCORRENCIAS"));
            ocorrencia(10010, agora, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
            const QString ocorrencias = despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS"));
            const QString doVizinho = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(vizinho));
            const QString muda = QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=901 WHERE CONTROLLERID=") + QString::number(gw);
            mensagens::clear();
            bool abriu = false;
            mensagens::onNextModal(QStringLiteral("frmHistoricoGW"), [&](QDialog* d) {
                abriu = true;
                auto* h = static_cast<frmHistoricoGW*>(d);
                espera([h] { return !h->txtSerialNumber->text().isEmpty(); });
                EXPECT_EQ(h->txtSerialNumber->text(), QStringLiteral("900"));
                if (naJanela)
                    ASSERT_TRUE(outraPortal.execute(muda));
                for (QCheckBox* c : h->chkDefeito)
                    c->setChecked(false);
                h->cmdSalvar_Click();
                if (Forms::isLoaded(QStringLiteral("frmHistoricoGW")))
                    h->reject();
            });
            if (abridor == Abridor::Registro) {
                auto* q = Forms::get<frmQueimados>(QStringLiteral("frmQueimados"));
                q->BuscaGWQueimados();
                int registro = -1;
                for (int i = 0; i < q->linhas().size(); ++i)
                    if (q->linhas()[i].idController == gw)
                        registro = i;
                ASSERT_GE(registro, 0);
                q->grid()->setRegistroAtual(registro);
                if (!naJanela)
                    ASSERT_TRUE(outraPortal.execute(muda));
                q->GridEX1_DblClick();
                Forms::unload(QStringLiteral("frmQueimados"));
            } else {
                auto* g = Forms::get<frmDetalhesGW>(QStringLiteral("frmDetalhesGW"));
                g->RecebeIdController(gw);
                g->RecebeIDContrato(0);
                mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
                    auto* e = static_cast<frmDetalhesGW*>(d);
                    ASSERT_TRUE(espera([e] { return e->carregado(); }));
                    if (!naJanela)
                        ASSERT_TRUE(outraPortal.execute(muda));
                    e->cmdHistorico_Click();
                });
                g->exec();
                Forms::unload(QStringLiteral("frmDetalhesGW"));
            }
            ASSERT_TRUE(abriu);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O número de série deste gateway foi alterado por outro usuário: nada foi gravado."));
            EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 33);
            EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS")), ocorrencias);
            EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(vizinho)), doVizinho);
            Forms::unload(QStringLiteral("frmHistoricoGW"));
        }
    // Undisturbed, the defects are cleared and the total loss withdrawn under the serial read.
    portal(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=900, PERDATOTAL=33 WHERE CONTROLLERID=") + QString::number(gw));
    mensagens::onNextModal(QStringLiteral("frmHistoricoGW"), [&](QDialog* d) {
        auto* h = static_cast<frmHistoricoGW*>(d);
        espera([h] { return !h->txtSerialNumber->text().isEmpty(); });
        for (QCheckBox* c : h->chkDefeito)
            c->setChecked(false);
        h->cmdSalvar_Click();
    });
    auto* q = Forms::get<frmQueimados>(QStringLiteral("frmQueimados"));
    q->BuscaGWQueimados();
    for (int i = 0; i < q->linhas().size(); ++i)
        if (q->linhas()[i].idController == gw)
            q->grid()->setRegistroAtual(i);
    q->GridEX1_DblClick();
    Forms::unload(QStringLiteral("frmQueimados"));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT PERDATOTAL FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gw)), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10010")), 0);
}
