#include "core/app/ValoresEntregues.h"

#include "core/db/Connection.h"
#include "core/db/Recordset.h"

#include <QMap>
#include <QObject>
#include <QVariant>

namespace {

// The dynamic property of a window that holds what its opener handed it.
const char* const kPropriedadeEntregues = "gxValoresEntregues";

using MapaEntregues = QMap<QString, ValorEntregue>;

MapaEntregues entreguesDe(const QObject* janela)
{
    return janela ? janela->property(kPropriedadeEntregues).value<MapaEntregues>() : MapaEntregues();
}

} // namespace

void EntregaValor(QObject* janela, const QString& nome, const ValorEntregue& valor)
{
    if (!janela)
        return;
    MapaEntregues mapa = entreguesDe(janela);
    mapa.insert(nome, valor);
    janela->setProperty(kPropriedadeEntregues, QVariant::fromValue(mapa));
}

void EsqueceValor(QObject* janela, const QString& nome)
{
    if (!janela)
        return;
    MapaEntregues mapa = entreguesDe(janela);
    if (mapa.remove(nome) > 0)
        janela->setProperty(kPropriedadeEntregues, QVariant::fromValue(mapa));
}

QList<ValorEntregue> ValoresEntreguesA(const QObject* janela) { return entreguesDe(janela).values(); }

QString ConfereEntregues(db::Connection& conexao, const QObject* janela, bool portal)
{
    QList<ValorEntregue> desta;
    for (const ValorEntregue& v : entreguesDe(janela))
        if (v.portal == portal)
            desta << v;
    return ConfereValores(conexao, desta);
}

QString ConfereValores(db::Connection& conexao, const QList<ValorEntregue>& valores)
{
    for (const ValorEntregue& v : valores) {
        const QString mudou = ConfereValor(conexao, v);
        if (!mudou.isEmpty())
            return mudou;
    }
    return {};
}

QString ConfereValor(db::Connection& conexao, const ValorEntregue& v)
{
    if (v.tabela.isEmpty())
        return {};
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT CASE WHEN ") + v.condicao + QStringLiteral(" THEN 1 ELSE 0 END FROM ") + v.tabela
                                         + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE ") + v.onde);
    if (rs->eof())
        return v.excluido;
    for (; !rs->eof(); rs->moveNext())
        if (rs->field(0).toLong() != 1)
            return v.alterado;
    return {};
}

QString CondicaoNumero(const QString& coluna, long long valor)
{
    return QStringLiteral("ISNULL(") + coluna + QStringLiteral(", 0)=") + QString::number(valor);
}
