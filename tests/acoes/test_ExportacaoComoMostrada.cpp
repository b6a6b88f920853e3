// The file a user takes away from a list holds what the list shows. Every window whose source exports a
// list grid (it calls the CSV export, or makes the list frame whose export picture calls it) is opened as
// the program opens it (tests/acoes/JanelasDaRegra.h) on its world of rows, with every stored amount
// given thousands and decimals to round and every stored date and time a number of seconds, and rows of
// its own where the world leaves its list empty (a NULL among them); its user exports the list, and the
// file read back equals, cell for cell and in the grid's order, what the grid shows. So that the check
// cannot pass having compared nothing the export could get wrong, each list must export rows, and a list
// with a mask that can show a value of its column otherwise than the value's plain text must show at
// least one cell so: there a file of bare values would differ from the screen.
#include "JanelasDaRegra.h"
#include "ListasDaRegra.h"
#include "PontosDeQueda.h"

#include "ArquivoCSV.h"
#include "CodigoFonte.h"
#include "ColunasDosArquivos.h"
#include "EsquemaFonte.h"
#include "InventarioEscritas.h"
#include "Logins.h"
#include "Rodadas.h"

#include "core/forms/FormRegistry.h"

#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace comomostra {

using acoes::Mundo;
using janelas::Janela;

// The calls that export a list grid: the export itself, and the list frame whose export picture runs it.
const QRegularExpression& exportaLista()
{
    static const QRegularExpression r(QStringLiteral(R"(\b(ExportaGridCSV|GeraArquivoCSV)\s*\(|\bnew\s+QuadroLista\s*\()"));
    return r;
}

// The windows whose source exports a list grid: the registered window each function with such a call
// belongs to. The files with such a call and no window (the export routine and the frame, whose windows
// are their callers) go to `semJanela`; a call in a function of no window of its file, to `semDono`.
QStringList janelasQueExportamListas(QStringList* semJanela = nullptr, QStringList* semDono = nullptr)
{
    static const QRegularExpression registro(QStringLiteral(R"(^REGISTRA_FORM\((\w+)\))"), QRegularExpression::MultilineOption);
    QSet<QString> r;
    for (const QString& lugar : LugaresQueChamam(RaizFontes(), exportaLista())) {
        const QString arquivo = lugar.section(u':', 0, 0);
        const QString classe = lugar.section(u':', 1).section(QStringLiteral("::"), 0, 0);
        QFile f(QDir(RaizFontes()).filePath(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        QStringList formularios;
        for (auto m = registro.globalMatch(fonte::codigoDe(QString::fromUtf8(f.readAll()))); m.hasNext();)
            formularios << m.next().captured(1);
        if (formularios.isEmpty()) {
            if (semJanela && !semJanela->contains(arquivo))
                *semJanela << arquivo;
        } else if (formularios.contains(classe)) {
            r.insert(classe);
        } else if (semDono) {
            *semDono << lugar;
        }
    }
    QStringList lista(r.cbegin(), r.cend());
    lista.sort();
    return lista;
}

// The CSV export of a window's case, or null.
const janelas::Exportacao* exportacaoCSV(const Janela& j)
{
    for (const janelas::Exportacao& e : j.exportacoes)
        if (e.nome == QLatin1String("CSV"))
            return &e;
    return nullptr;
}

std::vector<Janela> casos()
{
    if (FilhoDaQueda())
        return {};
    const QStringList exportam = janelasQueExportamListas();
    std::vector<Janela> r;
    for (const Janela& j : janelas::JanelasDaRegra())
        if (exportam.contains(j.form) && exportacaoCSV(j))
            r.push_back(j);
    return r;
}

// The stored values made to show otherwise through a mask than as their plain text: every amount of the
// databases of `pasta` (a column declared with decimals) a thousand times itself plus 0,4567, every date
// and time 37 seconds later; keys aside. The number of columns changed.
int valoresQueFormatam(const QString& pasta)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^(FLOAT|REAL|MONEY|SMALLMONEY|DECIMAL|NUMERIC)\b)"));
    static const QRegularExpression data(QStringLiteral(R"(^(DATETIME|SMALLDATETIME|DATETIME2)\b)"));
    return esquema::MudaColunas(pasta, [](const esquema::Coluna& col) {
        const QString nome = u'"' + col.nome + u'"';
        if (col.chave)
            return QString();
        if (decimal.match(col.tipo).hasMatch())
            return QStringLiteral("CASE WHEN typeof(%1) IN ('integer','real') THEN %1*1000+0.4567 ELSE %1 END").arg(nome);
        if (data.match(col.tipo).hasMatch())
            return QStringLiteral("COALESCE(datetime(%1, '+37 seconds'), %1)").arg(nome);
        return QString();
    });
}

