#include "sales/frmOfertas.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modCacheEmpresas.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "sales/frmOferta.h"
#include "sales/modFiliaisProdutos.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"
#include "shell/modExibeForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

REGISTRA_FORM(frmOfertas);

namespace {

enum ColunaOferta : int { coNumero = 0, coData, coCliente, coProduto, coValor, coResp, coFilial, coStatus, coTipo };

const QString kEditorOferta = QStringLiteral("frmOferta");

QString dataOuMarca(const QDateTime& d)
{
    return d.isValid() && d.date().year() > 2000 ? rt::Format(d, u"dd/mm/yyyy hh:nn") : QStringLiteral("-x-x-");
}

// Numbers and dates of a listed offer. A Null is read as empty (0, no date): one offer with a column
// never filled must not empty the whole list. A value that is no number or date fails the read.
long longOferta(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw db::DbError(QStringLiteral("Valor inválido numa coluna numérica"));
    return long(n);
}

double doubleOferta(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("Valor inválido numa coluna numérica"));
    return d;
}

QDateTime dataOferta(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() != QMetaType::QDateTime)
        throw db::DbError(QStringLiteral("Valor inválido numa coluna de data"));
    return v.toDateTime();
}

QComboBox* comboLista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

} // namespace

frmOfertas::frmOfertas() : Form(QStringLiteral("frmOfertas"))
{
    m_quadro = new QuadroLista(this, QStringLiteral("Ofertas"), QStringLiteral("OFERTAS"));
    m_quadro->ButtonBar1->hide();

    frmSelecao = new QGroupBox(QString::fromUtf8("Critério de Seleção"), this);
    frmSelecao->setObjectName(QStringLiteral("frmSelecao"));
    cboProduto = comboLista(frmSelecao, "cboProduto");
    cboFilial = comboLista(frmSelecao, "cboFilial");
    cboAutor = comboLista(frmSelecao, "cboAutor");
    cboStatus = comboLista(frmSelecao, "cboStatus");
    cboPeriodo = comboLista(frmSelecao, "cboPeriodo");
    txtNumero = NovaCaixaTexto(frmSelecao, QStringLiteral("txtNumero"), 20);
    cmdBuscaOfertas = new QPushButton(QStringLiteral("Ok"), frmSelecao);
    cmdBuscaOfertas->setObjectName(QStringLiteral("cmdBuscaOfertas"));
    cmdBuscaOfertas->setAutoDefault(false);
    auto* sel = new QGridLayout(frmSelecao);
    sel->addWidget(new QLabel(QString::fromUtf8("Tipo de Produto/Serviço:"), frmSelecao), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Filial:"), frmSelecao), 0, 1);
    sel->addWidget(new QLabel(QString::fromUtf8("Responsável"), frmSelecao), 0, 2);
    sel->addWidget(cboProduto, 1, 0);
    sel->addWidget(cboFilial, 1, 1);
    sel->addWidget(cboAutor, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Status"), frmSelecao), 2, 0);
    sel->addWidget(new QLabel(QString::fromUtf8("Período"), frmSelecao), 2, 1);
    sel->addWidget(new QLabel(QStringLiteral("Numero"), frmSelecao), 2, 2);
    sel->addWidget(cboStatus, 3, 0);
    sel->addWidget(cboPeriodo, 3, 1);
    sel->addWidget(txtNumero, 3, 2);
    sel->addWidget(cmdBuscaOfertas, 3, 3);
    for (int c = 0; c < 3; ++c)
        sel->setColumnStretch(c, 1);

    frmEmpresa = new QGroupBox(QString::fromUtf8("Critério de Seleção"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    lblNomeEmpresa = new QLabel(frmEmpresa);
    lblNomeEmpresa->setObjectName(QStringLiteral("lblNomeEmpresa"));
    auto* emp = new QHBoxLayout(frmEmpresa);
    emp->addWidget(new QLabel(QStringLiteral("Empresa:"), frmEmpresa));
    emp->addWidget(lblNomeEmpresa, 1);
    frmEmpresa->hide();

    cmdIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    cmdIncluir->setObjectName(QStringLiteral("cmdIncluir"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    for (QPushButton* b : {cmdIncluir, cmdExcluir})
        b->setAutoDefault(false);

    ListaGrid* g = m_quadro->GridEX1;
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas.at(registro).IDOferta)) : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->imgExcel);
    topo->addWidget(m_quadro->lblTitulo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdIncluir);
    botoes->addWidget(cmdExcluir);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(frmSelecao);
    principal->addWidget(frmEmpresa);
    principal->addWidget(m_quadro->areaGrid(), 1);
    principal->addLayout(botoes);

    // Esc closes the list from the grid (its own Esc), the number box, the status combo and the buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNumero, cboStatus, cmdBuscaOfertas, cmdIncluir, cmdExcluir})
        w->installEventFilter(this);

    for (QComboBox* c : {cboProduto, cboFilial, cboAutor, cboStatus, cboPeriodo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { BuscaOfertas(); });
    connect(cmdBuscaOfertas, &QPushButton::clicked, this, [this] { BuscaOfertas(); });
    connect(cmdIncluir, &QPushButton::clicked, this, [this] { cmdIncluir_Click(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
    connect(g, &ListaGrid::linhaClicada, this, [this](int registro) {
        lembra(registro);
        cmdExcluir->setEnabled(VerificaPermissaoGerente());
    });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int registro) { AbreOferta(registro); });
}

void frmOfertas::Form_Load()
{
    m_carregado = false;
    lngIDEmpresa = 0;
    m_ativadoAntes = false;
    ConfiguraGridEXOFTs();
    // The two combos narrow the search; a list that could not be read offers no choice but "-- Não
    // definido --", which searches every product or branch.
    bool leuProdutos = true, leuFiliais = true;
    PreencheCboTipoProduto(this, &leuProdutos);
    // The copies give the offers' notices their recipients: an editor opened while one could not be
    // read refuses to save (MarcaReferenciasNaoLidas).
    CarregaVetorTiposProduto(arrTiposProduto, &m_tiposLidos);
    cboProduto->setCurrentIndex(0);
    PreencheCboFilial(this, &leuFiliais);
    CarregaVetorFiliais(arrFiliais, &m_filiaisLidas);
    cboFilial->setCurrentIndex(0);
    const bool leuAutores = PreencheCboAutor(this, 1);
    AdicionaItem(cboAutor, QStringLiteral("-- Todos --"), 0);
    // The list names each offer's product, branch and responsible from these: without them it would
    // list and export blanks as if the offers had none. It says so, and lists nothing.
    m_nomesLidos = leuProdutos && leuFiliais && m_tiposLidos && m_filiaisLidas && leuAutores;
    if (!m_nomesLidos)
        MsgBox(QString::fromUtf8("Não foi possível ler os responsáveis, as filiais ou os tipos de produto do banco de dados: "
                                 "as ofertas não podem ser listadas."),
               vbExclamation);
    cboAutor->setCurrentIndex(cboAutor->count() - 1);
    cboStatus->clear();
    AdicionaItens(cboStatus, {QString::fromUtf8("Não enviadas"), QString::fromUtf8("Em análise"), QStringLiteral("Fechadas"),
                         QStringLiteral("Perdidas"), QStringLiteral("Canceladas"), QString::fromUtf8("Orçam.apenas"),
                         QStringLiteral("-- Todos --")});
    cboStatus->setCurrentIndex(0);
    cboPeriodo->clear();
    AdicionaItens(cboPeriodo, {QString::fromUtf8("Mês Atual"), QString::fromUtf8("Mês Anterior"),
                          QString::fromUtf8("Penúltimo mês"), QStringLiteral("Ult. 3 meses"), QStringLiteral("Ult. 6 meses"),
                          QStringLiteral("Ult. 12 meses"), QStringLiteral("Ult. 24 meses"), QStringLiteral("Ult. 36 meses")});
    cboPeriodo->setCurrentIndex(4);
    m_quadro->ajustaJanela(11000, 8000);
    m_carregado = true;
}

void frmOfertas::ConfiguraGridEXOFTs()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        // The laid-out widths are the least: the number (16 characters), the date, every amount up to
        // 9.999.999,99 and every status read whole at the columns' first widths.
        auto largura = [g](int minima, const QStringList& textos) {
            for (const QString& t : textos)
                minima = qMax(minima, g->larguraTextoTwips(t));
            return minima;
        };
        QStringList valores;   // digits differ in width in some fonts
        for (char d = '0'; d <= '9'; ++d)
            valores << QStringLiteral("#.###.###,##").replace(u'#', QLatin1Char(d));
        QStringList status;
        for (int s = soNaoEnviada; s <= soOrcamentoApenas; ++s)
            status << TextoStatusListaOferta(s);
        g->adicionaColuna(QStringLiteral("Numero"), QStringLiteral("NUMOFT"), largura(1500, {QStringLiteral("M3.09.00.00.0000")}));
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAINICIO"), largura(1020, {QStringLiteral("00/00/0000")}),
                          [](const QVariant& v) {
                              const QDateTime d = v.toDateTime();
                              return d.isValid() ? rt::Format(d, u"dd/mm/yyyy") : QString();
                          });
        g->adicionaColuna(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 1980);
        g->adicionaColuna(QStringLiteral("Produto"), QStringLiteral("PROD"), 1800);
        g->adicionaColuna(QStringLiteral("Valor"), QStringLiteral("VALOR"), largura(1020, valores),
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"###,###,###0.00"); },
                          Qt::AlignRight | Qt::AlignVCenter);
        g->adicionaColuna(QStringLiteral("Resp."), QStringLiteral("RESP"), 1200);
        g->adicionaColuna(QStringLiteral("Filial"), QStringLiteral("FILIAL"), 1200);
        g->adicionaColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), largura(1200, status));
        g->adicionaColuna(QStringLiteral("Tipo"), QStringLiteral("TIPO"), 350);
    } catch (const std::exception& e) {
        quadro::GravaFalha(Name() + QStringLiteral(".ConfiguraGridEXOFTs - Erro: "), e);
    }
}

