#pragma once
// The program's report layer: a report is described, not painted by hand. A description has a page
// header, a detail section and a page footer; each section is a list of items (fixed captions,
// fields bound by name to the values of a row, lines, boxes, a picture, the page number) placed in
// twips (1/1440 inch) inside the printable area. The detail section is repeated once per row; a row
// that does not fit starts a new page, and a row may ask for a page break before it. The same
// description is drawn on a print preview (which prints or saves a PDF) or straight into a PDF file.
//
//   Relatorio r(QStringLiteral("Relatório de Visita a Clientes"));
//   r.cabecalho().rotulo(0, 0, 3000, 300, "Cliente"); r.cabecalho().campo(1200, 0, 6000, 300, "lblCliente");
//   r.adicionaLinha({{"lblCliente", " ACME"}});
//   VisualizaRelatorio(r);            // or GravaPDFRelatorio(r, path)
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

struct ItemRelatorio {
    enum Tipo { Rotulo, Campo, Linha, Caixa, Imagem, NumeroPagina };
    Tipo tipo = Rotulo;
    QRectF area;                 // twips, relative to the section's top-left corner
    QString texto;               // caption (Rotulo) or prefix (NumeroPagina)
    QString campo;               // name of the bound value (Campo)
    QString arquivo;             // picture file (Imagem); nothing is drawn when it cannot be read
    QFont fonte;
    QColor cor;                  // text colour (invalid: black)
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebraLinhas = false;   // long texts wrap inside the area (and are cut at its bottom)
    QColor preenchimento;        // Caixa: fill colour (invalid: none)
    bool borda = true;           // Caixa: outline
};

class SecaoRelatorio {
public:
    double altura = 0;   // twips
    QVector<ItemRelatorio> itens;

    ItemRelatorio& rotulo(double x, double y, double l, double a, const QString& texto);
    ItemRelatorio& campo(double x, double y, double l, double a, const QString& nome);
    ItemRelatorio& linha(double x, double y, double l);
    ItemRelatorio& caixa(double x, double y, double l, double a, const QColor& preenchimento = QColor(),
                         bool borda = true);
    ItemRelatorio& imagem(double x, double y, double l, double a, const QString& arquivo);
    ItemRelatorio& numeroPagina(double x, double y, double l, double a, const QString& prefixo = QString());

    // The font given to the items added from now on.
    void setFonte(const QFont& f) { m_fonte = f; }

private:
    ItemRelatorio& novo(ItemRelatorio::Tipo tipo, double x, double y, double l, double a);
    QFont m_fonte = QFont(QStringLiteral("Sans Serif"), 9);
};

class Relatorio {
public:
    using Linha = QHash<QString, QString>;

    explicit Relatorio(const QString& titulo = QString());

    QString titulo() const { return m_titulo; }
    SecaoRelatorio& cabecalho() { return m_cabecalho; }
    SecaoRelatorio& detalhe() { return m_detalhe; }
    SecaoRelatorio& rodape() { return m_rodape; }
    const SecaoRelatorio& cabecalho() const { return m_cabecalho; }
    const SecaoRelatorio& detalhe() const { return m_detalhe; }
    const SecaoRelatorio& rodape() const { return m_rodape; }

    // One detail row; `quebraAntes` starts it on a new page. Fields of the page header and footer
    // read the values of the first row printed on that page.
    void adicionaLinha(const Linha& valores, bool quebraAntes = false);
    const QVector<Linha>& linhas() const { return m_linhas; }

    // Margins in twips (default 720, half an inch). Paper: A4 portrait unless set otherwise.
    void setMargens(double twips) { m_margem = twips; }
    double margem() const { return m_margem; }
    void setPaisagem(bool paisagem) { m_paisagem = paisagem; }
    bool paisagem() const { return m_paisagem; }

    // Draws every page on the device (a printer or a PDF writer); returns the number of pages.
    int desenha(QPagedPaintDevice& dispositivo) const;

private:
    QString m_titulo;
    SecaoRelatorio m_cabecalho, m_detalhe, m_rodape;
    QVector<Linha> m_linhas;
    QVector<bool> m_quebras;
    double m_margem = 720;
    bool m_paisagem = false;
};

// Writes the report into a PDF file. False (and one log line) when the file cannot be written.
bool GravaPDFRelatorio(const Relatorio& relatorio, const QString& caminho);
// The print preview (maximised, 100 %), from which the user prints or saves a PDF. Modal; its
// objectName is "VisualizacaoRelatorio", so a test can drive it through the message layer.
void VisualizaRelatorio(const Relatorio& relatorio, QWidget* pai = nullptr);
// Prints the report on the default printer without asking; returns the pages sent. Where no printer
// is installed the print preview opens instead (0 pages), so the user can still save a PDF.
int ImprimeRelatorio(const Relatorio& relatorio, QWidget* pai = nullptr);
