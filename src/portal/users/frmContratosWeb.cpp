#include "portal/users/frmContratosWeb.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <limits>

REGISTRA_FORM(frmContratosWeb);

namespace {

// The logins whose list opens on their own franchise (owner code 2 and the partners): with the owners
// not read none is chosen, and no choice is no owner filter at all.
bool ListaDaPropriaFranquia() { return lngCodigoDonoSessao >= 2; }

enum ColunaContratosWeb : int {
    cwContQrn = 0,
    cwNome,
    cwEmpresa,
    cwContCli,
    cwInicio,
    cwDemo,
    cwFinal,
    cwConc,
    cwSet,
    cwVirt,
    cwCont,
    cwUtil,
    cwMercLivre
};

// Model of the gateways that are never listed, and of the Web-Link.
constexpr long kModeloNuncaListado = 1002;
constexpr long kModeloWebLink = 1;
// Rows merged between two looks at the cancel flag: looking at every row would pump the window
// events hundreds of thousands of times on a large portal.
constexpr int kLinhasEntreVerificacoes = 1000;

// The 22 columns both statements select, in the order the rows are read; position 12 differs.
QString ColunasContratosWeb(const QString& posicao12)
{
    return QStringLiteral("CONTROLLERS.CONTROLLERID, CONTROLLERS.CONTROLLERNAME, CONTROLLERS.CODIGODONO, "
                          "CONTROLLERS.CT_Empresa, CONTROLLERS.CT_DataInicio, CONTROLLERS.MODEL, "
                          "CONTROLLERS.CT_DataFinal, CT_Pts_Concessionaria, CT_Pts_Setoriais, CT_Pts_Virtuais, "
                          "CT_Pts_Controle, CT_Pts_Utilidades, ") +
           posicao12 +
           QStringLiteral(", SIM, NOMEALTERNATIVO, CT_Pts_MercLivre, CT_NumContratoQRN, CT_NumAnexoQRN, "
                          "CT_NumContratoCLI, CT_NumAnexoCLI, CT_DiasDemo, ID_Contrato ");
}

// A whole number of a row; Null reads as 0.
long LongContratosWeb(const QVariant& v) { return v.isNull() ? 0 : long(v.toLongLong()); }

QDateTime DataContratosWeb(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

bool TemDataFinal(const QDateTime& d) { return d.isValid() && d.date().year() > 1999; }

// What one result row carries, read before any filter runs (the recordset is closed before the
// window events are pumped).
struct LinhaContratosWeb {
    frmContratosWeb::ContratoWeb c;
    long modelo = 0;
    bool comSIM = false;
};

LinhaContratosWeb LeLinhaContratosWeb(db::Recordset& rs)
{
    LinhaContratosWeb l;
    frmContratosWeb::ContratoWeb& c = l.c;
    c.IDControlador = LongContratosWeb(rs.value(0));
    const QString alternativo = rt::Trim(rs.value(14).toString());
    c.NomeControlador = alternativo.isEmpty() ? rs.value(1).toString() : alternativo;
    c.Empresa = rs.value(3).toString();
    c.DataInicio = DataContratosWeb(rs.value(4));
    const QString modelo = rt::Trim(rs.value(5).toString());
    l.modelo = modelo.isEmpty() ? 0 : long(rs.value(5).toLongLong());
    c.DataFinal = DataContratosWeb(rs.value(6));
    c.PtsConcessionaria = LongContratosWeb(rs.value(7));
    c.PtsSetoriais = LongContratosWeb(rs.value(8));
    c.PtsVirtuais = LongContratosWeb(rs.value(9));
    c.PtsControle = LongContratosWeb(rs.value(10));
    c.PtsUtilidades = LongContratosWeb(rs.value(11));
    l.comSIM = !rt::Trim(rs.value(13).toString()).isEmpty();
    c.PtsMercLivre = LongContratosWeb(rs.value(15));
    c.NumContratoQRN = LongContratosWeb(rs.value(16));
    c.NumAnexoQRN = LongContratosWeb(rs.value(17));
    c.NumContratoCLI = LongContratosWeb(rs.value(18));
    c.NumAnexoCLI = LongContratosWeb(rs.value(19));
    c.DiasDemo = LongContratosWeb(rs.value(20));
    c.IDContrato = LongContratosWeb(rs.value(21));
    return l;
}

// Whether a row stays in the list under the selection and the medium.
bool LinhaAceita(const LinhaContratosWeb& l, int selecao, int midia, const QDateTime& agora)
{
    if (l.modelo == kModeloNuncaListado)
        return false;
    switch (midia) {
    case frmContratosWeb::mwEthernet:
        if (l.comSIM || l.modelo == kModeloWebLink)
            return false;
        break;
    case frmContratosWeb::mwWebLink:
        if (l.modelo != kModeloWebLink)
            return false;
        break;
    case frmContratosWeb::mwCelular:
        if (!l.comSIM)
            return false;
        break;
    default: break;
    }
    const bool temFinal = TemDataFinal(l.c.DataFinal);
    switch (selecao) {
    case frmContratosWeb::scEmVigor: return !(temFinal && l.c.DataFinal < agora);
    case frmContratosWeb::scVencidos: return temFinal && l.c.DataFinal <= agora;
    case frmContratosWeb::scGatewaysSemContrato: return l.c.IDContrato <= 0;
    default: return true;
    }
}

} // namespace

frmContratosWeb::frmContratosWeb() : Form(QStringLiteral("frmContratosWeb"))
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Contratos Zentrova"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label8 = NovoBanner(this, QStringLiteral("Contratos Zentrova"), QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    imgExcel = NovoBotaoPlanilha(this);

