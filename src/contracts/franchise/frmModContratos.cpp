#include "contracts/franchise/frmModContratos.h"

#include "contracts/registry/modTelaContrato.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modReajuste.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmModContratos);

namespace {
// The rows kept as the model was shown (frmModContratos::m_linhas).
const QString kModeloMostrado = QStringLiteral("modelo");
const QString kPrecosMostrados = QStringLiteral("precos");
const QString kTiposMostrados = QStringLiteral("tipos");
} // namespace
REGISTRA_FORM(frmReajustePrecos);

namespace {

const QString kNomeModelos = QStringLiteral("frmModContratos");
// What a model's description column (Descr_Mod_Contrato) holds.
constexpr int kTamanhoDescricaoModelo = 100;
const QString kNomeReajustePrecos = QStringLiteral("frmReajustePrecos");

QString dinheiroMC(double v) { return rt::Format(v, u"###,###,##0.00"); }

} // namespace

frmModContratos::frmModContratos() : Form(kNomeModelos)
{
    setWindowTitle(QStringLiteral("Modelos de Contratos"));
    montaTela();
}

void frmModContratos::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(NovoBanner(this, QStringLiteral("Modelos de Contratos")));
    auto* g = new QGridLayout;
    cboModContrato = NovoComboContrato(this, QStringLiteral("cboModContrato"));
    cboModContrato->setMinimumWidth(260);
    cmdNovo = NovoBotaoContrato(this, QStringLiteral("cmdNovo"), QStringLiteral("&Novo"));
    txtDescricao = NovaCaixaContrato(this, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(kTamanhoDescricaoModelo);
    txtOrdem = NovaCaixaContrato(this, QStringLiteral("txtOrdem"), 60);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    chkSuporte = new QCheckBox(QStringLiteral("Presta Suporte"), this);
    chkSuporte->setObjectName(QStringLiteral("chkSuporte"));
    chkComissao = new QCheckBox(QString::fromUtf8("Recebe Comissão"), this);
    chkComissao->setObjectName(QStringLiteral("chkComissao"));
    g->addWidget(NovoRotuloContrato(this, QStringLiteral("Modelo:")), 0, 0);
    g->addWidget(cboModContrato, 0, 1, 1, 3);
    g->addWidget(cmdNovo, 0, 4);
    g->addWidget(NovoRotuloContrato(this, QString::fromUtf8("Descrição:")), 1, 0);
    g->addWidget(txtDescricao, 1, 1, 1, 3);
    g->addWidget(NovoRotuloContrato(this, QStringLiteral("Ordem:")), 1, 4);
    g->addWidget(txtOrdem, 1, 5);
    g->addWidget(chkAtivo, 2, 1);
    g->addWidget(chkSuporte, 2, 2);
    g->addWidget(chkComissao, 2, 3);
    raiz->addLayout(g);

    auto* barraGrid = new QHBoxLayout;
    barraGrid->addWidget(NovoRotuloContrato(this, QString::fromUtf8("Preços por serviço")));
    barraGrid->addStretch();
    cmdPlanilha = NovoBotaoPlanilha(this);
    barraGrid->addWidget(cmdPlanilha);
    raiz->addLayout(barraGrid);
    GridPrecos = new ListaGrid(this);
    GridPrecos->setObjectName(QStringLiteral("GridPrecos"));
    GridPrecos->adicionaColuna(QString::fromUtf8("Serviço"), QStringLiteral("SERVICO"), 4200);
    GridPrecos->adicionaColuna(QString::fromUtf8("Taxa de Adesão"), QStringLiteral("ADESAO"), 1500, {}, Qt::AlignRight | Qt::AlignVCenter);
    GridPrecos->adicionaColuna(QStringLiteral("Nota Fiscal"), QStringLiteral("NF"), 1500, {}, Qt::AlignRight | Qt::AlignVCenter);
    GridPrecos->adicionaColuna(QStringLiteral("Mensalidade"), QStringLiteral("MENSAL"), 1500, {}, Qt::AlignRight | Qt::AlignVCenter);
    GridPrecos->setLeitor([](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= arrTiposServicos.size())
            return {};
        const TipoServico& t = arrTiposServicos[reg];
        switch (col) {
        case 0:
            return t.Descricao;
        case 1:
            return dinheiroMC(t.TaxaAdesao);
        case 2:
            return dinheiroMC(t.NotaFiscal);
        default:
            return dinheiroMC(t.Mensalidade);
        }
    });
    GridPrecos->setFechaComEsc(false);
    raiz->addWidget(GridPrecos, 1);

    auto* linha = new QHBoxLayout;
    txtTaxaAdesao = NovaCaixaContrato(this, QStringLiteral("txtTaxaAdesao"), 110);
    txtNotaFiscal = NovaCaixaContrato(this, QStringLiteral("txtNotaFiscal"), 110);
    txtMensalidade = NovaCaixaContrato(this, QStringLiteral("txtMensalidade"), 110);
    cmdAplicar = NovoBotaoContrato(this, QStringLiteral("cmdAplicar"), QStringLiteral("&Aplicar"));
    for (auto [rotulo, caixa] : {std::pair{QString::fromUtf8("Taxa de Adesão:"), txtTaxaAdesao},
                                 std::pair{QStringLiteral("Nota Fiscal:"), txtNotaFiscal},
                                 std::pair{QStringLiteral("Mensalidade:"), txtMensalidade}}) {
        caixa->setAlignment(Qt::AlignRight);
        // Prices are typed as they are written ("1.500,00"), and read whole when applied.
        InstalaFiltros(caixa, fiCaracteres | fiEnterParaTab);
        linha->addWidget(NovoRotuloContrato(this, rotulo));
        linha->addWidget(caixa);
    }
    linha->addWidget(cmdAplicar);
    linha->addStretch();
    raiz->addLayout(linha);

    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdReajuste = NovoBotaoContrato(this, QStringLiteral("cmdReajuste"), QStringLiteral("Rea&juste"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    barra->addWidget(cmdSalvar);
    barra->addWidget(cmdReajuste);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);
    resize(760, 560);

    connect(cboModContrato, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        if (!m_mostrando)
            MostraModelo();
    });
    connect(GridPrecos, &ListaGrid::linhaClicada, this, [this](int) { linhaParaCaixas(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { AplicaPrecosLinha(); });
    connect(cmdNovo, &QPushButton::clicked, this, [this] { cmdNovo_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdReajuste, &QPushButton::clicked, this, [this] { cmdReajuste_Click(); });
    connect(cmdPlanilha, &QToolButton::clicked, this, [this] { cmdPlanilha_Click(); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { unload(); });
}

void frmModContratos::Form_Load()
{
    bool leuTipos = true;
    m_tiposLidos = BuscaTiposServicos(&leuTipos) && leuTipos;
    m_mostrando = true;
    preencheModelos();
    // The screen opens on the first model: the list itself chooses none.
    if (cboModContrato->count() > 0)
        cboModContrato->setCurrentIndex(0);
    m_mostrando = false;
    MostraModelo();
}

void frmModContratos::preencheModelos()
{
    bool leu = true;
    PreencheModContratos(this, false, &leu);
    m_modelosLidos = leu;
    if (!leu)
        AvisaModelosNaoLidos();
}

void frmModContratos::Form_Activate() { cmdSalvar->setEnabled(VerificaDireito(dirModelosContratos)); }

long frmModContratos::modeloAtual() const { return ItemAtualContrato(cboModContrato); }

void frmModContratos::MostraModelo()
{
    const long modelo = modeloAtual();
    txtDescricao->clear();
    txtOrdem->setText(QStringLiteral("0"));
    chkAtivo->setChecked(true);
    chkSuporte->setChecked(false);
    chkComissao->setChecked(false);
    // What could not be read shows as zeros and empty boxes: the screen says so and "Salvar" writes
    // none of it (a second all-zero price row per service, a model's name and order wiped).
    bool lido = m_tiposLidos;
    if (modelo > 0) {
        lido = ConsultaPrimeiraLinha(cnLocal,
                              QStringLiteral("SELECT Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, RECEBE_COMISSAO FROM QVR_MODELOSCONTRATOS ")
                                  + QStringLiteral(" WHERE ID_ModeloContrato=") + QString::number(modelo),
                              QStringLiteral("frmModContratos.MostraModelo - Erro: "), [&](db::Recordset& rs) {
                                  txtDescricao->setText(rs.field(0).isNull() ? QString() : rs.field(0).toString());
                                  chkAtivo->setChecked(!rs.field(1).isNull() && rs.field(1).toLong() == 1);
                                  txtOrdem->setText(QString::number(rs.field(2).isNull() ? 0 : rs.field(2).toLong()));
                                  chkSuporte->setChecked(!rs.field(3).isNull() && rs.field(3).toLong() == 1);
                                  chkComissao->setChecked(!rs.field(4).isNull() && rs.field(4).toLong() == 1);
                              }) && lido;
    }
    for (TipoServico& t : arrTiposServicos) {
        t.IDPreco = 0;
        t.TaxaAdesao = t.NotaFiscal = t.Mensalidade = 0;
        bool leuPreco = true;
        if (modelo > 0 && lido)
            BuscaPrecosContrato(modelo, t.IDTipoServico, t.TaxaAdesao, t.NotaFiscal, t.Mensalidade, t.IDPreco, &leuPreco);
        lido = lido && leuPreco;
    }
    m_linhas.limpa();
    if (modelo > 0 && lido) {
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            const QString doModelo = QStringLiteral("ID_ModeloContrato=") + QString::number(modelo);
            m_linhas.carrega(c, kModeloMostrado, QStringLiteral("QVR_MODELOSCONTRATOS"), doModelo, {QStringLiteral("ATIVO")});
            m_linhas.carrega(c, kPrecosMostrados, QStringLiteral("QVR_PRECOSCONTRATOS"), doModelo,
                             {QStringLiteral("ID_PrecoContrato"), QStringLiteral("ID_ModeloContrato"), QStringLiteral("CodigoServico")});
            m_linhas.carrega(c, kTiposMostrados, QStringLiteral("QVR_TIPOSSERVICOS"), QStringLiteral("DESATIVADO=0"),
                             {QStringLiteral("ID_TipoServico")});
        } catch (const std::exception& e) {
            GravaLog(QStringLiteral("frmModContratos.MostraModelo - Erro: ") + DescricaoErro(e));
            lido = false;
        }
    }
    // Prices not read, or of no model because the models could not be listed, are no price table: the
    // grid lists none (zeros would read as the model's prices) and its spreadsheet writes none.
    const bool precosLidos = lido && (modelo > 0 || m_modelosLidos);
    GridPrecos->setNumeroRegistros(precosLidos ? int(arrTiposServicos.size()) : 0);
    MarcaLeituraIncompleta(GridPrecos, !precosLidos);
    if (GridPrecos->numeroRegistros() > 0)
        GridPrecos->setRegistroAtual(0);
    linhaParaCaixas();
    m_modeloCarregado = InstantaneoDe(colunasModelo());
    m_precosCarregados = arrTiposServicos;
    MarcaLeituraIncompleta(this, !lido);
    if (!lido)
        MsgBox(QString::fromUtf8("Não foi possível ler o modelo e seus preços do banco de dados: os valores mostrados "
                                 "não são os gravados e não serão salvos."),
               vbExclamation);
}

QString frmModContratos::mudadoPorOutro(db::Connection& c, long modelo) const
{
    const ReleituraLinhas doModelo = m_linhas.rele(c, kModeloMostrado);
    if (doModelo.estado == ReleituraLinhas::Estado::Excluida)
        return QString::fromUtf8("Este modelo de contrato foi excluído");
    if (!doModelo.igual())
        return QString::fromUtf8("Este modelo de contrato foi desativado");
    // Every price row shown is still this model's row of its service; one another workstation added
    // meanwhile is no change of the rows shown (the save leaves it as it stands).
    const ReleituraLinhas precos = m_linhas.rele(c, kPrecosMostrados);
    const LinhasLidas& mostrados = m_linhas.linhas(kPrecosMostrados);
    for (const QVector<QVariant>& linha : mostrados.linhas) {
        bool esta = false, mesma = false;
        for (const QVector<QVariant>& agora : precos.atual.linhas)
            if (agora.value(0) == linha.value(0)) {
                esta = true;
                mesma = agora == linha && agora.value(1).toLongLong() == modelo;
            }
        if (!esta)
            return QString::fromUtf8("Os preços deste modelo de contrato foram excluídos");
        if (!mesma)
            return QString::fromUtf8("Os preços deste modelo de contrato foram alterados");
    }
    // Every service type shown is still active.
    const ReleituraLinhas tipos = m_linhas.rele(c, kTiposMostrados);
    for (const QVector<QVariant>& linha : m_linhas.linhas(kTiposMostrados).linhas)
        if (!tipos.atual.linhas.contains(linha))
            return QString::fromUtf8("Um tipo de serviço deste modelo foi desativado ou excluído");
    return {};
}

QList<ColunaRegistro> frmModContratos::colunasModelo() const
{
    const auto ordem = NumeroDigitado(txtOrdem->text());
    return {{QStringLiteral("Descr_Mod_Contrato"), SqlQuote(txtDescricao->text().trimmed())},
            {QStringLiteral("ATIVO"), chkAtivo->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("ORDEM"), ordem ? QString::number(qlonglong(*ordem)) : txtOrdem->text()},
            {QStringLiteral("PRESTA_SUPORTE"), chkSuporte->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("RECEBE_COMISSAO"), chkComissao->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}};
}

void frmModContratos::linhaParaCaixas()
{
    const int reg = GridPrecos->registroAtual();
    const bool ok = reg >= 0 && reg < arrTiposServicos.size();
    txtTaxaAdesao->setText(ok ? dinheiroMC(arrTiposServicos[reg].TaxaAdesao) : QString());
    txtNotaFiscal->setText(ok ? dinheiroMC(arrTiposServicos[reg].NotaFiscal) : QString());
    txtMensalidade->setText(ok ? dinheiroMC(arrTiposServicos[reg].Mensalidade) : QString());
}

bool frmModContratos::precosNaoAplicados() const
{
    const int reg = GridPrecos->registroAtual();
    if (reg < 0 || reg >= arrTiposServicos.size())
        return false;
    const TipoServico& t = arrTiposServicos[reg];
    return txtTaxaAdesao->text() != dinheiroMC(t.TaxaAdesao) || txtNotaFiscal->text() != dinheiroMC(t.NotaFiscal)
        || txtMensalidade->text() != dinheiroMC(t.Mensalidade);
}

bool frmModContratos::AplicaPrecosLinha()
{
    const int reg = GridPrecos->registroAtual();
    if (reg < 0 || reg >= arrTiposServicos.size())
        return false;
    for (const QLineEdit* caixa : {txtTaxaAdesao, txtNotaFiscal, txtMensalidade})
        if (TextoEmBranco(caixa->text())) {
            MsgBox(QString::fromUtf8("Digite os três valores do serviço !!!"), vbExclamation);
            return false;
        }
    const auto adesao = NumeroDaCaixa(txtTaxaAdesao, QString::fromUtf8("Taxa de Adesão"));
    const auto nf = adesao ? NumeroDaCaixa(txtNotaFiscal, QStringLiteral("Nota Fiscal")) : std::nullopt;
    const auto mensal = nf ? NumeroDaCaixa(txtMensalidade, QStringLiteral("Mensalidade")) : std::nullopt;
    if (!mensal)
        return false;
    TipoServico& t = arrTiposServicos[reg];
    t.TaxaAdesao = rt::Round(*adesao, 2);
    t.NotaFiscal = rt::Round(*nf, 2);
    t.Mensalidade = rt::Round(*mensal, 2);
    GridPrecos->recarrega();
    GridPrecos->setRegistroAtual(reg);
    return true;
}

void frmModContratos::cmdNovo_Click()
{
    if (!VerificaDireito(dirModelosContratos)) {
        MsgBox(QString::fromUtf8("Você não está autorizado a executar esta operação !!! "), vbExclamation);
        return;
    }
    const QString nome = InputBox(QString::fromUtf8("Descrição do novo modelo de contrato:"), QStringLiteral("Novo Modelo"), QString(),
                                  kTamanhoDescricaoModelo)
                             .trimmed();
    if (TextoEmBranco(nome))
        return;
    long long id = 0;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        if (!ExecutaSQL(c,
                        QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, RECEBE_COMISSAO) VALUES (")
                            + SqlQuote(nome) + QStringLiteral(", 1, 0, 0, 0)"),
                        &id)
            || !c.errors().isEmpty())
            throw ErroConversao(c.errors().join(u' '));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmModContratos.cmdNovo_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("O modelo não foi gravado: ") + DescricaoErro(e), vbCritical);
        return;
    }
    m_mostrando = true;
    preencheModelos();
    for (int i = 0; i < cboModContrato->count(); ++i)
        if (ItemData(cboModContrato, i) == id)
            cboModContrato->setCurrentIndex(i);
    m_mostrando = false;
    MostraModelo();
}

