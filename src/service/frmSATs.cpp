#include "service/frmSATs.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modGateways.h"
#include "service/modComentarios.h"
#include "service/modServicos.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSATs);

namespace {

const QString kEditorOS = QStringLiteral("frmOrdemServico");
const QString kEstatisticas = QStringLiteral("frmStatSATs");
const QString kTabelaServicos = QStringLiteral("QVR_SERVICOS");

enum ColunaSAT : int { csNumero = 0, csData, csCliente, csTipo, csStatus, csPrioridade, csObs };

long CampoLongSAT(const db::Field& f)
{
    return f.isNull() ? 0 : CampoLong(f);
}

} // namespace

frmSATs::frmSATs() : Form(QStringLiteral("frmSATs"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Ordens de Serviço"), QStringLiteral("SATS"));
    m_quadro->ButtonBar1->hide();

    frmSelecao = new QGroupBox(QString::fromUtf8("Critério de Seleção"), this);
    frmSelecao->setObjectName(QStringLiteral("frmSelecao"));
    txtNumero = NovaCaixaTexto(frmSelecao, QStringLiteral("txtNumero"), 10);
    cboEvento = new QComboBox(frmSelecao);
    cboEvento->setObjectName(QStringLiteral("cboEvento"));
    cboStatus = new QComboBox(frmSelecao);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboAutor = new QComboBox(frmSelecao);
    cboAutor->setObjectName(QStringLiteral("cboAutor"));
    chkOBS = new QCheckBox(QStringLiteral("Incluir OBS na busca"), frmSelecao);
    chkOBS->setObjectName(QStringLiteral("chkOBS"));
    cmdBuscaSATs = new QPushButton(QStringLiteral("Ok"), frmSelecao);
    cmdBuscaSATs->setObjectName(QStringLiteral("cmdBuscaSATs"));
    auto* sel = new QGridLayout(frmSelecao);
    sel->addWidget(new QLabel(QStringLiteral("Numero"), frmSelecao), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Tipo de Evento"), frmSelecao), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Status"), frmSelecao), 0, 2);
    sel->addWidget(new QLabel(QString::fromUtf8("Responsável"), frmSelecao), 0, 3);
    sel->addWidget(txtNumero, 1, 0);
    sel->addWidget(cboEvento, 1, 1);
    sel->addWidget(cboStatus, 1, 2);
    sel->addWidget(cboAutor, 1, 3);
    sel->addWidget(cmdBuscaSATs, 1, 4);
    sel->addWidget(chkOBS, 2, 0, 1, 3);
    sel->setColumnStretch(3, 1);

    frmEmpresa = new QGroupBox(QString::fromUtf8("Critério de Seleção"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    lblNomeEmpresa = new QLabel(frmEmpresa);
    lblNomeEmpresa->setObjectName(QStringLiteral("lblNomeEmpresa"));
    auto* emp = new QHBoxLayout(frmEmpresa);
    emp->addWidget(new QLabel(QStringLiteral("Empresa:"), frmEmpresa));
    emp->addWidget(lblNomeEmpresa, 1);
    frmEmpresa->hide();

    txtSolucao = new QPlainTextEdit(this);
    txtSolucao->setObjectName(QStringLiteral("txtSolucao"));
    txtSolucao->setReadOnly(true);
    txtSolucao->setMaximumHeight(TwipsParaPixels(1400));
    cmdIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    cmdIncluir->setObjectName(QStringLiteral("cmdIncluir"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    pctStats = new QToolButton(this);
    pctStats->setObjectName(QStringLiteral("pctStats"));
    pctStats->setToolTip(QString::fromUtf8("Estatísticas"));
    pctStats->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    pctStats->setIconSize(QSize(32, 32));
    pctStats->setAutoRaise(true);
    for (QPushButton* b : {cmdIncluir, cmdExcluir})
        b->setAutoDefault(false);

    ListaGrid* g = m_quadro->GridEX1;
    g->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_linhas.size())
            return {};
        const LinhaSAT& l = m_linhas.at(registro);
        switch (coluna) {
        case csNumero: return qlonglong(l.NUMERO);
        case csData: return l.DATA_EVENTO;
        case csCliente: return rt::Trim(l.cliente);
        case csTipo: return RetornaTipoEvento(l.TIPO_EVENTO);
        case csStatus: return RetornaStatus(l.STATUS);
        case csPrioridade: return l.PRIORIDADE;
        case csObs: return l.ultimoRelato;
        default: return {};
        }
    });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas.at(registro).ID_SAT)) : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->imgExcel);
    topo->addWidget(pctStats);
    topo->addWidget(m_quadro->lblTitulo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(txtSolucao, 1);
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(cmdIncluir);
    coluna->addWidget(cmdExcluir);
    coluna->addStretch();
    botoes->addLayout(coluna);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(frmSelecao);
    principal->addWidget(frmEmpresa);
    principal->addWidget(m_quadro->areaGrid(), 1);
    principal->addLayout(botoes);
    m_quadro->setRecarga([this] { BuscaSATs(); });

    connect(cmdBuscaSATs, &QPushButton::clicked, this, [this] {
        txtSolucao->clear();
        BuscaSATs();
    });
    connect(txtNumero, &QLineEdit::returnPressed, cmdBuscaSATs, &QPushButton::click);
    connect(cmdIncluir, &QPushButton::clicked, this, [this] { AbreEditor(0, long(m_idEmpresa)); });
    connect(cmdExcluir, &QPushButton::clicked, this, &frmSATs::cmdExcluir_Click);
    connect(pctStats, &QToolButton::clicked, this, [this] {
        if (Form* f = CarregaJanelaLivre(kEstatisticas))
            f->exec();
    });
    connect(g, &ListaGrid::linhaClicada, this, [this](int registro) {
        cmdExcluir->setEnabled(VerificaPermissaoGerente());
        MostraComentariosDaLinha(registro);
    });
    connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, g] {
        const int registro = g->registroAtual();
        if (registro >= 0) {
            m_quadro->setRegistroLembrado(registro);
            MostraComentariosDaLinha(registro);
        }
    });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) {
        AbreEditor(m_linhas.at(registro).ID_SAT, -1);
    });
}

