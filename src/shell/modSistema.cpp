#include "shell/modSistema.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <QDesktopServices>

namespace {

// A number the program cannot keep without one stops the reading, as assigning a missing value always
// has: no configuration is no configuration.
db::Field obrigatorio(const db::Recordset& rs, const QString& coluna)
{
    db::Field f = rs.field(coluna);
    if (f.isNull())
        throw db::DbError(QStringLiteral("Uso inválido de Null"));
    return f;
}

db::Connection& conexaoLocal()
{
    if (!cnLocal)
        throw db::DbError(QStringLiteral("Conexão com o banco de dados não está aberta"));
    return *cnLocal;
}

} // namespace

void BuscaDadosSistema(const QString& chaveAcesso, bool& usaPasseVip, long& configuracao, long& idSistema,
                       QString& pathOfertas, bool* consultou)
{
    usaPasseVip = false;
    configuracao = -1;
    idSistema = 0;
    pathOfertas.clear();
    Consultou(consultou, false);
    try {
        auto rs = conexaoLocal().openRecordset(QStringLiteral("SELECT * FROM QVR_GESTRIX WHERE CHAVE_ACESSO=") +
                                               SqlQuote(chaveAcesso));
        // The row was read: a value it lacks ends the reading below, as the row's own answer.
        Consultou(consultou, true);
        if (!rs->eof()) {
            usaPasseVip = rs->field(QStringLiteral("USA_PASSEVIP")).toBool();
            configuracao = long(obrigatorio(*rs, QStringLiteral("CONFIGURACAO")).toLong());
            idSistema = long(obrigatorio(*rs, QStringLiteral("ID_GESTRIX")).toLong());
            // A text stored without a value is an empty text: an installation without an offers folder
            // still has its recipient lists, and its managers their rights.
            pathOfertas = rs->field(QStringLiteral("Path_Ofertas")).toString();
            strEmailGerencia = rs->field(QStringLiteral("EMAIL_GER_EE001")).toString();
            strEmailCoordProd = rs->field(QStringLiteral("EMAIL_COORD_PROD")).toString();
            strEmailEntregaOP = rs->field(QStringLiteral("EMAIL_ENTREGA_OP")).toString();
            varEmailContratoLib = rs->value(QStringLiteral("EMAIL_CONTRATO_LIB"));
            strEmailFatBaaN = rs->field(QStringLiteral("EMAIL_FAT_BAAN")).toString();
        }
        rs->close();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("BuscaDadosSistema - Erro: ") + e.message());
    }
}

bool UsaBaaN(const QString& chaveAcesso, bool* consultou)
{
    try {
        auto rs = conexaoLocal().openRecordset(QStringLiteral("SELECT USA_ERPBAAN FROM QVR_GESTRIX ") +
                                               QStringLiteral("WHERE CHAVE_ACESSO=") + SqlQuote(chaveAcesso));
        const bool usa = !rs->eof() && rs->field(QStringLiteral("USA_ERPBAAN")).toBool();
        rs->close();
        Consultou(consultou, true);
        return usa;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("UsaBaaN - Erro: ") + e.message());
        Consultou(consultou, false);
        return false;
    }
}

long BuscaVersaoGestrix(bool* consultou)
{
    try {
        auto rs = conexaoLocal().openRecordset(QStringLiteral("SELECT VERSAO_GESTRIX ") +
                                               QStringLiteral(" FROM QVR_GESTRIX WHERE ID_GESTRIX=") +
                                               QString::number(lngCodigoDonoSessao));
        const long versao = rs->eof() ? 0 : long(rs->field(QStringLiteral("VERSAO_GESTRIX")).toLong());
        rs->close();
        Consultou(consultou, true);
        return versao;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("BuscaVersaoGestrix - Erro: ") + e.message());
        Consultou(consultou, false);
        return 0;
    }
}

QString BuscaURLDownload(bool* consultou)
{
    try {
        auto rs = conexaoLocal().openRecordset(QStringLiteral("SELECT URLDownload ") +
                                               QStringLiteral(" FROM QVR_GESTRIX WHERE ID_GESTRIX=") +
                                               QString::number(lngCodigoDonoSessao));
        const QString url = rs->eof() ? QString() : rs->field(QStringLiteral("URLDownload")).toString();
        rs->close();
        Consultou(consultou, true);
        return url;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("BuscaURLDownload - Erro: ") + e.message());
        Consultou(consultou, false);
        return QString();
    }
}

QUrl EnderecoDownload(QString* armazenado, bool* consultou)
{
    bool lido = false;
    QString endereco = BuscaURLDownload(&lido).trimmed();
    Consultou(consultou, lido);
    // The default is the address of an installation that has none, never a stand-in for the
    // installation's own address that could not be read.
    if (!lido)
        return QUrl();
    if (endereco.isEmpty())
        endereco = QString::fromLatin1(kURLDownloadPadrao);
    if (armazenado)
        *armazenado = endereco;
    // Opened as stored: blanks and accents of a file name on the web server are part of the address,
    // and reach the browser encoded ("Gestrix Setup 15.02.exe" as "Gestrix%20Setup%2015.02.exe").
    // The address comes from the database: only a web address may reach the desktop's opener, never
    // a program, a local file or another scheme handler.
    const QUrl url(endereco, QUrl::TolerantMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https")) {
        GravaLog(QStringLiteral("AbreURLDownload - Erro: endereço de download recusado: ") + endereco);
        return QUrl();
    }
    return url;
}

void AbreURLDownload()
{
    QString endereco;
    bool lido = false;
    const QUrl url = EnderecoDownload(&endereco, &lido);
    // The program ends after this: an address that could not be read, or was refused, must not look
    // like a download under way.
    if (!lido)
        MsgBox(QString::fromUtf8("O endereço de download da nova versão não pôde ser lido do banco de dados e nenhum "
                                 "endereço foi aberto.")
                   + QStringLiteral("\r\n") + QString::fromUtf8("Procure o administrador do sistema para obter a nova versão."),
               vbExclamation);
    else if (url.isEmpty())
        MsgBox(QString::fromUtf8("O endereço de download da nova versão não é um endereço da web e não foi aberto:")
                   + QStringLiteral("\r\n") + endereco + QStringLiteral("\r\n")
                   + QString::fromUtf8("Procure o administrador do sistema para obter a nova versão."),
               vbExclamation);
    // Tests script the message layer; they must never start a browser or a file manager.
    if (mensagens::isScripted())
        return;
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
    QDesktopServices::openUrl(QUrl::fromLocalFile(ProgramFolder()));
}
