#include "contracts/franchise/frmContratoServico.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modTelaContrato.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/frmReajustes.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modReajuste.h"
#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#if __has_include("billing/accounts/modContasCorrentes.h")
#include "billing/accounts/modContasCorrentes.h"
#define SERVICO_TEM_TIPO_MOV 1
#else
#define SERVICO_TEM_TIPO_MOV 0
#endif

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmContratoServico);
REGISTRA_ABRIDOR_CONTRATO(tcServicos, [](long num, long anexo) { ExibeFormContratoServico(num, anexo); });

namespace {

const QString kNomeServico = QStringLiteral("frmContratoServico");
const QString kLegendaServico = QString::fromUtf8("Contrato de Serviços Especiais");

} // namespace

frmContratoServico::frmContratoServico() : Form(kNomeServico)
{
    setWindowTitle(kLegendaServico);
    montaTela();
}

void frmContratoServico::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    // The editor is laid out for its content: it keeps that size (no resizing or maximising into empty space).
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    montaCabecalhoEmpresa(this, QStringLiteral("frmEmpresa"));
    frmEmpresa = quadroEmpresa;
    raiz->addWidget(frmEmpresa);

    fraContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    fraContrato->setObjectName(QStringLiteral("fraContrato"));
    auto* gc = new QGridLayout(fraContrato);
    txtNumContrato = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumContrato"), 80, true);
    txtNumAnexo = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumAnexo"), 60, true);
    txtDescricao = NovaCaixaContrato(fraContrato, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(150);
    cboContato = NovoComboContrato(fraContrato, QStringLiteral("cboContato"));
    montaDatas(fraContrato);
    cboAcesso = NovoComboContrato(fraContrato, QStringLiteral("cboAcesso"));
    cboPlano = NovoComboContrato(fraContrato, QStringLiteral("cboPlano"));
    cboInstalacao = NovoComboContrato(fraContrato, QStringLiteral("cboInstalacao"));
    cboTipo = NovoComboContrato(fraContrato, QStringLiteral("cboTipo"));
    txtServicoContratado = NovaCaixaContrato(fraContrato, QStringLiteral("txtServicoContratado"));
    // As long as DESCR_SERV_ESP holds.
    txtServicoContratado->setMaxLength(150);
    auto* q = NovaCaixaContrato(fraContrato, QStringLiteral("txtQtde"), 60);
    auto* a = NovaCaixaContrato(fraContrato, QStringLiteral("txtAdesao"), 110);
    auto* m = NovaCaixaContrato(fraContrato, QStringLiteral("txtMensal"), 110);
    // Amounts are typed as they are written ("1.500,00"), and read whole at the save.
    for (QLineEdit* t : {q, a, m}) {
        DefineIndice(t, 0);
        t->setAlignment(Qt::AlignRight);
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    }
    q->setText(QStringLiteral("0"));
    a->setText(QStringLiteral("0,00"));
    m->setText(QStringLiteral("0,00"));
    txtQtde << q;
    txtAdesao << a;
    txtMensal << m;

    int r = 0;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contrato:")), r, 0);
    gc->addWidget(txtNumContrato, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Anexo:")), r, 2);
    gc->addWidget(txtNumAnexo, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Descrição:")), r, 4);
    gc->addWidget(txtDescricao, r, 5, 1, 3);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contato:")), r, 0);
    gc->addWidget(cboContato, r, 1, 1, 3);
    ++r;
    poeDatas(gc, r);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Acesso:")), r, 0);
    gc->addWidget(cboAcesso, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Plano:")), r, 2);
    gc->addWidget(cboPlano, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Instalação:")), r, 4);
    gc->addWidget(cboInstalacao, r, 5);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Serviço:")), r, 0);
    gc->addWidget(txtServicoContratado, r, 1, 1, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Qtde:")), r, 0);
    gc->addWidget(q, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Adesão:")), r, 2);
    gc->addWidget(a, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Mensalidade:")), r, 4);
    gc->addWidget(m, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Tipo:")), r, 6);
    gc->addWidget(cboTipo, r, 7);
    raiz->addWidget(fraContrato);

    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdRescindir = NovoBotaoContrato(this, QStringLiteral("cmdRescindir"), QStringLiteral("&Rescindir"));
    cmdReajuste = NovoBotaoContrato(this, QStringLiteral("cmdReajuste"), QStringLiteral("Rea&juste"));
    cmdPagtos = NovoBotaoContrato(this, QStringLiteral("cmdPagtos"), QStringLiteral("Pagtos Passados"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    for (QPushButton* b : {cmdSalvar, cmdRescindir, cmdReajuste, cmdPagtos})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);

    for (QLineEdit* t : {txtDescricao, txtDataInicio, txtDataFinal, txtDataBase, txtServicoContratado})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdRescindir, &QPushButton::clicked, this, [this] { cmdRescindir_Click(); });
    connect(cmdReajuste, &QPushButton::clicked, this, [this] { cmdReajuste_Click(); });
    connect(cmdPagtos, &QPushButton::clicked, this, [this] { cmdPagtos_Click(); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { unload(); });
    connect(cboContato, qOverload<int>(&QComboBox::activated), this, [this](int) { cboContato_Click(); });
    AoDuploClique(fraContrato, [this] { fraContrato_DblClick(); });
}

void frmContratoServico::Form_Load()
{
    PreencheCboPlano(this);
    PreencheCboAcesso(this);
#if SERVICO_TEM_TIPO_MOV
    PreencheCboTipoMov(this);
#else
    AdicionaItens(cboTipo, {QString::fromUtf8("Débito"), QString::fromUtf8("Crédito")});
#endif
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmContratoServico.Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    PreencheCboInstalacao(this);
    cboInstalacao->setCurrentIndex(0);
    cboTipo->setCurrentIndex(0);
    frmEmpresa->setEnabled(false);
}

void frmContratoServico::DefineIDContServico(long IDContrato)
{
    m_idContrato = IDContrato;
    if (IDContrato != 0) {
        bool leu = true;
        cboInstalacao->setCurrentIndex(RetornaTipoInstalacao(IDContrato, &leu));
        MarcaLeituraContrato(this, leu);
    }
}

void frmContratoServico::DefineParReajServ(short Indice, short Frequencia, const QDateTime& Database)
{
    m_indiceReaj = Indice;
    m_freqReaj = Frequencia;
    m_dataBaseReaj = Database;
}

void frmContratoServico::Form_Activate()
{
    if (m_ativado)
        return;
    m_ativado = true;
    if (m_acao == 2) {
        txtNumAnexo->setEnabled(false);
        mostraRescisao();
        m_instantaneo = InstantaneoDe(colunas());
    } else if (m_acao == 1) {
        const QDateTime hoje = rt::Date();
        datasNovoContrato(12);
        txtRescisao->setVisible(false);
        cboPlano->setCurrentIndex(pcSpecial);
        cboAcesso->setCurrentIndex(0);
        cmdRescindir->setEnabled(false);
        // The readjustment of a new one is its franchise's: one that could not be read is no index 0.
        MarcaLeituraContrato(this, ReajusteDaFranquiaNovo(this, long(NumeroCaixaContrato(txtNumContrato->text())), m_indiceReaj, m_freqReaj,
                                                          m_dataBaseReaj, hoje));
    }
    cmdSalvar->setEnabled(VerificaDireito(dirContratosClientes));
}

void frmContratoServico::cboContato_Click()
{
    MostraTelefoneContato(cboContato, txtTelefone);
}

void frmContratoServico::fraContrato_DblClick() { MostraLinhaContrato(m_idContrato); }

void frmContratoServico::cmdPagtos_Click()
{
    const QString nome = QStringLiteral("frmContasCorrentes");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long anexo = long(NumeroCaixaContrato(txtNumAnexo->text()));
    ChamaMembroContrato(f, "RecebeEmpresa", m_idEmpresa, kNomeServico);
    QMetaObject::invokeMethod(f, "RecebeParametros", Q_ARG(bool, true), Q_ARG(long, numero), Q_ARG(long, anexo),
                              Q_ARG(long, m_idContrato), Q_ARG(bool, true));
    bool leuEmpresa = true;
    // The ledger's header shows the company: one that could not be read is marked so (its header frame).
    CarregaDadosEmpresa(m_idEmpresa, f, &leuEmpresa);
    if (!leuEmpresa)
        MsgBox(QString::fromUtf8("Não foi possível ler os dados da empresa do contrato: o cabeçalho não os mostra."), vbExclamation);
    if (auto* l = f->findChild<QLabel*>(QStringLiteral("Label8")))
        l->setText(QString::fromUtf8("Histórico de Faturamentos"));
    f->exec();
    Forms::unload(nome);
}

void frmContratoServico::cmdRescindir_Click()
{
    QString data;
    const bool salvou = PedeRescisaoContrato(rt::Date(), data);
    if (salvou && ConfirmaRescisaoContrato(txtRescisao, data))
        cmdSalvar_Click();
}

void frmContratoServico::MostraNumeroLinha(QLineEdit* caixa, double valor, QStringView mascara)
{
    caixa->setText(rt::Format(valor, mascara));
    m_numerosGravados.insert(caixa, {caixa->text(), valor});
}

double frmContratoServico::numeroLinha(const QLineEdit* caixa) const
{
    const auto gravado = m_numerosGravados.constFind(caixa);
    if (gravado != m_numerosGravados.cend() && gravado->texto == caixa->text())
        return gravado->valor;
    return NumeroCaixaContrato(caixa->text());
}

void frmContratoServico::cmdReajuste_Click()
{
    const double valor = numeroLinha(txtQtde[0]) * numeroLinha(txtMensal[0]);
    const QDateTime base = m_dataBaseReaj.isValid() ? m_dataBaseReaj : DataCaixaContrato(txtDataInicio->text());
    ExibeFormReajustes(valor, base, rt::Date(), m_indiceReaj, m_freqReaj);
}

bool frmContratoServico::valida()
{
    if (!podeGravar())
        return false;
    return ValoresLegiveisContrato({{txtQtde[0], QStringLiteral("Qtde")},
                                    {txtAdesao[0], QString::fromUtf8("Adesão")},
                                    {txtMensal[0], QStringLiteral("Mensalidade")}});
}

QList<ColunaContrato> frmContratoServico::colunas() const
{
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    const QDateTime base = DataCaixaContrato(txtDataBase->text());
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    const double qtde = numeroLinha(txtQtde[0]);
    const double adesao = numeroLinha(txtAdesao[0]);
    const double mensal = numeroLinha(txtMensal[0]);
    return {
        {QStringLiteral("TIPO_CONTRATO"), QString::number(tcServicos), true},
        {QStringLiteral("IDEMPRESA_CONT"), QString::number(m_idEmpresa), true},
        {QStringLiteral("DATA_INTRODUCAO"), DataSqlContrato(rt::Now()), true},
        {QStringLiteral("DATA_FAT_ADESAO"), DataSqlContrato(rt::DataHora(QDate(1900, 1, 1))), true},
        {QStringLiteral("FATURA_EMPRESA_INST"), QStringLiteral("0"), true},
        {QStringLiteral("BLOQUEIO"), QStringLiteral("0"), true},
        {QStringLiteral("STATUS_COBRANCA"), QStringLiteral("0"), true},
        {QStringLiteral("FAT_ULT3MESES"), QStringLiteral("0"), true},
        {QStringLiteral("PASSEVIP_ATIVO"), QStringLiteral("0"), true},
        {QStringLiteral("PROFORMA"), QStringLiteral("0"), true},
        {QStringLiteral("Dias_Demonstracao"), QStringLiteral("0"), true},
        {QStringLiteral("Modelo_Contrato"), QStringLiteral("0"), true},
        {QStringLiteral("CONTROLLERID"), QStringLiteral("0"), true},
        {QStringLiteral("KIT_STARTUP"), QStringLiteral("0"), true},
        {QStringLiteral("GERENTEID"), QStringLiteral("0"), true},
        {QStringLiteral("INDICE_REAJUSTE_CONT"), QString::number(m_indiceReaj), true},
        {QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QString::number(m_freqReaj), true},
        {QStringLiteral("ID_PESSOA_CONTATO"), QString::number(ItemAtualContrato(cboContato))},
        {QStringLiteral("DATA_INICIO_CONT"), DataSqlContrato(inicio)},
        {QStringLiteral("DATA_FINAL_CONT"), DataSqlContrato(DataCaixaContrato(txtDataFinal->text()))},
        {QStringLiteral("DATA_BASE_REAJ"), DataSqlContrato(base.isValid() ? base : inicio)},
        {QStringLiteral("DATA_RESCISAO_CONT"), DataSqlContrato(rescisao.isValid() ? rescisao : dtaRescisaoAberta)},
        {QStringLiteral("DESCRICAO_CONT"), SqlQuote(txtDescricao->text())},
        {QStringLiteral("TIPO_ACESSO_CONT"), QString::number(qMax(0, cboAcesso->currentIndex()))},
        {QStringLiteral("PLANO_CONT"), QString::number(qMax(0, cboPlano->currentIndex()))},
        {QStringLiteral("INSTALACAO_QVR"), QString::number(qMax(0, cboInstalacao->currentIndex()))},
        {QStringLiteral("QTDE_SERV_ESP"), FormatNumSQL(qtde)},
        {QStringLiteral("PRECO_ADESAO_SERV_ESP"), FormatNumSQL(adesao)},
        {QStringLiteral("PRECO_MENSAL_SERV_ESP"), FormatNumSQL(mensal)},
        {QStringLiteral("DESCR_SERV_ESP"), SqlQuote(txtServicoContratado->text())},
        // A credit is stored as -1 (true), a debit as 0.
        {QStringLiteral("TIPO_SERV_ESP"), cboTipo->currentIndex() == 1 ? QStringLiteral("-1") : QStringLiteral("0")},
        // The totals follow the line when it changes; an untouched save leaves them as stored.
        {QStringLiteral("TOTAL_ADESAO"), FormatNumSQL(qtde * adesao)},
        {QStringLiteral("TOTAL_MENSAL"), FormatNumSQL(qtde * mensal)},
        {QStringLiteral("TOTAL_MENSAL_REAJ"), FormatNumSQL(qtde * mensal)},
    };
}

void frmContratoServico::cmdSalvar_Click()
{
    if (m_salvando || !valida())
        return;
    m_salvando = true;
    const bool novo = m_acao == 1;
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    long anexo = long(NumeroCaixaContrato(txtNumAnexo->text()));
    QList<ColunaContrato> col = colunas();
    QString falha, entregue;
    const bool gravou = GravaTransacaoContrato(kNomeServico + QStringLiteral(".cmdSalvar_Click"), [&](db::Connection& c) {
        // The franchise the window that opened this editor handed it, as that window read it.
        entregue = ConfereEntregues(c, this);
        if (!entregue.isEmpty())
            throw ErroConversao(entregue);
        if (novo) {
            anexo = AnexoLivreContrato(c, numero, anexo, txtNumAnexo, QStringLiteral("contrato"));
            col.prepend({QStringLiteral("NUM_ANEXO_CONT"), QString::number(anexo), true});
            col.prepend({QStringLiteral("NUM_CONTRATO_CONT"), QString::number(numero), true});
            long long id = 0;
            ExecutaComandoContrato(c, SqlInsereContrato(col), &id);
            bool leuChave = true;
            // The row just inserted read back: a key that could not be read stores nothing (the editor
            // would be left without it).
            m_idContrato = id > 0 ? long(id) : BuscaIDContrato(numero, anexo, &leuChave);
            if (!leuChave || m_idContrato <= 0)
                throw ErroConversao(QStringLiteral("contrato gravado sem chave"));
        } else {
            ConfereNumeroContrato(c, m_idContrato, numero, anexo);
            // Only what the user changed (and the totals): a stored value the screen cannot show stays.
            AtualizaContratoAlterado(c, col, m_idContrato, m_instantaneo ? &*m_instantaneo : nullptr);
        }
    }, falha);
    m_salvando = false;
    if (!gravou) {
        if (novo)
            m_idContrato = 0;
        MsgBox(entregue.isEmpty() ? QString::fromUtf8("O contrato não foi gravado: ") + falha : AvisoOutroUsuario(entregue),
               entregue.isEmpty() ? vbCritical : vbExclamation);
        return;
    }
    unload();
}

void ExibeFormContratoServico(long numContrato, long numAnexo)
{
    const QString sql = QStringLiteral("SELECT * FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE (NUM_CONTRATO_CONT = ")
        + QString::number(numContrato) + QStringLiteral(") ") + QStringLiteral(" AND (NUM_ANEXO_CONT = ") + QString::number(numAnexo)
        + QStringLiteral(") ");
    CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoServico"), kNomeServico, numContrato, sql,
                            [numContrato, numAnexo](Form* editor, db::Recordset& rs) {
        auto* f = qobject_cast<frmContratoServico*>(editor);
        if (!f)
            throw ErroConversao(kNomeServico);
        auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
        const long idCont = CampoLong(campo("IDEMPRESA_CONT"));
        f->RecebeIdEmpresaContServico(idCont);
        // The header is what the contract's window names: one that could not be read opens no editor.
        bool leuEmpresa = true;
        CarregaDadosEmpresa(idCont, f, &leuEmpresa);
        if (!leuEmpresa)
            throw ErroConversao(QString::fromUtf8("a empresa do contrato não pôde ser lida"));
        f->DefineIDContServico(CampoLong(campo("ID_CONTRATO")));
        f->DefineAcaoCS(2);
        const long idInst = CampoLong(campo("IDEMPRESA_INST"));
        SelecionaContatoContrato(f, idCont, idInst, campo("ID_PESSOA_CONTATO").value());
        f->cboContato_Click();
        const QDateTime inicio = CampoData(campo("DATA_INICIO_CONT"));
        short indice = 0, frequencia = 0;
        QDateTime base;
        if (!SubDadosReajuste(numContrato, numAnexo, indice, frequencia, base, inicio))
            throw ErroConversao(QString::fromUtf8("o reajuste do contrato não pôde ser lido"));
        f->DefineParReajServ(indice, frequencia, base);
        f->txtNumContrato->setText(rt::Format(double(numContrato), u"#######0"));
        f->txtNumAnexo->setText(rt::Format(double(numAnexo), u"#####000"));
        f->carregaDatas(rs, rt::Format(inicio, u"dd/mm/yyyy"));
        const db::Field desc = campo("DESCRICAO_CONT");
        f->txtDescricao->setText(desc.isNull() ? QString::fromUtf8("Monitoração") : desc.toString());
        SelecionaCodigoContrato(f->cboAcesso, campo("TIPO_ACESSO_CONT").value(), 0);
        SelecionaCodigoContrato(f->cboPlano, campo("PLANO_CONT").value(), pcSpecial);
        if (!campo("INSTALACAO_QVR").isNull())
            SelecionaCodigoEstritoContrato(f->cboInstalacao, campo("INSTALACAO_QVR"));
        auto numero = [](const db::Field& v) { return v.isNull() ? 0.0 : v.value().toDouble(); };
        f->MostraNumeroLinha(f->txtQtde[0], numero(campo("QTDE_SERV_ESP")), u"####0");
        f->MostraNumeroLinha(f->txtAdesao[0], numero(campo("PRECO_ADESAO_SERV_ESP")), u"##0.00");
        f->MostraNumeroLinha(f->txtMensal[0], numero(campo("PRECO_MENSAL_SERV_ESP")), u"##0.00");
        const db::Field descr = campo("DESCR_SERV_ESP");
        f->txtServicoContratado->setText(descr.isNull() ? QString() : descr.toString());
        const db::Field tipo = campo("TIPO_SERV_ESP");
        f->cboTipo->setCurrentIndex(!tipo.isNull() && tipo.value().toDouble() != 0 ? 1 : 0);
        f->setWindowTitle(LegendaJanelaContrato(kLegendaServico, f->txtNumContrato->text(), f->txtNomeFantasia->text().trimmed()));
    });
}
