#include "customers/lookup/frmEtiqueta.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <iterator>
#include <utility>

REGISTRA_FORM(frmEtiqueta);

namespace {

// The label's geometry, in twips: the form's client area is the label, and the printed label is its
// top part. The form and the printed report are both laid out from the tables below.
constexpr int kLarguraEtiqueta = 9660;
constexpr int kAlturaForm = 5955;
constexpr int kAlturaImpressa = 5310;
constexpr int kAlturaCampo = 300;
constexpr int kAlturaRotulo = 225;

struct QuadroEtiqueta {
    const char* nome;
    const char* legenda;
    int esquerda, topo, largura, altura;
    int descidaRotulo;   // caption labels stand this far below their row's top
};
const QuadroEtiqueta kQuadroDestinatario{"fraDestinatario", "Destinatário", 345, 210, 8775, 2445, 45};
const QuadroEtiqueta kQuadroRemetente{"fraRemetente", "Remetente", 345, 2730, 8805, 2115, 15};

struct CampoEtiqueta {
    const char* nome;
    int topo, esquerda, largura, maximo;
    const char* rotulo = nullptr;   // caption to the field's left
    int esquerdaRotulo = 0;
    int ajusteRotulo = 0;           // a caption placed off its row's usual height
    bool impresso = true;
};

const CampoEtiqueta kDestinatario[] = {
    {"txtRazaoSocial", 390, 375, 7995, 255},
    {"txtEndereco", 765, 375, 7995, 255},
    {"txtCidade", 1140, 375, 4410, 100},
    {"txtEstado", 1140, 5220, 735, 20, "-", 4980},
    {"txtCEP", 1140, 6900, 1470, 20, "CEP:", 6330},
    {"txtCNPJ", 1515, 930, 2385, 20, "CNPJ:", 375},
    {"txtIE", 1515, 3900, 1935, 20, "I.E.:", 3525, -15},
    {"txtTelefone", 1515, 6555, 1815, 20, "Fone:", 6075},
    {"Text1", 1905, 930, 3855, 100, "A/C:", 375},
    {"Text11", 1905, 6180, 2175, 100, "Departamento:", 4995},
    // Below the frame's visible area: filled with the others, never shown nor printed.
    {"txtNomeFantasia", 3135, 1560, 4000, 255, "Nome Fantasia:", 375, 0, false},
    {"txtFax", 3525, 1560, 2000, 20, "Fax:", 375, 0, false},
};

const CampoEtiqueta kRemetente[] = {
    {"txtRazaoSocial2", 390, 375, 7995, 255},
    {"txtIDEmpresa", 390, 7500, 855, 20, nullptr, 0, 0, false},
    {"txtEndereco2", 750, 375, 7995, 255},
    {"txtCidade2", 1110, 375, 4395, 100},
    {"txtEstado2", 1110, 5280, 720, 20, "-", 4980},
    {"txtCEP2", 1110, 7035, 1320, 20, "CEP:", 6450},
    {"txtCNPJ2", 1485, 990, 2145, 20, "CNPJ:", 375},
    {"txtIE2", 1485, 3705, 1905, 20, "I.E.:", 3345},
    {"txtTelefone2", 1485, 6465, 1890, 20, "Fone:", 5925},
    {"txtNomeFantasia2", 3135, 1560, 4000, 255, "Nome Fantasia:", 375, 0, false},
    {"txtFax2", 3525, 1560, 2000, 20, "Fax:", 375, 0, false},
};

// The recipient fields the sender is copied from, in the order of their sender twins.
const char* const kCopiados[] = {"txtRazaoSocial", "txtEndereco", "txtCidade", "txtEstado",
                                 "txtCEP",         "txtCNPJ",     "txtIE",     "txtTelefone"};

QFont fonteEtiqueta(double pontos, bool negrito)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QFont fonteQuadro() { return fonteEtiqueta(9.75, true); }
QFont fontePadrao() { return fonteEtiqueta(8.25, false); }
QFont fonteDestinatario() { return fonteEtiqueta(9.75, true); }

QColor corQuadro() { return QApplication::palette().color(QPalette::Highlight); }

// Where a caption goes (left and width, twips): at its place when its text fits before the field,
// otherwise ending just before the field, so that a font wider than the one the layout was drawn for
// never cuts a caption.
std::pair<double, double> areaRotulo(const CampoEtiqueta& c, double larguraTexto)
{
    const double disponivel = c.esquerda - c.esquerdaRotulo - 30;
    if (larguraTexto <= disponivel)
        return {c.esquerdaRotulo, disponivel};
    return {c.esquerda - 30 - larguraTexto, larguraTexto};
}

// The width of a caption in twips, for a font given in points.
double larguraEmTwips(const QFont& fonte, const QString& texto)
{
    QFont f = fonte;
    f.setPixelSize(qRound(fonte.pointSizeF() * 20));
    return QFontMetricsF(f).horizontalAdvance(texto) + 30;
}

void posiciona(QWidget* w, int esquerda, int topo, int largura, int altura)
{
    w->setGeometry(TwipsParaPixels(esquerda), TwipsParaPixels(topo), TwipsParaPixels(largura), TwipsParaPixels(altura));
}

QGroupBox* novoQuadro(QWidget* pai, const QuadroEtiqueta& q)
{
    auto* g = new QGroupBox(QString::fromUtf8(q.legenda), pai);
    g->setObjectName(QLatin1String(q.nome));
    QFont f = fonteQuadro();
    g->setFont(f);
    QPalette pal = g->palette();
    pal.setColor(QPalette::WindowText, corQuadro());
    g->setPalette(pal);
    posiciona(g, q.esquerda, q.topo, q.largura, q.altura);
    return g;
}

// The fields and captions of one block on the form.
void montaBloco(QGroupBox* quadro, const QuadroEtiqueta& q, const CampoEtiqueta* campos, int n, const QFont& fonteCampos)
{
    for (int i = 0; i < n; ++i) {
        const CampoEtiqueta& c = campos[i];
        auto* caixa = new QLineEdit(quadro);
        caixa->setObjectName(QLatin1String(c.nome));
        caixa->setMaxLength(c.maximo);
        caixa->setFont(fonteCampos);
        posiciona(caixa, c.esquerda, c.topo, c.largura, kAlturaCampo);
        if (c.topo > q.altura)   // the hidden pair below the frame's visible area
            caixa->setEnabled(false);
        if (c.rotulo) {
            auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), quadro);
            rotulo->setObjectName(QLatin1String("lbl") + QLatin1String(c.nome));
            rotulo->setFont(fontePadrao());
            QPalette pal = rotulo->palette();   // the frame's caption colour is not the captions'
            pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
            rotulo->setPalette(pal);
            const double larguraTexto =
                PixelsParaTwips(QFontMetrics(rotulo->font()).horizontalAdvance(rotulo->text())) + 30;
            const auto [esquerda, largura] = areaRotulo(c, larguraTexto);
            posiciona(rotulo, int(esquerda), c.topo + q.descidaRotulo + c.ajusteRotulo, int(largura), kAlturaRotulo);
        }
    }
}

