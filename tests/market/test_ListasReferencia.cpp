// The holiday, economic-series and contractual-parameter lists, driven as a person drives them, over
// fresh business and portal databases.
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "OutraEstacao.h"
#include "core/app/modExecucao.h"
#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "market/frmFeriados.h"
#include "market/frmListaParCont.h"
#include "market/frmParContratos.h"
#include "market/frmSeriesEconomicas.h"
#include "market/modDadosReferencia.h"
#include "shell/modDireitos.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

class ListasReferencia : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngIDUsuario = 1;
        lngConfiguracao = 0;
    }
    void TearDown() override
    {
        for (const char* n : {"frmFeriados", "frmSeriesEconomicas", "frmListaParCont", "frmParContratos"})
            Forms::unload(QLatin1String(n));
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    static void executa(db::Connection& c, const QString& sql)
    {
        c.clearErrors();
        ASSERT_TRUE(c.execute(sql)) << c.errors().join(u' ').toStdString() << " " << sql.toStdString();
    }
    static long long conta(db::Connection& c, const QString& sql)
    {
        auto rs = c.openRecordset(sql);
        return rs->eof() ? -1 : rs->field(0).toLong();
    }
    static QString dataSQL(int a, int m, int d) { return FormatDateSQL(rt::DataHora(QDate(a, m, d)), 2, true); }
    static void insereFeriado(db::Connection& c, int a, int m, int d)
    {
        executa(c, QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + dataSQL(a, m, d) + ")");
    }
    // The holidays of one copy, oldest first.
    static QStringList dias(db::Connection& c)
    {
        QStringList r;
        for (auto rs = c.openRecordset(QStringLiteral("SELECT DIA FROM FERIADOS ORDER BY DIA")); !rs->eof(); rs->moveNext())
            r << rt::Format(rs->field(0).value().toDateTime(), u"dd/mm/yyyy");
        return r;
    }

    // Opens the window by its registered name, as the main menu does; its own activation fills it.
    template <class F>
    F* abre(const char* nome)
    {
        EXPECT_TRUE(Forms::exists(QLatin1String(nome))) << nome;
        auto* f = Forms::get<F>(QLatin1String(nome));
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // Display texts of one column, top to bottom.
    static QStringList coluna(QuadroLista* q, int col)
    {
        QStringList r;
        auto* m = q->GridEX1->modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, col).data().toString();
        return r;
    }
    static void clica(QuadroLista* q, int linha, bool duplo = false)
    {
        QTableView* v = q->GridEX1->view();
        const QRect ret = v->visualRect(v->model()->index(linha, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ret.center());
        if (duplo)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ret.center());
    }
    static void botao(QuadroLista* q, const char* chave) { q->ButtonBar1->botao(QLatin1String(chave))->trigger(); }
    static void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->selectAll();
        caixa->del();
        QTest::keyClicks(caixa, texto);
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

// ---- holidays ---------------------------------------------------------------------------------

TEST_F(ListasReferencia, HolidaysListedNewestFirstFromTheBoundOn)
{
    const QDate hoje = QDate::currentDate();
    const QDateTime velho = rt::DataHora(hoje.addDays(-741));
    const QDateTime recente = rt::DataHora(hoje.addDays(-30));
    const QDateTime futuro = rt::DataHora(hoje.addDays(60));
    for (const QDateTime& d : {velho, futuro, recente})
        executa(dbs.business(), QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + FormatDateSQL(d, 2) + ")");
    auto* f = abre<frmFeriados>("frmFeriados");
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Feriados Cadastrados"));
    EXPECT_EQ(coluna(f->quadro(), 0),
              (QStringList{rt::Format(futuro, u"dd/mm/yyyy"), rt::Format(recente, u"dd/mm/yyyy")}));
    EXPECT_EQ(f->quadro()->ButtonBar1->chaves(), (QStringList{"NOVOFER", "EXCLUIRFER"}));
}

TEST_F(ListasReferencia, HolidayAddedAndEditedReachesTheReaderAndThePortalCopy)
{
    auto* f = abre<frmFeriados>("frmFeriados");
    botao(f->quadro(), "NOVOFER");
    ASSERT_TRUE(f->quadro()->painelAberto());
    EXPECT_FALSE(f->quadro()->ButtonBar1->isEnabled());
    digita(f->txtFeriado, QStringLiteral("25/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"25/12/2099"});

    // The holiday test reads the business copy by the day at midnight; the portal's copy follows.
    const QString natal = QStringLiteral("SELECT COUNT(*) FROM FERIADOS WHERE DIA=") + dataSQL(2099, 12, 25);
    EXPECT_EQ(conta(dbs.business(), natal), 1);
    EXPECT_EQ(conta(dbs.portal(), natal), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL WHERE Tabela='FERIADOS' AND Comando='INSERT'"), 1);

    // Edit: double-click, the date changed, Ok.
    clica(f->quadro(), 0, true);
    ASSERT_TRUE(f->quadro()->painelAberto());
    EXPECT_TRUE(f->quadro()->modoEdicao());
    EXPECT_EQ(f->txtFeriado->text(), QStringLiteral("25/12/2099"));
    digita(f->txtFeriado, QStringLiteral("24/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    const QString vespera = QStringLiteral("SELECT COUNT(*) FROM FERIADOS WHERE DIA=") + dataSQL(2099, 12, 24);
    for (db::Connection* c : {&dbs.business(), &dbs.portal()}) {
        EXPECT_EQ(conta(*c, natal), 0);
        EXPECT_EQ(conta(*c, vespera), 1);
    }

    // Delete, answering Yes.
    clica(f->quadro(), 0);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma Exclusão de 24/12/2099 ?"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM FERIADOS"), 0);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM FERIADOS"), 0);
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
}

TEST_F(ListasReferencia, HolidayPanelRefusesInvalidAndDuplicateDates)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + dataSQL(2099, 1, 1) + ")");
    auto* f = abre<frmFeriados>("frmFeriados");
    const struct {
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"31/02/2099", "Data inválida !!!"},
        {"", "Data inválida !!!"},
        {"01/01/2099", "O feriado de 01/01/2099 já está cadastrado !!!"},
    };
    for (const auto& c : casos) {
        botao(f->quadro(), "NOVOFER");
        digita(f->txtFeriado, QString::fromUtf8(c.texto));
        mensagens::clear();
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem)) << c.texto;
        EXPECT_TRUE(f->quadro()->painelAberto()) << c.texto;
        // Back on the date to put right, not on the button that was clicked.
        EXPECT_EQ(f->focusWidget(), f->txtFeriado) << c.texto;
        f->quadro()->fechaPainel();
    }
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM FERIADOS"), 1);
}

