#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Filtros, KeyCodeFilters)
{
    struct Caso {
        int tecla;
        int caracteres;
    };
    const Caso casos[] = {{'+', 0}, {'"', 0}, {'%', 0}, {'\'', 0}, {'*', '*'}, {'a', 'a'}, {13, 13}, {8, 8},
                          {0xE7 /* ç */, 0xE7}, {'-', '-'}};
    for (const Caso& c : casos)
        EXPECT_EQ(FiltraCaracteres(c.tecla), c.caracteres) << c.tecla;

    struct CasoDecimal {
        QString texto;
        int tecla;
        int resultado;
    };
    const CasoDecimal decimais[] = {
        {"12,5", ',', 0}, {"12,5", '.', 0}, {"", '7', '7'}, {"1,2", '0', '0'}, {"", '-', 0}, {"", 'a', 0},
        {"12,5", 13, 13}, {"12,5", 8, 8},   {"", ' ', 0},   {"", '+', 0},
        // A point after whole thousands grouped so far may group more ("1.500,00"): it stays a point.
        {"1", '.', '.'}, {"12", '.', '.'}, {"123", '.', '.'}, {"1.234", '.', '.'}, {"12.345.678", '.', '.'},
        {"12", ',', ','}, {"1.234", ',', ','},
        // Any other point is the decimal comma ("3800.5" gives 3800,5).
        {"", '.', ','}, {"1234", '.', ','}, {"0", '.', ','}, {"01", '.', ','},
        // After the decimal point of "12.5" (a point that groups no thousands) no other separator.
        {"12.5", ',', 0}, {"12.5", '.', 0}, {"1.2345", ',', 0}, {"1.", ',', 0}, {"1.23", '.', 0},
        {"12.5", '7', '7'},
    };
    for (const CasoDecimal& c : decimais)
        EXPECT_EQ(FiltraDecimal(nullptr, c.texto, c.tecla), c.resultado) << c.texto.toStdString() << " " << c.tecla;

    struct CasoTexto {
        QString colado, atual;
        int filtros;
        QString resultado;
    };
    const CasoTexto textos[] = {
        {"D'Ávila + 50% \"já\"", "", fiCaracteres, "DÁvila  50 já"},
        // A number box takes a pasted number whole, as the box shows numbers, or nothing of it.
        {"R$ 1.234,56", "", fiDecimal, "1234,56"},
        {"1.234,50", "", fiCaracteres | fiEnterParaTab | fiDecimal, "1234,50"},
        {"1.5", "", fiDecimal, "1,5"},
        {"1.234", "", fiDecimal, "1234"},
        {"25", "1,", fiDecimal, "25"},
        {"3.5", "12,", fiDecimal, ""},               // a second comma
        {"-7,25", "", fiCaracteres | fiDecimal, ""},  // no sign in these boxes
        {"1e3", "", fiDecimal, ""},
        {"abc9.9", "", fiDecimal, ""},
        {"5", "12,", fiDecimal, "5"},                // one character passes as a typed key
        {".", "12", fiDecimal, "."},
        {".", "1234", fiDecimal, ","},
        {"linha\n2", "", fiCaracteres, "linha\n2"},
    };
    for (const CasoTexto& c : textos)
        EXPECT_EQ(FiltraTextoInserido(c.colado, c.atual, c.filtros), c.resultado) << c.colado.toStdString();
}