    auto rotulo = [this](const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        return l;
    };
    txtNomeGW = NovaCaixaTexto(this, QStringLiteral("txtNomeGW"), 50);
    cboDona = new QComboBox(this);
    cboDona->setObjectName(QStringLiteral("cboDona"));
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    cboMidia = new QComboBox(this);
    cboMidia->setObjectName(QStringLiteral("cboMidia"));
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    QFont negrito = cmdOK->font();
    negrito.setBold(true);
    cmdOK->setFont(negrito);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    GridEX1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEX1->setLeitor([this](int registro, int coluna) -> QVariant {
        if (registro < 0 || registro >= arrContratosWeb.size())
            return {};
        try {
            const ContratoWeb& c = arrContratosWeb.at(registro);
            switch (coluna) {
            case cwContQrn: return TextoContrato(c.NumContratoQRN, c.NumAnexoQRN);
            case cwNome: return rt::Trim(c.NomeControlador);
            case cwEmpresa: return rt::Trim(c.Empresa);
            case cwContCli: return TextoContrato(c.NumContratoCLI, c.NumAnexoCLI);
            case cwInicio: return c.DataInicio.isValid() ? QVariant(c.DataInicio) : QVariant();
            case cwDemo: return qlonglong(c.DiasDemo);
            case cwFinal: return TemDataFinal(c.DataFinal) ? QVariant(c.DataFinal) : QVariant();
            case cwConc: return qlonglong(c.PtsConcessionaria);
            case cwSet: return qlonglong(c.PtsSetoriais);
            case cwVirt: return qlonglong(c.PtsVirtuais);
            case cwCont: return qlonglong(c.PtsControle);
            case cwUtil: return qlonglong(c.PtsUtilidades);
            case cwMercLivre: return qlonglong(c.PtsMercLivre);
            default: return {};
            }
        } catch (const std::exception& e) {
            GravaLog(objectName() + QStringLiteral(".GridEX1.UnboundReadData - Erro: ") + DescricaoErro(e));
            return {};
        }
    });
    GridEX1->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < arrContratosWeb.size()
                   ? QVariant(qlonglong(arrContratosWeb.at(registro).IDControlador))
                   : QVariant();
    });

    auto* filtros = new QGridLayout;
    filtros->addWidget(rotulo("Nome:"), 0, 1);
    filtros->addWidget(rotulo("Empresa:"), 0, 2);
    filtros->addWidget(rotulo("Seleção:"), 0, 3);
    filtros->addWidget(rotulo("Tipo:"), 0, 4);
    filtros->addWidget(imgExcel, 1, 0);
    filtros->addWidget(txtNomeGW, 1, 1);
    filtros->addWidget(cboDona, 1, 2);
    filtros->addWidget(cboTipo, 1, 3);
    filtros->addWidget(cboMidia, 1, 4);
    filtros->addWidget(cmdOK, 1, 5);
    filtros->setColumnStretch(1, 3);
    filtros->setColumnStretch(2, 3);
    filtros->setColumnStretch(3, 2);
    filtros->setColumnStretch(4, 2);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Label8);
    principal->addLayout(filtros);
    principal->addWidget(GridEX1, 1);
    resize(TwipsParaPixels(11940), TwipsParaPixels(8220));
    setFixedSize(size());

    connect(cmdOK, &QPushButton::clicked, this, &frmContratosWeb::cmdOK_Click);
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("CONTRATOS_WEB")); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int registro) {
        try {
            if (GridEX1->numeroRegistros() == 0 || registro < 0 || registro >= arrContratosWeb.size())
                return;
            const ContratoWeb c = arrContratosWeb.at(registro);
            ExibeFormDetalhesWeb(c.IDControlador, QString(), c.IDContrato);
        } catch (const std::exception&) {
        }
    });
    // Enter in a combo box runs the search as the default button does in the name box.
    for (QComboBox* c : {cboDona, cboTipo, cboMidia})
        c->installEventFilter(this);
}