TEST_F(ListasReferencia, HolidayWithoutRightOrSelectionChangesNothing)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + dataSQL(2099, 1, 1) + ")");
    auto* f = abre<frmFeriados>("frmFeriados");
    // Delete before any click: nothing asked, nothing deleted, one log line.
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(":: frmFeriados :: Excluir_Feriado ::  Erro: ")));

    // Without right 14 the bar is off and a double-click opens nothing.
    lngDireitosUsuario = 1 << dirGerarPlanilhas;
    f->quadro()->ativacao();
    EXPECT_FALSE(f->quadro()->ButtonBar1->isEnabled());
    clica(f->quadro(), 0, true);
    EXPECT_FALSE(f->quadro()->painelAberto());
}

// The list shows both copies merged by date; a row changes in the copies that hold it and nowhere else.
TEST_F(ListasReferencia, HolidaysOfBothCopiesAreListedAndChangedWhereTheyAre)
{
    insereFeriado(dbs.business(), 2099, 1, 1);
    insereFeriado(dbs.portal(), 2099, 1, 1);
    insereFeriado(dbs.business(), 2099, 4, 21);   // business copy only
    insereFeriado(dbs.portal(), 2099, 9, 7);      // portal copy only
    auto* f = abre<frmFeriados>("frmFeriados");
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"07/09/2099", "21/04/2099", "01/01/2099"}));

    // The portal's own holiday, moved: only the portal's copy changes.
    clica(f->quadro(), 0, true);
    ASSERT_TRUE(f->quadro()->modoEdicao());
    digita(f->txtFeriado, QStringLiteral("08/09/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"01/01/2099", "08/09/2099"}));
    EXPECT_EQ(dias(dbs.business()), (QStringList{"01/01/2099", "21/04/2099"}));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL WHERE Tabela='FERIADOS'"), 0);

    // A new holiday on a date the portal's copy holds is refused like any repeated date.
    botao(f->quadro(), "NOVOFER");
    digita(f->txtFeriado, QStringLiteral("08/09/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O feriado de 08/09/2099 já está cadastrado !!!"));
    f->quadro()->fechaPainel();

    // The business copy's own holiday, deleted: only there.
    clica(f->quadro(), 1);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_EQ(dias(dbs.business()), QStringList{"01/01/2099"});
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"01/01/2099", "08/09/2099"}));

    // The holiday both copies hold, moved: in both.
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"08/09/2099", "01/01/2099"}));
    clica(f->quadro(), 1, true);
    digita(f->txtFeriado, QStringLiteral("02/01/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(dias(dbs.business()), QStringList{"02/01/2099"});
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"02/01/2099", "08/09/2099"}));

    // With the portal unreachable the business copy is listed alone, and a change goes to the portal's
    // queue by the day, for its copy to follow when it holds that day.
    bolConectadoWeb = false;
    f->quadro()->ativacao();
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"02/01/2099"});
    clica(f->quadro(), 0, true);
    digita(f->txtFeriado, QStringLiteral("03/01/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(dias(dbs.business()), QStringList{"03/01/2099"});
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE StringSQL LIKE '%WHERE DIA=%'")), 1);
    // Deleted while the portal is away: queued by the day as well.
    clica(f->quadro(), 0);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_TRUE(dias(dbs.business()).isEmpty());

    // Replayed once the portal is back, each statement reaches that day's row and no other.
    bolConectadoWeb = true;
    const QString pendentes = QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10");
    for (int i = 0; i < 5 && conta(dbs.business(), pendentes) > 0; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.business(), pendentes), 0);
    EXPECT_EQ(dias(dbs.portal()), QStringList{"08/09/2099"});
}