void frmModContratos::cmdSalvar_Click()
{
    const long modelo = modeloAtual();
    if (modelo <= 0)
        return;
    if (!VerificaDireito(dirModelosContratos)) {
        MsgBox(QString::fromUtf8("Você não está autorizado a executar esta operação !!! "), vbExclamation);
        return;
    }
    if (RecusaGravarLeituraIncompleta(this))
        return;
    const auto ordem = NumeroDigitado(txtOrdem->text());
    if (!ordem) {
        MsgBox(QString::fromUtf8("Ordem inválida !!!"), vbExclamation);
        return;
    }
    // Prices typed and not applied are applied first: a price that cannot be is told, and nothing is stored.
    if (precosNaoAplicados() && !AplicaPrecosLinha())
        return;
    QString outroUsuario;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction t(c);
        auto executa = [&](const QString& sql) {
            c.clearErrors();
            long long linhas = 0;
            if (!ExecutaSQL(c, sql, nullptr, &linhas) || !c.errors().isEmpty())
                throw ErroConversao(c.errors().join(u' ').isEmpty() ? QStringLiteral("comando recusado") : c.errors().join(u' '));
            return linhas;
        };
        outroUsuario = mudadoPorOutro(c, modelo);
        if (outroUsuario.isEmpty()
            && RegravaRegistro(c, QStringLiteral("QVR_MODELOSCONTRATOS"), colunasModelo(),
                               QStringLiteral("ID_ModeloContrato=") + QString::number(modelo), &m_modeloCarregado)
                   == Regravacao::SemLinha)
            outroUsuario = QString::fromUtf8("Este modelo de contrato foi excluído");
        // Each price the user changed, and only that one; the price rows as they stand.
        for (const TipoServico& ts : arrTiposServicos) {
            if (!outroUsuario.isEmpty())
                break;
            const auto antes = std::find_if(m_precosCarregados.cbegin(), m_precosCarregados.cend(),
                                            [&](const TipoServico& p) { return p.IDTipoServico == ts.IDTipoServico; });
            const bool lido = antes != m_precosCarregados.cend();
            QStringList sets;
            if (!lido || ts.TaxaAdesao != antes->TaxaAdesao)
                sets << QStringLiteral("Taxa_Adesao=") + FormatNumSQL(ts.TaxaAdesao);
            if (!lido || ts.NotaFiscal != antes->NotaFiscal)
                sets << QStringLiteral("Nota_Fiscal=") + FormatNumSQL(ts.NotaFiscal);
            if (!lido || ts.Mensalidade != antes->Mensalidade)
                sets << QStringLiteral("Valor_Mensalidade=") + FormatNumSQL(ts.Mensalidade);
            if (ts.IDPreco > 0) {
                if (!sets.isEmpty()
                    && executa(QStringLiteral("UPDATE QVR_PRECOSCONTRATOS SET ") + sets.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE ID_PrecoContrato=") + QString::number(ts.IDPreco))
                           == 0)
                    outroUsuario = QString::fromUtf8("Os preços deste modelo de contrato foram excluídos");
                continue;
            }
            // A type without its price row gets one, unless another workstation gave it one meanwhile:
            // that one stays, and a price the user typed for it is refused.
            const long long novas = executa(
                QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                               "Valor_Mensalidade) SELECT ")
                + QString::number(modelo) + QStringLiteral(", ") + QString::number(ts.IDTipoServico) + QStringLiteral(", ")
                + FormatNumSQL(ts.TaxaAdesao) + QStringLiteral(", ") + FormatNumSQL(ts.NotaFiscal) + QStringLiteral(", ")
                + FormatNumSQL(ts.Mensalidade)
                + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + db::heldTable(QStringLiteral("QVR_PRECOSCONTRATOS"))
                + QStringLiteral(" WHERE ID_ModeloContrato=") + QString::number(modelo)
                + QStringLiteral(" AND CodigoServico=") + QString::number(ts.IDTipoServico) + u')');
            if (novas == 0 && lido && !sets.isEmpty())
                outroUsuario = QString::fromUtf8("Os preços deste modelo de contrato foram alterados");
        }
        if (outroUsuario.isEmpty())
            t.commit();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmModContratos.cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("O modelo não foi gravado: ") + DescricaoErro(e), vbCritical);
        return;
    }
    // Told once the transaction is over; the model shown again as it stands.
    if (!outroUsuario.isEmpty())
        MsgBox(AvisoOutroUsuario(outroUsuario), vbExclamation);
    m_mostrando = true;
    preencheModelos();
    for (int i = 0; i < cboModContrato->count(); ++i)
        if (ItemData(cboModContrato, i) == modelo)
            cboModContrato->setCurrentIndex(i);
    m_mostrando = false;
    MostraModelo();
}

