#include "customers/lookup/frmSearch.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/JanelaLista.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/modLiterais.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmSearch);

namespace {

const QString kNomeFormBusca = QStringLiteral("frmSearch");

} // namespace

QString MontaBuscaFirmas(const QString& padrao)
{
    const QString p = SqlQuote(padrao);
    return QStringLiteral("SELECT QVR_EMPRESAS.IDEMPRESA, QVR_EMPRESAS.EMP_GRUPO, QVR_EMPRESAS.EMP_NOMEFANTASIA, "
                          "QVR_EMPRESAS.EMP_RAZAOSOCIAL, QVR_EMPRESAS.EMP_CIDADE, QVR_EMPRESAS.EMP_ESTADO, "
                          "QVR_GRUPOS.NOMEGRUPO "
                          "FROM QVR_EMPRESAS, QVR_GRUPOS "
                          "WHERE QVR_EMPRESAS.EMP_GRUPO=QVR_GRUPOS.IDGRUPO "
                          "AND (UPPER(QVR_GRUPOS.NOMEGRUPO) LIKE UPPER(%1) "
                          "OR UPPER(QVR_EMPRESAS.EMP_NOMEFANTASIA) LIKE UPPER(%1) "
                          "OR UPPER(QVR_EMPRESAS.EMP_RAZAOSOCIAL) LIKE UPPER(%1)) "
                          "ORDER BY QVR_EMPRESAS.EMP_NOMEFANTASIA, QVR_EMPRESAS.EMP_RAZAOSOCIAL, "
                          "QVR_EMPRESAS.EMP_GRUPO")
        .arg(p);
}

frmSearch::frmSearch() : Form(kNomeFormBusca)
{
    setWindowTitle(QStringLiteral("Busca de Empresas"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFechaComEsc(true);

    lblTitulo = NovoTituloLista(this, QStringLiteral("Busca de Empresas"), QStringLiteral("lblTitulo"));
    imgExcel = NovoBotaoPlanilha(this);
    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(imgExcel);
    topo->addWidget(lblTitulo, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GridEX1, 1);
    setFixedSize(TwipsParaPixels(9060), TwipsParaPixels(6585));

    connect(GridEX1, &ListaGrid::linhaClicada, this, [this](int reg) { escolhe(reg, false); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int reg) { escolhe(reg, true); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("SEARCH")); });
}

void frmSearch::RecebeStrBusca(const QString& strBusca)
{
    QString p = strBusca;
    if (p.contains(u'*'))
        p.replace(u'*', u'%');
    else
        p += u'%';
    m_padrao = p;
}

void frmSearch::Form_Load()
{
    lngIndiceEmpresa = 0;
    ConfiguraGridEXPontosMed();
    CentralizaForm(this);
}

void frmSearch::ConfiguraGridEXPontosMed()
{
    GridEX1->limpaColunas();
    GridEX1->adicionaColuna(QStringLiteral("Grupo"), QStringLiteral("GRUPO"), 1300);
    GridEX1->adicionaColuna(QStringLiteral("Nome Fantasia"), QStringLiteral("FANTASIA"), 2000);
    GridEX1->adicionaColuna(QString::fromUtf8("Razão Social"), QStringLiteral("RSOCIAL"), 3300, {},
                            Qt::AlignCenter);
    GridEX1->adicionaColuna(QStringLiteral("Cidade/Estado"), QStringLiteral("CIDEST"), 2000);
    GridEX1->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    GridEX1->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_linhas.size())
            return {};
        const LinhaBuscaEmpresa& l = m_linhas.at(reg);
        switch (col) {
        case 0: return l.NomeGrupo;
        case 1: return l.NomeFantasia;
        case 2: return l.RazaoSocial;
        case 3: return l.CidadeUF;
        default: return {};
        }
    });
    GridEX1->setLeitorChave([this](int reg) -> QVariant {
        return reg >= 0 && reg < m_linhas.size() ? QVariant::fromValue<qlonglong>(m_linhas.at(reg).Id) : QVariant();
    });
}

void frmSearch::Form_Activate()
{
    BuscaFirmas();
}

void frmSearch::BuscaFirmas()
{
    GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
            if (!cnLocal)
                throw db::DbError(QStringLiteral("sem conexão com o banco de dados"));
            auto rs = cnLocal->openRecordset(MontaBuscaFirmas(m_padrao));
            const auto dados = rs->getRows();
            rs->close();
            QVector<LinhaBuscaEmpresa> linhas;
            linhas.reserve(dados.size());
            for (const auto& d : dados) {
                LinhaBuscaEmpresa l;
                l.Id = long(d.value(0).toLongLong());
                l.NomeFantasia = d.value(2).toString();
                l.RazaoSocial = d.value(3).toString();
                l.CidadeUF = d.value(4).toString().trimmed();
                const QString uf = d.value(5).toString().trimmed();
                if (!uf.isEmpty())
                    l.CidadeUF += u'/' + uf;
                l.NomeGrupo = d.value(6).toString();
                linhas.append(std::move(l));
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
        },
        [&](const std::exception& e) -> QString {
            m_linhas.clear();
            return kNomeFormBusca + QStringLiteral(".BuscaFirmas - Erro: ") + QString::fromUtf8(e.what());
        });
}

void frmSearch::escolhe(int reg, bool fecha)
{
    if (reg >= 0 && reg < m_linhas.size())
        lngIndiceEmpresa = m_linhas.at(reg).Id;
    if (fecha) {
        // Only the double-click hands a company back: the dialog stays loaded, hidden, for its opener.
        m_escolheu = true;
        hide();
    }
}

bool frmSearch::Form_QueryUnload()
{
    // Left in any other way than by a double-click: nothing was chosen.
    if (!m_escolheu)
        lngIndiceEmpresa = 0;
    return true;
}

bool frmSearch::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

long EscolheEmpresa(const QString& textoCaixa)
{
    const QString texto = textoCaixa.trimmed();
    bool numero = false;
    const long id = texto.toLong(&numero);
    if (numero)
        return id;
    auto* busca = CarregaJanelaLivre<frmSearch>(QStringLiteral("frmSearch"));
    if (!busca)
        return 0;
    busca->RecebeStrBusca(texto);
    busca->exec();
    const long escolhida = busca->lngIndiceEmpresa;
    Forms::unload(QStringLiteral("frmSearch"));
    return escolhida;
}
