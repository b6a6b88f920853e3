#include "billing/accounts/modBaaN.h"

#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "shell/modINI.h"

#include <exception>

namespace {

constexpr int kTempoConexaoTeste = 60;
constexpr int kTempoConexaoStatus = 3;
constexpr int kTentativasStatus = 4;
// A contract invoice row's reference in the ERP is its id plus this.
constexpr long kBaseReferenciaFatura = 10000000;

// The reference as the ERP's tables hold it: a text of plain digits.
QString ReferenciaFaturaERP(long idRegFat) { return SqlQuote(QString::number(idRegFat + kBaseReferenciaFatura)); }

QString LeOuPadrao(const char* chave, const QString& padrao)
{
    const QString v = LeSecaoSQL(chave).trimmed();
    return v.isEmpty() ? padrao : v;
}

QString ServidorBaaN() { return LeOuPadrao(kChaveIPBaaN, QStringLiteral("DOVEVI")); }

} // namespace

bool BaaNConfigurado() { return !LeSenhaSecaoSQL(kChaveWordBaaN).isEmpty(); }

QString StringConexaoBaaN()
{
    QString s = QStringLiteral("Provider=MSDASQL.1;Password=") + db::QuotaValorConexao(LeSenhaSecaoSQL(kChaveWordBaaN))
        + QStringLiteral(";Persist Security Info=True;User ID=")
        + db::QuotaValorConexao(LeOuPadrao(kChaveUserBaaN, QStringLiteral("O_TELVIRA"))) + QStringLiteral(";Data Source=")
        + db::QuotaValorConexao(ServidorBaaN());
    if (const QString banco = LeSecaoSQL(kChaveBDBaaN).trimmed(); !banco.isEmpty())
        s += QStringLiteral(";Initial Catalog=") + db::QuotaValorConexao(banco);
    return s;
}