// The two copies number their rows each on its own: a holiday both hold may carry one id in the
// business copy and another in the portal's, where the business id belongs to another date. A change
// or a deletion reaches, in each copy, that date's row only.
TEST_F(ListasReferencia, HolidaysHeldByBothCopiesUnderDifferentIdsChangeOnlyTheirOwnRows)
{
    const auto id = [](db::Connection& c, int a, int m, int d) {
        return conta(c, QStringLiteral("SELECT IdFeriado FROM FERIADOS WHERE DIA=") + dataSQL(a, m, d));
    };
    const auto linhas = [](db::Connection& c) {
        QStringList r;
        for (auto rs = c.openRecordset(QStringLiteral("SELECT IdFeriado, DIA FROM FERIADOS ORDER BY IdFeriado"));
             !rs->eof(); rs->moveNext())
            r << QString::number(rs->field(0).toLong()) + u' '
                     + rt::Format(rs->field(1).value().toDateTime(), u"dd/mm/yyyy");
        return r.join(QStringLiteral("; ")).toStdString();
    };
    const auto junta = [](const QStringList& l) { return l.join(QStringLiteral("; ")).toStdString(); };
    insereFeriado(dbs.business(), 2099, 1, 1);
    insereFeriado(dbs.business(), 2099, 12, 25);
    insereFeriado(dbs.portal(), 2099, 9, 7);   // the portal's own holiday, under the business id of 01/01
    insereFeriado(dbs.portal(), 2099, 1, 1);
    ASSERT_EQ(id(dbs.business(), 2099, 1, 1), id(dbs.portal(), 2099, 9, 7));
    ASSERT_NE(id(dbs.business(), 2099, 1, 1), id(dbs.portal(), 2099, 1, 1));
    const QString doPortal = QString::number(id(dbs.portal(), 2099, 9, 7)) + QStringLiteral(" 07/09/2099");
    const QString doNegocio = QString::number(id(dbs.business(), 2099, 12, 25)) + QStringLiteral(" 25/12/2099");

    auto* f = abre<frmFeriados>("frmFeriados");
    ASSERT_EQ(coluna(f->quadro(), 0), (QStringList{"25/12/2099", "07/09/2099", "01/01/2099"}));
    // Moved: in both copies, and nothing else.
    clica(f->quadro(), 2, true);
    ASSERT_TRUE(f->quadro()->modoEdicao());
    EXPECT_EQ(f->txtFeriado->text(), QStringLiteral("01/01/2099"));
    digita(f->txtFeriado, QStringLiteral("02/01/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(linhas(dbs.business()),
              junta({QString::number(id(dbs.business(), 2099, 1, 2)) + QStringLiteral(" 02/01/2099"), doNegocio}));
    EXPECT_EQ(linhas(dbs.portal()),
              junta({doPortal, QString::number(id(dbs.portal(), 2099, 1, 2)) + QStringLiteral(" 02/01/2099")}));

    // Deleted: in both copies, and nothing else.
    ASSERT_EQ(coluna(f->quadro(), 0), (QStringList{"25/12/2099", "07/09/2099", "02/01/2099"}));
    clica(f->quadro(), 2);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma Exclusão de 02/01/2099 ?"));
    EXPECT_EQ(linhas(dbs.business()), junta({doNegocio}));
    EXPECT_EQ(linhas(dbs.portal()), junta({doPortal}));
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"25/12/2099", "07/09/2099"}));

    // The portal's own holiday, deleted: the business copy is not even asked (no audit row).
    const QString auditadas = QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='FERIADOS' AND Comando='DELETE'");
    const long long antes = conta(dbs.business(), auditadas);
    clica(f->quadro(), 1);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_TRUE(linhas(dbs.portal()).empty());
    EXPECT_EQ(linhas(dbs.business()), junta({doNegocio}));
    EXPECT_EQ(conta(dbs.business(), auditadas), antes);
}

TEST_F(ListasReferencia, HolidayPanelTakesTheFocusSavesOnEnterAndCancelsWithoutWriting)
{
    insereFeriado(dbs.business(), 2099, 1, 1);
    insereFeriado(dbs.portal(), 2099, 1, 1);
    auto* f = abre<frmFeriados>("frmFeriados");
    // "Novo Feriado": an empty date box with the focus; Enter there saves.
    botao(f->quadro(), "NOVOFER");
    EXPECT_EQ(QApplication::focusWidget(), f->txtFeriado);
    EXPECT_TRUE(f->txtFeriado->text().isEmpty());
    QTest::keyClicks(f->txtFeriado, QStringLiteral("25/12/2099"));
    QTest::keyClick(f->txtFeriado, Qt::Key_Return);
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"25/12/2099", "01/01/2099"}));
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"01/01/2099", "25/12/2099"}));

    // A double-click shows the row's date selected, ready to be typed over.
    clica(f->quadro(), 1, true);
    ASSERT_TRUE(f->quadro()->painelAberto());
    EXPECT_EQ(f->txtFeriado->selectedText(), QStringLiteral("01/01/2099"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtFeriado);
    // "Cancelar" closes the panel and writes nothing.
    digita(f->txtFeriado, QStringLiteral("02/01/2099"));
    QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_EQ(dias(dbs.business()), (QStringList{"01/01/2099", "25/12/2099"}));
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"01/01/2099", "25/12/2099"}));

    // Esc closes the window, also from the date box.
    botao(f->quadro(), "NOVOFER");
    QTest::keyClick(f->txtFeriado, Qt::Key_Escape);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFeriados")));
}

// A holiday that cannot be checked or stored is told; the panel keeps what was typed, and no copy
// takes it, nor the portal's queue.
TEST_F(ListasReferencia, HolidayThatCannotBeCheckedOrStoredIsToldAndChangesNoCopy)
{
    insereFeriado(dbs.business(), 2099, 1, 1);
    insereFeriado(dbs.portal(), 2099, 1, 1);
    auto* f = abre<frmFeriados>("frmFeriados");
    const QString auditadas = QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='FERIADOS'");
    const auto tenta = [&](const QString& texto) {
        botao(f->quadro(), "NOVOFER");
        digita(f->txtFeriado, texto);
        mensagens::clear();
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!")) << texto.toStdString();
        EXPECT_TRUE(f->quadro()->painelAberto()) << texto.toStdString();
        EXPECT_EQ(f->txtFeriado->text(), texto);
        f->quadro()->fechaPainel();
    };

    // The business copy refuses the row: the portal's is not asked to take it.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("FERIADOS")));
    tenta(QStringLiteral("25/12/2099"));
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), QStringLiteral("DROP TRIGGER recusa"));

    // The business copy cannot be read: the date is not checked, so nothing is written, not even an
    // audit row.
    const long long antes = conta(dbs.business(), auditadas);
    executa(dbs.business(), QStringLiteral("ALTER TABLE FERIADOS RENAME TO FERIADOS_FORA"));
    tenta(QStringLiteral("26/12/2099"));
    executa(dbs.business(), QStringLiteral("ALTER TABLE FERIADOS_FORA RENAME TO FERIADOS"));
    EXPECT_EQ(conta(dbs.business(), auditadas), antes);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" :: frmFeriados :: cmdOk_Click ::  Erro: ")));

    EXPECT_EQ(dias(dbs.business()), QStringList{"01/01/2099"});
    EXPECT_EQ(dias(dbs.portal()), QStringList{"01/01/2099"});
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);

    // Without the business database a deletion is told and changes neither copy.
    clica(f->quadro(), 0);
    const db::ConnectionPtr negocio = cnLocal;
    cnLocal.reset();
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    cnLocal = negocio;
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"01/01/2099"});
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("BuscaFeriados - Erro: ")));
    EXPECT_EQ(dias(dbs.business()), QStringList{"01/01/2099"});
    EXPECT_EQ(dias(dbs.portal()), QStringList{"01/01/2099"});
}