// One block of the printed label: the frame's outline with its caption on the line, the captions
// and the fields bound by name.
void descreveBloco(SecaoRelatorio& s, const QuadroEtiqueta& q, const CampoEtiqueta* campos, int n, const QFont& fonteCampos)
{
    const QString legenda = QString::fromUtf8(q.legenda);
    const QFont fq = fonteQuadro();
    const double larguraLegenda = larguraEmTwips(fq, legenda) + 90;
    s.caixa(q.esquerda, q.topo + 110, q.largura, q.altura - 110);
    s.caixa(q.esquerda + 90, q.topo, larguraLegenda, 240, QColor(Qt::white), false);
    s.setFonte(fq);
    ItemRelatorio& cab = s.rotulo(q.esquerda + 120, q.topo, larguraLegenda, 240, legenda);
    cab.cor = corQuadro();
    for (int i = 0; i < n; ++i) {
        const CampoEtiqueta& c = campos[i];
        if (!c.impresso)
            continue;
        if (c.rotulo) {
            s.setFonte(fontePadrao());
            const QString texto = QString::fromUtf8(c.rotulo);
            const auto [esquerda, largura] = areaRotulo(c, larguraEmTwips(fontePadrao(), texto));
            s.rotulo(q.esquerda + esquerda, q.topo + c.topo + q.descidaRotulo + c.ajusteRotulo, largura, kAlturaRotulo, texto);
        }
        s.setFonte(fonteCampos);
        s.campo(q.esquerda + c.esquerda, q.topo + c.topo, c.largura, kAlturaCampo, QLatin1String(c.nome));
    }
}

} // namespace

