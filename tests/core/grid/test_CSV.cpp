#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/grid/modCSV.h"
#include "PastaPrograma.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Linhas = QVector<QVector<QVariant>>;

class CSV : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        lngDireitosUsuario = 8;
        mensagens::clear();
    }
    void TearDown() override
    {
        lngDireitosUsuario = 0;
        PastaProgramaTest::TearDown();
    }
    void preenche(const QStringList& colunas, Linhas l)
    {
        linhas = std::move(l);
        for (const QString& c : colunas)
            grid.adicionaColuna(c, c.toUpper(), 1500);
        grid.setLeitor([this](int r, int c) { return linhas[r][c]; });
        grid.setNumeroRegistros(linhas.size());
    }
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList arquivos() const
    {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    }

    Linhas linhas;
    ListaGrid grid;
};

} // namespace

TEST(TextoSimples, PlainTextFormUnderBrazilianSettings)
{
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(), ""},
        {QVariant(QString()), ""},
        {42, "42"},
        {qlonglong(-9000000000LL), "-9000000000"},
        {1.5, "1,5"},
        {-2.25, "-2,25"},
        {0.0, "0"},
        {1.0 / 3.0, "0,333333333333333"},
        {1e16, "1E+16"},
        {0.00001, "1E-05"},
        {0.0001, "0,0001"},
        {123456789012345678.0, "1,23456789012346E+17"},
        {QDate(2024, 3, 5), "05/03/2024"},
        {rt::DataHora(QDate(2024, 3, 5), QTime(14, 7, 9)), "05/03/2024 14:07:09"},
        {rt::DataHora(QDate(2024, 3, 5)), "05/03/2024"},
        {QString("São Paulo; SP"), "São Paulo; SP"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(grid::TextoSimples(c.valor), QString::fromUtf8(c.texto)) << c.texto;
}