namespace {

// Types a text key by key, accented letters included.
void digita(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class frmTesteFiltros : public Form {
public:
    frmTesteFiltros() : Form(QStringLiteral("frmTesteFiltros"))
    {
        txtNome = new QLineEdit(this);
        txtPreco = new QLineEdit(this);
        txtObs = new QPlainTextEdit(this);
        cboCidade = new QComboBox(this);
        cboCidade->setEditable(true);
        cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
        cmdSalvar->setDefault(true);
        connect(cmdSalvar, &QPushButton::clicked, this, [this] { ++Cliques; });
        InstalaFiltros(txtNome, fiCaracteres | fiEnterParaTab);
        InstalaFiltros(txtPreco, fiCaracteres | fiEnterParaTab | fiDecimal);
        InstalaFiltros(txtObs, fiCaracteres);
        InstalaFiltros(cboCidade, fiCaracteres);
    }
    QLineEdit* txtNome;
    QLineEdit* txtPreco;
    QPlainTextEdit* txtObs;
    QComboBox* cboCidade;
    QPushButton* cmdSalvar;
    int Cliques = 0;
};

class FiltrosCaixa : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        f = Forms::get<frmTesteFiltros>("frmTesteFiltros");
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmTesteFiltros* f = nullptr;
};

} // namespace

TEST_F(FiltrosCaixa, TypedKeysPassTheFilters)
{
    // A box with the decimal filter is one of the program's number boxes; a text box is not.
    EXPECT_TRUE(CaixaDeNumero(f->txtPreco));
    EXPECT_FALSE(CaixaDeNumero(f->txtNome));

    f->txtNome->setFocus();
    QTest::keyClicks(f->txtNome, "O'Brien + 10% \"*\"");
    EXPECT_EQ(f->txtNome->text(), "OBrien  10 *");

    f->txtPreco->setFocus();
    QTest::keyClicks(f->txtPreco, "-1a2.3.4,5");
    EXPECT_EQ(f->txtPreco->text(), "12.345");   // one thousand groups: the second point and the comma are refused
    QTest::keyClick(f->txtPreco, Qt::Key_Backspace);
    QTest::keyClick(f->txtPreco, Qt::Key_Left);   // navigation keys are not characters
    QTest::keyClick(f->txtPreco, Qt::Key_Delete);
    EXPECT_EQ(f->txtPreco->text(), "12.3");
    // Money as it is written in Brazil, and a point typed for the decimal comma.
    for (const auto& [digitado, mostrado] : {std::pair{"1.500,00", "1.500,00"}, {"R$ 2.345,67", "2.345,67"},
                                             {"3800.5", "3800,5"}, {"12.5", "12.5"}, {"1,2,3", "1,23"}}) {
        f->txtPreco->clear();
        QTest::keyClicks(f->txtPreco, digitado);
        EXPECT_EQ(f->txtPreco->text(), QString::fromUtf8(mostrado)) << digitado;
    }

    // Text the program sets is not filtered (a stored name keeps its apostrophe).
    f->txtNome->setText("D'Ávila");
    EXPECT_EQ(f->txtNome->text(), "D'Ávila");

    f->txtObs->setFocus();
    QTest::keyClicks(f->txtObs, "50% 'ok'");
    EXPECT_EQ(f->txtObs->toPlainText(), "50 ok");

    digita(f->cboCidade->lineEdit(), "Sta. Bárbara d'Oeste");
    EXPECT_EQ(f->cboCidade->currentText(), "Sta. Bárbara dOeste");
}

TEST_F(FiltrosCaixa, KeysTypedOverASelectionAreJudgedAgainstTheTextTheyLeave)
{
    // Tabbing into a box selects what it shows; what is typed then replaces it. ",5" typed over a
    // shown "0,00" is half, never 5; a comma typed over the part of the text that held the comma
    // takes its place.
    const struct {
        const char* mostrado;
        int inicio, tamanho; // the selection
        const char* digitado;
        const char* resultado;
    } casos[] = {
        {"0,00", 0, 4, ",5", ",5"},
        {"1.234,50", 0, 8, ".75", ",75"},
        {"12,50", 2, 3, ",75", "12,75"},
        {"3.800", 1, 4, ".5", "3.5"},
        {"12,50", 0, 1, ",", "12,50"},   // the comma the selection leaves stays the only one
    };
    for (const auto& c : casos) {
        f->txtPreco->setText(QString::fromUtf8(c.mostrado));
        f->txtPreco->setFocus();
        f->txtPreco->setSelection(c.inicio, c.tamanho);
        QTest::keyClicks(f->txtPreco, c.digitado);
        EXPECT_EQ(f->txtPreco->text(), QString::fromUtf8(c.resultado)) << c.mostrado << " / " << c.digitado;
    }
    // Text an input method commits over the selection, likewise.
    f->txtPreco->setText(QStringLiteral("0,00"));
    f->txtPreco->selectAll();
    QInputMethodEvent metodo;
    metodo.setCommitString(QStringLiteral(",5"));
    QApplication::sendEvent(f->txtPreco, &metodo);
    EXPECT_EQ(f->txtPreco->text(), QStringLiteral("0,5"));
}

