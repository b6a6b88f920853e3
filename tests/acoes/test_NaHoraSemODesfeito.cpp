// What a run wrote before another workstation's change and took back by its end is no write of its
// refusal; the other workstation's own row never counts as the run's work taken back.
#include "Rodadas.h"

#include <gtest/gtest.h>

namespace {

using namespace regra;

Foto foto(const QMap<qint64, QStringList>& reservas, const QMap<qint64, QStringList>& contratos)
{
    Foto f;
    f[QStringLiteral("business.db.QVR_NUMEROS_CONTRATOS")].linhas = reservas;
    f[QStringLiteral("business.db.QVR_CONTRATOS")].linhas = contratos;
    return f;
}

TEST(NaHoraSemODesfeito, OnlyTheRunsOwnEarlierWorkTakenBackIsLeftOut)
{
    const QMap<qint64, QStringList> franquia = {{1, {QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("Sul")}}};
    const QMap<qint64, QStringList> alterada = {{1, {QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("Sulx")}}};
    const QMap<qint64, QStringList> reserva = {{7, {QStringLiteral("120"), QStringLiteral("2")}}};
    Rodada r;
    r.inicio = foto({}, franquia);
    r.antesDaMudanca = foto(reserva, franquia);   // the run reserved a number
    r.naHora = foto(reserva, alterada);           // the other workstation renamed the franchise

    // The reservation given back: nothing written since the change.
    r.fim = foto({}, alterada);
    EXPECT_TRUE(Diferencas(NaHoraSemODesfeito(r), r.fim).isEmpty());
    // The other workstation's change undone by the run is a write, even though it is back as it began.
    r.fim = foto({}, franquia);
    EXPECT_EQ(LinhasDiferentes(NaHoraSemODesfeito(r), r.fim), QStringList{QStringLiteral("business.db.QVR_CONTRATOS #1")});
    // Kept, the reservation is no write after the change either; a new row is.
    r.fim = foto(reserva, alterada);
    EXPECT_TRUE(Diferencas(NaHoraSemODesfeito(r), r.fim).isEmpty());
    r.fim = foto(reserva, alterada);
    r.fim[QStringLiteral("business.db.QVR_CONTRATOS")].linhas.insert(4, {QStringLiteral("120"), QStringLiteral("2"), QStringLiteral("x")});
    EXPECT_EQ(LinhasDiferentes(NaHoraSemODesfeito(r), r.fim), QStringList{QStringLiteral("business.db.QVR_CONTRATOS #4")});
    // A row the run changed before the change and left otherwise than it began is its write, as stored
    // at the change.
    r.fim = foto({{7, {QStringLiteral("120"), QStringLiteral("3")}}}, alterada);
    EXPECT_EQ(LinhasDiferentes(NaHoraSemODesfeito(r), r.fim), QStringList{QStringLiteral("business.db.QVR_NUMEROS_CONTRATOS #7")});
    // With no snapshot before the change (made before the run began), the moment is the moment.
    r.antesDaMudanca.clear();
    r.fim = foto({}, alterada);
    EXPECT_EQ(LinhasDiferentes(NaHoraSemODesfeito(r), r.fim), QStringList{QStringLiteral("business.db.QVR_NUMEROS_CONTRATOS #7")});
}

} // namespace
