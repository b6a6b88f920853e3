// The postal-code lookup against a real HTTP server on 127.0.0.1 that answers like the service.
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "ServidorCEP.h"

#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "customers/lookup/modCEP.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ConsultaCEPTeste : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        strArquivoINI = pasta.filePath("KPZ.ini");
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        mensagens::clear();
        mensagens::setScripted(false);
        PastaProgramaTest::TearDown();
    }
    void configura(const QString& url, const QString& token = QStringLiteral("abc123"))
    {
        WritePrivateProfileString(kSecaoCEP, kChaveURLCEP, url, strArquivoINI);
        WritePrivateProfileString(kSecaoCEP, kChaveTokenCEP, token, strArquivoINI);
    }
    GuardaEstado estado;
    ServidorCEP servidor;
};

} // namespace

TEST(CEPTexto, DigitsAndAccents)
{
    QString d;
    const std::pair<const char*, const char*> casos[] = {
        {"01310-100", "01310100"}, {"01.310-100", "01310100"}, {"CEP01310100", "01310100"}, {"013101001", "013101001"}};
    for (const auto& [texto, digitos] : casos) {
        EXPECT_TRUE(ExtraiDigitosCEP(QString::fromLatin1(texto), d)) << texto;
        EXPECT_EQ(d, QLatin1String(digitos));
    }
    EXPECT_FALSE(ExtraiDigitosCEP("1310-100", d));
    EXPECT_TRUE(d.isEmpty());
    EXPECT_FALSE(ExtraiDigitosCEP("", d));
    QString t = QString::fromUtf8("São João Ÿ Ñ Æ ß çÇ");
    EXPECT_EQ(RemoveAcentos(t), QString::fromUtf8("Sao Joao Y N Æ ß cC"));
    EXPECT_EQ(t, QString::fromUtf8("Sao Joao Y N Æ ß cC"));
}

TEST_F(ConsultaCEPTeste, NotConfiguredUntilBothSettingsAreThere)
{
    EnderecoCEP e;
    QString detalhe;
    EXPECT_EQ(ConsultaCEP("01310-100", e, &detalhe), ResultadoCEP::NaoConfigurado);
    EXPECT_EQ(detalhe, "[CEP] URL");
    configura(servidor.url(), "");
    EXPECT_EQ(ConsultaCEP("01310-100", e, &detalhe), ResultadoCEP::NaoConfigurado);
    EXPECT_EQ(detalhe, "[CEP] Token");
    EXPECT_TRUE(servidor.linhas.isEmpty());
}

TEST_F(ConsultaCEPTeste, FoundAddressIsReadByPositionAndTheRequestCarriesTheToken)
{
    configura(servidor.url() + "/", "5f0e");
    servidor.corpo = respostaXML(11);
    for (const char* cep : {"01310-100", "01.310-100", "CEP01310100"}) {
        EnderecoCEP e;
        ASSERT_EQ(ConsultaCEP(QString::fromLatin1(cep), e), ResultadoCEP::Encontrado) << cep;
        EXPECT_EQ(e.Bairro, "SAO JOAO");
        EXPECT_EQ(e.Extra, "extra");
        EXPECT_EQ(e.Latitude, "-23.5614");
        EXPECT_EQ(e.Longitude, "-46.6559");
        EXPECT_EQ(e.Endereco, "AVENIDA PAULISTA");
        EXPECT_EQ(e.Cidade, "BRASILIA");
        EXPECT_EQ(e.UF, "DF");
        EXPECT_EQ(servidor.linhas.last(), "GET /api/v2/ceps.xml?cep=01310100 HTTP/1.1");
    }
    EXPECT_EQ(servidor.autorizacao, "Token token=5f0e");
    EnderecoCEP e;
    EXPECT_TRUE(GetEndereco("013101009", e));
    EXPECT_EQ(servidor.linhas.last(), "GET /api/v2/ceps.xml?cep=013101009 HTTP/1.1");
}

