#include "TimerNoLaco.h"
#include "core/db/Connection.h"
#include "core/forms/Form.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with a timer of its own, as the program's windows have them.
struct JanelaComTimer {
    explicit JanelaComTimer(const QString& nome) : janela(new Form(nome))
    {
        timer = new QTimer(janela.get());
        timer->setObjectName(QStringLiteral("tmr") + nome);
    }
    bool podeAgir() const { return lacos::Tick(timer).podeAgir(); }

    std::unique_ptr<Form> janela;
    QTimer* timer = nullptr;
};

class Lacos : public ::testing::Test {
protected:
    void TearDown() override
    {
        mensagens::clear();
        lacos::aoEntrar({});
    }

    // Runs `dentro` inside a modal window's own loop (its exec()), then closes it.
    static void NaJanela(Form& janela, const std::function<void()>& dentro)
    {
        QPointer<Form> p(&janela);
        QTimer::singleShot(0, &janela, [p, dentro] {
            dentro();
            if (p)
                p->reject();
        });
        janela.exec();
    }
    // Runs `dentro` inside a scripted box.
    static void NaCaixa(const std::function<void()>& dentro)
    {
        mensagens::onShown([dentro](const mensagens::Shown&) { dentro(); });
        MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo);
        mensagens::onShown({});
    }
    // Runs `dentro` inside one pump.
    static void NaBomba(const std::function<void()>& dentro)
    {
        lacos::aoEntrar([dentro](const lacos::Laco& l) {
            if (l.tipo == lacos::Tipo::Bomba)
                dentro();
        });
        BombeiaEventos();
        lacos::aoEntrar({});
    }
    // Runs `dentro` inside an event loop nobody marked (a network wait, a file dialog).
    static void NumLacoSemMarca(const std::function<void()>& dentro)
    {
        QEventLoop laco;
        QTimer::singleShot(0, &laco, [&] {
            dentro();
            laco.quit();
        });
        laco.exec();
    }
};

} // namespace

// A timer acts only where its window waits: a modeless window's at the top level, a modal window's in its
// own exec() loop; never with a box, another modal window, a pump or an unmarked loop above that place.
TEST_F(Lacos, ATimerActsOnlyInTheLoopItsWindowWaitsIn)
{
    JanelaComTimer principal(QStringLiteral("frmPrincipal"));
    JanelaComTimer relatorio(QStringLiteral("frmRelatorio"));
    JanelaComTimer login(QStringLiteral("frmLogin"));
    EXPECT_TRUE(principal.podeAgir());
    EXPECT_TRUE(lacos::Abertos().isEmpty());

    struct Caso {
        const char* onde;
        std::function<void(const std::function<void()>&)> roda;
        bool principal, relatorio;
    };
    const Caso casos[] = {
        {"in a box", NaCaixa, false, false},
        {"in a pump", NaBomba, false, false},
        {"in a loop nobody marked", NumLacoSemMarca, false, false},
        {"in the report's own loop", [&](const auto& f) { NaJanela(*relatorio.janela, f); }, false, true},
        {"in a box over the report",
         [&](const auto& f) { NaJanela(*relatorio.janela, [&] { NaCaixa(f); }); }, false, false},
        {"in a pump of the report", [&](const auto& f) { NaJanela(*relatorio.janela, [&] { NaBomba(f); }); }, false,
         false},
        {"in another modal window over the report",
         [&](const auto& f) { NaJanela(*relatorio.janela, [&] { NaJanela(*login.janela, f); }); }, false, false},
    };
    for (const Caso& c : casos) {
        bool rodou = false, podePrincipal = true, podeRelatorio = false;
        QStringList abertos;
        c.roda([&] {
            rodou = true;
            podePrincipal = principal.podeAgir();
            podeRelatorio = relatorio.podeAgir();
            abertos = lacos::Abertos();
        });
        ASSERT_TRUE(rodou) << c.onde;
        EXPECT_EQ(podePrincipal, c.principal) << c.onde;
        EXPECT_EQ(podeRelatorio, c.relatorio) << c.onde;
        EXPECT_FALSE(abertos.isEmpty()) << c.onde;
        // Back where it was: the main window's timer acts again.
        EXPECT_TRUE(principal.podeAgir()) << c.onde;
        EXPECT_TRUE(lacos::Abertos().isEmpty()) << c.onde;
    }

    // The loops are told innermost first.
    QStringList abertos;
    NaJanela(*relatorio.janela, [&] { NaCaixa([&] { abertos = lacos::Abertos(); }); });
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("caixa: Deseja continuar ?"), QStringLiteral("janela modal: frmRelatorio")}));
    // A pump runs no event loop of its own: a loop nobody marked that runs inside it is still told.
    NaBomba([&] { NumLacoSemMarca([&] { abertos = lacos::Abertos(); }); });
    EXPECT_EQ(abertos, (QStringList{QString::fromUtf8("laço de eventos sem marca"), QStringLiteral("bomba: BombeiaEventos")}));

    // A window that holds nothing across its loop can be admitted: the main window's timer acts while it
    // runs, but not while a box is shown over it.
    bool comLogin = false, comCaixaNoLogin = true;
    NaJanela(*login.janela, [&] {
        comLogin = lacos::Tick(principal.timer, {QStringLiteral("frmLogin")}).podeAgir();
        NaCaixa([&] { comCaixaNoLogin = lacos::Tick(principal.timer, {QStringLiteral("frmLogin")}).podeAgir(); });
    });
    EXPECT_TRUE(comLogin);
    EXPECT_FALSE(comCaixaNoLogin);
}

