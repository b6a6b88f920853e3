#include "billing/invoices/frmHistFaturas.h"

#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCondPgto.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNomeHist = QStringLiteral("frmHistFaturas");

} // namespace

frmHistFaturas::frmHistFaturas() : Form(kNomeHist)
{
    setWindowTitle(QStringLiteral("Historico de Faturas"));
    Label8 = NovoBanner(this, QString::fromUtf8("Histórico de Faturas"), QStringLiteral("Label8"));
    imgExcel = NovoBotaoPlanilha(this);

    const QuadroEmpresaFatura empresa = NovoQuadroEmpresaFatura(this, QStringLiteral("frmEmpresa"));
    frmEmpresa = empresa.quadro;
    txtNomeFantasia = empresa.txtNomeFantasia;
    txtRazaoSocial = empresa.txtRazaoSocial;
    txtTelefone = empresa.txtTelefone;
    txtFax = empresa.txtFax;
    txtCidade = empresa.txtCidade;
    txtCNPJ = empresa.txtCNPJ;
    txtIE = empresa.txtIE;
    cboCondPgto = empresa.cboCondPgto;

    chkTodos = new QCheckBox(QStringLiteral("Mostrar NF sem valor"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCoresAlternadas(QColor(255, 255, 192), QColor(255, 255, 128));
    GridEX1->setLeitor([this](int r, int c) {
        return r >= 0 && r < m_hist.linhas.size() ? ValorCelulaHist(m_hist.linhas.at(r), c) : QVariant();
    });
    GridEX1->setLeitorChave([this](int r) {
        return r >= 0 && r < m_hist.linhas.size() ? QVariant::fromValue<qlonglong>(m_hist.linhas.at(r).ID) : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(imgExcel);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(frmEmpresa);
    principal->addWidget(chkTodos);
    principal->addWidget(GridEX1, 1);

    // The grid's Esc closes the window (ListaGrid's own), as the window's does.
    setFechaComEsc(true);
    connect(GridEX1, &ListaGrid::abreLinha, this, [this] { GridEX1_DblClick(); });
    connect(chkTodos, &QCheckBox::toggled, this, [this] { Form_Activate(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { imgExcel_Click(); });
}

REGISTRA_FORM(frmHistFaturas);

void frmHistFaturas::Form_Load()
{
    ConfiguraGridEXCC();
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeHist + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    resize(qMax(sizeHint().width(), 760), qMax(sizeHint().height(), 520));
    CentralizaForm(this);
}

void frmHistFaturas::ConfiguraGridEXCC()
{
    GridEX1->setNumeroRegistros(0);
    GridEX1->limpaColunas();
    struct Col {
        const char* caption;
        const char* chave;
        int largura;
    };
    static const Col colunas[hfColunas] = {
        {"Data", "DATAMOV", 1050},   {"Contrato", "NUMCONTR", 720}, {"Descrição", "DESCRICAO", 2970},
        {"Valor (R$)", "VALOR", 1050}, {"Vencto", "VENCTO", 1050}, {"OV", "NUMOV", 840},
        {"NF", "NOTAFISCAL", 870},   {"De", "INIPERIODO", 910},     {"Até", "FIMPERIODO", 910},
    };
    for (int c = 0; c < hfColunas; ++c)
        GridEX1->adicionaColuna(QString::fromUtf8(colunas[c].caption), QString::fromLatin1(colunas[c].chave), colunas[c].largura,
                                [c](const QVariant& v) { return TextoCelulaHist(c, v); },
                                c == hfValor ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void frmHistFaturas::RecebeEmpresa(long IDEmpresa)
{
    m_idEmpresa = IDEmpresa;
    bool leu = false;
    // acts on nothing: the header is only shown; the list and its spreadsheet take the rows.
    CarregaDadosEmpresa(IDEmpresa, this, &leu);
}

void frmHistFaturas::RecebeContrato(long NumContrato, long NumAnexo)
{
    m_numContrato = NumContrato;
    m_numAnexo = NumAnexo;
    bool leu = false;
    // acts on nothing: the header is only shown; the list and its spreadsheet take the rows.
    CarregaDadosEmpresa(m_idEmpresa, this, &leu);
}

void frmHistFaturas::Form_Activate()
{
    frmEmpresa->setEnabled(false);
    BuscaHistFat();
}

void frmHistFaturas::BuscaHistFat()
{
    // A history that could not be read whole is not shown in part: emptied and told (the read logged).
    if (!BuscaHistoricoFaturas(m_idEmpresa, m_numContrato, m_numAnexo, chkTodos->isChecked(), m_hist)) {
        m_hist = HistoricoFaturas();
        GridEX1->falhaLeitura(QString());
        return;
    }
    GridEX1->modelo()->ordena(hfData, Qt::DescendingOrder);
    GridEX1->setNumeroRegistros(int(m_hist.linhas.size()));
    AlargaColunasAoConteudo(GridEX1);
    // Grown, never shrunk, so that the widened columns stay in sight.
    const int precisa = GridEX1->view()->horizontalHeader()->length() + 60;
    if (width() < precisa)
        resize(precisa, height());
    if (m_hist.ultima >= 0)
        GridEX1->setRegistroAtual(m_hist.ultima);
}

void frmHistFaturas::GridEX1_DblClick()
{
    const int registro = GridEX1->registroAtual();
    if (registro >= 0 && registro < m_hist.linhas.size()) {
        const RegHistFatura r = m_hist.linhas.at(registro);
        if (r.NumContr < 0) {
            const QString editor = QStringLiteral("frmOrdemServico");
            // An order editor open further up this road keeps the order it shows.
            if (Form* f = Forms::exists(editor) && !VerificaFormCarregado(editor) ? Forms::load(editor) : nullptr) {
                f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(r.ID));
                f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<qlonglong>(m_idEmpresa));
                // The user chose the order as listed, of this company and billed: one another
                // workstation deleted, moved to another company or took back from billing since gets
                // nothing written by the editor.
                EntregaValor(f, QStringLiteral("ordemListada"), SATDoHistorico(m_idEmpresa, r.ID));
                f->exec();
                Forms::unload(editor);
            }
        } else {
            AbreFatContratoNoEditor(m_idEmpresa, r.ID);
        }
    }
    GridEX1->view()->setFocus();
}

QString frmHistFaturas::imgExcel_Click() { return ExportaGridCSV(*GridEX1, QStringLiteral("FATURAS")); }

void ExibeFormHistFaturas(long IDEmpresa)
{
    // Asked for again from inside its own road (an editor or ledger it opened), the open history keeps
    // what it lists and stays open under its user.
    if (VerificaFormCarregado(kNomeHist))
        return;
    auto* f = Forms::get<frmHistFaturas>(kNomeHist);
    if (!f)
        return;
    f->RecebeEmpresa(IDEmpresa);
    f->RecebeContrato(0, 0);
    f->exec();
    Forms::unload(kNomeHist);
}