// Rows for the lists the world leaves empty, as their users have them (a NULL among them).
void semeiaLista(const QString& form, Mundo& m)
{
    using acoes::n;
    const auto ponto = [&m](const char* gw) {
        return m.le(acoes::Banco::Portal, QStringLiteral("SELECT MIN(SUBSTATIONID) FROM SUBSTATIONS WHERE CONTROLLERID=")
                                              + n(m.id.value(QLatin1String(gw))))
            .toLong();
    };
    const QDate hoje = QDate::currentDate();
    if (form == QLatin1String("frmHistFaturas")) {
        // The invoice of the world, invoiced.
        m.negocio(QStringLiteral("UPDATE QVR_FATCONTRATOS SET FATURADO=1, NUMFATURA='1234', VENCIMENTO=") + acoes::data(hoje.year(), 1, 10)
                  + QStringLiteral(" WHERE ID_EMPRESA=") + n(m.id.value(QStringLiteral("editores.empresa"))));
    } else if (form == QLatin1String("frmListaUsersKPZ")) {
        // Users on line now: the list its user asks for with "*".
        m.portal(QStringLiteral("UPDATE Usuarios SET UsersLastDate=") + FormatDateSQL(rt::Now(), 2, true));
    } else if (form == QLatin1String("frmSemanaMAE")) {
        // Two weeks of this month, one without heavy load.
        const long p = ponto("gw.norte");
        m.portal(QStringLiteral("INSERT INTO GrandezasSemanaisCCEE (SUBSTATIONID, DATA_MED, CONSUMO_LEVE, CONSUMO_MEDIA, CONSUMO_PESADA) VALUES (")
                 + n(p) + QStringLiteral(", ") + acoes::data(hoje.year(), hoje.month(), 1) + QStringLiteral(", 1234.5, 20.25, 3.5)"));
        m.portal(QStringLiteral("INSERT INTO GrandezasSemanaisCCEE (SUBSTATIONID, DATA_MED, CONSUMO_LEVE, CONSUMO_MEDIA, CONSUMO_PESADA) VALUES (")
                 + n(p) + QStringLiteral(", ") + acoes::data(hoje.year(), hoje.month(), 2) + QStringLiteral(", 987.5, 0, 0)"));
    } else if (form == QLatin1String("frmGrupoKPZ")) {
        // The point of the group with its supply details and yesterday's consumption.
        const long p = ponto("gw.norte");
        m.portal(QStringLiteral("INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES (") + n(p)
                 + QStringLiteral(", NULL, NULL)"));
        m.portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (") + n(p) + QStringLiteral(", 2055, 1234.5), (")
                 + n(p) + QStringLiteral(", 2056, 7)"));
    } else if (form == QLatin1String("frmResultPesq")) {
        // A bill of last month, of a point with its device and a gateway with its model, which the customer
        // search lists (no savings figures: NULL).
        const long p = ponto("gw.norte");
        const QDate mes = hoje.addMonths(-1);
        m.portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBDEVICEID=COALESCE(SUBDEVICEID, 3), SUBSTATIONTYPE=COALESCE(SUBSTATIONTYPE, 0) "
                                "WHERE SUBSTATIONID=")
                 + n(p));
        m.portal(QStringLiteral("UPDATE CONTROLLERS SET MODEL=COALESCE(MODEL, 600) WHERE CONTROLLERID=") + n(m.id.value(QStringLiteral("gw.norte"))));
        m.portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAPONTA, DEMANDAMAXIMAFORAPONTA, "
                                "CONSUMOPONTA, CONSUMOFORAPONTA, NUMINTERVALOSPONTA, NUMINTERVALOSFORAPONTA, VALORFATURA, ECONOMIADEMANDA) "
                                "VALUES (")
                 + n(p) + QStringLiteral(", ") + acoes::data(mes.year(), mes.month(), 1)
                 + QStringLiteral(", 5, 120.5, 1500.25, 100, 900, 66, 594, 2500.75, NULL)"));
    }
}

