#include "Rodadas.h"

#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "ValoresMostrados.h"

#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modExecucao.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "customers/records/modCacheEmpresas.h"
#include "production/modProdutos.h"

#include <QCoreApplication>
#include <QHash>
#include <QDateTime>
#include <QDialog>
#include <QMetaProperty>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace regra {

namespace {

const QString kNulo = QStringLiteral("<Null>");

// GX_REGRA_DIZ=1: every run's verdict on the error stream, for a person looking at one case.
void diz(const QString& linha)
{
    static const bool diz = !qEnvironmentVariableIsEmpty("GX_REGRA_DIZ");
    if (diz)
        fprintf(stderr, "%s\n", qPrintable(linha));
}

// Whether a statement is a read.
bool ehLeitura(const QString& texto)
{
    static const QRegularExpression leitura(QStringLiteral(R"(^\s*SELECT\b)"), QRegularExpression::CaseInsensitiveOption);
    return leitura.match(texto).hasMatch();
}

// Whether a time of day lies in [de, ate] to the second (a run that went past midnight wraps).
bool dentro(const QTime& t, const QTime& de, const QTime& ate)
{
    const int s = t.msecsSinceStartOfDay() / 1000;
    const int a = de.msecsSinceStartOfDay() / 1000;
    const int b = ate.msecsSinceStartOfDay() / 1000;
    return a <= b ? (s >= a && s <= b) : (s >= a || s <= b);
}

} // namespace

QString Relogio::mascara(const QString& entrada) const
{
    // Midnight of a day the run did not run on is a date, whatever minute the run ran in.
    const auto diaDaMeiaNoite = [this](const QTime& t, const QList<QDate>& datas) {
        if (t != QTime(0, 0) || !dia.isValid())
            return true;
        return std::any_of(datas.cbegin(), datas.cend(), [this](const QDate& d) { return d == dia || d == dia.addDays(1); });
    };
    // A stamp written without separators, as the names of exported files carry it ("20250610143321"),
    // to the second within the run.
    static const QRegularExpression compacto(QStringLiteral(R"((?<!\d)(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(?!\d))"));
    QString texto = entrada;
    for (auto it = compacto.globalMatch(entrada); it.hasNext();) {
        const auto m = it.next();
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (t.isValid() && dentro(t, de, ate) && diaDaMeiaNoite(t, {d}))
            texto.replace(m.captured(0), QStringLiteral("<relógio>"));
    }
    // A stamp as the engine stores it ("2025-06-10 14:33:21"), as the program writes it in a text or a
    // file ("10/06/2025 14:33:21", "10/06/2025 14:33"), and as a date literal ("06/10/2025 14:33:21").
    static const QRegularExpression carimbo(
        QStringLiteral(R"((?:(\d{4})-(\d{2})-(\d{2})|(\d{2})/(\d{2})/(\d{4}))[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)"));
    if (!texto.contains(u':'))
        return texto;
    QString r;
    qsizetype desde = 0;
    for (auto it = carimbo.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const bool iso = !m.captured(1).isEmpty();
        const int anoDoValor = (iso ? m.captured(1) : m.captured(6)).toInt();
        // Day and month of a slashed date in either order: the program writes them day first, a date
        // literal month first.
        const QList<QDate> datas = iso ? QList<QDate>{QDate(anoDoValor, m.captured(2).toInt(), m.captured(3).toInt())}
                                       : QList<QDate>{QDate(anoDoValor, m.captured(5).toInt(), m.captured(4).toInt()),
                                                      QDate(anoDoValor, m.captured(4).toInt(), m.captured(5).toInt())};
        const bool comSegundos = !m.captured(9).isEmpty();
        const QTime t(m.captured(7).toInt(), m.captured(8).toInt(), comSegundos ? m.captured(9).toInt() : 0);
        // A stamp written to the minute is stored with seconds 00: it is compared to the minute too.
        const bool aoSegundo = comSegundos && t.second() != 0;
        const QTime inicio = aoSegundo ? de : QTime(de.hour(), de.minute());
        const QTime fim = aoSegundo ? ate : QTime(ate.hour(), ate.minute(), 59);
        // Minutes and seconds as a time of day of hour 0: the clock moved by whole hours or days.
        const auto naHora = [](const QTime& h) { return QTime(0, h.minute(), h.second()); };
        const bool doRelogio = (dentro(t, inicio, fim) && diaDaMeiaNoite(t, datas))
                               || (t != QTime(0, 0) && qAbs(anoDoValor - dia.year()) <= 1 && dentro(naHora(t), naHora(inicio), naHora(fim)));
        if (!doRelogio)
            continue;
        r += texto.mid(desde, m.capturedStart() - desde) + QStringLiteral("<relógio>");
        desde = m.capturedEnd();
    }
    return desde == 0 ? texto : r + texto.mid(desde);
}

namespace {

// Columns whose values the clock makes without showing it, each with the reason: masked in every run.
const QMap<QString, QString>& colunasDoRelogio()
{
    static const QMap<QString, QString> r = {
        {QStringLiteral("TSCINT992150.T_HRCR_O"),
         QStringLiteral("the ERP order's creation hour (\"hh:mm\", apart from its date): two runs a minute apart differ there")},
        {QStringLiteral("TSCINT992150.T_HRPR_O"),
         QStringLiteral("the ERP order's processing hour (\"hh:mm\", apart from its date): two runs a minute apart differ there")},
    };
    return r;
}

void mascara(Foto& f, const Relogio& relogio)
{
    for (auto it = f.begin(); it != f.end(); ++it) {
        const QString tabela = it.key().section(u'.', 2);
        QList<int> doRelogio;
        for (int i = 0; i < it->colunas.size(); ++i)
            if (colunasDoRelogio().contains(tabela.toUpper() + u'.' + it->colunas[i].toUpper()))
                doRelogio << i;
        for (QStringList& l : it->linhas)
            for (int i = 0; i < l.size(); ++i)
                l[i] = doRelogio.contains(i) ? QStringLiteral("<relógio>") : relogio.mascara(l[i]);
    }
}

QString textoDe(sqlite3_stmt* st, int i)
{
    const auto* v = sqlite3_column_text(st, i);
    return v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : kNulo;
}

bool mesmas(const Foto& a, const Foto& b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it.value().linhas != b.value(it.key()).linhas)
            return false;
    return true;
}

