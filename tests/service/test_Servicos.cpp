// Service orders: numbering, code fillers, comments, the order list and the statistics.
#include "AuxiliaresDeTeste.h"
#include "ConsultaFeita.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/charts/QuadroGrafico.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "service/frmSATs.h"
#include "service/frmStatSATs.h"
#include "service/modComentarios.h"
#include "service/modServicos.h"

#include <QCheckBox>
#include <QProcess>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {


class Servicos : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("suporte");
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmSATs"));
        Forms::unload(QStringLiteral("frmStatSATs"));
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    void executa(const QString& sql)
    {
        dbs.business().clearErrors();
        ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString() << sql.toStdString();
    }
    long long conta(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? -1 : rs->field(0).toLong();
    }
    // One order; returns nothing, ids follow insertion order from 1.
    void ordem(long numero, long empresa, const QDateTime& evento, int tipo, int status, long responsavel,
               const QDateTime& solucao = D(1900, 1, 1), double valor = 0)
    {
        executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, TIPO_EVENTO, STATUS, "
                               "ID_RESPONSAVEL, DATA_SOLUCAO, VALOR, PRIORIDADE) VALUES (%1, %2, ")
                    .arg(numero)
                    .arg(empresa) +
                FormatDateSQL(evento, 2) + QStringLiteral(", %1, %2, %3, ").arg(tipo).arg(status).arg(responsavel) +
                FormatDateSQL(solucao, 2) + QStringLiteral(", ") + DblToStr(valor) + QStringLiteral(", 5)"));
    }
    TestDatabases dbs;
    GuardaEstado estado;
};

TEST_F(Servicos, NumbersFollowTheHighestAndAreNeverGivenTwice)
{
    EXPECT_EQ(BuscaNumProxSAT(), 1);
    ordem(1, 1, D(2024, 1, 1), 0, 0, 0);
    ordem(2, 1, D(2024, 1, 1), 0, 0, 0);
    ordem(7, 1, D(2024, 1, 1), 0, 0, 0);
    EXPECT_EQ(BuscaNumProxSAT(), 8);
    // Reserved but not yet saved: the next save gets another number.
    EXPECT_EQ(BuscaNumProxSAT(), 9);
    executa(QStringLiteral("DELETE FROM QVR_SERVICOS WHERE NUMERO=7"));
    EXPECT_EQ(BuscaNumProxSAT(), 10);

    // Without a database no number is made up.
    auto guardado = cnLocal;
    cnLocal.reset();
    EXPECT_EQ(BuscaNumProxSAT(), 0);
    cnLocal = guardado;
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaNumProxSAT - Erro: ")));
}

