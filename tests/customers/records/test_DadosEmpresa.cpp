// The company block fillers on forms of different layouts.
#include "ArquivoBanco.h"
#include "TestDatabases.h"

#include "billing/invoices/modCondPgto.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "customers/records/modDadosEmpresa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

class DadosEmpresa : public ::testing::Test {
protected:
    long empresa(const QString& colunas, const QString& valores)
    {
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (") + colunas + QStringLiteral(") VALUES (")
                                           + valores + u')'));
        return long(dbs.business().lastInsertId());
    }
    static QLineEdit* caixa(QWidget* form, const char* nome)
    {
        auto* t = new QLineEdit(form);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    }
    TestDatabases dbs;
};

TEST_F(DadosEmpresa, CityAndStateComposition)
{
    struct Caso {
        const char* cidade;
        const char* estado;
        const char* esperado;
    } casos[] = {
        {"'Campinas'", "'SP'", "Campinas/SP"}, {"'Campinas'", "NULL", "Campinas"}, {"'Campinas'", "'  '", "Campinas"},
        {"NULL", "'SP'", "SP"},                {"'  '", "'SP'", "SP"},            {"NULL", "NULL", ""},
    };
    for (const Caso& c : casos) {
        const long id = empresa(QStringLiteral("EMP_Cidade, EMP_Estado"), QString::fromLatin1(c.cidade) + u',' + QString::fromLatin1(c.estado));
        QWidget form;
        QLineEdit* cidade = caixa(&form, "txtCidade");
        cidade->setText(QStringLiteral("antes"));
        CarregaDadosEmpresa(id, &form, ConsultaFeita());
        EXPECT_EQ(cidade->text(), QString::fromLatin1(c.esperado)) << c.cidade << ' ' << c.estado;
    }
}

TEST_F(DadosEmpresa, FillsTheControlsTheFormHasAndSelectsThePaymentCondition)
{
    const QVector<CondicaoPagamento> anteriores = arrCondPgto;
    arrCondPgto = {CondicaoPagamento{4, "A", "Quatro", 0}, CondicaoPagamento{7, "B", "Sete", 0}, CondicaoPagamento{9, "C", "Nove", 0},
                   CondicaoPagamento{}};
    const long id = empresa(QStringLiteral("EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone, EMP_CNPJ, EMP_IE, EMP_Cidade, EMP_Estado, "
                                           "EMP_Endereco, EMP_Bairro, CondPgtoId, EMP_CidadeCob, EMP_EstadoCob, EMP_EndeCobranca, "
                                           "EMP_BairroCob, EMP_FormaPagto"),
                            QStringLiteral("' Acme ', 'Acme Ltda', '(11) 3333.4444', '011.222.333/0001-81', '123', 'Campinas', 'SP', "
                                           "'Rua A 10', 'Centro  ', 9, 'Santos', 'SP', 'Av B', NULL, 5"));
    QWidget form;
    QLineEdit* fantasia = caixa(&form, "txtNomeFantasia");
    QLineEdit* estado = caixa(&form, "txtEstado");
    QLineEdit* cidade = caixa(&form, "txtCidade");
    QLineEdit* endereco = caixa(&form, "txtEndereco");
    QLineEdit* cnpj = caixa(&form, "txtCNPJ");
    auto* cond = new QComboBox(&form);
    cond->setObjectName(QStringLiteral("cboCondPgto"));
    cond->addItems({QStringLiteral("Quatro"), QStringLiteral("Sete"), QStringLiteral("Nove")});
    auto* forma = new QComboBox(&form);
    forma->setObjectName(QStringLiteral("cboFormaPagto"));
    AdicionaItem(forma, QStringLiteral("Boleto"), 3);
    AdicionaItem(forma, QStringLiteral("Depósito"), 5);

    CarregaDadosEmpresa(id, &form, ConsultaFeita());
    EXPECT_EQ(fantasia->text(), QStringLiteral("Acme"));
    EXPECT_EQ(estado->text(), QStringLiteral("SP"));
    EXPECT_EQ(cidade->text(), QStringLiteral("Campinas"));   // txtEstado present: the city alone
    EXPECT_EQ(endereco->text(), QStringLiteral("Rua A 10, Centro  "));
    EXPECT_EQ(cnpj->text(), QStringLiteral("011.222.333/0001-81"));
    EXPECT_EQ(cond->currentIndex(), 2);
    EXPECT_EQ(forma->currentIndex(), -1);   // the main filler leaves the payment form alone

    CarregaDadosCobrancaEmpresa(id, &form, ConsultaFeita());
    EXPECT_EQ(cidade->text(), QStringLiteral("Santos"));
    EXPECT_EQ(endereco->text(), QStringLiteral("Av B"));
    EXPECT_EQ(forma->currentIndex(), 1);

    // No row: nothing changes.
    fantasia->setText(QStringLiteral("fica"));
    CarregaDadosEmpresa(9999, &form, ConsultaFeita());
    EXPECT_EQ(fantasia->text(), QStringLiteral("fica"));
    arrCondPgto = anteriores;
}

