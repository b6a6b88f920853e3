// Every window of the program opens on a 1366x768 screen with a task bar (1366x740 left for windows)
// as a user sees it, under a window manager that frames it: the whole frame, title bar and close box
// included, lies on the screen, and every button the window shows lies inside it or inside a part of
// it that scrolls. Windows without a frame (the offscreen platform) cannot show where a title bar
// falls, so these tests run on an X server under openbox, which ctest starts for them
// (tests/support/xvfb_openbox.sh, ctest test test_core_forms_janelas).
#include "TodasAsJanelas.h"

#include "core/forms/CabeNaTela.h"
#include "core/forms/modFormularios.h"

#include <QAbstractButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

constexpr int kLarguraTela = 1366;
constexpr int kAlturaUtil = 740;
constexpr int kEsperaMs = kEsperaJanelaMs;

// Inside a scroll area a button is reached by scrolling.
bool rola(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// The window as the window manager shows it: client area and frame.
QRect moldura(const QWidget* f) { return f->windowHandle()->frameGeometry(); }
QRect area(const QWidget* f) { return f->screen()->availableGeometry(); }
std::string texto(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

// Waits until the window manager has framed the window, the form has placed itself in that frame and
// `pronta` holds for it; false when that never comes.
bool posta(Form* janela, const std::function<bool(const Form*)>& pronta)
{
    const QPointer<Form> f(janela);
    return QTest::qWaitFor([&] { return f && MolduraConhecida(f) && !f->aguardaMoldura() && pronta(f); }, kEsperaMs) && f;
}
// The same, until the whole frame lies in the screen's available area.
bool emolduradaNaTela(Form* janela)
{
    return posta(janela, [](const Form* f) { return area(f).contains(moldura(f)); });
}

class TamanhoJanelas : public TodasAsJanelas {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server under a window manager: tests/support/xvfb_openbox.sh";
        TodasAsJanelas::SetUp();
        // The screen the script gives: 1366x768 less a task bar of 28 pixels.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(kLarguraTela, kAlturaUtil));
    }

    static void lembraPosicao(const QString& nome, const QString& topo, const QString& esquerda)
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QVRGestrix"), ExecutableName());
        s.setValue(QStringLiteral("FormPos") + nome + QStringLiteral("/TOP"), topo);
        s.setValue(QStringLiteral("FormPos") + nome + QStringLiteral("/LEFT"), esquerda);
    }
};

} // namespace

TEST_F(TamanhoJanelas, EveryRegisteredWindowOpensWholeOnTheScreenWithItsButtonsInside)
{
    int medidas = 0;
    paraCadaJanela([&medidas](const QString& nome, const QPointer<Form>& f) {
        // Shown and made the active window, as the program opens it (some lay out their buttons then).
        f->show();
        if (f) {
            f->activateWindow();
            (void)QTest::qWaitFor([f] { return !f || f->isActiveWindow(); }, kEsperaMs);
        }
        QApplication::processEvents();
        if (f && Forms::find(nome) == f && f->isVisible()) {
            EXPECT_TRUE(emolduradaNaTela(f)) << "frame " << texto(moldura(f)) << " on " << texto(area(f));
            // Every tab shown in turn: a window must not outgrow the screen on another tab either.
            for (QTabBar* abas : f->findChildren<QTabBar*>()) {
                if (!f || !abas->isVisibleTo(f))
                    continue;
                for (int i = abas->count() - 1; f && i >= 0; --i) {
                    abas->setCurrentIndex(i);
                    QApplication::processEvents();
                    if (f)
                        EXPECT_LE(moldura(f).height(), kAlturaUtil) << "tab " << abas->tabText(i).toStdString();
                }
            }
        }
        if (f && Forms::find(nome) == f && f->isVisible()) {
            ++medidas;
            EXPECT_LE(moldura(f).width(), kLarguraTela);
            EXPECT_LE(moldura(f).height(), kAlturaUtil);
            for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
                if (!b->isVisibleTo(f) || b->size().isEmpty() || rola(b, f))
                    continue;
                const QRect r(b->mapTo(f, QPoint(0, 0)), b->size());
                EXPECT_TRUE(f->rect().contains(r))
                    << b->objectName().toStdString() << " " << b->text().toStdString() << " at " << r.x() << "," << r.y()
                    << " " << r.width() << "x" << r.height() << " in " << f->width() << "x" << f->height();
            }
        }
    });
    // Only a window that closes itself while it shows goes unmeasured: windows that no longer showed
    // would leave the test measuring nothing.
    EXPECT_GT(medidas, Forms::registered().size() / 2);
}

