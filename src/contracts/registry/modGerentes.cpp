#include "contracts/registry/modGerentes.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"

#include <QCoreApplication>

namespace {

struct Falha {
    QString descricao;
};

} // namespace

long RetornaWebGerID(long idAutor)
{
    if (idAutor < 1)
        return 0;
    try {
        if (!cnLocal)
            throw Falha{QStringLiteral("Sem conexão com o banco de dados")};
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT WebGerenteID FROM QVR_AUTORES ")
                                         + QStringLiteral(" WHERE IDAUTOR=") + QString::number(idAutor));
        if (rs->eof())
            return 0;
        const db::Field campo = rs->field(0);
        if (campo.isNull())
            throw Falha{QString::fromUtf8("Uso inválido de Null")};
        return static_cast<long>(campo.toLong());
    } catch (const Falha& f) {
        GravaLog(QStringLiteral("RetornaWebGerID - Erro: ") + f.descricao);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("RetornaWebGerID - Erro: ") + e.message());
    }
    return 0;
}

void IndicaNovoResponsavelPelaEmpresa(long idEmpresa, long idAutor)
{
    const long gerente = RetornaWebGerID(idAutor);
    if (gerente < 1)
        return;
    try {
        if (!cnLocal)
            throw Falha{QStringLiteral("Sem conexão com o banco de dados")};
        // A business write like any other: it leaves its audit row.
        if (!ExecutaSQL(*cnLocal, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" GerenteID=")
                                      + QString::number(gerente) + QStringLiteral(" WHERE IDEMPRESA_CONT=") + QString::number(idEmpresa)
                                      + QStringLiteral(" OR IDEMPRESA_INST=") + QString::number(idEmpresa)))
            throw Falha{QStringLiteral("UPDATE QVR_CONTRATOS recusado")};
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS ")
                                         + QStringLiteral(" WHERE IDEMPRESA_CONT= ") + QString::number(idEmpresa)
                                         + QStringLiteral(" OR IDEMPRESA_INST= ") + QString::number(idEmpresa));
        const auto linhas = rs->getRows();
        rs->close();
        if (linhas.isEmpty())
            return;
        QCoreApplication::processEvents();
        for (const auto& linha : linhas) {
            QCoreApplication::processEvents();
            IndicaNovoGerenteParaContrato(static_cast<long>(linha.value(0).toLongLong()), gerente);
        }
    } catch (const Falha& f) {
        GravaLog(QStringLiteral("IndicaNovoResponsavelPelaEmpresa - Erro: ") + f.descricao);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("IndicaNovoResponsavelPelaEmpresa - Erro: ") + e.message());
    }
}

void IndicaNovoGerenteParaContrato(long idContrato, long idGerente)
{
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw Falha{QString::fromUtf8("Sem conexão com o portal")};
        auto rs = cnWeb->openRecordset(QStringLiteral("SELECT CONTROLLERID ")
                                       + QStringLiteral(" FROM CONTROLLERS WHERE ID_CONTRATO=") + QString::number(idContrato));
        const auto gateways = rs->getRows();
        rs->close();
        if (gateways.isEmpty())
            return;
        QCoreApplication::processEvents();
        for (const auto& gw : gateways) {
            QCoreApplication::processEvents();
            cnWeb->clearErrors();
            // Straight to the portal, as the contract editors do for the same link; not queued.
            if (!cnWeb->execute(QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" GerenteID=")
                                + QString::number(idGerente) + QStringLiteral(" WHERE CONTROLLERID=")
                                + QString::number(static_cast<long>(gw.value(0).toLongLong()))))
                throw Falha{cnWeb->errors().isEmpty() ? QString() : cnWeb->errors().constLast()};
        }
    } catch (const Falha& f) {
        GravaLog(QStringLiteral("IndicaNovoGerenteParaContrato - Erro: ") + f.descricao);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("IndicaNovoGerenteParaContrato - Erro: ") + e.message());
    }
}
