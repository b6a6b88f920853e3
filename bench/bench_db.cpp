// Reading speed of the recordset against a bare sqlite3_step loop over the same query and file.
// Run by hand: build target "benchmarks", then ./bench/bench_db
#include "core/db/Connection.h"
#include "core/db/SqliteBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kRows = 200000;
const char* kQuery = "SELECT ID, CODIGO, NOME, CIDADE, VALOR, TAXA, QTD, DATA, OBS, ATIVO FROM BENCH ORDER BY ID";

double bareLoop(const QString& file, long long& checksum)
{
    // Opened exactly as the program opens its embedded files.
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, db::kFlagsAbertura, nullptr);
    sqlite3_exec(h, db::kPragmasAbertura, nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, kQuery, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < 10; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(s, i); break;
            case SQLITE_FLOAT: checksum += (long long)sqlite3_column_double(s, i); break;
            case SQLITE_TEXT: checksum += sqlite3_column_bytes(s, i) + (sqlite3_column_text(s, i)[0] & 1); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(s);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
}

double recordsetLoop(const QString& file, long long& checksum)
{
    db::Connection cn;
    cn.openEmbedded(file);
    QElapsedTimer t;
    t.start();
    for (auto rs = cn.openRecordset(QString::fromLatin1(kQuery)); !rs->eof(); rs->moveNext()) {
        for (int i = 0; i < 10; ++i) {
            const QVariant v = rs->value(i);
            switch (v.typeId()) {
            case QMetaType::LongLong: checksum += v.toLongLong(); break;
            case QMetaType::Double: checksum += (long long)v.toDouble(); break;
            case QMetaType::QString: checksum += v.toString().size(); break;
            case QMetaType::QDateTime: checksum += v.toDateTime().date().day(); break;
            default: break;
            }
        }
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    {
        db::Connection cn;
        cn.openEmbedded(file);
        cn.execute(QStringLiteral("CREATE TABLE BENCH (ID int IDENTITY(1,1), CODIGO int, NOME varchar(60), CIDADE varchar(40), "
                                  "VALOR money, TAXA float, QTD int, DATA datetime, OBS varchar(200), ATIVO bit)"));
        db::Transaction tx(cn);
        for (int i = 0; i < kRows; ++i)
            cn.execute(QStringLiteral("INSERT INTO BENCH (CODIGO, NOME, CIDADE, VALOR, TAXA, QTD, DATA, OBS, ATIVO) VALUES "
                                      "(%1, 'Empresa %1 Ltda', 'São Paulo', %2, 0.125, %3, '06/%4/2026 13:45:07', "
                                      "'Observação do registro', 1)")
                           .arg(i)
                           .arg(i * 1.5)
                           .arg(i % 97)
                           .arg(i % 28 + 1));
        tx.commit();
    }
    // Median of seven runs each, side by side, after a warm-up that fills the page cache.
    long long c1 = 0, c2 = 0;
    bareLoop(file, c1);
    recordsetLoop(file, c2);
    std::vector<double> bare, rs;
    for (int k = 0; k < 7; ++k) {
        bare.push_back(bareLoop(file, c1));
        rs.push_back(recordsetLoop(file, c2));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double b = median(bare), r = median(rs);
    std::printf("read %d rows x 10 columns: bare sqlite3_step %.1f ms, Recordset %.1f ms (medians of 7)\n", kRows, b, r);
    std::printf("ratio recordset_read: %.2f (target <= 1.7)\n", r / b);
    return 0;
}
