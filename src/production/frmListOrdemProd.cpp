#include "production/frmListOrdemProd.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "production/frmOrdemProducao.h"
#include "production/modOrdemProducao.h"
#include "production/modProdutos.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmListOrdemProd);

namespace {

const QString kNomeListaOP = QStringLiteral("frmListOrdemProd");
const QString kTituloListaOP = QString::fromUtf8("Ordens de Produção");

QString quantidadeOP(const QVariant& v) { return rt::Format(v.toDouble(), u"###,##0"); }
QString valorOP(const QVariant& v) { return rt::Format(v.toDouble(), u"##,###,##0.00"); }

} // namespace

frmListOrdemProd::frmListOrdemProd() : Form(kNomeListaOP)
{
    setFechaComEsc(true);
    setWindowTitle(kTituloListaOP);

    auto* fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto* lblFase = new QLabel(QStringLiteral("Num. OP/Pedido/Data Pedido"), fraLocalizar);
    lblFase->setObjectName(QStringLiteral("lblFase"));
    txtOP = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtOP"), 50);
    InstalaFiltros(txtOP, fiBusca);
    lblFase->setBuddy(txtOP);
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setDefault(true);
    cmdBuscar->setAutoDefault(true);
    auto* hl = new QHBoxLayout(fraLocalizar);
    hl->addWidget(lblFase);
    hl->addWidget(txtOP, 1);
    hl->addWidget(cmdBuscar);

    Label8 = NovoTituloLista(this, kTituloListaOP, QStringLiteral("Label8"));
    imgExcel = NovoBotaoPlanilha(this);

    ButtonBar1 = new ButtonBar(this);
    ButtonBar1->setObjectName(QStringLiteral("ButtonBar1"));
    ButtonBar1->adicionaGrupo(QString::fromUtf8("Ordem de Produção"),
                              QStringLiteral("btn_OP"));
    ButtonBar1->adicionaBotao(QStringLiteral("NOVOOP"), QStringLiteral("Nova OP"), QStyle::SP_FileIcon,
                              QString::fromUtf8("Cadastrar Nova Ordem de Produção"));
    ButtonBar1->adicionaBotao(QStringLiteral("EXCLUIROP"), QStringLiteral("Excluir OP Selecionada"),
                              QStyle::SP_TrashIcon, QString::fromUtf8("Excluir Ordem de Produção"));

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    MontaJanelaLista(this, ButtonBar1, Label8, imgExcel, fraLocalizar, GridEX1);

    connect(cmdBuscar, &QPushButton::clicked, this, &frmListOrdemProd::cmdBuscar_Click);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("OrdemProucao")); });
    connect(ButtonBar1, &ButtonBar::clicado, this, &frmListOrdemProd::botaoClicado);
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { abreOrdem(); });
}

void frmListOrdemProd::RecebeIdEmpresaOrdemProd(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
}

void frmListOrdemProd::RecebeNomeEmpresaOP(const QString& strNomeEmp)
{
    m_nomeEmpresa = strNomeEmp;
    if (!strNomeEmp.isEmpty()) {
        setWindowTitle(kTituloListaOP + QStringLiteral(" - ") + strNomeEmp);
        Label8->setText(kTituloListaOP + QStringLiteral(" - ") + strNomeEmp);
    }
}

void frmListOrdemProd::ConfiguraGridEXOrdemProducao()
{
    try {
        const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("OP"), QStringLiteral("NUMPED"), 950, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Quant."), QStringLiteral("QTDE"), 800, quantidadeOP, centro);
        GridEX1->adicionaColuna(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), 2000);
        GridEX1->adicionaColuna(QStringLiteral("Data Pedido"), QStringLiteral("DATAPED"), 1350, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Prazo Entrega"), QStringLiteral("PRAZO"), 1300, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Data Entrega"), QStringLiteral("DATAENT"), 1350, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Valor Total (R$)"), QStringLiteral("VAL_TOTAL"), 1500, valorOP,
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("BX"), QStringLiteral("BAIXA"), 350, {}, centro);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
            if (registro < 0 || registro >= m_linhas.size())
                return {};
            const LinhaOrdemProducao& l = m_linhas[registro];
            switch (coluna) {
            case 0: return qlonglong(l.NumOP);
            case 1: return qlonglong(l.Quantidade);
            case 2: return l.Produto.trimmed();
            case 3: return l.DataPedido;
            case 4: return l.PrazoEntrega;
            case 5: return l.DataEntrega;
            case 6: return l.ValorTotal;
            case 7: return l.Baixa ? QStringLiteral("S") : QStringLiteral("N");
            default: return {};
            }
        });
        GridEX1->setLeitorChave([this](int registro) -> QVariant {
            return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].IDOP)) : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmListOrdemProd :: ConfiguraGridEXOrdemProducao - ") + DescricaoErro(e));
    }
}

void frmListOrdemProd::Form_Load()
{
    lngContextoTela = ctOrdensProducao;
    ConfiguraGridEXOrdemProducao();
    resize(qMax(sizeHint().width(), GridEX1->view()->width() + ButtonBar1->sizeHint().width() + 40), 480);
    CentralizaForm(this);
    txtOP->setFocus();
}

void frmListOrdemProd::Form_Activate()
{
    lngContextoTela = ctOrdensProducao;
    // Deleting follows the order editor's rule: the management list only.
    ButtonBar1->setHabilitado(QStringLiteral("EXCLUIROP"), VerificaPermissaoGerente());
    BuscaOrdemProducao(txtOP->text());
    txtOP->setFocus();
}

bool frmListOrdemProd::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmListOrdemProd::cmdBuscar_Click()
{
    BuscaOrdemProducao(txtOP->text().trimmed().toUpper());
    txtOP->setFocus();
}