TEST(CampoCSV, OnlyValuesThatCouldBreakTheLineAreQuoted)
{
    const struct {
        const char* valor;
        const char* campo;
    } casos[] = {
        {"", ""},
        {"simples", "simples"},
        {"com, vírgula", "com, vírgula"},
        {"a;b", "\"a;b\""},
        {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
        {"linha1\r\nlinha2", "\"linha1\r\nlinha2\""},
        {"só\nLF", "\"só\nLF\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CampoCSV(QString::fromUtf8(c.valor)), QString::fromUtf8(c.campo)) << c.valor;
}

TEST_F(CSV, ExactBytesOfASmallExport)
{
    preenche({"Código", "Nome", "Data", "Valor"},
             {{1, "José", QDate(2024, 3, 5), 1.5},
              {2, "Ana; Maria \"A\"", rt::DataHora(QDate(2024, 3, 5), QTime(14, 7, 9)), QVariant()},
              {3, "Ünïcode \u20AC \u4E2D", QVariant(), -10}});
    grid.setColunaVisivel(2, false);  // hidden columns are exported too
    grid.clicaCabecalho(0);
    grid.clicaCabecalho(0);           // rows in the grid's order: 3, 2, 1
    grid.setRegistroAtual(2);
    const QString caminho = pasta.filePath("saida.csv");
    ASSERT_TRUE(GeraArquivoCSV(grid, caminho));
    EXPECT_EQ(grid.registroAtual(), 0);  // the walk ends on the grid's last row

    const QByteArray esperado = "C\xF3" "digo;Nome;Data;Valor\r\n"
                                "3;\xDCn\xEF" "code \x80 ?;;-10\r\n"
                                "2;\"Ana; Maria \"\"A\"\"\";05/03/2024 14:07:09;\r\n"
                                "1;Jos\xE9;05/03/2024;1,5\r\n";
    EXPECT_EQ(le(caminho), esperado);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, "Local do arquivo " + caminho);
    EXPECT_EQ(mensagens::last().title, "Local do arquivo");
    EXPECT_EQ(mensagens::last().style, vbInformation);
    EXPECT_EQ(arquivos(), QStringList({"saida.csv"}));
}

// Each cell is written as the grid shows it, through its column's mask: money and whole numbers
// grouped and rounded, a percentage, a date without its seconds, a dotted version, a NULL as its mask
// shows it; a hidden masked column too, and a check-box column by its mask's text.
TEST_F(CSV, EachCellAsTheGridShowsIt)
{
    linhas = {{1234.5, 9876543.4, 0.8512, rt::DataHora(QDate(2018, 11, 4), QTime(1, 0, 37)), QStringLiteral("3264"), true, -0.005},
              {QVariant(), 999.5, 1.0, rt::DataHora(QDate(2017, 10, 15), QTime(23, 59, 59)), QStringLiteral("305"), false, 2.5}};
    const auto mascara = [](const char* m) {
        return [m](const QVariant& v) { return rt::Format(v.toDouble(), QString::fromLatin1(m)); };
    };
    grid.adicionaColuna("Valor", "VALOR", 1000, mascara("###,###,###,##0.00"));
    grid.adicionaColuna("Consumo", "CONS", 1000, mascara("###,###,##0"));
    grid.adicionaColuna("%", "PERC", 1000, [](const QVariant& v) { return rt::Format(v.toDouble() * 100, u"###0.00") + " %"; });
    grid.adicionaColuna("Data", "DATA", 1000, [](const QVariant& v) { return rt::Format(v.toDateTime(), u"dd/mm/yyyy hh:nn"); });
    grid.adicionaColuna("Versão", "VERSAO", 1000, [](const QVariant& v) {
        const QString t = v.toString();
        return t.size() == 4 ? t.left(1) + '.' + t.mid(1, 1) + '.' + t.right(2) : t.left(1) + '.' + t.right(2);
    });
    grid.adicionaColuna(" ", "SELEC", 300, [](const QVariant& v) { return v.toBool() ? QStringLiteral("1") : QStringLiteral("0"); });
    grid.setColunaMarcacao(5);
    grid.adicionaColuna("Oculta", "OCULTA", 1000, mascara("#,##0.0"));
    grid.setColunaVisivel(6, false);
    grid.setLeitor([this](int r, int c) { return linhas[r][c]; });
    grid.setNumeroRegistros(linhas.size());
    const QString caminho = pasta.filePath("mascaras.csv");
    ASSERT_TRUE(GeraArquivoCSV(grid, caminho));
    const QString texto = FromAnsi(le(caminho));
    EXPECT_EQ(texto.toStdString(), "Valor;Consumo;%;Data;Versão; ;Oculta\r\n"
                                   "1.234,50;9.876.543;85,12 %;04/11/2018 01:00;3.2.64;1;0,0\r\n"
                                   "0,00;1.000;100,00 %;15/10/2017 23:59;3.05;0;2,5\r\n");
    // The same texts the grid shows (a check box shows its tick, not a text).
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            if (c != 5)
                EXPECT_EQ(grid.modelo()->index(r, c).data().toString().toStdString(), texto.split("\r\n").value(r + 1).split(';').value(c).toStdString())
                    << r << ' ' << c;
}

TEST_F(CSV, RightThreeIsRequired)
{
    preenche({"A"}, {{1}});
    const struct {
        long mascara;
        bool gera;
    } casos[] = {{0, false}, {7, false}, {16, false}, {8, true}, {15, true}, {65535, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        mensagens::clear();
        lngDireitosUsuario = c.mascara;
        const QString caminho = pasta.filePath(QStringLiteral("r%1.csv").arg(c.mascara));
        EXPECT_EQ(GeraArquivoCSV(grid, caminho), c.gera);
        EXPECT_EQ(QFile::exists(caminho), c.gera);
        ASSERT_EQ(mensagens::shown().size(), 1);
        if (!c.gera) {
            EXPECT_EQ(mensagens::last().prompt, "Você não tem permissão para gerar o arquivo");
            EXPECT_EQ(mensagens::last().title, "Permissão");
            EXPECT_EQ(mensagens::last().style, vbExclamation);
        }
    }
}

TEST_F(CSV, AnEmptyGridWritesNothing)
{
    preenche({"A", "B"}, {});
    const QString caminho = pasta.filePath("vazio.csv");
    EXPECT_FALSE(GeraArquivoCSV(grid, caminho));
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_EQ(mensagens::last().prompt, "Não há registros para gerar o arquivo");
    EXPECT_EQ(mensagens::last().title, "Registros");
    EXPECT_EQ(mensagens::last().style, vbInformation);
}

TEST_F(CSV, AListWhoseReadFailedIsNoEmptyListUntilReadAgain)
{
    preenche({"Nome"}, {{"a"}, {"b"}});
    mensagens::setScripted(true);
    const auto le = [&](bool falha) {
        return grid.buscaLista(
            ListaGrid::Espera::Nenhuma,
            [&](OperacaoLonga*) {
                if (falha)
                    throw std::runtime_error("recusada");
                grid.setNumeroRegistros(int(linhas.size()));
            },
            [&](const std::exception&) {
                linhas.clear();
                return QString();
            });
    };
    const QString recusa =
        QString::fromUtf8("A lista não pôde ser lida do banco de dados: o arquivo não foi gerado. Leia a lista de novo.");
    const auto exporta = [&](const QString& nome) {
        mensagens::clear();
        const bool ok = GeraArquivoCSV(grid, pasta.filePath(nome));
        EXPECT_EQ(QFile::exists(pasta.filePath(nome)), ok);
        return ok;
    };

    ASSERT_FALSE(le(true));
    EXPECT_FALSE(exporta("falhou.csv"));
    EXPECT_EQ(mensagens::last().prompt, recusa);
    EXPECT_EQ(mensagens::last().style, vbExclamation);
    // A sort or regroup reads the same (failed) rows: still refused.
    grid.recarrega();
    grid.clicaCabecalho(0);
    EXPECT_FALSE(exporta("ordenada.csv"));
    EXPECT_EQ(mensagens::last().prompt, recusa);
    // Read again and found empty: a list with no records, told as such.
    ASSERT_TRUE(le(false));
    EXPECT_FALSE(exporta("vazia.csv"));
    EXPECT_EQ(mensagens::last().prompt, "Não há registros para gerar o arquivo");
    // Read again with rows: exported.
    linhas = {{"c"}};
    ASSERT_TRUE(le(false));
    EXPECT_TRUE(exporta("lida.csv"));
    // A failure told by the window itself (not through a search) counts the same.
    grid.falhaLeitura(QString());
    EXPECT_FALSE(exporta("direta.csv"));
    EXPECT_EQ(mensagens::last().prompt, recusa);
}

// A grid its window marked as not read whole (names or prices it shows could not be read) writes no
// file, rows or none, until the window marks it read again.
TEST_F(CSV, AGridMarkedAsNotReadWholeWritesNoFile)
{
    preenche({"Nome"}, {{"a"}, {"b"}});
    mensagens::setScripted(true);
    const QString recusa = QString::fromUtf8("A lista não pôde ser lida por inteiro do banco de dados: o arquivo não foi gerado.");
    for (const int registros : {2, 0}) {
        SCOPED_TRACE(registros);
        grid.setNumeroRegistros(registros);
        MarcaLeituraIncompleta(&grid, true);
        mensagens::clear();
        EXPECT_FALSE(GeraArquivoCSV(grid, pasta.filePath(QStringLiteral("marcada.csv"))));
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("marcada.csv"))));
        EXPECT_EQ(mensagens::last().prompt, recusa);
        EXPECT_EQ(mensagens::last().style, vbExclamation);
    }
    grid.setNumeroRegistros(2);
    MarcaLeituraIncompleta(&grid, false);
    EXPECT_TRUE(GeraArquivoCSV(grid, pasta.filePath(QStringLiteral("lida.csv"))));
}

