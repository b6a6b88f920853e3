// The leaving routine of a box runs before every route that saves: a push button and a picture button
// pressed with the mouse, the button's mnemonic, Enter on the default button and the close question's
// "Sim"; a routine that refuses stops the route, and the focus leaving the box runs it once.
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PerguntaAoFechar.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kRecusa = QStringLiteral("Valor inválido !!!");

// An editor with one amount box whose leaving routine lays the amount out, and refuses a text that
// is no number (told, focus taken back); its save stores what the box holds. `adiada`: the routine
// runs once a move of the focus has ended, as a routine that takes the focus back does.
class frmTesteSaida : public Form {
public:
    explicit frmTesteSaida(bool adiada) : Form(QStringLiteral("frmTesteSaida"))
    {
        txtValor = new QLineEdit(this);
        txtValor->setObjectName(QStringLiteral("txtValor"));
        txtOutro = new QLineEdit(this);
        txtOutro->setObjectName(QStringLiteral("txtOutro"));
        cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
        cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
        cmdSalvar->setDefault(true);
        imgSalvar = new QToolButton(this);
        imgSalvar->setObjectName(QStringLiteral("imgSalvar"));
        auto* v = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{txtValor, txtOutro, cmdSalvar, imgSalvar})
            v->addWidget(w);
        AoSairDaCaixa(txtValor, [this] {
            ++saidas;
            const auto valor = LeNumeroDigitado(txtValor->text());
            if (!valor) {
                MsgBox(kRecusa, vbCritical);
                // Once a move of the focus has ended, as the program's routines take it back.
                QTimer::singleShot(0, txtValor, [c = txtValor] { c->setFocus(); });
                return false;
            }
            txtValor->setText(rt::Format(*valor, u"###,###,##0.00"));
            return true;
        }, adiada);
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cmdSalvar, imgSalvar})
            connect(b, &QAbstractButton::clicked, this, [this] { salva(); });
        new PerguntaAoFechar(this, alterado, QStringLiteral("Deseja salvar as alterações antes de sair ?"), vbYes, [this] {
            salva();
            return true;
        });
    }
    void salva()
    {
        salvos << txtValor->text();
        alterado = false;
    }

    QLineEdit *txtValor = nullptr, *txtOutro = nullptr;
    QPushButton* cmdSalvar = nullptr;
    QToolButton* imgSalvar = nullptr;
    QStringList salvos;
    bool alterado = false;
    int saidas = 0;
};

class SaidaDeCaixa : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        mensagens::clear();
        f = new frmTesteSaida(GetParam());
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    void TearDown() override
    {
        mensagens::clear();
        if (f)
            f->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types `texto` into the amount box, the focus staying in it.
    void digita(const QString& texto)
    {
        f->txtValor->setFocus();
        f->txtValor->selectAll();
        QTest::keyClick(f->txtValor, Qt::Key_Delete);
        QTest::keyClicks(f->txtValor, texto);
        mensagens::clear();
        f->saidas = 0;
    }

    QPointer<frmTesteSaida> f;
};

struct Rota {
    const char* nome;
    std::function<void(frmTesteSaida*)> salva;
};

const Rota kRotas[] = {
    {"button clicked", [](frmTesteSaida* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); }},
    {"picture clicked", [](frmTesteSaida* f) { QTest::mouseClick(f->imgSalvar, Qt::LeftButton); }},
    {"mnemonic",
     [](frmTesteSaida* f) {
         QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
         // The mnemonic's click comes after the button's short animation.
         EXPECT_TRUE(QTest::qWaitFor([f] { return !f->cmdSalvar->isDown(); }, 5000));
     }},
    {"Enter", [](frmTesteSaida* f) { QTest::keyClick(f->txtValor, Qt::Key_Return); }},
    {"keypad Enter", [](frmTesteSaida* f) { QTest::keyClick(f->txtValor, Qt::Key_Enter, Qt::KeypadModifier); }},
    {"close question", [](frmTesteSaida* f) {
         f->alterado = true;
         mensagens::queueAnswer(vbYes);
         f->close();
     }},
};

} // namespace