frmEtiqueta::frmEtiqueta() : Form(QStringLiteral("frmEtiqueta"))
{
    setWindowTitle(QString::fromUtf8("Impressão de Etiqueta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(fontePadrao());
    setFixedSize(TwipsParaPixels(kLarguraEtiqueta), TwipsParaPixels(kAlturaForm));

    fraDestinatario = novoQuadro(this, kQuadroDestinatario);
    montaBloco(fraDestinatario, kQuadroDestinatario, kDestinatario, int(std::size(kDestinatario)), fonteDestinatario());
    fraRemetente = novoQuadro(this, kQuadroRemetente);
    montaBloco(fraRemetente, kQuadroRemetente, kRemetente, int(std::size(kRemetente)), fontePadrao());

    auto caixa = [this](const char* nome) { return findChild<QLineEdit*>(QLatin1String(nome)); };
    txtRazaoSocial = caixa("txtRazaoSocial");
    txtEndereco = caixa("txtEndereco");
    txtCidade = caixa("txtCidade");
    txtEstado = caixa("txtEstado");
    txtCEP = caixa("txtCEP");
    txtCNPJ = caixa("txtCNPJ");
    txtIE = caixa("txtIE");
    txtTelefone = caixa("txtTelefone");
    Text1 = caixa("Text1");
    Text11 = caixa("Text11");
    txtNomeFantasia = caixa("txtNomeFantasia");
    txtFax = caixa("txtFax");
    txtRazaoSocial2 = caixa("txtRazaoSocial2");
    txtIDEmpresa = caixa("txtIDEmpresa");
    txtEndereco2 = caixa("txtEndereco2");
    txtCidade2 = caixa("txtCidade2");
    txtEstado2 = caixa("txtEstado2");
    txtCEP2 = caixa("txtCEP2");
    txtCNPJ2 = caixa("txtCNPJ2");
    txtIE2 = caixa("txtIE2");
    txtTelefone2 = caixa("txtTelefone2");
    txtNomeFantasia2 = caixa("txtNomeFantasia2");
    txtFax2 = caixa("txtFax2");
    txtIDEmpresa->setVisible(false);

    txtPrintQtde = new QLineEdit(QStringLiteral("2"), this);
    txtPrintQtde->setObjectName(QStringLiteral("txtPrintQtde"));
    txtPrintQtde->setEnabled(false);
    txtPrintQtde->setAlignment(Qt::AlignCenter);
    posiciona(txtPrintQtde, 1920, 5040, 255, 615);
    UpDown1 = new QWidget(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    posiciona(UpDown1, 2160, 5040, 255, 615);
    UpDown1Up = new QToolButton(UpDown1);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    posiciona(UpDown1Up, 0, 0, 255, 300);
    UpDown1Down = new QToolButton(UpDown1);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    posiciona(UpDown1Down, 0, 315, 255, 300);
    connect(UpDown1Up, &QToolButton::clicked, this, &frmEtiqueta::UpDown1_UpClick);
    connect(UpDown1Down, &QToolButton::clicked, this, &frmEtiqueta::UpDown1_DownClick);

    cmdImprime = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdImprime->setObjectName(QStringLiteral("cmdImprime"));
    posiciona(cmdImprime, 2520, 5040, 1980, 570);
    cmdSai = new QPushButton(QStringLiteral("&Sair"), this);
    cmdSai->setObjectName(QStringLiteral("cmdSai"));
    posiciona(cmdSai, 4560, 5040, 1980, 570);
    for (QPushButton* b : {cmdImprime, cmdSai})
        b->setAutoDefault(false);
    connect(cmdImprime, &QPushButton::clicked, this, &frmEtiqueta::cmdImprime_Click);
    connect(cmdSai, &QPushButton::clicked, this, &frmEtiqueta::cmdSai_Click);
}

void frmEtiqueta::RecebeIdEmpresaEtiq(long lngIdEmp) { m_idEmpresa = lngIdEmp; }

long frmEtiqueta::RetornaEmpresaDefault(long idGestrix, bool* consultou)
{
    long id = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT IDEMPRESA_DEFAULT FROM QVR_GESTRIX WHERE ID_GESTRIX=") + QString::number(idGestrix),
                          QStringLiteral("frmEtiqueta.RetornaEmpresaDefault - Erro: "), [&](db::Recordset& rs) {
                              if (!rs.field(0).isNull())
                                  id = CampoLong(rs.field(0));
                          }));
    return id;
}

void frmEtiqueta::Form_Load()
{
    // A default sender that could not be read shows as none; a new one typed over it is not stored.
    bool leu = true;
    m_idEmpresaDefault = RetornaEmpresaDefault(lngCodigoDonoSessao, &leu);
    MarcaLeituraIncompleta(this, !leu);
    txtIDEmpresa->setText(QString::number(m_idEmpresaDefault));
    CentralizaForm(this);
}

void frmEtiqueta::Form_Activate()
{
    if (lngDireitosUsuario == kTodosDireitos) {
        txtIDEmpresa->setVisible(true);
        txtRazaoSocial2->resize(TwipsParaPixels(7995 - 855 - 60), txtRazaoSocial2->height());
    }
    // The label prints what the boxes hold: a block that could not be read marks its first box, and the
    // label is not printed.
    bool leuRemetente = true, leuDestinatario = true;
    if (m_idEmpresaDefault > 0) {
        // The sender passes through the recipient's boxes, which the billing filler knows.
        CarregaDadosCobrancaEmpresa(m_idEmpresaDefault, this, &leuRemetente);
        for (const char* nome : kCopiados) {
            auto* de = findChild<QLineEdit*>(QLatin1String(nome));
            auto* para = findChild<QLineEdit*>(QString(QLatin1String(nome)) + u'2');
            para->setText(de->text());
        }
    }
    for (const char* nome : kCopiados)
        findChild<QLineEdit*>(QLatin1String(nome))->clear();
    CarregaDadosEmpresa(m_idEmpresa, this, &leuDestinatario);
    MarcaLeituraIncompleta(txtRazaoSocial2, !leuRemetente);
    MarcaLeituraIncompleta(txtRazaoSocial, !leuDestinatario);
    for (QLineEdit* caixa : findChildren<QLineEdit*>())
        caixa->setText(rt::UCase(caixa->text()));
}

int frmEtiqueta::Copias() const { return txtPrintQtde->text().toInt(); }

void frmEtiqueta::UpDown1_UpClick()
{
    const int n = Copias() + 1;
    if (n < 6)
        txtPrintQtde->setText(QString::number(n));
}

void frmEtiqueta::UpDown1_DownClick()
{
    const int n = Copias() - 1;
    if (n > 0)
        txtPrintQtde->setText(QString::number(n));
}

bool frmEtiqueta::GravaEmpresaDefault()
{
    if (lngDireitosUsuario != kTodosDireitos)
        return true;
    // A company's key is a whole number: "15OO" or "1,5" is refused with the box named, never read by
    // its leading digits (which would make another company every user's sender).
    const std::optional<long> novo = InteiroDaCaixa(txtIDEmpresa, QString::fromUtf8("Empresa padrão"), {0, kFaixaInt.maximo});
    if (!novo)
        return false;
    if (*novo == m_idEmpresaDefault || RecusaGravarLeituraIncompleta(this))
        return true;
    if (MsgBox(QString::fromUtf8("Confirma nova empresa padrão ?"), vbYesNo | vbQuestion) != vbYes || !cnLocal)
        return true;
    // A refused write (told by the audited execution) leaves the default as it was; an installation row
    // gone meanwhile takes nothing, and is told.
    long long linhas = 0;
    if (!ExecutaSQL(*cnLocal, QStringLiteral("UPDATE QVR_GESTRIX SET  IDEMPRESA_DEFAULT=") + QString::number(*novo) +
                                  QStringLiteral(" WHERE ID_GESTRIX=") + QString::number(lngCodigoDonoSessao),
                    nullptr, &linhas))
        return true;
    if (linhas == 0) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta instalação foi excluída")), vbExclamation);
        return true;
    }
    m_idEmpresaDefault = *novo;
    return true;
}