TEST_F(Servicos, ALockedDatabaseIsWaitedForAndTheSameNumberTriedAgain)
{
    ordem(7, 1, D(2024, 1, 1), 0, 0, 0);
    const QByteArray arquivo = (dbs.folder() + QStringLiteral("/business.db")).toUtf8();
    // The program gives up waiting for a lock after one second here (thirty by default).
    dbs.business().setCommandTimeout(1);
    auto falhas = [&] { return logDoDia().count(QStringLiteral("BuscaNumProxSAT - Erro: ")); };

    // Another workstation holds the database's write lock until a reservation has failed on it.
    std::promise<void> travou;
    std::thread outra([&] {
        sqlite3* h = nullptr;
        sqlite3_open(arquivo.constData(), &h);
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        travou.set_value();
        // Bounded, so that a reservation that never logs its failure ends the test instead of hanging it.
        for (int i = 0; i < 3000 && falhas() == 0; ++i)
            QThread::msleep(10);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    });
    travou.get_future().wait();
    EXPECT_EQ(BuscaNumProxSAT(), 8);   // the same number again, not the next one
    outra.join();
    EXPECT_GE(falhas(), 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("locked"))) << logDoDia().toStdString();

    // Held for good: no number, after the stated number of waits, each logged.
    const int antes = falhas();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(arquivo.constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(BuscaNumProxSAT(), 0);
    EXPECT_EQ(falhas() - antes, kEsperasNumeroSAT + 1);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    EXPECT_EQ(BuscaNumProxSAT(), 9);

    // A refusal that is no clash (the number is not reserved) is waited on as well, never taken for a
    // number another save holds: it is tried again after growing pauses, then no number.
    ASSERT_EQ(sqlite3_exec(h, "CREATE TRIGGER recusa BEFORE INSERT ON QVR_NUMEROS_SAT WHEN NEW.NUMERO=10 "
                              "BEGIN SELECT RAISE(ABORT, 'recusado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int recusas = falhas();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(BuscaNumProxSAT(), 0);
    EXPECT_GE(relogio.elapsed(), 1200);   // 200 + 400 + 600 ms of pauses at least
    EXPECT_EQ(falhas() - recusas, kEsperasNumeroSAT + 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("recusado")));
    ASSERT_EQ(sqlite3_exec(h, "DROP TRIGGER recusa", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
    EXPECT_EQ(BuscaNumProxSAT(), 10);
    dbs.business().setCommandTimeout(30);
}

const char* kPastaReserva = "GX_RESERVA_SAT_PASTA";

// Run by the test below in a child process: waits for the word to start, then reserves 40 order
// numbers one after the other and prints each.
TEST(ServicosFilho, DISABLED_ReservaNumeros)
{
    const QString pasta = qEnvironmentVariable(kPastaReserva);
    if (pasta.isEmpty())
        GTEST_SKIP();
    auto c = std::make_shared<db::Connection>();
    ASSERT_TRUE(c->open(QStringLiteral("Provider=SQLOLEDB.1;User ID=sa;Password=x;Initial Catalog=business;Data Source=") + pasta));
    cnLocal = c;
    intTipoBanco = tbSQLServer;
    fputs("pronto\n", stdout);
    fflush(stdout);
    char linha[16] = {};
    if (!fgets(linha, sizeof linha, stdin))
        return;
    for (int i = 0; i < 40; ++i)
        printf("n=%ld\n", BuscaNumProxSAT());
    fflush(stdout);
}

TEST_F(Servicos, FourWorkstationsReservingAtOnceGetDistinctNumbers)
{
    ordem(7, 1, D(2024, 1, 1), 0, 0, 0);
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPastaReserva), dbs.folder());
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=ServicosFilho.DISABLED_ReservaNumeros"});
        ASSERT_TRUE(p->waitForStarted());
        filhos.push_back(std::move(p));
    }
    // All four open their database first; then they start together.
    std::vector<QByteArray> saidas(filhos.size());
    for (size_t i = 0; i < filhos.size(); ++i) {
        while (!saidas[i].contains("pronto") && filhos[i]->state() == QProcess::Running) {
            filhos[i]->waitForReadyRead(100);
            saidas[i] += filhos[i]->readAllStandardOutput();
        }
        ASSERT_TRUE(saidas[i].contains("pronto")) << saidas[i].toStdString();
    }
    for (auto& p : filhos)
        p->write("vai\n");
    QList<long> numeros;
    for (size_t i = 0; i < filhos.size(); ++i) {
        // A cap against a hang only, far beyond any run.
        ASSERT_TRUE(filhos[i]->waitForFinished(600000));
        saidas[i] += filhos[i]->readAllStandardOutput();
        for (const QByteArray& l : saidas[i].split('\n'))
            if (l.startsWith("n="))
                numeros << l.mid(2).toLong();
    }
    ASSERT_EQ(numeros.size(), 160);
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros.first(), 8);
    EXPECT_EQ(numeros.last(), 167);   // distinct, none 0, no gap
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_SAT")), 160);
}

