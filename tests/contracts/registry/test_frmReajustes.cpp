// The readjustment calculator: opened as the main menu and the editors open it, the result at once,
// percent rounded and value cut, refused dates, the value box, Esc.
#include "ContratosTeste.h"

#include "GuardaEstado.h"
#include "contracts/registry/frmReajustes.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTest>

namespace {

class Reajustes : public ContratosTeste {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        // IGP-M levels: January 100, February 103.02 (a factor of 1.0302 over February).
        for (const auto& [mes, nivel] : {std::pair{1, 100.0}, std::pair{2, 103.02}})
            ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (DATA_SERIE, IGPM_FGV) VALUES (")
                                               + sqlData(rt::DataHora(QDate(2024, mes, 1))) + u',' + QString::number(nivel)
                                               + u')'));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::setScripted(false);
    }
    static QDateTime d(int dia, int mes, int ano) { return rt::DataHora(QDate(ano, mes, dia)); }
    GuardaEstado estado;
};

TEST_F(Reajustes, OpensWithTheCallersDataAndShowsTheResultAtOnce)
{
    struct Visto {
        QString valor, inicio, fim, indice, frequencia, reajuste, atual;
    } visto;
    mensagens::onNextModal(QStringLiteral("frmReajustes"), [&](QDialog* dlg) {
        auto* f = qobject_cast<frmReajustes*>(dlg);
        visto = {f->txtValOriginal->text(), f->txtDataInicio->text(), f->txtDataFinal->text(), f->cboIndiceReaj->currentText(),
                 f->cboFreqReaj->currentText(), f->lblReajuste->text(), f->lblValAtual->text()};
        QTest::keyClick(f->cboFreqReaj, Qt::Key_Escape);
    });
    ExibeFormReajustes(1278, d(1, 2, 2024), d(20, 3, 2024), 1, 3);
    EXPECT_EQ(visto.valor, QStringLiteral("1.278,00"));
    EXPECT_EQ(visto.inicio, QStringLiteral("01/02/2024"));
    EXPECT_EQ(visto.fim, QStringLiteral("20/03/2024"));
    EXPECT_EQ(visto.indice, QStringLiteral("IGP-M (FGV)"));
    EXPECT_EQ(visto.frequencia, QStringLiteral("Mensal"));
    // 1278 x 1.0302 = 1316.5956: cut, not rounded.
    EXPECT_EQ(visto.reajuste, QStringLiteral("3,02"));
    EXPECT_EQ(visto.atual, QStringLiteral("1.316,59"));
    // Esc closed it.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmReajustes")));
}

TEST_F(Reajustes, TheMainMenusCallOpensItWithLastYearAndNoValue)
{
    Form* f = Forms::load(QStringLiteral("frmReajustes"));
    ASSERT_NE(f, nullptr);
    const QDate hoje = QDate::currentDate();
    // The member the main menu calls by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "RecebeDadosReajuste", Qt::DirectConnection, Q_ARG(double, 0.0),
                                          Q_ARG(QDateTime, rt::DataHora(QDate(hoje.year() - 1, 1, 1))),
                                          Q_ARG(QDateTime, rt::Now()), Q_ARG(int, 1), Q_ARG(int, 2)));
    auto* r = qobject_cast<frmReajustes*>(f);
    r->show();
    EXPECT_EQ(r->txtValOriginal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(r->txtDataInicio->text(), QStringLiteral("01/01/") + QString::number(hoje.year() - 1));
    EXPECT_EQ(r->cboFreqReaj->currentText(), QStringLiteral("Dia 1/ano"));
    EXPECT_EQ(r->lblValAtual->text(), QStringLiteral("0,00"));
}