// The portal's copy that cannot be read at the check is only logged: the business copy takes the
// holiday, and the portal's gets it through the queue.
TEST_F(ListasReferencia, HolidayCheckedWithoutThePortalsCopyStillReachesBoth)
{
    insereFeriado(dbs.portal(), 2099, 9, 7);
    auto* f = abre<frmFeriados>("frmFeriados");
    executa(dbs.portal(), QStringLiteral("ALTER TABLE FERIADOS RENAME TO FERIADOS_FORA"));
    botao(f->quadro(), "NOVOFER");
    digita(f->txtFeriado, QStringLiteral("25/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    executa(dbs.portal(), QStringLiteral("ALTER TABLE FERIADOS_FORA RENAME TO FERIADOS"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" :: frmFeriados :: cmdOk_Click ::  Erro: ")));
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_EQ(dias(dbs.business()), QStringList{"25/12/2099"});
    // The portal refused the statement (its table was away): kept for the replay.
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 1);
    bolConectadoWeb = true;
    TransfereSQLWeb();
    EXPECT_EQ(dias(dbs.portal()), (QStringList{"07/09/2099", "25/12/2099"}));
}

// When the installation has no portal, the holidays live in the business copy alone: nothing is
// queued for a portal, whose database (if any) keeps its own rows.
TEST_F(ListasReferencia, AnInstallationWithoutPortalKeepsItsHolidaysInTheBusinessCopyAlone)
{
    lngConfiguracao = 1L << cfgBloqueiaZentrova;
    insereFeriado(dbs.portal(), 2099, 9, 7);
    auto* f = abre<frmFeriados>("frmFeriados");
    EXPECT_TRUE(coluna(f->quadro(), 0).isEmpty());
    botao(f->quadro(), "NOVOFER");
    digita(f->txtFeriado, QStringLiteral("25/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"25/12/2099"});
    EXPECT_EQ(dias(dbs.business()), QStringList{"25/12/2099"});
    clica(f->quadro(), 0, true);
    digita(f->txtFeriado, QStringLiteral("24/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(dias(dbs.business()), QStringList{"24/12/2099"});
    clica(f->quadro(), 0);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_TRUE(dias(dbs.business()).isEmpty());
    EXPECT_EQ(dias(dbs.portal()), QStringList{"07/09/2099"});
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
}

// The portal's queue cannot keep the portal's copy: a holiday in one copy only would never reach the
// other, so neither takes it; the user is told and the panel keeps what was typed.
TEST_F(ListasReferencia, AHolidayWhosePortalCopyCannotBeKeptIsStoredInNeither)
{
    bolConectadoWeb = false;
    auto* f = abre<frmFeriados>("frmFeriados");
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("LogSQL_Web")));
    botao(f->quadro(), "NOVOFER");
    digita(f->txtFeriado, QStringLiteral("25/12/2099"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("A cópia do portal não pôde ser gravada nem guardada para ele: nada foi gravado."));
    EXPECT_TRUE(f->quadro()->painelAberto());
    EXPECT_TRUE(dias(dbs.business()).isEmpty());
    EXPECT_TRUE(dias(dbs.portal()).isEmpty());
}

// The business database refuses to begin or to commit the holiday's transaction: neither copy takes
// it (the portal's, taken at once while it is there, goes back too), nothing is left queued, the user
// reads the refusal and the panel keeps what was typed.
TEST_F(ListasReferencia, AHolidayWhoseTransactionIsRefusedIsToldAndStoredInNeither)
{
    insereFeriado(dbs.business(), 2099, 1, 1);
    insereFeriado(dbs.portal(), 2099, 1, 1);
    auto* f = abre<frmFeriados>("frmFeriados");
    const QString auditadas = QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='FERIADOS'");
    const long long auditadasAntes = conta(dbs.business(), auditadas);
    for (const QString recusado : {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("COMMIT TRANSACTION")}) {
        SCOPED_TRACE(recusado.toStdString());
        bool recusou = false;
        db::StatementObserver anterior;
        anterior = db::setStatementObserver([&](const QString& sql) {
            if (anterior)
                anterior(sql);
            if (!recusou && sql == recusado) {
                recusou = true;
                throw db::DbError(QStringLiteral("transação recusada pelo servidor"), db::errGeneric);
            }
        });
        botao(f->quadro(), "NOVOFER");
        digita(f->txtFeriado, QStringLiteral("25/12/2099"));
        mensagens::clear();
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        db::setStatementObserver(std::move(anterior));
        EXPECT_TRUE(recusou);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
        EXPECT_TRUE(f->quadro()->painelAberto());
        EXPECT_EQ(f->txtFeriado->text(), QStringLiteral("25/12/2099"));
        f->quadro()->fechaPainel();
        EXPECT_EQ(dias(dbs.business()), QStringList{"01/01/2099"});
        EXPECT_EQ(dias(dbs.portal()), QStringList{"01/01/2099"});
        EXPECT_EQ(conta(dbs.business(), auditadas), auditadasAntes);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    }
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("GravaReferencia - Erro: transação recusada pelo servidor")));
}

// ---- economic series --------------------------------------------------------------------------

TEST_F(ListasReferencia, SeriesPanelReadsTheLastSeparatorAsTheDecimalOneAndRefusesTheRest)
{
    auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Séries Econômicas"));
    const struct {
        const char* texto;
        bool aceito;
        double valor;
    } casos[] = {
        {"1.234,56", true, 1234.56}, {"0,5", true, 0.5},    {"-0,21", true, -0.21}, {"2.345,125", true, 2345.125},
        {"1.5", true, 1.5},          {"abc", false, 0},     {"", false, 0},         {"12,3x", false, 0},
        {"1e3", false, 0},           {"12.34,5", false, 0}, {"1,2,3", false, 0},    {"1..5", false, 0},
        // The last "." or "," is the decimal separator: a value typed with a decimal point is not taken
        // for thousands.
        {"1.023", true, 1.023},      {"5.123", true, 5.123}, {"2,345.125", true, 2345.125}, {"1.234.567", true, 1234.567},
    };
    int mes = 1;
    for (const auto& c : casos) {
        botao(f->quadro(), "NOVOFER");
        digita(f->txtDataDado, QStringLiteral("15/%1/2099").arg(mes, 2, 10, QLatin1Char('0')));
        for (QLineEdit* e : {f->txtValorIGPM, f->txtValorIPCA, f->txtValorIPCFIPE, f->txtValorINPC})
            digita(e, QStringLiteral("1"));
        digita(f->txtValorDolar, QString::fromUtf8(c.texto));
        mensagens::clear();
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        const QString sql = QStringLiteral("SELECT DOLAR_COM FROM SERIES_ECONOMICAS WHERE Data_Serie=") + dataSQL(2099, mes, 15);
        auto rs = dbs.business().openRecordset(sql);
        if (c.aceito) {
            ASSERT_FALSE(rs->eof()) << c.texto;
            EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), c.valor) << c.texto;
            EXPECT_FALSE(f->quadro()->painelAberto());
            ++mes;
        } else {
            EXPECT_TRUE(rs->eof()) << c.texto;
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor Dólar Comercial inválido !!!")) << c.texto;
            // The box refused is the one left to type in, its text selected to be typed over.
            EXPECT_EQ(f->focusWidget(), f->txtValorDolar) << c.texto;
            EXPECT_EQ(f->txtValorDolar->selectedText(), QString::fromUtf8(c.texto)) << c.texto;
            EXPECT_TRUE(f->quadro()->painelAberto());
            f->quadro()->fechaPainel();
        }
    }
    // The portal copy follows the business copy.
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM SERIES_ECONOMICAS"), mes - 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL WHERE Tabela='SERIES_ECONOMICAS'"), mes - 1);
}

