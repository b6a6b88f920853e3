// Every number box of every window the program registers (found by its mark: the decimal key filter
// or a number laid out when the box is left) reads a number typed key by key the one way the program
// reads numbers: "1.500,00" is one thousand five hundred, "3800.5" is 3800,5. A whole-number box
// (a quantity, a count of days) reads the same keys and refuses a number with a fraction by the
// field's name instead of storing another number. The product and production-order editors, whose
// boxes carry the key filter, store what was typed: see the production tests.
#include "FechaModaisAlheios.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "shell/modDireitos.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A number as users type it, and the number it is.
struct Digitado {
    const char* texto;
    double numero;
};

// The ways money is typed in Brazil, a point typed as the decimal separator, and a short one that fits
// the rate boxes (four characters).
const Digitado kDigitados[] = {
    {"1.500,00", 1500}, {"2.345,67", 2345.67}, {"1.000", 1000},     {"1500,5", 1500.5},
    {"3800.5", 3800.5}, {"R$ 2.750,25", 2750.25}, {"12.5", 12.5}, {"99,9", 99.9},
};

// Characters of a typed text that reach a number box at all: a currency sign and blanks never do.
int caracteresQueEntram(const QString& texto)
{
    int n = 0;
    for (const QChar c : texto)
        n += c.isDigit() || c == u'.' || c == u',';
    return n;
}

class CaixasDeNumero : public ::testing::Test {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;
        strNomeUsuario = QStringLiteral("admin");
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReiniciaEstadoPrograma();
        mensagens::clear();
    }

    GuardaEstado estado;
    TestDatabases dbs;
};

} // namespace

TEST_F(CaixasDeNumero, EveryNumberBoxOfEveryWindowReadsANumberTypedKeyByKeyTheOneWay)
{
    QPointer<QWidget> emTeste;
    FechaModaisAlheios fecha(emTeste);
    QStringList nomes = Forms::registered();
    // The main window last: unloading it ends the program and closes the connections.
    nomes.removeAll(QStringLiteral("frmMenu"));
    nomes.append(QStringLiteral("frmMenu"));
    QSet<QString> janelasComNumeros, janelasComInteiros;
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        mensagens::clear();
        const QPointer<Form> f = Forms::load(nome);
        ASSERT_TRUE(f);
        emTeste = f.data();
        f->show();
        QApplication::processEvents();
        // A window may close itself while it shows (the bill-interface window without a point).
        if (f && Forms::find(nome) == f) {
            for (QLineEdit* caixa : f->findChildren<QLineEdit*>()) {
                if (!CaixaDeNumero(caixa) || caixa->isReadOnly())
                    continue;
                janelasComNumeros.insert(nome);
                // A box the window keeps disabled in this state (a delivered order's prices) takes
                // the same keys once enabled.
                for (QWidget* w = caixa; w && w != f; w = w->parentWidget())
                    w->setEnabled(true);
                caixa->setVisible(true);
                for (const Digitado& d : kDigitados) {
                    const QString texto = QString::fromUtf8(d.texto);
                    if (caracteresQueEntram(texto) > caixa->maxLength())
                        continue;   // does not fit the box
                    SCOPED_TRACE(caixa->objectName().toStdString() + " <- " + d.texto);
                    mensagens::clear();
                    caixa->clear();
                    caixa->setFocus();
                    QTest::keyClicks(caixa, texto);
                    // Left as a save route leaves it, then read as every save reads it.
                    ASSERT_TRUE(f->focusWidget() == caixa);
                    EXPECT_TRUE(f->SaiDaCaixaEmFoco());
                    if (CaixaDeInteiro(caixa)) {
                        janelasComInteiros.insert(nome);
                        const QString campo = QStringLiteral("campo ") + caixa->objectName();
                        // Read with the focus elsewhere, as a save button has it.
                        caixa->deselect();
                        caixa->clearFocus();
                        const std::optional<long> inteiro = InteiroDaCaixa(caixa, campo);
                        if (d.numero == std::floor(d.numero)) {
                            ASSERT_TRUE(inteiro.has_value()) << "box shows \"" << caixa->text().toStdString() << "\"";
                            EXPECT_EQ(*inteiro, long(d.numero));
                            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                        } else {
                            // Refused by name, never rounded or cut into another whole number.
                            EXPECT_FALSE(inteiro.has_value()) << "read " << inteiro.value_or(0);
                            ASSERT_EQ(mensagens::shown().size(), 1);
                            EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("no campo ") + campo))
                                << mensagens::last().prompt.toStdString();
                            EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("número inteiro")));
                            // Back on the box, its text selected for the correction.
                            EXPECT_EQ(f->focusWidget(), caixa);
                            EXPECT_EQ(caixa->selectedText(), caixa->text());
                        }
                        continue;
                    }
                    const std::optional<double> lido = NumeroDaCaixa(caixa, caixa->objectName());
                    ASSERT_TRUE(lido.has_value()) << "box shows \"" << caixa->text().toStdString() << "\"";
                    EXPECT_DOUBLE_EQ(*lido, d.numero) << "box shows \"" << caixa->text().toStdString() << "\"";
                    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                }
            }
        }
        emTeste = nullptr;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The mark is found where the program keeps money and rates.
    for (const char* janela : {"frmProdutos", "frmOrdemProducao", "frmFaturaOP", "frmOferta", "frmOrdemServico",
                               "frmFatContrato", "frmNovaTransacao"})
        EXPECT_TRUE(janelasComNumeros.contains(QLatin1String(janela))) << janela;
    // And where it keeps quantities, terms, point counts and demonstration days.
    for (const char* janela : {"frmOrdemProducao", "frmFaturaOP", "frmBaixaOP", "frmContratoMonit", "frmDetalhesWeb"})
        EXPECT_TRUE(janelasComInteiros.contains(QLatin1String(janela))) << janela;
}