QVariant frmOfertas::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaOferta& l = m_linhas.at(registro);
    try {
        switch (coluna) {
        case coNumero: return FormataString(l.NumOferta, 16, false);
        case coData: {
            const int s = cboStatus->currentIndex();
            if (s == 1 || s == 5)
                return l.DataEmissao;
            if (s >= 2 && s <= 4)
                return l.DataUpdate;
            return l.DataPedido;
        }
        case coCliente:
            return l.IDClienteFinal >= 1
                       ? l.NomeFantasia + QStringLiteral("(") + l.NomeClienteFinal + QStringLiteral(")")
                       : l.NomeFantasia;
        case coProduto: return RetornaNomeTipoProduto(l.TipoProduto);
        case coValor: return l.ValorOferta;
        case coResp: {
            const int i = RetornaAutorIndex(const_cast<frmOfertas*>(this), l.IDAutor);
            return i >= 0 ? cboAutor->itemText(i) : QString();
        }
        case coFilial: return RetornaNomeFilial(l.Filial);
        case coStatus: return TextoStatusListaOferta(int(l.Status));
        case coTipo: return l.TipoOferta == 0 ? QStringLiteral("C") : QStringLiteral("O");
        default: return {};
        }
    } catch (...) {
        return {};
    }
}

void frmOfertas::Form_Activate()
{
    cmdExcluir->setEnabled(VerificaPermissaoGerente());
    const bool modoEmpresa = lngIDEmpresa != 0;
    frmSelecao->setVisible(!modoEmpresa);
    frmEmpresa->setVisible(modoEmpresa);
    if (modoEmpresa) {
        // Names that could not be read are shown as such.
        bool leuNome = true, leuFantasia = true;
        const QString nome = RetornaNomeEmpresa(long(lngIDEmpresa), &leuNome);
        const QString fantasia = RetornaNomeFantasia(long(lngIDEmpresa), &leuFantasia);
        lblNomeEmpresa->setText(ComoLido(leuNome, nome) + QStringLiteral(" (") + ComoLido(leuFantasia, fantasia) + QStringLiteral(")"));
    }
    if (m_ativadoAntes || modoEmpresa)
        BuscaOfertas();
    m_ativadoAntes = true;
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")) && !aguarde::operacaoEmAndamento())
        Forms::unload(QStringLiteral("frmAguarde"));
}