TEST_F(ListasReferencia, SeriesEditKeepsShownValuesAndRefusesASecondRowOfAMonth)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                           "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 3, 1) + ", 2345.125, 0.5, 5.1, 600.2, -0.21)");
    executa(dbs.portal(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                         "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 3, 1) + ", 2345.125, 0.5, 5.1, 600.2, -0.21)");
    executa(dbs.business(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                           "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 4, 1) + ", 1, 1, 1, 1, 1)");
    auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"01/04/2099", "01/03/2099"}));
    EXPECT_EQ(coluna(f->quadro(), 1).last(), QStringLiteral("2.345,125"));
    EXPECT_EQ(coluna(f->quadro(), 2).last(), QStringLiteral("-0,210"));

    // Edit March and save unchanged: the shown values are read back as they were stored.
    clica(f->quadro(), 1, true);
    ASSERT_TRUE(f->quadro()->painelAberto());
    EXPECT_EQ(f->txtValorIGPM->text(), QStringLiteral("2.345,125"));
    f->txtValorDolar->setText(QStringLiteral("5,2"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    for (db::Connection* c : {&dbs.business(), &dbs.portal()}) {
        auto rs = c->openRecordset(QStringLiteral("SELECT IGPM_FGV, IPCA_IBGE, DOLAR_COM FROM SERIES_ECONOMICAS WHERE Data_Serie=") +
                                   dataSQL(2099, 3, 1));
        ASSERT_FALSE(rs->eof());
        EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), 2345.125);
        EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), -0.21);
        EXPECT_DOUBLE_EQ(rs->field(2).toDouble(), 5.2);
    }

    // A new row in April: refused, April already has one.
    botao(f->quadro(), "NOVOFER");
    digita(f->txtDataDado, QStringLiteral("20/04/2099"));
    for (QLineEdit* e : {f->txtValorIGPM, f->txtValorIPCA, f->txtValorIPCFIPE, f->txtValorINPC, f->txtValorDolar})
        digita(e, QStringLiteral("2"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Já existe uma série cadastrada para 04/2099 (01/04/2099) !!!"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM SERIES_ECONOMICAS"), 2);

    // Cancel, then the list as before; an activation closes an open panel without saving.
    QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(f->quadro()->painelAberto());
    botao(f->quadro(), "NOVOFER");
    f->quadro()->ativacao();
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_TRUE(f->quadro()->ButtonBar1->isEnabled());
}

