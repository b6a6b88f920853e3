// Formatting and parsing run once per grid cell and per SQL literal: measures the cost of one call.
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "AplicacaoDeBench.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double kAlvoFormatoData = 1.0;

template <typename F>
double mede(const char* nome, int n, F&& f)
{
    QElapsedTimer t;
    t.start();
    qsizetype soma = 0;
    for (int i = 0; i < n; ++i)
        soma += f(i);
    const double ns = double(t.nsecsElapsed()) / n;
    std::printf("%-40s %8.1f ns/call  (%lld)\n", nome, ns, static_cast<long long>(soma));
    return ns;
}

} // namespace

int main()
{
    const int n = 1000000;
    const QDateTime base = rt::DataHora(QDate(2024, 6, 3), QTime(9, 5, 7));
    const QString numeros[] = {QStringLiteral("1.234,56"), QStringLiteral("98,7"), QStringLiteral("12"),
                               QStringLiteral("abc")};
    mede("Format(x, \"###,###,##0.00\")", n, [](int i) { return rt::Format(i * 1.37, u"###,###,##0.00").size(); });
    mede("  the same without shortcuts, for reference", n,
         [](int i) { return rt::geral::Format(i * 1.37, u"###,###,##0.00").size(); });
    mede("Format(x, \"#####0\")", n, [](int i) { return rt::Format(i * 0.5, u"#####0").size(); });
    mede("CStr(x)", n, [](int i) { return rt::CStr(i / 7.0).size(); });
    // Values as a recordset hands them over: made once, formatted many times.
    QList<QDateTime> datas;
    for (int i = 0; i < 1024; ++i)
        datas.append(base.addSecs(i * 3607));
    const double formato = mede("Format(date, \"dd/mm/yyyy hh:mm\")", n,
         [&](int i) { return rt::Format(datas[i & 1023], u"dd/mm/yyyy hh:mm").size(); });
    const double referencia = mede("QDateTime::toString(\"dd/MM/yyyy hh:mm\") for reference", n,
         [&](int i) { return datas[i & 1023].toString(u"dd/MM/yyyy hh:mm").size(); });
    mede("CDbl(text)", n, [&](int i) { return qsizetype(rt::CDbl(numeros[i & 3]).value_or(0)); });
    mede("FormatNumSQL(x)", n, [](int i) { return FormatNumSQL(i / 3.0).size(); });
    mede("FormatDateSQL(date)", n, [&](int i) { return FormatDateSQL(datas[i & 1023], tbSQLServer).size(); });
    mede("QString::number(x, 'f', 2) for reference", n,
         [](int i) { return QString::number(i * 1.37, 'f', 2).size(); });
    // A grid cell's date: the program's own formatter against Qt's.
    ImprimeRazao("formato_data", formato, referencia, kAlvoFormatoData);
    return 0;
}