TEST_F(Servicos, CodeFillers)
{
    QWidget form;
    auto* status = new QComboBox(&form);
    status->setObjectName(QStringLiteral("cboStatus"));
    auto* evento = new QComboBox(&form);
    evento->setObjectName(QStringLiteral("cboEvento"));
    PreencheCboStatus(&form);
    ASSERT_EQ(status->count(), 4);
    EXPECT_EQ(status->itemText(0), QString::fromUtf8("Pendência Quorvane"));
    EXPECT_EQ(status->itemData(2).toInt(), soAtendido);
    PreencheCboEvento(&form, false);
    EXPECT_EQ(evento->count(), 6);
    PreencheCboEvento(&form, true);
    ASSERT_EQ(evento->count(), 8);
    EXPECT_EQ(evento->itemText(eoUsoSobressalente), QStringLiteral("Uso de Sobressalente"));
}

TEST_F(Servicos, CommentsNewestFirstSignedAndQuoted)
{
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_SERVICOS"), 5, QStringLiteral("   ")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), 0);
    EXPECT_TRUE(IncluiComentario(QStringLiteral(" QVR_SERVICOS "), 5, QStringLiteral(" gateway trocado ")));
    executa(QStringLiteral("UPDATE QVR_COMENTARIOS SET DATA=") + FormatDateSQL(D(2024, 3, 5, 14, 7), 2));
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_SERVICOS"), 5, QStringLiteral("cliente d'Ávila ligou")));
    executa(QStringLiteral("UPDATE QVR_COMENTARIOS SET DATA=") + FormatDateSQL(D(2024, 3, 6, 9, 30), 2) +
            QStringLiteral(" WHERE TEXTO LIKE 'cliente%'"));
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_OFERTAS"), 5, QStringLiteral("outra tabela")));

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS WHERE USUARIO='SUPORTE'")), 3);
    const QString novo = QString::fromUtf8("06/03/24 09:30 SUPORTE: cliente d'Ávila ligou");
    const QString velho = QStringLiteral("05/03/24 14:07 SUPORTE: gateway trocado");
    EXPECT_EQ(BuscaUltimoComentario(QStringLiteral("QVR_SERVICOS"), 5, ConsultaFeita()), novo);
    QString texto;
    BuscaComentarios(texto, QStringLiteral("QVR_SERVICOS"), 5);
    EXPECT_EQ(texto, novo + QStringLiteral("\r\n") + velho);
    QString comSolucao = QStringLiteral("Trocado o cabo ");
    BuscaComentarios(comSolucao, QStringLiteral("QVR_SERVICOS"), 5);
    EXPECT_EQ(comSolucao, QStringLiteral("Trocado o cabo\r\n") + novo + QStringLiteral("\r\n") + velho);
    QPlainTextEdit caixa(QStringLiteral("antes"));
    MostraComentarios(&caixa, QStringLiteral("QVR_SERVICOS"), 0);
    EXPECT_TRUE(caixa.toPlainText().isEmpty());
    EXPECT_EQ(BuscaUltimoComentario(QStringLiteral("QVR_SERVICOS"), 6, ConsultaFeita()), QString());
}

// Two comments written a second apart within one minute: the second one is the newest, for the last
// comment and for the whole list.
TEST_F(Servicos, CommentsOfOneMinuteKeepTheSecondTheyWereWritten)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return rt::Now().time().second() < 58; }, 3000));
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_SERVICOS"), 5, QStringLiteral("primeiro")));
    QTest::qWait(1100);
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_SERVICOS"), 5, QStringLiteral("segundo")));
    auto escrito = [&](const char* texto) {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT DATA FROM QVR_COMENTARIOS WHERE TEXTO='") + QLatin1String(texto) + u'\'')
            ->field(0)
            .toDateTime();
    };
    EXPECT_GE(escrito("primeiro").secsTo(escrito("segundo")), 1);
    EXPECT_TRUE(BuscaUltimoComentario(QStringLiteral("QVR_SERVICOS"), 5, ConsultaFeita()).endsWith(QStringLiteral("SUPORTE: segundo")));
    QString texto;
    BuscaComentarios(texto, QStringLiteral("QVR_SERVICOS"), 5);
    EXPECT_TRUE(texto.indexOf(QStringLiteral("segundo")) < texto.indexOf(QStringLiteral("primeiro"))) << texto.toStdString();
}

