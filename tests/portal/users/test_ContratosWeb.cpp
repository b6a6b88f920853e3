#include "ArquivoBanco.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/users/frmContratosWeb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

QString Dia(int dias)
{
    return QStringLiteral("'") + QDate::currentDate().addDays(dias).toString(u"yyyy-MM-dd") +
           QStringLiteral(" 00:00:00'");
}

class ContratosWeb : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngCodigoDonoSessao = 1;
        lngDireitosUsuario = 65535;
        exec("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES "
             "(2, 'Alfa Matriz', 1), (5, 'Beta Franquia', 1), (7, 'Gama', 1), (9, 'Fora', 0)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        bolCancelaBusca = false;
        lngCodigoDonoSessao = 1;
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString() << " -> "
                                               << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }

    struct Gw {
        int id;
        const char* nome;
        const char* alternativo;  // nullptr: Null
        int dono;
        const char* modelo;       // SQL text: a number or NULL
        const char* sim;          // nullptr: Null
        QString inicio, final;    // SQL text
        int contrato;
        int qrn;
        int conc, set, virt, cont, util, ml;
        int perdida = 0;
    };
    void gateway(const Gw& g)
    {
        const auto texto = [](const char* t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t).replace(u'\'', QStringLiteral("''"))) : QStringLiteral("NULL");
        };
        exec(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, NOMEALTERNATIVO, CODIGODONO, MODEL, SIM, "
                            "CT_DataInicio, CT_DataFinal, ID_CONTRATO, CT_NumContratoQRN, CT_Pts_Concessionaria, "
                            "CT_Pts_Setoriais, CT_Pts_Virtuais, CT_Pts_Controle, CT_Pts_Utilidades, CT_Pts_MercLivre, "
                            "PERDATOTAL, CT_Empresa) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, "
                            "%15, %16, %17, 'Empresa %1')")
                 .arg(g.id)
                 .arg(texto(g.nome), texto(g.alternativo))
                 .arg(g.dono)
                 .arg(QString::fromUtf8(g.modelo), texto(g.sim), g.inicio, g.final)
                 .arg(g.contrato)
                 .arg(g.qrn)
                 .arg(g.conc)
                 .arg(g.set)
                 .arg(g.virt)
                 .arg(g.cont)
                 .arg(g.util)
                 .arg(g.ml)
                 .arg(g.perdida));
    }
    // A point of a gateway, of a franchise, whose last update, consolidation and reading were
    // `diasAtividade` days ago.
    void ponto(int gateway, int franquia, int diasAtividade)
    {
        const QString d = QStringLiteral("'") + rt::Now().addDays(-diasAtividade).toString(u"yyyy-MM-dd HH:mm:ss") +
                          QStringLiteral("'");
        exec(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, CODIGOFRANQUIA, LastUpdate, "
                            "DATACONSOLIDADA, ULTDATALIDA) VALUES (%1, 'P', %2, %3, %3, %3)")
                 .arg(gateway)
                 .arg(franquia)
                 .arg(d));
    }

    // The gateways every search of the table runs over (see the comments for what each one tests).
    void semeia()
    {
        const QString nenhuma = QStringLiteral("'1900-01-01 00:00:00'");
        // In force without final date; its points belong to two franchises (two rows, one record).
        gateway({1, "GW UM", "  ", 1, "0", nullptr, Dia(-100), nenhuma, 10, 0, 2, 0, 0, 0, 3, 2});
        ponto(1, 2, 90);
        ponto(1, 5, 90);
        // Web-Link with a SIM card, expired yesterday, no contract, recently active.
        gateway({2, "GW DOIS", nullptr, 5, "1", "8955", Dia(-50), Dia(-1), 0, 0, 0, 4, 0, 0, 0, 0});
        ponto(2, 5, 0);
        // Cellular, in force until later, active but with a monitoring-service contract number.
        gateway({3, "GW TRES", nullptr, 7, "0", "123", Dia(-10), Dia(100), 0, 64, 0, 0, 1, 1, 0, 0});
        ponto(3, 7, 0);
        // Model 1002: never listed.
        gateway({4, "GW QUATRO", nullptr, 2, "1002", nullptr, Dia(-5), nenhuma, 0, 0, 10, 0, 0, 0, 0, 0});
        ponto(4, 2, 0);
        // No contract data at all, no model, active.
        gateway({5, "GW CINCO", nullptr, 0, "NULL", " ", QStringLiteral("NULL"), QStringLiteral("NULL"), 0, 0, 0, 0, 0, 0, 0, 0});
        ponto(5, 2, 0);
        // Starts tomorrow, linked to a contract.
        gateway({6, "GW SEIS", nullptr, 5, "0", nullptr, Dia(1), nenhuma, 33, 0, 1, 0, 0, 0, 0, 0});
        ponto(6, 5, 0);
        // Without points: never listed.
        gateway({7, "GW SETE", nullptr, 1, "0", nullptr, Dia(-20), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
        // Lost: never listed.
        gateway({8, "GW OITO", nullptr, 1, "0", nullptr, Dia(-20), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0, 1});
        ponto(8, 2, 0);
        // Old contract, idle for 40 days.
        gateway({9, "GW NOVE", nullptr, 5, "0", nullptr, Dia(-200), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
        ponto(9, 5, 40);
        // Started on 1 January 2000 at midnight: outside the contract selections.
        gateway({10, "GW DEZ", nullptr, 2, "0", nullptr, QStringLiteral("'2000-01-01 00:00:00'"), nenhuma, 0, 0, 0, 0, 0, 0, 0, 0});
        ponto(10, 2, 40);
    }

    frmContratosWeb* abre()
    {
        auto* f = Forms::get<frmContratosWeb>(QStringLiteral("frmContratosWeb"));
        QPointer<frmContratosWeb> vivo(f);
        f->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo || vivo->isActiveWindow(); }));
        QTest::qWait(0);
        return vivo ? f : nullptr;
    }
    static void busca(frmContratosWeb* f, int selecao, int midia, int dona, const QString& texto = QString())
    {
        f->cboTipo->setCurrentIndex(selecao);
        f->cboMidia->setCurrentIndex(midia);
        f->cboDona->setCurrentIndex(dona);
        f->txtNomeGW->setText(texto);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    }
    static QList<long> ids(frmContratosWeb* f)
    {
        QList<long> r;
        for (const auto& c : f->Contratos())
            r << c.IDControlador;
        return r;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
};

TEST_F(ContratosWeb, SelectionsMediaAndOwnersListTheirGatewaysWithTheirPoints)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->cboDona->count(), 4);
    EXPECT_EQ(f->cboDona->currentIndex(), 0);
    EXPECT_EQ(f->cboTipo->currentText(), QStringLiteral("Contratos em vigor"));
    EXPECT_EQ(f->cboMidia->currentText(), QStringLiteral("Todos tipos"));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);  // nothing until the first search

    const struct {
        int selecao, midia, dona;
        QList<long> esperados;
        const char* resumo;
    } casos[] = {
        {0, 0, 0, {3, 1, 9}, "3 Contratos - 8 Pontos "},
        {1, 0, 0, {2}, "1 Contratos - 4 Pontos "},
        {2, 0, 0, {3, 2, 1, 9}, "4 Contratos - 12 Pontos "},
        {3, 0, 0, {6, 3, 2, 1, 9, 10, 5}, "7 Gateways - 13 Pontos "},
        {4, 0, 0, {3, 2, 9, 10, 5}, "5 Contratos - 7 Pontos "},
        {5, 0, 0, {2, 5}, "2 Contratos - 4 Pontos "},
        {0, 1, 0, {1, 9}, "2 Contratos - 6 Pontos "},
        {3, 1, 0, {6, 1, 9, 10, 5}, "5 Gateways - 7 Pontos "},
        {3, 2, 0, {2}, "1 Gateways - 4 Pontos "},
        {3, 3, 0, {3, 2}, "2 Gateways - 6 Pontos "},
        {3, 0, 1, {1, 10, 5}, "3 Gateways - 5 Pontos "},
        {3, 0, 2, {6, 2, 9}, "3 Gateways - 6 Pontos "},
        {2, 0, 3, {3}, "1 Contratos - 2 Pontos "},
        {5, 0, 2, {2}, "1 Contratos - 4 Pontos "},
        {5, 2, 1, {}, "0 Contratos - 0 Pontos "},
        {4, 1, 2, {9}, "1 Contratos - 1 Pontos "},
    };
    for (const auto& c : casos) {
        busca(f, c.selecao, c.midia, c.dona);
        EXPECT_EQ(ids(f), c.esperados) << c.selecao << "/" << c.midia << "/" << c.dona;
        EXPECT_EQ(f->GridEX1->numeroRegistros(), c.esperados.size());
        EXPECT_EQ(f->Label8->text(), QString::fromUtf8(c.resumo)) << c.selecao << "/" << c.midia << "/" << c.dona;
    }
}

