#include "customers/lookup/frmResultPesq.h"

#include "core/app/Direitos.h"
#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/app/modRegravacao.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/lookup/frmPesquisa.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmResultPesq);

namespace {

// Progress and the "Sair" button are looked at once per this many bills: often enough for the person,
// seldom enough that a large search is not spent pumping events.
constexpr int kFaturasPorAndamento = 500;

bool foraDaFaixa(double x, double minimo, double maximo)
{
    return (minimo != 0 && x < minimo) || (maximo != 0 && x > maximo);
}

// The executive's name; "" when the point has none. A name the portal could not say raises: the list
// (and its export) fails as one read rather than showing the executive as none.
QString nomeGerente(long idGerente)
{
    QString nome;
    if (idGerente <= 0)
        return nome;
    if (!ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT GERNOME FROM GERENTES ") + QStringLiteral(" WHERE GERENTEID=")
                                          + QString::number(idGerente),
                               QStringLiteral("RetornaNomeGerente"), [&](db::Recordset& rs) {
                                   const db::Field f = rs.field(0);
                                   nome = f.isNull() ? QString() : f.toString();
                               }))
        throw db::DbError(QString::fromUtf8("o gerente ") + QString::number(idGerente) + QString::fromUtf8(" não pôde ser lido"));
    return nome;
}

} // namespace

bool FaturaAtendeCriterios(const FaturaPesquisa& f, const LimitesPesquisa& l)
{
    double x[kCriteriosPesquisa];
    x[0] = f.demandaPonta;
    x[1] = f.demandaForaPonta;
    x[2] = f.consumoPonta;
    x[3] = f.consumoForaPonta;
    const double divPonta = f.demandaPonta * f.intervalosPonta;
    const double divFora = f.demandaForaPonta * f.intervalosForaPonta;
    const double d = qMax(f.demandaForaPonta, f.demandaPonta);
    const double intervalos = f.intervalosForaPonta + f.intervalosPonta;
    const double consumo = f.consumoForaPonta + f.consumoPonta;
    if (divPonta == 0 || divFora == 0 || intervalos == 0 || d == 0 || f.consumoPonta == 0 || f.consumoForaPonta == 0
        || consumo == 0 || f.valorFatura == 0)
        return false;
    x[4] = 400 * f.consumoPonta / divPonta;
    x[5] = 400 * f.consumoForaPonta / divFora;
    x[6] = 400 * consumo / (d * intervalos);
    x[7] = 1000 * ArredondaCentavos(f.valorDemandaPonta + f.multaDemandaPonta + f.multaFPPonta + f.valorConsumoPonta) / f.consumoPonta;
    x[8] = 1000 * ArredondaCentavos(f.valorDemandaForaPonta + f.multaDemandaForaPonta + f.multaFPForaPonta + f.valorConsumoForaPonta)
           / f.consumoForaPonta;
    x[9] = 1000 * f.valorFatura / consumo;
    x[10] = f.valorFatura;
    x[11] = 100 * f.economiaDemanda / f.valorFatura;
    x[12] = 100 * f.economiaFP / f.valorFatura;
    x[13] = 100 * f.economiaTarifacao / f.valorFatura;
    x[14] = 100 * f.economiaGeracao / f.valorFatura;
    x[15] = 100 * f.economiaICMS / f.valorFatura;
    x[16] = 100 * f.economiaMercLivre / f.valorFatura;
    for (int i = 0; i < kCriteriosPesquisa; ++i)
        if (foraDaFaixa(x[i], l.minimo[i], l.maximo[i]))
            return false;
    return true;
}

