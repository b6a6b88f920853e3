#include "contracts/registry/frmSuporte.h"

#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosParceiros.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSuporte);

namespace {

const QString kNomeFormSuporte = QStringLiteral("frmSuporte");

enum ColunaSuporte { csNumero, csAnexo, csSuporte, csContratante, csInstalacao };

// Columns of the search's statement that the list keeps.
enum CampoSuporte {
    cspNumContrato = 0, cspNumAnexo = 1, cspIdEmpresa = 2, cspDataInicio = 3, cspDataFinal = 4, cspDataRescisao = 5,
    cspDescricao = 20, cspIdContrato = 21, cspIdEmpresaInst = 44, cspController = 45, cspIdSuporte = 48, cspTipo = 49
};

long numeroOuZeroSuporte(const db::Field& f) { return f.isNull() ? 0 : CampoLong(f); }

} // namespace

QString frmSuporte::MontaBuscaSuporte(long idSuporte)
{
    return QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, ")
           + QStringLiteral(" DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, ")
           + QStringLiteral(" QTDE_ITEM_1, PRECO_MENSAL_ITEM_1, QTDE_ITEM_2, PRECO_MENSAL_ITEM_2, ")
           + QStringLiteral(" QTDE_ITEM_3, PRECO_MENSAL_ITEM_3, QTDE_ITEM_4, PRECO_MENSAL_ITEM_4, ")
           + QStringLiteral(" QTDE_ITEM_5, PRECO_MENSAL_ITEM_5, QTDE_ITEM_6, PRECO_MENSAL_ITEM_6, ")
           + QStringLiteral(" QTDE_SERV_ESP, PRECO_MENSAL_SERV_ESP, DESCRICAO_CONT, ID_CONTRATO, ")
           + QStringLiteral(" INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, MULTA_CONT, ")
           + QStringLiteral(" JUROS_CONT, TIPO_ACESSO_CONT, PLANO_CONT, ") + QStringLiteral(" CARENCIA_RESCISAO_CONT, ")
           + QStringLiteral(" TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, TIPO_SERV_ITEM_2, PRECO_ADESAO_ITEM_2, ")
           + QStringLiteral(" TIPO_SERV_ITEM_3, PRECO_ADESAO_ITEM_3, TIPO_SERV_ITEM_4, PRECO_ADESAO_ITEM_4, ")
           + QStringLiteral(" TIPO_SERV_ITEM_5, PRECO_ADESAO_ITEM_5, TIPO_SERV_ITEM_6, PRECO_ADESAO_ITEM_6, ")
           + QStringLiteral(" DESCR_SERV_ESP, PRECO_ADESAO_SERV_ESP, TIPO_SERV_ESP, ")
           + QStringLiteral(" IDEMPRESA_INST, CONTROLLERID, GERENTEID, Modelo_Contrato, ")
           + QStringLiteral(" IDEMPRESA_SUPORTE, TIPO_CONTRATO ") + QStringLiteral(" FROM QVR_CONTRATOS ")
           + (idSuporte == 0 ? QStringLiteral(" WHERE IDEMPRESA_SUPORTE>0 ")
                             : QStringLiteral(" WHERE IDEMPRESA_SUPORTE=") + QString::number(idSuporte));
}

frmSuporte::frmSuporte() : Form(kNomeFormSuporte)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Suporte Técnico"), QStringLiteral("SUPORTE"));
    m_quadro->ButtonBar1->hide();

    auto* lblGerente = new QLabel(QString::fromUtf8("Critério de Seleção:"), this);
    lblGerente->setObjectName(QStringLiteral("lblGerente"));
    cboSuporte = new QComboBox(this);
    cboSuporte->setObjectName(QStringLiteral("cboSuporte"));
    cboSuporte->setMinimumWidth(TwipsParaPixels(3500));
    lblGerente->setBuddy(cboSuporte);
    cmdBuscaContrato = new QPushButton(QStringLiteral("Ok"), this);
    cmdBuscaContrato->setObjectName(QStringLiteral("cmdBuscaContrato"));
    cmdBuscaContrato->setDefault(true);

    ListaGrid* g = m_quadro->GridEX1;
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].IDContrato)) : QVariant();
    });
    g->setCaixaAgrupamento(true, QString::fromUtf8("Arraste uma coluna até aqui para agrupar por aquela coluna."));

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->lblTitulo, 1);
    topo->addWidget(m_quadro->imgExcel);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(lblGerente);
    filtro->addWidget(cboSuporte);
    filtro->addWidget(cmdBuscaContrato);
    filtro->addStretch(1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(filtro);
    principal->addWidget(m_quadro->areaGrid(), 1);
    m_quadro->setRecarga([this] { BuscaSuporte(); });

    connect(cmdBuscaContrato, &QPushButton::clicked, this, [this] { BuscaSuporte(); });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int) { GridEX1_DblClick(); });
}