void frmListOrdemProd::BuscaOrdemProducao(const QString& strOrdemProducao)
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnLocal).openRecordset(MontaBuscaOrdemProducao(strOrdemProducao, m_idEmpresa));
            const auto dados = rs->getRows();
            rs->close();
            if (dados.isEmpty()) {
                m_linhas.clear();
                GridEX1->setNumeroRegistros(0);
                txtOP->selectAll();
                txtOP->setFocus();
            } else {
                QVector<LinhaOrdemProducao> linhas;
                linhas.reserve(dados.size());
                for (const auto& d : dados) {
                    LinhaOrdemProducao l;
                    l.IDOP = long(d.value(0).toLongLong());
                    l.NumOP = long(d.value(1).toLongLong());
                    l.DataPedido = d.value(3);
                    l.Produto = CodigoProdutoDaLinha(long(d.value(4).toLongLong()));
                    l.PrazoEntrega = d.value(5);
                    l.DataEntrega = d.value(7);
                    l.Quantidade = long(d.value(11).toLongLong());
                    const QVariant prod = d.value(8), serv = d.value(9), dolar = d.value(10);
                    l.ValorTotal = prod.isNull() || serv.isNull() || dolar.isNull() || dolar.toDouble() == 0
                        ? 0
                        : ArredondaCentavos((serv.toDouble() + prod.toDouble()) * double(l.Quantidade));
                    l.Baixa = d.value(12).toLongLong() != 0;
                    linhas.append(std::move(l));
                }
                m_linhas = std::move(linhas);
                GridEX1->setNumeroRegistros(int(m_linhas.size()));
            }
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            return kNomeListaOP + QStringLiteral(".BuscaOrdemProducao - Erro: ") + DescricaoErro(e);
        });
}

void frmListOrdemProd::abreOrdem()
{
    const int reg = GridEX1->registroAtual();
    if (reg < 0 || reg >= m_linhas.size())
        return;
    lngContextoTela = ctOrdensProducao;
    if (auto* editor = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, m_linhas[reg].IDOP))) {
        editor->RecebeIdEmpresaOP(m_idEmpresa);
        editor->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
    }
    GridEX1->view()->setFocus();
}

void frmListOrdemProd::novaOrdem()
{
    lngContextoTela = ctOrdensProducao;
    if (auto* editor = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeNovo, 0))) {
        editor->RecebeIdEmpresaOP(m_idEmpresa);
        editor->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
    }
}

void frmListOrdemProd::botaoClicado(const QString& chave)
{
    if (chave == QLatin1String("NOVOOP"))
        novaOrdem();
    else if (chave == QLatin1String("EXCLUIROP"))
        Excluir_OrdemProducao();
}

void frmListOrdemProd::Excluir_OrdemProducao()
{
    const QString log = kNomeListaOP + QStringLiteral(".Excluir_OrdemProducao - Erro: ");
    const int reg = GridEX1->registroAtual();
    if (m_linhas.isEmpty() || reg < 0 || reg >= m_linhas.size()) {
        MsgBox(QString::fromUtf8(" É necessário selecionar uma Ordem de Produção da lista. "), vbInformation);
        return;
    }
    if (!VerificaPermissaoGerente())
        return;
    const LinhaOrdemProducao ordem = m_linhas[reg];
    if (MsgBox(QString::fromUtf8("Confirma Exclusão da Ordem de Produção (Número:") + QString::number(ordem.NumOP)
                   + QStringLiteral(") ") + QStringLiteral(" ?"),
               vbYesNo | vbCritical)
        != vbYes)
        return;
    QString aviso;
    try {
        db::Connection& cn = ConexaoAberta(cnLocal);
        bool ok = true;
        {
            AvisoErroAdiado adiado;
            db::Transaction tr(cn);
            // The order as stored now: its company (an order another workstation gave to another company is
            // not this list's to delete). Its deliveries stay: the billed ones are the history of what was
            // invoiced, and the one still to bill stays in the invoices console.
            const std::optional<OrdemGravada> gravada = LeOrdemGravada(cn, QStringLiteral("QVR_PRODUCAO"), ordem.IDOP);
            const QString esta = QString::fromUtf8("A Ordem de Produção ") + QString::number(ordem.NumOP);
            if (!gravada)
                aviso = AvisoOutroUsuario(esta + QString::fromUtf8(" foi excluída"), QString::fromUtf8("nada foi excluído"));
            else if (m_idEmpresa > 0 && gravada->idEmpresa != m_idEmpresa)
                aviso = AvisoOutroUsuario(esta + QString::fromUtf8(" foi passada para outra empresa"), QString::fromUtf8("nada foi excluído"));
            long long linhas = 0;
            if (aviso.isEmpty())
                ok = ExecutaSQL(cn, QStringLiteral(" DELETE FROM QVR_PRODUCAO\r\n WHERE QVR_PRODUCAO.PDC_IDOP=")
                                        + QString::number(ordem.IDOP),
                                nullptr, &linhas)
                     && linhas == 1;
            if (ok && aviso.isEmpty())
                tr.commit();
        }
        if (!ok) {
            GravaLog(log);
            return;
        }
        // Told once the transaction is over.
        if (!aviso.isEmpty())
            MsgBox(aviso, vbExclamation);
    } catch (const std::exception& e) {
        // The order could not be read (or a statement failed): nothing was deleted.
        GravaLog(log + DescricaoErro(e));
        MsgBox(QString::fromUtf8("A Ordem de Produção não foi excluída: ") + DescricaoErro(e), vbCritical);
        return;
    }
    BuscaOrdemProducao(txtOP->text().trimmed().toUpper());
}