TEST_F(Servicos, ListSearchesAsOneTableOfCriteria)
{
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Beta SA', 'Beta')"));
    ordem(10, 1, D(2024, 1, 3), 0, 0, 4);   // id 1
    ordem(11, 2, D(2024, 1, 1), 1, 0, 5);   // id 2
    ordem(12, 1, D(2024, 1, 2), 1, 2, 4, D(2024, 1, 5), 150.5);   // id 3
    ordem(13, 2, D(2024, 1, 4), 6, 3, 4);   // id 4

    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<long>(0));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // General mode, first activation: nothing searched yet.
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QString::fromUtf8("Ordens de Serviço"));
    EXPECT_EQ(f->cboEvento->currentText(), QStringLiteral("-- Todos --"));
    EXPECT_EQ(f->cboEvento->count(), 9);

    const struct {
        const char* numero;
        int evento, status;  // combo index; -1 = "-- Todos --"
        const char* responsavel;  // "" = all
        QList<long> ids;
    } casos[] = {
        {"", -1, 0, "", {2, 1}},            // default: status 0, oldest event first
        {"", -1, -1, "", {2, 3, 1, 4}},
        {"", 1, -1, "", {2, 3}},
        {"", -1, 2, "", {3}},
        {"", -1, -1, "ANA", {3, 1, 4}},
        {"13", 0, 0, "BRUNO", {4}},        // the number overrides every filter
        {"0", -1, 3, "", {4}},
        {"abc", 6, -1, "", {4}},
    };
    executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS) VALUES (4, 'ANA', 1)"));
    executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS) VALUES (5, 'BRUNO', 1)"));
    Forms::unload(QStringLiteral("frmSATs"));
    f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (const auto& c : casos) {
        f->txtNumero->setText(QString::fromUtf8(c.numero));
        f->cboEvento->setCurrentIndex(c.evento < 0 ? f->cboEvento->count() - 1 : c.evento);
        f->cboStatus->setCurrentIndex(c.status < 0 ? f->cboStatus->count() - 1 : c.status);
        f->cboAutor->setCurrentIndex(*c.responsavel ? f->cboAutor->findText(QString::fromUtf8(c.responsavel))
                                                    : f->cboAutor->count() - 1);
        QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
        QList<long> ids;
        for (const auto& l : f->linhas())
            ids << l.ID_SAT;
        EXPECT_EQ(ids, c.ids) << c.numero << " " << c.evento << " " << c.status << " " << c.responsavel;
        EXPECT_EQ(f->quadro()->lblTitulo->text(),
                  QString::fromUtf8("Ordens de Serviço (%1) - R$ %2")
                      .arg(c.ids.size())
                      .arg(c.ids.contains(3) ? QStringLiteral("150,50") : QStringLiteral("0,00")));
    }
    // Cells: number, date, trade name, list texts of the codes.
    f->txtNumero->clear();
    f->cboStatus->setCurrentIndex(f->cboStatus->count() - 1);
    f->cboAutor->setCurrentIndex(f->cboAutor->count() - 1);
    f->cboEvento->setCurrentIndex(f->cboEvento->count() - 1);
    QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
    auto* m = f->quadro()->GridEX1->modelo();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("11"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("01/01/2024 00:00"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Beta"));
    EXPECT_EQ(m->index(3, 3).data().toString(), QStringLiteral("Troca de Gateway"));
    EXPECT_EQ(m->index(3, 4).data().toString(), QStringLiteral("Pendencia Suporte"));

    // Company mode: every order of the company, whatever the status.
    Forms::unload(QStringLiteral("frmSATs"));
    f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QList<long> ids;
    for (const auto& l : f->linhas())
        ids << l.ID_SAT;
    EXPECT_EQ(ids, (QList<long>{3, 1}));
    EXPECT_FALSE(f->frmSelecao->isVisible());
    EXPECT_EQ(f->lblNomeEmpresa->text(), QStringLiteral("Alfa Ltda"));
}

// The number box finds the order whose number was typed, thousands grouped as users write them, and
// never another one: a number with decimals is no order's number.
TEST_F(Servicos, TheNumberTypedFindsThatOrderOnly)
{
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    ordem(1, 1, D(2024, 1, 1), 0, 0, 0);      // id 1
    ordem(1500, 1, D(2024, 1, 2), 0, 0, 0);   // id 2
    ordem(12, 1, D(2024, 1, 3), 0, 0, 0);     // id 3
    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<long>(0));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const struct {
        const char* numero;
        QList<long> ids;
    } casos[] = {
        {"1500", {2}}, {"1.500", {2}}, {" 1.500 ", {2}}, {"1", {1}}, {"12abc", {3}}, {"1.5", {}}, {"1,50", {}},
    };
    for (const auto& c : casos) {
        f->txtNumero->setText(QString::fromUtf8(c.numero));
        QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
        QList<long> ids;
        for (const auto& l : f->linhas())
            ids << l.ID_SAT;
        EXPECT_EQ(ids, c.ids) << c.numero;
    }
}