bool frmOfertas::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        QTimer::singleShot(0, this, [this] { unload(); });
        return true;
    }
    // The number box makes "Ok" the default button, so Enter runs the search.
    if (e->type() == QEvent::FocusIn && alvo == txtNumero)
        cmdBuscaOfertas->setDefault(true);
    return Form::eventFilter(alvo, e);
}

void frmOfertas::BuscaOfertas()
{
    if (!m_carregado)
        return;
    long filial = 0, produto = 0, autor = 0;
    if (cboFilial->currentIndex() > 0)
        filial = ItemData(cboFilial, cboFilial->currentIndex());
    if (cboProduto->currentIndex() > 0)
        produto = ItemData(cboProduto, cboProduto->currentIndex());
    if (cboAutor->currentIndex() >= 0 && cboAutor->currentIndex() != cboAutor->count() - 1)
        autor = ItemData(cboAutor, cboAutor->currentIndex());
    const QString sql = MontaBuscaOfertas(txtNumero->text(), filial, produto, cboStatus->currentIndex(), long(lngIDEmpresa),
                                          autor, cboPeriodo->currentIndex(), QDate::currentDate());
    if (!m_nomesLidos) {
        m_linhas.clear();
        m_quadro->lblTitulo->setText(QStringLiteral("Ofertas"));
        m_quadro->GridEX1->falhaLeitura(QString());
        return;
    }
    double total = 0;
    const bool lido = m_quadro->recarrega(
        cnLocal.get(), sql, m_linhas,
        [&](db::Recordset& rs) {
            // Values by position (no Field per value): this read runs for every listed offer.
            LinhaOferta l;
            l.IDOferta = longOferta(rs.value(0));
            l.NumOferta = rs.value(1).toString();
            l.TipoOferta = longOferta(rs.value(2));
            l.IDEmpresa = longOferta(rs.value(3));
            l.IDClienteFinal = longOferta(rs.value(4));
            // Read with the row: a list (and its export) never names a final customer as blank
            // because the company copy could not be read.
            if (l.IDClienteFinal >= 1)
                l.NomeClienteFinal = NomeFantasiaDaLinha(l.IDClienteFinal);
            l.RamoAtividade = longOferta(rs.value(5));
            l.CanalVenda = longOferta(rs.value(6));
            l.Estado = rs.value(7).toString();
            l.NomeProjeto = rs.value(8).toString();
            l.DataPedido = dataOferta(rs.value(9));
            l.DataEmissao = dataOferta(rs.value(10));
            l.ValorOferta = doubleOferta(rs.value(11));
            l.TipoEnvio = longOferta(rs.value(12));
            l.IDAutor = longOferta(rs.value(13));
            l.Status = longOferta(rs.value(14));
            l.DataUpdate = dataOferta(rs.value(15));
            l.ValorNegociado = doubleOferta(rs.value(16));
            l.Observacao = rs.value(17).toString();
            l.NomeFantasia = rt::Trim(rs.value(18).toString());
            l.Filial = longOferta(rs.value(19));
            l.TipoProduto = longOferta(rs.value(20));
            l.ID_Pessoa_Contato = longOferta(rs.value(21));
            l.IDCriadaPor = longOferta(rs.value(22));
            l.NumeroSO = rs.value(23).toString();
            total = ArredondaCentavos(total + l.ValorOferta);
            return l;
        },
        QStringLiteral("BuscaOfertas - Erro: "));
    if (!lido) {
        m_quadro->lblTitulo->setText(QStringLiteral("Ofertas"));
        return;
    }
    QString titulo = QStringLiteral("Ofertas (") + QString::number(m_linhas.size()) + QStringLiteral(")");
    if (!bolModoDiscreto)
        titulo += QStringLiteral(" - R$ ") + rt::Format(total, u"###,###,##0.00");
    m_quadro->lblTitulo->setText(titulo);
    cmdIncluir->setFocus();
}

