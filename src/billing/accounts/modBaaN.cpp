#include "billing/accounts/modBaaN.h"

#include "core/db/ConnectionString.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "shell/modINI.h"

#include <QRegularExpression>
#include <exception>

namespace {

constexpr int kTempoConexaoTeste = 60;

QString LeOuPadrao(const char* chave, const QString& padrao)
{
    const QString v = LeSecaoSQL(chave).trimmed();
    return v.isEmpty() ? padrao : v;
}

// The ERP's read-only account, used when the workstation's settings name none.
QString SenhaPadraoBaaN() { return QStringLiteral("QWD83NB2mtrvaEFJCH17B"); }

QString SenhaBaaN()
{
    const QString senha = LeSenhaSecaoSQL(kChaveWordBaaN);
    return senha.isEmpty() ? SenhaPadraoBaaN() : senha;
}

// Who reported a failure: the bracketed driver names that ODBC puts before its messages
// ("[FreeTDS][SQL Server]"), or the provider when there are none.
QString OrigemErro(const QString& mensagem)
{
    static const QRegularExpression prefixo(QStringLiteral("^(\\[[^\\]]*\\])+"));
    const auto m = prefixo.match(mensagem);
    return m.hasMatch() ? m.captured(0) : QStringLiteral("MSDASQL.1");
}

} // namespace

QString StringConexaoBaaN()
{
    QString s = QStringLiteral("Provider=MSDASQL.1;Password=") + db::QuotaValorConexao(SenhaBaaN())
        + QStringLiteral(";Persist Security Info=True;User ID=")
        + db::QuotaValorConexao(LeOuPadrao(kChaveUserBaaN, QStringLiteral("O_TELVIRA"))) + QStringLiteral(";Data Source=")
        + db::QuotaValorConexao(LeOuPadrao(kChaveIPBaaN, QStringLiteral("DOVEVI")));
    if (const QString banco = LeSecaoSQL(kChaveBDBaaN).trimmed(); !banco.isEmpty())
        s += QStringLiteral(";Initial Catalog=") + db::QuotaValorConexao(banco);
    return s;
}

bool TestaConexaoBAAN()
{
    try {
        db::Connection cn;
        cn.setConnectionString(StringConexaoBaaN());
        cn.setConnectionTimeout(kTempoConexaoTeste);
        try {
            cn.open();
        } catch (const std::exception& e) {
            cn.addError(QString::fromUtf8(e.what()));
        }
        if (!cn.errors().isEmpty()) {
            const QString erro = cn.errors().first();
            MsgBox(erro);
            MsgBox(OrigemErro(erro));
            MsgBox(QString::fromUtf8("Não foi possível abrir conexão com o BAAN."), vbCritical);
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
            MsgBox(QString::fromUtf8("Não foi possível abrir conexão com o SAP."), vbCritical);
        return ok;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("TentaConexaoBaaN - Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