TEST_F(Servicos, DeleteReleasesTheGatewaysAndCommentsShowForTheRow)
{
    ordem(20, 1, D(2024, 2, 1), 0, 0, 0);
    ordem(21, 1, D(2024, 2, 2), 0, 0, 0);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (SERIALNUMBER, ID_SAT) VALUES (555, 2)")));
    EXPECT_TRUE(IncluiComentario(QStringLiteral("QVR_SERVICOS"), 2, QStringLiteral("aguardando gateway")));
    strEmailGerencia = QStringLiteral("chefe@qvr.com");
    strEmailUsuario = QStringLiteral("chefe@qvr.com");
    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->chkOBS->setChecked(true);
    QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 2);
    EXPECT_TRUE(f->linhas().at(1).ultimoRelato.endsWith(QStringLiteral("SUPORTE: aguardando gateway")));

    QTableView* v = f->quadro()->GridEX1->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    EXPECT_TRUE(f->txtSolucao->toPlainText().endsWith(QStringLiteral("SUPORTE: aguardando gateway")));
    ASSERT_TRUE(f->cmdExcluir->isEnabled());
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja excluir Ordem de Serviço n. 21 ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")), 1);
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT ID_SAT FROM CONTROLLERS WHERE SERIALNUMBER=555"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 0);
    EXPECT_EQ(f->linhas().size(), 1);
}