void frmOfertas::lembra(int registro)
{
    if (registro >= 0 && registro < m_linhas.size())
        m_idLembrado = m_linhas.at(registro).IDOferta;
}

void frmOfertas::AbreOferta(int registro)
{
    if (registro < 0 || registro >= m_linhas.size())
        return;
    lembra(registro);
    const LinhaOferta l = m_linhas.at(registro);
    try {
        auto* f = CarregaJanelaLivre<frmOferta>(kEditorOferta);
        if (!f)
            return;
        f->lngIDOferta = l.IDOferta;
        f->lngIDEmpresa = l.IDEmpresa;
        f->IDCriador = l.IDCriadaPor;
        f->MarcaReferenciasNaoLidas(!m_tiposLidos, !m_filiaisLidas);
        f->CarregaEmpresa(l.IDEmpresa);
        f->txtNumero->setText(l.NumOferta);
        f->cboTipo->setCurrentIndex(int(l.TipoOferta));
        f->txtProjeto->setText(rt::Trim(l.NomeProjeto));
        DefineTexto(f->txtObs, rt::Trim(l.Observacao));
        f->txtValorOferta->setText(rt::Format(l.ValorOferta, u"###,###,##0.00"));
        f->txtValorNegociado->setText(l.Status == soFechada ? rt::Format(l.ValorNegociado, u"###,###,##0.00")
                                                            : QStringLiteral("-x-x-"));
        if (l.IDAutor != 0)
            MostraInfoCombo(f->cboAutor, l.IDAutor, QString());
        else
            f->cboAutor->setCurrentIndex(-1);
        PreencheCboContatos(f, l.IDEmpresa, 0, &f->bolContatosLidos);
        f->cboContato->setCurrentIndex(RetornaContatoIndex(f, l.ID_Pessoa_Contato));
        f->cboEnvio->setCurrentIndex(int(l.TipoEnvio));
        f->cboStatus->setCurrentIndex(int(l.Status));
        f->txtDataPedido->setText(dataOuMarca(l.DataPedido));
        f->txtDataEmissao->setText(dataOuMarca(l.DataEmissao));
        f->txtDataUpdate->setText(dataOuMarca(l.DataUpdate));
        MostraInfoCombo(f->cboFilial, l.Filial, QString());
        MostraInfoCombo(f->cboProduto, l.TipoProduto, QString());
        f->txtNumeroSO->setText(l.NumeroSO);
        ExibeForm(*f, true);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".GridEX1_DblClick - Erro: ") + DescricaoErro(e));
    }
}

