#include "core/forms/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmAguarde.h"
#include "core/forms/modAguarde.h"
#include "CaixaEmTransacao.h"
#include "core/forms/modFormularios.h"

#include <QApplication>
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

    MostraAguarde("", true);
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
// wait box's "Sair", a question it asks) and drops the clicks and keys of the windows that were there:
// their handlers would write inside the work's transaction.
TEST_F(Aguarde, InsideAnOpenTransactionOtherWindowsInputWaitsOutsideThePump)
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

    QPushButton outraJanela("Salvar");
    int cliques = 0;
    QObject::connect(&outraJanela, &QPushButton::clicked, [&] { ++cliques; });
    outraJanela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outraJanela));
    const auto clicaDuranteABomba = [&] {
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(&outraJanela, Qt::LeftButton);
            QTest::keyClick(&outraJanela, Qt::Key_Space);
        });
        BombeiaEventos();
    };

    // No transaction: the click and the key of another window run inside the pump.
    EXPECT_FALSE(TransacaoAberta());
    clicaDuranteABomba();
    EXPECT_EQ(cliques, 2);

    {
        db::Transaction tr(*conexao);
        EXPECT_TRUE(TransacaoAberta());
        int ticks = 0;
        QTimer::singleShot(0, [&] { ++ticks; });
        clicaDuranteABomba();
        EXPECT_EQ(ticks, 1);    // timers still run
        EXPECT_EQ(cliques, 2);  // the other window's input does not

        // The work's own "Sair" gets through.
        MostraAguarde(QString(), true);
        QTimer::singleShot(0, [] { QTest::mouseClick(caixa()->cmdSair, Qt::LeftButton); });
        EXPECT_TRUE(VerificaCancelamento());
        bolCancelaBusca = false;

        // A question opened inside the pump takes its answer; the other window still does not.
        CaixasEmTransacao caixas;
        int resposta = -1;
        QTimer::singleShot(0, [&] {
            QDialog pergunta;
            auto* sim = new QPushButton(QStringLiteral("Sim"), &pergunta);
            QObject::connect(sim, &QPushButton::clicked, &pergunta, &QDialog::accept);
            QTimer::singleShot(0, &pergunta, [&] {
                QTest::mouseClick(&outraJanela, Qt::LeftButton);
                QTest::mouseClick(sim, Qt::LeftButton);
            });
            QTimer::singleShot(2000, &pergunta, &QDialog::reject);   // never reached when the click gets in
            resposta = pergunta.exec();
        });
        BombeiaEventos();
        EXPECT_EQ(resposta, int(QDialog::Accepted));
        EXPECT_EQ(cliques, 2);
        Forms::unload(QStringLiteral("frmAguarde"));

        // Outside a pump the work is not running: what reaches a window then is the window's own business.
        QTest::mouseClick(&outraJanela, Qt::LeftButton);
        EXPECT_EQ(cliques, 3);
    }

    // The transaction is over: input runs again inside a pump.
    EXPECT_FALSE(TransacaoAberta());
    clicaDuranteABomba();
    EXPECT_EQ(cliques, 5);
}
