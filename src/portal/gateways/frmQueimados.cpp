#include "portal/gateways/frmQueimados.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmQueimados);

namespace {

const QString kNomeQueimados = QStringLiteral("frmQueimados");

QString semSeparadoresQueimados(QString t)
{
    t = t.trimmed();
    t.remove(u'.');
    t.remove(u'/');
    t.remove(u'-');
    return t;
}

} // namespace

QString MontaBuscaQueimados(const QString& nome, const QString& serial)
{
    const QString n = semSeparadoresQueimados(nome);
    const double numeroSerie = rt::Val(semSeparadoresQueimados(serial));
    QString sql = QStringLiteral("SELECT CONTROLLERID, CONTROLLERNAME,  SERIALNUMBER, PERDATOTAL, NOMEALTERNATIVO FROM "
                                 "CONTROLLERS  WHERE PERDATOTAL>0 ");
    if (numeroSerie > 0 && numeroSerie <= 2147483647.0)
        return sql + QStringLiteral(" AND SERIALNUMBER=") + QString::number(qint64(numeroSerie));
    if (!TextoEmBranco(n)) {
        const QString padrao = SqlQuote(n + u'%');
        const QString nomes = QStringLiteral("UPPER(CONTROLLERNAME) LIKE UPPER(") + padrao +
                              QStringLiteral(")  OR UPPER(NOMEALTERNATIVO) LIKE UPPER(") + padrao + QStringLiteral(")");
        bool numero = false;
        const qlonglong id = SoDigitos(n) ? n.toLongLong(&numero) : 0;
        if (numero && id <= 2147483647LL)
            sql += QStringLiteral(" AND (CONTROLLERID=") + QString::number(id) + QStringLiteral(" OR ") + nomes +
                   QStringLiteral(") ");
        else
            sql += QStringLiteral(" AND (") + nomes + QStringLiteral(") ");
    }
    return sql + QStringLiteral(" ORDER BY CONTROLLERNAME ");
}

frmQueimados::frmQueimados() : Form(kNomeQueimados)
{
    setWindowTitle(QStringLiteral("Gateways Queimados"));
    setFechaComEsc(true);
    Label8 = NovoTituloLista(this, QStringLiteral("Gateways Queimados"), QStringLiteral("Label8"));
    cboTipoDefeito = new QComboBox(this);
    cboTipoDefeito->setObjectName(QStringLiteral("cboTipoDefeito"));
    txtNomeGW = NovaCaixaTexto(this, QStringLiteral("txtNomeGW"), 50);
    txtSerialNumber = NovaCaixaTexto(this, QStringLiteral("txtSerialNumber"), 20);
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    imgExcel = NovoBotaoPlanilha(this);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(imgExcel);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QString::fromUtf8("Seleção:"), this));
    busca->addWidget(cboTipoDefeito, 1);
    busca->addWidget(new QLabel(QStringLiteral("Nome:"), this));
    busca->addWidget(txtNomeGW, 1);
    busca->addWidget(new QLabel(QStringLiteral("Serial Number:"), this));
    busca->addWidget(txtSerialNumber);
    busca->addWidget(cmdOK);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(busca);
    principal->addWidget(GridEX1, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        BuscaGWQueimados();
        txtNomeGW->setFocus();
    });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("QUEIMADOS")); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this] { GridEX1_DblClick(); });
    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
}