// A deletion that does not happen (the database refuses the order's row or the note of the portal's
// share, or the connection is gone) is told as a failure, logged, and leaves every order and gateway
// as it was; the same deletion then goes through touching only its own rows, and an order another
// workstation deleted meanwhile is told, its gateways left as they stand.
TEST_F(Servicos, ADeleteThatDoesNotHappenIsToldAsAFailureAndTouchesNothing)
{
    ordem(20, 1, D(2024, 2, 1), 0, 0, 0);
    ordem(21, 1, D(2024, 2, 2), 0, 0, 0);
    ordem(22, 1, D(2024, 2, 3), 0, 0, 0);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (SERIALNUMBER, ID_SAT) VALUES (555, 2)")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (SERIALNUMBER, ID_SAT) VALUES (556, 3)")));
    auto estado = [&] {
        QStringList s;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ID_SAT, NUMERO, STATUS FROM QVR_SERVICOS ORDER BY ID_SAT"));
        for (; !rs->eof(); rs->moveNext())
            s << rs->field(0).toString() + u'/' + rs->field(1).toString() + u'/' + rs->field(2).toString();
        rs.reset();
        auto p = dbs.portal().openRecordset(QStringLiteral("SELECT SERIALNUMBER, ID_SAT FROM CONTROLLERS ORDER BY SERIALNUMBER"));
        for (; !p->eof(); p->moveNext())
            s << p->field(0).toString() + u':' + p->field(1).toString();
        return s.join(u' ');
    };
    const QString antes = estado();
    ASSERT_EQ(antes, QStringLiteral("1/20/0 2/21/0 3/22/0 555:2 556:3"));
    strEmailGerencia = QStringLiteral("chefe@qvr.com");
    strEmailUsuario = QStringLiteral("chefe@qvr.com");

    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 3);
    // Picks the order of that id in the list (the first row too) and asks for its deletion.
    auto exclui = [&](long idSat) {
        int linha = -1;
        for (int i = 0; i < f->linhas().size(); ++i)
            if (f->linhas().at(i).ID_SAT == idSat)
                linha = i;
        ASSERT_GE(linha, 0);
        QTableView* v = f->quadro()->GridEX1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
        ASSERT_TRUE(f->cmdExcluir->isEnabled());
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    };
    auto ditas = [] {
        QStringList l;
        for (const auto& m : mensagens::shown())
            l << m.prompt;
        return l;
    };
    // Rules of the database's own (as a server's trigger or permission would refuse).
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
    auto sqlite = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    const QString pergunta = QString::fromUtf8("Deseja excluir Ordem de Serviço n. 21 ?");
    const QString falhou = QString::fromUtf8("A Ordem de Serviço não foi excluída.");
    const QString linhaLog = QStringLiteral("frmSATs.cmdExcluir_Click - Erro: ");
    const struct {
        const char* caso;
        const char* gatilho;
        QStringList ditas;
    } casos[] = {
        {"the order's row refused", "CREATE TRIGGER recusa BEFORE DELETE ON QVR_SERVICOS BEGIN SELECT RAISE(ABORT, 'recusada'); END",
         {pergunta, QStringLiteral("Erro no acesso ao banco de dados !!!"), falhou}},
        {"the portal's share not noted", "CREATE TRIGGER recusa BEFORE INSERT ON LOGSQL_WEB BEGIN SELECT RAISE(ABORT, 'recusada'); END",
         {pergunta, falhou}},
        {"no connection", nullptr, {pergunta, falhou}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qsizetype logAntes = logDoDia().count(linhaLog);
        db::ConnectionPtr guardada;
        if (c.gatilho)
            sqlite(c.gatilho);
        else
            guardada = std::exchange(cnLocal, nullptr);
        exclui(2);
        if (c.gatilho)
            sqlite("DROP TRIGGER recusa");
        else
            cnLocal = guardada;
        EXPECT_EQ(ditas(), c.ditas);
        EXPECT_EQ(logDoDia().count(linhaLog), logAntes + 1);
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB")), 0);
        // The list still offers the order that was not deleted.
        EXPECT_EQ(f->linhas().size(), 3);
    }
    sqlite3_close(arquivo);

    // Accepted, the deletion takes its order and frees its own gateway only.
    exclui(2);
    EXPECT_EQ(ditas(), QStringList{pergunta});
    EXPECT_EQ(estado(), QStringLiteral("1/20/0 3/22/0 555:0 556:3"));
    EXPECT_EQ(f->linhas().size(), 2);

    // Deleted by another workstation after the list was read (the list's first row): told, and the
    // gateways are left as they stand.
    ASSERT_EQ(f->linhas().at(0).ID_SAT, 1);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_SERVICOS WHERE ID_SAT=1")));
    exclui(1);
    EXPECT_EQ(ditas(), (QStringList{QString::fromUtf8("Deseja excluir Ordem de Serviço n. 20 ?"),
                                    QString::fromUtf8("Esta Ordem de Serviço foi excluída por outro usuário: nada foi excluído.")}));
    EXPECT_EQ(estado(), QStringLiteral("3/22/0 555:0 556:3"));
    // The list is read again: the order gone is no longer offered.
    EXPECT_EQ(f->linhas().size(), 1);
}

