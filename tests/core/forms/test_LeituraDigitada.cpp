// The one reading of what a person types: numbers, whole numbers in the range their column or register
// holds, and dates as wall-clock values, from a box, a combo's text or a text that is no control (an
// input box's answer). Text that does not read is refused with the field named and the focus back on
// it; it never becomes 0, another number or another date.
#include "AuxiliaresDeTeste.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

namespace {


// The bad texts of the window table: a letter O for a zero, a word, a trailing sign, an exponent, a
// negative in parentheses, a day February lacks, a letter in a date.
const char* const kIlegiveis[] = {"1.5OO,00", "mil", "2-", "1e3", "(2)", "31/02/2024", "3O/06/2026", "2,5%", "A-4411", "4411/2"};

TEST(LeituraDigitada, WholeNumbersReadAsNumberBoxesShowThemWithinTheirRange)
{
    struct Caso {
        const char* texto;
        FaixaInteira faixa;
        std::optional<long> lido;
    };
    const Caso casos[] = {
        {"1.500", kFaixaInt, 1500},
        {"1.500,00", kFaixaInt, 1500},
        {" 42 ", kFaixaInt, 42},
        {"-180", kFaixaInt, -180},
        {"", kFaixaInt, 0},
        {"2147483647", kFaixaInt, 2147483647L},
        {"2147483648", kFaixaInt, std::nullopt},
        {"1500,5", kFaixaInt, std::nullopt},
        {"3.150,5", kFaixaInt, std::nullopt},
        {"OP3150", kFaixaInt, std::nullopt},
        {"2x", kFaixaInt, std::nullopt},
        {"-18O", kFaixaInt, std::nullopt},
        // A signed 16-bit register: its ends, and what would wrap into another number of minutes.
        {"32767", kFaixaRegistro16, 32767},
        {"-32768", kFaixaRegistro16, -32768},
        {"32768", kFaixaRegistro16, std::nullopt},
        {"40000", kFaixaRegistro16, std::nullopt},
        {"99999", kFaixaRegistro16, std::nullopt},
        {"-40000", kFaixaRegistro16, std::nullopt},
        {"-32769", kFaixaSmallint, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(InteiroDigitado(U(c.texto), c.faixa), c.lido) << c.texto;
    for (const char* t : kIlegiveis) {
        EXPECT_EQ(InteiroDigitado(U(t)), std::nullopt) << t;
        EXPECT_EQ(NumeroDigitado(U(t)), std::nullopt) << t;
    }
    // A number needs digits; more digits than a number holds are none.
    EXPECT_EQ(NumeroDigitado(QString()), std::nullopt);
    EXPECT_EQ(NumeroDigitado(QString(400, u'9')), std::nullopt);
    EXPECT_EQ(InteiroDigitado(QString(400, u'9')), std::nullopt);
    EXPECT_EQ(NumeroDigitado(QStringLiteral("1.500,00")), 1500.0);
    // What a window shows reads as its save reads it: an empty box is 0.
    EXPECT_EQ(NumeroMostrado(QStringLiteral(" ")), 0.0);
    EXPECT_EQ(NumeroMostrado(QStringLiteral("2.345,67")), 2345.67);
    EXPECT_EQ(NumeroMostrado(QStringLiteral("mil")), std::nullopt);
}

// The reading where the last "." or "," is the decimal separator: the same number whichever separator
// was typed, the thousands before it grouped by threes, and the one reading's refusals kept.
TEST(LeituraDigitada, TheLastSeparatorReadsAsTheDecimalOneWhereAWindowSaysSo)
{
    const struct {
        const char* texto;
        std::optional<double> lido;
    } casos[] = {
        {"1.023", 1.023},        {"1,023", 1.023},         {"5.123", 5.123},          {"2.345,125", 2345.125},
        {"2,345.125", 2345.125}, {"1.234.567", 1234.567},  {"1.234.567,5", 1234567.5}, {" -0,21 ", -0.21},
        {"+3.5", 3.5},           {"12", 12.0},             {",5", 0.5},               {"7,", 7.0},
        {".123", 0.123},         {",123", 0.123},
        {"12.34,5", std::nullopt}, {"1,2,3", std::nullopt}, {"1..5", std::nullopt},   {"1.5x", std::nullopt},
        {"1e3", std::nullopt},   {"abc", std::nullopt},    {"", std::nullopt},         {".", std::nullopt},
        {"-", std::nullopt},     {"1 000,5", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroDigitado(U(c.texto), Separadores::UltimoDecimal), c.lido) << c.texto;
    // The program's reading stays as it is: a point before three digits groups thousands.
    EXPECT_EQ(NumeroDigitado(QStringLiteral("1.023")), 1023.0);
    EXPECT_EQ(NumeroDigitado(QStringLiteral("1.023"), Separadores::Programa), 1023.0);
}

TEST(LeituraDigitada, EveryReadingReportsTheTextItRead)
{
    QList<LeituraObservada> lidas;
    const ObservadorLeitura anterior = DefineObservadorLeitura([&](const LeituraObservada& l) { lidas.append(l); });
    (void)NumeroDigitado(QStringLiteral("1.500,00"));
    (void)InteiroDigitado(QStringLiteral("2x"));
    (void)DataDigitada(QStringLiteral("15/10/2017"));
    DefineObservadorLeitura(anterior);
    (void)DataDigitada(QStringLiteral("16/10/2017"));
    ASSERT_EQ(lidas.size(), 3);
    const std::tuple<const char*, TipoLeitura, bool> esperadas[] = {
        {"1.500,00", TipoLeitura::Numero, false}, {"2x", TipoLeitura::Inteiro, true}, {"15/10/2017", TipoLeitura::Data, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lidas[i].texto, U(std::get<0>(esperadas[i])));
        EXPECT_EQ(lidas[i].tipo, std::get<1>(esperadas[i]));
        EXPECT_EQ(lidas[i].recusada, std::get<2>(esperadas[i]));
        EXPECT_EQ(lidas[i].controle, nullptr);
        EXPECT_FALSE(lidas[i].vazioRecusado);
    }

    // Whether an empty text is refused is part of what the reading reports: a number or whole number
    // reads it as zero, a required date refuses it.
    mensagens::setScripted(true);
    lidas.clear();
    DefineObservadorLeitura([&](const LeituraObservada& l) { lidas.append(l); });
    (void)LeNumero({QString(), QStringLiteral("Valor")});
    (void)LeInteiro({QString(), QStringLiteral("Quantidade")});
    (void)LeData({QString(), QStringLiteral("Data")});
    DefineObservadorLeitura(anterior);
    mensagens::clear();
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_FALSE(lidas[0].vazioRecusado);
    EXPECT_FALSE(lidas[1].vazioRecusado);
    EXPECT_TRUE(lidas[2].vazioRecusado);
}

TEST(LeituraDigitada, DatesAreDaysTypedDayMonthYearAsTheWallClockHasThem)
{
    struct Caso {
        const char* texto;
        QDate dia;
        QTime hora;
    };
    // 15/10/2017 and 04/11/2018: the clocks of Brazil's zone went from 00:00 to 01:00; the day typed is
    // still that day at 00:00.
    const Caso lidas[] = {
        {"15/10/2017", QDate(2017, 10, 15), QTime(0, 0)},
        {"04/11/2018", QDate(2018, 11, 4), QTime(0, 0)},
        {" 30/06/2026 ", QDate(2026, 6, 30), QTime(0, 0)},
        {"15-10-17", QDate(2017, 10, 15), QTime(0, 0)},
        {"1.1.1753", QDate(1753, 1, 1), QTime(0, 0)},
        {"29/02/2024 14:30", QDate(2024, 2, 29), QTime(14, 30)},
        {"31/12/9999", QDate(9999, 12, 31), QTime(0, 0)},
    };
    for (const Caso& c : lidas) {
        const auto d = DataDigitada(U(c.texto));
        ASSERT_TRUE(d.has_value()) << c.texto;
        EXPECT_EQ(*d, rt::DataHora(c.dia, c.hora)) << c.texto;
        EXPECT_EQ(d->date(), c.dia) << c.texto;
        EXPECT_EQ(d->time(), c.hora) << c.texto;
    }
    // A day that does not exist, a letter for a digit, a time alone, a year no date column holds.
    for (const char* t : {"", "   ", "31/02/2024", "3O/06/2026", "31/06/2026", "15/13/2026", "31/02/2027", "10:30", "mil",
                          "1.5OO,00", "2024-06-30", "31/12/1752", "15/10", "15/10/2017x"})
        EXPECT_EQ(DataDigitada(U(t)), std::nullopt) << t;
}

class LeituraNaJanela : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        auto* l = new QVBoxLayout(&janela);
        caixa = new QLineEdit(&janela);
        caixa->setObjectName(QStringLiteral("txtValor"));
        outra = new QLineEdit(&janela);
        combo = new QComboBox(&janela);
        combo->setEditable(true);
        botao = new QPushButton(QStringLiteral("Salvar"), &janela);
        for (QWidget* w : {static_cast<QWidget*>(caixa), static_cast<QWidget*>(outra), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(botao)})
            l->addWidget(w);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        anterior = DefineObservadorLeitura([this](const LeituraObservada& l) { lidas.append(l); });
    }
    void TearDown() override
    {
        DefineObservadorLeitura(anterior);
        mensagens::clear();
    }

    // Typed key by key, then the focus where a person pressing the save button leaves it.
    void digita(QLineEdit* c, const QString& texto)
    {
        c->clear();
        c->setFocus();
        QTest::keyClicks(c, texto);
        botao->setFocus();
        mensagens::clear();
        lidas.clear();
    }

    // Refused: one critical message in these words, the field focused with its text selected, the
    // reading reported as refused.
    void confereRecusa(QWidget* campo, const QString& selecionado, const QString& palavras)
    {
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, palavras);
        EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(selecionado, caixaDe(campo)->text());
        ASSERT_EQ(lidas.size(), 1);
        EXPECT_EQ(lidas[0].controle, campo);
        EXPECT_TRUE(lidas[0].recusada);
    }
    static QLineEdit* caixaDe(QWidget* w)
    {
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }

    QDialog janela;
    QLineEdit* caixa = nullptr;
    QLineEdit* outra = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* botao = nullptr;
    QList<LeituraObservada> lidas;
    ObservadorLeitura anterior;
};

TEST_F(LeituraNaJanela, ANumberThatDoesNotReadIsRefusedByTheFieldsNameNeverTakenAsZero)
{
    for (const char* t : kIlegiveis) {
        SCOPED_TRACE(t);
        digita(caixa, U(t));
        EXPECT_EQ(NumeroDaCaixa(caixa, QStringLiteral("Valor")), std::nullopt);
        confereRecusa(caixa, caixa->selectedText(), U("Valor inválido no campo Valor !!!"));
        EXPECT_EQ(lidas[0].tipo, TipoLeitura::Numero);
        EXPECT_EQ(caixa->text(), U(t));   // left as typed for the correction
    }
    // More digits than any number: refused, never stored as the overflow mark.
    digita(caixa, QString(400, u'9'));
    EXPECT_EQ(NumeroDaCaixa(caixa, QStringLiteral("Valor")), std::nullopt);
    EXPECT_EQ(mensagens::shown().size(), 1);

    struct Caso {
        const char* texto;
        double numero;
    };
    for (const Caso& c : {Caso{"1.500,00", 1500}, Caso{"", 0}, Caso{"R$ 2.750,25", 2750.25}, Caso{"-3,5", -3.5}}) {
        SCOPED_TRACE(c.texto);
        digita(caixa, U(c.texto));
        EXPECT_EQ(NumeroDaCaixa(caixa, QStringLiteral("Valor")), c.numero);
        EXPECT_TRUE(mensagens::shown().isEmpty());
        ASSERT_EQ(lidas.size(), 1);
        EXPECT_EQ(lidas[0].controle, caixa);
        EXPECT_EQ(lidas[0].texto, U(c.texto));
        EXPECT_EQ(lidas[0].campo, QStringLiteral("Valor"));
        EXPECT_FALSE(lidas[0].recusada);
        EXPECT_FALSE(lidas[0].vazioRecusado);
    }
}

TEST_F(LeituraNaJanela, AWholeNumberOutsideItsRegisterIsRefusedWithTheRangeItHolds)
{
    struct Caso {
        const char* texto;
        FaixaInteira faixa;
        const char* palavras;
    };
    const Caso casos[] = {
        {"40000", kFaixaRegistro16, "Valor inválido no campo Minutos !!!\r\nInforme um número inteiro de -32.768 a 32.767."},
        {"-40000", kFaixaRegistro16, "Valor inválido no campo Minutos !!!\r\nInforme um número inteiro de -32.768 a 32.767."},
        {"1500,5", kFaixaInt, "Valor inválido no campo Minutos !!!\r\nInforme um número inteiro."},
        {"OP3150", kFaixaInt, "Valor inválido no campo Minutos !!!\r\nInforme um número inteiro."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        digita(caixa, U(c.texto));
        EXPECT_EQ(InteiroDaCaixa(caixa, QStringLiteral("Minutos"), c.faixa), std::nullopt);
        confereRecusa(caixa, caixa->selectedText(), U(c.palavras));
        EXPECT_EQ(lidas[0].tipo, TipoLeitura::Inteiro);
    }
    digita(caixa, QStringLiteral("-32.768"));
    EXPECT_EQ(InteiroDaCaixa(caixa, QStringLiteral("Minutos"), kFaixaRegistro16), -32768L);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(LeituraNaJanela, ARequiredDateRefusesAnEmptyBoxAndAnOptionalOneReadsItAsNoDate)
{
    struct Caso {
        const char* texto;
        bool obrigatoria;
        std::optional<std::optional<QDateTime>> lido; // nothing: refused
    };
    const QDateTime dia = rt::DataHora(QDate(2017, 10, 15));
    const Caso casos[] = {
        {"15/10/2017", true, std::optional<QDateTime>(dia)},
        {"15/10/2017", false, std::optional<QDateTime>(dia)},
        {"", true, std::nullopt},
        {"  ", true, std::nullopt},
        {"", false, std::optional<QDateTime>()},
        {"31/02/2024", true, std::nullopt},
        {"31/02/2024", false, std::nullopt},
        {"3O/06/2026", false, std::nullopt},
        {"10:30", false, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.obrigatoria ? " required" : " optional"));
        digita(caixa, U(c.texto));
        std::optional<std::optional<QDateTime>> lido;
        if (c.obrigatoria) {
            if (const auto d = DataDaCaixa(caixa, QStringLiteral("Vencimento")))
                lido = std::optional<QDateTime>(*d);
        } else {
            lido = DataOpcionalDaCaixa(caixa, QStringLiteral("Vencimento"));
        }
        EXPECT_EQ(lido, c.lido);
        ASSERT_EQ(lidas.size(), 1);
        EXPECT_EQ(lidas[0].tipo, TipoLeitura::Data);
        EXPECT_EQ(lidas[0].vazioRecusado, c.obrigatoria);
        if (!c.lido)
            confereRecusa(caixa, caixa->selectedText(), U("Data inválida no campo Vencimento !!!"));
        else
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    }
    // The window's own words for a bad date stand whole.
    digita(caixa, QStringLiteral("31/02/2024"));
    EXPECT_EQ(DataDaCaixa(caixa, QStringLiteral("Vencimento"), U("Data inválida")), std::nullopt);
    confereRecusa(caixa, caixa->selectedText(), U("Data inválida"));
}

// A text that must reach its column whole: within the column it is taken as typed, and one character
// more is refused with the field's name and what it holds, the field focused, nothing read into a value.
TEST_F(LeituraNaJanela, ATextLongerThanItsColumnIsRefusedByTheFieldsNameNeverCut)
{
    QPlainTextEdit notas(&janela);
    janela.layout()->addWidget(&notas);
    notas.show();
    for (const int tamanho : {0, 249, 250}) {
        SCOPED_TRACE(tamanho);
        const QString texto = QString(tamanho, u'x');
        EXPECT_EQ(LeTexto({texto, QStringLiteral("Obs. do Contrato"), &notas}, 250), std::optional<QString>(texto));
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
    outra->setFocus();
    // A line end counts as the column stores it: two.
    const QString longa = QString(248, u'x') + QStringLiteral("\r\nOK");
    EXPECT_EQ(LeTexto({longa, QStringLiteral("Obs. do Contrato"), &notas}, 250), std::nullopt);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              U("O campo Obs. do Contrato tem 252 caracteres; cabem 250.\r\nEncurte o texto para salvar: nada foi gravado."));
    EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), &notas);
    // Nothing is turned into a value: the readings' observer hears nothing.
    EXPECT_TRUE(lidas.isEmpty());
}

