#include "market/modSemanaMAE.h"

#include "core/text/Runtime.h"

QDateTime UltimoDiaSemanaMAE(const QDateTime& data)
{
    QDateTime d = data;
    for (int i = 0; i <= 7; ++i) {
        d = data.addDays(i);
        if (d.date().dayOfWeek() == Qt::Friday || d.date().addDays(1).day() == 1)
            break;
    }
    return d;
}

int RetornaSemanaMAE(const QDateTime& data)
{
    QDateTime inicio = rt::DataHora(QDate(data.date().year(), data.date().month(), 1));
    const long alvo = DiasDesde1990(data);
    for (int k = 1; k <= 6; ++k) {
        const QDateTime fim = UltimoDiaSemanaMAE(inicio);
        if (DiasDesde1990(fim) >= alvo)
            return k;
        inicio = fim.addDays(1);
    }
    return 6;
}

long DiasDesde1990(const QDateTime& data) { return long(QDate(1990, 1, 1).daysTo(data.date())); }

QString RetornaMesAno(const QDateTime& data)
{
    return rt::Format(data, u"mmmm") + QStringLiteral("/") + rt::Format(data, u"yyyy");
}