TEST_F(ContratosWeb, SearchTextMatchesIdsAndTheStartOfEitherName)
{
    const QString nenhuma = QStringLiteral("'1900-01-01 00:00:00'");
    gateway({64, "XABC", nullptr, 1, "0", nullptr, Dia(-1), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({65, "ABC Norte", nullptr, 1, "0", nullptr, Dia(-2), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({66, "outro", "abc sul", 1, "0", nullptr, Dia(-3), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({67, "64 Leste", nullptr, 1, "0", nullptr, Dia(-4), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({68, "O'BRIEN", nullptr, 1, "0", nullptr, Dia(-5), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({1, "1,5 Oeste", nullptr, 1, "0", nullptr, Dia(-6), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    gateway({15, "Quinze", nullptr, 1, "0", nullptr, Dia(-7), nenhuma, 0, 0, 1, 0, 0, 0, 0, 0});
    for (int g : {64, 65, 66, 67, 68, 1, 15})
        ponto(g, 2, 0);
    auto* f = abre();
    ASSERT_TRUE(f);
    const struct {
        const char* texto;
        QList<long> esperados;
    } casos[] = {
        {"", {64, 65, 66, 67, 68, 1, 15}},
        {"a.b/c", {65, 66}},       // "." and "/" removed; lower case matches; the start only
        {"  abc  ", {65, 66}},
        {"64", {64, 67}},          // the id and the names that start with it
        {"064", {64}},             // the id's value; no name starts with 064
        {"o'b", {68}},             // an apostrophe is part of the text
        {"1,5", {1}},              // no number: only the name that starts with it
        {"x' OR 1=1 --", {}},
        {"99999999999999", {}},    // too large for an id
    };
    for (const auto& c : casos) {
        dbs.portal().clearErrors();
        busca(f, 3, 0, 0, QString::fromUtf8(c.texto));
        EXPECT_EQ(ids(f), c.esperados) << c.texto;
        EXPECT_TRUE(dbs.portal().errors().isEmpty()) << c.texto;
    }
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("BuscaGateways")));
    EXPECT_EQ(frmContratosWeb::TextoBusca(QStringLiteral(" a.b/c ")), QStringLiteral("ABC"));
}

// The points of one gateway may belong to several franchises: each gives a row, and the rows of
// gateways that start on the same day must still make one record per gateway.
TEST_F(ContratosWeb, RowsOfOneGatewayMakeOneRecordWhateverTheirOrder)
{
    const QString nenhuma = QStringLiteral("'1900-01-01 00:00:00'");
    const QString mesmoDia = Dia(-3);
    gateway({21, "GW A", nullptr, 1, "0", nullptr, mesmoDia, nenhuma, 0, 0, 2, 0, 0, 0, 0, 0});
    gateway({22, "GW B", nullptr, 1, "0", nullptr, mesmoDia, nenhuma, 0, 0, 3, 0, 0, 0, 0, 0});
    gateway({23, "GW C", nullptr, 1, "0", nullptr, mesmoDia, nenhuma, 0, 0, 5, 0, 0, 0, 0, 0});
    // Inserted across the gateways, so the points of one gateway are not stored together.
    for (int franquia : {2, 5, 7})
        for (int g : {22, 21, 23})
            ponto(g, franquia, 0);
    auto* f = abre();
    ASSERT_TRUE(f);
    busca(f, 0, 0, 0);
    EXPECT_EQ(ids(f), QList<long>({21, 22, 23}));
    EXPECT_EQ(f->Label8->text(), QStringLiteral("3 Contratos - 10 Pontos "));
}

TEST_F(ContratosWeb, CellTexts)
{
    const struct {
        long numero, anexo;
        const char* texto;
    } contratos[] = {{64, 5, "64/005"}, {64, 0, "64"}, {0, 5, "-"}, {-1, 0, "-"}, {1234, 12, "1234/012"}};
    for (const auto& c : contratos)
        EXPECT_EQ(frmContratosWeb::TextoContrato(c.numero, c.anexo), QString::fromUtf8(c.texto)) << c.numero;
    const struct {
        long dias;
        const char* texto;
    } demos[] = {{0, "-"}, {-3, "-"}, {1, "1"}, {30, "30"}};
    for (const auto& d : demos)
        EXPECT_EQ(frmContratosWeb::TextoDemo(d.dias), QString::fromUtf8(d.texto)) << d.dias;
    const struct {
        QDateTime data;
        const char* texto;
    } finais[] = {
        {rt::DataHora(QDate(1900, 1, 1)), ""},
        {rt::DataHora(QDate(1999, 12, 31), QTime(23, 59)), ""},
        {rt::DataHora(QDate(2000, 1, 1)), "01/01/2000"},
        {rt::DataHora(QDate(2026, 6, 15), QTime(10, 0)), "15/06/2026"},
        {QDateTime(), ""},
    };
    for (const auto& d : finais)
        EXPECT_EQ(frmContratosWeb::TextoFinal(d.data), QString::fromUtf8(d.texto)) << d.texto;

    // The same texts in the grid, with the alternative name (trimmed) before the gateway name.
    gateway({1, "GW UM", "  Apelido  ", 1, "0", nullptr, QStringLiteral("'2024-03-05 00:00:00'"),
             QStringLiteral("'1999-12-31 00:00:00'"), 0, 0, 1, 2, 3, 4, 5, 6});
    exec("UPDATE CONTROLLERS SET CT_NumAnexoQRN=5, CT_NumContratoQRN=64, CT_NumContratoCLI=0, CT_DiasDemo=0");
    gateway({2, "GW DOIS", "  ", 1, "0", nullptr, QStringLiteral("'2024-03-04 00:00:00'"),
             QStringLiteral("'2030-01-01 00:00:00'"), 0, 0, 0, 0, 0, 0, 0, 0});
    exec("UPDATE CONTROLLERS SET CT_NumContratoCLI=7, CT_DiasDemo=15 WHERE CONTROLLERID=2");
    ponto(1, 2, 0);
    ponto(2, 2, 0);
    auto* f = abre();
    ASSERT_TRUE(f);
    busca(f, 3, 0, 0);
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 2);
    const auto linha = [&](int r) {
        QStringList t;
        for (int c = 0; c < f->GridEX1->numeroColunas(); ++c)
            t << f->GridEX1->modelo()->texto(r, c);
        return t;
    };
    EXPECT_EQ(linha(0), QStringList({"64/005", "Apelido", "Empresa 1", "-", "05/03/2024", "-", "", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(linha(1), QStringList({"-", "GW DOIS", "Empresa 2", "7", "04/03/2024", "15", "01/01/2030", "0", "0", "0", "0", "0", "0"}));
    QStringList captions;
    for (int c = 0; c < f->GridEX1->numeroColunas(); ++c)
        captions << f->GridEX1->caption(c);
    EXPECT_EQ(captions, QStringList({"Cont.Qrn", "Nome Controlador", "Descrição", "Cont.Cli", "Inicio", "Demo", "Final",
                                     "Conc", "Set", "Virt", "Cont", "Util", "M.Liv."}));
    // Header click: the start date ascending, then descending.
    f->GridEX1->clicaCabecalho(4);
    EXPECT_EQ(coluna(f->GridEX1, 1), QStringList({"GW DOIS", "Apelido"}));
    f->GridEX1->clicaCabecalho(4);
    EXPECT_EQ(coluna(f->GridEX1, 1), QStringList({"Apelido", "GW DOIS"}));
}

// A search that fails never leaves the previous result under the new choices: emptied, the title
// counting nothing, and the user told; a statement the portal refuses closes the window, which says that
// alone.
TEST_F(ContratosWeb, AFailedSearchEmptiesTheResultAndSaysSo)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    busca(f, 0, 0, 0);
    ASSERT_EQ(f->GridEX1->numeroRegistros(), 3);

    mensagens::clear();
    mensagens::setScripted(true);
    tiraPortal(Queda::Ausente);
    busca(f, 3, 0, 0);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(ids(f).isEmpty());
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Contratos Zentrova"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaGateways - Erro: ")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    devolvePortal();

    // A statement the portal refuses: the connection's error closes the window.
    exec("ALTER TABLE CONTROLLERS RENAME COLUMN CT_DiasDemo TO CT_DiasDemo2");
    QPointer<frmContratosWeb> vivo(f);
    mensagens::clear();
    mensagens::setScripted(true);
    busca(f, 0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo; }));
    EXPECT_FALSE(vivo);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
}

TEST_F(ContratosWeb, CancelFlagAlreadyRaisedClosesTheWindow)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    busca(f, 0, 0, 0);
    QPointer<frmContratosWeb> vivo(f);
    bolCancelaBusca = true;
    busca(f, 3, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo; }));
    EXPECT_FALSE(vivo);
    EXPECT_FALSE(bolCancelaBusca);
}

TEST_F(ContratosWeb, ASearchAskedForWhileOneReadsIsRefused)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    int vistoNaSegunda = -1;
    bool buscavaNaSegunda = false;
    QTimer::singleShot(0, f, [&] {
        buscavaNaSegunda = f->Buscando();
        f->cboTipo->setCurrentIndex(3);
        f->BuscaGateways();
        vistoNaSegunda = f->GridEX1->numeroRegistros();
    });
    busca(f, 0, 0, 0);
    EXPECT_TRUE(buscavaNaSegunda);
    EXPECT_EQ(vistoNaSegunda, 0);
    EXPECT_EQ(ids(f), QList<long>({3, 1, 9}));
    EXPECT_FALSE(f->Buscando());
}

TEST_F(ContratosWeb, FixedOwnerListsAtEveryActivation)
{
    exec("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Delta', 1)");
    semeia();
    gateway({30, "GW TRINTA", nullptr, 3, "0", nullptr, Dia(-2), Dia(30), 0, 0, 2, 0, 0, 0, 0, 0});
    ponto(30, 3, 0);
    lngCodigoDonoSessao = 3;
    auto* f = abre();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->cboDona->isEnabled());
    EXPECT_EQ(f->cboDona->currentText(), QStringLiteral("Delta"));
    EXPECT_EQ(ids(f), QList<long>({30}));  // without "Ok"

    // Back from the gateway editor the list is read again.
    exec("UPDATE CONTROLLERS SET CODIGODONO=3 WHERE CONTROLLERID=3");
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
        abriu = static_cast<frmDetalhesWeb*>(d)->controllerId() == 30;
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->reject();
    });
    emit f->GridEX1->abreLinha(0);
    EXPECT_TRUE(abriu);
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->Contratos().size() == 2; }));
    EXPECT_EQ(ids(f), QList<long>({30, 3}));
}