// Values of a kind a mask may be given, with edges of their own: negatives, halves, zero, large values,
// the days the clocks went forward.
QList<QVariant> amostras(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return {QVariant::fromValue(0LL), QVariant::fromValue(7LL), QVariant::fromValue(-7LL), QVariant::fromValue(1234LL),
                QVariant::fromValue(1234567LL), QVariant::fromValue(-1234567LL)};
    case QMetaType::Double:
    case QMetaType::Float:
        return {0.0, 0.5, -0.5, 2.5, 1234.5678, -1234.5678, 1e7 + 0.125};
    case QMetaType::QDate:
        return {QDate(2017, 10, 15), QDate(2018, 11, 4)};
    case QMetaType::QDateTime:
        return {rt::DataHora(QDate(2017, 10, 15)), rt::DataHora(QDate(2018, 11, 4), QTime(1, 0, 37)),
                rt::DataHora(QDate(2024, 2, 29), QTime(23, 59, 59))};
    case QMetaType::QString:
        return {QString(), QStringLiteral("x"), QStringLiteral("305"), QStringLiteral("3264"), QStringLiteral("1234,5")};
    case QMetaType::Bool:
        return {true, false};
    default:
        return {};
    }
}

// Whether a column's mask can show a value of the kinds its cells hold otherwise than the value's plain
// text (a mask that writes a whole number's digits as they are cannot).
bool mascaraMuda(const ListaGrid& g, int coluna)
{
    const ListaGridModel& m = *g.modelo();
    const grid::Formato& f = m.coluna(coluna).formato;
    if (!f)
        return false;
    QSet<int> tipos;
    bool nulo = false;
    for (int r = 0; r < m.numeroRegistros(); ++r) {
        const QVariant v = m.valor(r, coluna);
        if (v.isNull())
            nulo = true;
        else
            tipos.insert(v.typeId());
    }
    QList<QVariant> valores;
    if (nulo)
        valores << QVariant();
    for (int t : tipos)
        valores << amostras(t);
    return std::any_of(valores.cbegin(), valores.cend(), [&f](const QVariant& v) { return f(v) != grid::TextoSimples(v); });
}

// The list grid an export wrote: the one of the window whose captions are the file's first line (the
// one shown, when several have them).
ListaGrid* gradeDoArquivo(QWidget* janela, const QStringList& captions)
{
    QList<ListaGrid*> candidatas;
    for (ListaGrid* g : janela->findChildren<ListaGrid*>())
        if (csv::ComoMostra(*g).value(0) == captions)
            candidatas << g;
    if (candidatas.size() > 1)
        candidatas.removeIf([](ListaGrid* g) { return !g->isVisible(); });
    return candidatas.size() == 1 ? candidatas.first() : nullptr;
}

class ExportacaoComoMostrada : public testing::TestWithParam<Janela> {};