// A block the company could not be read into is marked box by box, so that its blanks never stand for
// the company (a list's header, a print or a copy into another window); a read that answers takes the
// marks off. What is not the block keeps its own mark. Both fillers, main and billing address.
TEST_F(DadosEmpresa, AFailedReadMarksTheBlocksBoxesAndAReadThatAnswersTakesTheMarksOff)
{
    const long id = empresa(QStringLiteral("EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_CidadeCob"),
                            QStringLiteral("'Acme', 'Acme Ltda', 'Campinas', 'Santos'"));
    const char* const bloco[] = {"txtNomeFantasia", "txtRazaoSocial", "txtTelefone", "txtFax", "txtEstado",
                                 "txtCidade",       "txtCEP",         "txtCNPJ",     "txtIE",  "txtEndereco"};
    using Filler = void (*)(long, QWidget*, bool*);
    for (const Filler preenche : {Filler(&CarregaDadosEmpresa), Filler(&CarregaDadosCobrancaEmpresa)}) {
        QWidget form;
        for (const char* nome : bloco)
            caixa(&form, nome)->setText(QStringLiteral("antes"));
        QLineEdit* outra = caixa(&form, "txtOutra");
        auto* cond = new QComboBox(&form);
        cond->setObjectName(QStringLiteral("cboCondPgto"));
        MarcaLeituraIncompleta(cond, true, QStringLiteral("as condições de pagamento"));
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS")});
            preenche(id, &form, ConsultaFeita(false));
        }
        for (const char* nome : bloco) {
            EXPECT_TRUE(LeituraIncompleta(Controle(&form, QLatin1String(nome)))) << nome;
            EXPECT_EQ(Texto(Controle(&form, QLatin1String(nome))), QStringLiteral("antes")) << nome;
        }
        EXPECT_FALSE(LeituraIncompleta(outra));
        EXPECT_FALSE(LeituraIncompleta(&form));

        preenche(id, &form, ConsultaFeita());
        for (const char* nome : bloco)
            EXPECT_FALSE(LeituraIncompleta(Controle(&form, QLatin1String(nome)))) << nome;
        EXPECT_NE(Texto(Controle(&form, QStringLiteral("txtCidade"))), QStringLiteral("antes"));
        EXPECT_TRUE(LeituraIncompleta(cond));   // the payment conditions' own mark stays
    }
}

} // namespace

// ---- installation-site block, company lookups, coordinates ----------------------------------------

#include "PastaPrograma.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QLocale>
#include <memory>

namespace {

class LocalInstalacao : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        exec("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_RazaoSocial, EMP_NomeFantasia, EMP_Endereco, EMP_Bairro, EMP_Cidade, "
             "EMP_Estado, EMP_CEP, EMP_Telefone, EMP_Fax, EMP_CNPJ, EMP_IE, EMP_Latitude, EMP_Longitude, EMP_RamoAtividade) VALUES "
             "(1, 'Padaria Sol Ltda', ' Padaria Sol ', 'Rua A 10  ', 'Centro', 'Campinas', NULL, '13010-000', '(19) 3333.4444', "
             "' (19) 3333.5555 ', ' 011.222.333/0001-81 ', ' 123 ', -23.5, -46.625, 7),"
             "(2, 'Sem Cidade SA', 'SEMCID', NULL, NULL, NULL, 'SP ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // Company 1: Ana sorts first but Zeca is the principal contact. Company 2: two contacts, neither principal.
        exec("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Email, Cont_Principal) VALUES "
             "(1, 'Ana', 'Compras', 'ana@sol.com', 0), (1, ' Zeca ', ' Diretor ', ' zeca@sol.com ', 1),"
             "(2, 'Rui', NULL, NULL, 0), (2, 'Bia', 'Gerente', 'bia@x.com', 0)");
    }
    void exec(const char* sql) { ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(sql))) << sql; }

    // A form of the given name with the installation block; `opcionais` adds fax, CNPJ, state
    // registration and e-mail; `descricao` adds txtDescricao.
    static std::unique_ptr<QWidget> formulario(const char* nome, bool opcionais, bool descricao)
    {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QString::fromLatin1(nome));
        for (const char* c : {"txtInstEmpresa", "txtInstEndereco", "txtInstBairro", "txtInstCidade", "txtInstCEP",
                              "txtInstTelefone", "txtInstContato", "txtInstCargo"})
            poe(form.get(), c, QStringLiteral("antes"));
        if (opcionais)
            for (const char* c : {"txtInstFax", "txtInstCNPJ", "txtInstIEst", "txtInstEmail"})
                poe(form.get(), c, QStringLiteral("antes"));
        if (descricao)
            poe(form.get(), "txtDescricao", QString());
        return form;
    }
    static void poe(QWidget* form, const char* nome, const QString& texto)
    {
        auto* t = new QLineEdit(texto, form);
        t->setObjectName(QString::fromLatin1(nome));
    }
    static QString txt(QWidget* form, const char* nome) { return Texto(Controle(form, QString::fromLatin1(nome))); }

    TestDatabases dbs;
};

