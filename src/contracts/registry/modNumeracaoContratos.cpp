#include "contracts/registry/modNumeracaoContratos.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <cstdlib>

namespace {

// Tries before a numbering gives up: each refused reservation means another workstation took that
// number a moment ago, and the next try starts above it.
constexpr int kTentativasReserva = 20;

// The highest value of the first column of `sql` (first row), 0 when there is none.
long maiorValor(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    long r = 0;
    if (!rs->eof() && !rs->field(0).isNull())
        r = CampoLong(rs->field(0));
    rs->close();
    return r;
}

// Takes the number (contract, annex) for this workstation. False when the unique key refused it.
bool reserva(db::Connection& c, long numContrato, long numAnexo)
{
    c.clearErrors();
    return c.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, DATA_RESERVA, IDAUTOR) VALUES (")
                     + QString::number(numContrato) + u',' + QString::number(numAnexo) + u','
                     + FormatDateSQL(rt::Now(), intTipoBanco, true) + u',' + QString::number(lngIDUsuario)
                     + u')')
           && c.errors().isEmpty();
}

// One numbering: the next number above what is stored and reserved, reserved; 0 on failure.
long proximoNumero(const QString& rotina, const std::function<long(db::Connection&)>& maiorUsado,
                   const std::function<long(long)>& chaveContrato, const std::function<long(long)>& chaveAnexo)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        QString ultimoErro;
        for (int i = 0; i < kTentativasReserva; ++i) {
            const long candidato = maiorUsado(c) + 1;
            if (reserva(c, chaveContrato(candidato), chaveAnexo(candidato)))
                return candidato;
            ultimoErro = c.errors().isEmpty() ? QString() : c.errors().constLast();
        }
        GravaLog(rotina + QStringLiteral(" - Erro: nenhum número livre pôde ser reservado: ") + ultimoErro);
    } catch (const std::exception& e) {
        GravaLog(rotina + QStringLiteral(" - Erro: ") + DescricaoErro(e));
    }
    return 0;
}

struct DatasFaturamento {
    bool existe = false;
    QDateTime adesao;      // invalid when Null
    QDateTime ultFatura;   // invalid when Null
};

// The highest contract number stored or reserved as a contract.
long maiorNumeroContrato(db::Connection& c)
{
    return qMax(maiorValor(c, QStringLiteral("SELECT TOP 3 NUM_CONTRATO_CONT FROM QVR_CONTRATOS ")
                                  + QStringLiteral(" ORDER BY NUM_CONTRATO_CONT DESC ")),
                // Contract reservations only: an annex reserved under a typed number is no contract.
                maiorValor(c, QStringLiteral("SELECT MAX(NUM_CONTRATO_CONT) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_ANEXO_CONT=0")));
}

} // namespace

// could not ask: 0, which is no number (numbers start at 1); the caller refuses and tells.
long BuscaNumProxContrato()
{
    return proximoNumero(QStringLiteral("BuscaNumProxContrato"), maiorNumeroContrato, [](long n) { return n; }, [](long) { return 0L; });
}

// could not ask: 0, as for the numbering itself.
long PreveNumProxContrato()
{
    try {
        return maiorNumeroContrato(ConexaoAberta(cnLocal)) + 1;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreveNumProxContrato - Erro: ") + DescricaoErro(e));
    }
    return 0;
}

// could not ask: 0, which is no number (numbers start at 1); the caller refuses and tells.
long BuscaNumProxAnexo(long numContrato)
{
    return proximoNumero(
        QStringLiteral("BuscaNumProxAnexo"),
        [numContrato](db::Connection& c) {
            return qMax(maiorValor(c, QStringLiteral("SELECT TOP 3 NUM_ANEXO_CONT FROM QVR_CONTRATOS ")
                                          + QStringLiteral(" WHERE (NUM_CONTRATO_CONT=") + QString::number(numContrato)
                                          + QStringLiteral(")") + QStringLiteral(" ORDER BY NUM_ANEXO_CONT DESC ")),
                        maiorValor(c, QStringLiteral("SELECT MAX(NUM_ANEXO_CONT) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_CONTRATO_CONT=")
                                          + QString::number(numContrato)));
        },
        [numContrato](long) { return numContrato; }, [](long n) { return n; });
}