// Another workstation stores a holiday, or a month's series, between the start of a save and its write
// (as the save begins its transaction): the date is tested in the transaction that writes, so a holiday
// of the same day, or a series of the same month, stored there meanwhile refuses the save as today (the
// message, the panel up with the date to correct, neither copy written); one of another day or month
// lets it go through beside it, in both copies.
TEST_F(ListasReferencia, ADateAnotherWorkstationStoresWhileTheSaveRunsRefusesIt)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* caso;
        bool serie;
        const char* digitado;
        QDate daOutra;
        const char* mensagem; // "" when the save goes through
    } casos[] = {
        {"a holiday, the same day", false, "25/12/2099", QDate(2099, 12, 25), "O feriado de 25/12/2099 já está cadastrado !!!"},
        {"a holiday, another day", false, "26/12/2099", QDate(2099, 12, 27), ""},
        {"a series, the same month", true, "20/05/2099", QDate(2099, 5, 1), "Já existe uma série cadastrada para 05/2099 (01/05/2099) !!!"},
        {"a series, another month", true, "20/06/2099", QDate(2099, 7, 1), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const bool recusa = *c.mensagem;
        const QString tabela = c.serie ? QStringLiteral("SERIES_ECONOMICAS") : QStringLiteral("FERIADOS");
        const QString coluna = c.serie ? QStringLiteral("Data_Serie") : QStringLiteral("DIA");
        const auto linhas = [&](db::Connection& cn) { return conta(cn, QStringLiteral("SELECT COUNT(*) FROM ") + tabela); };
        const long long negocioAntes = linhas(dbs.business()), portalAntes = linhas(dbs.portal());
        const QString daOutra = FormatDateSQL(rt::DataHora(c.daOutra), 2, true);
        QuadroLista* quadro = nullptr;
        QWidget* janela = nullptr;
        QLineEdit* data = nullptr;
        QPushButton* ok = nullptr;
        if (c.serie) {
            auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
            janela = f;
            quadro = f->quadro();
            botao(quadro, "NOVOFER");
            data = f->txtDataDado;
            for (QLineEdit* e : {f->txtValorIGPM, f->txtValorIPCA, f->txtValorIPCFIPE, f->txtValorINPC, f->txtValorDolar})
                digita(e, QStringLiteral("2"));
            ok = f->cmdOk;
        } else {
            auto* f = abre<frmFeriados>("frmFeriados");
            janela = f;
            quadro = f->quadro();
            botao(quadro, "NOVOFER");
            data = f->txtFeriado;
            ok = f->cmdOk;
        }
        digita(data, QString::fromLatin1(c.digitado));
        mensagens::clear();
        GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION")},
                    c.serie ? QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, IPC_FIPE, IPCA_IBGE) "
                                             "VALUES (%1, 1, 1, 1, 1, 1)")
                                  .arg(daOutra)
                            : QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (%1)").arg(daOutra),
                    [&] { QTest::mouseClick(ok, Qt::LeftButton); });
        if (recusa) {
            EXPECT_TRUE(RecusadaCom(janela, QString::fromUtf8(c.mensagem)));
            EXPECT_TRUE(quadro->painelAberto());
            EXPECT_EQ(janela->focusWidget(), data);
            quadro->fechaPainel();
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_FALSE(quadro->painelAberto());
        }
        EXPECT_EQ(linhas(dbs.business()), negocioAntes + (recusa ? 1 : 2));
        EXPECT_EQ(linhas(dbs.portal()), portalAntes + (recusa ? 0 : 1));
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + coluna
                                            + QStringLiteral("=") + daOutra),
                  1);
        Forms::unload(c.serie ? QStringLiteral("frmSeriesEconomicas") : QStringLiteral("frmFeriados"));
    }
}

TEST_F(ListasReferencia, SeriesOfBothCopiesAreListedAndChangedWhereTheyAre)
{
    const auto insere = [](db::Connection& c, int mes, const char* valores) {
        executa(c, QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, IPC_FIPE, "
                                  "IPCA_IBGE) VALUES (") + dataSQL(2099, mes, 1) + ", " + QLatin1String(valores) + ")");
    };
    insere(dbs.business(), 3, "1, 1, 1, 1, 1");
    insere(dbs.portal(), 3, "1, 1, 1, 1, 1");
    insere(dbs.portal(), 5, "5, 5, 5, 5, 5");   // portal copy only
    insere(dbs.portal(), 6, "6, 6, 6, 6, 6");   // portal copy only, left alone
    const auto dolares = [](db::Connection& c) {
        QStringList r;
        for (auto rs = c.openRecordset(QStringLiteral("SELECT Data_Serie, DOLAR_COM FROM SERIES_ECONOMICAS ORDER BY Data_Serie"));
             !rs->eof(); rs->moveNext())
            r << rt::Format(rs->field(0).value().toDateTime(), u"mm/yyyy") + u'=' + rs->field(1).value().toString();
        return r;
    };
    auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"01/06/2099", "01/05/2099", "01/03/2099"}));
    EXPECT_EQ(coluna(f->quadro(), 5)[1], QStringLiteral("5,000"));

    // May, which only the portal's copy holds, edited: there only.
    clica(f->quadro(), 1, true);
    ASSERT_TRUE(f->quadro()->modoEdicao());
    digita(f->txtValorDolar, QStringLiteral("5,5"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(dolares(dbs.portal()), (QStringList{"03/2099=1", "05/2099=5.5", "06/2099=6"}));
    EXPECT_EQ(dolares(dbs.business()), QStringList{"03/2099=1"});

    // March, in both copies, deleted from both.
    clica(f->quadro(), 2);
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_EQ(dolares(dbs.portal()), (QStringList{"05/2099=5.5", "06/2099=6"}));
    EXPECT_EQ(dolares(dbs.business()), QStringList());
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"01/06/2099", "01/05/2099"}));
}

TEST_F(ListasReferencia, SeriesFailedWriteTellsTheUserAndKeepsTheList)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                           "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 3, 1) + ", 1, 1, 1, 1, 1)");
    auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
    clica(f->quadro(), 0);
    // The table is taken away under the window: the delete fails.
    executa(dbs.business(), QStringLiteral("DROP TABLE SERIES_ECONOMICAS"));
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRFER");
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"01/03/2099"});
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
}

