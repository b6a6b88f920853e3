#include "core/app/modRegravacao.h"

#include "core/app/modExecucao.h"
#include "core/db/Connection.h"

#include <algorithm>

InstantaneoRegistro InstantaneoDe(const QList<ColunaRegistro>& colunas)
{
    InstantaneoRegistro r;
    for (const ColunaRegistro& k : colunas)
        r.insert(k.nome, k.valor);
    return r;
}

void AcertaInstantaneo(InstantaneoRegistro& instantaneo, const QList<ColunaRegistro>& colunas, const QStringList& nomes)
{
    for (const ColunaRegistro& k : colunas)
        if (nomes.contains(k.nome))
            instantaneo.insert(k.nome, k.valor);
}

QList<ColunaRegistro> ColunasAlteradas(const QList<ColunaRegistro>& colunas, const InstantaneoRegistro* instantaneo)
{
    QList<ColunaRegistro> alteradas, carimbos;
    for (const ColunaRegistro& k : colunas) {
        if (k.soInsercao)
            continue;
        if (instantaneo && k.comAlteracao) {
            carimbos << k;
            continue;
        }
        const auto antes = instantaneo ? instantaneo->constFind(k.nome) : InstantaneoRegistro::const_iterator();
        if (instantaneo && !k.sempre && antes != instantaneo->cend() && *antes == k.valor)
            continue;
        alteradas << k;
    }
    if (alteradas.isEmpty())
        return alteradas;
    // A derived value goes with the columns it was made from, as the screen says them.
    for (int i = 0; i < alteradas.size(); ++i)
        for (const QString& fonte : alteradas.at(i).fontes)
            for (const ColunaRegistro& k : colunas)
                if (k.nome == fonte && std::none_of(alteradas.cbegin(), alteradas.cend(),
                                                    [&](const ColunaRegistro& a) { return a.nome == fonte; }))
                    alteradas << k;
    alteradas += carimbos;
    return alteradas;
}

bool AlteraAlgumaDe(const QList<ColunaRegistro>& colunas, const InstantaneoRegistro* instantaneo, const QStringList& nomes)
{
    for (const ColunaRegistro& k : ColunasAlteradas(colunas, instantaneo)) {
        const QString nome = k.nome.mid(k.nome.lastIndexOf(u'.') + 1);
        if (nomes.contains(nome, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString SqlRegravaRegistro(const QString& tabela, const QList<ColunaRegistro>& colunas, const QString& onde,
                           const InstantaneoRegistro* instantaneo)
{
    QStringList sets;
    for (const ColunaRegistro& k : ColunasAlteradas(colunas, instantaneo))
        sets << k.nome + u'=' + k.valor;
    if (sets.isEmpty())
        return {};
    return QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + onde;
}

bool RegistroExiste(db::Connection& conexao, const QString& tabela, const QString& onde)
{
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + onde);
    return !rs->eof() && rs->field(0).toLong() > 0;
}

long long ExecutaGuardado(db::Connection& conexao, const QString& sql, bool auditada)
{
    long long linhas = 0;
    conexao.clearErrors();
    const bool ok = auditada ? ExecutaSQL(conexao, sql, nullptr, &linhas) : conexao.execute(sql, &linhas);
    if (!ok || !conexao.errors().isEmpty())
        throw GravacaoRecusada(conexao.errors().isEmpty() ? QStringLiteral("comando recusado") : conexao.errors().join(u' '),
                               db::errCommandText);
    return linhas;
}

Regravacao RegravaRegistro(db::Connection& conexao, const QString& tabela, const QList<ColunaRegistro>& colunas,
                           const QString& onde, const InstantaneoRegistro* instantaneo, bool auditada, const QString& guarda)
{
    const QString sql = SqlRegravaRegistro(tabela, colunas, onde, instantaneo);
    if (sql.isEmpty())
        return RegistroExiste(conexao, tabela, onde) ? Regravacao::NadaMudou : Regravacao::SemLinha;
    return ExecutaGuardado(conexao, sql + guarda, auditada) > 0 ? Regravacao::Gravada : Regravacao::SemLinha;
}

QString AvisoOutroUsuario(const QString& oQue, const QString& consequencia)
{
    return oQue + QString::fromUtf8(" por outro usuário: ") + consequencia + u'.';
}

QString AvisoRegistroExcluido(const QString& registro) { return AvisoOutroUsuario(registro); }
