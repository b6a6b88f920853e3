#include "portal/gateways/frmTrocaCadastroGW.h"
#include "core/app/modRegravacao.h"

#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"
#include "portal/services/modOcorrencias.h"
#include "shell/modDireitos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmTrocaCadastroGW);

namespace {

const QString kNomeTrocaCadastro = QStringLiteral("frmTrocaCadastroGW");

// ID_CONTRATO of a gateway in `id` (0 when it holds none); false when the portal no longer has the gateway.
bool contratoDoGateway(db::Connection& web, long idController, long& id)
{
    auto rs = web.openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") +
                                QString::number(idController));
    const bool existe = !rs->eof();
    id = !existe || rs->field(0).isNull() ? 0 : CampoLong(rs->field(0));
    rs->close();
    return existe;
}

// Both gateways' portal links exchanged in one statement, only while both still name the contracts
// they named when the exchange was read (a Null link reads as 0).
QString trocaNoPortal(long gw1, long antes1, long paraGw1, long gw2, long antes2, long paraGw2)
{
    const QString g1 = QString::number(gw1), g2 = QString::number(gw2);
    return QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=CASE WHEN CONTROLLERID=") + g1 + QStringLiteral(" THEN ")
        + QString::number(paraGw1) + QStringLiteral(" ELSE ") + QString::number(paraGw2) + QStringLiteral(" END WHERE CONTROLLERID IN (")
        + g1 + QStringLiteral(", ") + g2 + QStringLiteral(") AND (SELECT COUNT(*) FROM CONTROLLERS WHERE (CONTROLLERID=") + g1
        + QStringLiteral(" AND ISNULL(ID_CONTRATO, 0)=") + QString::number(antes1) + QStringLiteral(") OR (CONTROLLERID=") + g2
        + QStringLiteral(" AND ISNULL(ID_CONTRATO, 0)=") + QString::number(antes2) + QStringLiteral("))=")
        + (gw1 == gw2 ? QStringLiteral("1") : QStringLiteral("2"));
}

// An occurrence owed when there is one to record (a serial number of 0 records none).
bool devePortalSeHouver(PortalDaAcao& portal, const QString& sql)
{
    return sql.isEmpty() || portal.deve(sql);
}

// A contract is offered while it is not rescinded: a rescission date not yet past, or none (then it
// counts as open until the next new year). 01/01/1900 is how a contract without a rescission date is
// stored where the date box was left empty: it is no rescission.
bool contratoEmVigor(const db::Field& rescisao, const QDateTime& agora)
{
    const bool semData = rescisao.isNull() || CampoData(rescisao) <= DataNaoDefinida();
    const QDateTime limite = semData ? rt::DataHora(QDate(agora.date().year() + 1, 1, 1)) : CampoData(rescisao);
    return limite >= agora;
}

QString nomeDoContrato(long idContrato) { return QStringLiteral("contrato") + QString::number(idContrato); }

QString vinculoContrato(long idController, long idContrato)
{
    return QStringLiteral("UPDATE QVR_CONTRATOS  SET CONTROLLERID=") + QString::number(idController) +
           QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato);
}

} // namespace

frmTrocaCadastroGW::frmTrocaCadastroGW() : Form(kNomeTrocaCadastro)
{
    setWindowTitle(QString::fromUtf8("Gateways Disponíveis"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    auto* banner = new QLabel(QStringLiteral("Troca de Gateways"), this);
    QFont fb = banner->font();
    fb.setPointSizeF(fb.pointSizeF() * 1.4);
    fb.setBold(true);
    banner->setFont(fb);
    imgExcel = NovoBotaoPlanilha(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(banner, 1);
    topo->addWidget(imgExcel);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setFechaComEsc(true);
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= m_contratos.size())
            return {};
        const ContratoGateway& c = m_contratos[registro];
        switch (coluna) {
        case 0: return qlonglong(c.IdController);
        case 1: return c.NomeController.trimmed();
        default: return c.Descricao;
        }
    });

    auto* frame = new QGroupBox(QStringLiteral("Gateways a serem trocados"), this);
    lblGW1 = new QLabel(frame);
    lblGW1->setObjectName(QStringLiteral("lblGW1"));
    lblGW2 = new QLabel(frame);
    lblGW2->setObjectName(QStringLiteral("lblGW2"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("1:"), frame), 0, 0);
    g->addWidget(lblGW1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("2:"), frame), 1, 0);
    g->addWidget(lblGW2, 1, 1);
    g->setColumnStretch(1, 1);
    cmdSalvar = new QPushButton(QStringLiteral("&Trocar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(frame, 1);
    baixo->addWidget(cmdSalvar, 0, Qt::AlignBottom);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(baixo);
    resize(TwipsParaPixels(1500 + 2790 + 2900) + 60, 420);

    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) { Escolhe(registro); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("CADASTRO_GW")); });
}

