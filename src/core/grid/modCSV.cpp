#include "core/grid/modCSV.h"

#include "core/text/CodePage1252.h"
#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <exception>

namespace {

// The characters that would break a field's line (";", the double quote, CR and LF) as bits of their
// codes, all below 64: a field's character costs one comparison, or two.
constexpr quint64 kQuebramALinha = (quint64(1) << u';') | (quint64(1) << u'"') | (quint64(1) << u'\r') | (quint64(1) << u'\n');

bool precisaAspas(const QString& v)
{
    for (QChar c : v) {
        const char16_t u = c.unicode();
        if (u < 64 && (kQuebramALinha >> u) & 1)
            return true;
    }
    return false;
}

void poeCampo(QString& saida, const QString& v)
{
    if (!precisaAspas(v)) {
        saida.append(v);
        return;
    }
    saida.append(u'"');
    for (QChar c : v) {
        if (c == u'"')
            saida.append(u'"');
        saida.append(c);
    }
    saida.append(u'"');
}

// The file is written in pieces of about this many characters, each converted to ANSI at once.
constexpr qsizetype kBloco = 256 * 1024;

struct FalhaExportacao {
    QString descricao;
};

void despeja(QSaveFile& f, QString& bloco)
{
    const QByteArray b = ToAnsi(bloco);
    if (f.write(b) != b.size())
        throw FalhaExportacao{f.errorString()};
    bloco.clear();
}

} // namespace

QString CampoCSV(const QString& valor)
{
    if (!precisaAspas(valor))
        return valor;
    QString s;
    s.reserve(valor.size() + 2);
    poeCampo(s, valor);
    return s;
}

QString GeraNomeArquivoCSV(const QString& prefixo)
{
    const QString base = ProgramFolder() + u'/' + prefixo + u'_' +
                         rt::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString nome = base + QStringLiteral(".csv");
    // A second export in the same second must not replace the first one.
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = base + u'_' + QString::number(n) + QStringLiteral(".csv");
    return nome;
}

bool GeraArquivoCSV(ListaGrid& grid, const QString& caminho)
{
    if (!VerificaDireito(dirGerarPlanilhas)) {
        MsgBox(QStringLiteral("Você não tem permissão para gerar o arquivo"), vbExclamation, QStringLiteral("Permissão"));
        return false;
    }
    // An empty list whose read failed is no list without records: nothing is exported from it.
    if (grid.leituraFalhou()) {
        MsgBox(QString::fromUtf8("A lista não pôde ser lida do banco de dados: o arquivo não foi gerado. Leia a lista de novo."),
               vbExclamation, QStringLiteral("Registros"));
        return false;
    }
    // A list shown with names or values its window could not read (the window marks the grid, and said
    // so) would be written with blanks and zeros as if they had been read.
    if (LeituraIncompleta(&grid)) {
        MsgBox(QString::fromUtf8("A lista não pôde ser lida por inteiro do banco de dados: o arquivo não foi gerado."), vbExclamation,
               QStringLiteral("Registros"));
        return false;
    }
    if (grid.numeroRegistros() == 0) {
        MsgBox(QStringLiteral("Não há registros para gerar o arquivo"), vbInformation, QStringLiteral("Registros"));
        return false;
    }

    const ListaGridModel& m = *grid.modelo();
    const int colunas = m.numeroColunas();
    // Written to a temporary file that replaces the target only when complete: a failure leaves nothing.
    QSaveFile f(caminho);
    QString descricao;
    try {
        if (!f.open(QIODevice::WriteOnly))
            throw FalhaExportacao{f.errorString()};
        QString bloco;
        bloco.reserve(kBloco + 4096);
        for (int c = 0; c < colunas; ++c) {
            if (c > 0)
                bloco.append(u';');
            poeCampo(bloco, m.coluna(c).caption);
        }
        bloco.append(QStringLiteral("\r\n"));
        const QVector<int> registros = m.registrosEmOrdem();
        for (int r : registros) {
            for (int c = 0; c < colunas; ++c) {
                if (c > 0)
                    bloco.append(u';');
                poeCampo(bloco, m.texto(r, c));
            }
            bloco.append(QStringLiteral("\r\n"));
            if (bloco.size() >= kBloco)
                despeja(f, bloco);
        }
        despeja(f, bloco);
        if (!f.commit())
            throw FalhaExportacao{f.errorString()};
        // The export walks the grid row by row and leaves it on the last one, as users know it.
        if (!registros.isEmpty() && m.linhaDoRegistro(registros.last()) >= 0)
            grid.setRegistroAtual(registros.last());
    } catch (const FalhaExportacao& e) {
        descricao = e.descricao;
    } catch (const std::exception& e) {
        descricao = QString::fromLocal8Bit(e.what());
    } catch (...) {
        descricao = QStringLiteral("Erro desconhecido");
    }

    if (!descricao.isEmpty()) {
        f.cancelWriting();
        GravaLog(QStringLiteral("GeraArquivoCSV - Erro: ") + descricao);
        MsgBox(QStringLiteral("Não foi possível gerar o arquivo ") + caminho + QStringLiteral("\r\n") + descricao,
               vbExclamation, QStringLiteral("Exportação"));
        return false;
    }
    MsgBox(QStringLiteral("Local do arquivo ") + caminho, vbInformation, QStringLiteral("Local do arquivo"));
    return true;
}

QString ExportaGridCSV(ListaGrid& grid, const QString& prefixo)
{
    if (MsgBox(QStringLiteral("Tem certeza de que deseja exportar os dados para um arquivo texto?"),
               vbYesNo + vbQuestion, QStringLiteral("Confirme a Exportação")) != vbYes)
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caminho = GeraNomeArquivoCSV(prefixo);
    const bool ok = GeraArquivoCSV(grid, caminho);
    if (ok)
        MostraArquivoExportado(caminho);
    QApplication::restoreOverrideCursor();
    return ok ? caminho : QString();
}

void MostraArquivoExportado(const QString& caminho)
{
    if (mensagens::isScripted())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(caminho).absolutePath()));
}
