#include "portal/points/frmContractVsWeb.h"

#include "core/app/Globals.h"
#include "core/db/Command.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QStackedWidget>
#include <QVBoxLayout>

REGISTRA_FORM(frmContractVsWeb);

namespace {

const QString kNomeContractVsWeb = QStringLiteral("frmContractVsWeb");

// The report's update time (a date, or a date's text) as "dd/MM/yyyy HH:mm".
QString horaAtualizacaoContractVsWeb(const QVariant& v)
{
    const QString texto = v.toString().trimmed();
    QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
    if (!d.isValid() && texto.size() >= 19 && texto[10] == u' ') {
        const QDate dia = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime hora = QTime::fromString(texto.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (dia.isValid() && hora.isValid())
            d = rt::DataHora(dia, hora);
    }
    if (!d.isValid())
        d = rt::CDate(v.toString()).value_or(QDateTime());
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : v.toString();
}

} // namespace

frmContractVsWeb::frmContractVsWeb() : Form(kNomeContractVsWeb)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Comparativo de Pontos - Gestrix vs Web"), QStringLiteral("GESTRIX_WEB"));
    m_quadro->ButtonBar1->hide();
    m_quadro->imgExcel->hide();
    m_quadro->GridEX1->setObjectName(QStringLiteral("grdSummary"));
    m_quadro->GridEX1->view()->horizontalHeader()->setSectionsClickable(false);
    lblLista = new QLabel(QStringLiteral("Lista de Pontos. Atualizado em : "), this);
    lblLista->setObjectName(QStringLiteral("lblLista"));
    btnExportExcel = new QPushButton(QStringLiteral("Exportar Excel"), this);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnExportExcel);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_quadro->lblTitulo);
    principal->addWidget(lblLista);
    principal->addWidget(m_quadro->areaGrid(), 1);
    principal->addLayout(rodape);
    connect(btnExportExcel, &QPushButton::clicked, this, [this] { m_quadro->exporta(); });
}

void frmContractVsWeb::Form_Load()
{
    ListaGrid* g = m_quadro->GridEX1;
    g->limpaColunas();
    // Widths let every caption show whole.
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    g->adicionaColuna(QStringLiteral("Id.Controller"), QStringLiteral("ControllerId"), 1200, {}, direita);
    g->adicionaColuna(QStringLiteral("Nome Controller"), QStringLiteral("ControllerName"), 2650);
    g->adicionaColuna(QStringLiteral("N.Serial"), QStringLiteral("SerialNumber"), 1000, {}, direita);
    g->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("NUM_CONTRATO_CONT"), 1000, {}, direita);
    g->adicionaColuna(QStringLiteral("Anexo"), QStringLiteral("NUM_ANEXO_CONT"), 750, {}, direita);
    g->adicionaColuna(QStringLiteral("Pts. Gestrix"), QStringLiteral("GTX_PONTOS_TOTAL"), 1250, {}, direita);
    g->adicionaColuna(QStringLiteral("Pts. Web"), QStringLiteral("WEB_PONTOS_TOTAL"), 1000, {}, direita);
    g->adicionaColuna(QStringLiteral("Pts Web c/ Dados"), QStringLiteral("WEB_PONTOS_W_DATA_TOTAL"), 1800, {}, direita);
    g->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_linhas.size() || col < 0 || col > 7)
            return {};
        return m_linhas[reg].value(col).toString();
    });
    g->setNumeroRegistros(0);
    m_quadro->ajustaJanela(10500, 6000);

    QVector<Linha> linhas;
    if (!GetMeterSummary(linhas)) {
        MsgBox(QString::fromUtf8("Não foi possível preecher a lista de contratos. Feche a janela e tente novamente."),
               vbCritical | vbOKOnly, QStringLiteral("Erro."));
        return;
    }
    // The update time is the same on every row; the second row's is the one shown when there is one.
    lblLista->setText(lblLista->text() + horaAtualizacaoContractVsWeb(linhas.value(linhas.size() > 1 ? 1 : 0).value(8)));
    m_linhas = std::move(linhas);
    g->setNumeroRegistros(int(m_linhas.size()));
}

bool frmContractVsWeb::GetMeterSummary(QVector<Linha>& linhas)
{
    CursorAmpulheta ampulheta;
    linhas.clear();
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        // The report reads the business contracts by their catalogue name (embedded portal only).
        if (cnLocal && !cnWeb->attachCatalog(QStringLiteral("TELVIRA"), *cnLocal))
            throw db::DbError(cnWeb->errors().isEmpty() ? QStringLiteral("TELVIRA") : cnWeb->errors().constLast());
        cnWeb->clearErrors();
        db::Command cmd(*cnWeb, QStringLiteral("dbo.PR_REPORT_CONTRACT_VS_WEB_LIST"));
        auto rs = cmd.execute();
        if (!rs)
            throw db::DbError(cnWeb->errors().isEmpty() ? QStringLiteral("PR_REPORT_CONTRACT_VS_WEB_LIST")
                                                        : cnWeb->errors().constLast());
        for (; !rs->eof(); rs->moveNext()) {
            Linha l(9);
            for (int i = 0; i < 9; ++i)
                l[i] = rs->value(i);
            linhas.append(std::move(l));
        }
        rs->close();
        if (linhas.isEmpty())
            throw db::DbError(QString::fromUtf8("O relatório não trouxe nenhuma linha"));
        return true;
    } catch (const std::exception& e) {
        GravaLog(kNomeContractVsWeb + QStringLiteral(".GetMeterSummary - Erro: ") + quadro::Descricao(e));
        linhas.clear();
        return false;
    }
}