bool frmContratosWeb::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && qobject_cast<QComboBox*>(obj)) {
            cmdOK_Click();
            return true;
        }
    }
    return Form::eventFilter(obj, ev);
}

void frmContratosWeb::Form_Load()
{
    lngQtdeContratos = 0;
    lngUltimoController = -1;
    arrContratosWeb.clear();
    ConfiguraGridEXPontosMed();
    GridEX1->setNumeroRegistros(0);
    m_donasLidas = PreencheCboEmpresaDona(this);
    if (!m_donasLidas) {
        // Without its own franchise selected a partner's login would be shown every franchise's
        // gateways: its list stays empty, and the owner cannot be chosen.
        const bool parceiro = ListaDaPropriaFranquia();
        if (parceiro)
            cboDona->setEnabled(false);
        MsgBox(QString::fromUtf8("Não foi possível ler as franquias no portal: ")
                   + (parceiro ? QString::fromUtf8("os contratos não podem ser mostrados.")
                               : QString::fromUtf8("a lista de empresas está incompleta.")),
               vbExclamation, windowTitle());
    }
    cboTipo->clear();
    for (const char* t : {"Contratos em vigor", "Contratos vencidos", "Todos os contratos", "Todos os gateways",
                          "Gateways sem contrato", "GWs ativos e sem contrato"})
        AdicionaItem(cboTipo, QString::fromUtf8(t));
    cboMidia->clear();
    for (const char* t : {"Todos tipos", "GW Ethernet", "Web-Link", "GW Celular"})
        AdicionaItem(cboMidia, QString::fromUtf8(t));
    cboTipo->setCurrentIndex(0);
    cboMidia->setCurrentIndex(0);
    CentralizaForm(this);
}

