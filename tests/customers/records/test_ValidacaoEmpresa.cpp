// CNPJ/CPF check digits (numeric and alphanumeric), the CNPJ box, the duplicate lookup and the
// normalisers of typed postal codes, phones and dates.
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/db/HeldRead.h"
#include "core/forms/Mensagens.h"
#include "customers/records/modValidacaoEmpresa.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

struct CasoCNPJ {
    const char* texto;
    bool valido;
};

class ValidacaoEmpresa : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        mensagens::clear();   // the test main keeps the layer scripted for every test
        PastaProgramaTest::TearDown();
    }
};

} // namespace

TEST_F(ValidacaoEmpresa, CheckDigitsOfRealNumbers)
{
    const CasoCNPJ casos[] = {
        // numeric CNPJs, with and without punctuation, in the 15-character stored layout
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"011.222.333/0001-81", true},
        {"33.000.167/0001-01", true},
        {"33592510000154", true},
        {"00.000.000/0001-91", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-18", false},
        // CPFs: valid in their 11 digits, normally refused in the 15-character layout
        {"529.982.247-25", true},
        {"52998224725", true},
        {"111.444.777-35", true},
        {"11111111111", true},
        {"529.982.247-24", false},
        {"000.052.998/2247-25", false},
        // runs of zeros: an empty base yields the check digits 0 and 0
        {"00", true},
        {"000", true},
        // alphanumeric CNPJs: letters count as their code minus 48; lower case counts as upper case
        {"12ABC34501DE35", true},
        {"12.ABC.345/01DE-35", true},
        {"12abc34501de35", true},
        {"012.ABC.345/01DE-35", true},
        {"ABCDEFGH000195", true},
        {"1A2B3C4D000179", true},
        {"12ABC34501DE36", false},
        {"12ABC34501DE53", false},
        {"12ABC34501DE3A", false},   // check digits are numeric
        {"2ABC34501DE35", false},    // 13 characters
        {"112ABC34501DE35", false},  // 15 characters without the leading zero
        {"52998A24725", false},      // a CPF is numeric
        // not numbers
        {"", false},
        {"---", false},
        {"1122233300018 1", false},
        {"+11222333000181", false},
        {"11222333000,181", false},
        {"1e5", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaCNPJ_CPF(QString::fromUtf8(c.texto)), c.valido) << c.texto;
    EXPECT_TRUE(logDoDia().isEmpty()) << "only a single digit is logged";

    EXPECT_FALSE(ValidaCNPJ_CPF("7"));
    EXPECT_TRUE(logDoDia().contains(" :: modFuncoesComuns :: ValidaCNPJ_CPF :: Erro: "));
}

TEST_F(ValidacaoEmpresa, StoredLayoutAndRemoveTexto)
{
    const std::pair<const char*, const char*> casos[] = {
        {"11222333000181", "011.222.333/0001-81"},
        {"11.222.333/0001-81", "011.222.333/0001-81"},
        {"011.222.333/0001-81", "011.222.333/0001-81"},
        {"0011222333000181", "011.222.333/0001-81"},
        {"52998224725", "000.052.998/2247-25"},
        {"12abc34501de35", "012.ABC.345/01DE-35"},
        {"12.ABC.345/01DE-35", "012.ABC.345/01DE-35"},
        {"1234567890123456", ""},
    };
    for (const auto& [texto, layout] : casos)
        EXPECT_EQ(FormataCNPJ(texto), layout) << texto;

    EXPECT_EQ(RemoveTexto("1.2.3", "."), "123");
    EXPECT_EQ(RemoveTexto("abc", "x"), "abc");
    EXPECT_EQ(RemoveTexto("a--b", "-"), "ab");
    EXPECT_EQ(RemoveTexto("abc", ""), "abc");
}

TEST_F(ValidacaoEmpresa, LeavingTheCNPJBox)
{
    QWidget janela;
    auto* txtCNPJ = new QLineEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    // Empty: nothing happens.
    EXPECT_TRUE(SaiCaixaCNPJ(txtCNPJ));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    const std::pair<const char*, const char*> validos[] = {
        {"11.222.333/0001-81", "011.222.333/0001-81"},
        {"11222333000181", "011.222.333/0001-81"},
        {"12abc34501de35", "012.ABC.345/01DE-35"},
    };
    for (const auto& [digitado, layout] : validos) {
        txtCNPJ->setText(digitado);
        EXPECT_TRUE(SaiCaixaCNPJ(txtCNPJ)) << digitado;
        EXPECT_EQ(txtCNPJ->text(), layout);
        // Leaving again keeps the layout.
        EXPECT_TRUE(SaiCaixaCNPJ(txtCNPJ));
        EXPECT_EQ(txtCNPJ->text(), layout);
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Invalid: the message, the text as typed and selected, the focus back in the box.
    for (const char* invalido : {"11.222.333/0001-82", "12ABC34501DE36", "1234567890123456"}) {
        mensagens::clear();
        outro->setFocus();
        txtCNPJ->setText(invalido);
        EXPECT_FALSE(SaiCaixaCNPJ(txtCNPJ)) << invalido;
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, " CNPJ inválido, verifique! ");
        EXPECT_EQ(mensagens::last().style & 0x70, 16);
        EXPECT_EQ(txtCNPJ->text(), invalido);
        EXPECT_EQ(txtCNPJ->selectedText(), invalido);
        EXPECT_TRUE(txtCNPJ->hasFocus());
    }
    // A CPF typed into the company box keeps the CPF layout, and stays valid when the box is left again.
    mensagens::clear();
    for (const char* cpf : {"529.982.247-25", "52998224725"}) {
        txtCNPJ->setText(cpf);
        EXPECT_TRUE(SaiCaixaCNPJ(txtCNPJ)) << cpf;
        EXPECT_EQ(txtCNPJ->text(), "529.982.247-25");
        EXPECT_TRUE(SaiCaixaCNPJ(txtCNPJ));
        EXPECT_TRUE(ValidaCNPJ_CPF(txtCNPJ->text()));
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(ValidacaoEmpresa, DuplicateLookupMatchesTheStoredLayoutOnly)
{
    TestDatabases dbs;
    SetProgramFolder(pasta.path());   // the log of this test stays where logDoDia reads it
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_CNPJ) VALUES "
                                 "('A', '011.222.333/0001-81'), ('B', '012.ABC.345/01DE-35'), ('C', 'O''Brien')"));
    bool consultou = false;
    {
        // Inside the transaction of the save it guards.
        db::Transaction t(*cnLocal);
        EXPECT_EQ(VerificaExistenciaCNPJ("011.222.333/0001-81", ConsultaFeita()), 1);
        EXPECT_EQ(VerificaExistenciaCNPJ("012.ABC.345/01DE-35", ConsultaFeita()), 2);
        EXPECT_EQ(VerificaExistenciaCNPJ(FormataCNPJ("12abc34501de35"), ConsultaFeita()), 2);
        EXPECT_EQ(VerificaExistenciaCNPJ("11222333000181", ConsultaFeita()), 0);
        EXPECT_EQ(VerificaExistenciaCNPJ("11.222.333/0001-81", ConsultaFeita()), 0);
        EXPECT_EQ(VerificaExistenciaCNPJ("33.000.167/0001-01", ConsultaFeita()), 0);
        // The company being saved is no other holder of its own CNPJ.
        EXPECT_EQ(VerificaExistenciaCNPJ("011.222.333/0001-81", ConsultaFeita(), 1), 0);
        EXPECT_EQ(VerificaExistenciaCNPJ("011.222.333/0001-81", ConsultaFeita(), 2), 1);
        // The text is data, never SQL.
        EXPECT_EQ(VerificaExistenciaCNPJ("O'Brien", ConsultaFeita()), 3);
        EXPECT_EQ(VerificaExistenciaCNPJ("x' OR '1'='1", ConsultaFeita()), 0);
        EXPECT_TRUE(logDoDia().isEmpty());
        EXPECT_EQ(VerificaExistenciaCNPJ("33.000.167/0001-01", &consultou), 0);
        EXPECT_TRUE(consultou);
    }
    // Outside a transaction it could hold nothing until the write: it does not answer.
    EXPECT_EQ(VerificaExistenciaCNPJ("011.222.333/0001-81", &consultou), 0);
    EXPECT_FALSE(consultou);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("VerificaExistenciaCNPJ - Erro: ") + QString::fromLatin1(db::kHeldReadOutsideTransaction)));

    // A failed read answers "no company" to the display, is logged, and tells a caller that acts on
    // it that it could not ask.
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_EMPRESAS"));
    consultou = true;
    db::Transaction t(*cnLocal);
    EXPECT_EQ(VerificaExistenciaCNPJ("011.222.333/0001-81", &consultou), 0);
    EXPECT_FALSE(consultou);
    EXPECT_EQ(logDoDia().count(QStringLiteral("VerificaExistenciaCNPJ - Erro: ")), 2);
}

