#pragma once
// The text of a PDF file as pdftotext -layout reads it (poppler-utils, installed by scripts/setup.sh).
#include <QProcess>
#include <QString>
#include <QStringList>

// The whole text; pages are separated by a form feed. "" when the file cannot be read.
inline QString TextoDoPDF(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    return p.waitForFinished(30000) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// The text page by page.
inline QStringList PaginasDoPDF(const QString& arquivo)
{
    QStringList paginas = TextoDoPDF(arquivo).split(QChar(0x0C));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}