// Every window asked to open past the far corner of the screen (a place remembered from a larger
// desktop) opens against that corner, frame and all, as soon as it is shown: the windows that do work
// of their own when shown are placed like any other.
TEST_F(TamanhoJanelas, EveryRegisteredWindowAskedToOpenPastACornerOpensOnTheScreen)
{
    int medidas = 0;
    paraCadaJanela([&medidas](const QString& nome, const QPointer<Form>& f) {
        if (!(f->windowState() & Qt::WindowMaximized)) {
            f->move(5000, 5000);
            f->show();
            if (f && Forms::find(nome) == f && f->isVisible() && !(f->windowState() & Qt::WindowMaximized)) {
                ++medidas;
                const QRect m = f->geometry().marginsAdded(MolduraDaJanela(f));
                const QRect a = area(f);
                EXPECT_TRUE(a.contains(m)) << "frame " << texto(m);
                EXPECT_EQ(m.bottomRight(), a.bottomRight()) << "frame " << texto(m);
            }
        }
    });
    // The maximized windows, and one that closes itself while it shows, are not placed: the others are.
    EXPECT_GT(medidas, Forms::registered().size() / 2);
}

// The tall editors, opened modal as the program opens them, time after time: their title bar never
// ends above the screen.
TEST_F(TamanhoJanelas, TallEditorsOpenedModalKeepTheirTitleBarOnTheScreen)
{
    for (int vez = 1; vez <= 3; ++vez) {
        for (const QString& nome : {QStringLiteral("frmContratoMonit"), QStringLiteral("frmContratoAnexo"),
                                    QStringLiteral("frmOrdemServico")}) {
            SCOPED_TRACE(nome.toStdString() + " #" + std::to_string(vez));
            Form* f = Forms::load(nome);
            ASSERT_NE(f, nullptr);
            bool mostrou = false;
            mensagens::onNextModal(nome, [&](QDialog* d) {
                mostrou = true;
                EXPECT_TRUE(emolduradaNaTela(f)) << "frame " << texto(moldura(d)) << " on " << texto(area(d));
                d->reject();
            });
            f->exec();
            EXPECT_TRUE(mostrou);
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A window that returns where the user left it is pulled onto the screen frame and all, however
// little of it the remembered place left in sight.
TEST_F(TamanhoJanelas, ARememberedPositionOpensWithTheWholeFrameOnTheScreen)
{
    struct Caso {
        const char* topo;
        const char* esquerda;
    };
    const Caso casos[] = {{"0", "0"}, {"-3000", "-3000"}, {"11085", "20475"}, {"99999", "99999"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.topo) + " " + c.esquerda);
        lembraPosicao(QStringLiteral("frmEmpresas"), QString::fromLatin1(c.topo), QString::fromLatin1(c.esquerda));
        Form* f = Forms::load(QStringLiteral("frmEmpresas"));
        ASSERT_NE(f, nullptr);
        f->show();
        // Not moved away from where it was asked to be: the corner the place pointed at.
        const bool emCima = QByteArray(c.topo).toInt() <= 0;
        EXPECT_TRUE(posta(f, [&](const Form* j) {
            const QRect m = moldura(j);
            return area(j).contains(m) && (emCima ? m.top() == area(j).top() : m.bottom() == area(j).bottom());
        })) << "frame " << texto(moldura(f)) << " on " << texto(area(f));
        ASSERT_TRUE(Forms::unload(QStringLiteral("frmEmpresas")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window opened while another is on the screen is placed with that window's frame in mind at
// once: it does not jump once the window manager has framed it.
TEST_F(TamanhoJanelas, AWindowOpenedBesideAFramedOneIsPlacedOnceForAll)
{
    Form* primeira = Forms::load(QStringLiteral("frmListaEmps2"));
    ASSERT_NE(primeira, nullptr);
    primeira->show();
    ASSERT_TRUE(emolduradaNaTela(primeira));

    lembraPosicao(QStringLiteral("frmEmpresas"), QStringLiteral("0"), QStringLiteral("0"));
    Form* f = Forms::load(QStringLiteral("frmEmpresas"));
    ASSERT_NE(f, nullptr);
    f->show();
    const QPoint pedida = f->geometry().topLeft();
    EXPECT_TRUE(posta(f, [&](const Form* j) {
        return j->windowHandle()->geometry().topLeft() == pedida && moldura(j).topLeft() == area(j).topLeft();
    })) << "asked for " << pedida.x() << "," << pedida.y() << ", frame " << texto(moldura(f));
}

// Once placed in its frame, a window is the user's to move: painted and activated again, it stays
// where the user put it and is not centred again.
TEST_F(TamanhoJanelas, AWindowTheUserMovedStaysWhereItWasPut)
{
    auto f = std::make_unique<Form>(QStringLiteral("frmJanelaMovida"));
    f->resize(400, 300);
    f->show();
    ASSERT_TRUE(emolduradaNaTela(f.get())) << "frame " << texto(moldura(f.get()));
    const QPoint levada(40, 60);
    ASSERT_NE(f->windowHandle()->geometry().topLeft(), levada);
    f->windowHandle()->setPosition(levada);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->geometry().topLeft() == levada; }, kEsperaMs));
    f->repaint();
    f->activateWindow();
    (void)QTest::qWaitFor([&] { return f->isActiveWindow(); }, kEsperaMs);
    QApplication::processEvents();
    EXPECT_EQ(f->windowHandle()->geometry().topLeft(), levada);
    EXPECT_EQ(f->geometry().topLeft(), levada);
}

// A window asked to open past an edge of the screen opens against that edge, frame and all, as soon as
// it is shown: placed by the program, not left to the window manager, as not every one pulls a window
// back in.
TEST_F(TamanhoJanelas, AWindowAskedToOpenPastACornerOpensInThatCorner)
{
    const struct {
        QPoint pedida;
        bool direita;
        bool baixo;
    } casos[] = {{{5000, 5000}, true, true}, {{-5000, -5000}, false, false}, {{5000, -5000}, true, false}, {{-5000, 5000}, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.pedida.x()) + "," + std::to_string(c.pedida.y()));
        auto f = std::make_unique<Form>(QStringLiteral("frmJanelaNoCanto"));
        f->resize(400, 300);
        f->move(c.pedida);
        f->show();
        const QRect m = f->geometry().marginsAdded(MolduraDaJanela(f.get()));
        const QRect a = area(f.get());
        EXPECT_TRUE(a.contains(m)) << "frame " << texto(m);
        EXPECT_EQ(c.direita ? m.right() : m.left(), c.direita ? a.right() : a.left()) << "frame " << texto(m);
        EXPECT_EQ(c.baixo ? m.bottom() : m.top(), c.baixo ? a.bottom() : a.top()) << "frame " << texto(m);
    }
}

// A window the user maximized, hidden and shown again, comes back maximized over the whole available
// area: placing it on the screen does not take it out of that state.
TEST_F(TamanhoJanelas, AMaximizedWindowShownAgainStaysMaximized)
{
    auto f = std::make_unique<Form>(QStringLiteral("frmJanelaMaximizada"));
    f->resize(400, 300);
    f->show();
    ASSERT_TRUE(emolduradaNaTela(f.get())) << "frame " << texto(moldura(f.get()));
    const auto maximizada = [&] {
        return QTest::qWaitFor([&] {
            return (f->windowState() & Qt::WindowMaximized) && f->windowHandle()->windowStates().testFlag(Qt::WindowMaximized)
                && moldura(f.get()) == area(f.get());
        }, kEsperaMs);
    };
    f->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(maximizada()) << "frame " << texto(moldura(f.get()));
    f->hide();
    QApplication::processEvents();
    f->show();
    EXPECT_TRUE(maximizada()) << "frame " << texto(moldura(f.get()));
}
