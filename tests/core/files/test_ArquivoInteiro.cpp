// Files whole or untouched: every file the program writes from what it read is written under a new name
// and put in place only when whole, so that a read or a write that fails halfway leaves the file that
// was there (or none), never a part of one that reads as whole. The rule reads the sources: every place
// that writes a file (opened for writing, a printer's output file, a copy, a rename) writes through
// QSaveFile, or writes a provisional file (NomeProvisorio) that PoeNoLugar puts in place, or is named below
// with its reason.
#include "CodigoFonte.h"
#include "EsquemaFonte.h"

#include "core/files/ArquivoInteiro.h"
#include "core/files/ExcelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

// The writers of no file made of reads, each by its file and a piece of its line, with the reason.
struct Isento {
    const char* arquivo;
    const char* trecho;
    const char* motivo;
};
const Isento kIsentos[] = {
    {"core/files/modLog.cpp", "QIODevice::Append", "the daily log: one line appended at a time, never a file made of reads"},
    {"core/files/IniFile.cpp", "QIODevice::ReadWrite", "a settings file rewritten where it lies when this account may not replace it"},
    {"shell/frmPrimeiraExecucao.cpp", "QFile::rename(novo, ini)",
     "the first start's settings file, written whole under another name and renamed onto a file that is not there yet"},
};