void frmOfertas::cmdIncluir_Click()
{
    auto* f = CarregaJanelaLivre<frmOferta>(kEditorOferta);
    if (!f)
        return;
    f->lngIDOferta = 0;
    f->lngIDEmpresa = lngIDEmpresa;
    f->IDCriador = lngIDUsuario;
    f->MarcaReferenciasNaoLidas(!m_tiposLidos, !m_filiaisLidas);
    PreencheCboContatos(f, long(lngIDEmpresa), 0, &f->bolContatosLidos);
    f->cboContato->setCurrentIndex(0);
    ExibeForm(*f, true);
}

void frmOfertas::cmdExcluir_Click()
{
    if (m_idLembrado == 0)
        return;
    // The offer chosen, by its key: a search since the click may have moved or dropped it.
    int registro = -1;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).IDOferta == m_idLembrado) {
            registro = i;
            break;
        }
    if (registro < 0) {
        GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: a oferta escolhida não está mais na lista"));
        return;
    }
    const LinhaOferta l = m_linhas.at(registro);
    if (MsgBox(QStringLiteral("Deseja excluir Oferta n. ") + FormataString(l.NumOferta, 16, false) + QStringLiteral(" ?"),
               vbQuestion + vbYesNo) != vbYes)
        return;
    long long linhas = 0;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        if (!ExecutaSQL(c, QStringLiteral("DELETE FROM QVR_OFERTAS ") + QStringLiteral(" WHERE IDOFERTA=") +
                               QString::number(l.IDOferta), nullptr, &linhas)) {
            GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: ") + c.errors().join(QLatin1Char(' ')));
            return;
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
        return;
    }
    // An offer another workstation deleted first is told so, not taken for this deletion.
    if (linhas == 0)
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta oferta foi excluída"), QString::fromUtf8("nada foi excluído")), vbExclamation);
    Form_Activate();
}
