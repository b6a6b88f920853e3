#include "portal/gateways/frmGwOffLineByGroup.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/db/Command.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/grid/QuadroLista.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QStackedWidget>
#include <QVBoxLayout>

REGISTRA_FORM(frmGwOffLineByGroup);

namespace {

const QString kNomeGwOff = QStringLiteral("frmGwOffLineByGroup");

// Twips of the grid's columns: 15 % and 78 % (plus 5) of the grid's width at design.
constexpr int kLarguraGridGwOff = 9000;

} // namespace

frmGwOffLineByGroup::frmGwOffLineByGroup() : Form(kNomeGwOff)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Gateway Off-line"), QStringLiteral("GWOFF"));
    m_quadro->ButtonBar1->hide();
    m_quadro->GridEX1->setObjectName(QStringLiteral("GridEX2"));
    cmbOperator = new QComboBox(this);
    cmbOperator->setObjectName(QStringLiteral("cmbOperator"));
    cmbOperator->setEditable(false);
    cmbOperator->setMinimumWidth(260);
    btnSearch = new QPushButton(QStringLiteral("Consultar"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setDefault(true);
    lblMesage = new QLabel(this);
    lblMesage->setObjectName(QStringLiteral("lblMesage"));
    QFont titulo = lblMesage->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    lblMesage->setFont(titulo);
    lblMesage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->lblTitulo, 1);
    topo->addWidget(m_quadro->imgExcel);
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Operador:"), this));
    escolha->addWidget(cmbOperator, 1);
    escolha->addWidget(btnSearch);
    escolha->addWidget(lblMesage, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(escolha);
    principal->addWidget(m_quadro->areaGrid(), 1);

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    // The list keeps the procedure's order: a header click does not sort it.
    m_quadro->GridEX1->view()->horizontalHeader()->setSectionsClickable(false);
}

void frmGwOffLineByGroup::Form_Load()
{
    ListaGrid* g = m_quadro->GridEX1;
    g->setNumeroRegistros(0);
    lblMesage->clear();
    bool falhou = false;
    QString erro;
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        db::Command cmd(*cnWeb, QStringLiteral("dbo.PR_OPERATOR_LIST"));
        auto rs = cmd.execute();
        if (!rs)
            throw db::DbError(cnWeb->errors().isEmpty() ? QStringLiteral("PR_OPERATOR_LIST") : cnWeb->errors().constLast());
        for (; !rs->eof(); rs->moveNext())
            // Group ids are whole 32-bit numbers.
            AdicionaItem(cmbOperator, rs->value(0).toString().trimmed().toUpper(), QVariant(qint32(rs->value(1).toLongLong())));
        rs->close();
    } catch (const std::exception& e) {
        falhou = true;
        erro = quadro::Descricao(e);
        GravaLog(kNomeGwOff + QStringLiteral(".Form_Load - Erro: ") + erro);
    }
    if (falhou || cmbOperator->count() == 0) {
        MsgBox(falhou ? QString::fromUtf8("Não foi possível ler a lista de operadores.\n") + erro
                      : QString::fromUtf8("Não há operadores cadastrados."),
               vbExclamation | vbOKOnly, QStringLiteral("Gateway Off-line"));
        // Nothing to consult: the window closes (and is not shown by its opener).
        m_semOperadores = true;
        unload();
        return;
    }
    cmbOperator->setCurrentIndex(0);

    g->limpaColunas();
    g->adicionaColuna(QStringLiteral("Id. Controller"), QStringLiteral("ControllerId"), kLarguraGridGwOff * 15 / 100, {},
                      Qt::AlignRight | Qt::AlignVCenter);
    g->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("Name"), kLarguraGridGwOff * 78 / 100 + 5);
    // Both columns hold text for the export and the display, as the procedure gives them.
    g->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_linhas.size() || col < 0 || col > 1)
            return {};
        return m_linhas[reg].value(col).toString();
    });
    m_quadro->ajustaJanela(kLarguraGridGwOff + 600, 6000);
}

void frmGwOffLineByGroup::setVisible(bool visible)
{
    if (visible && m_semOperadores)
        return;
    Form::setVisible(visible);
}

QVector<frmGwOffLineByGroup::Linha> frmGwOffLineByGroup::GetGwOffLineByGroup(qint32 grupo)
{
    QVector<Linha> linhas;
    db::Connection& c = ConexaoAberta(cnWeb);
    const int tempoAnterior = c.commandTimeout();
    c.setCommandTimeout(60);
    try {
        c.clearErrors();
        db::Command cmd(c, QStringLiteral("dbo.PR_GW_OFFLINE_BY_GROUP"));
        cmd.setCommandTimeout(90);
        cmd.addParameter(QStringLiteral("group_id"), db::ParamDirection::Input, QVariant(grupo));
        auto rs = cmd.execute();
        if (!rs)
            throw db::DbError(c.errors().isEmpty() ? QStringLiteral("PR_GW_OFFLINE_BY_GROUP") : c.errors().constLast());
        for (; !rs->eof(); rs->moveNext())
            linhas.append({rs->value(0), rs->value(1)});
        rs->close();
    } catch (...) {
        c.setCommandTimeout(tempoAnterior);
        throw;
    }
    c.setCommandTimeout(tempoAnterior);
    // The procedure's empty answer is logged as the old row fetch reported it; it is an answer.
    if (linhas.isEmpty())
        GravaLog(kNomeGwOff + QStringLiteral(".GetGwOffLineByGroup - Erro: ") +
                 QString::fromUtf8("nenhum gateway fora do ar no grupo ") + QString::number(grupo));
    return linhas;
}

void frmGwOffLineByGroup::btnSearch_Click()
{
    CursorAmpulheta ampulheta;
    ListaGrid* g = m_quadro->GridEX1;
    g->setNumeroRegistros(0);
    lblMesage->setText(QStringLiteral("Aguarde..."));
    lblMesage->repaint();
    BombeiaEventos(1, QEventLoop::ExcludeUserInputEvents);
    const qint32 grupo = cmbOperator->currentIndex() >= 0 ? cmbOperator->currentData().toInt() : 0;
    // A search that failed counts nothing: no "0" that would read as an operator without gateways off line.
    const bool lido = g->preenche(m_linhas, [&] { return GetGwOffLineByGroup(grupo); },
                                  kNomeGwOff + QStringLiteral(".GetGwOffLineByGroup - Erro: "));
    lblMesage->setText(lido ? QStringLiteral("Total de Registros: ") + QString::number(m_linhas.size()) : QString());
}