TEST_P(ExportacaoComoMostrada, TheFileHoldsWhatTheListShows)
{
    const Janela j = GetParam();
    const janelas::Exportacao e = *exportacaoCSV(j);
    const logins::TipoLogin tipo = logins::TiposDeLogin().first();
    int mudadas = 0;
    regra::CasoDaRegra caso{janelas::PastaDaJanela(j.form) + QStringLiteral(": ") + j.form,
                            [j, tipo, &mudadas](Mundo& m) {
                                janelas::SemeiaSob(tipo, j, m);
                                semeiaLista(j.form, m);
                                mudadas = valoresQueFormatam(m.dbs.folder());
                            },
                            {}};
    bool comparou = false;
    caso.age = [&](Mundo& m, const std::function<void()>& outra) {
        j.abre(m, [&](QDialog* d) {
            const QPointer<QDialog> vivo(d);
            outra();
            ASSERT_TRUE(vivo && vivo->isVisible()) << "the window closed itself before its list was exported";
            const QSet<QString> antes = csv::Arquivos(m.dbs.folder());
            e.exporta(m, vivo);
            const QSet<QString> novos = csv::Arquivos(m.dbs.folder()) - antes;
            ASSERT_EQ(novos.size(), 1) << "the export wrote no file; boxes: " << mensagens::last().prompt.toStdString();
            const csv::Linhas arquivo = csv::LeArquivo(QDir(m.dbs.folder()).filePath(*novos.cbegin()));
            ASSERT_GT(arquivo.size(), 1) << "a file of no rows";
            ASSERT_TRUE(vivo);
            ListaGrid* g = gradeDoArquivo(vivo, arquivo.first());
            ASSERT_NE(g, nullptr) << "no one list of the window has the file's captions: " << arquivo.first().join(u';').toStdString();
            const csv::Linhas mostrada = csv::ComoMostra(*g), valores = csv::Valores(*g);
            int diferentes = 0;
            const QStringList difs = csv::Diferencas(arquivo, mostrada, &diferentes);
            EXPECT_EQ(diferentes, 0) << "the file is not what the list shows (file | list):\n  " << difs.join(QStringLiteral("\n  ")).toStdString();
            QStringList mudam;
            for (int c = 0; c < g->numeroColunas(); ++c)
                if (mascaraMuda(*g, c))
                    mudam << g->caption(c);
            int mascaradas = 0;
            const QStringList exemplos = csv::Diferencas(mostrada, valores, &mascaradas, 40);
            if (!qEnvironmentVariableIsEmpty("GX_REGRA_DIZ"))
                fprintf(stderr, "%s: %lld rows, %d cells shown otherwise than their values; masks that can: %s\n  %s\n", qPrintable(j.form),
                        static_cast<long long>(arquivo.size() - 1), mascaradas, qPrintable(mudam.join(QStringLiteral(", "))),
                        qPrintable(exemplos.join(QStringLiteral("\n  "))));
            if (!mudam.isEmpty())
                EXPECT_GT(mascaradas, 0) << "no cell of this list shows otherwise than its value's plain text, though "
                                         << mudam.join(QStringLiteral(", ")).toStdString() << " can: the world tries none of its masks";
            comparou = true;
        });
    };
    const regra::Semente semente(caso);
    EXPECT_GT(mudadas, 0);
    const regra::Rodada r = regra::Roda(caso, semente, {}, false, false);
    EXPECT_TRUE(comparou) << caso.nome.toStdString() << ": the window never came to its export " << r.excecao.toStdString();
}

std::string nomeDaLista(const testing::TestParamInfo<Janela>& info)
{
    return acoes::nomeDeTeste(janelas::PastaDaJanela(info.param.form) + u'_' + info.param.form).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, ExportacaoComoMostrada, testing::ValuesIn(casos()), nomeDaLista);

// Every window whose source exports a list has its case above, or is a window no road of the program
// opens (named with its reason among the windows without a case); the files that export a list and hold
// no window are the export routine and the list frame, whose windows are drawn from their callers.
TEST(ExportacaoComoMostrada_, EveryWindowThatExportsAListHasItsCase)
{
    QStringList semJanela, semDono;
    const QStringList exportam = janelasQueExportamListas(&semJanela, &semDono);
    ASSERT_FALSE(exportam.isEmpty());
    semJanela.sort();
    EXPECT_EQ(semJanela, (QStringList{QStringLiteral("core/grid/QuadroLista.cpp"), QStringLiteral("core/grid/modCSV.cpp")}));
    EXPECT_TRUE(semDono.isEmpty()) << "exports in a function of no window of its file: " << semDono.join(u' ').toStdString();
    QStringList comCaso;
    for (const Janela& j : casos())
        comCaso << j.form;
    for (const QString& form : exportam) {
        if (janelas::JanelasSemCaso().contains(form))
            EXPECT_FALSE(comCaso.contains(form)) << form.toStdString() << " has a case now: take it off the windows without one";
        else
            EXPECT_TRUE(comCaso.contains(form)) << form.toStdString() << " exports a list and has no CSV export in tests/acoes/JanelasDaRegra.cpp";
    }
}

} // namespace comomostra
