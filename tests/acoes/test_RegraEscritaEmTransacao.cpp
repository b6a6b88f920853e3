// The rule of the writes inside a transaction: an UPDATE inside a transaction whose SET writes a value
// the function read from a database before the transaction opened holds that value in its WHERE
// (the row still holds it, or nothing is written), or reads it again inside the transaction before
// the write (assigned from a read, or compared with one). Between the read and the transaction another
// workstation may change what was read, and the transaction would write the old value over it. The
// embedded engine lets no other writer in while a transaction is open, so no run of the program can
// find this: the rule reads the sources. A function opens a transaction where it declares a
// db::Transaction, calls GravaComPortal (its body runs in one) or begins one on a connection; what it
// read before is what it assigned from a row's field, a Campo* conversion or a lookup (Busca*,
// Retorna*, Consulta*, Le*); the UPDATE is its text from the literal that says UPDATE to the end of
// the C++ statement, split at its WHERE. The next such write fails here, named by file and function.
#include "CodigoFonte.h"
#include "InventarioEscritas.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One write found: "<file under src>:<function>: <variable>".
QStringList escritasDeValoresLidosAntes(const QString& arquivo, const QString& texto)
{
    static const QRegularExpression abre(QStringLiteral(R"(\bdb::Transaction\s+\w+\s*[({]|\bGravaComPortal\s*\(|\bbeginTrans\s*\()"));
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    static const QRegularExpression atribuicao(QStringLiteral(R"((?<![\w.>])([A-Za-z_]\w*)\s*=(?!=)\s*([^;]*);)"));
    static const QRegularExpression leitura(
        QStringLiteral(R"(\bfield\s*\(|\bCampo[A-Z]\w*\s*\(|\bBusca\w+\s*\(|\bRetorna\w+\s*\(|\bConsulta\w*\s*\(|\bLe[A-Z]\w*\s*\(|\.value\(\d)"));
    static const QRegularExpression atualiza(QStringLiteral(R"("[^"\n]*\bUPDATE\s)"));
    static const QRegularExpression onde(QStringLiteral(R"(\bWHERE\b)"));
    static const QRegularExpression identificador(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
    const auto semTextos = [](QString s) { return s.replace(literal, QStringLiteral("\"\"")); };
    const auto nomes = [&](const QString& s) {
        QSet<QString> r;
        for (auto it = identificador.globalMatch(semTextos(s)); it.hasNext();)
            r.insert(it.next().captured());
        return r;
    };
    QStringList r;
    for (const fonte::Funcao& f : fonte::funcoesDe(arquivo, fonte::codigoDe(texto, true))) {
        const auto m = abre.match(f.corpo);
        if (!m.hasMatch())
            continue;
        QSet<QString> lidas;
        for (auto it = atribuicao.globalMatch(semTextos(f.corpo.left(m.capturedStart()))); it.hasNext();) {
            const auto a = it.next();
            if (leitura.match(a.captured(2)).hasMatch())
                lidas.insert(a.captured(1));
        }
        if (lidas.isEmpty())
            continue;
        const QString dentro = f.corpo.mid(m.capturedStart());
        for (auto it = atualiza.globalMatch(dentro); it.hasNext();) {
            const qsizetype k = it.next().capturedStart();
            // The C++ statement: up to the first ";" outside a literal.
            qsizetype fim = k;
            for (bool aspas = false; fim < dentro.size() && (aspas || dentro[fim] != u';'); ++fim)
                if (dentro[fim] == u'"' && dentro[fim - 1] != u'\\')
                    aspas = !aspas;
            const QString comando = dentro.mid(k, fim - k);
            const auto w = onde.match(comando);
            const QSet<QString> noSet = nomes(w.hasMatch() ? comando.left(w.capturedStart()) : comando);
            const QSet<QString> noWhere = w.hasMatch() ? nomes(comando.mid(w.capturedStart())) : QSet<QString>();
            // What the transaction did before the write: a statement that names the value and reads.
            const QStringList antesDaEscrita = semTextos(dentro.left(k)).split(u';');
            for (const QString& v : lidas) {
                if (!noSet.contains(v) || noWhere.contains(v))
                    continue;
                const QRegularExpression nomeia(QStringLiteral("\\b") + v + QStringLiteral("\\b"));
                if (std::any_of(antesDaEscrita.cbegin(), antesDaEscrita.cend(),
                                [&](const QString& s) { return nomeia.match(s).hasMatch() && leitura.match(s).hasMatch(); }))
                    continue;
                r << arquivo + u':' + f.nome + QStringLiteral(": ") + v;
            }
        }
    }
    return r;
}

// The writes the rule finds that are safe, each with the reason.
const QMap<QString, QString>& deixadas()
{
    static const QMap<QString, QString> r = {};
    return r;
}

TEST(RegraEscritaEmTransacao, AnUpdateInsideATransactionHoldsAValueReadBeforeItInItsWhereOrReadsItAgain)
{
    const QString raiz = RaizFontes();
    QStringList achadas;
    int lidos = 0;
    for (QDirIterator it(raiz, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++lidos) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        achadas += escritasDeValoresLidosAntes(QDir(raiz).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll()));
    }
    ASSERT_GT(lidos, 0) << raiz.toStdString() << " holds no source";
    for (const QString& a : achadas)
        EXPECT_TRUE(deixadas().contains(a)) << a.toStdString()
                                            << ": written inside the transaction from a value read before it; hold it in the "
                                               "statement's WHERE or read it again inside the transaction";
    for (auto it = deixadas().cbegin(); it != deixadas().cend(); ++it) {
        EXPECT_TRUE(achadas.contains(it.key())) << it.key().toStdString() << " is found no more: take it off the list";
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString() << " is left without a reason";
    }
}

TEST(RegraEscritaEmTransacao, TheScanFindsAValueReadBeforeTheTransactionWrittenInASetOnly)
{
    const QString texto = QStringLiteral(
        "void Grava(long id)\n"
        "{\n"
        "    const long lido = CampoLong(rs->field(0)); // read before\n"
        "    const long guarda = CampoLong(rs->field(1));\n"
        "    long relido = RetornaValor(id);\n"
        "    long conferido = RetornaValor(id);\n"
        "    const long digitado = 5;\n"
        "    db::Transaction t(c);\n"
        "    relido = RetornaValor(id);\n"
        "    if (RetornaValor(id) != conferido)\n"
        "        return;\n"
        "    c.execute(QStringLiteral(\"UPDATE T SET A=\") + QString::number(lido) + QStringLiteral(\", B=\") + QString::number(guarda)\n"
        "              + QStringLiteral(\", C=\") + QString::number(relido) + QStringLiteral(\", D=\") + QString::number(conferido)\n"
        "              + QStringLiteral(\", E=\") + QString::number(digitado)\n"
        "              + QStringLiteral(\" WHERE ID=\") + QString::number(id) + QStringLiteral(\" AND B=\") + QString::number(guarda));\n"
        "    t.commit();\n"
        "}\n"
        "\n"
        "void SemTransacao()\n"
        "{\n"
        "    const long lido = CampoLong(rs->field(0));\n"
        "    c.execute(QStringLiteral(\"UPDATE T SET A=\") + QString::number(lido));\n"
        "}\n"
        "\n"
        "void NoCorpo(long id)\n"
        "{\n"
        "    const long gerente = RetornaGerente(id);\n"
        "    GravaComPortal(QStringLiteral(\"x\"), [&](db::Connection& c, PortalDaAcao&) {\n"
        "        return ExecutaSQL(c, QStringLiteral(\"UPDATE T SET G=\") + QString::number(gerente) + QStringLiteral(\" WHERE ID=1\"));\n"
        "    });\n"
        "}\n");
    EXPECT_EQ(escritasDeValoresLidosAntes(QStringLiteral("x.cpp"), texto),
              (QStringList{QStringLiteral("x.cpp:Grava: lido"), QStringLiteral("x.cpp:NoCorpo: gerente")}));
}

} // namespace
