#include "core/app/LinhasCarregadas.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Recordset.h"

#include <algorithm>

QVariant LinhasLidas::valor(const QString& coluna, int i) const
{
    const int c = int(colunas.indexOf(coluna.toUpper()));
    if (c < 0 || i < 0 || i >= linhas.size())
        return {};
    return linhas.at(i).value(c);
}

int LinhasLidas::linhaCom(const QString& coluna, qlonglong id) const
{
    // Called once per row of a list of thousands: the column is looked up once, not per row.
    const int c = int(colunas.indexOf(coluna.toUpper()));
    if (c < 0)
        return -1;
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).value(c).toLongLong() == id)
            return i;
    return -1;
}

namespace {

QStringList emMaiusculas(const QStringList& nomes)
{
    QStringList r;
    for (const QString& n : nomes)
        r << n.toUpper();
    return r;
}

// A value as a comparison sees it: numbers of either width alike, a date by its day and time.
QString chaveValor(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("\x01null");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("n") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QStringLiteral("n") + QString::number(v.toLongLong());
    case QMetaType::QDateTime:
        return QStringLiteral("d") + v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return QStringLiteral("t") + v.toString();
    }
}

// The rows projected on the columns at `indices`, each as one comparable text, sorted: a list read in
// another order is the same list.
QStringList projecao(const QList<QVector<QVariant>>& linhas, const QList<int>& indices)
{
    QStringList r;
    for (const auto& linha : linhas) {
        QString t;
        for (int i : indices)
            t += chaveValor(linha.value(i)) + QChar(0x1f);
        r << t;
    }
    r.sort();
    return r;
}

} // namespace

void LinhasCarregadas::guarda(const QString& nome, const QString& tabela, const QString& onde, const db::Recordset& rs,
                              const QStringList& colunas)
{
    QStringList nomes;
    QList<int> indices;
    const QStringList pedidas = emMaiusculas(colunas);
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString n = rs.fieldName(i).toUpper();
        if ((pedidas.isEmpty() || pedidas.contains(n)) && !nomes.contains(n)) {
            nomes << n;
            indices << i;
        }
    }
    auto it = m_linhas.find(nome);
    if (it == m_linhas.end() || it->tabela != tabela || it->onde != onde || it->colunas != nomes)
        it = m_linhas.insert(nome, LinhasLidas{tabela, onde, nomes, {}});
    QVector<QVariant> valores;
    valores.reserve(indices.size());
    for (int i : indices)
        valores << rs.value(i);
    it->linhas << valores;
}

void LinhasCarregadas::vazia(const QString& nome, const QString& tabela, const QString& onde, const QStringList& colunas)
{
    m_linhas.insert(nome, LinhasLidas{tabela, onde, emMaiusculas(colunas), {}});
}

void LinhasCarregadas::carrega(db::Connection& conexao, const QString& nome, const QString& tabela, const QString& onde,
                               const QStringList& colunas)
{
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT ") + (colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", ")))
                                         + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + onde);
    LinhasLidas lidas{tabela, onde, {}, {}};
    for (int i = 0; i < rs->fieldCount(); ++i)
        lidas.colunas << rs->fieldName(i).toUpper();
    for (; !rs->eof(); rs->moveNext()) {
        QVector<QVariant> valores;
        for (int i = 0; i < rs->fieldCount(); ++i)
            valores << rs->value(i);
        lidas.linhas << valores;
    }
    m_linhas.insert(nome, lidas);
}

void LinhasCarregadas::esquece(const QString& nome) { m_linhas.remove(nome); }

void LinhasCarregadas::limpa() { m_linhas.clear(); }

bool LinhasCarregadas::tem(const QString& nome) const { return m_linhas.contains(nome); }

const LinhasLidas& LinhasCarregadas::linhas(const QString& nome) const
{
    static const LinhasLidas nenhuma;
    const auto it = m_linhas.constFind(nome);
    return it == m_linhas.cend() ? nenhuma : *it;
}

ReleituraLinhas LinhasCarregadas::rele(db::Connection& conexao, const QString& nome, const QStringList& colunas) const
{
    const auto it = m_linhas.constFind(nome);
    if (it == m_linhas.cend() || it->colunas.isEmpty())
        throw db::DbError(QStringLiteral("Nenhuma linha carregada com o nome ") + nome);
    const LinhasLidas& antes = *it;

    ReleituraLinhas r;
    r.atual = LinhasLidas{antes.tabela, antes.onde, antes.colunas, {}};
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT ") + antes.colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                         + antes.tabela + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE ") + antes.onde);
    for (; !rs->eof(); rs->moveNext()) {
        QVector<QVariant> valores;
        for (int i = 0; i < rs->fieldCount(); ++i)
            valores << rs->value(i);
        r.atual.linhas << valores;
    }

    // The columns compared: those named, or every one kept but the ones other systems keep rewriting.
    QList<int> indices;
    const QStringList pedidas = emMaiusculas(colunas);
    for (int i = 0; i < antes.colunas.size(); ++i) {
        const QString& c = antes.colunas.at(i);
        if (pedidas.isEmpty() ? !ColunasNaoConferidas().contains(antes.tabela.toUpper() + u'.' + c) : pedidas.contains(c))
            indices << i;
    }
    for (const QString& p : pedidas)
        if (!antes.colunas.contains(p))
            throw db::DbError(QStringLiteral("A coluna ") + p + QStringLiteral(" não foi carregada em ") + nome);

    if (!antes.linhas.isEmpty() && r.atual.linhas.isEmpty()) {
        r.estado = ReleituraLinhas::Estado::Excluida;
        for (int i : indices)
            r.mudadas << antes.colunas.at(i);
        return r;
    }
    if (projecao(antes.linhas, indices) == projecao(r.atual.linhas, indices))
        return r;
    r.estado = ReleituraLinhas::Estado::Mudou;
    for (int i : indices) {
        if (antes.linhas.size() != r.atual.linhas.size() || projecao(antes.linhas, {i}) != projecao(r.atual.linhas, {i}))
            r.mudadas << antes.colunas.at(i);
    }
    return r;
}

const QMap<QString, QString>& ColunasNaoConferidas()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("SUBSTATIONS.ULTVALORLIDO"), QStringLiteral("the last reading, written by the portal's server at every upload")},
        {QStringLiteral("SUBSTATIONS.ULTDATALIDA"), QStringLiteral("the time of the last reading, written by the portal's server at every upload")},
        {QStringLiteral("SUBSTATIONS.LASTUPDATE"), QStringLiteral("the last upload's stamp, written by the portal's server")},
        {QStringLiteral("SUBSTATIONS.ALM_LASTVALUEDATE"), QStringLiteral("the alarms' last value date, written by the portal's alarm service")},
        {QStringLiteral("GRUPO.RAT_DEMANDAFP"), QStringLiteral("a member's result of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_DEMANDAP"), QStringLiteral("a member's result of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_CONSUMOFP"), QStringLiteral("a member's result of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_CONSUMOP"), QStringLiteral("a member's result of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_VALORRATEIO"), QStringLiteral("a member's result of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_INICIOSIMULACAO"), QStringLiteral("the period of the last cost sharing, written by the portal's server")},
        {QStringLiteral("GRUPO.RAT_FIMSIMULACAO"), QStringLiteral("the period of the last cost sharing, written by the portal's server")},
        {QStringLiteral("CONTROLLERS.CSQ"), QStringLiteral("the signal quality the gateway reports at every contact")},
        {QStringLiteral("CONTROLLERS.IPCONTROLLER"), QStringLiteral("the address the gateway reports at every contact")},
    };
    return r;
}
