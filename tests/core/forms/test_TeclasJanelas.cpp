// The keys of every registered window as a person uses them: Alt and the save button's letter press
// the save button (no other control of the window answers that letter, in any mode the window has),
// and Enter presses the button that holds the focus. The save buttons and the buttons are taken from
// the windows themselves, so a new window is held to the same. Alt is typed under a window manager
// (ctest test_core_forms_janelas starts one); the rest runs anywhere.
#include "TeclasDigitadas.h"
#include "TodasAsJanelas.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Shown and made the active window, as the program opens it; false when it closed itself meanwhile
// or never became active.
bool mostraAtiva(const QPointer<Form>& f)
{
    f->show();
    if (!f)
        return false;
    f->activateWindow();
    return QTest::qWaitFor([f] { return !f || f->isActiveWindow(); }, kEsperaJanelaMs) && f && f->isVisible();
}

// Every control that answers a letter shown and enabled, with what holds it: the modes of a window show
// and enable its buttons in turn (a rectification, a panel, a stored record), so a letter is tried
// against all of them at once.
void MostraMnemonicos(Form* f)
{
    for (const Mnemonico& m : MnemonicosDaJanela(f)) {
        QList<QWidget*> cadeia;
        for (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(m.dono)); w && w != f; w = w->parentWidget())
            cadeia.prepend(w);
        for (QWidget* w : cadeia) {
            w->setEnabled(true);
            w->setVisible(true);
        }
    }
    QApplication::processEvents();
}

std::string descreve(const QAbstractButton* b)
{
    return (b->objectName() + QStringLiteral(" \"") + b->text() + u'"').toStdString();
}

class TeclasJanelas : public TodasAsJanelas {};

// Hidden and disabled controls count: a mode of the window shows or enables them.
TEST_F(TeclasJanelas, NoOtherControlOfAWindowAnswersItsSaveButtonsLetter)
{
    int comLetra = 0;
    paraCadaJanela([&](const QString&, const QPointer<Form>& f) {
        // What the window builds when it is shown counts too.
        f->show();
        QApplication::processEvents();
        if (!f)
            return;
        const QList<Mnemonico> mnemonicos = MnemonicosDaJanela(f);
        for (QAbstractButton* salvar : BotoesSalvar(f)) {
            const QChar letra = LetraDoMnemonico(salvar->text());
            if (letra.isNull())
                continue;
            ++comLetra;
            for (const Mnemonico& m : mnemonicos)
                EXPECT_FALSE(m.dono != salvar && m.letra == letra)
                    << descreve(salvar) << " and " << m.dono->objectName().toStdString() << " \"" << m.texto.toStdString()
                    << "\" answer Alt+" << QString(letra).toStdString();
        }
    });
    // The save buttons are found: the company, contract and order editors have theirs.
    EXPECT_GT(comLetra, 20);
}

// Typed under a window manager, with every control that answers a letter in sight (as the window's
// modes show them), Alt and the save button's letter press the save button and nothing else.
TEST_F(TeclasJanelas, AltAndTheSaveButtonsLetterTypedKeyByKeyPressesIt)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "typed under a window manager: tests/support/xvfb_openbox.sh";
    int tentados = 0;
    paraCadaJanela([&](const QString&, const QPointer<Form>& f) {
        if (!mostraAtiva(f))
            return;
        MostraMnemonicos(f);
        for (QAbstractButton* salvar : BotoesSalvar(f)) {
            const QChar letra = LetraDoMnemonico(salvar->text());
            if (!f || letra.isNull() || !salvar->isVisible() || !salvar->isEnabled())
                continue;
            ++tentados;
            DesarmaBotao(salvar);
            int apertos = 0;
            QObject::connect(salvar, &QAbstractButton::clicked, salvar, [&apertos] { ++apertos; });
            DigitaAlt(f, letra);
            EXPECT_TRUE(QTest::qWaitFor([&] { return apertos > 0; }, 3000)) << descreve(salvar) << " not pressed by Alt+"
                                                                             << QString(letra).toStdString();
            QTest::qWait(150);
            EXPECT_LE(apertos, 1) << descreve(salvar);
        }
    });
    EXPECT_GT(tentados, 20);
}

// Every push and tool button Tab reaches, in every registered window as it opens: Enter on it presses
// it, and no other button.
TEST_F(TeclasJanelas, EnterOnTheFocusedButtonPressesThatButton)
{
    int tentados = 0;
    paraCadaJanela([&](const QString&, const QPointer<Form>& f) {
        if (!mostraAtiva(f))
            return;
        // Every button of the window only counts its presses.
        QList<QPointer<QAbstractButton>> botoes;
        QHash<QAbstractButton*, int> apertos;
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
            if (b->window() != f || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
                continue;
            DesarmaBotao(b);
            QObject::connect(b, &QAbstractButton::clicked, b, [&apertos, b] { ++apertos[b]; });
            botoes.append(b);
        }
        bool teclado = false;
        for (const QPointer<QAbstractButton>& b : botoes) {
            // A button Tab reaches: shown, enabled, taking the focus from the keyboard.
            if (!f || !b || !b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus))
                continue;
            b->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != b)
                continue;
            ++tentados;
            const QHash<QAbstractButton*, int> antes = apertos;
            DigitaEnter(f, teclado);
            // Also the keypad's Enter, on every other button.
            teclado = !teclado;
            if (!f)
                return;
            for (const QPointer<QAbstractButton>& outro : botoes)
                if (outro && b)
                    EXPECT_EQ(apertos.value(outro), antes.value(outro) + (outro == b ? 1 : 0))
                        << "Enter on " << descreve(b) << ", counted on " << descreve(outro);
        }
    });
    EXPECT_GT(tentados, 100);
}

} // namespace