void frmSATs::Form_Load()
{
    ConfiguraGridEXSATs();
    // A responsible missing from a list read in part would look like one without orders.
    if (!PreencheCboAutor(this, 1))
        MsgBox(QString::fromUtf8("Não foi possível ler os responsáveis no banco de dados: a lista de responsáveis está incompleta."),
               vbExclamation);
    PreencheCboStatus(this);
    PreencheCboEvento(this, true);
    const QString todos = QStringLiteral("-- Todos --");
    AdicionaItem(cboStatus, todos, -1);
    AdicionaItem(cboEvento, todos, -1);
    AdicionaItem(cboAutor, todos, 0);
    cboStatus->setCurrentIndex(0);
    cboEvento->setCurrentIndex(cboEvento->count() - 1);
    cboAutor->setCurrentIndex(cboAutor->count() - 1);
    m_ativadoUmaVez = false;
    m_quadro->ajustaJanela(11000, 8000);
}

void frmSATs::ConfiguraGridEXSATs()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        g->adicionaColuna(QStringLiteral("Numero"), QStringLiteral("NUMSAT"), 850,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"#####0"); }, Qt::AlignRight | Qt::AlignVCenter);
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAINICIO"), 2000,
                          [](const QVariant& v) { return rt::Trim(rt::Format(v.toDateTime(), u"dd/mm/yyyy hh:nn")); });
        g->adicionaColuna(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 2980);
        g->adicionaColuna(QStringLiteral("Tipo"), QStringLiteral("TIPO"), 2000);
        g->adicionaColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), 1400);
        g->adicionaColuna(QStringLiteral("PR"), QStringLiteral("PRIORIDADE"), 350);
        g->adicionaColuna(QString::fromUtf8("Último relato"), QStringLiteral("OBS"), 9000);
    } catch (const std::exception& e) {
        quadro::GravaFalha(QStringLiteral("ConfiguraGridEXSATs - Erro: "), e);
    }
}

void frmSATs::Form_Activate()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
    // The editor arrives with its own work; until it is there nothing can be added.
    cmdIncluir->setEnabled(lngIDUsuario > 0 && Forms::exists(kEditorOS));
    pctStats->setEnabled(Forms::exists(kEstatisticas));
    const bool modoEmpresa = m_idEmpresa > 0;
    frmSelecao->setVisible(!modoEmpresa);
    frmEmpresa->setVisible(modoEmpresa);
    if (modoEmpresa) {
        bool leuNome = true;
        const QString nome = RetornaNomeEmpresa(long(m_idEmpresa), &leuNome);
        lblNomeEmpresa->setText(ComoLido(leuNome, nome));
    }
    if (m_ativadoUmaVez || modoEmpresa)
        BuscaSATs();
    else
        m_ativadoUmaVez = true;
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

