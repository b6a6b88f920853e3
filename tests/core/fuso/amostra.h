// The sample the check "datas_sem_fuso" runs over in its own test (tests/core/datas_sem_fuso.cmake):
// each line marked "achado" is one finding, ten in all; the lines below them are none.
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

QDateTime vazia() { return QDateTime(); }
QDateTime funcao(const QDate& d, const QTime& t);
QDateTime copia(const QDateTime& d) { const QDateTime c = d; return c; }
// return QDateTime::currentDateTime(); in a comment