TEST_F(LocalInstalacao, AnnexFormTakesTheCompanyItsPrincipalContactAndProposesTheDescription)
{
    auto f = formulario("frmContratoAnexo", true, true);
    CarregaDadosEmpresaAnexo(1, f.get(), ConsultaFeita());
    EXPECT_EQ(txt(f.get(), "txtDescricao"), QString::fromUtf8("Monitoração PADARIA SOL"));
    EXPECT_EQ(txt(f.get(), "txtInstEmpresa"), QStringLiteral("Padaria Sol Ltda"));
    EXPECT_EQ(txt(f.get(), "txtInstEndereco"), QStringLiteral("Rua A 10  "));   // as stored
    EXPECT_EQ(txt(f.get(), "txtInstBairro"), QStringLiteral("Centro"));
    EXPECT_EQ(txt(f.get(), "txtInstCidade"), QStringLiteral("Campinas/"));      // Null state: the slash stays
    EXPECT_EQ(txt(f.get(), "txtInstCEP"), QStringLiteral("13010-000"));
    EXPECT_EQ(txt(f.get(), "txtInstTelefone"), QStringLiteral("(19) 3333.4444"));
    EXPECT_EQ(txt(f.get(), "txtInstFax"), QStringLiteral("(19) 3333.5555"));    // trimmed
    EXPECT_EQ(txt(f.get(), "txtInstCNPJ"), QStringLiteral("011.222.333/0001-81"));
    EXPECT_EQ(txt(f.get(), "txtInstIEst"), QStringLiteral("123"));
    EXPECT_EQ(txt(f.get(), "txtInstContato"), QStringLiteral("Zeca"));          // the principal, though Ana sorts first
    EXPECT_EQ(txt(f.get(), "txtInstCargo"), QStringLiteral("Diretor"));
    EXPECT_EQ(txt(f.get(), "txtInstEmail"), QStringLiteral("zeca@sol.com"));

    // A description that holds text is never replaced.
    DefineTexto(Controle(f.get(), QStringLiteral("txtDescricao")), QStringLiteral("Contrato antigo"));
    CarregaDadosEmpresaAnexo(2, f.get(), ConsultaFeita());
    EXPECT_EQ(txt(f.get(), "txtDescricao"), QStringLiteral("Contrato antigo"));
    EXPECT_EQ(txt(f.get(), "txtInstCidade"), QStringLiteral("/SP "));            // Null city, state as stored
    EXPECT_EQ(txt(f.get(), "txtInstContato"), QStringLiteral("Bia"));            // no principal: first by name
    EXPECT_EQ(txt(f.get(), "txtInstCargo"), QStringLiteral("Gerente"));
    EXPECT_EQ(logDoDia(), QString());
}

