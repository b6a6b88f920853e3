#include "core/forms/Mensagens.h"
#include "core/forms/Traducao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a real message box (not the scripted layer) and returns the captions of its buttons and
// the answer the layer gives when the box's default button is pressed.
struct Caixa {
    QStringList legendas;
    int resposta = 0;
};

Caixa mostraDeVerdade(int estilo)
{
    Caixa c;
    mensagens::setScripted(false);
    mensagens::onNextModal(QString(), [&c](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            c.legendas << b->text().remove('&');
        box->defaultButton()->click();
    });
    c.resposta = MsgBox("Confirma?", estilo, "Teste");
    mensagens::setScripted(true);
    return c;
}

} // namespace

TEST(Traducao, StandardButtonsSpeakPortugueseWithTheSameAnswers)
{
    ASSERT_TRUE(InstalaTraducoes(*qApp));   // installed by the test main already; calling again is harmless
    struct Caso {
        int estilo;
        QStringList legendas;
        int resposta;
    };
    const Caso casos[] = {
        {vbOKOnly, {"OK"}, vbOK},
        {vbYesNo + vbQuestion, {"Sim", "Não"}, vbYes},
        {vbYesNo + vbDefaultButton2, {"Sim", "Não"}, vbNo},
        {vbYesNoCancel, {"Sim", "Não", "Cancelar"}, vbYes},
        {vbOKCancel + vbDefaultButton2, {"OK", "Cancelar"}, vbCancel},
        {vbRetryCancel, {"Repetir", "Cancelar"}, vbRetry},
    };
    for (const Caso& c : casos) {
        const Caixa caixa = mostraDeVerdade(c.estilo);
        QStringList obtidas = caixa.legendas;
        QStringList esperadas = c.legendas;
        obtidas.sort();
        esperadas.sort();
        EXPECT_EQ(obtidas.join('|').toStdString(), esperadas.join('|').toStdString()) << c.estilo;
        EXPECT_EQ(caixa.resposta, c.resposta) << c.estilo;
    }
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

TEST(Traducao, NumbersAndDatesDisplayAsInBrazil)
{
    const QLocale l;
    EXPECT_EQ(l.name(), "pt_BR");
    EXPECT_EQ(l.toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(l.toString(QDate(2026, 6, 15), QLocale::ShortFormat), "15/06/2026");
}
