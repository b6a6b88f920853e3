#include "billing/invoices/frmFaturamentoLote.h"

#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNomeLote = QStringLiteral("frmFaturamentoLote");

enum ColunaLote { flFaturar, flContrato, flData, flEmpresa, flValor, flDe, flAte, flBloqueio, flEmpresaBaaN, flColunas };

QDateTime dataOuNadaFL(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

QString mascaraDataFL(const QVariant& v, const char16_t* mascara)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? rt::Format(d, mascara) : QString();
}

} // namespace

QString MontaBuscaFaturasLote(long numContrato)
{
    return QStringLiteral("SELECT      c.num_Contrato,c.Data_Fatura,c.Descricao,c.Valor_Real,c.Inicio_Periodo,c.Final_Periodo,"
                          "e.Block_Financeiro,e.CODIGO_SAP ")
        + QStringLiteral("FROM        qvr_FatContratos c ") + QStringLiteral("INNER JOIN  qvr_Empresas e ")
        + QStringLiteral("ON          c.Id_Empresa = e.IdEmpresa ") + QStringLiteral("WHERE       c.num_Contrato = ")
        + QString::number(numContrato) + QStringLiteral(" ") + QStringLiteral("AND         c.Valor_Real > 0 ")
        + QStringLiteral("AND         c.Faturado = 0 ") + QStringLiteral("ORDER BY    c.Data_Fatura, c.Descricao");
}

frmFaturamentoLote::frmFaturamentoLote() : Form(kNomeLote)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Faturamento em Lote"));
    lblTitulo = NovoBanner(this, QStringLiteral("Faturamento em Lote"));

    Frame1 = new QGroupBox(QStringLiteral("Pesquisar"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblGerente = new QLabel(QStringLiteral("Contrato:"), Frame1);
    lblGerente->setObjectName(QStringLiteral("lblGerente"));
    txtContrato = NovaCaixaTexto(Frame1, QStringLiteral("txtContrato"), 10);
    lblGerente->setBuddy(txtContrato);
    cmdOK = new QPushButton(QStringLiteral("Ok"), Frame1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* lp = new QHBoxLayout(Frame1);
    lp->addWidget(lblGerente);
    lp->addWidget(txtContrato);
    lp->addWidget(cmdOK);
    lp->addStretch(1);

    grdFaturas = new ListaGrid(this);
    grdFaturas->setObjectName(QStringLiteral("grdFaturas"));
    grdFaturas->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSizeF(grdFaturas->font().pointSizeF());
    grdFaturas->view()->setFont(fonte);
    grdFaturas->view()->horizontalHeader()->setMinimumHeight(ListaGrid::pixels(285));
    grdFaturas->setLeitor([this](int r, int c) { return celula(r, c); });
    const auto data = [](const char16_t* mascara) { return [mascara](const QVariant& v) { return mascaraDataFL(v, mascara); }; };
    grdFaturas->adicionaColuna(QStringLiteral("Faturar"), QStringLiteral("FATURAR"), 600);
    grdFaturas->setColunaMarcacao(flFaturar);
    grdFaturas->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("CONTRATO"), 705);
    grdFaturas->adicionaColuna(QStringLiteral("Data Fatura"), QStringLiteral("DATAFATURA"), 1005, data(u"dd/mm/yyyy"));
    grdFaturas->adicionaColuna(QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), 4005);
    grdFaturas->adicionaColuna(QStringLiteral("Valor (R$)"), QStringLiteral("VALOR"), 1440,
                               [](const QVariant& v) { return rt::Format(v.toDouble(), u"##,###,##0.00"); },
                               Qt::AlignRight | Qt::AlignVCenter);
    grdFaturas->adicionaColuna(QStringLiteral("De"), QStringLiteral("DE"), 1005, data(u"dd/mm"));
    grdFaturas->adicionaColuna(QString::fromUtf8("Até"), QStringLiteral("ATE"), 1005, data(u"dd/mm"));
    grdFaturas->adicionaColuna(QStringLiteral("Bloqueio"), QStringLiteral("BLOQUEIO"), 795,
                               [](const QVariant& v) { return v.toBool() ? QStringLiteral("Bloqueado") : QString(); });
    grdFaturas->adicionaColuna(QStringLiteral("Empresa BaaN"), QStringLiteral("EMPRESABAAN"), 1200,
                               [](const QVariant& v) {
                                   if (v.typeId() == QMetaType::QString)
                                       return v.toString();
                                   return v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong());
                               });

    frmFaturar = new QGroupBox(QStringLiteral("Faturar"), this);
    frmFaturar->setObjectName(QStringLiteral("frmFaturar"));
    cbxValor = new QComboBox(frmFaturar);
    cbxValor->setObjectName(QStringLiteral("cbxValor"));
    cbxFormaPagto = new QComboBox(frmFaturar);
    cbxFormaPagto->setObjectName(QStringLiteral("cbxFormaPagto"));
    txtVencimento = NovaCaixaTexto(frmFaturar, QStringLiteral("txtVencimento"), 10);
    Command1 = new QPushButton(QStringLiteral("Ok"), frmFaturar);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Billing the ticked rows together is not defined yet: the button shows where it will be.
    Command1->setEnabled(false);
    auto* lf = new QGridLayout(frmFaturar);
    const auto rotulo = [&](const QString& texto, const QString& nome, QWidget* w, int coluna) {
        auto* l = new QLabel(texto, frmFaturar);
        l->setObjectName(nome);
        l->setBuddy(w);
        lf->addWidget(l, 0, coluna);
        lf->addWidget(w, 1, coluna);
    };
    rotulo(QStringLiteral("Valor"), QStringLiteral("Label1"), cbxValor, 0);
    rotulo(QStringLiteral("Forma de Pagamento"), QStringLiteral("Label2"), cbxFormaPagto, 1);
    rotulo(QStringLiteral("Vencimento"), QStringLiteral("Label3"), txtVencimento, 2);
    lf->addWidget(Command1, 1, 3);
    lf->setColumnStretch(1, 1);
    // Nothing to bill before a search has found rows.
    frmFaturar->setEnabled(false);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblTitulo);
    principal->addWidget(Frame1);
    principal->addWidget(grdFaturas, 1);
    principal->addWidget(frmFaturar);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(txtContrato, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    connect(cbxFormaPagto, &QComboBox::activated, this, [this] { cbxFormaPagto_Click(); });
    connect(grdFaturas, &ListaGrid::linhaClicada, this, [this](int r) { grdFaturas_Click(r); });
    connect(grdFaturas, &ListaGrid::cabecalhoClicado, this, [this](int c) { grdFaturas_ColumnHeaderClick(c); });
}

