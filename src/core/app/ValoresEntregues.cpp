#include "core/app/ValoresEntregues.h"

#include "core/db/Connection.h"
#include "core/db/Recordset.h"

#include <QMap>
#include <QObject>
#include <QVariant>

namespace {

// The dynamic properties of a window that hold what its opener handed it: to read again in its writes,
// and to hand on only.
const char* const kPropriedadeEntregues = "gxValoresEntregues";
const char* const kPropriedadeARepassar = "gxValoresARepassar";

using MapaEntregues = QMap<QString, ValorEntregue>;

MapaEntregues entreguesDe(const QObject* janela, const char* propriedade = kPropriedadeEntregues)
{
    return janela ? janela->property(propriedade).value<MapaEntregues>() : MapaEntregues();
}

void guarda(QObject* janela, const char* propriedade, const QString& nome, const ValorEntregue& valor)
{
    if (!janela)
        return;
    MapaEntregues mapa = entreguesDe(janela, propriedade);
    mapa.insert(nome, valor);
    janela->setProperty(propriedade, QVariant::fromValue(mapa));
}

} // namespace

void EntregaValor(QObject* janela, const QString& nome, const ValorEntregue& valor)
{
    guarda(janela, kPropriedadeEntregues, nome, valor);
}

void EntregaParaRepassar(QObject* janela, const QString& nome, const ValorEntregue& valor)
{
    guarda(janela, kPropriedadeARepassar, nome, valor);
}

void RepassaValor(const QObject* de, QObject* para, const QString& nome)
{
    for (const char* propriedade : {kPropriedadeEntregues, kPropriedadeARepassar}) {
        const MapaEntregues mapa = entreguesDe(de, propriedade);
        if (mapa.contains(nome)) {
            EntregaValor(para, nome, mapa.value(nome));
            return;
        }
    }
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
