#include "core/reports/Relatorio.h"

#include "core/files/ArquivoInteiro.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr double kTwipsPorPolegada = 1440.0;

// Draws one section at `topo` (twips from the page's printable top), fields read from `valores`.
void desenhaSecao(QPainter& p, const SecaoRelatorio& secao, double topo, const Relatorio::Linha& valores, int pagina)
{
    for (const ItemRelatorio& item : secao.itens) {
        const QRectF area = item.area.translated(0, topo);
        switch (item.tipo) {
        case ItemRelatorio::Linha:
            p.setPen(QPen(Qt::black, 15));
            p.drawLine(area.topLeft(), area.topRight());
            break;
        case ItemRelatorio::Caixa:
            p.setPen(item.borda ? QPen(Qt::black, 15) : QPen(Qt::NoPen));
            p.setBrush(item.preenchimento.isValid() ? QBrush(item.preenchimento) : QBrush(Qt::NoBrush));
            p.drawRect(area);
            p.setBrush(Qt::NoBrush);
            break;
        case ItemRelatorio::Imagem: {
            const QImage img(item.arquivo);
            if (!img.isNull())
                p.drawImage(area, img);
            break;
        }
        case ItemRelatorio::Rotulo:
        case ItemRelatorio::Campo:
        case ItemRelatorio::NumeroPagina: {
            QString texto = item.texto;
            if (item.tipo == ItemRelatorio::Campo)
                texto = valores.value(item.campo);
            else if (item.tipo == ItemRelatorio::NumeroPagina)
                texto += QString::number(pagina);
            QFont f = item.fonte;
            // The painter works in twips: a point is 20 twips.
            f.setPixelSize(qMax(1, qRound(item.fonte.pointSizeF() * 20)));
            p.setFont(f);
            p.setPen(item.cor.isValid() ? item.cor : QColor(Qt::black));
            int flags = int(item.alinhamento);
            if (item.quebraLinhas)
                flags |= Qt::TextWordWrap;
            p.save();
            p.setClipRect(area);
            p.drawText(area, flags, texto);
            p.restore();
            break;
        }
        }
    }
}

void preparaImpressora(QPrinter& impressora, const Relatorio& r)
{
    const double margemMm = r.margem() * 25.4 / kTwipsPorPolegada;
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         r.paisagem() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(margemMm, margemMm, margemMm, margemMm), QPageLayout::Millimeter));
    impressora.setDocName(r.titulo());
    impressora.setCreator(QStringLiteral("QVRGestrix"));
}

} // namespace

ItemRelatorio& SecaoRelatorio::novo(ItemRelatorio::Tipo tipo, double x, double y, double l, double a)
{
    ItemRelatorio item;
    item.tipo = tipo;
    item.area = QRectF(x, y, l, a);
    item.fonte = m_fonte;
    itens.append(item);
    altura = qMax(altura, y + a);
    return itens.last();
}

ItemRelatorio& SecaoRelatorio::rotulo(double x, double y, double l, double a, const QString& texto)
{
    ItemRelatorio& i = novo(ItemRelatorio::Rotulo, x, y, l, a);
    i.texto = texto;
    return i;
}

ItemRelatorio& SecaoRelatorio::campo(double x, double y, double l, double a, const QString& nome)
{
    ItemRelatorio& i = novo(ItemRelatorio::Campo, x, y, l, a);
    i.campo = nome;
    return i;
}

ItemRelatorio& SecaoRelatorio::linha(double x, double y, double l)
{
    return novo(ItemRelatorio::Linha, x, y, l, 0);
}

ItemRelatorio& SecaoRelatorio::caixa(double x, double y, double l, double a, const QColor& preenchimento, bool borda)
{
    ItemRelatorio& i = novo(ItemRelatorio::Caixa, x, y, l, a);
    i.preenchimento = preenchimento;
    i.borda = borda;
    return i;
}

ItemRelatorio& SecaoRelatorio::imagem(double x, double y, double l, double a, const QString& arquivo)
{
    ItemRelatorio& i = novo(ItemRelatorio::Imagem, x, y, l, a);
    i.arquivo = arquivo;
    return i;
}

