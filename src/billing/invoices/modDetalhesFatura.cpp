#include "billing/invoices/modDetalhesFatura.h"

#include "core/app/Globals.h"
#include "core/charts/modPeriodo.h"
#include "core/files/ExcelFile.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace {

// A number shown in a caption or typed in the details: the user's locale (decimal comma, points
// between thousands); nothing when the text is no number.
std::optional<double> numeroDF(const QString& texto)
{
    if (TextoEmBranco(texto))
        return std::nullopt;
    return rt::CDbl(texto);
}

std::optional<long> inteiroDF(const QString& texto)
{
    const auto n = rt::CLng(QStringView(texto.trimmed()));
    return n ? std::optional<long>(long(*n)) : std::nullopt;
}

} // namespace

QStringList GetCommandLine(const QString& linha, int MaxArgs)
{
    QStringList args{QString()};
    bool dentro = false;
    const qsizetype n = linha.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = linha.at(i);
        if (c == u' ' || c == u'\t') {
            dentro = false;
            ++i;
        } else if (c == u'"') {
            if (args.size() - 1 >= MaxArgs)
                break;
            qsizetype fim = linha.indexOf(u'"', i + 1);
            if (fim < 0)
                fim = n;
            args.append(linha.mid(i + 1, fim - i - 1));
            dentro = false;
            i = fim + 1;
        } else {
            if (!dentro) {
                if (args.size() - 1 >= MaxArgs)
                    break;
                args.append(QString());
                dentro = true;
            }
            args.last() += c;
            ++i;
        }
    }
    return args;
}

QVector<LinhaDetalheFatura> LeDetalhesFatura(const QString& detalhes)
{
    QVector<LinhaDetalheFatura> r;
    // Stored details end their lines with CR LF; the editor's box gives them back with LF alone.
    const QStringList linhas = detalhes.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (!linhas.at(i).contains(QStringLiteral("Contrato")))
            continue;
        LinhaDetalheFatura d;
        const QStringList args = GetCommandLine(linhas.at(i), 20);
        if (args.size() > 2) {
            const QString chave = args.at(2);
            const qsizetype barra = chave.indexOf(u'/');
            if (barra >= 0) {
                if (const auto c = inteiroDF(chave.left(barra)))
                    d.temContrato = true, d.contrato = *c;
                if (const auto a = inteiroDF(chave.mid(barra + 1)))
                    d.temAnexo = true, d.anexo = *a;
            } else if (const auto c = inteiroDF(chave)) {
                // The single line of a pro-rata charge names the contract alone: the contract itself.
                d.temContrato = true, d.contrato = *c;
                d.temAnexo = true, d.anexo = 0;
            }
        }
        for (qsizetype k = 3; k < args.size(); ++k) {
            const QString& a = args.at(k);
            if (a.contains(u',') && rt::IsNumeric(a)) {
                if (const auto v = numeroDF(a))
                    d.temValor = true, d.valor = *v;
                break;
            }
            d.servico += a + u' ';
        }
        if (i + 1 < linhas.size() && linhas.at(i + 1).contains(QStringLiteral("Periodo"))) {
            const QStringList p = GetCommandLine(linhas.at(i + 1), 20);
            if (p.size() > 3)
                d.periodo = p.at(p.size() - 3) + QStringLiteral(" - ") + p.last();
        }
        r.append(d);
    }
    return r;
}

QString NomeArquivoDetalhesFatura()
{
    QString nome = NomeArquivoPlanilha();
    const QString base = nome.chopped(4);
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = base + u'_' + QString::number(n) + QStringLiteral(".xls");
    return nome;
}

bool GravaPlanilhaDetalhesFatura(const QString& caminho, const CabecalhoDetalhesFatura& cabecalho, const QString& detalhes)
{
    ExcelFile xl;
    try {
        const auto verifica = [](int erro) {
            if (erro != 0)
                throw std::runtime_error(("erro " + std::to_string(erro) + " ao gravar a planilha").c_str());
        };
        const auto texto = [&](int linha, int coluna, const QString& t) {
            verifica(xl.WriteValue(ExcelFile::xlsText, 0, 0, 0, linha, coluna, t));
        };
        const auto numero = [&](int linha, int coluna, double v) {
            verifica(xl.WriteValue(ExcelFile::xlsNumber, 0, 0, 0, linha, coluna, v));
        };
        verifica(xl.CreateFile(caminho));
        texto(1, 1, QStringLiteral("Empresa"));
        texto(1, 2, cabecalho.nomeFantasia);
        texto(2, 1, QString::fromUtf8("Razão Social"));
        texto(2, 2, cabecalho.razaoSocial);
        texto(3, 1, QStringLiteral("CNJP"));
        texto(3, 2, cabecalho.cnpj);
        // The ERP's numbers as the editor shows them: a number, or the text as stored when it is none
        // ("N.D.", a code with letters), never a blank cell for what the editor shows.
        const auto numeroOuTexto = [&](int linha, const QString& t) {
            if (const auto n = numeroDF(t))
                numero(linha, 2, *n);
            else if (!TextoEmBranco(t))
                texto(linha, 2, t.trimmed());
        };
        texto(4, 1, QStringLiteral("Nota Fiscal"));
        numeroOuTexto(4, cabecalho.notaFiscal);
        texto(5, 1, QStringLiteral("OV"));
        numeroOuTexto(5, cabecalho.ordemVenda);
        const char* titulos[] = {"Contrato", "Anexo", "Período", "Serviço", "Valor"};
        for (int c = 0; c < 5; ++c)
            texto(7, c + 1, QString::fromUtf8(titulos[c]));
        int linha = 8;
        for (const LinhaDetalheFatura& d : LeDetalhesFatura(detalhes)) {
            if (d.temContrato)
                numero(linha, 1, double(d.contrato));
            if (d.temAnexo)
                numero(linha, 2, double(d.anexo));
            if (!TextoEmBranco(d.periodo))
                texto(linha, 3, d.periodo);
            texto(linha, 4, d.servico);
            if (d.temValor)
                numero(linha, 5, d.valor);
            ++linha;
        }
        verifica(xl.CloseFile());
        return true;
    } catch (const std::exception& e) {
        // The spreadsheet not closed is dropped: a file that was there stays as it was.
        GravaLog(QStringLiteral("txtDetalhes_DblClick - Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

QString ExportaDetalhesFatura(const CabecalhoDetalhesFatura& cabecalho, const QString& detalhes)
{
    QString caminho;
    {
        CursorAmpulheta ampulheta;
        caminho = NomeArquivoDetalhesFatura();
        if (!GravaPlanilhaDetalhesFatura(caminho, cabecalho, detalhes))
            caminho.clear();
    }
    if (caminho.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível gerar a planilha."), vbCritical + vbOKOnly);
        return {};
    }
    if (!mensagens::isScripted())
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    return caminho;
}