void frmSuporte::Form_Load()
{
    // A partner missing from a list read in part would look like one without contracts.
    bool leu = true;
    PreencheCboSuporte(this, &leu);
    if (!leu)
        MsgBox(QString::fromUtf8("Não foi possível ler os parceiros de suporte no banco de dados: a lista de parceiros está "
                                 "incompleta."),
               vbExclamation);
    cboSuporte->setCurrentIndex(0);
    ConfiguraGridSuporte();
    m_quadro->ajustaJanela(9800, 7000);
}

void frmSuporte::Form_Activate() { m_quadro->ativacao(); }

void frmSuporte::ConfiguraGridSuporte()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        g->adicionaColuna(QStringLiteral("Numero"), QStringLiteral("NUMCONT"), 800,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"##0000"); }, Qt::AlignRight | Qt::AlignVCenter);
        g->adicionaColuna(QStringLiteral("Adendo"), QStringLiteral("NUMANEXO"), 700,
                          [](const QVariant& v) {
                              return v.toLongLong() <= 0 ? QStringLiteral("-") : rt::Format(v.toDouble(), u"###000");
                          },
                          Qt::AlignHCenter | Qt::AlignVCenter);
        g->adicionaColuna(QStringLiteral("Suporte"), QStringLiteral("EMPRESASUP"), 2500);
        g->adicionaColuna(QStringLiteral("Contratante"), QStringLiteral("EMPRESACONT"), 2500);
        g->adicionaColuna(QString::fromUtf8("Local Instalação"), QStringLiteral("EMPRESAINST"), 2590);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormSuporte + QStringLiteral(".ConfiguraGridSuporte - Erro: ") + DescricaoErro(e));
    }
}

QVariant frmSuporte::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaSuporte& l = m_linhas[registro];
    switch (coluna) {
    case csNumero:
        return qlonglong(l.NumContrato);
    case csAnexo:
        return qlonglong(l.NumAnexo);
    case csSuporte:
        return rt::Trim(l.NomeSuporte);
    case csContratante:
        return rt::Trim(l.NomeFantasia);
    case csInstalacao:
        return rt::Trim(l.NomeInstalacao);
    default:
        return {};
    }
}

void frmSuporte::BuscaSuporte()
{
    const long idSuporte = cboSuporte->currentIndex() > 0 ? long(cboSuporte->currentData().toLongLong()) : 0;
    const bool lido = m_quadro->recarrega(
        cnLocal.get(), MontaBuscaSuporte(idSuporte), m_linhas,
        [](db::Recordset& rs) {
            auto campo = [&rs](int i) { return db::Field(QString(), rs.value(i)); };
            LinhaSuporte l;
            l.IDContrato = numeroOuZeroSuporte(campo(cspIdContrato));
            l.NumContrato = numeroOuZeroSuporte(campo(cspNumContrato));
            l.NumAnexo = numeroOuZeroSuporte(campo(cspNumAnexo));
            l.IDEmpresa = CampoLong(campo(cspIdEmpresa));
            const db::Field inst = campo(cspIdEmpresaInst);
            // No installation company (Null, or the column's default 0): the contracting one.
            l.IDEmpresaInst = inst.isNull() || CampoLong(inst) <= 0 ? l.IDEmpresa : CampoLong(inst);
            // The names are read with the row: a list (and its export) never shows a name as blank
            // because the company copy could not be read.
            l.NomeFantasia = NomeFantasiaDaLinha(l.IDEmpresa);
            const db::Field descricao = campo(cspDescricao);
            if (!descricao.isNull())
                l.Descricao = descricao.toString();
            const db::Field inicio = campo(cspDataInicio), fim = campo(cspDataFinal), rescisao = campo(cspDataRescisao);
            if (!inicio.isNull())
                l.DataLista = CampoData(inicio);
            if (!fim.isNull())
                l.DataFinal = CampoData(fim);
            l.DataRescisao = rescisao.isNull() ? dtaRescisaoAberta : CampoData(rescisao);
            l.Estado = kEstadoEmVigor;
            l.IDController = numeroOuZeroSuporte(campo(cspController));
            l.TipoContrato = int(CampoLong(campo(cspTipo)));
            l.IDEmpresaSuporte = CampoLong(campo(cspIdSuporte));
            l.NomeSuporte = NomeFantasiaDaLinha(l.IDEmpresaSuporte);
            l.NomeInstalacao = NomeFantasiaDaLinha(l.IDEmpresaInst);
            return l;
        },
        QStringLiteral("BuscaSuporte - Erro: "));
    m_quadro->lblTitulo->setText(lido ? QStringLiteral("Total de Pontos = ") + rt::Format(double(m_linhas.size()), u"#####0")
                                      : QString::fromUtf8("Suporte Técnico"));
}

void frmSuporte::GridEX1_DblClick()
{
    ListaGrid* g = m_quadro->GridEX1;
    const int registro = g->registroAtual();
    if (g->numeroRegistros() <= 0 || registro < 0 || registro >= m_linhas.size())
        return;
    const LinhaSuporte l = m_linhas[registro];
    // The list shows what the editor saved.
    if (AbreContrato(l.TipoContrato, l.NumContrato, l.NumAnexo))
        BuscaSuporte();
    g->view()->setFocus();
}