void DevolveNumeroNaoUsado(long numContrato, long numAnexo)
{
    const QString sobra = QStringLiteral(" FROM QVR_NUMEROS_CONTRATOS WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
        + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo)
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
        + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo) + u')';
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        // Asked first, so that a number a row took costs no write; the deletion holds the same condition,
        // for a row stored in between. could not ask: a count that could not be read gives nothing back
        // (the number stays reserved and is skipped), which costs one unused number and no row.
        if (maiorValor(c, QStringLiteral("SELECT COUNT(*)") + sobra) == 0)
            return;
        c.clearErrors();
        if (!c.execute(QStringLiteral("DELETE") + sobra) || !c.errors().isEmpty())
            GravaLog(QStringLiteral("DevolveNumeroNaoUsado - Erro: ") + (c.errors().isEmpty() ? QString() : c.errors().constLast()));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DevolveNumeroNaoUsado - Erro: ") + DescricaoErro(e));
    }
}

bool MarcaFaturamentoAdesao(long numContrato, long numAnexo, const QDateTime& data)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        if (ExecutaSQL(c, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" DATA_FAT_ADESAO=")
                              + FormatDateSQL(data, intTipoBanco, true) + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
                              + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo)))
            return true;
        GravaLog(QStringLiteral("MarcaFaturamentoAdesao - Erro: ") + (c.errors().isEmpty() ? QString() : c.errors().constLast()));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("MarcaFaturamentoAdesao - Erro: ") + DescricaoErro(e));
    }
    return false;
}

bool ContratoAtivo(long numContrato, long numAnexo, bool* consultou)
{
    bool r = false;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS") + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
            + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
        QStringLiteral("ContratoAtivo - Erro: "), [&](db::Recordset& rs) {
            QDateTime ultima = rt::DataHora(QDate(1900, 1, 1));
            if (!rs.field(0).isNull())
                ultima = CampoData(rs.field(0));
            // Calendar days: the time of day plays no part.
            const qint64 dias = std::llabs(QDate::currentDate().toJulianDay() - ultima.date().toJulianDay());
            r = dias < 60;
        });
    Consultou(consultou, ok);
    return r;
}

bool ContratoEmCobranca(long numContrato, long numAnexo, bool* consultou)
{
    bool r = false;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS") + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
            + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
        QStringLiteral("ContratoEmCobranca - Erro: "), [&](db::Recordset& rs) {
            // No last invoice: a date far enough ahead never to count.
            QDateTime ultima = rt::DataHora(QDate(QDate::currentDate().year() + 10, 1, 1));
            if (!rs.field(0).isNull())
                ultima = CampoData(rs.field(0));
            r = ultima < rt::Now().addDays(7);
        });
    Consultou(consultou, ok);
    return r;
}

bool JaFaturouAdesao(long numContrato, long numAnexo, bool* consultou)
{
    DatasFaturamento d;
    const bool ok = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral("SELECT DATA_FAT_ADESAO, DATA_PRIM_FATURA, DATA_ULT_FATURA ")
            + QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
            + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(numAnexo),
        QStringLiteral("JaFaturouAdesao - Erro: "), [&](db::Recordset& rs) {
            const db::Field adesao = rs[QStringLiteral("DATA_FAT_ADESAO")];
            const db::Field ultima = rs[QStringLiteral("DATA_ULT_FATURA")];
            d.adesao = adesao.isNull() ? QDateTime() : CampoData(adesao);
            d.ultFatura = ultima.isNull() ? QDateTime() : CampoData(ultima);
            d.existe = true;
        });
    Consultou(consultou, ok);
    if (!ok || !d.existe)
        return false;
    // A year after 2000 is a billed adhesion fee; 2000 or earlier, or no date at all, is not.
    if (d.adesao.isValid() && d.adesao.date().year() > 2000)
        return true;
    if (d.ultFatura.isValid()) {
        // Already in billing: the fee counts as billed on the day of the last invoice. A failed
        // marking does not change the answer; the next call marks it again.
        (void)MarcaFaturamentoAdesao(numContrato, numAnexo, d.ultFatura);
        return true;
    }
    bool consultouAtivo = true;
    const bool ativo = ContratoAtivo(numContrato, numAnexo, &consultouAtivo);
    Consultou(consultou, consultouAtivo);
    return ativo;
}