Relatorio frmEtiqueta::Etiqueta(int copias) const
{
    Relatorio r(windowTitle());
    SecaoRelatorio& s = r.detalhe();
    descreveBloco(s, kQuadroDestinatario, kDestinatario, int(std::size(kDestinatario)), fonteDestinatario());
    descreveBloco(s, kQuadroRemetente, kRemetente, int(std::size(kRemetente)), fontePadrao());
    s.altura = kAlturaImpressa;
    Relatorio::Linha valores;
    for (const QLineEdit* caixa : findChildren<QLineEdit*>())
        valores.insert(caixa->objectName(), caixa->text());
    for (int i = 0; i < copias; ++i)
        r.adicionaLinha(valores, i > 0);
    return r;
}

void frmEtiqueta::cmdImprime_Click()
{
    if (!GravaEmpresaDefault())
        return;
    // A sender or recipient that could not be read would print as blanks.
    if (LeituraIncompleta(this) || LeituraIncompleta(txtRazaoSocial) || LeituraIncompleta(txtRazaoSocial2)) {
        GravaLog(Name() + QString::fromUtf8(".cmdImprime_Click - Erro: o remetente ou o destinatário não pôde ser lido"));
        MsgBox(QString::fromUtf8("Não foi possível ler o remetente ou o destinatário no banco de dados: a etiqueta não foi "
                                 "impressa."),
               vbExclamation);
        return;
    }
    ImprimeRelatorio(Etiqueta(Copias()), this);
    unload();
}

void frmEtiqueta::cmdSai_Click()
{
    if (!GravaEmpresaDefault())
        return;
    unload();
}