frmResultPesq::frmResultPesq() : Form(QStringLiteral("frmResultPesq"))
{
    setWindowTitle(QStringLiteral("Resultado da Pesquisa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);
    Label8 = new QLabel(QStringLiteral("Pesquisa de Clientes"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = Label8->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    Label8->setFont(f);
    imgExcel = NovoBotaoPlanilha(this);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(imgExcel);
    topo->addWidget(Label8, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GridEX1, 1);
    setFixedSize(TwipsParaPixels(9060), TwipsParaPixels(6570));
    connect(GridEX1, &ListaGrid::abreLinha, this, &frmResultPesq::abrePonto);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("PESQUISA")); });
}

void frmResultPesq::Form_Load()
{
    arrClientes.clear();
    ConfiguraGridEXPesq();
    CentralizaForm(this);
}

bool frmResultPesq::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmResultPesq::ConfiguraGridEXPesq()
{
    GridEX1->limpaColunas();
    GridEX1->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOMEFANT"), 4000);
    GridEX1->adicionaColuna(QStringLiteral("Demanda"), QStringLiteral("DEMANDA"), 1300);
    GridEX1->adicionaColuna(QStringLiteral("Tarifa"), QStringLiteral("TARIFA"), 2000);
    GridEX1->adicionaColuna(QStringLiteral("Gerente"), QStringLiteral("GERENTE"), 1300);
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    // The rows keep the order in which they were listed: newest qualifying bill first.
    GridEX1->view()->horizontalHeader()->setSectionsClickable(false);
    GridEX1->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= arrClientes.size())
            return {};
        const LinhaCliente& l = arrClientes.at(reg);
        switch (col) {
        case 0: return l.nome.trimmed();
        case 1: return l.demanda.trimmed();
        case 2: return l.tarifa.trimmed();
        case 3: return l.gerente.trimmed();
        default: return {};
        }
    });
    GridEX1->setLeitorChave([this](int reg) -> QVariant {
        return reg >= 0 && reg < arrClientes.size() ? QVariant::fromValue<qlonglong>(arrClientes.at(reg).idPonto)
                                                     : QVariant();
    });
}

void frmResultPesq::RecebeStrBusca(const QString& strBusca)
{
    m_sql = strBusca;
    BuscaClientes();
}

void frmResultPesq::BuscaClientes()
{
    m_cancelada = false;
    GridEX1->buscaLista(
        ListaGrid::Espera::Aguarde,
        [&](OperacaoLonga* op) {
            if (!cnWeb)
                throw db::DbError(QStringLiteral("sem conexão com o portal"));
            auto rs = cnWeb->openRecordset(m_sql);
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaCliente> linhas;
            if (!dados.isEmpty()) {
                // The criteria window's boxes are read as they stand; while the walk runs the wait box
                // keeps input away from them, so they cannot change under it.
                auto* criterios = qobject_cast<frmPesquisa*>(Forms::find(QStringLiteral("frmPesquisa")));
                const LimitesPesquisa limites = criterios ? criterios->limites() : LimitesPesquisa{};
                QSet<long> listados;
                // Many points share an executive: each name is asked of the portal once per search.
                QHash<long, QString> gerentes;
                auto num = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
                for (qsizetype r = 0; r < dados.size(); ++r) {
                    if (r % kFaturasPorAndamento == 0) {
                        MostraAndamento(QString::number(r));
                        if (op->cancelada()) {
                            m_cancelada = true;
                            break;
                        }
                    }
                    const auto& d = dados.at(r);
                    // A bill of a point or gateway missing its identity is not listed.
                    bool falta = false;
                    for (int c : {0, 1, 2, 4, 6, 7})
                        falta = falta || d.value(c).isNull();
                    if (falta || d.value(28).isNull())
                        continue;
                    FaturaPesquisa f;
                    f.demandaForaPonta = num(d.value(8));
                    f.demandaPonta = num(d.value(9));
                    f.valorDemandaForaPonta = num(d.value(10));
                    f.valorDemandaPonta = num(d.value(11));
                    f.multaDemandaForaPonta = num(d.value(12));
                    f.multaDemandaPonta = num(d.value(13));
                    f.multaFPForaPonta = num(d.value(14));
                    f.multaFPPonta = num(d.value(15));
                    f.consumoForaPonta = num(d.value(16));
                    f.consumoPonta = num(d.value(17));
                    f.valorConsumoForaPonta = num(d.value(18));
                    f.valorConsumoPonta = num(d.value(19));
                    f.intervalosForaPonta = num(d.value(20));
                    f.intervalosPonta = num(d.value(21));
                    f.economiaDemanda = num(d.value(23));
                    f.economiaFP = num(d.value(24));
                    f.economiaTarifacao = num(d.value(25));
                    f.economiaGeracao = num(d.value(26));
                    f.valorFatura = num(d.value(27));
                    f.economiaICMS = num(d.value(29));
                    f.economiaMercLivre = num(d.value(30));
                    if (!FaturaAtendeCriterios(f, limites))
                        continue;
                    const long ponto = long(d.value(0).toLongLong());
                    if (listados.contains(ponto))
                        continue;
                    listados.insert(ponto);
                    LinhaCliente l;
                    l.idPonto = ponto;
                    const QString alternativo = d.value(31).toString().trimmed();
                    const QString fantasia = d.value(3).toString();
                    l.nome = (alternativo.isEmpty() ? d.value(6).toString().trimmed() : alternativo) + QStringLiteral(" (")
                             + (fantasia.isEmpty() ? d.value(2).toString() : fantasia) + QStringLiteral(")");
                    l.demanda = rt::Format(qMax(f.demandaForaPonta, f.demandaPonta), u"###,###,##0") + QStringLiteral(" kW");
                    l.tarifa = RetornaTipoTarifa(long(num(d.value(22))));
                    const long idGerente = long(num(d.value(5)));
                    auto g = gerentes.constFind(idGerente);
                    if (g == gerentes.constEnd())
                        g = gerentes.insert(idGerente, nomeGerente(idGerente));
                    l.gerente = *g;
                    linhas.append(std::move(l));
                }
            }
            if (!m_cancelada) {
                arrClientes = std::move(linhas);
                GridEX1->setNumeroRegistros(int(arrClientes.size()));
                Label8->setText(QStringLiteral("Pesquisa de Clientes = ") + QString::number(arrClientes.size()));
            }
        },
        [&](const std::exception& e) -> QString {
            arrClientes.clear();
            Label8->setText(QStringLiteral("Pesquisa de Clientes"));
            return QStringLiteral("frmResultPesq.BuscaClientes: \r") + QString::fromUtf8(e.what());
        });
}