TEST_F(Servicos, TwentyThousandOrdersListWithTheirComments)
{
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    dbs.business().beginTrans();
    for (int i = 1; i <= 20000; ++i) {
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, DATA_EVENTO, STATUS, TIPO_EVENTO) "
                                              "VALUES (%1, 1, '2024-01-01 10:00:00', 0, 0)")
                                   .arg(i)));
        if (i % 2 == 0)
            EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_COMENTARIOS (TABELA, IDTABELA, USUARIO, DATA, TEXTO) "
                                                  "VALUES ('QVR_SERVICOS', %1, 'ANA', '2024-01-02 10:00:00', 'ok')")
                                       .arg(i)));
    }
    dbs.business().commitTrans();
    auto* f = Forms::get<frmSATs>(QStringLiteral("frmSATs"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->chkOBS->setChecked(true);
    // How fast the list comes is measured by bench/bench_servicos.
    QTest::mouseClick(f->cmdBuscaSATs, Qt::LeftButton);
    EXPECT_EQ(f->linhas().size(), 20000);
    EXPECT_EQ(f->linhas().at(1).ultimoRelato, QStringLiteral("02/01/24 10:00 ANA: ok"));
}

TEST_F(Servicos, StatisticsCountSolvedOrdersPerDayWithinTheMonth)
{
    ordem(1, 1, D(2024, 5, 31, 23), 0, 2, 0, D(2024, 6, 1, 0, 0));      // day 1, 1 day
    ordem(2, 1, D(2024, 6, 1, 8), 0, 2, 0, D(2024, 6, 1, 17));          // day 1, 0 days
    ordem(3, 1, D(2024, 6, 10, 23), 0, 2, 0, D(2024, 6, 14, 1));        // day 14, 4 days
    ordem(4, 1, D(2024, 6, 20), 0, 2, 0, D(2024, 7, 1, 0, 0));          // next month
    ordem(5, 1, D(2024, 5, 20), 0, 2, 0, D(2024, 5, 31, 23, 59));       // month before
    auto* f = Forms::get<frmStatSATs>(QStringLiteral("frmStatSATs"));
    f->DefinePeriodo(D(2024, 6, 15));
    ASSERT_EQ(f->dias().size(), 31);
    EXPECT_EQ(f->dias().at(0).numero, 2);
    EXPECT_FLOAT_EQ(f->dias().at(0).media, 0.5f);
    EXPECT_EQ(f->dias().at(13).numero, 1);
    EXPECT_FLOAT_EQ(f->dias().at(13).media, 4);
    float total = 0;
    for (const auto& d : f->dias())
        total += d.numero;
    EXPECT_EQ(total, 3);
    GraficoPeriodo* g = f->quadro()->Chart2D1;
    EXPECT_EQ(g->janela(), 30);
    EXPECT_EQ(g->tabela().at(0).at(0), 2);
    EXPECT_EQ(g->rotulosEixoX().first(), QStringLiteral("01/06"));
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("SATs atendidas (jun/24) = 3"));
    f->quadro()->cboIndicador->setCurrentIndex(1);
    f->Desenha();
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Prazo de Atendimento (jun/24) = 1,7"));
    EXPECT_FLOAT_EQ(g->tabela().at(0).at(13), 4);

    // An empty month: zeros, and the mean over no order is 0.
    f->DefinePeriodo(D(2024, 2, 1));
    EXPECT_EQ(g->janela(), 29);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Prazo de Atendimento (fev/24) = 0,0"));

    // Months move within the last year up to the current one.
    const QDate hoje = QDate::currentDate();
    f->DefinePeriodo(rt::DataHora(hoje));
    f->pctProximo_Click();
    EXPECT_EQ(f->inicio().date(), QDate(hoje.year(), hoje.month(), 1));
    f->pctAnterior_Click();
    EXPECT_EQ(f->inicio().date(), QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
    for (int i = 0; i < 14; ++i)
        f->pctAnterior_Click();
    EXPECT_GE(f->inicio(), rt::Now().addYears(-1));
}

} // namespace