TEST_F(ConsultaCEPTeste, NotFoundAndFailuresAreToldApart)
{
    configura(servidor.url());
    EnderecoCEP e;
    QString detalhe;
    // Seven digits: no request.
    EXPECT_EQ(ConsultaCEP("1310-100", e), ResultadoCEP::NaoEncontrado);
    EXPECT_TRUE(servidor.linhas.isEmpty());
    servidor.status = 404;
    EXPECT_EQ(ConsultaCEP("99999-999", e), ResultadoCEP::NaoEncontrado);
    servidor.status = 200;
    servidor.corpo.clear();
    EXPECT_EQ(ConsultaCEP("99999-999", e), ResultadoCEP::NaoEncontrado);
    servidor.status = 500;
    servidor.corpo = "erro";
    EXPECT_EQ(ConsultaCEP("01310-100", e, &detalhe), ResultadoCEP::ErroHTTP);
    EXPECT_EQ(detalhe, "HTTP 500");
    servidor.status = 200;
    servidor.corpo = respostaXML(9);   // no state
    EXPECT_EQ(ConsultaCEP("01310-100", e), ResultadoCEP::RespostaInvalida);
    EXPECT_TRUE(e.Bairro.isEmpty());
    servidor.corpo = "{\"cep\": \"01310100\"}";
    EXPECT_EQ(ConsultaCEP("01310-100", e), ResultadoCEP::RespostaInvalida);
    // Nobody listening on the port any more.
    const QString url = servidor.url();
    servidor.servidor.close();
    configura(url);
    EXPECT_EQ(ConsultaCEP("01310-100", e, &detalhe), ResultadoCEP::FalhaRede);
    EXPECT_FALSE(detalhe.isEmpty());
    const QString log = logDoDia();
    EXPECT_TRUE(log.contains(" :: General :: GetEndereco - Erro: HTTP 500"));
    EXPECT_TRUE(log.contains(" :: General :: GetEndereco - Erro: resposta inesperada (9 campos"));
}

TEST_F(ConsultaCEPTeste, TheFormsButtonsFillOrEmptyTheirBlock)
{
    QWidget form;
    auto caixa = [&](const char* nome, const char* texto = "velho") {
        auto* c = new QLineEdit(QString::fromLatin1(texto), &form);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    auto* cep = caixa("txtCepEmp", "01310-100");
    auto* bairro = caixa("txtBairroEmp");
    auto* rua = caixa("txtEnderecoEmp");
    auto* numero = caixa("txtEnderecoEmpNumero", "1578");
    auto* cidade = caixa("txtCidadeEmp");
    auto* lat = caixa("txtLatitude");
    auto* lon = caixa("txtLongitude");
    auto* cepCob = caixa("txtCepCob", "0131");
    auto* bairroCob = caixa("txtBairroCob");
    auto* uf = new QComboBox(&form);
    uf->setObjectName("cboUFEmp");
    uf->addItems({"DF", "SP"});
    uf->setCurrentIndex(1);
    configura(servidor.url());
    servidor.corpo = respostaXML();
    ConsultaCEPFormulario(&form, false);
    EXPECT_EQ(bairro->text(), "SAO JOAO");
    EXPECT_EQ(rua->text(), "AVENIDA PAULISTA");
    EXPECT_EQ(cidade->text(), "BRASILIA");
    EXPECT_EQ(lat->text(), "-23.5614");
    EXPECT_EQ(lon->text(), "-46.6559");
    EXPECT_EQ(uf->currentText(), "DF");
    EXPECT_EQ(numero->text(), "1578");
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Nothing found, or nothing asked: the block keeps what it held.
    ConsultaCEPFormulario(&form, true);
    EXPECT_EQ(bairroCob->text(), "velho");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O CEP 0131 não foi encontrado na base de dados."));
    EXPECT_EQ(mensagens::last().title, "Busca de CEP");
    EXPECT_EQ(bairro->text(), "SAO JOAO");   // the other block is not touched

    servidor.status = 503;
    ConsultaCEPFormulario(&form, false);
    EXPECT_EQ(bairro->text(), "SAO JOAO");
    EXPECT_EQ(lat->text(), "-23.5614");
    EXPECT_EQ(cidade->text(), "BRASILIA");
    EXPECT_EQ(uf->currentText(), "DF");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O serviço de CEP respondeu com erro (HTTP 503)."));

    // An address found whose state the list lacks replaces the whole block: no state stays chosen.
    servidor.status = 200;
    servidor.corpo = respostaXML().replace("<c9>df</c9>", "<c9>zz</c9>");
    ConsultaCEPFormulario(&form, false);
    EXPECT_EQ(bairro->text(), "SAO JOAO");
    EXPECT_EQ(uf->currentIndex(), -1);

    WritePrivateProfileString(kSecaoCEP, kChaveTokenCEP, "", strArquivoINI);
    ConsultaCEPFormulario(&form, false);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não está configurado")));
    EXPECT_TRUE(mensagens::last().prompt.contains("[CEP] Token"));
    (void)cep;
    (void)cepCob;
}