// The rule the tests hold the program to: a box shown by a tick outside its window's loop, or a connection
// replaced inside a nested loop, is reported with the timer that was ticking; the same where the timer's
// window waits is not.
TEST_F(Lacos, TheRuleNamesTheTimerThatActedInsideANestedLoop)
{
    JanelaComTimer principal(QStringLiteral("frmPrincipal"));
    JanelaComTimer relatorio(QStringLiteral("frmRelatorio"));
    ViolacoesTimerNoLaco violacoes;

    // At the top level, and in the report's own loop, the ticks may ask and reconnect.
    {
        const lacos::Tick tick(principal.timer);
        MsgBox(QStringLiteral("Na hora certa"));
        lacos::ConexaoSubstituida(QStringLiteral("cnLocal"), {});
    }
    NaJanela(*relatorio.janela, [&] {
        const lacos::Tick tick(relatorio.timer);
        MsgBox(QStringLiteral("Selecione um grupo para análise"));
    });
    EXPECT_TRUE(violacoes.lista().isEmpty()) << violacoes.lista().join(u'\n').toStdString();

    // Inside a pump: the report's tick asks; inside a box, the main window's tick reconnects; a
    // connection replaced with no tick running is reported too.
    NaJanela(*relatorio.janela, [&] {
        NaBomba([&] {
            const lacos::Tick tick(relatorio.timer);
            MsgBox(QStringLiteral("Selecione um grupo para análise"));
        });
    });
    NaCaixa([&] {
        const lacos::Tick tick(principal.timer);
        lacos::ConexaoSubstituida(QStringLiteral("cnWeb"), {});
    });
    NaBomba([&] { lacos::ConexaoSubstituida(QStringLiteral("cnLocal"), {}); });
    EXPECT_EQ(violacoes.lista(),
              (QStringList{QString::fromUtf8("tmrfrmRelatorio mostrou a caixa \"Selecione um grupo para análise\""),
                           QStringLiteral("tmrfrmPrincipal fechou ou substituiu cnWeb"),
                           QStringLiteral(" fechou ou substituiu cnLocal")}));
}

// A real tick of a window's named timer is known to the rule even where its handler does not say it is a
// tick: the test main marks it.
TEST_F(Lacos, ARealTickOfAWindowsTimerIsMarkedForTheRule)
{
    JanelaComTimer principal(QStringLiteral("frmPrincipal"));
    ViolacoesTimerNoLaco violacoes;
    int ticks = 0;
    QObject::connect(principal.timer, &QTimer::timeout, principal.janela.get(), [&] {
        ++ticks;
        principal.timer->stop();
        MsgBox(QStringLiteral("Pergunta do timer"));
    });
    principal.timer->start(0);
    // A pump of some work: the timer ticks inside it.
    for (int i = 0; i < 1000 && ticks == 0; ++i)
        BombeiaEventos();
    ASSERT_EQ(ticks, 1);
    EXPECT_EQ(violacoes.lista(), QStringList{QStringLiteral("tmrfrmPrincipal mostrou a caixa \"Pergunta do timer\"")});
}

// The next timer that reads or writes where it may not act fails the tests as a reconnection does: a
// statement sent by a tick inside a box or a pump is reported with its timer; the same at the top level,
// or sent by the pump's own work with no tick running, is not.
TEST_F(Lacos, AStatementSentByATickThatMayNotActIsReported)
{
    JanelaComTimer principal(QStringLiteral("frmPrincipal"));
    db::Connection cn;
    ASSERT_TRUE(cn.openEmbedded(QStringLiteral(":memory:")));
    ViolacoesTimerNoLaco violacoes;
    const auto tickQueLe = [&] {
        const lacos::Tick tick(principal.timer);
        cn.openRecordset(QStringLiteral("SELECT 1"))->close();
    };
    tickQueLe();
    NaBomba([&] { ASSERT_TRUE(cn.execute(QStringLiteral("SELECT 2"))); });
    EXPECT_TRUE(violacoes.lista().isEmpty()) << violacoes.lista().join(u'\n').toStdString();
    NaCaixa(tickQueLe);
    NaBomba(tickQueLe);
    EXPECT_EQ(violacoes.lista(), (QStringList{QStringLiteral("tmrfrmPrincipal enviou \"SELECT 1\""),
                                              QStringLiteral("tmrfrmPrincipal enviou \"SELECT 1\"")}));
}

// What a test runs at a loop's entry may enter loops of its own (the main window's tick opens its wait box,
// asks, pumps): it is not run again inside them, and runs again at the next loop entered afterwards.
TEST_F(Lacos, TheEntryActionDoesNotRunAgainInsideTheLoopsItEnters)
{
    QStringList vistos;
    lacos::aoEntrar([&](const lacos::Laco& l) {
        vistos << l.nome;
        if (vistos.size() > 3)
            return; // run again inside: stop before the stack does
        BombeiaEventos();
        MsgBox(QStringLiteral("Pergunta de dentro"));
    });
    BombeiaEventos();
    MsgBox(QStringLiteral("Pergunta de fora"));
    EXPECT_EQ(vistos.join(u'|').toStdString(), "BombeiaEventos|Pergunta de fora");
}