TEST_F(CSV, ScreensAskFirstAndNameTheFileAfterTheirPrefix)
{
    preenche({"Nome"}, {{"a"}, {"b"}});

    mensagens::queueAnswer(vbNo);
    EXPECT_EQ(ExportaGridCSV(grid, "Usuarios"), QString());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, "Tem certeza de que deseja exportar os dados para um arquivo texto?");
    EXPECT_EQ(mensagens::last().title, "Confirme a Exportação");
    EXPECT_EQ(mensagens::last().style, vbYesNo + vbQuestion);
    EXPECT_TRUE(arquivos().isEmpty());

    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    const QString caminho = ExportaGridCSV(grid, "Usuarios");
    ASSERT_FALSE(caminho.isEmpty());
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QFileInfo(pasta.path()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^Usuarios_\\d{14}\\.csv$").match(QFileInfo(caminho).fileName()).hasMatch());
    EXPECT_EQ(le(caminho), QByteArray("Nome\r\na\r\nb\r\n"));
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt, "Local do arquivo " + caminho);
}

TEST_F(CSV, ExportsInTheSameSecondDoNotOverwriteEachOther)
{
    // Retried when the clock ticks between two names.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const QString primeiro = GeraNomeArquivoCSV("EMPRESAS");
        ASSERT_FALSE(QFile::exists(primeiro));
        QFile(primeiro).open(QIODevice::WriteOnly);
        const QString segundo = GeraNomeArquivoCSV("EMPRESAS");
        QFile(segundo).open(QIODevice::WriteOnly);
        const QString terceiro = GeraNomeArquivoCSV("EMPRESAS");
        const QString base = primeiro.chopped(4);
        if (!segundo.startsWith(base) || !terceiro.startsWith(base))
            continue;
        EXPECT_EQ(segundo, base + "_2.csv");
        EXPECT_EQ(terceiro, base + "_3.csv");
        EXPECT_FALSE(QFile::exists(terceiro));
        return;
    }
    FAIL() << "the clock kept ticking between names";
}

TEST_F(CSV, AFailedExportLeavesNoFileAndTellsTheUser)
{
    // The grid refuses a row after a good part of the file was written.
    const int refusada = 60000;
    grid.adicionaColuna("Linha", "LINHA", 1000);
    grid.adicionaColuna("Texto", "TEXTO", 1000);
    grid.setLeitor([](int r, int c) -> QVariant {
        if (r == refusada)
            throw std::runtime_error("linha recusada");
        return c == 0 ? QVariant(r) : QVariant(QStringLiteral("um texto de algum tamanho"));
    });
    grid.setNumeroRegistros(100000);

    const struct {
        const char* nome;
        QString caminho;
        QString descricao;
    } casos[] = {
        {"grid refuses a row", pasta.filePath("falha.csv"), "linha recusada"},
        {"folder does not exist", pasta.filePath("nao/existe/falha.csv"), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        EXPECT_FALSE(GeraArquivoCSV(grid, c.caminho));
        EXPECT_FALSE(QFile::exists(c.caminho));
        EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(", ").toStdString();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith("Não foi possível gerar o arquivo " + c.caminho));
        EXPECT_TRUE(mensagens::last().prompt.contains(c.descricao));
        EXPECT_EQ(mensagens::last().style, vbExclamation);
    }

    // The failure is in the daily log.
    EXPECT_TRUE(logDoDia().contains("GeraArquivoCSV - Erro: linha recusada")) << logDoDia().toStdString();
}
