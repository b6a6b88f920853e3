// The sample the check "datas_sem_fuso" runs over in its own test (tests/core/datas_sem_fuso.cmake):
// each line marked "achado" is one finding, fifteen in all; the lines not marked are none.
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>

QDateTime relogio() { return QDateTime::currentDateTime(); }                               // achado
QDateTime epoca(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }                  // achado
qint64 paraEpoca(const QDateTime& d) { return d.toSecsSinceEpoch(); }                      // achado
QDateTime texto(const QString& s) { return QDateTime::fromString(s, "dd/MM/yyyy"); }       // achado
QDateTime meiaNoite(const QDate& d) { return d.startOfDay(); }                             // achado
QDateTime construida(const QDate& d) { return QDateTime(d, QTime(0, 0)); }                 // achado
QDateTime chaves(const QDate& d) { return QDateTime{d, QTime(0, 0)}; }                     // achado
bool declarada(const QDate& d) { const QDateTime x(d, QTime(0, 0)); return x.isValid(); }  // achado
QDateTime ponteiro(const QDate* d) { const QDateTime x(d->addDays(1), QTime(0, 0)); return x; } // achado
QDateTime seletor(const QDateTimeEdit* e) { return e->dateTime(); }                        // achado

// Made empty (in the local zone), then given its day or time.
QDateTime vaziaDia(const QDate& d) { QDateTime x1; x1.setDate(d); return x1; }             // achado
QDateTime vaziaChaves(const QTime& t) { QDateTime x2{}; x2.setTime(t); return x2; }        // achado
QDateTime vaziaDuas(const QDate& d)
{
    QDateTime x3, x4;
    x4.setDate(d);                                                                          // achado
    x3 = x4;
    return x3;
}
QDateTime vaziaAtribuida(const QDate& d)
{
    auto x5 = QDateTime();
    x5.setDate(d);                                                                          // achado
    return x5;
}
struct Prazo {
    QDateTime limite;
    void fixa(const QDate& d) { limite.setTime(QTime(0, 0)); limite.setDate(d); }           // achado
};

QDateTime vazia() { return QDateTime(); }
QDateTime funcao(const QDate& d, const QTime& t);
QDateTime copia(const QDateTime& d) { const QDateTime c = d; return c; }
QDateTime meiaNoiteDe(const QDateTime& d) { QDateTime y1 = d; y1.setTime(QTime(0, 0)); return y1; }
QDate diaFixo() { QDate y2; y2.setDate(2018, 11, 4); return y2; }
void seletorDia(QDateEdit* y3) { y3->setDate(QDate(2018, 11, 4)); }
// return QDateTime::currentDateTime(); in a comment