// The owners that could not be read, or a partner's franchise not among them, never widen a list that
// opens on the login's own franchise (owner 2 and the partners): it stays empty and is told, and its
// export writes nothing; the head office is told and searches every owner as its "Não definida" does.
TEST_F(ContratosWeb, OwnersThatCouldNotBeReadNeverWidenAPartnersList)
{
    exec("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (3, 'Delta', 1)");
    semeia();
    gateway({30, "GW TRINTA", nullptr, 3, "0", nullptr, Dia(-2), Dia(30), 0, 0, 2, 0, 0, 0, 0, 0});
    ponto(30, 3, 0);
    const QString parceiro = QString::fromUtf8("Não foi possível ler as franquias no portal: os contratos não podem ser mostrados.");
    const QString matriz = QString::fromUtf8("Não foi possível ler as franquias no portal: a lista de empresas está incompleta.");
    const struct {
        long dono;
        bool semDelta;  // the partner's franchise no longer uses the program, instead of a refused read
        QString aviso;
        QList<long> listados;
    } casos[] = {
        {3, false, parceiro, {}},
        {3, true, parceiro, {}},
        {2, false, parceiro, {}},
        {1, false, matriz, {30, 3, 1, 9}},
    };
    const QDir pasta(ProgramFolder());
    for (const auto& c : casos) {
        lngCodigoDonoSessao = c.dono;
        exec(QStringLiteral("UPDATE Franquias SET USAGESTRIX=%1 WHERE CodigoFranquia=3").arg(c.semDelta ? 0 : 1));
        mensagens::clear();
        mensagens::setScripted(true);
        frmContratosWeb* f = nullptr;
        {
            std::optional<LeituraNegadaNoComando> negada;
            if (!c.semDelta)
                negada.emplace(cnWeb, QStringLiteral("USAGESTRIX=1"), QStringList{QStringLiteral("Franquias")});
            f = abre();
            ASSERT_TRUE(f);
            EXPECT_TRUE(!negada || negada->recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1) << c.dono;
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_EQ(f->cboDona->isEnabled(), c.dono < 2);
        EXPECT_TRUE(ids(f).isEmpty());  // a partner's is not searched at the activation either
        mensagens::clear();
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(ids(f), c.listados) << c.dono;
        if (c.dono >= 2) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(f->imgExcel, Qt::LeftButton);
            EXPECT_TRUE(pasta.entryList({QStringLiteral("CONTRATOS_WEB_*.csv")}, QDir::Files).isEmpty());
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
        }
        Forms::unloadAll();
    }
}

