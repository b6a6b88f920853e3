#include "CasosAcoes.h"

#include <QFileInfo>

namespace acoes {

namespace {
QMap<QString, FabricaCasos>& fabricas()
{
    static QMap<QString, FabricaCasos> r;
    return r;
}
} // namespace

bool RegistraCasosAcoes(const char* arquivo, FabricaCasos fabrica)
{
    fabricas().insert(QFileInfo(QString::fromUtf8(arquivo)).fileName(), fabrica);
    return true;
}

QList<CasoAcao> CasosDeAcoes()
{
    // GX_CASOS="id1,id2" runs only those actions' cases (a case looked at alone, by hand).
    const QStringList so = qEnvironmentVariable("GX_CASOS").split(u',', Qt::SkipEmptyParts);
    QList<CasoAcao> r;
    for (auto f = fabricas().cbegin(); f != fabricas().cend(); ++f)
        for (CasoAcao k : f.value()())
            if (so.isEmpty() || so.contains(k.acao)) {
                k.arquivo = QFileInfo(f.key()).completeBaseName();
                r << k;
            }
    return r;
}

} // namespace acoes