bool TestaConexaoBAAN()
{
    try {
        if (!BaaNConfigurado()) {
            GravaLog(QStringLiteral("TestaConexaoBAAN - Erro: ") + QString::fromUtf8(kBaaNNaoConfigurado).replace(u'\r', u' '));
            return false;
        }
        db::Connection cn;
        cn.setConnectionString(StringConexaoBaaN());
        cn.setConnectionTimeout(kTempoConexaoTeste);
        // A test that only opens: an embedded database where the settings point is left as it was.
        cn.setReadOnly(true);
        try {
            cn.open();
        } catch (const std::exception& e) {
            cn.addError(QString::fromUtf8(e.what()));
        }
        if (!cn.errors().isEmpty()) {
            // The driver's words (never the password: the connection drops it) are for whoever
            // mends the settings; the user is told once by the caller.
            GravaLog(QStringLiteral("TestaConexaoBAAN - Erro: ") + cn.errors().join(QStringLiteral(" | ")));
            return false;
        }
        cn.close();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("TestaConexaoBAAN - Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TentaConexaoBaaN(short tentativas, bool silenciosoSucesso, bool silenciosoFalha)
{
    try {
        if (!BaaNConfigurado()) {
            if (!silenciosoFalha)
                MsgBox(QString::fromUtf8(kBaaNNaoConfigurado), vbExclamation);
            GravaLog(QStringLiteral("TentaConexaoBaaN - Erro: ") + QString::fromUtf8(kBaaNNaoConfigurado).replace(u'\r', u' '));
            return false;
        }
        const int limite = tentativas < 1 ? 1 : tentativas;
        int falhas = 0;
        bool ok = TestaConexaoBAAN();
        while (!ok) {
            ++falhas;
            if (falhas > limite)
                break;
            ok = TestaConexaoBAAN();
        }
        if (ok && !silenciosoSucesso)
            MsgBox(QString::fromUtf8("Conexão com o SAP realizada com sucesso !!!"), vbInformation);
        else if (!ok && !silenciosoFalha)
            MsgBox(QString::fromUtf8("Não foi possível abrir conexão com o SAP (servidor \"") + ServidorBaaN()
                       + QString::fromUtf8("\").") + QStringLiteral("\r")
                       + QString::fromUtf8("O motivo foi registrado no arquivo de log."),
                   vbCritical);
        return ok;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("TentaConexaoBaaN - Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool RetornaOVGeradaBaaN(db::Connection& conexaoERP, long idRegFat, long& status, long& numeroOV)
{
    numeroOV = 0;
    auto rs = conexaoERP.openRecordset(QStringLiteral("SELECT T$ORNO$O AS NUM_OV, T$STAT$O AS STAT_OV ")
                                       + QStringLiteral(" FROM baan.tscsls926170 ") + QStringLiteral(" WHERE T$SEDI$O=")
                                       + ReferenciaFaturaERP(idRegFat));
    if (rs->eof())
        return false;
    // The order exists whatever the ERP left Null in it: a status it has not given leaves the caller's,
    // and a number it has not given is none.
    const db::Field estado = rs->field(QStringLiteral("STAT_OV")), numero = rs->field(QStringLiteral("NUM_OV"));
    if (estado.isNull())
        return true;
    status = CampoLong(estado);
    numeroOV = numero.isNull() ? 0 : CampoLong(numero);
    return true;
}

// could not ask: false, after its log line, and `consultou` false: the caller tells the user.
bool RetornaStatusFaturaBaaN(long idRegFat, long& numeroOV, long& numeroNF, QDateTime& dataNF, QDateTime& vencimento,
                             long& status, QString& mensagem, bool* consultou)
{
    Consultou(consultou, false);
    const QDateTime nenhuma = rt::DataHora(QDate(1900, 1, 1));
    numeroOV = 0;
    numeroNF = 0;
    status = 0;
    dataNF = nenhuma;
    vencimento = nenhuma;
    mensagem.clear();
    const QString textoLog = QStringLiteral("RetornaStatusFaturaBaaN - Erro: ");
    if (!BaaNConfigurado()) {
        GravaLog(textoLog + QString::fromUtf8(kBaaNNaoConfigurado).replace(u'\r', u' '));
        return false;
    }
    db::Connection cn;
    for (int tentativa = 1;; ++tentativa) {
        cn.setConnectionString(StringConexaoBaaN());
        cn.setConnectionTimeout(kTempoConexaoStatus);
        try {
            cn.open();
        } catch (const std::exception& e) {
            cn.addError(QString::fromUtf8(e.what()));
        }
        if (cn.errors().isEmpty())
            break;
        if (tentativa >= kTentativasStatus) {
            GravaLog(textoLog + cn.errors().join(QStringLiteral(" | ")));
            return false;
        }
        try {
            cn.close();
        } catch (const std::exception&) {
        }
    }
    bool faturada = false;
    try {
        // An embedded ERP database (development, a workstation without the ERP) gets its tables.
        cn.ensureSchema(QStringLiteral("erp"));
        {
            auto rs = cn.openRecordset(QStringLiteral("SELECT T$NDOC$O, T$NDTE$O, T$DDTV$O, T$MESS$O ")
                                       + QStringLiteral(" FROM baan.tscsls927170 ") + QStringLiteral(" WHERE T$SEDI$O=")
                                       + ReferenciaFaturaERP(idRegFat));
            if (!rs->eof()) {
                // Read whole or not at all: a half-read invoice would hand the editor 1900 dates. An
                // invoice the ERP has not dated yet is an answer: not issued.
                try {
                    const long nf = CampoLong(rs->field(0));
                    const QDateTime data = CampoData(rs->field(1));
                    const QDateTime vence = CampoData(rs->field(2));
                    const QString texto = rs->field(3).toString();
                    numeroNF = nf;
                    dataNF = data;
                    vencimento = vence;
                    mensagem = texto;
                    faturada = true;
                } catch (const ErroConversao& e) {
                    GravaLog(textoLog + DescricaoErro(e));
                }
            }
            rs->close();
        }
        long numero = 0;
        if (RetornaOVGeradaBaaN(cn, idRegFat, status, numero))
            numeroOV = numero;
        Consultou(consultou);
    } catch (const std::exception& e) {
        GravaLog(textoLog + DescricaoErro(e));
        faturada = false;
    }
    try {
        cn.close();
    } catch (const std::exception&) {
    }
    return faturada;
}