// Whether `nome` (an expression) names a provisional file in `corpo`: a call of NomeProvisorio, or a
// name given one ("const QString provisorio = NomeProvisorio(caminho);").
bool nomeProvisorio(const QString& corpo, const QString& nome)
{
    static const QRegularExpression chamada(QStringLiteral(R"(^NomeProvisorio\s*\()"));
    if (chamada.match(nome).hasMatch())
        return true;
    static const QRegularExpression identificador(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    if (!identificador.match(nome).hasMatch())
        return false;
    const QRegularExpression recebe(QStringLiteral(R"(\b)") + QRegularExpression::escape(nome)
                                    + QStringLiteral(R"(\s*(?:=|\(|\{)\s*NomeProvisorio\s*\()"));
    return recebe.match(corpo).hasMatch();
}

// Whether the provisional `nome` is put in place: PoeNoLugar(nome, ...) in `corpo`.
bool postoNoLugar(const QString& corpo, const QString& nome)
{
    const QRegularExpression poe(QStringLiteral(R"(\bPoeNoLugar\s*\(\s*)") + QRegularExpression::escape(nome) + QStringLiteral(R"(\s*,)"));
    return poe.match(corpo).hasMatch();
}

// Whether the write `escrita` found in the function `f` puts its own output under a provisional name
// that is put in place, or writes through QSaveFile: `codigoArquivo` is the whole file's code (a member's
// file may be put in place where the file is closed), `declaracoes` the header's.
bool escritaInteira(const fonte::Funcao& f, const QRegularExpressionMatch& escrita, const QString& codigoArquivo,
                    const QString& declaracoes)
{
    const QString& corpo = f.corpo;
    const QString achado = escrita.captured();
    // The file object a device is opened through: "f.open(QIODevice::WriteOnly)".
    if (achado.startsWith(QStringLiteral("QIODevice::"))) {
        const qsizetype inicioFrase = qMax(corpo.lastIndexOf(u';', escrita.capturedStart()), corpo.lastIndexOf(u'{', escrita.capturedStart()));
        const QString frase = corpo.mid(inicioFrase + 1, escrita.capturedStart() - inicioFrase - 1);
        static const QRegularExpression abre(QStringLiteral(R"((\w+)\s*(?:\.|->)\s*open\s*\([^()]*$)"));
        const auto a = abre.match(frase);
        if (!a.hasMatch())
            return false;
        const QString objeto = a.captured(1);
        const QRegularExpression salva(QStringLiteral(R"(\bQSaveFile\s+)") + objeto + QStringLiteral(R"(\b)"));
        if (salva.match(corpo).hasMatch() || salva.match(fonte::codigoDe(declaracoes, true)).hasMatch())
            return true;
        // The name it holds when it is opened: the last one this function gave it before, "QFile f(nome)"
        // or "f.setFileName(nome)".
        const QRegularExpression nomeado(QStringLiteral(R"(\b(?:QFile\s+)") + objeto + QStringLiteral(R"(\s*\(|)") + objeto
                                         + QStringLiteral(R"(\s*(?:\.|->)\s*setFileName\s*\())"));
        qsizetype parentese = -1;
        for (auto it = nomeado.globalMatch(corpo); it.hasNext();) {
            const auto n = it.next();
            if (n.capturedStart() < escrita.capturedStart())
                parentese = n.capturedEnd() - 1;
        }
        if (parentese < 0)
            return false;
        const QStringList args = fonte::argumentos(fonte::entreParenteses(corpo, parentese));
        const QString nome = args.isEmpty() ? QString() : args.first().trimmed();
        if (!nomeProvisorio(corpo, nome))
            return false;
        if (postoNoLugar(corpo, nome))
            return true;
        return postoNoLugar(codigoArquivo, objeto + QStringLiteral(".fileName()")) || postoNoLugar(codigoArquivo, objeto + QStringLiteral("->fileName()"));
    }
    // A call whose target is one of its arguments: the output file of a printer or a stream (the first),
    // the copy's or the rename's destination (the last).
    const qsizetype parentese = achado.contains(u'(') ? escrita.capturedStart() + achado.lastIndexOf(u'(') : corpo.indexOf(u'(', escrita.capturedEnd());
    if (parentese < 0)
        return false;
    const QStringList args = fonte::argumentos(fonte::entreParenteses(corpo, parentese));
    if (args.isEmpty())
        return false;
    const bool ultimo = achado.contains(QStringLiteral("copy")) || achado.contains(QStringLiteral("rename"));
    const QString alvo = (ultimo ? args.last() : args.first()).trimmed();
    return nomeProvisorio(corpo, alvo) && postoNoLugar(corpo, alvo);
}

// The places of one file's text that write a file otherwise than whole: "file:line: text". Each write's
// own output is followed: a QSaveFile, or a file under a provisional name (NomeProvisorio) that PoeNoLugar
// puts in place; a function that only names them elsewhere in its body does not make its writes whole.
// `declaracoes`: the text of its header, where a member it opens may be declared a QSaveFile.
QStringList escritasNaoInteiras(const QString& arquivo, const QString& texto, const QString& declaracoes = {})
{
    static const QRegularExpression escrita(QStringLiteral(
        R"(QIODevice::(?:WriteOnly|Append|ReadWrite|Truncate)|\bsetOutputFileName\s*\(|(?:\.|::)copy\s*\(|\bQFile::rename\s*\()"
        R"(|(?:\.|->)rename\s*\(|(?<![\w:])(?:std::)?rename\s*\(|\bstd::ofstream\s+\w+|\bfopen\s*\(|(?:\.|->)save\s*\(\s*(?=[^)\s]))"));
    QStringList r;
    // The helpers themselves make the file whole.
    if (arquivo == u"core/files/ArquivoInteiro.cpp")
        return r;
    const QString codigo = fonte::codigoDe(texto, true);
    const QStringList linhas = texto.split(u'\n');
    for (const fonte::Funcao& f : fonte::funcoesDe(arquivo, codigo)) {
        for (auto it = escrita.globalMatch(f.corpo); it.hasNext();) {
            const auto m = it.next();
            if (escritaInteira(f, m, codigo, declaracoes))
                continue;
            const int linha = f.primeiraLinha + int(f.corpo.left(m.capturedStart()).count(u'\n'));
            const QString texto = linhas.value(linha - 1).trimmed();
            const bool isento = std::any_of(std::begin(kIsentos), std::end(kIsentos), [&](const Isento& i) {
                return arquivo == QLatin1String(i.arquivo) && texto.contains(QLatin1String(i.trecho));
            });
            if (!isento)
                r << arquivo + u':' + QString::number(linha) + QStringLiteral(": ") + texto;
        }
    }
    // One opening may name several modes ("WriteOnly | Truncate"): its line once.
    r.removeDuplicates();
    return r;
}

// The rule follows each write's own output: a function that names NomeProvisorio and PoeNoLugar but
// draws, opens, copies or renames onto the final path, or writes a provisional file it never puts in
// place, is found; so is a member opened under a provisional name that nothing puts in place.
TEST(ArquivoInteiro, TheRuleFindsAFileWrittenInPlace)
{
    const QString fonte = QStringLiteral(
        "void anexa()\n{\n    QFile f(arquivo);\n    f.open(QIODevice::Append);\n}\n\n"
        "void inteiro()\n{\n    QSaveFile f(arquivo);\n    f.open(QIODevice::WriteOnly);\n}\n\n"
        "void pdf()\n{\n    pdf.setOutputFileName(caminho);\n}\n\n"
        "void pdfInteiro()\n{\n    const QString provisorio = NomeProvisorio(caminho);\n    pdf.setOutputFileName(provisorio);\n    (void)PoeNoLugar(provisorio, caminho);\n}\n\n"
        "void pdfNoLugar()\n{\n    const QString provisorio = NomeProvisorio(caminho);\n    pdf.setOutputFileName(caminho);\n    (void)PoeNoLugar(provisorio, caminho);\n}\n\n"
        "void naoPosto()\n{\n    const QString provisorio = NomeProvisorio(caminho);\n    QFile f(provisorio);\n    f.open(QIODevice::WriteOnly | QIODevice::Truncate);\n}\n\n"
        "void outroArquivo()\n{\n    const QString provisorio = NomeProvisorio(caminho);\n    QFile f(caminho);\n    f.open(QIODevice::WriteOnly);\n    (void)PoeNoLugar(provisorio, caminho);\n}\n\n"
        "void copiaInteira()\n{\n    const QString temporario = NomeProvisorio(destino);\n    entrada.copy(temporario);\n    (void)PoeNoLugar(temporario, destino);\n}\n\n"
        "void copia()\n{\n    entrada.copy(destino);\n}\n\n"
        "void troca()\n{\n    QFile::rename(temporario, destino);\n}\n\n"
        "void Planilha::cria()\n{\n    m_arquivo.open(QIODevice::WriteOnly);\n    m_outro.open(QIODevice::WriteOnly);\n}\n\n"
        "void Planilha::abre()\n{\n    m_outro.setFileName(NomeProvisorio(caminho));\n    m_outro.open(QIODevice::WriteOnly);\n}\n\n"
        "void Planilha::fecha()\n{\n    (void)PoeNoLugar(m_outro.fileName(), m_destino);\n}\n\n"
        "void Planilha::reabre()\n{\n    m_terceiro.setFileName(NomeProvisorio(caminho));\n    m_terceiro.open(QIODevice::WriteOnly);\n}\n\n");
    QStringList linhas;
    for (const QString& a : escritasNaoInteiras(QStringLiteral("a.cpp"), fonte, QStringLiteral("class Planilha {\n    QSaveFile m_arquivo;\n    QFile m_outro;\n    QFile m_terceiro;\n};\n")))
        linhas << a.section(u':', 0, 1);
    EXPECT_EQ(linhas.join(u'|').toStdString(), "a.cpp:4|a.cpp:15|a.cpp:28|a.cpp:36|a.cpp:43|a.cpp:56|a.cpp:61|a.cpp:67|a.cpp:84");
}

// The report's PDF drawn straight onto the user's path instead of its provisional file (a drawing that
// fails, or draws no page, would leave a broken or empty file over the user's) is found in the real
// source, while the source as it stands passes.
TEST(ArquivoInteiro, TheRuleFindsTheReportDrawnOntoTheUsersPath)
{
    const QString arquivo = QStringLiteral("core/reports/Relatorio.cpp");
    const QString texto = leTexto(esquema::raizDoProjeto() + QStringLiteral("/src/") + arquivo);
    const QString cabecalho = leTexto(esquema::raizDoProjeto() + QStringLiteral("/src/core/reports/Relatorio.h"));
    const QString provisorio = QStringLiteral("pdf.setOutputFileName(provisorio);");
    ASSERT_EQ(texto.count(provisorio), 1);
    EXPECT_TRUE(escritasNaoInteiras(arquivo, texto, cabecalho).isEmpty());
    QString noLugar = texto;
    noLugar.replace(provisorio, QStringLiteral("pdf.setOutputFileName(caminho);"));
    const QStringList achadas = escritasNaoInteiras(arquivo, noLugar, cabecalho);
    ASSERT_EQ(achadas.size(), 1);
    EXPECT_TRUE(achadas.first().endsWith(QStringLiteral(": pdf.setOutputFileName(caminho);"))) << achadas.first().toStdString();
}

TEST(ArquivoInteiro, EveryFileWrittenFromReadsIsWrittenWhole)
{
    const QString raiz = esquema::raizDoProjeto() + QStringLiteral("/src");
    QStringList achadas;
    const int arquivos = esquema::fontesDoPrograma([&](const QString& relativo, const QString& texto, const QString& cabecalho) {
        achadas += escritasNaoInteiras(relativo, texto, cabecalho);
    });
    ASSERT_GT(arquivos, 300);
    EXPECT_TRUE(achadas.isEmpty()) << "A file is written in place: a failure halfway would leave a part of it that reads as "
                                      "whole. Write it through QSaveFile (GravaArquivoInteiro) or under NomeProvisorio and "
                                      "PoeNoLugar:\n"
                                   << achadas.join(u'\n').toStdString();
    // Every place named still writes in place: a place that no longer does leaves the list.
    for (const Isento& i : kIsentos)
        EXPECT_TRUE(leTexto(raiz + u'/' + QLatin1String(i.arquivo)).contains(QLatin1String(i.trecho))) << i.arquivo;
}

TEST(ArquivoInteiro, AWholeFileReplacesTheOldOneAndAFailureLeavesItAsItWas)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("emails.txt"));
    escreve(alvo, "velho\r\n");
    QString erro;
    ASSERT_TRUE(GravaArquivoInteiro(alvo, "um\r\ndois\r\n", &erro, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(conteudo(alvo), QByteArray("um\r\ndois\r\n"));
    EXPECT_EQ(QFile::permissions(alvo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Nothing is left beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder that takes no new file: false, the old file as it was, and why.
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe.txt"));
    EXPECT_FALSE(GravaArquivoInteiro(semPasta, "x", &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(semPasta));
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // (The super-user writes where the folder says no: there, only the other refusals are tried.)
    if (::getuid() != 0) {
        EXPECT_FALSE(GravaArquivoInteiro(alvo, "novo", &erro));
        EXPECT_EQ(conteudo(alvo), QByteArray("um\r\ndois\r\n"));
    }
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A provisional file put in place replaces the target in one step; one that cannot be leaves both
    // the target and no provisional file behind.
    const QString provisorio = NomeProvisorio(alvo);
    EXPECT_EQ(QFileInfo(provisorio).absolutePath(), QFileInfo(alvo).absolutePath());
    EXPECT_NE(NomeProvisorio(alvo), provisorio);
    escreve(provisorio, "trocado");
    ASSERT_TRUE(PoeNoLugar(provisorio, alvo, &erro));
    EXPECT_EQ(conteudo(alvo), QByteArray("trocado"));
    EXPECT_FALSE(QFile::exists(provisorio));
    const QString outro = NomeProvisorio(alvo);
    escreve(outro, "perdido");
    EXPECT_FALSE(PoeNoLugar(outro, pasta.filePath(QStringLiteral("nao/existe.txt")), &erro));
    EXPECT_FALSE(QFile::exists(outro));
    EXPECT_EQ(conteudo(alvo), QByteArray("trocado"));
}

// A spreadsheet not closed (a failure halfway, its caller gone) leaves the file that was there; one
// closed replaces it.
TEST(ArquivoInteiro, ASpreadsheetIsPutInPlaceOnlyWhenClosed)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("XLS_1.xls"));
    escreve(alvo, "planilha antiga");
    {
        ExcelFile xl;
        ASSERT_EQ(xl.CreateFile(alvo), 0);
        xl.Cell(1, 1, QStringLiteral("meio"), ExcelFile::xlsText);
        EXPECT_EQ(conteudo(alvo), QByteArray("planilha antiga"));
    }
    EXPECT_EQ(conteudo(alvo), QByteArray("planilha antiga"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(alvo), 0);
    xl.Cell(1, 1, QStringLiteral("inteira"), ExcelFile::xlsText);
    ASSERT_EQ(xl.CloseFile(), 0);
    EXPECT_TRUE(conteudo(alvo).contains("inteira"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