void frmContratosWeb::ConfiguraGridEXPontosMed()
{
    // The dates and contract numbers get the width their whole text needs in this program's font,
    // taken from the two name columns.
    constexpr int kLarguraData = 1275;
    constexpr int kLarguraContrato = 870;
    constexpr int kLarguraNome = 1725;
    try {
        GridEX1->limpaColunas();
        const Qt::Alignment centro = Qt::AlignCenter;
        const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
        const grid::Formato data = [](const QVariant& v) {
            return v.isNull() ? QString() : rt::Format(v.toDateTime(), u"dd/mm/yyyy");
        };
        const grid::Formato pontos = [](const QVariant& v) { return rt::Format(v.toDouble(), u"####0"); };
        GridEX1->adicionaColuna(QStringLiteral("Cont.Qrn"), QStringLiteral("CONTQRN"), kLarguraContrato);
        GridEX1->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("NOME"), kLarguraNome);
        GridEX1->adicionaColuna(QStringLiteral("Descrição"), QStringLiteral("NOMEFRQ"), kLarguraNome);
        GridEX1->adicionaColuna(QStringLiteral("Cont.Cli"), QStringLiteral("CONTCLI"), kLarguraContrato);
        GridEX1->adicionaColuna(QStringLiteral("Inicio"), QStringLiteral("DTINICIO"), kLarguraData, data, centro);
        GridEX1->adicionaColuna(QStringLiteral("Demo"), QStringLiteral("DIASDEMO"), 600,
                                [](const QVariant& v) { return TextoDemo(long(v.toLongLong())); }, direita);
        GridEX1->adicionaColuna(QStringLiteral("Final"), QStringLiteral("DTFINAL"), kLarguraData, data, centro);
        GridEX1->adicionaColuna(QStringLiteral("Conc"), QStringLiteral("PTCONC"), 525, pontos, direita);
        GridEX1->adicionaColuna(QStringLiteral("Set"), QStringLiteral("PTSET"), 525, pontos, direita);
        GridEX1->adicionaColuna(QStringLiteral("Virt"), QStringLiteral("PTVIRT"), 525, pontos, direita);
        GridEX1->adicionaColuna(QStringLiteral("Cont"), QStringLiteral("PTCONT"), 525, pontos, direita);
        GridEX1->adicionaColuna(QStringLiteral("Util"), QStringLiteral("PTUTIL"), 525, pontos, direita);
        GridEX1->adicionaColuna(QStringLiteral("M.Liv."), QStringLiteral("PTML"), 525, pontos, direita);
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
}

void frmContratosWeb::Form_Activate()
{
    if (txtNomeGW->isVisible())
        txtNomeGW->setFocus();
    else
        cmdOK->setFocus();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
    // A login whose owner is fixed sees its own list at once, and again on every return.
    if (!cboDona->isEnabled() && m_donasLidas)
        cmdOK_Click();
}

void frmContratosWeb::cmdOK_Click()
{
    QPointer<frmContratosWeb> vivo(this);
    BuscaGateways();
    if (vivo && !isUnloading() && txtNomeGW->isVisible())
        txtNomeGW->setFocus();
}

QString frmContratosWeb::TextoBusca(const QString& digitado)
{
    QString t = rt::Trim(digitado);
    t.remove(u'.');
    t.remove(u'/');
    return rt::Trim(t).toUpper();
}

QString frmContratosWeb::TextoContrato(long numero, long anexo)
{
    if (numero < 1)
        return QStringLiteral("-");
    QString t = rt::Format(double(numero), u"###0");
    if (anexo > 0)
        t += u'/' + rt::Format(double(anexo), u"#000");
    return t;
}

QString frmContratosWeb::TextoDemo(long dias)
{
    return dias > 0 ? rt::Format(double(dias), u"###0") : QStringLiteral("-");
}

QString frmContratosWeb::TextoFinal(const QDateTime& data)
{
    return TemDataFinal(data) ? rt::Format(data, u"dd/mm/yyyy") : QString();
}

frmContratosWeb::FiltroContratosWeb frmContratosWeb::Filtro() const
{
    FiltroContratosWeb f;
    f.texto = txtNomeGW->text();
    f.indiceDona = cboDona->currentIndex();
    f.codigoDona = f.indiceDona >= 0 ? long(cboDona->currentData().toLongLong()) : 0;
    f.selecao = cboTipo->currentIndex();
    f.midia = cboMidia->currentIndex();
    return f;
}