TEST_F(ValidacaoEmpresa, PostalCodes)
{
    const std::pair<const char*, const char*> casos[] = {
        {"01310100", "01310-100"},
        {"01310-100", "01310-100"},
        {"  01.310-100 ", "01310-100"},
        {"1310", "01310"},
        {"13100", "13100"},
        {"1310-100", "01310-100"},
        {"913100-100", "13100-100"},
        {"0131010012", "01310-10012"},
        {"01/310.100", "01310-100"},
        {"-100", "00000-100"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [digitado, esperado] : casos)
        EXPECT_EQ(FormataCEP(digitado), esperado) << digitado;
}

TEST_F(ValidacaoEmpresa, PhoneNumbers)
{
    const std::pair<const char*, const char*> casos[] = {
        {"55551234", "(11) 5555.1234"},
        {"5551234", "(11) 555.1234"},
        {"1955551234", "(19) 5555.1234"},
        {"195551234", "(19) 555.1234"},
        {"(019) 5555-1234", "(19) 5555.1234"},
        {"019 5555 1234", "(19) 5555.1234"},
        {" 11987654321 ", "11987654321"},     // a mobile with its area code: 11 digits, unchanged
        {"0800 123 4567", "0800 123 4567"},
        {"5555-1234 r 22", "5555-1234 r 22"},
        {"5555-1234 R22", "5555-1234 R22"},
        {"123456", "123456"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& [digitado, esperado] : casos)
        EXPECT_EQ(FormataTelefone(digitado), esperado) << digitado;
}

TEST_F(ValidacaoEmpresa, TypedDates)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1/2/26", "01/02/2026"},
        {"1/2/50", "01/02/2050"},
        {"1/2/51", "01/02/1951"},
        {"1/2/99", "01/02/1999"},
        {"150626", "15/06/2026"},
        {"15.06.2026", "15/06/2026"},
        {"15,06,2026", "15/06/2026"},
        {"15-06-2026", "15/06/2026"},
        {" 15/06/2026 ", "15/06/2026"},
        {"/15/6/2026", "15/06/2026"},
        {"15/6", "15/06/2000"},
        {"29/02/2024", "29/02/2024"},
        {"29/02/2023", "29/02/2023"},   // no such day: as typed
        {"30/02/2026", "30/02/2026"},
        {"31/04/2026", "31/04/2026"},
        {"0/5/2026", "0/5/2026"},
        {"32/5/2026", "32/5/2026"},
        {"5/0/2026", "5/0/2026"},
        {"5/13/2026", "5/13/2026"},
        {"abc", "abc"},
        {"3O/06/2026", "3O/06/2026"},   // a letter for a digit: as typed, never 30/06/2026 or 03/06/2026
        {"1e3", "1e3"},
        {"1.5OO,00", "1.5OO,00"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [digitado, esperado] : casos)
        EXPECT_EQ(FormataDataDigitada(digitado), esperado) << digitado;
}