TEST_P(SaidaDeCaixa, EverySaveRouteStoresTheBoxAsLeavingItLaysItOut)
{
    // The close question's save comes last: it closes the window.
    for (const Rota& r : kRotas) {
        SCOPED_TRACE(r.nome);
        f->salvos.clear();
        digita(QStringLiteral("1234,5"));
        r.salva(f);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->salvos.size(), 1);
        EXPECT_EQ(f->salvos[0], QStringLiteral("1.234,50"));
        EXPECT_EQ(f->saidas, 1);   // once, however the focus moved meanwhile
    }
}

TEST_P(SaidaDeCaixa, ABoxThatRefusesStopsEverySaveRoute)
{
    for (const Rota& r : kRotas) {
        SCOPED_TRACE(r.nome);
        f->salvos.clear();
        digita(QStringLiteral("doze"));
        r.salva(f);
        QApplication::processEvents();
        EXPECT_TRUE(f->salvos.isEmpty());
        // Told once, however the focus moved meanwhile.
        int recusas = 0;
        for (const mensagens::Shown& m : mensagens::shown())
            recusas += m.prompt == kRecusa;
        EXPECT_EQ(recusas, 1);
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(mensagens::shown().last().prompt, kRecusa);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->focusWidget(), f->txtValor);
        EXPECT_EQ(f->txtValor->text(), QStringLiteral("doze"));
    }
}

TEST_P(SaidaDeCaixa, LeavingTheBoxRunsItsRoutineButAListOrAnotherWindowDoesNot)
{
    digita(QStringLiteral("7"));
    for (Qt::FocusReason motivo : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent saida(QEvent::FocusOut, motivo);
        QApplication::sendEvent(f->txtValor, &saida);
    }
    QApplication::processEvents();
    EXPECT_EQ(f->saidas, 0);
    EXPECT_EQ(f->txtValor->text(), QStringLiteral("7"));
    QTest::keyClick(f->txtValor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(f->saidas, 1);
    EXPECT_EQ(f->txtValor->text(), QStringLiteral("7,00"));
    EXPECT_EQ(f->focusWidget(), f->txtOutro);
    // A box without a routine is left as it is, and a save from it runs none.
    QTest::keyClicks(f->txtOutro, QStringLiteral("abc"));
    QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !f->cmdSalvar->isDown(); }, 5000));
    EXPECT_EQ(f->saidas, 1);
    EXPECT_EQ(f->salvos, QStringList{QStringLiteral("7,00")});
}

// Enter on the button that holds the focus (reached with Tab) presses that button, not the window's
// default one, once the box it left was laid out, or stops when that box refused; the keypad's Enter
// too, Enter with Shift or Ctrl not.
TEST_P(SaidaDeCaixa, EnterOnTheFocusedButtonPressesItOnceTheBoxWasLeft)
{
    int figura = 0;
    QObject::connect(f->imgSalvar, &QAbstractButton::clicked, f, [&figura] { ++figura; });
    digita(QStringLiteral("1234,5"));
    f->imgSalvar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f->imgSalvar);
    QTest::keyClick(f->imgSalvar, Qt::Key_Return);
    EXPECT_EQ(figura, 1);
    EXPECT_EQ(f->salvos, QStringList{QStringLiteral("1.234,50")});
    EXPECT_EQ(f->saidas, 1);
    QTest::keyClick(f->imgSalvar, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(figura, 2);
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier})
        QTest::keyClick(f->imgSalvar, Qt::Key_Return, m);
    EXPECT_EQ(figura, 2);
    EXPECT_EQ(f->salvos.size(), 2);

    f->salvos.clear();
    digita(QStringLiteral("doze"));
    f->imgSalvar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->imgSalvar, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(figura, 2);
    EXPECT_TRUE(f->salvos.isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::shown().first().prompt, kRecusa);
    EXPECT_EQ(f->focusWidget(), f->txtValor);
}

// Enter in a window without a default button saves nothing, so it leaves the box alone too.
TEST_P(SaidaDeCaixa, EnterWithoutADefaultButtonRunsNoRoutine)
{
    f->cmdSalvar->setDefault(false);
    f->cmdSalvar->setAutoDefault(false);
    digita(QStringLiteral("doze"));
    QTest::keyClick(f->txtValor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->saidas, 0);
    EXPECT_TRUE(f->salvos.isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(f->txtValor->text(), QStringLiteral("doze"));
}

INSTANTIATE_TEST_SUITE_P(Rotinas, SaidaDeCaixa, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? std::string("AposMudarFoco") : std::string("NaSaida"); });
