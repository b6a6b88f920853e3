#include "contracts/registry/modTiposServicos.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <QVariant>
#include <exception>
#include <stdexcept>

QVector<TipoServico> arrTiposServicos;
LIDO_DO_BANCO(arrTiposServicos);

namespace {

QVariant NaoNulo(const QVariant& v, const char* coluna)
{
    if (v.isNull())
        throw std::runtime_error(std::string("Invalid use of Null (") + coluna + ")");
    return v;
}

} // namespace

bool BuscaTiposServicos(bool* consultou)
{
    Consultou(consultou, false);
    try {
        if (!cnLocal)
            throw std::runtime_error("Operation is not allowed when the object is closed.");
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT ID_TipoServico, DescricaoServico ")
                                         + QStringLiteral("FROM QVR_TIPOSSERVICOS WHERE DESATIVADO=0 "));
        // The whole answer first: the table is re-created only when there is at least one row.
        const QVector<QVector<QVariant>> linhas = rs->getRows();
        rs.reset();
        Consultou(consultou, true);
        if (linhas.isEmpty())
            return true;
        arrTiposServicos = QVector<TipoServico>(linhas.size());
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            arrTiposServicos[i].IDTipoServico = long(NaoNulo(linhas[i][0], "ID_TipoServico").toLongLong());
            arrTiposServicos[i].Descricao = NaoNulo(linhas[i][1], "DescricaoServico").toString();
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaTiposServicos - Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
