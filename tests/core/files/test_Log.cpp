#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
    }
    void TearDown() override { SetProgramFolder(QString()); }

    QString arquivoDoDia() const
    {
        return dir.filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                            + u'_' + ExecutableName() + QStringLiteral(".log"));
    }
    QByteArray conteudo() const
    {
        QFile f(arquivoDoDia());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(LogTest, CreatesTheFolderAndAppendsStampedLinesInAnsiWithCrLf)
{
    ASSERT_FALSE(QDir(dir.filePath(QStringLiteral("Log"))).exists());
    GravaLog(QString::fromUtf8("PoeEmailnaTabela - Erro: Ação inválida €"));
    GravaLog(QStringLiteral("Trunca - Erro: x"));

    EXPECT_EQ(ExecutableName(), QStringLiteral("test_core_files"));
    const QByteArray bytes = conteudo();
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 3); // two lines and the empty rest after the last CR LF
    EXPECT_TRUE(linhas[2].isEmpty());

    const QRegularExpression formato(QStringLiteral(R"(^(\d\d)/(\d\d)/(\d{4}) \d\d:\d\d:\d\d - (.*)\r$)"));
    const auto m1 = formato.match(FromAnsi(linhas[0]));
    ASSERT_TRUE(m1.hasMatch()) << linhas[0].toStdString();
    EXPECT_EQ(m1.captured(4), QString::fromUtf8("PoeEmailnaTabela - Erro: Ação inválida €"));
    EXPECT_TRUE(linhas[0].contains("A\xe7\xe3o inv\xe1lida \x80")); // Windows ANSI bytes on disk
    // The line carries the stamp of the moment it was written (CarimboLog, tested above).
    const QDate data(m1.captured(3).toInt(), m1.captured(2).toInt(), m1.captured(1).toInt());
    EXPECT_TRUE(data == QDate::currentDate() || data.addDays(1) == QDate::currentDate());
    EXPECT_TRUE(FromAnsi(linhas[0]).startsWith(CarimboLog(rt::DataHora(data, QTime::fromString(FromAnsi(linhas[0]).mid(11, 8), QStringLiteral("HH:mm:ss"))))));
    EXPECT_TRUE(formato.match(FromAnsi(linhas[1])).captured(4) == QStringLiteral("Trunca - Erro: x"));
}

TEST(LogCarimbo, DayFirstAndATwentyFourHourClock)
{
    const struct {
        QDateTime quando;
        const char* carimbo;
    } casos[] = {
        {rt::DataHora(QDate(2024, 11, 3), QTime(14, 5, 9)), "03/11/2024 14:05:09 - "},
        {rt::DataHora(QDate(2024, 1, 31)), "31/01/2024 00:00:00 - "},
        {rt::DataHora(QDate(2023, 12, 7), QTime(23, 59, 59)), "07/12/2023 23:59:59 - "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CarimboLog(c.quando), QLatin1String(c.carimbo));
}

TEST_F(LogTest, EmptyMessageIsOneBlankAndLineBreaksAreWrittenUnchanged)
{
    GravaLog(QString());
    GravaLog(QStringLiteral("OpenDB - Erro: primeira\r\nsegunda"));
    const QByteArray bytes = conteudo();
    ASSERT_TRUE(bytes.startsWith(" \r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(" - OpenDB - Erro: primeira\r\nsegunda\r\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), 3);
}

TEST_F(LogTest, FailuresAreSilent)
{
    // "Log" taken by a plain file: the folder cannot be made and nothing is written anywhere.
    {
        QFile bloqueio(dir.filePath(QStringLiteral("Log")));
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    GravaLog(QStringLiteral("perdida"));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("Log"))).size(), 0);

    // The day's file name taken by a folder: it cannot be opened.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Log"))));
    ASSERT_TRUE(QDir().mkpath(arquivoDoDia()));
    GravaLog(QStringLiteral("perdida"));
    EXPECT_TRUE(QFileInfo(arquivoDoDia()).isDir());

    // A program folder that does not exist.
    SetProgramFolder(dir.filePath(QStringLiteral("nao/existe")));
    GravaLog(QStringLiteral("perdida"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nao"))).exists());
}