TEST_F(LocalInstalacao, OtherFormsKeepTheirDescriptionAndAnUnknownCompanyEmptiesTheBlock)
{
    auto os = formulario("frmOrdemServico", false, true);
    CarregaDadosEmpresaAnexo(1, os.get(), ConsultaFeita());
    EXPECT_EQ(txt(os.get(), "txtDescricao"), QString());
    EXPECT_EQ(txt(os.get(), "txtInstEmpresa"), QStringLiteral("Padaria Sol Ltda"));

    CarregaDadosEmpresaAnexo(999, os.get(), ConsultaFeita());
    EXPECT_EQ(txt(os.get(), "txtDescricao"), QString::fromUtf8("Monitoração "));
    for (const char* c : {"txtInstEmpresa", "txtInstEndereco", "txtInstBairro", "txtInstCidade", "txtInstCEP",
                          "txtInstTelefone", "txtInstContato", "txtInstCargo"})
        EXPECT_EQ(txt(os.get(), c), QString()) << c;

    // Unknown company on the annex form: the optional boxes keep their texts.
    auto anexo = formulario("frmContratoAnexo", true, false);
    CarregaDadosEmpresaAnexo(0, anexo.get(), ConsultaFeita());
    EXPECT_EQ(txt(anexo.get(), "txtInstEmpresa"), QString());
    EXPECT_EQ(txt(anexo.get(), "txtInstFax"), QStringLiteral("antes"));
    EXPECT_EQ(txt(anexo.get(), "txtInstEmail"), QStringLiteral("antes"));
    EXPECT_EQ(logDoDia(), QString());
}

TEST_F(LocalInstalacao, ContactBoxesAreEmptiedForACompanyWithoutContacts)
{
    exec("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_RazaoSocial) VALUES (3, 'Sozinha')");
    auto f = formulario("frmContratoAnexo", true, false);
    CarregaDadosEmpresaAnexo(3, f.get(), ConsultaFeita());
    EXPECT_EQ(txt(f.get(), "txtInstEmpresa"), QStringLiteral("Sozinha"));
    for (const char* c : {"txtInstContato", "txtInstCargo", "txtInstEmail"})
        EXPECT_EQ(txt(f.get(), c), QString()) << c;
}

TEST_F(LocalInstalacao, AFormWithoutARequiredBoxStopsTheFillWithOneLogLine)
{
    QWidget f;
    f.setObjectName(QStringLiteral("frmOferta"));
    for (const char* c : {"txtInstEmpresa", "txtInstEndereco", "txtInstCidade", "txtInstContato", "txtInstCargo"})
        poe(&f, c, QStringLiteral("antes"));
    CarregaDadosEmpresaAnexo(1, &f, ConsultaFeita(false));
    EXPECT_EQ(txt(&f, "txtInstEmpresa"), QStringLiteral("Padaria Sol Ltda"));
    EXPECT_EQ(txt(&f, "txtInstEndereco"), QStringLiteral("Rua A 10  "));
    EXPECT_EQ(txt(&f, "txtInstCidade"), QStringLiteral("antes"));     // after the missing txtInstBairro
    EXPECT_EQ(txt(&f, "txtInstContato"), QStringLiteral("antes"));    // the contact is not read
    EXPECT_EQ(logDoDia().count(QStringLiteral("CarregaDadosEmpresaAnexo - Erro: ")), 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("txtInstBairro")));
    // An unknown company empties the block up to the missing box, with its own log line.
    CarregaDadosEmpresaAnexo(999, &f, ConsultaFeita(false));
    EXPECT_EQ(txt(&f, "txtInstEmpresa"), QString());
    EXPECT_EQ(txt(&f, "txtInstCidade"), QStringLiteral("antes"));
    EXPECT_EQ(logDoDia().count(QStringLiteral("CarregaDadosEmpresaAnexo - Erro: ")), 2);
}

TEST_F(LocalInstalacao, CompanyLookups)
{
    ::DadosEmpresa d;
    EXPECT_EQ(BuscaDadosEmpresa(1, d, ConsultaFeita()), 1);
    EXPECT_EQ(d.RazaoSocial, QStringLiteral("Padaria Sol Ltda"));
    EXPECT_EQ(d.Endereco, QStringLiteral("Rua A 10  "));
    EXPECT_EQ(d.NomeFantasia, QStringLiteral(" Padaria Sol "));
    EXPECT_EQ(rt::Val(d.Latitude), -23.5);
    EXPECT_EQ(rt::Val(d.Longitude), -46.625);
    EXPECT_EQ(BuscaDadosEmpresa(2, d, ConsultaFeita()), 2);
    EXPECT_EQ(d.Latitude, QStringLiteral("0"));
    EXPECT_EQ(d.Longitude, QStringLiteral("0"));
    EXPECT_EQ(BuscaDadosEmpresa(999, d, ConsultaFeita()), 0);
    EXPECT_EQ(d.RazaoSocial, QString());
    EXPECT_EQ(d.Estado, QString());

    EXPECT_EQ(BuscaEstadoUF(2, ConsultaFeita()), QStringLiteral("SP"));
    EXPECT_EQ(BuscaEstadoUF(1, ConsultaFeita()), QString());
    EXPECT_EQ(BuscaEstadoUF(999, ConsultaFeita()), QString());
    EXPECT_EQ(BuscaRamoAtividade(1, ConsultaFeita()), 7);
    EXPECT_EQ(BuscaRamoAtividade(2, ConsultaFeita()), 0);
    EXPECT_EQ(BuscaRamoAtividade(999, ConsultaFeita()), 0);
    EXPECT_EQ(logDoDia(), QString());
}

