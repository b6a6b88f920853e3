#include "core/forms/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmAguarde.h"
#include "core/forms/modAguarde.h"
#include "CaixaEmTransacao.h"
#include "core/forms/modFormularios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

frmAguarde* caixa() { return qobject_cast<frmAguarde*>(Forms::find("frmAguarde")); }

class frmOrdemServicoTeste : public Form {
public:
    frmOrdemServicoTeste() : Form(QStringLiteral("frmOrdemServico"))
    {
        lblAndamento = new QLabel(this);
        lblAndamento->setObjectName(QStringLiteral("lblAndamento"));
    }
    QLabel* lblAndamento;
};

// A window that counts its paintings.
class Pintada : public QWidget {
public:
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++pinturas; }
};

class Aguarde : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        bolCancelaBusca = false;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bolCancelaBusca = false;
    }
};

} // namespace

TEST_F(Aguarde, ShowsTrimmedTextAndTheExitButtonAsAsked)
{
    struct Caso {
        QString texto;
        bool sair;
        QString mostrado;
    };
    const Caso casos[] = {
        {"", false, "Buscando dados solicitados..."},
        {"    ", true, "Buscando dados solicitados..."},
        {"  Lendo gateways  ", true, "Lendo gateways"},
        {"Conectando...", false, "Conectando..."},
    };
    frmAguarde* primeira = nullptr;
    for (const Caso& c : casos) {
        MostraAguarde(c.texto, c.sair);
        frmAguarde* f = caixa();
        ASSERT_NE(f, nullptr);
        if (!primeira)
            primeira = f;
        EXPECT_EQ(f, primeira);   // one window, changed in place
        EXPECT_EQ(f->Label2->text(), c.mostrado);
        EXPECT_EQ(f->cmdSair->isVisible(), c.sair);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->isModal());   // modeless: the caller goes on
    }
    EXPECT_EQ(primeira->windowTitle(), "QVRGestrix");
    EXPECT_EQ(primeira->Label1->text(), "Aguarde !!!");
    EXPECT_EQ(primeira->Label2->width(), primeira->width());
    EXPECT_FALSE(VerificaFormCarregado("frmaguarde"));

    // Neither the window manager's close nor Esc ends it; the operation unloads it.
    QTest::keyClick(primeira, Qt::Key_Escape);
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_TRUE(Forms::unload("frmAguarde"));
    EXPECT_FALSE(VerificaFormCarregado("frmAguarde"));
}

TEST_F(Aguarde, ProgressGoesToTheWaitBoxOrTheServiceOrderOrNowhere)
{
    int ticks = 0;
    QTimer::singleShot(0, [&] { ++ticks; });
    MostraAndamento("ninguém");   // nothing loaded: it only pumps
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(VerificaFormCarregado("frmAguarde"));

    auto* os = new frmOrdemServicoTeste;   // stands in for the service-order editor
    Forms::adopt(os);
    MostraAndamento("Passo 3 de 7");
    EXPECT_EQ(os->lblAndamento->text(), "Passo 3 de 7");

    int pendentes = 0;
    QTimer::singleShot(0, [&] { ++pendentes; });
    MostraAguarde("", true);
    EXPECT_EQ(pendentes, 1);   // shown, then pumped: the box is on screen before the work goes on
    MostraAndamento("Linha 10");
    EXPECT_EQ(caixa()->Label2->text(), "Linha 10");
    EXPECT_EQ(os->lblAndamento->text(), "Passo 3 de 7");
}

TEST_F(Aguarde, SairPressesCountOnceAndAreConsumedByTheOperation)
{
    OperacaoLonga op(QString(), true);
    ASSERT_TRUE(op);
    frmAguarde* f = caixa();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(op.cancelada());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
    EXPECT_TRUE(VerificaCancelamento());   // does not reset the flag
    EXPECT_TRUE(op.cancelada());           // consumes it
    EXPECT_FALSE(bolCancelaBusca);
    EXPECT_FALSE(op.cancelada());
    EXPECT_FALSE(VerificaCancelamento());
}