REGISTRA_FORM(frmFaturamentoLote);

void frmFaturamentoLote::Form_Load()
{
    try {
        PreencheCboCondPgto(cbxFormaPagto);
    } catch (const std::exception& e) {
        GravaLog(kNomeLote + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cbxFormaPagto});
    }
    cbxFormaPagto_Click();
    AlargaColunasAoConteudo(grdFaturas);
    const int colunas = grdFaturas->view()->horizontalHeader()->length();
    resize(qMax(sizeHint().width(), colunas + 60), qMax(sizeHint().height(), 480));
    CentralizaForm(this);
}

void frmFaturamentoLote::cbxFormaPagto_Click() { txtVencimento->setText(VencimentoDaCondicao(cbxFormaPagto->currentIndex())); }

void frmFaturamentoLote::cmdOK_Click()
{
    cbxValor->clear();
    const QString texto = txtContrato->text().trimmed();
    if (!rt::IsNumeric(texto))
        return;
    CursorAmpulheta ampulheta;
    try {
        const auto numero = rt::CLng(QStringView(texto));
        if (!numero)
            throw ErroConversao(QString::fromUtf8("número de contrato fora do intervalo: ") + texto);
        auto rs = ConexaoAberta(cnLocal).openRecordset(MontaBuscaFaturasLote(long(*numero)));
        QVector<RegFaturaLote> lidas;
        QStringList valores;
        try {
            for (; !rs->eof(); rs->moveNext()) {
                RegFaturaLote r;
                r.NumeroContrato = CampoLong(rs->field(0));
                r.DataFatura = CampoData(rs->field(1));
                r.Descricao = rs->value(2).toString();
                r.ValorItem = rs->value(3).toDouble();
                r.InicioPeriodo = dataOuNadaFL(rs->value(4));
                r.FimPeriodo = dataOuNadaFL(rs->value(5));
                // A company without a recorded block is not blocked, and one without an ERP code lists
                // with that cell empty; the code is shown as the company's ERP box stored it.
                r.BloqueioFinanceiro = rs->value(6).toLongLong() != 0;
                r.CodigoSAP = rs->value(7).toString().trimmed();
                lidas.append(r);
                const QString valor = rt::CStr(r.ValorItem);
                if (!valores.contains(valor))
                    valores.append(valor);
            }
        } catch (...) {
            rs->close();
            throw;
        }
        rs->close();
        m_linhas = std::move(lidas);
        AdicionaItens(cbxValor, valores);
        grdFaturas->setNumeroRegistros(int(m_linhas.size()));
        AlargaColunasAoConteudo(grdFaturas);
        frmFaturar->setEnabled(!m_linhas.isEmpty());
    } catch (const std::exception& e) {
        // Another contract's invoices never stay under the number just typed, ready to be billed.
        m_linhas.clear();
        frmFaturar->setEnabled(false);
        grdFaturas->falhaLeitura(QStringLiteral("cmdOK_Click - Erro: ") + DescricaoErro(e));
    }
}

QVariant frmFaturamentoLote::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const RegFaturaLote& r = m_linhas.at(registro);
    switch (coluna) {
    case flFaturar:
        return r.Marcado;
    case flContrato:
        return qlonglong(r.NumeroContrato);
    case flData:
        return r.DataFatura;
    case flEmpresa:
        return r.Descricao;
    case flValor:
        return r.ValorItem;
    case flDe:
        return r.InicioPeriodo;
    case flAte:
        return r.FimPeriodo;
    case flBloqueio:
        return r.BloqueioFinanceiro;
    case flEmpresaBaaN:
        // A code that reads back as the same number sorts as one; any other is shown as stored.
        if (const auto n = InteiroGuardado(r.CodigoSAP); n && QString::number(*n) == r.CodigoSAP)
            return qlonglong(*n);
        return r.CodigoSAP;
    default:
        return {};
    }
}

void frmFaturamentoLote::grdFaturas_Click(int registro)
{
    if (grdFaturas->view()->currentIndex().column() != flFaturar || registro < 0 || registro >= m_linhas.size())
        return;
    m_linhas[registro].Marcado = !m_linhas[registro].Marcado;
    grdFaturas->recarrega();
    grdFaturas->setRegistroAtual(registro);
}

void frmFaturamentoLote::grdFaturas_ColumnHeaderClick(int coluna)
{
    if (coluna != flFaturar || m_linhas.isEmpty())
        return;
    const bool marca = !m_linhas.first().Marcado;
    for (RegFaturaLote& r : m_linhas)
        r.Marcado = marca;
    grdFaturas->recarrega();
}