QString frmContratosWeb::SqlBuscaGateways(const FiltroContratosWeb& filtro, const QDateTime& agora)
{
    const QString texto = TextoBusca(filtro.texto);

    QString clausulaTexto;
    if (!TextoEmBranco(texto)) {
        const QString nomes = QStringLiteral(" UPPER(CONTROLLERS.CONTROLLERNAME) LIKE UPPER(") +
                              SqlQuote(texto + u'%') + QStringLiteral(") ") +
                              QStringLiteral(" OR UPPER(CONTROLLERS.NOMEALTERNATIVO) LIKE UPPER(") +
                              SqlQuote(texto + u'%') + QStringLiteral(")) ");
        // Only a run of digits that fits a gateway id is an id ("1,5" or "12-3" search names only).
        bool ok = false;
        const qlonglong id = SoDigitos(texto) ? texto.toLongLong(&ok) : 0;
        if (ok && id <= std::numeric_limits<qint32>::max())
            clausulaTexto = QStringLiteral(" AND (CONTROLLERS.CONTROLLERID=") + QString::number(id) +
                            QStringLiteral(" OR") + nomes;
        else
            clausulaTexto = QStringLiteral(" AND (") + nomes;
    }

    // The main owners' entry is known by its franchise code, whatever its place in the name order.
    QString clausulaDona;
    if (filtro.indiceDona > 0) {
        if (filtro.codigoDona < 3)
            clausulaDona = QStringLiteral(" AND (CONTROLLERS.CODIGODONO<3) ");
        else
            clausulaDona = QStringLiteral(" AND (CONTROLLERS.CODIGODONO=") + QString::number(filtro.codigoDona) +
                           QStringLiteral(") ");
    }

    QString sql;
    if (filtro.selecao == scAtivosSemContrato) {
        const QString trintaDias = QStringLiteral("DATEADD(DAY, -30, DATEDIFF(DAY, 0, GETDATE()))");
        sql = QStringLiteral("SELECT ") +
              ColunasContratosWeb(QStringLiteral(
                  "CODIGOFRANQUIA=ISNULL((SELECT MIN(D.CODIGOFRANQUIA) FROM Substations D WHERE D.ControllerId = "
                  "CONTROLLERS.ControllerId),0)")) +
              QStringLiteral("FROM CONTROLLERS WHERE PERDATOTAL = 0 AND ID_CONTRATO = 0 AND CT_NumContratoQRN = 0 ") +
              QStringLiteral("AND ControllerID IN(") + QStringLiteral("SELECT S.ControllerID FROM Substations S ") +
              QStringLiteral("WHERE S.LASTUPDATE > ") + trintaDias + QStringLiteral(" ") +
              QStringLiteral("AND S.DATACONSOLIDADA > ") + trintaDias + QStringLiteral(" ") +
              QStringLiteral("AND S.ULTDATALIDA > ") + trintaDias + QStringLiteral(")") + clausulaDona + clausulaTexto;
    } else {
        sql = QStringLiteral("SELECT DISTINCT ") + ColunasContratosWeb(QStringLiteral("CODIGOFRANQUIA")) +
              QStringLiteral(" FROM CONTROLLERS, SUBSTATIONS WHERE PERDATOTAL=0 ") +
              QStringLiteral(" AND SUBSTATIONS.ControllerID = CONTROLLERS.ControllerID ") + clausulaTexto + clausulaDona;
        if (filtro.selecao == scEmVigor || filtro.selecao == scVencidos || filtro.selecao == scTodosContratos)
            sql += QStringLiteral(" AND (CT_DataInicio>") +
                   FormatDateSQL(rt::DataHora(QDate(2000, 1, 1)), intTipoBanco, true) + QStringLiteral(") ") +
                   QStringLiteral(" AND (CT_DataInicio<=") + FormatDateSQL(SoData(agora), intTipoBanco, true) +
                   QStringLiteral(") ");
    }
    // The gateway as second key keeps the rows of one gateway together among equal start dates.
    return sql + QStringLiteral(" ORDER BY CONTROLLERS.CT_DataInicio DESC, CONTROLLERS.CONTROLLERID ");
}

