#include "billing/accounts/modBaaN.h"

#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "shell/modINI.h"

#include <exception>

namespace {

constexpr int kTempoConexaoTeste = 60;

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
        try {
            cn.execute(QStringLiteral("SET LANGUAGE us_english"));
        } catch (const std::exception&) {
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