TEST_F(LeituraNaJanela, ACombosTextAndAnInputBoxsAnswerAreReadTheSameWay)
{
    combo->setEditText(QStringLiteral("mil"));
    outra->setFocus();
    EXPECT_EQ(LeInteiro({combo->currentText(), QStringLiteral("Quantidade"), combo}), std::nullopt);
    confereRecusa(combo, combo->lineEdit()->selectedText(),
                  U("Valor inválido no campo Quantidade !!!\r\nInforme um número inteiro."));

    // An answer has no box to go back to: the refusal names it and the focus stays where it was.
    outra->setFocus();
    mensagens::clear();
    lidas.clear();
    EXPECT_EQ(LeData({QStringLiteral("3O/06/2026"), QStringLiteral("Data Limite")}), std::nullopt);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Data inválida no campo Data Limite !!!"));
    EXPECT_EQ(QApplication::focusWidget(), outra);
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_EQ(lidas[0].controle, nullptr);

    mensagens::clear();
    EXPECT_EQ(LeNumero({QStringLiteral("1.500,00"), QStringLiteral("Valor")}), 1500.0);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // A combo the user only picks from has no text to select: the focus goes back to it all the same.
    QComboBox fechado(&janela);
    fechado.addItem(QStringLiteral("dez"));
    janela.layout()->addWidget(&fechado);
    fechado.show();
    outra->setFocus();
    mensagens::clear();
    lidas.clear();
    EXPECT_EQ(LeInteiro({fechado.currentText(), QStringLiteral("Prazo"), &fechado}), std::nullopt);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &fechado);
}

} // namespace
