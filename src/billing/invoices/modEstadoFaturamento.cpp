#include "billing/invoices/modEstadoFaturamento.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

void EstadoFaturamento::poe(Coluna c)
{
    for (Coluna& existente : m_colunas) {
        if (existente.nome.compare(c.nome, Qt::CaseInsensitive) == 0) {
            existente = std::move(c);
            return;
        }
    }
    m_colunas.append(std::move(c));
}

void EstadoFaturamento::poeNumero(const QString& coluna, const QVariant& lido, long long nulo)
{
    poe({coluna, false, nulo, lido.isNull() ? nulo : lido.toLongLong()});
}

void EstadoFaturamento::poeTexto(const QString& coluna, const QVariant& lido)
{
    // Trimmed of blanks alone, as LTRIM and RTRIM trim the stored value in the guard's WHERE: a tab, a
    // no-break space or a line break at an end is part of the value on both sides.
    poe({coluna, true, 0, lido.isNull() ? QString() : rt::Trim(lido.toString())});
}

const EstadoFaturamento::Coluna* EstadoFaturamento::coluna(const QString& nome) const
{
    for (const Coluna& c : m_colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

long long EstadoFaturamento::numero(const QString& nome) const
{
    const Coluna* c = coluna(nome);
    return c ? c->valor.toLongLong() : 0;
}

QString EstadoFaturamento::texto(const QString& nome) const
{
    const Coluna* c = coluna(nome);
    return c ? c->valor.toString() : QString();
}

QString EstadoFaturamento::condicao() const
{
    QString sql;
    for (const Coluna& c : m_colunas) {
        if (c.texto)
            sql += QStringLiteral(" AND LTRIM(RTRIM(ISNULL(") + c.nome + QStringLiteral(", '')))=") + SqlQuote(c.valor.toString());
        else
            sql += QStringLiteral(" AND ISNULL(") + c.nome + QStringLiteral(", ") + QString::number(c.nulo) + QStringLiteral(")=")
                + QString::number(c.valor.toLongLong());
    }
    return sql;
}

std::optional<EstadoFaturamento> EstadoFaturamento::releitura(db::Connection& c, const QString& tabela, const QString& onde) const
{
    // A state never loaded still tells whether the record is there.
    QStringList nomes(QStringLiteral("1"));
    for (const Coluna& col : m_colunas)
        nomes << col.nome;
    auto rs = c.openRecordsetWhole(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela
                                   + QStringLiteral(" WHERE ") + onde);
    if (rs->eof())
        return std::nullopt;
    EstadoFaturamento agora;
    for (int i = 0; i < m_colunas.size(); ++i) {
        const Coluna& col = m_colunas.at(i);
        const QVariant lido = rs->field(i + 1).value();
        if (col.texto)
            agora.poeTexto(col.nome, lido);
        else
            agora.poeNumero(col.nome, lido, col.nulo);
    }
    return agora;
}

std::optional<EstadoFaturamento> EstadoFaturamento::releituraParaAviso(const QString& tabela, const QString& onde,
                                                                      const QString& origem) const
{
    try {
        return releitura(ConexaoAberta(cnLocal), tabela, onde);
    } catch (const std::exception& e) {
        // could not ask: the state as loaded, so the message says only that the record changed.
        GravaLog(origem + QStringLiteral(".avisoMudanca - Erro: ") + DescricaoErro(e));
        return *this;
    }
}

bool EstadoFaturamento::operator==(const EstadoFaturamento& outro) const
{
    if (m_colunas.size() != outro.m_colunas.size())
        return false;
    for (const Coluna& c : m_colunas) {
        const Coluna* o = outro.coluna(c.nome);
        if (!o || o->texto != c.texto || o->valor != c.valor)
            return false;
    }
    return true;
}