// A month's series that cannot be stored is told once and keeps the panel with what was typed: its row
// deleted by another workstation while it was edited, the month's rows that cannot be read, no business
// database. Nothing is written to either copy (the business one holds only the row the other
// workstation deleted, and then nothing).
TEST_F(ListasReferencia, ASeriesThatCannotBeCheckedOrWhoseRowIsGoneIsToldOnceAndKeepsThePanel)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                           "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 3, 1) + ", 1, 1, 1, 1, 1)");
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    enum class Falha { Excluida, Ilegivel, SemBanco };
    const struct {
        const char* caso;
        Falha falha;
        const char* mensagem;
    } casos[] = {
        {"the row deleted meanwhile", Falha::Excluida, "Esta série foi excluída por outro usuário: nada foi gravado."},
        {"the month's rows unreadable", Falha::Ilegivel, "Erro no acesso ao banco de dados !!!"},
        {"no business database", Falha::SemBanco, "Erro no acesso ao banco de dados !!!"},
    };
    const QString todas = QStringLiteral("SELECT * FROM SERIES_ECONOMICAS ORDER BY 1");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString portalAntes = despejo(dbs.portal(), todas);
        auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
        if (c.falha == Falha::Excluida) {
            clica(f->quadro(), 0, true);
            ASSERT_TRUE(f->quadro()->painelAberto());
            f->txtValorDolar->setText(QStringLiteral("5,2"));
            ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM SERIES_ECONOMICAS")));
        } else {
            botao(f->quadro(), "NOVOFER");
            digita(f->txtDataDado, QStringLiteral("20/04/2099"));
            for (QLineEdit* e : {f->txtValorIGPM, f->txtValorIPCA, f->txtValorIPCFIPE, f->txtValorINPC, f->txtValorDolar})
                digita(e, QStringLiteral("2"));
        }
        mensagens::clear();
        {
            // The month's read refused alone: the row itself could still be written.
            std::optional<LeituraNegadaNoComando> negada;
            if (c.falha == Falha::Ilegivel)
                negada.emplace(dbs.business(), QStringLiteral("SERIES_ECONOMICAS WITH (UPDLOCK, HOLDLOCK)"), QStringList{QStringLiteral("SERIES_ECONOMICAS")});
            const db::ConnectionPtr negocio = cnLocal;
            if (c.falha == Falha::SemBanco)
                cnLocal.reset();
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            cnLocal = negocio;
            if (negada)
                EXPECT_TRUE(negada->recusou());
        }
        EXPECT_TRUE(RecusadaCom(f, QString::fromUtf8(c.mensagem))) << logDoDia().toStdString();
        EXPECT_TRUE(f->quadro()->painelAberto());
        // The only row, deleted by the other workstation in the first case: no row since.
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM SERIES_ECONOMICAS"), 0);
        EXPECT_EQ(despejo(dbs.portal(), todas), portalAntes);
        Forms::unload(QStringLiteral("frmSeriesEconomicas"));
    }
}

// A change the check refuses, made in the business transaction, writes neither copy and answers false
// (the caller tells why); one the check lets through is written to both.
TEST_F(ListasReferencia, AChangeItsCheckRefusesWritesNeitherCopy)
{
    const QString sql = QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + dataSQL(2099, 6, 1) + ")";
    bool perguntou = false;
    EXPECT_FALSE(GravaReferencia(sql, sql, QString(), QString::fromUtf8("nada foi gravado"), false, [&](db::Connection& c) {
        perguntou = c.inTransaction();
        return true;
    }));
    EXPECT_TRUE(perguntou);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(dias(dbs.business()).isEmpty());
    EXPECT_TRUE(dias(dbs.portal()).isEmpty());
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(GravaReferencia(sql, sql, QString(), QString::fromUtf8("nada foi gravado"), false, [](db::Connection&) { return false; }));
    EXPECT_EQ(dias(dbs.business()), QStringList{"01/06/2099"});
    EXPECT_EQ(dias(dbs.portal()), QStringList{"01/06/2099"});
}

// ---- contractual parameter names -----------------------------------------------------------

TEST_F(ListasReferencia, ParameterNamesAddedRenamedAndQuoted)
{
    auto* f = abre<frmListaParCont>("frmListaParCont");
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Parâmetros Contratuais"));
    mensagens::onNextModal(QStringLiteral("frmParContratos"), [](QDialog* d) {
        auto* p = qobject_cast<frmParContratos*>(d);
        p->txtNomeParCont->setText(QString::fromUtf8("  Preço d'água  "));
        QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
    });
    botao(f->quadro(), "EDITPARCONT");
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{QString::fromUtf8("Preço d'água")});

    mensagens::onNextModal(QStringLiteral("frmParContratos"), [](QDialog* d) {
        auto* p = qobject_cast<frmParContratos*>(d);
        EXPECT_EQ(p->txtNomeParCont->text(), QString::fromUtf8("Preço d'água"));
        p->txtNomeParCont->setText(QStringLiteral("Sazonalidade"));
        QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
    });
    clica(f->quadro(), 0, true);
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"Sazonalidade"});
    EXPECT_FALSE(VerificaFormCarregado(QStringLiteral("frmParContratos")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL WHERE Tabela='CCEE_LISTA_PAR_CONTRATUAIS'"), 2);
}

// A name renamed in its dialog after another workstation deleted the parameter is not told saved, and
// nothing comes back; the neighbour keeps its name.
// A series opened and saved without a change writes nothing (not even an audit row) and closes the
// panel; a change of one index writes that index only.
TEST_F(ListasReferencia, SeriesEditWritesOnlyWhatTheUserChanged)
{
    executa(dbs.business(), QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, IGPM_FGV, INPC_IBGE, DOLAR_COM, "
                                           "IPC_FIPE, IPCA_IBGE) VALUES (") + dataSQL(2099, 3, 1) + ", 1.5, 0.5, 5.1, 600.2, 0.21)");
    auto* f = abre<frmSeriesEconomicas>("frmSeriesEconomicas");
    const QString auditadas = QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='SERIES_ECONOMICAS'");
    const long long antes = conta(dbs.business(), auditadas);
    clica(f->quadro(), 0, true);
    ASSERT_TRUE(f->quadro()->painelAberto());
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_EQ(conta(dbs.business(), auditadas), antes);
    // Another workstation corrects the IPCA; this one the INPC.
    clica(f->quadro(), 0, true);
    executa(dbs.business(), QStringLiteral("UPDATE SERIES_ECONOMICAS SET IPCA_IBGE=0.83"));
    digita(f->txtValorINPC, QStringLiteral("0,6"));
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(f->quadro()->painelAberto());
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT INPC_IBGE, IPCA_IBGE FROM SERIES_ECONOMICAS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), 0.6);
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), 0.83);
}