TEST_F(FiltrosCaixa, EnterMovesToTheNextBoxWithoutPressingTheDefaultButton)
{
    f->txtNome->setFocus();
    ASSERT_TRUE(f->txtNome->hasFocus());
    QTest::keyClick(f->txtNome, Qt::Key_Return);
    EXPECT_TRUE(f->txtPreco->hasFocus());
    EXPECT_EQ(f->Cliques, 0);
    QTest::keyClick(f->txtPreco, Qt::Key_Enter);
    EXPECT_TRUE(f->txtObs->hasFocus());
    EXPECT_EQ(f->Cliques, 0);
    // The multi-line box has no EnterParaTab: Enter stays a line break there.
    QTest::keyClick(f->txtObs, Qt::Key_Return);
    EXPECT_EQ(f->txtObs->toPlainText(), "\n");
}

TEST_F(FiltrosCaixa, PastedAndDroppedTextPassesTheSameFilters)
{
    QClipboard* cb = QGuiApplication::clipboard();

    // Ctrl+V
    cb->setText("Rua 'A' + 100%");
    f->txtNome->setFocus();
    QTest::keyClick(f->txtNome, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtNome->text(), "Rua A  100");

    // A number replacing the whole text of a number box, and one that the box cannot take.
    cb->setText("1.500,75");
    f->txtPreco->setText("2,5");
    f->txtPreco->setFocus();
    f->txtPreco->selectAll();
    QTest::keyClick(f->txtPreco, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtPreco->text(), "1500,75");
    cb->setText("3,1");
    f->txtPreco->end(false);
    QTest::keyClick(f->txtPreco, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtPreco->text(), "1500,75");

    cb->setText("nota 'x'");
    f->txtObs->setFocus();
    QTest::keyClick(f->txtObs, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtObs->toPlainText(), "nota x");

    // The context menu's "Colar".
    f->txtNome->clear();
    cb->setText("x'y");
    QContextMenuEvent menuEvento(QContextMenuEvent::Mouse, QPoint(2, 2), f->txtNome->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f->txtNome, &menuEvento);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* colar = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove('&').startsWith("Colar") || a->text().remove('&').startsWith("Paste"))
            colar = a;
    ASSERT_NE(colar, nullptr);
    colar->trigger();
    menu->close();
    EXPECT_EQ(f->txtNome->text(), "xy");

    // Drops from another program.
    struct Caso {
        QWidget* alvo;
        QString arrastado, resultado;
    };
    const Caso casos[] = {{f->txtNome, "\"citação\"", "citação"},
                          {f->txtPreco, "R$ 9.999,90", "9999,90"},
                          {f->txtObs->viewport(), "100%", "100"}};
    for (const Caso& c : casos) {
        f->txtNome->clear();
        f->txtPreco->clear();
        f->txtObs->clear();
        QMimeData dados;
        dados.setText(c.arrastado);
        QDragEnterEvent entra(QPoint(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.alvo, &entra);
        QDropEvent soltar(QPointF(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.alvo, &soltar);
        EXPECT_TRUE(soltar.isAccepted());
        const QString texto = c.alvo == f->txtObs->viewport() ? f->txtObs->toPlainText()
                                                               : static_cast<QLineEdit*>(c.alvo)->text();
        EXPECT_EQ(texto, c.resultado);
    }
}
