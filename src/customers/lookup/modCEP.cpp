#include "customers/lookup/modCEP.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFuncoesComuns.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace {

constexpr int kTempoLimiteCEP = 15000;   // ms: the person waits on the hourglass meanwhile

const QString kTituloCEP = QStringLiteral("Busca de CEP");

QString configuracaoCEP(const char* chave)
{
    return strArquivoINI.isEmpty() ? QString() : LeIni(kSecaoCEP, chave, strArquivoINI).trimmed();
}

// Texts of the children of the reply's address element (its root element), in order.
bool filhosDoEndereco(const QByteArray& corpo, QStringList& filhos)
{
    QXmlStreamReader xml(corpo);
    int nivel = 0;
    bool temRaiz = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++nivel;
            if (nivel == 1) {
                temRaiz = true;
            } else if (nivel == 2) {
                filhos << xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --nivel;
            }
        } else if (xml.isEndElement()) {
            --nivel;
        }
    }
    return temRaiz && !xml.hasError();
}

QString maiusculaSemAcento(QString texto)
{
    RemoveAcentos(texto);
    return texto.toUpper();
}

} // namespace

bool ExtraiDigitosCEP(const QString& texto, QString& digitos)
{
    digitos.clear();
    QString mantidos;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            mantidos += c;
    if (mantidos.size() < 8)
        return false;
    digitos = mantidos;
    return true;
}

QString RemoveAcentos(QString& texto)
{
    static const QString de = QString::fromUtf8("ŠŽšžŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïðñòóôõöùúûüýÿ");
    static const QString para = QStringLiteral("SZszYAAAAAACEEEEIIIIDNOOOOOUUUUYaaaaaaceeeeiiiidnooooouuuuyy");
    for (qsizetype i = 0; i < de.size(); ++i)
        texto.replace(de[i], para[i]);
    return texto;
}

ResultadoCEP ConsultaCEP(const QString& cep, EnderecoCEP& endereco, QString* detalhe)
{
    endereco = EnderecoCEP{};
    auto explica = [&](const QString& texto) {
        if (detalhe)
            *detalhe = texto;
    };
    explica(QString());
    QString digitos;
    if (!ExtraiDigitosCEP(cep, digitos))
        return ResultadoCEP::NaoEncontrado;

    const QString base = configuracaoCEP(kChaveURLCEP);
    const QString token = configuracaoCEP(kChaveTokenCEP);
    if (base.isEmpty() || token.isEmpty()) {
        explica(QStringLiteral("[%1] %2").arg(QLatin1String(kSecaoCEP), QLatin1String(base.isEmpty() ? kChaveURLCEP : kChaveTokenCEP)));
        return ResultadoCEP::NaoConfigurado;
    }
    QUrl url(base);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
        explica(QStringLiteral("[%1] %2 = %3").arg(QLatin1String(kSecaoCEP), QLatin1String(kChaveURLCEP), base));
        return ResultadoCEP::NaoConfigurado;
    }
    QString caminho = url.path();
    if (caminho.endsWith(u'/'))
        caminho.chop(1);
    url.setPath(caminho + QStringLiteral("/api/v2/ceps.xml"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("cep"), digitos);
    url.setQuery(consulta);

    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Authorization", "Token token=" + token.toUtf8());
    pedido.setTransferTimeout(kTempoLimiteCEP);
    QNetworkReply* resposta = rede.get(pedido);
    QEventLoop espera;
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray corpo = resposta->readAll();
    const QNetworkReply::NetworkError erro = resposta->error();
    const QString textoErro = resposta->errorString();
    resposta->deleteLater();

    if (status == 404)
        return ResultadoCEP::NaoEncontrado;
    if (status >= 400) {
        explica(QStringLiteral("HTTP %1").arg(status));
        GravaLog(QStringLiteral(" :: General :: GetEndereco - Erro: HTTP %1 - %2").arg(status).arg(textoErro));
        return ResultadoCEP::ErroHTTP;
    }
    if (erro != QNetworkReply::NoError || status == 0) {
        explica(textoErro);
        GravaLog(QStringLiteral(" :: General :: GetEndereco - Erro: %1 - %2").arg(int(erro)).arg(textoErro));
        return ResultadoCEP::FalhaRede;
    }
    // An empty answer is the service's way of saying it knows no such postal code.
    if (corpo.trimmed().isEmpty())
        return ResultadoCEP::NaoEncontrado;
    QStringList filhos;
    if (!filhosDoEndereco(corpo, filhos) || filhos.size() < 10) {
        explica(QStringLiteral("%1 campos").arg(filhos.size()));
        GravaLog(QStringLiteral(" :: General :: GetEndereco - Erro: resposta inesperada (%1 campos no endereço)")
                     .arg(filhos.size()));
        return ResultadoCEP::RespostaInvalida;
    }
    endereco.Bairro = maiusculaSemAcento(filhos.at(1));
    endereco.Extra = filhos.at(2);
    endereco.Latitude = filhos.at(3);
    endereco.Longitude = filhos.at(4);
    endereco.Endereco = maiusculaSemAcento(filhos.at(5));
    endereco.Cidade = maiusculaSemAcento(filhos.at(6));
    endereco.UF = maiusculaSemAcento(filhos.at(9));
    return ResultadoCEP::Encontrado;
}

