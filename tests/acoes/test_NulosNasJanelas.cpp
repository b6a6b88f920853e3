// Every window over stored Nulls. A database an existing installation filled, or an edit made on the
// server, holds a Null wherever the schema lets a column hold one. Each registered window is opened as
// the program opens it (tests/acoes/JanelasDaRegra.h) on its world of rows, once as seeded and once with
// every column the schema of db/ lets hold Null set to Null in every row, but the tables' keys and the
// columns the undisturbed run finds its rows by (so that the window still reaches them). A stored Null
// is an answer: the window reads it as such, or, where its reading ends on it, refuses, tells (or marks
// itself as not read whole) and writes nothing. A window that refuses and keeps quiet, opens nothing
// without a word, writes over the Nulls or lets an exception out fails. With GX_REGRA_DIZ=1 each case
// prints how its window took the Nulls and what it logged. (The readers that hand a Null to their
// caller are held by the source rule RegraNuloLido, tests/core/app.)
#include "JanelasDaRegra.h"
#include "ListasDaRegra.h"

#include "ArquivoBanco.h"
#include "ColunasDosArquivos.h"
#include "EsquemaFonte.h"
#include "Logins.h"
#include "Rodadas.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using acoes::Mundo;
using janelas::Janela;
using acoes::nomeDeTeste;

// Every column the schema lets hold Null, but its table's key and the columns of `deBusca`, set to Null
// in every row of the database files of `pasta`. The number of columns set.
int anula(const QString& pasta, const QSet<QString>& deBusca)
{
    return esquema::MudaColunas(pasta, [&deBusca](const esquema::Coluna& col) {
        return col.anulavel && !col.chave && !deBusca.contains(col.nome) ? QStringLiteral("NULL") : QString();
    });
}

// A window's case as the failed-read rule over every window seeds and opens it, under the cases' own
// login; `depois` changes the seeded world before the window opens.
regra::CasoDaRegra casoDaJanela(const Janela& j, const std::function<void(Mundo&)>& depois)
{
    const logins::TipoLogin tipo = logins::TiposDeLogin().first();
    regra::CasoDaRegra k{janelas::PastaDaJanela(j.form) + QStringLiteral(": ") + j.form,
                         [j, tipo, depois](Mundo& m) {
                             janelas::SemeiaSob(tipo, j, m);
                             if (depois)
                                 depois(m);
                         },
                         [j](Mundo& m, const std::function<void()>& outra) { j.abre(m, [&](QDialog*) { outra(); }); }};
    k.janela = true;
    return k;
}

class NulosNasJanelas : public testing::TestWithParam<Janela> {};

TEST_P(NulosNasJanelas, EachReadsTheStoredNullsOrRefusesTellsAndWritesNothing)
{
    const Janela& j = GetParam();
    const regra::CasoDaRegra comValores = casoDaJanela(j, {});
    const regra::Semente semente(comValores);
    const regra::Rodada u = regra::Roda(comValores, semente, {}, true);
    ASSERT_TRUE(u.agiu && u.excecao.isEmpty()) << comValores.nome.toStdString() << ": the undisturbed run did not open the window "
                                               << u.excecao.toStdString() << ' ' << u.falhas.join(u' ').toStdString();
    const QSet<QString> deBusca = regra::ColunasDeBusca(u.comandos);
    int anuladas = 0;
    const regra::CasoDaRegra comNulos = casoDaJanela(j, [deBusca, &anuladas](Mundo& m) { anuladas = anula(m.dbs.folder(), deBusca); });
    const regra::Semente sementeNula(comNulos);
    ASSERT_GT(anuladas, 0);
    // What the run logged, for the trace (GX_REGRA_DIZ=1): the reading a Null ended, or answered.
    regra::CasoDaRegra registrado = comNulos;
    auto log = std::make_shared<QString>();
    registrado.age = [age = comNulos.age, log](Mundo& m, const std::function<void()>& outra) {
        age(m, outra);
        for (const QFileInfo& a : QDir(m.dbs.folder() + QStringLiteral("/Log")).entryInfoList(QDir::Files)) {
            QFile arquivo(a.filePath());
            if (arquivo.open(QIODevice::ReadOnly))
                *log += QString::fromLatin1(arquivo.readAll());
        }
    };
    const regra::Rodada f = regra::Roda(registrado, sementeNula);
    const QString falha = regra::NulosNaJanela(u, f);
    if (!qEnvironmentVariableIsEmpty("GX_REGRA_DIZ"))
        fprintf(stderr, "%s: %d columns Null; %s%s; boxes: %s\n%s", qPrintable(comNulos.nome), anuladas, f.agiu ? "opened" : "did not open",
                f.marcada ? ", marked as not read whole" : "", qPrintable(f.caixas.join(QStringLiteral(" / "))), qPrintable(*log));
    EXPECT_TRUE(falha.isEmpty()) << comNulos.nome.toStdString() << " over stored Nulls:\n  " << falha.toStdString();
}

std::string nomeDaJanela(const testing::TestParamInfo<Janela>& info)
{
    return nomeDeTeste(janelas::PastaDaJanela(info.param.form) + u'_' + info.param.form).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, NulosNasJanelas, testing::ValuesIn(janelas::JanelasDaRegra()), nomeDaJanela);

// The Nulls are drawn from the schema and kept out of the columns a run finds its rows by.
TEST(NulosNasJanelas_, TheColumnsARunFindsItsRowsByAreDrawnFromItsStatements)
{
    const QSet<QString> colunas = regra::ColunasDeBusca(
        {regra::Comando{QStringLiteral("business.db"),
                        QStringLiteral("SELECT A, B FROM QVR_CONTRATOS c INNER JOIN QVR_EMPRESAS e ON e.IDEMPRESA=c.IDEMPRESA_CONT "
                                       "WHERE (NUM_CONTRATO_CONT=12) AND DESCRICAO_CONT='WHERE X=1' ORDER BY DATA_INTRODUCAO")},
         regra::Comando{QStringLiteral("business.db"), QStringLiteral("UPDATE QVR_CONTRATOS SET BLOQUEIO=1 WHERE ID_CONTRATO=3")}});
    EXPECT_EQ(colunas, (QSet<QString>{QStringLiteral("E"), QStringLiteral("IDEMPRESA"), QStringLiteral("C"), QStringLiteral("IDEMPRESA_CONT"),
                                      QStringLiteral("NUM_CONTRATO_CONT"), QStringLiteral("AND"),
                                      QStringLiteral("DESCRICAO_CONT"), QStringLiteral("ID_CONTRATO")}));
    const esquema::Coluna dias = esquema::doPrograma().tabelas.value(QStringLiteral("QVR_CONTRATOS")).value(QStringLiteral("DIAS_DEMONSTRACAO"));
    EXPECT_TRUE(dias.anulavel);
}

} // namespace