TEST_F(Aguarde, ASecondOperationCannotStartInsideTheFirstOnesPump)
{
    auto operacao = std::make_unique<OperacaoLonga>("Lendo pontos", true);
    ASSERT_TRUE(*operacao);
    frmAguarde* f = caixa();
    ASSERT_NE(f, nullptr);
    // Other windows get no input while the operation runs.
    EXPECT_EQ(QApplication::activeModalWidget(), f);
    QPushButton outraJanela("Menu");
    int cliques = 0;
    QObject::connect(&outraJanela, &QPushButton::clicked, [&] { ++cliques; });
    outraJanela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outraJanela));
    // Through the window system, as a person's click arrives.
    QTest::mouseClick(outraJanela.windowHandle(), Qt::LeftButton, {}, outraJanela.rect().center());
    BombeiaEventos();
    EXPECT_EQ(cliques, 0);

    // The user presses "Sair"; before the operation polls, a timer starts another long operation
    // inside the operation's pump.
    QTest::mouseClick(f->cmdSair, Qt::LeftButton);
    bool segundaIniciou = true, segundaViuSair = true, segundaDescarregou = true;
    QTimer::singleShot(0, [&] {
        OperacaoLonga segunda("Outra busca", false);
        segundaIniciou = static_cast<bool>(segunda);
        MostraAguarde("Outra busca", false);
        MostraAndamento("linha 1 da outra");
        segundaViuSair = VerificaCancelamento();
        segundaDescarregou = Forms::unload("frmAguarde");
    });
    EXPECT_TRUE(operacao->cancelada());   // the first operation still gets its press
    EXPECT_FALSE(segundaIniciou);
    EXPECT_FALSE(segundaViuSair);
    EXPECT_FALSE(segundaDescarregou);
    EXPECT_EQ(caixa(), f);
    EXPECT_EQ(f->Label2->text(), "Lendo pontos");
    EXPECT_TRUE(f->cmdSair->isVisible());

    MostraAndamento("Ponto 2");   // the operation itself still writes its progress
    EXPECT_EQ(f->Label2->text(), "Ponto 2");

    operacao.reset();
    EXPECT_FALSE(VerificaFormCarregado("frmAguarde"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(outraJanela.windowHandle(), Qt::LeftButton, {}, outraJanela.rect().center());
    BombeiaEventos();
    EXPECT_EQ(cliques, 1);   // the other windows take input again

    // Once it has ended, a new operation starts normally.
    OperacaoLonga depois("Nova", false);
    EXPECT_TRUE(depois);
    EXPECT_EQ(caixa()->Label2->text(), "Nova");
}

// While a transaction is open, a pump lets through what the running work needs (repaints, timers, the
// wait box's "Sair") and drops what a person does to any other window: clicks, keys, a mnemonic
// (Alt+letter) and an action's shortcut, and the input of a question that an event of the pump opened;
// their handlers would write inside the work's transaction. Nothing dropped comes back later.
TEST_F(Aguarde, InsideAnOpenTransactionOnlyTheWaitBoxTakesInput)
{
    auto conexao = std::make_shared<db::Connection>();
    ASSERT_TRUE(conexao->openEmbedded(QStringLiteral(":memory:")));
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    cnLocal.reset();
    cnWeb = conexao;
    const auto restaura = qScopeGuard([&] {
        cnLocal = local;
        cnWeb = web;
    });

    // Another window: a button clicked and keyed, a save reached by its mnemonic, an action by its
    // shortcut.
    QWidget outraJanela;
    auto* botao = new QPushButton(QStringLiteral("Outro"), &outraJanela);
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), &outraJanela);
    salvar->move(0, 40);
    auto* acao = new QAction(&outraJanela);
    acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    outraJanela.addAction(acao);
    int cliques = 0, salvos = 0, acoes = 0, fechamentos = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    QObject::connect(salvar, &QPushButton::clicked, [&] { ++salvos; });
    QObject::connect(acao, &QAction::triggered, [&] { ++acoes; });
    outraJanela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outraJanela));
    const auto usaOutraJanela = [&] {
        QTest::mouseClick(botao, Qt::LeftButton);
        QTest::keyClick(botao, Qt::Key_Space);
        outraJanela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&outraJanela));
        QTest::keyClick(&outraJanela, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(&outraJanela, Qt::Key_G, Qt::ControlModifier);
        // Its close box: a close held back leaves the window where it is.
        QCloseEvent fecha;
        QSpontaneKeyEvent::setSpontaneous(&fecha);
        qApp->notify(&outraJanela, &fecha);   // as the window system delivers it (sendEvent would make it the program's)
        fechamentos += fecha.isAccepted() ? 1 : 0;
        QTest::qWait(300);   // a mnemonic clicks its button a moment later
    };
    const auto usaDuranteABomba = [&] {
        QTimer::singleShot(0, usaOutraJanela);
        BombeiaEventos();
    };

    // No transaction: everything reaches the other window inside the pump.
    EXPECT_FALSE(TransacaoAberta());
    usaDuranteABomba();
    EXPECT_EQ(cliques, 2);
    EXPECT_EQ(salvos, 1);
    EXPECT_EQ(acoes, 1);
    EXPECT_EQ(fechamentos, 1);

    Pintada pintada;
    pintada.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pintada));
    {
        db::Transaction tr(*conexao);
        EXPECT_TRUE(TransacaoAberta());
        int ticks = 0;
        QTimer::singleShot(0, [&] { ++ticks; });
        const int pinturas = pintada.pinturas;
        pintada.update();
        usaDuranteABomba();
        EXPECT_EQ(ticks, 1);    // timers still run
        EXPECT_GT(pintada.pinturas, pinturas);   // windows repaint
        EXPECT_EQ(cliques, 2);  // nothing a person does to the other window does
        EXPECT_EQ(salvos, 1);
        EXPECT_EQ(acoes, 1);
        EXPECT_EQ(fechamentos, 1);

        // The work's own "Sair" gets through.
        MostraAguarde(QString(), true);
        QTimer::singleShot(0, [] { QTest::mouseClick(caixa()->cmdSair, Qt::LeftButton); });
        EXPECT_TRUE(VerificaCancelamento());
        bolCancelaBusca = false;

        // A question that an event of the pump opens takes no answer either (it is a box inside the
        // transaction, which the tests' rule reports); it ends only by its own timer here.
        CaixasEmTransacao caixas;
        int resposta = -1;
        QTimer::singleShot(0, [&] {
            QDialog pergunta;
            pergunta.setObjectName(QStringLiteral("dlgPergunta"));
            auto* sim = new QPushButton(QStringLiteral("&Sim"), &pergunta);
            QObject::connect(sim, &QPushButton::clicked, &pergunta, &QDialog::accept);
            QTimer::singleShot(0, &pergunta, [&] {
                QTest::mouseClick(sim, Qt::LeftButton);
                QTest::keyClick(&pergunta, Qt::Key_S, Qt::AltModifier);
                QTest::mouseClick(botao, Qt::LeftButton);
            });
            QTimer::singleShot(500, &pergunta, &QDialog::reject);
            resposta = pergunta.exec();
        });
        BombeiaEventos();
        EXPECT_EQ(resposta, int(QDialog::Rejected));
        EXPECT_EQ(caixas.lista(), QStringList{QStringLiteral("dlgPergunta")});
        EXPECT_EQ(cliques, 2);
        Forms::unload(QStringLiteral("frmAguarde"));

        // Outside a pump the work is not running: what reaches a window then is the window's own business.
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_EQ(cliques, 3);
    }

    // The transaction is over: input runs again inside a pump, and nothing dropped came back.
    EXPECT_FALSE(TransacaoAberta());
    usaDuranteABomba();
    EXPECT_EQ(cliques, 5);
    EXPECT_EQ(salvos, 2);
    EXPECT_EQ(acoes, 2);
    EXPECT_EQ(fechamentos, 2);
}