// The files of the program folder that are not its databases nor its daily log, by relative path.
QMap<QString, QByteArray> arquivosDaPasta(const QString& pasta)
{
    static const QRegularExpression banco(QStringLiteral(R"(\.db(-identity)?(-wal|-shm|-journal)?$)"));
    QMap<QString, QByteArray> r;
    const QDir base(pasta);
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = base.relativeFilePath(it.next());
        if (banco.match(caminho).hasMatch() || caminho.startsWith(QStringLiteral("Log/")))
            continue;
        QFile f(it.filePath());
        r.insert(caminho, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return r;
}

// A value for the engine: an integer, a real number or a text, as the row's column holds it.
void liga(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull())
        sqlite3_bind_null(st, i);
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(st, i, v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(st, i, v.toDouble());
    else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// Makes one change on an open handle; the engine's message when it refuses it.
QString faz(sqlite3* h, const Mudanca& m)
{
    const QByteArray sql = m.coluna.isEmpty()
                               ? QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?1").arg(m.tabela).toUtf8()
                               : QStringLiteral("UPDATE \"%1\" SET \"%2\"=?2 WHERE rowid=?1").arg(m.tabela, m.coluna).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_bind_int64(st, 1, m.rowid);
    if (!m.coluna.isEmpty())
        liga(st, 2, m.depois);
    const int rc = sqlite3_step(st);
    const QString erro = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    if (erro.isEmpty() && sqlite3_changes(h) != 1)
        return QStringLiteral("the row is not there");
    return erro;
}

// Another workstation makes the changes: a connection of its own on each file (the engine's, with its
// collations and functions), each change committed.
// `semEspera`: in the middle of the program's run, where a read of it may still hold the file: a change
// the engine does not let in at once is not made (false), and the caller skips that moment.
bool aplica(const QString& pasta, const QList<Mudanca>& mudancas, bool semEspera = false)
{
    bool feitas = true;
    // One connection of the other workstation per file, for all its changes.
    std::map<QString, db::Connection> conexoes;
    for (const Mudanca& m : mudancas) {
        db::Connection& outra = conexoes[m.arquivo];
        if (!outra.isOpen() && !outra.openEmbedded(QDir(pasta).filePath(m.arquivo))) {
            ADD_FAILURE() << "cannot open " << m.arquivo.toStdString() << ": " << outra.errors().join(u' ').toStdString();
            continue;
        }
        sqlite3* h = static_cast<db::SqliteBackend*>(outra.backend())->handle();
        if (semEspera) {
            sqlite3_busy_timeout(h, 0);
            if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        }
        const QString erro = faz(h, m);
        if (semEspera && (!erro.isEmpty() || sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            feitas = false;
            continue;
        }
        EXPECT_TRUE(erro.isEmpty()) << m.descreve().toStdString() << ": " << erro.toStdString();
    }
    return feitas;
}

// The failures every test keeps, which the program alone can cause: never taken for the driver's.
bool regraDosTestes(const std::string& mensagem)
{
    return mensagem.find("was still being read") != std::string::npos
           || mensagem.find("was shown while a transaction was open") != std::string::npos
           || mensagem.find("The program's timer") != std::string::npos;
}

QStringList caixasMostradas()
{
    QStringList r;
    for (const auto& m : mensagens::shown())
        if (m.kind == QLatin1String("MsgBox"))
            r << m.prompt;
    return r;
}

// What every loaded window holds in the properties its own classes declare, by "<form>.<property>".
QMap<QString, QString> escolhasDasJanelas()
{
    QMap<QString, QString> r;
    const int base = QDialog::staticMetaObject.propertyCount();
    for (const QString& nome : Forms::loaded()) {
        const Form* f = Forms::find(nome);
        if (!f)
            continue;
        const QMetaObject* mo = f->metaObject();
        for (int i = base; i < mo->propertyCount(); ++i)
            r.insert(nome + u'.' + QLatin1String(mo->property(i).name()), mo->property(i).read(f).toString());
    }
    // A window's properties may be all empty: the write was still seen.
    r.insert(QStringLiteral("."), QString());
    return r;
}

} // namespace

namespace {

// The tables of one database file, straight from the file (the engine's own reading, read-only).
QMap<QString, Tabela> tabelasDoArquivo(const QFileInfo& arquivo)
{
    QMap<QString, Tabela> f;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(arquivo.filePath().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << arquivo.filePath().toStdString();
        sqlite3_close(h);
        return f;
    }
    sqlite3_busy_timeout(h, 10000);
    sqlite3_stmt* st = nullptr;
    for (const QString& nome : TabelasDoBanco(h)) {
        // The audit of the program's own statements: a guarded statement that changed nothing is
        // audited too, and its lines carry the clock.
        if (nome.compare(QLatin1String("LogSQL"), Qt::CaseInsensitive) == 0)
            continue;
        // The portal's ledger of replayed statements is the replay's own bookkeeping: what a
        // statement did is in the portal's tables, whether it went at once or through the queue.
        if (nome.compare(QLatin1String("QVR_LOGSQL_WEB_APLICADOS"), Qt::CaseInsensitive) == 0)
            continue;
        Tabela t;
        int chaves = 0, chave = -1;
        sqlite3_prepare_v2(h, ("SELECT name, type, pk FROM pragma_table_info('" + nome + "')").toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            t.colunas << textoDe(st, 0);
            t.tipos << textoDe(st, 1).toUpper();
            if (sqlite3_column_int(st, 2) > 0) {
                ++chaves;
                chave = int(t.colunas.size()) - 1;
            }
        }
        sqlite3_finalize(st);
        // An identity key is the table's one integer key, which the engine numbers itself.
        if (chaves == 1 && t.tipos[chave].contains(QLatin1String("INT")))
            t.identidade = chave;
        // Of the portal queue, the statements still owed: one already sent is in the portal's tables
        // (sent at once, or queued and replayed, the portal ends the same).
        const QString onde = nome.compare(QLatin1String("LogSQL_Web"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral(" WHERE STATUS>=10")
                                 : QString();
        sqlite3_prepare_v2(h, ("SELECT rowid, * FROM \"" + nome + "\"" + onde + " ORDER BY rowid").toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList campos;
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                campos << textoDe(st, i);
            t.linhas.insert(sqlite3_column_int64(st, 0), campos);
        }
        sqlite3_finalize(st);
        f.insert(arquivo.fileName() + u'.' + nome, t);
    }
    sqlite3_close(h);
    return f;
}

// What a database file holds is decided by its bytes and its write-ahead log's: the same bytes read
// as the same tables. Most runs start from a copy of their seed and load without writing, so most
// readings of a case are of bytes read before; those are taken from here instead of read again.
// The bytes are told apart by two 64-bit hashes of differing seeds, chained over the file's blocks:
// Qt's own hash of bytes is many times quicker than a cryptographic one, whose hashing of every
// reading's files was about a twentieth of a run; a reading taken for another's would need both to
// collide among the few hundred kept.
QByteArray assinaturaDoArquivo(const QFileInfo& arquivo)
{
    QByteArray r;
    static thread_local QByteArray bloco(1 << 16, Qt::Uninitialized);
    for (const QString& caminho : {arquivo.filePath(), arquivo.filePath() + QStringLiteral("-wal")}) {
        QFile f(caminho);
        size_t a = 0x9e3779b97f4a7c15ULL, b = 0xc2b2ae3d27d4eb4fULL;
        if (f.open(QIODevice::ReadOnly))
            for (qint64 lidos; (lidos = f.read(bloco.data(), bloco.size())) > 0;) {
                a = qHashBits(bloco.constData(), size_t(lidos), a);
                b = qHashBits(bloco.constData(), size_t(lidos), b ^ 0x5bd1e995);
            }
        r += QByteArray::number(f.size()) + ':' + QByteArray::number(quint64(a), 16) + ':' + QByteArray::number(quint64(b), 16) + ';';
    }
    return r;
}

QMap<QString, Tabela> tabelasLembradas(const QFileInfo& arquivo)
{
    static QHash<QByteArray, QMap<QString, Tabela>> lembradas;
    static QList<QByteArray> ordem;
    const QByteArray chave = arquivo.fileName().toUtf8() + '\n' + assinaturaDoArquivo(arquivo);
    if (const auto it = lembradas.constFind(chave); it != lembradas.constEnd())
        return *it;
    QMap<QString, Tabela> tabelas = tabelasDoArquivo(arquivo);
    // A few hundred readings cover the seeds and the undisturbed ends of a file of cases.
    if (ordem.size() >= 256)
        lembradas.remove(ordem.takeFirst());
    lembradas.insert(chave, tabelas);
    ordem << chave;
    return tabelas;
}

} // namespace

Foto FotoDe(const QString& pasta, const Relogio* relogio)
{
    Foto f;
    for (const QFileInfo& arquivo : QDir(pasta).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name))
        f.insert(tabelasLembradas(arquivo));
    if (relogio)
        mascara(f, *relogio);
    return f;
}

namespace {

// Each table of either reading with the rowids of either, in order.
QList<std::pair<QString, QList<qint64>>> linhasDeAmbas(const Foto& antes, const Foto& depois)
{
    QList<std::pair<QString, QList<qint64>>> r;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas) {
        QList<qint64> ids = antes.value(t).linhas.keys() + depois.value(t).linhas.keys();
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        r.append({t, ids});
    }
    return r;
}

} // namespace

QStringList LinhasDiferentes(const Foto& antes, const Foto& depois)
{
    QStringList r;
    for (const auto& [t, ids] : linhasDeAmbas(antes, depois)) {
        const auto a = antes.value(t).linhas, d = depois.value(t).linhas;
        for (const qint64 id : ids)
            if (a.value(id) != d.value(id) || a.contains(id) != d.contains(id))
                r << t + QStringLiteral(" #") + QString::number(id);
    }
    return r;
}

Foto NaHoraSemODesfeito(const Rodada& r)
{
    if (r.antesDaMudanca.isEmpty())
        return r.naHora;
    Foto ajustada = r.naHora;
    for (const auto& [t, ids] : linhasDeAmbas(r.inicio, r.naHora)) {
        const auto inicio = r.inicio.value(t).linhas, antes = r.antesDaMudanca.value(t).linhas, naHora = r.naHora.value(t).linhas,
                   fim = r.fim.value(t).linhas;
        const auto difere = [](const QMap<qint64, QStringList>& x, const QMap<qint64, QStringList>& y, qint64 id) {
            return x.contains(id) != y.contains(id) || x.value(id) != y.value(id);
        };
        for (const qint64 id : ids) {
            const bool propria = difere(inicio, antes, id), alheia = difere(antes, naHora, id), desfeita = !difere(inicio, fim, id);
            if (!propria || alheia || !desfeita)
                continue;
            Tabela& tabela = ajustada[t];
            if (inicio.contains(id))
                tabela.linhas.insert(id, inicio.value(id));
            else
                tabela.linhas.remove(id);
        }
    }
    return ajustada;
}

QString Diferencas(const Foto& antes, const Foto& depois)
{
    QStringList r;
    for (const auto& [t, ids] : linhasDeAmbas(antes, depois)) {
        const Tabela ta = antes.value(t), td = depois.value(t);
        const QStringList colunas = ta.colunas.isEmpty() ? td.colunas : ta.colunas;
        for (const qint64 id : ids) {
            if (!td.linhas.contains(id)) {
                r << t + QStringLiteral(" - #") + QString::number(id) + QStringLiteral(": ") + ta.linhas.value(id).join(u'|');
            } else if (!ta.linhas.contains(id)) {
                r << t + QStringLiteral(" + #") + QString::number(id) + QStringLiteral(": ") + td.linhas.value(id).join(u'|');
            } else if (ta.linhas.value(id) != td.linhas.value(id)) {
                QStringList mudou;
                const QStringList la = ta.linhas.value(id), ld = td.linhas.value(id);
                for (int i = 0; i < colunas.size() && i < la.size() && i < ld.size(); ++i)
                    if (la[i] != ld[i])
                        mudou << colunas[i] + QStringLiteral(": ") + la[i] + QStringLiteral(" -> ") + ld[i];
                r << t + QStringLiteral(" ~ #") + QString::number(id) + QStringLiteral(": ") + mudou.join(QStringLiteral(", "));
            }
        }
    }
    return r.join(u'\n');
}

QString DiferencaDeLinhas(const QStringList& antes, const QStringList& depois)
{
    QStringList r;
    for (const QString& l : antes)
        if (!depois.contains(l))
            r << QStringLiteral("- ") + l;
    for (const QString& l : depois)
        if (!antes.contains(l))
            r << QStringLiteral("+ ") + l;
    if (r.isEmpty() && antes != depois)
        r << QStringLiteral("(the same lines in another order or count)");
    return r.join(u'\n');
}

QString Mudanca::descreve() const
{
    const QString linha = arquivo.section(u'.', 0, 0) + u'.' + tabela + u' ' + chave;
    if (coluna.isEmpty())
        return linha + QStringLiteral(" deleted");
    return linha + QStringLiteral(", ") + coluna + QStringLiteral(": ") + (antes.isNull() ? kNulo : antes.toString())
           + QStringLiteral(" -> ") + (depois.isNull() ? kNulo : depois.toString());
}

namespace {

// What every run puts back as it found it: the session, the windows, the boxes.
class EstadoDaRodada {
public:
    EstadoDaRodada()
    {
        mensagens::setScripted(true);
        mensagens::clear();
    }
    ~EstadoDaRodada()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mensagens::clear();
    }
    EstadoDaRodada(const EstadoDaRodada&) = delete;
    EstadoDaRodada& operator=(const EstadoDaRodada&) = delete;

private:
    GuardaEstado m_estado;
};

} // namespace

namespace {

bool casoInteiro = false;
// The parts of the entry the variant being tried falls to (NasPartes); none: the entry's.
const QList<int>* partesDaVariante = nullptr;

// The part this process's entry runs: {k, n}; {0, 1} without one.
std::pair<int, int> parteDaEntrada()
{
    static const std::pair<int, int> parte = [] {
        const QByteArray texto = qgetenv("GX_REGRA_PARTE");
        int k = 0, n = 1;
        if (!texto.isEmpty() && !LeParte(texto, &k, &n)) {
            // An entry that would try no unit, or units of no part, must not pass for one that tried them.
            fprintf(stderr, "GX_REGRA_PARTE=%s names no part (k/n with 0 <= k < n)\n", texto.constData());
            std::abort();
        }
        return std::pair{k, n};
    }();
    return parte;
}

// GX_REGRA_RODADAS=<folder>: every run of the rules noted, one line each (the test, the case, what
// disturbed it), in a file of this process, so that two cuts of the rules can be compared run by run
// and the cost of each test counted.
void anotaRodada(const CasoDaRegra& caso, const Perturbacao& p, bool grava)
{
    static const QString pasta = qEnvironmentVariable("GX_REGRA_RODADAS");
    if (pasta.isEmpty())
        return;
    static QFile arquivo(QDir(pasta).filePath(QStringLiteral("rodadas-%1.txt").arg(QCoreApplication::applicationPid())));
    if (!arquivo.isOpen() && (!QDir().mkpath(pasta) || !arquivo.open(QIODevice::Append | QIODevice::Text)))
        return;
    const testing::TestInfo* teste = testing::UnitTest::GetInstance()->current_test_info();
    QStringList mudancas;
    for (const Mudanca& m : p.mudancas)
        mudancas << m.descreve();
    QStringList campos = {teste ? QString::fromUtf8(teste->test_suite_name()) + u'.' + QString::fromUtf8(teste->name()) : QString(),
                                caso.nome,
                                p.naHora ? QStringLiteral("na hora") : QStringLiteral("antes"),
                                QString::number(p.noComando),
                                grava ? QStringLiteral("gravada") : QString(),
                                p.arquivoRecusado + u' ' + p.leituraRecusada,
                                mudancas.join(QStringLiteral(" ; "))};
    for (QString& c : campos)
        c = c.simplified();
    arquivo.write((campos.join(u'\t') + u'\n').toUtf8());
    arquivo.flush();
}

} // namespace

bool LeParte(const QByteArray& texto, int* k, int* n)
{
    const QList<QByteArray> partes = texto.split('/');
    bool okK = false, okN = false;
    if (partes.size() == 2) {
        *k = partes[0].toInt(&okK);
        *n = partes[1].toInt(&okN);
    }
    return okK && okN && *n >= 1 && *k >= 0 && *k < *n;
}

bool NaParte(const QString& unidade, int k, int n, int ramo)
{
    if (casoInteiro)
        return k == 0;
    // The unit's part by a hash of its name that is the same in every process (FNV-1a), whatever the
    // order in which a part meets its units.
    quint64 h = 14695981039346656037ULL;
    for (const char c : unidade.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return int((h + quint64(ramo)) % quint64(n)) == k;
}

bool NaParteEntre(const QString& unidade, int k, const QList<int>& partes, int ramo)
{
    const int i = int(partes.indexOf(k));
    return i >= 0 && NaParte(unidade, i, int(partes.size()), ramo);
}

bool NestaParte(const QString& unidade, int ramo)
{
    const auto [k, n] = parteDaEntrada();
    if (partesDaVariante)
        return NaParteEntre(unidade, k, *partesDaVariante, ramo);
    return NaParte(unidade, k, n, ramo);
}

QList<QList<int>> PartesDasVariantes(const QList<qint64>& custos, int n)
{
    QList<QList<int>> r(custos.size());
    if (n <= 1) {
        for (QList<int>& p : r)
            p = {0};
        return r;
    }
    qint64 total = 0;
    for (const qint64 c : custos)
        total += std::max<qint64>(c, 1);
    // A variant is cut into as many pieces as it takes for each to cost at most half a part's share
    // (never more than there are parts, each piece in a part of its own: small pieces come out even,
    // and a variant in few parts makes its undisturbed runs in few); the pieces, costliest first, each
    // go to the part holding least so far that holds no other piece of their variant.
    struct Peca {
        qint64 custo;
        int variante;
    };
    QList<Peca> pecas;
    for (int i = 0; i < custos.size(); ++i) {
        const qint64 c = std::max<qint64>(custos[i], 1);
        const int q = int(std::clamp<qint64>((2 * c * n + total - 1) / total, 1, n));
        for (int j = 0; j < q; ++j)
            pecas.append({c / q + (j < c % q ? 1 : 0), i});
    }
    std::stable_sort(pecas.begin(), pecas.end(), [](const Peca& a, const Peca& b) { return a.custo > b.custo; });
    QList<qint64> carga(n, 0);
    for (const Peca& p : pecas) {
        int melhor = -1;
        for (int k = 0; k < n; ++k)
            if (!r[p.variante].contains(k) && (melhor < 0 || carga[k] < carga[melhor]))
                melhor = k;
        carga[melhor] += p.custo;
        r[p.variante].append(melhor);
    }
    for (QList<int>& p : r)
        std::sort(p.begin(), p.end());
    return r;
}

QList<QList<int>> PartesDasVariantesDaEntrada(const QStringList& variantes)
{
    // The runs each variant made, as last noted: "<runs>\t<suite>.<test>\t<variant>" lines.
    static const QHash<QString, qint64> custos = [] {
        QHash<QString, qint64> r;
        QFile arquivo(qEnvironmentVariable("GX_REGRA_CUSTOS_VARIANTES"));
        if (arquivo.fileName().isEmpty() || !arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
            return r;
        while (!arquivo.atEnd()) {
            const QString linha = QString::fromUtf8(arquivo.readLine()).chopped(1);
            const QStringList campos = linha.split(u'\t');
            bool ok = false;
            const qint64 runs = campos.value(0).toLongLong(&ok);
            if (!linha.startsWith(u'#') && campos.size() == 3 && ok)
                r.insert(campos[1] + u'\t' + campos[2], runs);
        }
        return r;
    }();
    const testing::TestInfo* teste = testing::UnitTest::GetInstance()->current_test_info();
    const QString prefixo = teste ? QString::fromUtf8(teste->test_suite_name()) + u'.' + QString::fromUtf8(teste->name()) + u'\t' : QString();
    const int n = parteDaEntrada().second;
    QList<qint64> lidos;
    for (const QString& v : variantes) {
        // The notes hold the names simplified.
        const qint64 c = custos.value(prefixo + v.simplified(), -1);
        if (c < 0) {
            // A variant not noted yet could cost any share: every variant falls to every part, as the
            // units of one case do, so that no part holds more than its share.
            QList<int> todas;
            for (int k = 0; k < n; ++k)
                todas << k;
            return QList<QList<int>>(variantes.size(), todas);
        }
        lidos << c;
    }
    return PartesDasVariantes(lidos, n);
}

NasPartes::NasPartes(const QList<int>& partes) : m_antes(partesDaVariante), m_partes(partes)
{
    partesDaVariante = &m_partes;
}
NasPartes::~NasPartes() { partesDaVariante = m_antes; }
bool NasPartes::nestaEntrada() const { return m_partes.contains(parteDaEntrada().first); }

CasoInteiro::CasoInteiro(bool inteiro) : m_antes(casoInteiro) { casoInteiro = casoInteiro || inteiro; }
CasoInteiro::~CasoInteiro() { casoInteiro = m_antes; }

Semente::Semente(const CasoDaRegra& caso)
{
    {
        const EstadoDaRodada estado;
        acoes::Mundo m;
        caso.semeia(m);
        m_ids = m.id;
        Forms::unloadAll();
        m.fecha();
        EXPECT_TRUE(CopiaPasta(m.dbs.folder(), m_pasta.path())) << caso.nome.toStdString();
    }
    m_foto = FotoDe(m_pasta.path());
    // A run's stamps are the values of its clock from the second it begins in: a seeded value that the
    // clock of the seeding's last second would mask could pass for one. Only a seed that holds such a
    // value makes its runs begin in a later second.
    const QDateTime agora = QDateTime::currentDateTime();
    const QTime segundo(agora.time().hour(), agora.time().minute(), agora.time().second());
    Foto mascarada = m_foto;
    mascara(mascarada, Relogio{segundo, segundo.addMSecs(999), agora.date()});
    for (auto it = m_foto.cbegin(); it != m_foto.cend() && m_segundo == 0; ++it)
        if (mascarada.value(it.key()).linhas != it->linhas)
            m_segundo = agora.toSecsSinceEpoch();
}

void Semente::esperaOutroSegundo() const
{
    while (QDateTime::currentSecsSinceEpoch() <= m_segundo)
        QThread::msleep(1000 - QTime::currentTime().msec() + 10);
}

Rodada Roda(const CasoDaRegra& caso, const Semente& semente, const Perturbacao& p, bool grava, bool captura)
{
    Rodada r;
    anotaRodada(caso, p, grava);
    const EstadoDaRodada estado;
    acoes::Mundo m;
    caso.semeia(m);
    EXPECT_EQ(m.id, semente.ids()) << caso.nome.toStdString() << ": the seeding names other rows in another run";
    Forms::unloadAll();
    m.copiaDe(semente.pasta());
    // The copies of companies, products and payment conditions the program keeps from its first use
    // start empty, as in a program started on these databases: the run reads them from its own, whatever
    // case ran before it.
    DescartaCacheEmpresas();
    DescartaCacheProdutos();
    DescartaCondicoesPgto();
    mensagens::clear();
    semente.esperaOutroSegundo();
    const QString pasta = m.dbs.folder();
    const QList<const db::Connection*> alheias = {&m.outra, &m.outraPortal};
    const QDateTime inicioDaRodada = QDateTime::currentDateTime();
    Relogio relogio{inicioDaRodada.time(), {}, inicioDaRodada.date()};
    if (!p.naHora && p.noComando < 0)
        aplica(pasta, p.mudancas);
    r.inicio = FotoDe(pasta);
    const QMap<QString, QByteArray> arquivosAntes = arquivosDaPasta(pasta);

    db::StatementObserver anterior;
    const bool observa = grava || p.noComando >= 0;
    int enviados = 0;
    bool mudando = false;
    if (observa)
        anterior = db::setStatementObserver([&](const QString& sql) {
            // The other workstation's own connection, opened to make a change in the middle of the run.
            if (mudando)
                return;
            if (anterior)
                anterior(sql);
            const db::Connection* c = db::sendingConnection();
            if (!c || alheias.contains(c))
                return;
            const QString arquivo = ArquivoDaConexao(*c);
            if (arquivo.isEmpty())
                return;
            const int indice = enviados++;
            if (grava && r.agiu && r.escolhas.isEmpty() && !ehLeitura(sql))
                r.escolhas = escolhasDasJanelas();
            if (indice == p.noComando && r.agiu) {
                mudando = true;
                r.antesDaMudanca = FotoDe(pasta);
                r.mudouNoComando = aplica(pasta, p.mudancas, true);
                r.naHora = FotoDe(pasta);
                mudando = false;
            }
            if (grava)
                r.comandos << Comando{arquivo, sql, r.agiu, !db::openTransactions().isEmpty(), indice};
        });
    std::optional<LeituraNegadaExata> recusa;
    if (!p.leituraRecusada.isEmpty())
        recusa.emplace(p.arquivoRecusado, p.leituraRecusada, alheias, [&relogio](const QString& sql) {
            return Relogio{relogio.de, QTime::currentTime(), relogio.dia}.mascara(sql);
        });

    QMap<QString, QString> escolhasNaHora;
    const auto outra = [&] {
        if (r.agiu)
            return;
        r.agiu = true;
        if (grava)
            escolhasNaHora = escolhasDasJanelas();
        if (recusa)
            r.recusouAntesDaHora = recusa->recusas() > 0;
        if (p.naHora && p.noComando < 0) {
            r.antesDaMudanca = FotoDe(pasta);
            aplica(pasta, p.mudancas);
        }
        r.naHora = FotoDe(pasta);
        if (caso.janela) {
            r.mostrados = ValoresDasJanelas();
            r.marcada = JanelaMarcadaIncompleta();
        }
    };
    testing::TestPartResultArray falhas;
    {
        std::optional<testing::ScopedFakeTestPartResultReporter> captor;
        if (captura)
            captor.emplace(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        try {
            caso.age(m, outra);
        } catch (const std::exception& e) {
            r.excecao = QString::fromUtf8(e.what());
        } catch (...) {
            r.excecao = QStringLiteral("an exception of no known type");
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        r.caixas = caixasMostradas();
    }
    // An action that wrote nothing (a save that refused) took its branch with what the windows held
    // when the user was about to act.
    if (r.escolhas.isEmpty())
        r.escolhas = escolhasNaHora;
    if (!captura && !r.excecao.isEmpty())
        ADD_FAILURE() << caso.nome.toStdString() << ": " << r.excecao.toStdString() << " left the action";
    for (int i = 0; i < falhas.size(); ++i) {
        const testing::TestPartResult& f = falhas.GetTestPartResult(i);
        if (regraDosTestes(f.message())) {
            ADD_FAILURE_AT(f.file_name() ? f.file_name() : "", f.line_number()) << caso.nome.toStdString() << ": " << f.message();
            continue;
        }
        r.falhas << QString::fromUtf8(f.summary());
        r.falhaFatal = r.falhaFatal || f.fatally_failed();
    }
    if (recusa) {
        r.enviadosRecusados = recusa->enviados();
        r.recusas = recusa->recusas();
        recusa.reset();
    }
    if (observa)
        db::setStatementObserver(std::move(anterior));
    // What the action owes the portal and did not send is sent by the main window's timer: the run
    // ends as the user finds it once the program replayed its queue.
    bolConectadoWeb = true;
    for (int i = 0; i < 50 && m.le(acoes::Banco::Negocio, QStringLiteral("SELECT COUNT(*) FROM LOGSQL_WEB WHERE STATUS>=10")).toLongLong() > 0; ++i)
        TransfereSQLWeb();
    r.fim = FotoDe(pasta);
    relogio.ate = QTime::currentTime();
    for (Comando& c : r.comandos)
        c.texto = relogio.mascara(c.texto);
    // A box may name a file the run wrote: its folder is the run's own.
    for (QString& c : r.caixas)
        c = relogio.mascara(c.replace(pasta, QStringLiteral("<pasta>")));
    for (QString& v : r.mostrados)
        v = relogio.mascara(v.replace(pasta, QStringLiteral("<pasta>")));
    for (Foto* f : {&r.inicio, &r.naHora, &r.antesDaMudanca, &r.fim})
        mascara(*f, relogio);
    const QMap<QString, QByteArray> arquivosDepois = arquivosDaPasta(pasta);
    for (auto it = arquivosDepois.cbegin(); it != arquivosDepois.cend(); ++it)
        if (arquivosAntes.value(it.key()) != it.value() || !arquivosAntes.contains(it.key())) {
            r.arquivos << relogio.mascara(QString::fromUtf8(it.value()));
            r.nomesDosArquivos << it.key();
        }
    r.arquivos.sort();
    r.arquivosNovos = !r.arquivos.isEmpty();
    return r;
}

QList<Comando> LeiturasDistintas(const Rodada& r, bool procedimentos)
{
    static const QRegularExpression procedimento(QStringLiteral(R"(^\s*EXEC\b)"), QRegularExpression::CaseInsensitiveOption);
    QList<Comando> l;
    QSet<QString> vistas;
    for (const Comando& c : r.comandos) {
        const bool le = ehLeitura(c.texto) || (procedimentos && procedimento.match(c.texto).hasMatch());
        if (!le || vistas.contains(c.arquivo + u'\n' + c.texto))
            continue;
        vistas.insert(c.arquivo + u'\n' + c.texto);
        l << c;
    }
    return l;
}

Sonda Sondar(const CasoDaRegra& caso, const Semente* semente)
{
    Sonda s;
    if (!semente)
        s.semente = std::make_unique<Semente>(caso);
    s.rodada = Roda(caso, semente ? *semente : *s.semente, {}, true, true);
    s.age = s.rodada.agiu && s.rodada.excecao.isEmpty() && !s.rodada.falhaFatal;
    s.escreve = !LinhasDiferentes(s.rodada.naHora, s.rodada.fim).isEmpty() || s.rodada.arquivosNovos;
    for (const Comando& c : LeiturasDistintas(s.rodada, caso.janela))
        s.leituras << c.arquivo + u'\n' + c.texto;
    return s;
}

Referencia RodaReferencia(const CasoDaRegra& caso) { return RodaReferencia(caso, std::make_unique<Semente>(caso)); }

Referencia RodaReferencia(const CasoDaRegra& caso, std::unique_ptr<Semente> semente)
{
    Referencia ref;
    ref.semente = semente ? std::move(semente) : std::make_unique<Semente>(caso);
    ref.rodada = Roda(caso, *ref.semente, {}, true, false);
    EXPECT_TRUE(ref.rodada.agiu) << caso.nome.toStdString() << ": the case never reached the moment another workstation acts";
    // The rules compare runs: the undisturbed run ends the same every time.
    const Rodada outra = Roda(caso, *ref.semente, {}, true, false);
    for (const Comando& c : outra.comandos)
        ref.leiturasDeNovo.insert(c.arquivo + u'\n' + c.texto);
    const QString diferenca = Diferencas(ref.rodada.fim, outra.fim);
    EXPECT_TRUE(diferenca.isEmpty()) << caso.nome.toStdString() << ": two undisturbed runs end with other databases:\n"
                                     << diferenca.toStdString();
    EXPECT_TRUE(ref.rodada.arquivos == outra.arquivos) << caso.nome.toStdString() << ": two undisturbed runs write other files: "
                                                       << ref.rodada.nomesDosArquivos.join(u' ').toStdString() << " / "
                                                       << outra.nomesDosArquivos.join(u' ').toStdString();
    EXPECT_TRUE(ref.rodada.caixas == outra.caixas) << caso.nome.toStdString() << ": two undisturbed runs show other boxes: "
                                                   << ref.rodada.caixas.join(QStringLiteral(" / ")).toStdString() << " -- "
                                                   << outra.caixas.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(ref.rodada.mostrados == outra.mostrados) << caso.nome.toStdString() << ": two undisturbed runs show other values:\n"
                                                         << DiferencaDeLinhas(ref.rodada.mostrados, outra.mostrados).toStdString();
    diz(caso.nome + QStringLiteral(": %1 statements, %2 distinct reads, boxes %3")
            .arg(ref.rodada.comandos.size())
            .arg(LeiturasDistintas(ref.rodada).size())
            .arg(ref.rodada.caixas.join(QStringLiteral(" / "))));
    for (const QString& l : ref.rodada.mostrados)
        diz(QStringLiteral("    ") + l);
    ref.valida = ref.rodada.agiu && diferenca.isEmpty() && ref.rodada.arquivos == outra.arquivos && ref.rodada.caixas == outra.caixas
                 && ref.rodada.mostrados == outra.mostrados;
    return ref;
}

namespace {

// Another valid value of a column of the declared type, from the one stored ("" texts, Null: none).
// `usados`: the values of the column in every row, when they are all different (a number of the row
// itself, such as a contract's number: another value is one no other row holds); else empty.
std::optional<QVariant> outroValor(const QString& coluna, const QString& tipo, const QString& valor, int tentativa,
                                   const QSet<QString>& usados)
{
    const bool nulo = valor == kNulo;
    if (tipo.contains(QLatin1String("BIT")))
        return QVariant(qlonglong(nulo || valor.toLongLong() == 0 ? 1 : 0));
    if (tipo.contains(QLatin1String("INT"))) {
        const qlonglong v = nulo ? 0 : valor.toLongLong();
        // A flag (0 or 1 in a column that names no row) is turned over; a key names the next row.
        if (!nulo && (v == 0 || v == 1) && tentativa == 0 && !coluna.contains(QLatin1String("ID"), Qt::CaseInsensitive))
            return QVariant(qlonglong(1 - v));
        // A tiny integer stays within its byte.
        if (tipo.contains(QLatin1String("TINY")) && v >= 254)
            return QVariant(qlonglong(v - 1 - tentativa));
        qlonglong novo = v + 1 + tentativa;
        while (usados.contains(QString::number(novo)))
            ++novo;
        return QVariant(novo);
    }
    if (tipo.contains(QLatin1String("FLOAT")) || tipo.contains(QLatin1String("REAL")) || tipo.contains(QLatin1String("MONEY"))
        || tipo.contains(QLatin1String("DEC")) || tipo.contains(QLatin1String("NUMERIC")) || tipo.contains(QLatin1String("DOUBLE")))
        return QVariant((nulo ? 0.0 : valor.toDouble()) + 1.0 + tentativa);
    if (tipo.contains(QLatin1String("DATE")) || tipo.contains(QLatin1String("TIME"))) {
        // The day after, at the same time of day, as the engine stores it.
        const QDate dia = nulo ? QDate() : QDate::fromString(valor.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!dia.isValid())
            return QVariant(QDate(2024, 6, 14 + tentativa).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        return QVariant(dia.addDays(1 + tentativa).toString(QStringLiteral("yyyy-MM-dd")) + valor.mid(10));
    }
    if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("TEXT"))) {
        static const QRegularExpression tamanho(QStringLiteral(R"(\((\d+)\))"));
        const auto m = tamanho.match(tipo);
        const int maximo = m.hasMatch() ? m.captured(1).toInt() : 4000;
        const QString v = nulo ? QString() : valor;
        // A code, a number or a date written as text keeps its form: its last digit moves on.
        for (qsizetype i = v.size() - 1; i >= 0 && tentativa == 0; --i)
            if (v[i].isDigit() && v[i].unicode() < 128)
                return QVariant(v.left(i) + QChar(u'0' + (v[i].unicode() - u'0' + 1) % 10) + v.mid(i + 1));
        const QChar letra = QChar(u'x' + tentativa);
        if (v.size() < maximo)
            return QVariant(v + letra);
        return QVariant(v.left(maximo - 1) + (v.endsWith(letra) ? QChar(u'w') : letra));
    }
    return std::nullopt;
}

// Each read's result as text, or why it could not be read.
class Avaliador {
public:
    Avaliador(const Semente& semente, QList<Comando> leituras) : m_leituras(std::move(leituras))
    {
        EXPECT_TRUE(CopiaPasta(semente.pasta(), m_pasta.path()));
        for (const QFileInfo& f : QDir(m_pasta.path()).entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
            auto c = std::make_shared<db::Connection>();
            EXPECT_TRUE(c->openEmbedded(f.filePath())) << f.filePath().toStdString();
            m_conexoes.insert(f.fileName(), c);
        }
        for (const Comando& l : m_leituras)
            m_base << resultado(l);
    }
    // Whether a change is seen by a read (one whose result it changes, or that could not be read and
    // names the table); the engine's message when the change cannot be made.
    bool ve(const Mudanca& m, QString* erro)
    {
        const db::ConnectionPtr c = m_conexoes.value(m.arquivo);
        if (!c)
            return false;
        const QRegularExpression nomeia(QStringLiteral("\\b") + QRegularExpression::escape(m.tabela) + QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
        QList<int> quais;
        for (int i = 0; i < m_leituras.size(); ++i)
            if (m_leituras[i].arquivo == m.arquivo && nomeia.match(m_leituras[i].texto).hasMatch())
                quais << i;
        if (quais.isEmpty())
            return false;
        c->beginTrans();
        *erro = faz(static_cast<db::SqliteBackend*>(c->backend())->handle(), m);
        bool visto = false;
        if (erro->isEmpty())
            for (const int i : quais)
                if (m_base[i].isNull() || resultado(m_leituras[i]) != m_base[i]) {
                    visto = true;
                    break;
                }
        c->rollbackTrans();
        return visto;
    }

private:
    // Null: the read failed here.
    QString resultado(const Comando& l)
    {
        const db::ConnectionPtr c = m_conexoes.value(l.arquivo);
        if (!c)
            return QString();
        try {
            auto rs = c->openRecordsetWhole(l.texto);
            QStringList linhas;
            for (; !rs->eof(); rs->moveNext()) {
                QStringList campos;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    campos << (rs->field(i).isNull() ? kNulo : rs->field(i).toString());
                linhas << campos.join(u'|');
            }
            return linhas.join(u'\n') + u'.';
        } catch (const std::exception&) {
            c->clearErrors();
            return QString();
        }
    }

    QTemporaryDir m_pasta;
    QMap<QString, db::ConnectionPtr> m_conexoes;
    QList<Comando> m_leituras;
    QStringList m_base;
};

} // namespace

QList<LinhaVista> MudancasVistas(const Semente& semente, const QList<Comando>& leituras)
{
    QList<LinhaVista> r;
    Avaliador avaliador(semente, leituras);
    for (auto it = semente.foto().cbegin(); it != semente.foto().cend(); ++it) {
        const Tabela& t = it.value();
        const QString arquivo = it.key().section(u'.', 0, 1);
        const QString tabela = it.key().section(u'.', 2);
        for (auto l = t.linhas.cbegin(); l != t.linhas.cend(); ++l) {
            LinhaVista v;
            v.arquivo = arquivo;
            v.tabela = tabela;
            v.rowid = l.key();
            v.chave = t.identidade >= 0 ? t.colunas[t.identidade] + u'=' + l.value()[t.identidade] : QStringLiteral("rowid ") + QString::number(l.key());
            const Mudanca base{arquivo, tabela, l.key(), v.chave, {}, {}, {}};
            QString erro;
            for (int i = 0; i < t.colunas.size(); ++i) {
                if (i == t.identidade || ColunasNaoConferidas().contains(tabela.toUpper() + u'.' + t.colunas[i].toUpper()))
                    continue;
                QSet<QString> usados;
                for (const QStringList& outra : t.linhas)
                    usados.insert(outra[i]);
                if (t.linhas.size() < 2 || usados.size() < t.linhas.size())
                    usados.clear();
                for (int tentativa = 0; tentativa < 2; ++tentativa) {
                    const auto novo = outroValor(t.colunas[i], t.tipos[i], l.value()[i], tentativa, usados);
                    if (!novo)
                        break;
                    Mudanca m = base;
                    m.coluna = t.colunas[i];
                    m.antes = l.value()[i] == kNulo ? QVariant() : QVariant(l.value()[i]);
                    m.depois = *novo;
                    const bool visto = avaliador.ve(m, &erro);
                    if (!erro.isEmpty())
                        continue; // the database refuses that value: the next one
                    if (visto)
                        v.colunas << m;
                    break;
                }
            }
            v.exclusao = base;
            v.exclusaoVista = avaliador.ve(v.exclusao, &erro) && erro.isEmpty();
            if (!v.colunas.isEmpty() || v.exclusaoVista)
                r << v;
        }
    }
    return r;
}

QList<LinhaVista> LinhasFeitasEDesfeitas(const Rodada& r)
{
    QList<LinhaVista> l;
    for (auto it = r.naHora.cbegin(); it != r.naHora.cend(); ++it) {
        const Tabela& t = it.value();
        const QString arquivo = it.key().section(u'.', 0, 1);
        const QString tabela = it.key().section(u'.', 2);
        const auto antes = r.inicio.value(it.key()).linhas;
        const auto depois = r.fim.value(it.key()).linhas;
        for (auto linha = t.linhas.cbegin(); linha != t.linhas.cend(); ++linha) {
            if (antes.contains(linha.key()) || depois.contains(linha.key()))
                continue;
            LinhaVista v;
            v.arquivo = arquivo;
            v.tabela = tabela;
            v.rowid = linha.key();
            v.chave = t.identidade >= 0 ? t.colunas[t.identidade] + u'=' + linha.value()[t.identidade]
                                        : QStringLiteral("rowid ") + QString::number(linha.key());
            const Mudanca base{arquivo, tabela, linha.key(), v.chave, {}, {}, {}};
            for (int i = 0; i < t.colunas.size(); ++i) {
                if (i == t.identidade || ColunasNaoConferidas().contains(tabela.toUpper() + u'.' + t.colunas[i].toUpper()))
                    continue;
                const auto novo = outroValor(t.colunas[i], t.tipos[i], linha.value()[i], 0, {});
                if (!novo)
                    continue;
                Mudanca m = base;
                m.coluna = t.colunas[i];
                m.antes = linha.value()[i] == kNulo ? QVariant() : QVariant(linha.value()[i]);
                m.depois = *novo;
                v.colunas << m;
            }
            v.exclusao = base;
            v.exclusaoVista = true;
            l << v;
        }
    }
    return l;
}

namespace {

bool contemSucesso(const QStringList& caixas)
{
    for (const QString& c : caixas)
        if (c.contains(QLatin1String("sucesso"), Qt::CaseInsensitive))
            return true;
    return false;
}

// The entries of lists (ValoresMostrados.h) a run showed that the undisturbed run did not show.
QStringList entradasAlem(const QStringList& mostrados, const QStringList& naoPerturbados)
{
    const QSet<QString> vistas(naoPerturbados.cbegin(), naoPerturbados.cend());
    QStringList r;
    for (const QString& l : mostrados)
        if (EntradaDeLista(l) && !vistas.contains(l))
            r << l;
    return r;
}

// What a run's windows showed that says a read could not be made, and the undisturbed run did not show.
QStringList ditasNaJanela(const QStringList& mostrados, const QStringList& naoPerturbados)
{
    static const QRegularExpression naoLido(QStringLiteral("não pôde ser lid|não foi possível ler"), QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (const QString& l : mostrados)
        if (naoLido.match(l).hasMatch() && !naoPerturbados.contains(l))
            r << l;
    return r;
}

QStringList novas(const QStringList& caixas, const QStringList& vistas)
{
    QStringList r;
    for (const QString& c : caixas)
        if (!vistas.contains(c))
            r << c;
    return r;
}

QString caixasEmPalavras(const QStringList& caixas)
{
    return caixas.isEmpty() ? QStringLiteral("no box") : u'"' + caixas.join(QStringLiteral("\" / \"")) + u'"';
}

// A row of at least this many columns to try (a contract's) is shared out between the parts of a split
// entry by the four quarters of its split, not whole: one such row can make most of a case's runs.
// Every part runs the batches above them (of all its columns, of each half) to know whether to split
// them: halves left too few branches to share out evenly, eighths made each part repeat more batches
// than they shared out.
constexpr int kColunasPorRamos = 32;
constexpr int kNivelDosRamos = 2;

class JuizDaJanela {
public:
    JuizDaJanela(const CasoDaRegra& caso, const Referencia& ref) : m_caso(caso), m_ref(ref)
    {
        for (const QString& l : LinhasDiferentes(ref.rodada.inicio, ref.rodada.fim))
            m_escritasU.insert(l);
        m_escritasAcao = LinhasDiferentes(ref.rodada.naHora, ref.rodada.fim);
    }

    // The changes made in the middle of the action's run, before its statement `indice` (-1: at the
    // case's moment, as the window is up); a failure's place then names the statement after which
    // they were made.
    void noComando(int indice, const QString& depoisDe)
    {
        m_noComando = indice;
        m_depoisDe = depoisDe;
    }

    // A batch of changes of one row: accepted when A and B end the same and A wrote the rows the
    // undisturbed run wrote; otherwise split down to single changes.
    // `linha`, `nivel`, `ramo`: a row shared out by the branches of its split (linha()): the branch's
    // depth and its place among the branches of that depth.
    void lote(const QList<Mudanca>& mudancas, const QString& linha = {}, int nivel = 0, int ramo = 0)
    {
        if (!linha.isEmpty() && nivel == kNivelDosRamos && !NestaParte(linha, ramo))
            return;
        if (mudancas.size() == 1) {
            uma(mudancas.first(), false);
            return;
        }
        const Rodada a = rodaA(mudancas);
        if (m_noComando >= 0 && !a.mudouNoComando)
            return;
        const Rodada& b = rodaB(mudancas);
        const QStringList escritasA = LinhasDiferentes(m_noComando < 0 ? a.naHora : a.inicio, a.fim);
        const bool escreveuOMesmo = m_noComando < 0 ? escritasA == m_escritasAcao : QSet<QString>(escritasA.cbegin(), escritasA.cend()) == m_escritasU;
        const bool aceito = iguais(a, b) && a.excecao.isEmpty() && escreveuOMesmo;
        diz(QStringLiteral("  %1 changes of %2: %3").arg(mudancas.size()).arg(mudancas.first().tabela + u' ' + mudancas.first().chave,
                                                          aceito ? QStringLiteral("the same end") : QStringLiteral("split")));
        if (aceito)
            return;
        const qsizetype meio = mudancas.size() / 2;
        lote(mudancas.mid(0, meio), linha, nivel + 1, ramo * 2);
        lote(mudancas.mid(meio), linha, nivel + 1, ramo * 2 + 1);
    }

    // One change: A refused and told, or A and B end the same (where B could take the same input and
    // the row is not one the action works on).
    void uma(const Mudanca& m, bool excluiAlvo)
    {
        const Rodada a = rodaA({m});
        if (m_noComando >= 0 && !a.mudouNoComando) {
            diz(QStringLiteral("  ") + m.descreve() + QStringLiteral(": not let in there (a read of the program still open)"));
            return;
        }
        const Rodada& b = rodaB({m});
        const QStringList contadas = novas(a.caixas, m_ref.rodada.caixas);
        // What the action wrote after the change; what it had written before and took back is no write.
        const Foto desdeAHora = NaHoraSemODesfeito(a);
        const bool nada = a.agiu && Diferencas(desdeAHora, a.fim).isEmpty() && !a.arquivosNovos;
        const bool recusou = !contadas.isEmpty() && !contemSucesso(a.caixas) && nada;
        const bool bFalhou = b.falhaFatal || !b.excecao.isEmpty();
        const bool soRecusa = excluiAlvo || bFalhou;
        // A row the action works on, deleted: the action that told of it as the window opened after the
        // deletion tells (the same boxes, none telling success) and ended with the same databases and
        // files did what that window does.
        const bool comoDepois = excluiAlvo && !bFalhou && !contadas.isEmpty() && !contemSucesso(a.caixas) && a.caixas == b.caixas && iguais(a, b);
        const bool ok = a.excecao.isEmpty() && a.agiu && (recusou || (!soRecusa && iguais(a, b)) || comoDepois);
        diz(QStringLiteral("  ") + m.descreve() + QStringLiteral(": ")
            + (!ok          ? QStringLiteral("FAILS")
               : recusou    ? QStringLiteral("refused and told")
               : comoDepois ? QStringLiteral("told as a window opened after the deletion tells, with the same end")
                            : QStringLiteral("the same end")));
        if (ok)
            return;
        QStringList porque;
        if (!a.agiu)
            porque << QStringLiteral("the window never reached the moment the other workstation acts");
        if (!a.excecao.isEmpty())
            porque << QStringLiteral("an exception left the action: ") + a.excecao;
        if (excluiAlvo)
            porque << QStringLiteral("the row is one the action works on: only a refusal told, or the same end and the same boxes as a "
                                     "window opened after the deletion telling what it could not find, passes");
        if (b.falhaFatal || !b.excecao.isEmpty())
            porque << QStringLiteral("a window opened after the change cannot take the same input (")
                          + (b.falhas + QStringList{b.excecao}).join(QStringLiteral("; ")).trimmed() + QStringLiteral("): only a refusal told passes");
        if (!contadas.isEmpty() && !nada)
            porque << QStringLiteral("it told ") + caixasEmPalavras(contadas) + QStringLiteral(" but wrote:\n") + Diferencas(desdeAHora, a.fim);
        if (contemSucesso(a.caixas))
            porque << QStringLiteral("it told success");
        if (!soRecusa && !iguais(a, b)) {
            QString d = Diferencas(b.fim, a.fim);
            if (a.arquivos != b.arquivos)
                d += QStringLiteral("\nthe files written differ");
            porque << QStringLiteral("it neither refused nor ended as a window opened after the change (B -> A):\n") + d;
        }
        const QString escritasA = Diferencas(desdeAHora, a.fim);
        if (contadas.isEmpty() || nada)
            porque << (escritasA.isEmpty() ? QStringLiteral("A wrote nothing after the change")
                                           : QStringLiteral("A wrote after the change:\n") + escritasA);
        porque << QStringLiteral("boxes A: ") + caixasEmPalavras(a.caixas) + QStringLiteral("; B: ") + caixasEmPalavras(b.caixas);
        if (!b.falhaFatal && !b.falhas.isEmpty())
            porque << QStringLiteral("B's driver saw: ") + b.falhas.join(QStringLiteral("; ")).simplified();
        const QString quando = m_noComando < 0 ? QStringLiteral(" while the window was open:\n  ")
                                               : QStringLiteral(" in the middle of the action's run, after its statement ") + m_depoisDe
                                                     + QStringLiteral(":\n  ");
        m_falhas << Falha{m_caso.nome, m.coluna.isEmpty() ? m.tabela + QStringLiteral(" (row deleted)") : m.tabela + u'.' + m.coluna,
                          m.descreve() + quando + porque.join(QStringLiteral("\n  "))};
    }

    // A row's changes but those left out (`deixadas`): its columns as a batch, then its deletion.
    // Whether this part of the entries tries some change of the row (NestaParte): a row of many
    // columns is shared out by the branches of its split, whose batches above them every part runs
    // alike; a row of few, whole.
    bool tenta(const LinhaVista& v, const QMap<QString, QString>& deixadas, const QString& como) const
    {
        return colunas(v, deixadas).size() >= kColunasPorRamos || NestaParte(unidade(v, como));
    }
    void linha(const LinhaVista& v, const QMap<QString, QString>& deixadas)
    {
        const QString u = unidade(v, QStringLiteral("lida"));
        const QList<Mudanca> cs = colunas(v, deixadas);
        const bool porRamos = cs.size() >= kColunasPorRamos;
        if (!porRamos && !NestaParte(u))
            return;
        if (!cs.isEmpty())
            lote(cs, porRamos ? u : QString());
        if (v.exclusaoVista && !deixadas.contains(v.tabela + QStringLiteral(" (row deleted)")) && (!porRamos || NestaParte(u + QStringLiteral("\nexcluída"))))
            uma(v.exclusao, escreveu(v));
    }

    // A row the window made itself and its action takes away again (LinhasFeitasEDesfeitas): its
    // columns changed together (split down to one when that fails), then its deletion. No window
    // opened after the change exists (the row is the window's own): a change passes refused and told
    // with nothing written; the deletion too, or ending as the undisturbed run.
    void feita(const LinhaVista& v, const QMap<QString, QString>& deixadas)
    {
        const QString u = unidade(v, QStringLiteral("feita"));
        const QList<Mudanca> cs = colunas(v, deixadas);
        const bool porRamos = cs.size() >= kColunasPorRamos;
        if (!porRamos && !NestaParte(u))
            return;
        if (!cs.isEmpty())
            loteFeito(cs, porRamos ? u : QString());
        if (!deixadas.contains(v.tabela + QStringLiteral(" (row deleted)")) && (!porRamos || NestaParte(u + QStringLiteral("\nexcluída"))))
            umaFeita(v.exclusao);
    }

    // The row's columns but those left out (`deixadas`).
    static QList<Mudanca> colunas(const LinhaVista& v, const QMap<QString, QString>& deixadas)
    {
        QList<Mudanca> r;
        for (const Mudanca& m : v.colunas)
            if (!deixadas.contains(m.tabela + u'.' + m.coluna))
                r << m;
        return r;
    }

    // A row's name as a unit of the case's runs (NestaParte), at the moment the changes are made.
    QString unidade(const LinhaVista& v, const QString& como) const
    {
        return m_caso.nome + u'\n' + QString::number(m_noComando) + u'\n' + como + u'\n' + v.arquivo + u'.' + v.tabela + u'#'
               + QString::number(v.rowid);
    }

    bool escreveu(const LinhaVista& v) const
    {
        return m_escritasU.contains(v.arquivo + u'.' + v.tabela + QStringLiteral(" #") + QString::number(v.rowid));
    }
    const QList<Falha>& falhas() const { return m_falhas; }

private:
    // A run A of changes of a row the window made: whether it refused and told with nothing written
    // after them.
    bool recusouFeita(const Rodada& a) const
    {
        const QStringList contadas = novas(a.caixas, m_ref.rodada.caixas);
        const bool nada = a.agiu && Diferencas(NaHoraSemODesfeito(a), a.fim).isEmpty() && !a.arquivosNovos;
        return a.excecao.isEmpty() && !contadas.isEmpty() && !contemSucesso(a.caixas) && nada;
    }
    void loteFeito(const QList<Mudanca>& mudancas, const QString& linha = {}, int nivel = 0, int ramo = 0)
    {
        if (!linha.isEmpty() && nivel == kNivelDosRamos && !NestaParte(linha, ramo))
            return;
        if (mudancas.size() == 1) {
            umaFeita(mudancas.first());
            return;
        }
        const bool aceito = recusouFeita(rodaA(mudancas));
        diz(QStringLiteral("  %1 changes of %2, a row the window made: %3")
                .arg(mudancas.size())
                .arg(mudancas.first().tabela + u' ' + mudancas.first().chave, aceito ? QStringLiteral("refused and told") : QStringLiteral("split")));
        if (aceito)
            return;
        const qsizetype meio = mudancas.size() / 2;
        loteFeito(mudancas.mid(0, meio), linha, nivel + 1, ramo * 2);
        loteFeito(mudancas.mid(meio), linha, nivel + 1, ramo * 2 + 1);
    }
    void umaFeita(const Mudanca& m)
    {
        const Rodada a = rodaA({m});
        const bool recusou = recusouFeita(a);
        const bool comoSemMudanca = m.coluna.isEmpty() && a.excecao.isEmpty() && a.agiu && !contemSucesso(a.caixas)
                                    && mesmas(a.fim, m_ref.rodada.fim) && a.arquivos == m_ref.rodada.arquivos;
        diz(QStringLiteral("  ") + m.descreve() + QStringLiteral(" (a row the window made): ")
            + (recusou ? QStringLiteral("refused and told") : comoSemMudanca ? QStringLiteral("the undisturbed end") : QStringLiteral("FAILS")));
        if (recusou || comoSemMudanca)
            return;
        QStringList porque;
        porque << QStringLiteral("the window made the row itself and its action takes it away: changed by another workstation "
                                 "meanwhile, only a refusal told with nothing written passes (deleted: also the undisturbed end)");
        if (!a.excecao.isEmpty())
            porque << QStringLiteral("an exception left the action: ") + a.excecao;
        const QString escritas = Diferencas(NaHoraSemODesfeito(a), a.fim);
        porque << (escritas.isEmpty() ? QStringLiteral("A wrote nothing after the change") : QStringLiteral("A wrote after the change:\n") + escritas);
        porque << QStringLiteral("boxes A: ") + caixasEmPalavras(a.caixas);
        m_falhas << Falha{m_caso.nome, m.coluna.isEmpty() ? m.tabela + QStringLiteral(" (row deleted)") : m.tabela + u'.' + m.coluna,
                          m.descreve() + QStringLiteral(" while the window was open:\n  ") + porque.join(QStringLiteral("\n  "))};
    }

    static bool iguais(const Rodada& a, const Rodada& b)
    {
        return !b.falhaFatal && b.excecao.isEmpty() && mesmas(a.fim, b.fim) && a.arquivos == b.arquivos;
    }

    Rodada rodaA(const QList<Mudanca>& mudancas) const
    {
        Perturbacao p{mudancas, true};
        p.noComando = m_noComando;
        return Roda(m_caso, *m_ref.semente, p);
    }
    // B, the window opened after the changes, is the same whatever the moment A makes them at: run once.
    const Rodada& rodaB(const QList<Mudanca>& mudancas)
    {
        QStringList chave;
        for (const Mudanca& m : mudancas)
            chave << m.descreve();
        const QString k = chave.join(u'\n');
        if (!m_bs.contains(k))
            m_bs.insert(k, Roda(m_caso, *m_ref.semente, {mudancas, false}));
        return m_bs[k];
    }

    const CasoDaRegra& m_caso;
    const Referencia& m_ref;
    int m_noComando = -1;
    QString m_depoisDe;
    QMap<QString, Rodada> m_bs;
    QSet<QString> m_escritasU;
    QStringList m_escritasAcao;
    QList<Falha> m_falhas;
};

} // namespace

QList<Falha> MudancaNaJanelaAberta(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas,
                                   const QSet<QString>& soDe, const QSet<QString>& sempre)
{
    JuizDaJanela juiz(caso, ref);
    QList<Comando> leituras, outras;
    for (const Comando& l : LeiturasDistintas(ref.rodada))
        (soDe.isEmpty() || soDe.contains(l.arquivo + u'\n' + l.texto) ? leituras : outras) << l;
    // Of the reads `soDe` names, only the changes the other reads do not see (those the case tried),
    // but for the columns of `sempre`.
    QMap<QString, LinhaVista> jaVistas;
    if (!soDe.isEmpty())
        for (const LinhaVista& v : MudancasVistas(*ref.semente, outras))
            jaVistas.insert(v.arquivo + u'.' + v.tabela + u'#' + QString::number(v.rowid), v);
    for (LinhaVista v : caso.soAsFeitas.isEmpty() ? MudancasVistas(*ref.semente, leituras) : QList<LinhaVista>()) {
        if (const auto vista = jaVistas.constFind(v.arquivo + u'.' + v.tabela + u'#' + QString::number(v.rowid)); vista != jaVistas.cend()) {
            v.exclusaoVista = v.exclusaoVista && !vista->exclusaoVista;
            v.colunas.removeIf([&](const Mudanca& m) {
                return !sempre.contains(m.tabela.toUpper() + u'.' + m.coluna.toUpper())
                       && std::any_of(vista->colunas.cbegin(), vista->colunas.cend(), [&](const Mudanca& o) { return o.coluna == m.coluna; });
            });
        }
        juiz.linha(v, deixadas);
    }
    for (const LinhaVista& v : LinhasFeitasEDesfeitas(ref.rodada))
        juiz.feita(v, deixadas);
    return juiz.falhas();
}

QList<Momento> MomentosDaAcao(const Rodada& r)
{
    QList<Momento> momentos;
    QList<Comando> lidas;
    QSet<QString> vistas;
    for (int i = 0; i < r.comandos.size(); ++i) {
        const Comando& c = r.comandos[i];
        if (!c.depois)
            continue;
        const bool le = ehLeitura(c.texto);
        if (le && !c.emTransacao && !vistas.contains(c.arquivo + u'\n' + c.texto)) {
            vistas.insert(c.arquivo + u'\n' + c.texto);
            lidas << c;
        }
        // The boundary after the last read of a block of reads outside any transaction, before the run
        // writes (or opens its transaction): where what it read may change before it acts on it.
        const bool fimDoBloco = le && !c.emTransacao && i + 1 < r.comandos.size()
                                && (!ehLeitura(r.comandos[i + 1].texto) || r.comandos[i + 1].emTransacao);
        // Only where the action still writes after it: a change made once it wrote all it writes is
        // another workstation's later edit, not a stale read.
        const bool escreveDepois = std::any_of(r.comandos.cbegin() + i + 1, r.comandos.cend(),
                                               [](const Comando& d) { return !ehLeitura(d.texto); });
        if (fimDoBloco && escreveDepois)
            momentos << Momento{r.comandos[i + 1].indice, c.texto.simplified().left(120), lidas};
    }
    return momentos;
}

QList<Falha> MudancaNoMeioDaAcao(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas)
{
    JuizDaJanela juiz(caso, ref);
    // The databases the action writes: their writes can hold what was read in their WHERE, or read it
    // again inside their transaction.
    QSet<QString> escreve;
    for (const Comando& c : ref.rodada.comandos)
        if (c.depois && !ehLeitura(c.texto))
            escreve.insert(c.arquivo);
    for (const Momento& momento : MomentosDaAcao(ref.rodada)) {
        juiz.noComando(momento.indice, momento.depoisDe);
        // The databases the action still sends a statement to from the moment on.
        QSet<QString> aindaUsa;
        for (const Comando& c : ref.rodada.comandos)
            if (c.indice >= momento.indice)
                aindaUsa.insert(c.arquivo);
        diz(QStringLiteral(" before statement %1, after: %2").arg(momento.indice).arg(momento.depoisDe));
        const QList<LinhaVista> todas = caso.soAsFeitas.isEmpty() ? MudancasVistas(*ref.semente, momento.leituras) : QList<LinhaVista>();
        QList<LinhaVista> vistas;
        for (const LinhaVista& v : todas)
            if (juiz.tenta(v, deixadas, QStringLiteral("lida")))
                vistas << v;
        // A part of the entries that tries none of the moment's rows needs none of its runs.
        if (vistas.isEmpty() && !todas.isEmpty())
            continue;
        // The rows the action already wrote there are its own work: another workstation's change of
        // them is a later edit, whatever the window read.
        Perturbacao nada;
        nada.noComando = momento.indice;
        const Rodada ate = Roda(caso, *ref.semente, nada);
        const QStringList escritas = LinhasDiferentes(ate.inicio, ate.naHora);
        for (const LinhaVista& v : vistas) {
            if (escritas.contains(v.arquivo + u'.' + v.tabela + QStringLiteral(" #") + QString::number(v.rowid)))
                continue;
            // A row of a database the action neither writes nor reads again from here on (another
            // system's, the ERP's): it changed after the action's last look at it, which no transaction
            // of the action can hold. What the action stores of it is what it said when read; a window
            // opened after the change reads the new value, and that difference is no stale write.
            if (!escreve.contains(v.arquivo) && !aindaUsa.contains(v.arquivo)) {
                diz(QStringLiteral("  ") + v.arquivo + u' ' + v.tabela + u' ' + v.chave
                    + QStringLiteral(": not drawn: a database the action neither writes nor reads again after this moment"));
                continue;
            }
            juiz.linha(v, deixadas);
        }
    }
    return juiz.falhas();
}

namespace {

// The parts of a list separated by commas outside quotes and parentheses, trimmed.
QStringList partes(const QString& lista)
{
    QStringList r;
    int nivel = 0;
    bool aspas = false;
    QString atual;
    for (const QChar c : lista) {
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')')
            --nivel;
        if (c == u',' && !aspas && nivel == 0) {
            r << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    r << atual.trimmed();
    return r;
}

} // namespace

QSet<QString> ColunasDeBusca(const QList<Comando>& comandos)
{
    static const QRegularExpression literal(QStringLiteral(R"('(?:[^']|'')*')"));
    static const QRegularExpression clausula(QStringLiteral(R"(\b(?:WHERE|ON|HAVING)\b(.*?)(?=\b(?:WHERE|ON|HAVING|ORDER\s+BY|GROUP\s+BY|UNION|JOIN|LEFT|RIGHT|INNER|SET|VALUES)\b|$))"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nome(QStringLiteral(R"(\[?([A-Za-z_][\w$]*)\]?)"));
    QSet<QString> r;
    for (const Comando& c : comandos) {
        QString texto = c.texto;
        texto.replace(literal, QStringLiteral("''"));
        for (auto it = clausula.globalMatch(texto); it.hasNext();)
            for (auto n = nome.globalMatch(it.next().captured(1)); n.hasNext();)
                r.insert(n.next().captured(1).toUpper());
    }
    return r;
}

QString NulosNaJanela(const Rodada& u, const Rodada& f)
{
    QStringList porque;
    if (!f.excecao.isEmpty())
        porque << QStringLiteral("an exception left the window: ") + f.excecao;
    const QStringList contadas = novas(f.caixas, u.caixas) + ditasNaJanela(f.mostrados, u.mostrados);
    const bool disse = !contadas.isEmpty() && !contemSucesso(f.caixas);
    const bool recusou = disse || (f.agiu && f.marcada);
    const QStringList escritas = LinhasDiferentes(f.inicio, f.fim);
    if (recusou) {
        if (!escritas.isEmpty() || f.arquivosNovos)
            porque << QStringLiteral("it refused and wrote:\n") + Diferencas(f.inicio, f.fim)
                          + (f.arquivosNovos ? QStringLiteral("\n  and left a file") : QString());
    } else {
        if (!f.agiu)
            porque << QStringLiteral("it did not open and told nothing (boxes: ") + caixasEmPalavras(f.caixas) + u')'
                          + (f.falhas.isEmpty() ? QString() : QStringLiteral("; the driver: ") + f.falhas.join(QStringLiteral("; ")).simplified());
        const QStringList antes = LinhasDiferentes(u.inicio, u.fim);
        for (const QString& l : escritas)
            if (!antes.contains(l))
                porque << QStringLiteral("it wrote a row the undisturbed run did not: ") + l;
    }
    return porque.join(QStringLiteral("\n  "));
}

QMap<QString, QString> IdsGuardadosZeroOuNulo(const QList<Comando>& comandos)
{
    static const QRegularExpression insere(QStringLiteral(R"(^\s*INSERT\s+INTO\s+\[?(\w+)\]?\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression atualiza(QStringLiteral(R"(^\s*UPDATE\s+\[?(\w+)\]?\s+SET\s+(.*?)(?:\s+WHERE\b.*)?$)"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QString> r;
    const auto guarda = [&r](const QString& tabela, QString coluna, const QString& valor) {
        coluna = coluna.trimmed().remove(u'[').remove(u']').toUpper();
        const QString v = valor.trimmed().toUpper();
        // An id: the name begins or ends with ID, or holds it as a word of its own (ID_SAT, IDEMPRESA_CONT).
        static const QRegularExpression id(QStringLiteral(R"(^ID|ID$|_ID_|^ID_|_ID\d*$)"));
        if (id.match(coluna).hasMatch() && (v == QLatin1String("0") || v == QLatin1String("NULL")))
            r.insert(tabela.toUpper() + u'.' + coluna, v);
    };
    for (const Comando& c : comandos) {
        if (const auto m = insere.match(c.texto); m.hasMatch()) {
            const QStringList colunas = partes(m.captured(2)), valores = partes(m.captured(3));
            for (int i = 0; i < colunas.size() && i < valores.size(); ++i)
                guarda(m.captured(1), colunas[i], valores[i]);
        } else if (const auto u = atualiza.match(c.texto); u.hasMatch()) {
            for (const QString& par : partes(u.captured(2)))
                if (par.contains(u'='))
                    guarda(u.captured(1), par.section(u'=', 0, 0), par.section(u'=', 1));
        }
    }
    return r;
}

QList<Falha> LeituraRecusada(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas)
{
    QList<Falha> falhas;
    const Rodada& u = ref.rodada;
    // A window's report read through a procedure of the server reads as a SELECT does.
    for (const Comando& l : LeiturasDistintas(u, caso.janela)) {
        bool deixada = false;
        for (auto it = deixadas.cbegin(); it != deixadas.cend(); ++it)
            deixada = deixada || l.texto.contains(it.key(), Qt::CaseInsensitive);
        if (deixada || !NestaParte(caso.nome + QStringLiteral("\nrecusada\n") + l.arquivo + u'\n' + l.texto))
            continue;
        if (!ref.leiturasDeNovo.contains(l.arquivo + u'\n' + l.texto)) {
            falhas << Falha{caso.nome, l.texto,
                            l.arquivo.section(u'.', 0, 0) + QStringLiteral(": ") + l.texto
                                + QStringLiteral("\n  was sent by the first undisturbed run of the program only (a value it reads once per "
                                                 "run): leave it out of the rule with its reason")};
            continue;
        }
        Perturbacao p;
        p.arquivoRecusado = l.arquivo;
        p.leituraRecusada = l.texto;
        const Rodada f = Roda(caso, *ref.semente, p);
        const QString onde = l.arquivo.section(u'.', 0, 0) + QStringLiteral(": ") + l.texto;
        if (f.recusas == 0) {
            falhas << Falha{caso.nome, l.texto,
                            onde + QStringLiteral(" (sent %1 times)").arg(f.enviadosRecusados) + QStringLiteral("\n  could not be refused (it reads no column of a table, or was not sent again): "
                                                  "leave it out of the rule with its reason")};
            continue;
        }
        // A window may tell in its own words where it shows what it read (a warning label) rather than
        // in a box.
        const QStringList contadas = novas(f.caixas, u.caixas) + (caso.janela ? ditasNaJanela(f.mostrados, u.mostrados) : QStringList());
        const Foto& antes = f.recusouAntesDaHora || !f.agiu ? f.inicio : f.naHora;
        const bool nada = Diferencas(antes, f.fim).isEmpty() && !f.arquivosNovos;
        // A window's case: a window that refused shows no entry of a list the undisturbed run did not
        // show (a restriction that fell open); one marked as not read whole refuses its writes itself.
        const QStringList alargadas = caso.janela ? entradasAlem(f.mostrados, u.mostrados) : QStringList();
        // Told, with nothing written or exported; or told, and what it wrote and exported is what the
        // undisturbed run did (the read it could not make reached none of it).
        const bool recusou = !contadas.isEmpty() && !contemSucesso(f.caixas) && alargadas.isEmpty()
                             && (nada || (caso.janela && mesmas(f.fim, u.fim) && f.arquivos == u.arquivos));
        const bool marcou = caso.janela && f.agiu && f.marcada && alargadas.isEmpty()
                            && (nada || (mesmas(f.fim, u.fim) && f.arquivos == u.arquivos));
        const bool mesmaJanela = !caso.janela || (f.caixas == u.caixas && f.mostrados == u.mostrados);
        const bool igual = mesmas(f.fim, u.fim) && f.arquivos == u.arquivos && mesmaJanela;
        const bool ok = f.excecao.isEmpty() && (recusou || marcou || igual);
        diz(QStringLiteral("  ") + onde + QStringLiteral(": ")
            + (!ok         ? QStringLiteral("FAILS")
               : recusou   ? QStringLiteral("refused and told")
               : marcou    ? QStringLiteral("marked as not read whole")
                           : QStringLiteral("the same end")));
        if (ok)
            continue;
        QStringList porque;
        if (!f.excecao.isEmpty())
            porque << QStringLiteral("an exception left the action: ") + f.excecao;
        if (contadas.isEmpty())
            porque << QStringLiteral("it told nothing new (boxes: ") + caixasEmPalavras(f.caixas) + u')';
        else if (contemSucesso(f.caixas))
            porque << QStringLiteral("it told success: ") + caixasEmPalavras(f.caixas);
        if (!nada)
            porque << QStringLiteral("it wrote (") + (f.recusouAntesDaHora || !f.agiu ? QStringLiteral("the read failed in the window's load")
                                                                                    : QStringLiteral("the read failed in the action"))
                          + QStringLiteral("):\n") + Diferencas(antes, f.fim) + (f.arquivosNovos ? QStringLiteral("\n  and left a file") : QString());
        if (!alargadas.isEmpty())
            porque << QStringLiteral("it showed entries the undisturbed run did not show:\n") + alargadas.join(u'\n');
        if (!mesmas(f.fim, u.fim))
            porque << QStringLiteral("it did not end as the undisturbed run (undisturbed -> this run):\n") + Diferencas(u.fim, f.fim);
        if (f.arquivos != u.arquivos)
            porque << QStringLiteral("the files it wrote are not the undisturbed run's (undisturbed -> this run):\n")
                          + DiferencaDeLinhas(u.arquivos, f.arquivos);
        if (caso.janela && f.caixas != u.caixas)
            porque << QStringLiteral("its boxes are not the undisturbed run's: ") + caixasEmPalavras(f.caixas) + QStringLiteral(" / ")
                          + caixasEmPalavras(u.caixas);
        if (caso.janela && f.mostrados != u.mostrados)
            porque << QStringLiteral("its windows did not show what the undisturbed run showed (undisturbed -> this run):\n")
                          + DiferencaDeLinhas(u.mostrados, f.mostrados);
        if (!f.falhas.isEmpty())
            porque << QStringLiteral("the driver: ") + f.falhas.join(QStringLiteral("; ")).simplified();
        falhas << Falha{caso.nome, l.texto, onde + QStringLiteral("\n  refused:\n  ") + porque.join(QStringLiteral("\n  "))};
    }
    return falhas;
}

} // namespace regra