void frmTrocaCadastroGW::Form_Load()
{
    ConfiguraGridEXPontosMed();
    m_escolhidos = 0;
    lblGW1->clear();
    lblGW2->clear();
    cmdSalvar->setEnabled(false);
    CentralizaForm(this);
}

void frmTrocaCadastroGW::ConfiguraGridEXPontosMed()
{
    GridEX1->setNumeroRegistros(0);
    GridEX1->limpaColunas();
    GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMCONT"), 1500,
                            [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                            Qt::AlignRight | Qt::AlignVCenter);
    GridEX1->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("NOME"), 2790);
    GridEX1->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("DESCCONT"), 2900);
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
}

void frmTrocaCadastroGW::Form_Activate() { BuscaControllers(); }

void frmTrocaCadastroGW::BuscaControllers()
{
    QVector<ContratoGateway> lidos;
    const QDateTime agora = rt::Now();
    m_linhas.limpa();
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!cnLocal)
                throw db::DbError(QString::fromUtf8("sem conexão com o banco de dados"), db::errObjectClosed);
            auto rs = cnLocal->openRecordset(
                QStringLiteral("SELECT ID_CONTRATO, CONTROLLERID, DESCRICAO_CONT,  DATA_INICIO_CONT, DATA_FINAL_CONT, "
                               "DATA_RESCISAO_CONT, IDEMPRESA_CONT  FROM QVR_CONTRATOS  WHERE (IDEMPRESA_CONT=") +
                QString::number(IDEmpresa) + QStringLiteral(")  ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT"));
            for (; !rs->eof(); rs->moveNext()) {
                const db::Field gw = rs->field(1);
                if (gw.isNull() || CampoLong(gw) == 0)
                    continue;
                if (!contratoEmVigor(rs->field(5), agora))
                    continue;
                ContratoGateway c;
                c.IdController = CampoLong(gw);
                c.IdContrato = CampoLong(rs->field(0));
                // The exchange works from the contract as listed: its gateway, company and rescission.
                m_linhas.guarda(nomeDoContrato(c.IdContrato), QStringLiteral("QVR_CONTRATOS"),
                                QStringLiteral("ID_CONTRATO=") + QString::number(c.IdContrato), *rs,
                                {QStringLiteral("CONTROLLERID"), QStringLiteral("IDEMPRESA_CONT"), QStringLiteral("DATA_RESCISAO_CONT")});
                c.Descricao = rs->field(2).isNull() ? QString() : rs->field(2).toString();
                // A gateway whose name could not be read is no nameless gateway: the list fails whole, is
                // emptied and told, and exports nothing.
                bool leuNome = true;
                c.NomeController = RetornaControllerName(c.IdController, &leuNome);
                if (!leuNome)
                    throw ErroConversao(QString::fromUtf8("nome do gateway %1 não lido").arg(c.IdController));
                lidos.append(c);
            }
            m_contratos = std::move(lidos);
            GridEX1->setNumeroRegistros(int(m_contratos.size()));
        },
        [&](const std::exception& e) -> QString {
            // The contracts of an earlier reading never stay to be chosen for a swap.
            m_contratos.clear();
            m_linhas.limpa();
            const QString falha = kNomeTrocaCadastro + QStringLiteral(".BuscaControllers - Erro: ") + DescricaoErro(e);
            if (cnWeb)
                VerificaErroConexao(cnWeb.get(), this);
            return falha;
        });
}