void frmContratosWeb::BuscaGateways()
{
    // The search pumps window events; a second one started from them would mix two lists.
    if (m_buscando)
        return;
    if (!m_donasLidas && ListaDaPropriaFranquia()) {
        arrContratosWeb.clear();
        lngQtdeContratos = 0;
        Label8->setText(QStringLiteral("Contratos Zentrova"));
        GridEX1->falhaLeitura(QString());
        return;
    }
    m_buscando = true;
    QPointer<frmContratosWeb> vivo(this);
    QString falha;
    {
        const FiltroContratosWeb filtro = Filtro();
        CursorAmpulheta ampulheta;
        BombeiaEventos();
        if (!vivo)
            return;
        const QDateTime agora = rt::Now();
        try {
            QVector<LinhaContratosWeb> linhas;
            {
                auto rs = ConexaoAberta(cnWeb).openRecordset(SqlBuscaGateways(filtro, agora));
                for (; !rs->eof(); rs->moveNext())
                    linhas.append(LeLinhaContratosWeb(*rs));
                rs->close();
            }
            // One record per gateway, in the order of its first row.
            QVector<ContratoWeb> novos;
            QHash<long, int> posicao;
            long lngTotalPontos = 0;
            bool completa = true;
            lngUltimoController = -1;
            for (int i = 0; i < linhas.size(); ++i) {
                const LinhaContratosWeb& l = linhas.at(i);
                if (LinhaAceita(l, filtro.selecao, filtro.midia, agora)) {
                    const auto achado = posicao.constFind(l.c.IDControlador);
                    if (achado == posicao.constEnd()) {
                        ContratoWeb c = l.c;
                        c.PtsTotal = c.PtsConcessionaria + c.PtsSetoriais + c.PtsVirtuais + c.PtsControle + c.PtsUtilidades;
                        lngTotalPontos += c.PtsTotal;
                        posicao.insert(c.IDControlador, int(novos.size()));
                        novos.append(c);
                    } else {
                        ContratoWeb& c = novos[*achado];
                        const long total = c.PtsTotal;
                        c = l.c;
                        c.PtsTotal = total;
                    }
                    lngUltimoController = l.c.IDControlador;
                }
                if ((i + 1) % kLinhasEntreVerificacoes == 0 && (VerificaCancelamento() || !vivo)) {
                    completa = false;
                    break;
                }
            }
            if (vivo && completa && !bolCancelaBusca) {
                arrContratosWeb = std::move(novos);
                lngQtdeContratos = long(arrContratosWeb.size());
                GridEX1->setNumeroRegistros(int(lngQtdeContratos));
                Label8->setText(rt::Format(double(lngQtdeContratos), u"#####0") +
                                (filtro.selecao == scTodosGateways ? QStringLiteral(" Gateways - ")
                                                                   : QStringLiteral(" Contratos - ")) +
                                rt::Format(double(lngTotalPontos), u"#####0") + QStringLiteral(" Pontos "));
            }
        } catch (const std::exception& e) {
            falha = QStringLiteral("BuscaGateways - Erro: \r") + DescricaoErro(e);
            if (vivo) {
                arrContratosWeb.clear();
                lngQtdeContratos = 0;
                Label8->setText(QStringLiteral("Contratos Zentrova"));
                VerificaErroConexao(cnWeb.get(), this);
            }
        }
    }
    if (!vivo) {
        if (!falha.isEmpty())
            GravaLog(falha);
        return;
    }
    // A list that could not be read is emptied and told; a window the lost connection closes has
    // said so already.
    if (!falha.isEmpty())
        GridEX1->falhaLeitura(falha);
    m_buscando = false;
    if (bolCancelaBusca) {
        bolCancelaBusca = false;
        if (!isUnloading())
            unload();
    }
}