bool GetEndereco(const QString& cep, EnderecoCEP& endereco)
{
    return ConsultaCEP(cep, endereco) == ResultadoCEP::Encontrado;
}

void ConsultaCEPFormulario(QWidget* form, bool cobranca)
{
    const QString sufixo = cobranca ? QStringLiteral("Cob") : QStringLiteral("Emp");
    auto caixa = [&](const QString& nome) { return Controle(form, nome); };
    QWidget* bairro = caixa(QStringLiteral("txtBairro") + sufixo);
    QWidget* rua = caixa(QStringLiteral("txtEndereco") + sufixo);
    QWidget* cidade = caixa(QStringLiteral("txtCidade") + sufixo);
    auto* uf = qobject_cast<QComboBox*>(caixa(QStringLiteral("cboUF") + sufixo));
    QWidget* latitude = cobranca ? nullptr : caixa(QStringLiteral("txtLatitude"));
    QWidget* longitude = cobranca ? nullptr : caixa(QStringLiteral("txtLongitude"));
    const QString cep = Texto(caixa(QStringLiteral("txtCep") + sufixo));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnderecoCEP endereco;
    QString detalhe;
    const ResultadoCEP r = ConsultaCEP(cep, endereco, &detalhe);
    QApplication::restoreOverrideCursor();

    switch (r) {
    case ResultadoCEP::Encontrado:
        // Only an address found replaces the block, every box of it (a state the list lacks leaves none
        // chosen): a lookup that found none, or could not be made, leaves what the boxes held (a stored
        // address the save would otherwise write over with blanks).
        if (uf)
            uf->setCurrentIndex(-1);
        if (bairro)
            DefineTexto(bairro, endereco.Bairro);
        if (rua)
            DefineTexto(rua, endereco.Endereco);
        if (cidade)
            DefineTexto(cidade, endereco.Cidade);
        if (longitude)
            DefineTexto(longitude, endereco.Longitude);
        if (latitude)
            DefineTexto(latitude, endereco.Latitude);
        if (uf)
            MostraInfoCombo(uf, 0, endereco.UF);
        break;
    case ResultadoCEP::NaoEncontrado:
        MsgBox(QStringLiteral("O CEP ") + cep + QString::fromUtf8(" não foi encontrado na base de dados."),
               vbOKCancel | vbExclamation, kTituloCEP);
        break;
    case ResultadoCEP::NaoConfigurado:
        MsgBox(QString::fromUtf8("O serviço de consulta de CEP não está configurado.\r\n"
                                 "Peça ao administrador que defina ")
                   + detalhe + QStringLiteral(" no arquivo KPZ.ini."),
               vbExclamation, kTituloCEP);
        break;
    case ResultadoCEP::FalhaRede:
        MsgBox(QString::fromUtf8("Não foi possível consultar o serviço de CEP.\r\n") + detalhe, vbExclamation, kTituloCEP);
        break;
    case ResultadoCEP::ErroHTTP:
        MsgBox(QString::fromUtf8("O serviço de CEP respondeu com erro (") + detalhe + QStringLiteral(")."), vbExclamation,
               kTituloCEP);
        break;
    case ResultadoCEP::RespostaInvalida:
        MsgBox(QString::fromUtf8("A resposta do serviço de CEP não pôde ser lida."), vbExclamation, kTituloCEP);
        break;
    }
}