// A modal window that was open when a run began (the editor whose button started it) takes no input
// while the run pumps inside its transaction: neither a click nor its mnemonics; after the run it does.
TEST_F(Aguarde, AModalWindowOpenWhenTheRunBeganTakesNoInputDuringIt)
{
    auto conexao = std::make_shared<db::Connection>();
    ASSERT_TRUE(conexao->openEmbedded(QStringLiteral(":memory:")));
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    cnLocal = conexao;
    const auto restaura = qScopeGuard([&] {
        cnLocal = local;
        cnWeb = web;
    });

    QDialog editor;
    editor.setObjectName(QStringLiteral("dlgEditor"));
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), &editor);
    auto* outro = new QPushButton(QStringLiteral("&Outro"), &editor);
    outro->move(0, 40);
    int outros = 0;
    QObject::connect(outro, &QPushButton::clicked, [&] { ++outros; });
    const auto usaOEditor = [&] {
        QTest::mouseClick(outro, Qt::LeftButton);
        QTest::keyClick(&editor, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(300);   // a mnemonic clicks its button a moment later
    };
    bool rodou = false;
    QObject::connect(gravar, &QPushButton::clicked, [&] {
        db::Transaction tr(*conexao);
        QTimer::singleShot(0, usaOEditor);
        BombeiaEventos();
        tr.commit();
        rodou = true;
    });
    int depois = -1;
    mensagens::onNextModal(QStringLiteral("dlgEditor"), [&](QDialog* d) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(outros, 0);
        usaOEditor();
        depois = outros;
        d->accept();
    });
    editor.exec();
    EXPECT_TRUE(rodou);
    EXPECT_EQ(depois, 2);
}