QString frmSATs::RetornaTipoEvento(int codigo)
{
    const QString t = TextoEventoOS(codigo);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString frmSATs::RetornaStatus(int codigo)
{
    switch (codigo) {
    case soPendenciaQuorvane: return QStringLiteral("Pendencia Quorvane");
    case soPendenciaCliente: return QStringLiteral("Pendencia Cliente");
    case soAtendido: return QStringLiteral("Atendido");
    case soPendenciaSuporte: return QStringLiteral("Pendencia Suporte");
    default: return QStringLiteral(" ");
    }
}

QString frmSATs::MontaBuscaSATs(double numero, int evento, int status, long responsavel, long empresa)
{
    QString sql = QStringLiteral("SELECT ID_SAT, NUMERO, ID_EMPRESA, ") +
                  QStringLiteral(" DATA_EVENTO, TIPO_EVENTO, ID_PRODUTO, STATUS, ") +
                  QStringLiteral(" VALOR, PRIORIDADE FROM QVR_SERVICOS ");
    if (numero > 0) {
        sql += QStringLiteral(" WHERE (NUMERO = ") + FormatNumSQL(numero) + QStringLiteral(") ");
    } else {
        sql += evento < 0 ? QStringLiteral(" WHERE (TIPO_EVENTO > -1 ) ")
                          : QStringLiteral(" WHERE (TIPO_EVENTO = ") + QString::number(evento) + QStringLiteral(") ");
        if (empresa <= 0 && status >= 0)
            sql += QStringLiteral(" AND (STATUS = ") + QString::number(status) + QStringLiteral(") ");
        if (empresa > 0)
            sql += QStringLiteral(" AND (ID_EMPRESA = ") + QString::number(empresa) + QStringLiteral(") ");
        if (responsavel > 0)
            sql += QStringLiteral(" AND (ID_RESPONSAVEL = ") + QString::number(responsavel) + QStringLiteral(") ");
    }
    return sql + QStringLiteral(" ORDER BY DATA_EVENTO ");
}

void frmSATs::BuscaSATs()
{
    // One search at a time: a second start while a search runs is ignored.
    if (m_buscando)
        return;
    m_buscando = true;
    // The number as users write it ("1.500" groups thousands, "1,5" has decimals and is no order's
    // number); a text that is no number searches by its leading digits ("12abc").
    const std::optional<double> numeroLido = LeNumeroDigitado(txtNumero->text());
    const double numeroDigitado = numeroLido ? *numeroLido : rt::Val(txtNumero->text());
    const double numero = numeroDigitado >= 1 && numeroDigitado < 2147483648.0 ? numeroDigitado : 0;
    const int evento = cboEvento->currentIndex() == cboEvento->count() - 1 ? -1 : cboEvento->currentIndex();
    const int status = cboStatus->currentIndex() == cboStatus->count() - 1 ? -1 : cboStatus->currentIndex();
    long responsavel = 0;
    if (cboAutor->currentIndex() >= 0 && cboAutor->currentIndex() != cboAutor->count() - 1)
        responsavel = long(cboAutor->currentData().toLongLong());
    const QString sql = MontaBuscaSATs(numero, evento, status, responsavel, long(m_idEmpresa));

    // The newest comment of every order, read once for the whole list: the list and its comments are
    // one read, shown whole or not at all.
    QHash<long, QString> relatos;
    double soma = 0;
    const bool lido = m_quadro->recarregaCom(
        m_linhas,
        [&] {
            if (chkOBS->isChecked()) {
                const auto comentarios = quadro::LeLinhas<QPair<long, QString>>(
                    cnLocal.get(),
                    QStringLiteral("SELECT IDTABELA, DATA, USUARIO, TEXTO FROM QVR_COMENTARIOS WHERE TABELA=") +
                        SqlQuote(kTabelaServicos) + QStringLiteral(" ORDER BY IDTABELA, DATA DESC"),
                    [](db::Recordset& rs) {
                        return qMakePair(long(rs.field(0).toLong()),
                                         rt::Format(rs.field(1).toDateTime(), u"dd/mm/yy hh:nn") + QStringLiteral(" ") +
                                             rt::Trim(rs.field(2).toString()) + QStringLiteral(": ") +
                                             rt::Trim(rs.field(3).toString()));
                    });
                for (const auto& c : comentarios)
                    if (!relatos.contains(c.first))
                        relatos.insert(c.first, c.second);
            }
            return quadro::LeLinhas<LinhaSAT>(cnLocal.get(), sql, [&](db::Recordset& rs) {
                LinhaSAT l;
                l.ID_SAT = CampoLong(rs.field(0));
                l.NUMERO = CampoLongSAT(rs.field(1));
                l.ID_EMPRESA = CampoLongSAT(rs.field(2));
                l.DATA_EVENTO = rs.field(3).toDateTime();
                l.TIPO_EVENTO = int(rs.field(4).toLong());
                l.ID_PRODUTO = CampoLongSAT(rs.field(5));
                l.STATUS = int(rs.field(6).toLong());
                l.VALOR = rs.field(7).toDouble();
                l.PRIORIDADE = int(rs.field(8).toLong());
                l.cliente = NomeFantasiaDaLinha(l.ID_EMPRESA);
                l.ultimoRelato = relatos.value(l.ID_SAT);
                soma = ArredondaCentavos(soma + l.VALOR);
                return l;
            });
        },
        QStringLiteral("BuscaSATs - Erro: "));
    // A failed search shows no list, and the title no count.
    if (!lido)
        m_quadro->lblTitulo->setText(QString::fromUtf8("Ordens de Serviço"));
    if (lido) {
        QString titulo = QString::fromUtf8("Ordens de Serviço (") + QString::number(m_linhas.size()) + QStringLiteral(")");
        if (!bolModoDiscreto)
            titulo += QStringLiteral(" - R$ ") + rt::Format(soma, u"###,###,##0.00");
        m_quadro->lblTitulo->setText(titulo);
        if (cmdIncluir->isEnabled())
            cmdIncluir->setFocus();
    }
    m_buscando = false;
}

void frmSATs::MostraComentariosDaLinha(int registro)
{
    if (registro < 0 || registro >= m_linhas.size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MostraComentarios(txtSolucao, kTabelaServicos, m_linhas.at(registro).ID_SAT);
    QApplication::restoreOverrideCursor();
}

void frmSATs::AbreEditor(long idSat, long idEmpresa)
{
    Form* f = CarregaJanelaLivre(kEditorOS);
    if (!f)
        return;
    f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(idSat));
    if (idEmpresa >= 0)
        f->setProperty("lngIDEmpresaSAT", QVariant::fromValue<qlonglong>(idEmpresa));
    f->exec();
}

void frmSATs::cmdExcluir_Click()
{
    const int registro = m_quadro->registroLembradoListado();
    if (registro < 0)
        return;
    const LinhaSAT l = m_linhas.at(registro);
    if (MsgBox(QString::fromUtf8("Deseja excluir Ordem de Serviço n. ") + rt::Format(double(l.NUMERO), u"#####0") +
                   QStringLiteral(" ?"),
               vbQuestion + vbYesNo) != vbYes)
        return;
    // The order goes and its gateways are free again, as one: the portal's share is owed in the
    // deletion's transaction (a portal that is down gets it through the queue).
    bool excluiu = false;
    bool jaExcluida = false;
    {
        PortalDaAcao portal(PortalDaAcao::Recusa::Fila);
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Transaction tx(c);
            long long excluidas = 0;
            if (!ExecutaSQL(c, QStringLiteral("DELETE FROM QVR_SERVICOS ") + QStringLiteral(" WHERE ID_SAT=") + QString::number(l.ID_SAT),
                            nullptr, &excluidas)) {
                GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: ") + c.errors().join(QLatin1Char(' ')));
            } else if (excluidas == 0) {
                // An order another workstation deleted since the list was read: its gateways went with
                // that deletion (or were taken by another order since), so they are left as they stand.
                jaExcluida = true;
            } else if (portal.deve(QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=0 ") + QStringLiteral(" WHERE ID_SAT=")
                                   + QString::number(l.ID_SAT))) {
                tx.commit();
                excluiu = true;
            } else {
                GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: ") + c.errors().join(QLatin1Char(' ')));
            }
        } catch (const std::exception& e) {
            GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
        }
        if (excluiu)
            portal.envia();
    }
    if (jaExcluida) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Serviço foi excluída"), QString::fromUtf8("nada foi excluído")),
               vbExclamation);
        Form_Activate();
        return;
    }
    if (!excluiu) {
        MsgBox(QString::fromUtf8("A Ordem de Serviço não foi excluída."), vbCritical);
        return;
    }
    Form_Activate();
}