ItemRelatorio& SecaoRelatorio::numeroPagina(double x, double y, double l, double a, const QString& prefixo)
{
    ItemRelatorio& i = novo(ItemRelatorio::NumeroPagina, x, y, l, a);
    i.texto = prefixo;
    return i;
}

Relatorio::Relatorio(const QString& titulo) : m_titulo(titulo) {}

void Relatorio::adicionaLinha(const Linha& valores, bool quebraAntes)
{
    m_linhas.append(valores);
    m_quebras.append(quebraAntes);
}

int Relatorio::desenha(QPagedPaintDevice& dispositivo) const
{
    QPainter p;
    if (!p.begin(&dispositivo))
        return 0;
    // One painter unit is one twip of the printable area.
    const double escala = dispositivo.logicalDpiX() / kTwipsPorPolegada;
    p.scale(escala, dispositivo.logicalDpiY() / kTwipsPorPolegada);
    const double alturaPagina = dispositivo.height() / escala;
    const double fimCorpo = alturaPagina - m_rodape.altura;

    const QVector<Linha> linhas = m_linhas.isEmpty() ? QVector<Linha>{Linha{}} : m_linhas;
    int pagina = 1;
    double y = 0;
    auto abrePagina = [&](const Linha& valores) {
        desenhaSecao(p, m_cabecalho, 0, valores, pagina);
        y = m_cabecalho.altura;
    };
    auto fechaPagina = [&](const Linha& valores) { desenhaSecao(p, m_rodape, fimCorpo, valores, pagina); };

    Linha primeiraDaPagina = linhas.first();
    abrePagina(primeiraDaPagina);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const bool quebra = i > 0 && ((i < m_quebras.size() && m_quebras.at(i)) || y + m_detalhe.altura > fimCorpo);
        if (quebra) {
            fechaPagina(primeiraDaPagina);
            dispositivo.newPage();
            ++pagina;
            primeiraDaPagina = linhas.at(i);
            abrePagina(primeiraDaPagina);
        }
        desenhaSecao(p, m_detalhe, y, linhas.at(i), pagina);
        y += m_detalhe.altura;
    }
    fechaPagina(primeiraDaPagina);
    p.end();
    return pagina;
}

bool GravaPDFRelatorio(const Relatorio& relatorio, const QString& caminho)
{
    // Drawn into a new file that takes the path's place only when whole.
    const QString provisorio = NomeProvisorio(caminho);
    bool desenhou = false;
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(provisorio);
        preparaImpressora(pdf, relatorio);
        desenhou = relatorio.desenha(pdf) > 0;
    }
    QString erro;
    if (desenhou && QFileInfo::exists(provisorio) && PoeNoLugar(provisorio, caminho, &erro))
        return true;
    QFile::remove(provisorio);
    GravaLog(QStringLiteral("GravaPDFRelatorio - Erro: não foi possível gravar ") + caminho + (erro.isEmpty() ? QString() : QStringLiteral(": ") + erro));
    return false;
}

void VisualizaRelatorio(const Relatorio& relatorio, QWidget* pai)
{
    // Tests script the message layer: a preview nobody queued an action for is never shown.
    if (mensagens::isScripted() && mensagens::pendingModals() == 0)
        return;
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(impressora, relatorio);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setObjectName(QStringLiteral("VisualizacaoRelatorio"));
    previa.setWindowTitle(relatorio.titulo());
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&relatorio](QPrinter* destino) { relatorio.desenha(*destino); });
    previa.setWindowState(Qt::WindowMaximized);
    previa.exec();
}

int ImprimeRelatorio(const Relatorio& relatorio, QWidget* pai)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) {
        VisualizaRelatorio(relatorio, pai);
        return 0;
    }
    QPrinter impressora(padrao, QPrinter::HighResolution);
    preparaImpressora(impressora, relatorio);
    const int paginas = relatorio.desenha(impressora);
    if (paginas == 0)
        GravaLog(QStringLiteral("ImprimeRelatorio - Erro: não foi possível imprimir em ") + padrao.printerName());
    return paginas;
}