// A company's coordinates reach the portal with every digit they were stored with, on the embedded
// engine and through a server's driver alike (a server's own float-to-text keeps six digits: -25.4322
// is some forty metres from -25.43219876). Other gateways' coordinates stay as they were.
TEST_F(LocalInstalacao, CoordinatesKeepEveryDigitOnTheWayToThePortal)
{
    exec("INSERT INTO QVR_EMPRESAS (IDEMPRESA, EMP_RazaoSocial, EMP_Latitude, EMP_Longitude) VALUES "
         "(3, 'Curitiba', -25.43219876, -49.27123456), (4, 'Perto do equador', 0.01234567, -0.5), "
         "(5, 'Longe', 12.3456789012345, -179.99999999)");
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, Latitude, Longitude) VALUES "
                                                    "(5, 1, 1), (6, -22.9, -43.2)")));
    const struct {
        long id;
        const char* latitude;
        const char* longitude;
    } casos[] = {
        {3, "-25.43219876", "-49.27123456"},
        {4, "0.01234567", "-0.5"},
        {5, "12.3456789012345", "-179.99999999"},
        {2, "0", "0"},   // none stored
    };
    for (const auto& c : casos) {
        ::DadosEmpresa d;
        ASSERT_EQ(BuscaDadosEmpresa(c.id, d, ConsultaFeita()), c.id);
        EXPECT_EQ(d.Latitude, QLatin1String(c.latitude)) << c.id;
        EXPECT_EQ(d.Longitude, QLatin1String(c.longitude)) << c.id;
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET Latitude=") + CoordenadaSQL(d.Latitude) +
                                         QStringLiteral(", Longitude=") + CoordenadaSQL(d.Longitude) +
                                         QStringLiteral(" WHERE CONTROLLERID=5")));
        auto rs = dbs.portal().openRecordsetWhole(QStringLiteral("SELECT Latitude, Longitude FROM CONTROLLERS ORDER BY CONTROLLERID"));
        EXPECT_EQ(rs->field(0).toDouble(), QByteArray(c.latitude).toDouble()) << c.id;
        EXPECT_EQ(rs->field(1).toDouble(), QByteArray(c.longitude).toDouble()) << c.id;
        rs->moveNext();
        EXPECT_EQ(rs->field(0).toDouble(), -22.9);
        EXPECT_EQ(rs->field(1).toDouble(), -43.2);
    }
    EXPECT_EQ(logDoDia(), QString());
}

// Coordinates reach a portal statement as numbers, whatever decimal separator the text came with.
TEST_F(LocalInstalacao, CoordinatesAreWrittenAsSqlNumbersWhateverTheLocale)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* texto;
        double esperado;
    } casos[] = {{"-23.5", -23.5}, {"-23,5", -23.5}, {" -46.625 ", -46.625}, {"0", 0}, {"", 0}, {"abc", 0}, {"1.5e-3", 0.0015}};
    for (const Caso& c : casos) {
        const QString literal = CoordenadaSQL(QString::fromUtf8(c.texto));
        EXPECT_FALSE(literal.contains(u',')) << c.texto;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ") + literal);
        ASSERT_FALSE(rs->eof()) << c.texto;
        EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), c.esperado) << c.texto << " -> " << literal.toStdString();
    }

    // The stored company's coordinates, into the portal's gateway row and back.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID) VALUES (5)")));
    ::DadosEmpresa d;
    ASSERT_EQ(BuscaDadosEmpresa(1, d, ConsultaFeita()), 1);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET Latitude=") + CoordenadaSQL(d.Latitude) +
                                     QStringLiteral(", Longitude=") + CoordenadaSQL(d.Longitude) +
                                     QStringLiteral(" WHERE CONTROLLERID=5")));
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT Latitude, Longitude FROM CONTROLLERS WHERE CONTROLLERID=5"));
    EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), -23.5);
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), -46.625);
    QLocale::setDefault(anterior);
}

} // namespace
