#include "core/charts/modPeriodo.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/files/ExcelFile.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <stdexcept>

QDateTime RecuaParaSabado(const QDateTime& data)
{
    QDateTime d = data;
    for (int i = 0; i < 7 && d.date().dayOfWeek() != Qt::Saturday; ++i)
        d = d.addDays(-1);
    return d;
}

PeriodoGrafico CalculaPeriodo(int meses, bool alinhaSabado, const QDateTime& agora)
{
    PeriodoGrafico p;
    p.dtaFim = SoData(agora.addDays(-1));
    p.dtaInicio = rt::DateAdd(u"m", -meses, p.dtaFim);
    if (alinhaSabado)
        p.dtaInicio = RecuaParaSabado(p.dtaInicio);
    return p;
}

qint64 DiasEntre(const QDateTime& de, const QDateTime& ate) { return de.date().daysTo(ate.date()); }

QString NomeArquivoPlanilha()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("XLS_") +
                                          rt::Format(rt::Now(), u"yyyymmddhhnnss") +
                                          QStringLiteral(".xls"));
}

QString GeraPlanilhaPeriodo(const QVector<QVector<CelulaCabecalho>>& cabecalhos, const QVector<LinhaPlanilha>& linhas)
{
    if (!VerificaDireito(dirGerarPlanilhas) || linhas.isEmpty())
        return {};
    const QString caminho = NomeArquivoPlanilha();
    ExcelFile xl;
    try {
        const auto verifica = [](int erro) {
            if (erro != 0)
                throw std::runtime_error(("erro " + std::to_string(erro) + " ao gravar a planilha").c_str());
        };
        verifica(xl.CreateFile(caminho));
        qint16 linha = 0;
        for (const auto& cabecalho : cabecalhos) {
            ++linha;
            for (const CelulaCabecalho& c : cabecalho)
                verifica(xl.WriteValue(ExcelFile::xlsText, 0, 0, 0, linha, c.coluna, c.texto));
        }
        for (const LinhaPlanilha& l : linhas) {
            ++linha;
            verifica(xl.WriteValue(ExcelFile::xlsText, 0, 0, 0, linha, 1, l.data));
            for (int i = 0; i < l.valores.size(); ++i)
                verifica(xl.WriteValue(ExcelFile::xlsNumber, 0, 0, 0, linha, i + 2, l.valores.at(i)));
        }
        verifica(xl.CloseFile());
    } catch (const std::exception& e) {
        // The spreadsheet not closed is dropped: a file that was there stays as it was.
        GravaLog(QStringLiteral("imgExcel_Click - Erro: ") + QString::fromUtf8(e.what()));
        MsgBox(QString::fromUtf8("Não foi possível gerar a planilha."), vbCritical + vbOKOnly);
        return {};
    }
    if (!mensagens::isScripted())
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    return caminho;
}