TEST_F(Reajustes, NoFactorShowsNoReadjustment)
{
    auto* f = Forms::get<frmReajustes>(QStringLiteral("frmReajustes"));
    const struct {
        int indice, frequencia;
        QDateTime inicio, fim;
    } casos[] = {
        {1, 3, d(1, 6, 2024), d(1, 9, 2024)},    // no series in that period
        {9, 3, d(1, 2, 2024), d(1, 3, 2024)},    // a code outside the list: no entry chosen
        {1, 3, d(1, 3, 2024), d(1, 2, 2024)},    // start after end
        {0, 3, d(1, 2, 2024), d(1, 3, 2024)},    // "Nenhum"
    };
    for (const auto& c : casos) {
        f->RecebeDadosReajuste(1278, c.inicio, c.fim, c.indice, c.frequencia);
        f->cmdCalcular_Click();
        EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("0,00")) << c.indice;
        EXPECT_EQ(f->lblValAtual->text(), QStringLiteral("1.278,00")) << c.indice;
    }
    // Only the first case could not be computed: its notice names the months the series lacks (May
    // and August, the months before the start and the end); the others are no readjustment indeed.
    f->RecebeDadosReajuste(1278, casos[0].inicio, casos[0].fim, casos[0].indice, casos[0].frequencia);
    f->cmdCalcular_Click();
    EXPECT_EQ(f->lblAviso->text(), QString::fromUtf8("Série IGP-M (FGV) incompleta: faltam 05/2024, 08/2024"));
    for (int i = 1; i < 4; ++i) {
        f->RecebeDadosReajuste(1278, casos[i].inicio, casos[i].fim, casos[i].indice, casos[i].frequencia);
        f->cmdCalcular_Click();
        EXPECT_TRUE(f->lblAviso->text().isEmpty()) << casos[i].indice;
    }
    // Only year and month count.
    f->RecebeDadosReajuste(1278, d(28, 2, 2024), d(1, 3, 2024), 1, 3);
    f->cmdCalcular_Click();
    EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("3,02"));
    EXPECT_TRUE(f->lblAviso->text().isEmpty());
}

TEST_F(Reajustes, EachActivationComputesAgainWithTheSeriesAsItIsThen)
{
    // March is missing until another window stores it.
    auto* f = Forms::get<frmReajustes>(QStringLiteral("frmReajustes"));
    f->RecebeDadosReajuste(1000, d(1, 2, 2024), d(1, 4, 2024), 1, 3);
    f->Form_Activate();
    EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->lblAviso->text(), QString::fromUtf8("Série IGP-M (FGV) incompleta: faltam 03/2024"));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (DATA_SERIE, IGPM_FGV) VALUES (")
                                       + sqlData(d(1, 3, 2024)) + QStringLiteral(", 105)")));
    f->Form_Activate();
    EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("5,00"));
    EXPECT_EQ(f->lblValAtual->text(), QStringLiteral("1.050,00"));
    EXPECT_TRUE(f->lblAviso->text().isEmpty());
    // A database that cannot be read is told too.
    cnLocal.reset();
    f->Form_Activate();
    EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->lblAviso->text(), QString::fromUtf8("Série IGP-M (FGV) não pôde ser lida: reajuste não calculado."));
}

TEST_F(Reajustes, DatesThatAreNotDatesAreToldOneAtATime)
{
    auto* f = Forms::get<frmReajustes>(QStringLiteral("frmReajustes"));
    f->RecebeDadosReajuste(1278, d(1, 2, 2024), d(1, 3, 2024), 1, 3);
    f->cmdCalcular_Click();
    ASSERT_EQ(f->lblReajuste->text(), QStringLiteral("3,02"));
    f->txtDataInicio->setText(QStringLiteral("abc"));
    f->txtDataFinal->setText(QString());
    mensagens::clear();
    f->cmdCalcular_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Formato incorreto do campo Data Inicial "));
    EXPECT_EQ(mensagens::last().title, QString::fromUtf8("Atenção"));
    EXPECT_EQ(f->lblReajuste->text(), QStringLiteral("3,02"));
    f->txtDataInicio->setText(QStringLiteral("01/02/2024"));
    f->cmdCalcular_Click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Formato incorreto do campo Data Final "));
}

TEST_F(Reajustes, ValueBox)
{
    auto* f = Forms::get<frmReajustes>(QStringLiteral("frmReajustes"));
    for (const auto& [digitado, mostrado] : {std::pair{"", "0,00"}, std::pair{"abc", "abc"}, std::pair{"1278", "1.278,00"}}) {
        f->txtValOriginal->setText(QString::fromUtf8(digitado));
        QFocusEvent saida(QEvent::FocusOut);
        QApplication::sendEvent(f->txtValOriginal, &saida);
        EXPECT_EQ(f->txtValOriginal->text(), QString::fromUtf8(mostrado)) << digitado;
    }
}

} // namespace