TEST_F(ContratosWeb, DoubleClickOpensThePortalEditorOfTheGateway)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    // Nothing listed: nothing opens.
    emit f->GridEX1->abreLinha(0);
    EXPECT_EQ(mensagens::pendingModals(), 0);

    busca(f, 0, 0, 0);
    long aberto = 0;
    mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
        aberto = static_cast<frmDetalhesWeb*>(d)->controllerId();
        d->reject();
    });
    emit f->GridEX1->abreLinha(1);
    EXPECT_EQ(aberto, 1);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 3);  // not refreshed afterwards
}

TEST_F(ContratosWeb, ExportWritesTheListOrTellsThereAreNoRows)
{
    semeia();
    auto* f = abre();
    ASSERT_TRUE(f);
    const QDir pasta(ProgramFolder());
    const auto arquivos = [&] { return pasta.entryList({QStringLiteral("CONTRATOS_WEB_*.csv")}, QDir::Files); };

    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não há registros para gerar o arquivo"));

    busca(f, 0, 0, 0);
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    ASSERT_EQ(arquivos().size(), 1);
    QFile csv(pasta.filePath(arquivos().constFirst()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList linhas = FromAnsi(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Cont.Qrn;Nome Controlador;Descrição;")));
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("GW TRES")));
}

// The file holds every cell as the list shows it: a demonstration of 0 days is "-", a start date is
// its day, whatever time it was stored with.
TEST_F(ContratosWeb, ExportWritesEveryCellAsTheListShowsIt)
{
    semeia();
    exec(QStringLiteral("UPDATE CONTROLLERS SET CT_DataInicio=") + Dia(-10).replace(QStringLiteral("00:00:00"), QStringLiteral("14:30:00")) +
         QStringLiteral(", CT_DiasDemo=15 WHERE CONTROLLERID=3"));
    auto* f = abre();
    ASSERT_TRUE(f);
    busca(f, 3, 0, 0);
    const QDir pasta(ProgramFolder());
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    const QStringList arquivos = pasta.entryList({QStringLiteral("CONTRATOS_WEB_*.csv")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(pasta.filePath(arquivos.constFirst()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList linhas = FromAnsi(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const ListaGridModel& m = *f->GridEX1->modelo();
    const QList<int> registros = m.registrosEmOrdem();
    ASSERT_EQ(linhas.size(), registros.size() + 1);
    for (int i = 0; i < registros.size(); ++i) {
        QStringList mostradas;
        for (int c = 0; c < m.numeroColunas(); ++c)
            mostradas << m.texto(registros.at(i), c);
        EXPECT_EQ(linhas.at(i + 1).toStdString(), mostradas.join(u';').toStdString());
    }
    EXPECT_TRUE(coluna(f->GridEX1, 5).contains(QStringLiteral("-")));
    EXPECT_TRUE(coluna(f->GridEX1, 5).contains(QStringLiteral("15")));
}

} // namespace

namespace {

// The entry of the main owners is the franchise whose code is below 3, wherever its name sorts.
TEST_F(ContratosWeb, MainOwnersEntryIsKnownByItsCode)
{
    exec("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (11, 'AAA Primeira', 1)");
    semeia();
    gateway({40, "GW QUARENTA", nullptr, 11, "0", nullptr, Dia(-2), Dia(30), 0, 0, 1, 0, 0, 0, 0, 0});
    ponto(40, 11, 0);
    auto* f = abre();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->cboDona->itemText(1), QStringLiteral("AAA Primeira"));
    busca(f, 3, 0, 1);
    EXPECT_EQ(ids(f), QList<long>({40}));
    busca(f, 3, 0, 2);
    EXPECT_EQ(ids(f), QList<long>({1, 10, 5}));
}

} // namespace