void frmModContratos::cmdReajuste_Click()
{
    Form* f = CarregaJanelaLivre(kNomeReajustePrecos);
    if (!f)
        return;
    f->exec();
    const double fator = f->property("FatorAplicado").toDouble();
    Forms::unload(kNomeReajustePrecos);
    if (fator <= 0)
        return;
    for (TipoServico& t : arrTiposServicos) {
        t.TaxaAdesao = rt::Round(t.TaxaAdesao * fator, 2);
        t.NotaFiscal = rt::Round(t.NotaFiscal * fator, 2);
        t.Mensalidade = rt::Round(t.Mensalidade * fator, 2);
    }
    GridPrecos->recarrega();
    linhaParaCaixas();
}

void frmModContratos::cmdPlanilha_Click() { ExportaGridCSV(*GridPrecos, QStringLiteral("CONTRATOS")); }

frmReajustePrecos::frmReajustePrecos() : Form(kNomeReajustePrecos)
{
    setWindowTitle(QString::fromUtf8("Reajuste de Preços"));
    auto* g = new QGridLayout(this);
    txtPercentual = NovaCaixaContrato(this, QStringLiteral("txtPercentual"), 80);
    InstalaFiltros(txtPercentual, fiCaracteres | fiEnterParaTab);
    cboIndiceReaj = NovoComboContrato(this, QStringLiteral("cboIndiceReaj"));
    cboFreqReaj = NovoComboContrato(this, QStringLiteral("cboFreqReaj"));
    txtInicio = NovaCaixaContrato(this, QStringLiteral("txtInicio"), 95);
    txtFim = NovaCaixaContrato(this, QStringLiteral("txtFim"), 95);
    cmdCalcular = NovoBotaoContrato(this, QStringLiteral("cmdCalcular"), QStringLiteral("&Calcular"));
    cmdAplicar = NovoBotaoContrato(this, QStringLiteral("cmdAplicar"), QStringLiteral("&Aplicar"));
    cmdCancelar = NovoBotaoContrato(this, QStringLiteral("cmdCancelar"), QStringLiteral("Ca&ncelar"));
    g->addWidget(NovoRotuloContrato(this, QString::fromUtf8("Índice:")), 0, 0);
    g->addWidget(cboIndiceReaj, 0, 1);
    g->addWidget(NovoRotuloContrato(this, QString::fromUtf8("Frequência:")), 0, 2);
    g->addWidget(cboFreqReaj, 0, 3);
    g->addWidget(NovoRotuloContrato(this, QStringLiteral("De:")), 1, 0);
    g->addWidget(txtInicio, 1, 1);
    g->addWidget(NovoRotuloContrato(this, QString::fromUtf8("Até:")), 1, 2);
    g->addWidget(txtFim, 1, 3);
    g->addWidget(cmdCalcular, 1, 4);
    g->addWidget(NovoRotuloContrato(this, QStringLiteral("Reajuste (%):")), 2, 0);
    g->addWidget(txtPercentual, 2, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(cmdAplicar);
    barra->addWidget(cmdCancelar);
    g->addLayout(barra, 3, 0, 1, 5);
    setProperty("FatorAplicado", 0.0);
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { cmdCalcular_Click(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { hide(); });
}

void frmReajustePrecos::Form_Load()
{
    PreencheCboIndiceReaj(this);
    PreencheCboFreqReaj(this);
    cboIndiceReaj->setCurrentIndex(irIGPM);
    cboFreqReaj->setCurrentIndex(frAnual);
    const QDate hoje = QDate::currentDate();
    txtInicio->setText(rt::Format(rt::DataHora(hoje.addYears(-1)), u"dd/mm/yyyy"));
    txtFim->setText(rt::Format(rt::DataHora(hoje), u"dd/mm/yyyy"));
}

void frmReajustePrecos::cmdCalcular_Click()
{
    const QDateTime inicio = DataCaixaContrato(txtInicio->text()), fim = DataCaixaContrato(txtFim->text());
    if (!inicio.isValid() || !fim.isValid() || fim < inicio) {
        MsgBox(QString::fromUtf8("Período inválido !!!"), vbExclamation);
        return;
    }
    bool calculou = false;
    const double indice = CalculaIndiceReajuste(inicio, fim, short(qMax(0, cboIndiceReaj->currentIndex())),
                                                short(qMax(0, cboFreqReaj->currentIndex())), &calculou);
    if (!calculou) {
        MsgBox(QString::fromUtf8("Não foi possível calcular o reajuste do período !!!"), vbExclamation);
        return;
    }
    txtPercentual->setText(rt::Format((indice - 1) * 100, u"##0.00"));
}

double frmReajustePrecos::fator() const
{
    const auto p = NumeroDigitado(txtPercentual->text());
    return p && *p > -100 ? 1 + *p / 100 : 0;
}

void frmReajustePrecos::cmdAplicar_Click()
{
    // A percentage that is no number is named; an empty one, or one that would take every price to
    // nothing, is not a readjustment.
    if (!TextoEmBranco(txtPercentual->text()) && !NumeroDaCaixa(txtPercentual, QStringLiteral("Reajuste (%)")))
        return;
    if (fator() <= 0) {
        MsgBox(QString::fromUtf8("Percentual de reajuste inválido !!!"), vbExclamation);
        return;
    }
    setProperty("FatorAplicado", fator());
    hide();
}
