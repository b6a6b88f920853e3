#include "core/app/modConsulta.h"

#include "core/files/modLog.h"
#include "core/text/Runtime.h"

#include <limits>
#include <memory>

namespace {

const QString kUsoInvalidoNull = QStringLiteral("Uso inválido de Null");
const QString kEstouro = QStringLiteral("Estouro");

// A whole number of the column within [minimo, maximo], rounded as the old run time converted.
long long campoInteiro(const db::Field& campo, long long minimo, long long maximo)
{
    if (campo.isNull())
        throw ErroConversao(kUsoInvalidoNull, campo.name());
    const QVariant& v = campo.value();
    long long n = 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        n = campo.toLong();
        break;
    case QMetaType::Double: {
        const auto r = rt::CLng(v.toDouble());
        if (!r)
            throw ErroConversao(kEstouro, campo.name());
        n = *r;
        break;
    }
    default: {
        const auto r = rt::CDbl(v.toString());
        if (!r)
            throw ErroConversao(QStringLiteral("Tipos incompatíveis"), campo.name());
        const auto l = rt::CLng(*r);
        if (!l)
            throw ErroConversao(kEstouro, campo.name());
        n = *l;
    }
    }
    if (n < minimo || n > maximo)
        throw ErroConversao(kEstouro, campo.name());
    return n;
}

} // namespace

QString DescricaoErro(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    if (const auto* c = dynamic_cast<const ErroConversao*>(&e))
        return c->coluna().isEmpty() ? c->descricao() : c->descricao() + QStringLiteral(" (coluna ") + c->coluna() + u')';
    return QString::fromUtf8(e.what());
}

db::Connection& ConexaoAberta(const db::ConnectionPtr& conexao)
{
    if (!conexao || !conexao->isOpen())
        throw db::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."), db::errObjectClosed);
    return *conexao;
}

void ExecutaOuFalha(db::Connection& conexao, const QString& sql, long long* linhasAfetadas)
{
    conexao.clearErrors();
    if (!conexao.execute(sql, linhasAfetadas))
        throw db::DbError(conexao.errors().isEmpty() ? QString() : conexao.errors().constLast(), db::errCommandText);
}

bool ConsultaPrimeiraLinha(const db::ConnectionPtr& conexao, const QString& sql, const QString& textoLog,
                           const std::function<void(db::Recordset&)>& le, const QString& sufixoLog)
{
    std::unique_ptr<db::Recordset> rs;
    bool ok = true;
    try {
        rs = ConexaoAberta(conexao).openRecordset(sql);
        if (!rs->eof())
            le(*rs);
    } catch (const std::exception& e) {
        GravaLog(textoLog + DescricaoErro(e) + sufixoLog);
        ok = false;
    }
    if (rs) {
        try {
            rs->close();
        } catch (...) {
        }
    }
    return ok;
}

bool NuloRegistrado(const db::Field& campo, const QString& textoLog)
{
    if (!campo.isNull())
        return false;
    GravaLog(textoLog + DescricaoErro(ErroConversao(kUsoInvalidoNull, campo.name())));
    return true;
}

long CampoLong(const db::Field& campo)
{
    return static_cast<long>(campoInteiro(campo, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

short CampoInt(const db::Field& campo)
{
    return static_cast<short>(campoInteiro(campo, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

bool CampoBool(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(kUsoInvalidoNull, campo.name());
    return campo.toBool();
}

QDateTime CampoData(const db::Field& campo)
{
    if (campo.isNull())
        throw ErroConversao(kUsoInvalidoNull, campo.name());
    const QDateTime d = campo.toDateTime();
    if (!d.isValid())
        throw ErroConversao(QStringLiteral("Tipos incompatíveis"), campo.name());
    return d;
}