TEST_F(ListasReferencia, AParameterRenamedAfterItWasDeletedMeanwhileIsToldGone)
{
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Flexibilidade')");
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Sazonalidade')");
    auto* f = abre<frmListaParCont>("frmListaParCont");
    mensagens::onNextModal(QStringLiteral("frmParContratos"), [&](QDialog* d) {
        auto* p = qobject_cast<frmParContratos*>(d);
        executa(dbs.business(), "DELETE FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE NomeParametro='Flexibilidade'");
        p->txtNomeParCont->setText(QStringLiteral("Modulação"));
        QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
    });
    clica(f->quadro(), 0, true);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este parâmetro contratual foi excluído por outro usuário: nada foi gravado."));
    EXPECT_FALSE(VerificaFormCarregado(QStringLiteral("frmParContratos")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE NomeParametro='Sazonalidade'"), 1);
}

// A parameter whose row cannot be read when it is opened: its dialog does not open, the user is told
// why, and no name changes.
TEST_F(ListasReferencia, AParameterThatCannotBeReadIsNotOpenedAndTheUserIsTold)
{
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Flexibilidade')");
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Sazonalidade')");
    auto* f = abre<frmListaParCont>("frmListaParCont");
    bool abriu = false;
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmParContratos"), [&](QDialog* d) {
        abriu = true;
        qobject_cast<frmParContratos*>(d)->txtNomeParCont->setText(QString::fromUtf8("Modulação"));
        QTest::mouseClick(qobject_cast<frmParContratos*>(d)->cmdSalvar, Qt::LeftButton);
    });
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("WHERE IDParContrato="), {QStringLiteral("CCEE_LISTA_PAR_CONTRATUAIS")});
        clica(f->quadro(), 0, true);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o parâmetro contratual do banco de dados: ele não foi aberto."));
    EXPECT_FALSE(VerificaFormCarregado(QStringLiteral("frmParContratos")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS WHERE NomeParametro IN ('Flexibilidade', 'Sazonalidade')"), 2);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS"), 2);
    mensagens::clear();
}

// A holiday edited or deleted after another workstation deleted it: told, nothing written to either
// copy, the list read again; the other holiday stays.
TEST_F(ListasReferencia, AHolidayDeletedMeanwhileIsToldAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        bool exclui;
        const char* aviso;
    };
    const Caso casos[] = {
        {"edited", false, "Este feriado foi excluído por outro usuário: nada foi gravado."},
        {"deleted", true, "Este feriado já foi excluído por outro usuário: a lista foi atualizada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(dbs.business(), "DELETE FROM FERIADOS");
        insereFeriado(dbs.business(), 2099, 4, 21);
        insereFeriado(dbs.business(), 2099, 5, 1);
        auto* f = abre<frmFeriados>("frmFeriados");
        // Newest first: 21/04 is the second row.
        clica(f->quadro(), 1, !c.exclui);
        executa(dbs.business(), QStringLiteral("DELETE FROM FERIADOS WHERE DIA=") + dataSQL(2099, 4, 21));
        mensagens::clear();
        if (c.exclui) {
            mensagens::queueAnswer(vbYes);
            botao(f->quadro(), "EXCLUIRFER");
        } else {
            digita(f->txtFeriado, QStringLiteral("22/04/2099"));
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        }
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(dias(dbs.business()), QStringList{"01/05/2099"});
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
        Forms::unload(QStringLiteral("frmFeriados"));
    }
}

TEST_F(ListasReferencia, ParameterDeletionTakesItsContractParametersOrNothing)
{
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Flexibilidade')");
    executa(dbs.business(), "INSERT INTO CCEE_LISTA_PAR_CONTRATUAIS (NomeParametro) VALUES ('Sazonalidade')");
    for (int cod : {1, 1, 2})
        executa(dbs.business(), QStringLiteral("INSERT INTO CCEE_CONTRATOS_PARAMETROS (Codigo_Parametro) VALUES (%1)").arg(cod));
    auto* f = abre<frmListaParCont>("frmListaParCont");

    // Nothing chosen yet.
    botao(f->quadro(), "EXCLUIRPROD");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" É necessário selecionar um parâmetro da lista. "));

    // No: nothing goes.
    clica(f->quadro(), 0);
    mensagens::queueAnswer(vbNo);
    botao(f->quadro(), "EXCLUIRPROD");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma exclusão do parâmetro (Flexibilidade)  ?"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_CONTRATOS_PARAMETROS"), 3);

    // The second delete fails (its table is gone): the name stays too.
    executa(dbs.business(), "ALTER TABLE CCEE_CONTRATOS_PARAMETROS RENAME TO PARAMETROS_FORA");
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRPROD");
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_LISTA_PAR_CONTRATUAIS"), 2);
    EXPECT_EQ(coluna(f->quadro(), 0), (QStringList{"Flexibilidade", "Sazonalidade"}));

    // Yes with both tables: the name and its two contract parameters.
    executa(dbs.business(), "ALTER TABLE PARAMETROS_FORA RENAME TO CCEE_CONTRATOS_PARAMETROS");
    mensagens::queueAnswer(vbYes);
    botao(f->quadro(), "EXCLUIRPROD");
    EXPECT_EQ(coluna(f->quadro(), 0), QStringList{"Sazonalidade"});
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_CONTRATOS_PARAMETROS"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CCEE_CONTRATOS_PARAMETROS WHERE Codigo_Parametro=2"), 1);
}

} // namespace