void frmQueimados::Form_Load()
{
    for (const char* t : {"--- Não definido ---", "Fonte de alimentação", "Descarga pela RS485", "Descarga pela Ethernet",
                          "Funcionamento intermitente"})
        AdicionaItem(cboTipoDefeito, QString::fromUtf8(t));
    cboTipoDefeito->setCurrentIndex(0);
    try {
        GridEX1->limpaColunas();
        GridEX1->adicionaColuna(QStringLiteral("ID"), QStringLiteral("NUMCONT"), 750,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"###########0"); },
                                Qt::AlignRight | Qt::AlignVCenter);
        GridEX1->adicionaColuna(QStringLiteral("Nome Controlador"), QStringLiteral("NOME"), 2950);
        GridEX1->adicionaColuna(QStringLiteral("Serial Number"), QStringLiteral("Chip"), 2220);
        const char* defeitos[] = {"Fonte", "RS485", "Ethernet", "Intermit"};
        for (int k = 1; k <= 4 && k < cboTipoDefeito->count(); ++k)
            GridEX1->adicionaColuna(QLatin1String(defeitos[k - 1]), QStringLiteral("DEF") + QString::number(k), 900);
        GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setLeitor([this](int reg, int col) -> QVariant {
            if (reg < 0 || reg >= m_linhas.size())
                return {};
            const LinhaQueimado& l = m_linhas[reg];
            switch (col) {
            case 0: return qlonglong(l.idController);
            case 1: return l.nome.trimmed();
            case 2: return qlonglong(l.serialNumber);
            default: return (l.codigo >> (col - 3)) & 1 ? QStringLiteral("Sim") : QStringLiteral("-");
            }
        });
        GridEX1->setLeitorChave([this](int reg) -> QVariant {
            return reg >= 0 && reg < m_linhas.size() ? QVariant(qlonglong(m_linhas[reg].idController)) : QVariant();
        });
        AjustaLarguraGrid(GridEX1->view());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" frmQueimados :: ConfiguraGridEXPontosMed - ") + DescricaoErro(e));
    }
    resize(qMax(sizeHint().width(), 760), qMax(sizeHint().height(), 520));
    CentralizaForm(this);
}

void frmQueimados::Form_Activate()
{
    BuscaGWQueimados();
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
    if (Forms::isLoaded(kNomeQueimados))
        txtNomeGW->setFocus();
}

bool frmQueimados::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmQueimados::BuscaGWQueimados()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            auto rs = ConexaoAberta(cnWeb).openRecordset(MontaBuscaQueimados(txtNomeGW->text(), txtSerialNumber->text()));
            const auto dados = rs->getRows();
            rs->close();
            const int k = cboTipoDefeito->currentIndex();
            QVector<LinhaQueimado> linhas;
            for (const auto& d : dados) {
                LinhaQueimado l;
                l.codigo = long(d.value(3).toLongLong());
                if (k > 0 && (l.codigo & (1L << (k - 1))) == 0)
                    continue;
                l.idController = long(d.value(0).toLongLong());
                const QString alternativo = d.value(4).toString().trimmed();
                l.nome = alternativo.isEmpty() ? d.value(1).toString() : alternativo;
                l.serialNumber = long(d.value(2).toLongLong());
                linhas.append(l);
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            Label8->setText(QStringLiteral("Total de Gateways = ") + rt::Format(double(m_linhas.size()), u"#####0"));
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            Label8->setText(QStringLiteral("Gateways Queimados"));
            const QString falha = QStringLiteral("BuscaGWQueimados - Erro: \r") + DescricaoErro(e);
            if (cnWeb)
                VerificaErroConexao(cnWeb.get(), this);
            return falha;
        });
}

void frmQueimados::GridEX1_DblClick()
{
    const int reg = GridEX1->registroAtual();
    if (reg < 0 || reg >= m_linhas.size())
        return;
    auto* h = CarregaJanelaLivre<frmHistoricoGW>(QStringLiteral("frmHistoricoGW"));
    if (!h)
        return;
    h->RecebeControllerID(m_linhas[reg].idController);
    h->RecebeSerialNumber(m_linhas[reg].serialNumber);
    EntregaSerialDoGateway(h, m_linhas[reg].idController, m_linhas[reg].serialNumber);
    h->exec();
    // The history may have cleared the defects: list again.
    if (Forms::isLoaded(kNomeQueimados))
        BuscaGWQueimados();
}