void frmTrocaCadastroGW::Escolhe(int registro)
{
    if (registro < 0 || registro >= m_contratos.size())
        return;
    const ContratoGateway& c = m_contratos[registro];
    const QString texto = c.NomeController + QStringLiteral(" - ") + c.Descricao;
    // One contract cannot be both sides of the exchange.
    const long outro = m_escolhidos == 1 ? m_idContrato1 : m_escolhidos == 2 ? m_idContrato2 : 0;
    if (m_escolhidos > 0 && c.IdContrato == outro) {
        MsgBox(QString::fromUtf8("Este contrato já foi escolhido: escolha outro."), vbExclamation);
        return;
    }
    if (m_escolhidos == 0) {
        m_idController1 = c.IdController;
        m_idContrato1 = c.IdContrato;
        lblGW1->setText(texto);
        m_escolhidos = 1;
    } else {
        if (m_escolhidos == 2) {
            m_idController1 = m_idController2;
            m_idContrato1 = m_idContrato2;
            lblGW1->setText(lblGW2->text());
        }
        m_idController2 = c.IdController;
        m_idContrato2 = c.IdContrato;
        lblGW2->setText(texto);
        m_escolhidos = 2;
    }
    cmdSalvar->setEnabled(m_escolhidos == 2);
}

bool frmTrocaCadastroGW::cmdSalvar_Click()
{
    if (m_escolhidos != 2 || m_idContrato1 == m_idContrato2)
        return false;
    if (MsgBox(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), vbYesNo) != vbYes)
        return false;
    // The company's contracts window offers this window to rights 9 and 11; the exchange asks the same.
    if (!VerificaDireito(dirCadastroGateways) && !VerificaDireito(dirDemonstracoes)) {
        MsgBox(QString::fromUtf8("Você não tem permissão para trocar os gateways dos contratos."), vbExclamation);
        return false;
    }
    const QString prefixo = kNomeTrocaCadastro + QStringLiteral(".cmdSalvar - Erro: ");
    const long gw1 = m_idController1, gw2 = m_idController2, c1 = m_idContrato1, c2 = m_idContrato2;
    const auto recomeca = [this](const QString& oQue) {
        MsgBox(AvisoOutroUsuario(oQue, QString::fromUtf8("nada foi trocado")), vbExclamation);
        m_escolhidos = 0;
        lblGW1->clear();
        lblGW2->clear();
        cmdSalvar->setEnabled(false);
        BuscaControllers();
    };

    // One action in both databases: the two contracts' links in the business transaction, and what
    // the portal is owed - both gateways' links in one statement, then the two occurrences - noted in
    // it and taken by the portal right after it commits (PortalDaAcao). The portal's links move only
    // while the portal still shows them as read here, so a replay after a crash never carries a
    // gateway that has since gone to another contract.
    bool gravou = false;
    QString mudou, erro;
    // What could not be read in the portal, in the user's words: nothing is exchanged then.
    QString naoLido;
    {
        PortalDaAcao portal;
        try {
            if (!cnLocal)
                throw db::DbError(QString::fromUtf8("sem conexão com o banco de dados"), db::errObjectClosed);
            db::Transaction t(*cnLocal);
            const QDateTime agora = rt::Now();
            // The pair as the user saw it, read again and held until the exchange is written: each
            // contract still there, holding its gateway, of this company and not rescinded. After
            // another workstation's exchange or change, or with a contract deleted, nothing is
            // exchanged anywhere.
            for (const long contrato : {c1, c2}) {
                const ReleituraLinhas r = m_linhas.rele(*cnLocal, nomeDoContrato(contrato),
                                                        {QStringLiteral("CONTROLLERID"), QStringLiteral("IDEMPRESA_CONT")});
                if (r.estado == ReleituraLinhas::Estado::Excluida)
                    mudou = QString::fromUtf8("Um dos contratos escolhidos foi excluído");
                else if (r.mudadas.contains(QStringLiteral("CONTROLLERID")))
                    mudou = QString::fromUtf8("Os gateways dos contratos escolhidos foram trocados");
                else if (!r.igual())
                    mudou = QString::fromUtf8("Um dos contratos escolhidos passou para outra empresa");
                else if (!contratoEmVigor(db::Field(QStringLiteral("DATA_RESCISAO_CONT"), r.valor(QStringLiteral("DATA_RESCISAO_CONT"))), agora))
                    mudou = QString::fromUtf8("Um dos contratos escolhidos foi rescindido");
                if (!mudou.isEmpty())
                    break;
            }
            // The gateways as the portal holds them once the pair is held: their serial numbers (the
            // exchange's occurrences are keyed by them: without them nothing is exchanged) and their
            // links, to move them only from there. A gateway the portal no longer has cannot take the
            // other's contract there, so neither contract takes the other's gateway.
            long serial1 = 0, serial2 = 0, antes1 = 0, antes2 = 0;
            if (mudou.isEmpty()) {
                bool leu1 = true, leu2 = true;
                serial1 = RetornaSerialNumber(gw1, &leu1);
                serial2 = RetornaSerialNumber(gw2, &leu2);
                if (!leu1 || !leu2)
                    naoLido = QString::fromUtf8("Não foi possível ler no portal o número de série dos gateways: nada foi alterado.");
            }
            if (mudou.isEmpty() && naoLido.isEmpty()) {
                try {
                    db::Connection& web = ConexaoAberta(cnWeb);
                    const bool tem1 = contratoDoGateway(web, gw1, antes1);
                    const bool tem2 = contratoDoGateway(web, gw2, antes2);
                    if (!tem1 || !tem2)
                        mudou = QString::fromUtf8("Um dos gateways escolhidos foi excluído do portal");
                } catch (const std::exception& e) {
                    GravaLog(prefixo + DescricaoErro(e));
                    naoLido = QString::fromUtf8("Não foi possível trocar os gateways no servidor: nada foi alterado.\r") + DescricaoErro(e);
                }
            }
            // Each contract takes the other's gateway only over its own, as it was checked above.
            const bool contratos = mudou.isEmpty() && naoLido.isEmpty() &&
                ExecutaGuardado(*cnLocal, vinculoContrato(gw2, c1) + QStringLiteral(" AND CONTROLLERID=") + QString::number(gw1)) == 1
                && ExecutaGuardado(*cnLocal, vinculoContrato(gw1, c2) + QStringLiteral(" AND CONTROLLERID=") + QString::number(gw2)) == 1;
            if (!contratos && mudou.isEmpty() && naoLido.isEmpty())
                erro = QString::fromUtf8("um dos contratos mudou durante a troca");
            gravou = contratos && portal.deve(trocaNoPortal(gw1, antes1, c2, gw2, antes2, c1))
                && devePortalSeHouver(portal, ComandoOcorrenciaGW(coTrocaRegistro, agora, serial1, IDEmpresa, serial2, 0, QString()))
                && devePortalSeHouver(portal, ComandoOcorrenciaGW(coTrocaRegistro, agora, serial2, IDEmpresa, serial1, 0, QString()));
            if (gravou)
                t.commit();
        } catch (const std::exception& e) {
            gravou = false;
            erro = DescricaoErro(e);
        }
        if (gravou)
            portal.envia();
    }
    if (!naoLido.isEmpty()) {
        MsgBox(naoLido, vbCritical);
        return false;
    }
    if (!mudou.isEmpty()) {
        recomeca(mudou);
        return false;
    }
    if (!gravou) {
        GravaLog(prefixo + erro);
        MsgBox(QString::fromUtf8("A troca não pôde ser gravada: nada foi alterado."), vbCritical);
        return false;
    }
    unload();
    return true;
}

bool frmTrocaCadastroGW::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}
