#include "production/frmListaProds.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "production/frmProdutos.h"
#include "production/modOrdemProducao.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmListaProds);

namespace {

const QString kNomeListaProds = QStringLiteral("frmListaProds");

QString precoProduto(const QVariant& v)
{
    return rt::Format(v.toDouble(), u"###,###,##0.00");
}

} // namespace

frmListaProds::frmListaProds() : Form(kNomeListaProds)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Produtos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto* fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lblProduto = new QLabel(QString::fromUtf8("Código/Descrição"), fraLocalizar);
    txtProduto = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtProduto"), 128);
    InstalaFiltros(txtProduto, fiBusca);
    lblProduto->setBuddy(txtProduto);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    cmdBuscar->setAutoDefault(true);
    auto* gl = new QHBoxLayout(fraLocalizar);
    gl->addWidget(lblProduto);
    gl->addWidget(txtProduto, 1);
    gl->addWidget(cmdBuscar);

    auto* lblTitulo = NovoTituloLista(this, QStringLiteral("Produtos "), QStringLiteral("lblTitulo"));
    imgExcel = NovoBotaoPlanilha(this);

    ButtonBar1 = new ButtonBar(this);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->adicionaGrupo(QStringLiteral("Produtos"), QStringLiteral("btn_Produtos"));
    ButtonBar1->adicionaBotao(QStringLiteral("NOVOPROD"), QStringLiteral("Novo Produto"), QStyle::SP_FileIcon,
                              QStringLiteral("Cadastrar Novo Produto"));
    ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIRPROD"), QStringLiteral("Excluir Produto Selecionado"),
                              QStyle::SP_TrashIcon, QStringLiteral("Excluir produto"));

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    MontaJanelaLista(this, ButtonBar1, lblTitulo, imgExcel, fraLocalizar, GridEX1);

    connect(cmdBuscar, &QPushButton::clicked, this, &frmListaProds::cmdBuscar_Click);
    connect(imgExcel, &QToolButton::clicked, this,
            [this] { ExportaGridCSV(*GridEX1, QStringLiteral("ListaProdutos")); });
    connect(ButtonBar1, &ButtonBar::clicado, this, &frmListaProds::botaoClicado);
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { abreProduto(); });
}

void frmListaProds::ConfiguraGridEXProdutos()
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QString::fromUtf8("Código"), QStringLiteral("CODIGO"), 1200);
        GridEX1->adicionaColuna(QString::fromUtf8("Descrição do Produto"), QStringLiteral("DESC"), 3830);
        GridEX1->adicionaColuna(QString::fromUtf8("Preço Produto"), QStringLiteral("PRPROD"), 1400, precoProduto,
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QString::fromUtf8("Preço Serviço"), QStringLiteral("PRSERV"), 1400, precoProduto,
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->view()->horizontalHeader()->setFixedHeight(ListaGrid::pixels(285));
        GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
            if (registro < 0 || registro >= m_linhas.size())
                return {};
            const LinhaProduto& l = m_linhas[registro];
            switch (coluna) {
            case 0: return l.codigo;
            case 1: return l.descricao.trimmed();
            case 2: return l.precoProduto;
            case 3: return l.precoServico;
            default: return {};
            }
        });
        GridEX1->setLeitorChave([this](int registro) -> QVariant {
            return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].idProduto))
                                                               : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmListaProds :: ConfiguraGridEXProdutos - ") + DescricaoErro(e));
    }
}

void frmListaProds::Form_Load()
{
    lngContextoTela = ctProdutos;
    ConfiguraGridEXProdutos();
    resize(qMax(sizeHint().width(), GridEX1->view()->width() + ButtonBar1->sizeHint().width() + 40),
           TwipsParaPixels(6300));
    CentralizaForm(this);
    BuscaProdutos(txtProduto->text());
    txtProduto->setFocus();
}

void frmListaProds::Form_Activate()
{
    cmdBuscar_Click();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
    txtProduto->setFocus();
}

bool frmListaProds::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmListaProds::cmdBuscar_Click()
{
    try {
        BuscaProdutos(txtProduto->text().trimmed().toUpper());
    } catch (const std::exception& e) {
        GravaLog(kNomeListaProds + QStringLiteral(".cmdBuscar_Click - Erro: ") + DescricaoErro(e));
        txtProduto->setFocus();
    }
}

// A search that could not be read empties the list and says so: rows of an earlier search, left under
// the new text, would be opened and exported as its answer.
void frmListaProds::BuscaProdutos(const QString& strProduto)
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnLocal).openRecordset(MontaBuscaProdutos(strProduto));
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaProduto> linhas;
            linhas.reserve(dados.size());
            for (const auto& d : dados) {
                LinhaProduto l;
                l.idProduto = long(d.value(0).toLongLong());
                l.descricao = d.value(1).toString();
                l.codigo = d.value(2).toString();
                l.precoProduto = d.value(4).toDouble();
                l.precoServico = d.value(5).toDouble();
                linhas.append(std::move(l));
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
        },
        [&](const std::exception& e) {
            m_linhas.clear();
            return kNomeListaProds + QStringLiteral(".BuscaProdutos - Erro: ") + grid::DescricaoFalha(e);
        });
    if (m_linhas.isEmpty()) {
        txtProduto->selectAll();
        txtProduto->setFocus();
    }
}

void frmListaProds::abreProduto()
{
    const int reg = GridEX1->registroAtual();
    if (m_linhas.isEmpty() || reg < 0 || reg >= m_linhas.size())
        return;
    lngContextoTela = ctProdutos;
    if (Form* editor = AbreEditorRegistro(aeEditar, m_linhas[reg].idProduto))
        editor->exec();
    GridEX1->view()->setFocus();
}

void frmListaProds::botaoClicado(const QString& chave)
{
    if (chave == QLatin1String("NOVOPROD")) {
        lngContextoTela = ctProdutos;
        auto* editor = dynamic_cast<frmProdutos*>(AbreEditorRegistro(aeNovo, 0));
        if (!editor)
            return;
        editor->ChamaProdutoOP(false);
        editor->exec();
    } else if (chave == QLatin1String("EXCLUIRPROD")) {
        MsgBox(QString::fromUtf8("Função desabilitada"), vbInformation);
    }
}
