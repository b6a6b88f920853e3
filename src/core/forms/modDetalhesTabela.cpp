#include "core/forms/modDetalhesTabela.h"

#include "core/app/modConsulta.h"

#include "core/text/Runtime.h"
#include "core/files/modLog.h"
#include "core/text/modUtilitarios.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int kLarguraNome = 25;

// A table name as the screens write it: an identifier, optionally with its schema.
bool TabelaValida(const QString& tabela)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(tabela).hasMatch();
}

// The only condition the screens pass: one column compared with a record id in decimal digits.
bool CondicaoValida(const QString& condicao)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*=\\s*-?[0-9]{1,18}\\s*$"));
    return re.match(condicao).hasMatch();
}

// A number as the viewer shows it: a whole number without decimals; otherwise at least three
// decimals below 1 and one from 1 up, and every further decimal the value has (to 15 significant
// digits), so that an amount is never shown rounded to another one (1234,75 is not 1234,8).
QString TextoNumero(double numero)
{
    if (EhValorInteiro(numero))
        return rt::Format(numero, u"###########0");
    const QString geral = QString::number(numero, 'g', 15);
    const qsizetype e = geral.indexOf(u'e');
    const QString mantissa = e < 0 ? geral : geral.left(e);
    const int expoente = e < 0 ? 0 : geral.mid(e + 1).toInt();
    const qsizetype ponto = mantissa.indexOf(u'.');
    const int casas = int(ponto < 0 ? 0 : mantissa.size() - ponto - 1) - expoente;
    const int minimo = std::fabs(numero) < 1 ? 3 : 1;
    return QString::number(numero, 'f', std::max(minimo, casas)).replace(u'.', u',');
}

QString TextoValor(const QVariant& valor)
{
    if (valor.isNull())
        return QStringLiteral("NULL");

    std::optional<QDateTime> data;
    const auto tipo = valor.typeId();
    if (tipo == QMetaType::QDateTime)
        data = valor.toDateTime();
    else if (tipo == QMetaType::QDate)
        data = rt::DataHora(valor.toDate());
    else if (tipo == QMetaType::QString && rt::IsDate(valor.toString()))
        data = rt::CDate(valor.toString());
    if (data && data->isValid())
        return rt::Format(*data, u"dd/mm/yyyy hh:mm:ss");

    // A text is shown as stored, even when it reads as a number: a code "0012" or an amount typed
    // "12,345" is what the row holds, not 12 or 12,3.
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return TextoNumero(valor.toDouble());
    default:
        return rt::Trim(valor.toString());
    }
}

} // namespace

bool EhValorInteiro(double valor)
{
    return valor - std::floor(valor) < 0.00001;
}

bool CampoDeSenha(const QString& nomeCampo)
{
    const QString nome = nomeCampo.trimmed().toUpper();
    return nome.contains(u"SENHA") || nome.contains(u"PASSWORD") || nome.contains(u"PASSWD");
}

void FormataLinhaCampo(QString& texto, const QString& nomeCampo, const QVariant& valor)
{
    QString linha = FormataString(nomeCampo, kLarguraNome, false) + QStringLiteral("= ");
    try {
        if (valor.isNull())
            linha += QStringLiteral("NULL");
        else if (CampoDeSenha(nomeCampo))
            linha += QLatin1String(kValorOculto);
        else
            linha += TextoValor(valor);
    } catch (...) {
        // A value that cannot be shown still gets its line.
    }
    texto += linha + QStringLiteral("\r\n");
}

// acts on nothing: the raw row is only shown.
QString RetornaDadosTabela(db::Connection* conexao, const QString& tabela, const QString& condicao, bool* consultou)
{
    QString texto;
    Consultou(consultou);
    try {
        if (!conexao)
            throw db::DbError(QStringLiteral("Conexão não disponível"), db::errObjectClosed);
        if (!TabelaValida(tabela))
            throw db::DbError(QStringLiteral("Nome de tabela recusado: ") + tabela);
        if (!CondicaoValida(condicao))
            throw db::DbError(QStringLiteral("Condição recusada: ") + condicao);

        auto rs = conexao->openRecordset(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") +
                                         condicao.trimmed());
        if (!rs->eof()) {
            for (int i = 0; i < rs->fieldCount(); ++i)
                FormataLinhaCampo(texto, rs->fieldName(i), rs->field(i).value());
        }
        rs->close();
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("RetornaDadosTabela - Erro:") + e.message());
        Consultou(consultou, false);
        return {};
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaDadosTabela - Erro:") + QString::fromLocal8Bit(e.what()));
        Consultou(consultou, false);
        return {};
    }
    return texto;
}
