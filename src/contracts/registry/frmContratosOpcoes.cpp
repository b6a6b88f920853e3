#include "contracts/registry/frmContratosOpcoes.h"

#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

REGISTRA_FORM(frmContratosOpcoes);

namespace {
const QString kNomeFormOpcoes = QStringLiteral("frmContratosOpcoes");
}

frmContratosOpcoes::frmContratosOpcoes() : Form(kNomeFormOpcoes)
{
    setWindowTitle(QString::fromUtf8("Seleção de contrato"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label8 = new QLabel(QString::fromUtf8("Contratos Disponíveis"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont f = Label8->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    Label8->setFont(f);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label8);
    l->addWidget(GridEX1, 1);
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { escolhe(); });
}

void frmContratosOpcoes::RecebeEmpresa(long IdEmpresaContratos) { m_idEmpresa = IdEmpresaContratos; }

void frmContratosOpcoes::Form_Load()
{
    NumContratoEscolhido = 0;
    ConfiguraGridEXContratos();
    resize(520, 300);
    CentralizaForm(this);
}

int frmContratosOpcoes::exec()
{
    // Every showing starts without a choice: only a row picked in this showing counts.
    NumContratoEscolhido = 0;
    Form_Activate();
    return Form::exec();
}

void frmContratosOpcoes::Form_Activate() { BuscaContratosDisponiveis(m_idEmpresa); }

void frmContratosOpcoes::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        NumContratoEscolhido = 0;
        unload();
        return;
    }
    Form::keyPressEvent(e);
}

void frmContratosOpcoes::closeEvent(QCloseEvent* e)
{
    // Closed without a choice: nothing is created under any contract.
    NumContratoEscolhido = 0;
    Form::closeEvent(e);
}

void frmContratosOpcoes::ConfiguraGridEXContratos()
{
    try {
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QString::fromUtf8("Número"), QStringLiteral("NOME"), 1020, {}, Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QString::fromUtf8("Início"), QStringLiteral("DATA"), 2040);
        GridEX1->adicionaColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCR"), 3980);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
            if (registro < 0 || registro >= m_linhas.size())
                return {};
            const QVariant v = m_linhas[registro].value(coluna);
            if (coluna == 1)
                return v;   // a date, shown dd/mm/yyyy
            if (coluna == 0)
                return v.toLongLong();
            return v.toString().trimmed();
        });
    } catch (const std::exception& e) {
        GravaLog(kNomeFormOpcoes + QStringLiteral("ConfiguraGridEXContratos - ") + DescricaoErro(e));
    }
}

void frmContratosOpcoes::BuscaContratosDisponiveis(long idEmpresa)
{
    if (idEmpresa <= 0)
        return;
    const QDateTime momento = rt::Now();
    const QString agora = FormatDateSQL(momento, intTipoBanco, true);
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(
            QStringLiteral("SELECT NUM_CONTRATO_CONT, DATA_INICIO_CONT, ") + QStringLiteral(" DESCRICAO_CONT, INDICE_REAJUSTE_CONT, ")
            + QStringLiteral(" FREQUENCIA_REAJUSTE_CONT, MODELO_CONTRATO ") + QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT>0 ")
            + QStringLiteral(" AND NUM_ANEXO_CONT=0 AND TIPO_CONTRATO=1") + QStringLiteral(" AND DATA_INICIO_CONT<") + agora
            // A franchise whose rescission was never filled in (Null, or the empty date) has none.
            + QStringLiteral(" AND ") + CondicaoContratoEmVigor(momento) + QStringLiteral(" AND IDEMPRESA_CONT=")
            + QString::number(idEmpresa));
        auto linhas = rs->getRows();
        rs->close();
        // No current franchise is an answer: the ones listed before are no choice any more.
        m_linhas = std::move(linhas);
        GridEX1->setNumeroRegistros(int(m_linhas.size()));
        GridEX1->recarrega();
    } catch (const std::exception& e) {
        m_linhas.clear();
        GridEX1->falhaLeitura(QStringLiteral("BuscaReajusteContrato - Erro: ") + DescricaoErro(e));
    }
}

long frmContratosOpcoes::numeroDaLinhaAtual() const
{
    const int reg = GridEX1->registroAtual();
    return reg >= 0 && reg < m_linhas.size() ? static_cast<long>(m_linhas[reg].value(0).toLongLong()) : 0;
}

void frmContratosOpcoes::escolhe()
{
    NumContratoEscolhido = numeroDaLinhaAtual();
    if (NumContratoEscolhido > 0)
        hide();
}

void BuscaReajusteContrato(long numContrato, short& indice, short& frequencia, long& idContato, bool* consultou)
{
    Consultou(consultou);
    indice = -1;
    frequencia = -1;
    if (numContrato <= 0)
        return;
    const QString textoLog = QStringLiteral("BuscaReajusteContrato - Erro: ");
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                                               QStringLiteral("SELECT INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, ") + QStringLiteral(" ID_PESSOA_CONTATO FROM QVR_CONTRATOS ")
                                                   + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato)
                                                   + QStringLiteral(" AND TIPO_CONTRATO=1 AND NUM_ANEXO_CONT=0"),
                                               textoLog, [&](db::Recordset& rs) {
                                                   if (!rs.field(0).isNull())
                                                       indice = CampoInt(rs.field(0));
                                                   if (!rs.field(1).isNull())
                                                       frequencia = CampoInt(rs.field(1));
                                                   // A contract stored without a contact has none: the caller's contact,
                                                   // perhaps another contract's, is not kept.
                                                   idContato = NuloRegistrado(rs.field(2), textoLog) ? 0 : CampoLong(rs.field(2));
                                               }));
}