void frmResultPesq::abrePonto(int registro)
{
    if (registro < 0 || registro >= arrClientes.size())
        return;
    lngIDSubstation = arrClientes.at(registro).idPonto;
    // The gateway details window opens once it is part of the program; one open further back on this
    // road is told before anything is read.
    if (lngIDSubstation == 0 || !JanelaLivre(QStringLiteral("frmDetalhesGW")))
        return;
    // The point's gateway as it stands now, read under the login's own restriction: a point another
    // workstation deleted, or gave to another owner since the search listed it for this franchise,
    // opens nothing. A gateway that could not be read is told, not opened as a gateway 0; a point
    // stored without a gateway (Null, logged) has none, and opens the gateway window on none.
    long gateway = 0;
    bool existe = false;
    const QString textoLog = QStringLiteral("frmResultPesq.abrePonto - Erro: ");
    if (!ConsultaPrimeiraLinha(cnWeb,
                               QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(lngIDSubstation)
                                   + RestricaoDonoSessao(QStringLiteral("SUBSTATIONS.CODIGODONO")),
                               textoLog, [&](db::Recordset& rs) {
                                   existe = true;
                                   if (!NuloRegistrado(rs.field(0), textoLog))
                                       gateway = CampoLong(rs.field(0));
                               })) {
        MsgBox(QString::fromUtf8("Não foi possível ler o gateway deste ponto no banco de dados."), vbExclamation);
        return;
    }
    if (!existe) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este ponto foi excluído ou passou a outra franquia"), QStringLiteral("nada foi aberto")),
               vbExclamation);
        return;
    }
    long contrato = 0;
    // The window shows the gateway's contract: one that could not be read opens nothing, and is told.
    if (!ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gateway),
                               QStringLiteral("ExibeFormDetalhesGW"), [&](db::Recordset& rs) {
                                   // A gateway without a contract (Null) opens as one.
                                   const db::Field c = rs.field(0);
                                   contrato = c.isNull() ? 0 : CampoLong(c);
                               })) {
        MsgBox(QString::fromUtf8("Não foi possível ler o contrato do gateway deste ponto no banco de dados."), vbExclamation);
        return;
    }
    if (Form* f = CarregaJanelaLivre(QStringLiteral("frmDetalhesGW"))) {
        QMetaObject::invokeMethod(f, "RecebeIdController", Qt::DirectConnection, Q_ARG(long, gateway));
        QMetaObject::invokeMethod(f, "RecebeIDContrato", Qt::DirectConnection, Q_ARG(long, contrato));
        EntregaContratoDoGateway(f, gateway, contrato);
        f->exec();
    }
}
