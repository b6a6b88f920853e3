#include "contracts/franchise/frmContratoFranquia.h"
#include "core/app/DonosEntregues.h"
#include "core/app/modRegravacao.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modTelaContrato.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modDadosContrato.h"
#include "contracts/registry/modGerentes.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modReajuste.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmContratoFranquia);
REGISTRA_ABRIDOR_CONTRATO(tcFranquia, [](long num, long) { ExibeFormContratoFranquia(num); });

namespace {

const QString kNomeFranquia = QStringLiteral("frmContratoFranquia");
const QString kLegendaFranquia = QStringLiteral("Contrato de Franquia");

} // namespace

frmContratoFranquia::frmContratoFranquia() : Form(kNomeFranquia)
{
    setWindowTitle(kLegendaFranquia);
    montaTela();
}

void frmContratoFranquia::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    // The editor is laid out for its content: it keeps that size (no resizing or maximising into empty space).
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    montaCabecalhoEmpresa(this, QStringLiteral("fraEmpresa"));
    fraEmpresa = quadroEmpresa;
    raiz->addWidget(fraEmpresa);

    fraContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    fraContrato->setObjectName(QStringLiteral("fraContrato"));
    auto* gc = new QGridLayout(fraContrato);
    txtNumContrato = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumContrato"), 80, true);
    txtDescricao = NovaCaixaContrato(fraContrato, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(150);
    cboContato = NovoComboContrato(fraContrato, QStringLiteral("cboContato"));
    txtIDGerente = NovaCaixaContrato(fraContrato, QStringLiteral("txtIDGerente"), 60, true);
    txtIDGerente->setText(QStringLiteral("0"));
    txtIDGerente->setVisible(false);
    cboGerente = NovoComboContrato(fraContrato, QStringLiteral("cboGerente"));
    cmdMostraGerente = NovoBotaoContrato(fraContrato, QStringLiteral("cmdMostraGerente"), QStringLiteral("Mostra Gerente"));
    cboGrupo = NovoComboContrato(fraContrato, QStringLiteral("cboGrupo"));
    cmdMostraGrupo = NovoBotaoContrato(fraContrato, QStringLiteral("cmdMostraGrupo"), QStringLiteral("Mostra Grupo"));
    montaDatas(fraContrato);
    cboIndiceReaj = NovoComboContrato(fraContrato, QStringLiteral("cboIndiceReaj"));
    cboFreqReaj = NovoComboContrato(fraContrato, QStringLiteral("cboFreqReaj"));
    cboCobranca = NovoComboContrato(fraContrato, QStringLiteral("cboCobranca"));
    cboMoeda = NovoComboContrato(fraContrato, QStringLiteral("cboMoeda"));
    cboModContrato = NovoComboContrato(fraContrato, QStringLiteral("cboModContrato"));
    cmdModelo = NovoBotaoContrato(fraContrato, QStringLiteral("cmdModelo"), QStringLiteral("Modelos..."));
    chkProforma = new QCheckBox(QStringLiteral("Contrato Proforma"), fraContrato);
    chkProforma->setObjectName(QStringLiteral("chkProforma"));
    chkAntecipado = new QCheckBox(QStringLiteral("Pagamento Antecipado"), fraContrato);
    chkAntecipado->setObjectName(QStringLiteral("chkAntecipado"));
    txtObs = new QPlainTextEdit(fraContrato);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setFixedHeight(60);
    InstalaFiltros(txtObs, fiCaracteres);
    LimitaTexto(txtObs, kTamanhoObservacoesContrato);

    int r = 0;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contrato:")), r, 0);
    gc->addWidget(txtNumContrato, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Descrição:")), r, 2);
    gc->addWidget(txtDescricao, r, 3, 1, 5);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contato:")), r, 0);
    gc->addWidget(cboContato, r, 1, 1, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Modelo:")), r, 4);
    gc->addWidget(cboModContrato, r, 5, 1, 2);
    gc->addWidget(cmdModelo, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Gerente:")), r, 0);
    gc->addWidget(cboGerente, r, 1, 1, 2);
    gc->addWidget(cmdMostraGerente, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Grupo:")), r, 4);
    gc->addWidget(cboGrupo, r, 5, 1, 2);
    gc->addWidget(cmdMostraGrupo, r, 7);
    ++r;
    poeDatas(gc, r);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Índice Reaj.:")), r, 0);
    gc->addWidget(cboIndiceReaj, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Frequência:")), r, 2);
    gc->addWidget(cboFreqReaj, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Cobrança:")), r, 4);
    gc->addWidget(cboCobranca, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Moeda:")), r, 6);
    gc->addWidget(cboMoeda, r, 7);
    ++r;
    gc->addWidget(chkProforma, r, 0, 1, 2);
    gc->addWidget(chkAntecipado, r, 2, 1, 2);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Observações:")), r, 0);
    gc->addWidget(txtObs, r, 1, 1, 7);
    raiz->addWidget(fraContrato);

    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdRescindir = NovoBotaoContrato(this, QStringLiteral("cmdRescindir"), QStringLiteral("&Rescindir"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    barra->addWidget(cmdSalvar);
    barra->addWidget(cmdRescindir);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);

    for (QLineEdit* t : {txtDescricao, txtDataInicio, txtDataFinal, txtDataBase})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdRescindir, &QPushButton::clicked, this, [this] { cmdRescindir_Click(); });
    connect(cmdMostraGerente, &QPushButton::clicked, this, [this] { cmdMostraGerente_Click(); });
    connect(cmdMostraGrupo, &QPushButton::clicked, this, [this] { cmdMostraGrupo_Click(); });
    connect(cmdModelo, &QPushButton::clicked, this, [this] { cmdModelo_Click(); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { unload(); });
    connect(cboContato, qOverload<int>(&QComboBox::activated), this, [this](int) { cboContato_Click(); });
    AoDuploClique(fraContrato, [this] { fraContrato_DblClick(); });
    lblNomeFantasia->setObjectName(QStringLiteral("lblNomeFantasia"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblNomeFantasia, txtNomeFantasia})
        AoDuploClique(w, [this] { txtNomeFantasia_DblClick(); });
}

void frmContratoFranquia::Form_Load()
{
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmContratoFranquia.Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    PreencheCboFreqReaj(this);
    PreencheCboIndiceReaj(this);
    PreencheCboCobranca(this);
    // A currency or model list read in part shows no stored choice, and a save would write 0 for it.
    bool leuMoedas = true, leuModelos = true;
    PreencheCboMoeda(this, &leuMoedas);
    PreencheModContratos(this, true, &leuModelos);
    MarcaLeituraContrato(this, leuMoedas && leuModelos);
    cboCobranca->setCurrentIndex(0);
    cboGerente->setEnabled(false);
    cboGrupo->setEnabled(false);
}

void frmContratoFranquia::DefineIDContCF(long IDContrato)
{
    m_idContrato = IDContrato;
    if (IDContrato != 0) {
        bool leu = true;
        cboCobranca->setCurrentIndex(RetornaTipoCobranca(IDContrato, &leu));
        MarcaLeituraContrato(this, leu);
    }
}

void frmContratoFranquia::RecebeIdEmpresaContFranquia(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
    // The header names the company in what the contract's save sends.
    bool leu = true;
    CarregaDadosEmpresa(lngIdEmp, this, &leu);
    MarcaLeituraContrato(this, leu);
}

void frmContratoFranquia::Form_Activate()
{
    if (m_ativado)
        return;
    m_ativado = true;
    if (m_acao == 2) {
        bool leuExtras = true;
        BuscaExtrasContrato(long(NumeroCaixaContrato(txtNumContrato->text())), 0, this, &leuExtras);
        MarcaLeituraContrato(this, leuExtras);
        mostraRescisao();
        txtNumContrato->setEnabled(false);
        m_idGerente = long(NumeroCaixaContrato(txtIDGerente->text()));
        m_instantaneo = InstantaneoDe(colunas());
    } else if (m_acao == 1) {
        datasNovoContrato(36);
        txtRescisao->setVisible(false);
        cboFreqReaj->setCurrentIndex(frAnual);
        cboIndiceReaj->setCurrentIndex(irIGPM);
        if (TextoEmBranco(txtDescricao->text()))
            txtDescricao->setText(kLegendaFranquia);
        cmdRescindir->setEnabled(false);
    }
    cmdSalvar->setEnabled(VerificaDireito(dirContratosClientes));
}

void frmContratoFranquia::cboContato_Click()
{
    MostraTelefoneContato(cboContato, txtTelefone);
}

void frmContratoFranquia::cmdMostraGerente_Click()
{
    bool leu = true;
    PreencheCboGerente(this, &leu);
    MarcaLeituraContrato(this, leu);
    cboGerente->setCurrentIndex(RetornaGerenteIndex(this, m_idGerente));
    cboGerente->setEnabled(true);
    // Shown is not chosen: only a choice made afterwards is written.
    if (m_instantaneo)
        AcertaInstantaneo(*m_instantaneo, colunas(), {QStringLiteral("GERENTEID")});
}

void frmContratoFranquia::cmdMostraGrupo_Click()
{
    // Groups that could not be read show the contract's as none: the contract is not read whole.
    const bool leuGrupos = PreencheCboGrupoKPZ(this);
    bool leu = true;
    const long grupo = BuscaGrupoKPZ(long(NumeroCaixaContrato(txtNumContrato->text())), 0, &leu);
    MarcaLeituraContrato(this, leu && leuGrupos);
    cboGrupo->setCurrentIndex(qMax(0, RetornaGrupoIndex(this, grupo)));
    cboGrupo->setEnabled(true);
    if (m_instantaneo)
        AcertaInstantaneo(*m_instantaneo, colunas(), {QStringLiteral("IDGRUPO")});
}

void frmContratoFranquia::fraContrato_DblClick() { MostraLinhaContrato(m_idContrato); }

void frmContratoFranquia::txtNomeFantasia_DblClick() { AbreEmpresaDoContrato(m_idEmpresa); }

void frmContratoFranquia::cmdModelo_Click()
{
    const QString nome = QStringLiteral("frmModContratos");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    const long modelo = ItemAtualContrato(cboModContrato);
    if (auto* c = f->findChild<QComboBox*>(QStringLiteral("cboModContrato")))
        c->setCurrentIndex(qMax(0, RetornaModContratoIndex(f, modelo)));
    f->exec();
    Forms::unload(nome);
    // The models as they stand now; a list read in part would lose the contract's model at the save.
    bool leu = true;
    PreencheModContratos(this, true, &leu);
    MarcaLeituraContrato(this, leu);
    cboModContrato->setCurrentIndex(qMax(0, RetornaModContratoIndex(this, modelo)));
}

void frmContratoFranquia::cmdRescindir_Click()
{
    QString data;
    const bool salvou = PedeRescisaoContrato(rt::Date(), data);
    if (!salvou || !DataCaixaContrato(data).isValid())
        return;
    txtRescisao->setText(data);
    txtRescisao->setVisible(true);
    m_rescindindo = true;
    cmdSalvar_Click();
}

bool frmContratoFranquia::valida()
{
    if (!podeGravar())
        return false;
    if (!TextosCabemContrato({{txtObs, QStringLiteral("OBSERVACOES"), QString::fromUtf8("Observações"), kTamanhoObservacoesContrato}},
                             m_instantaneo ? &*m_instantaneo : nullptr))
        return false;
    if (long(NumeroCaixaContrato(txtNumContrato->text())) <= 0) {
        MsgBox(QString::fromUtf8("Contrato sem número !!!"), vbExclamation);
        return false;
    }
    return true;
}

QList<ColunaContrato> frmContratoFranquia::colunas() const
{
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    const QDateTime base = DataCaixaContrato(txtDataBase->text());
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    // The account executive and the group are written only when their combos were shown.
    const long gerente = cboGerente->isEnabled() ? ItemAtualContrato(cboGerente) : m_idGerente;
    QList<ColunaContrato> col = {
        {QStringLiteral("NUM_CONTRATO_CONT"), QString::number(numero), true},
        {QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_CONTRATO"), QString::number(tcFranquia), true},
        {QStringLiteral("IDEMPRESA_CONT"), QString::number(m_idEmpresa), true},
        {QStringLiteral("DATA_INTRODUCAO"), DataSqlContrato(rt::Now()), true},
        {QStringLiteral("DATA_FAT_ADESAO"), DataSqlContrato(rt::DataHora(QDate(1900, 1, 1))), true},
        {QStringLiteral("FATURA_EMPRESA_INST"), QStringLiteral("0"), true},
        {QStringLiteral("BLOQUEIO"), QStringLiteral("0"), true},
        {QStringLiteral("STATUS_COBRANCA"), QStringLiteral("0"), true},
        {QStringLiteral("FAT_ULT3MESES"), QStringLiteral("0"), true},
        {QStringLiteral("PASSEVIP_ATIVO"), QStringLiteral("0"), true},
        {QStringLiteral("Dias_Demonstracao"), QStringLiteral("0"), true},
        {QStringLiteral("CONTROLLERID"), QStringLiteral("0"), true},
        {QStringLiteral("KIT_STARTUP"), QStringLiteral("0"), true},
        {QStringLiteral("TOTAL_MENSAL"), QStringLiteral("0"), true},
        {QStringLiteral("TOTAL_MENSAL_REAJ"), QStringLiteral("0"), true},
        {QStringLiteral("TOTAL_ADESAO"), QStringLiteral("0"), true},
        {QStringLiteral("ID_PESSOA_CONTATO"), QString::number(ItemAtualContrato(cboContato))},
        {QStringLiteral("GERENTEID"), QString::number(gerente)},
        {QStringLiteral("DATA_INICIO_CONT"), DataSqlContrato(inicio)},
        {QStringLiteral("DATA_FINAL_CONT"), DataSqlContrato(DataCaixaContrato(txtDataFinal->text()))},
        {QStringLiteral("DATA_BASE_REAJ"), DataSqlContrato(base.isValid() ? base : inicio)},
        {QStringLiteral("DATA_RESCISAO_CONT"), DataSqlContrato(rescisao.isValid() ? rescisao : dtaRescisaoAberta)},
        {QStringLiteral("DESCRICAO_CONT"), SqlQuote(txtDescricao->text())},
        {QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QString::number(qMax(0, cboFreqReaj->currentIndex()))},
        {QStringLiteral("INDICE_REAJUSTE_CONT"), QString::number(qMax(0, cboIndiceReaj->currentIndex()))},
        {QStringLiteral("TIPO_COBRANCA"), QString::number(qMax(0, cboCobranca->currentIndex()))},
        {QStringLiteral("Modelo_Contrato"), QString::number(ItemAtualContrato(cboModContrato))},
        {QStringLiteral("PROFORMA"), chkProforma->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("PAGTO_ANTECIPADO"), chkAntecipado->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("MOEDA"), QString::number(ItemAtualContrato(cboMoeda))},
        {QStringLiteral("OBSERVACOES"), SqlQuote(Texto(txtObs))},
    };
    if (cboGrupo->isEnabled())
        col.append({QStringLiteral("IDGRUPO"), QString::number(ItemAtualContrato(cboGrupo))});
    return col;
}

QString SqlRescindeAnexosFranquia(long numContrato, const QDateTime& rescisao)
{
    // Only the annexes still running: one rescinded already keeps its date, and so does one whose
    // rescission falls before the franchise's; special-services contracts are not annexes. The stored
    // "no rescission" date is no rescission, whatever date the franchise takes.
    const QDateTime limite = qMax(rescisao, rt::Now());
    return QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + DataSqlContrato(rescisao)
        + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT>0")
        + QStringLiteral(" AND TIPO_CONTRATO=") + QString::number(tcAnexo)
        + QStringLiteral(" AND (DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT=") + DataSqlContrato(dtaRescisaoAberta)
        + QStringLiteral(" OR DATA_RESCISAO_CONT>") + DataSqlContrato(limite) + u')';
}

void frmContratoFranquia::cmdSalvar_Click()
{
    if (m_salvando || !valida()) {
        m_rescindindo = false;
        return;
    }
    m_salvando = true;
    const bool novo = m_acao == 1;
    long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long numeroMostrado = numero;
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    const bool gerenteMostrado = cboGerente->isEnabled();
    const long gerente = gerenteMostrado ? ItemAtualContrato(cboGerente) : m_idGerente;
    QList<ColunaContrato> col = colunas();
    QString falha, entregue;
    const bool gravou = GravaTransacaoContrato(kNomeFranquia + QStringLiteral(".cmdSalvar_Click"), [&](db::Connection& c) {
        if (novo) {
            // The company the franchise is made for, and the contact chosen from its list, as the window
            // read them.
            entregue = ConfereValores(c, {EmpresaEntregue(m_idEmpresa, QString::fromUtf8("A empresa deste contrato foi excluída")),
                                          ContatoDaEmpresaEntregue(ItemAtualContrato(cboContato), m_idEmpresa)});
            if (!entregue.isEmpty())
                throw ErroConversao(entregue);
            // The editor showed the number the franchise would get when it opened; the one it gets is
            // taken here, with the row (a refused save takes none).
            const long tomado = NumeroNovoContrato(txtNumContrato);
            for (ColunaContrato& coluna : col)
                if (coluna.nome == QStringLiteral("NUM_CONTRATO_CONT"))
                    coluna.valor = QString::number(tomado);
            numero = tomado;
            long long id = 0;
            ExecutaComandoContrato(c, SqlInsereContrato(col), &id);
            bool leuChave = true;
            // The row just inserted read back: a key that could not be read stores nothing (the editor
            // would be left without it).
            m_idContrato = id > 0 ? long(id) : BuscaIDContrato(numero, 0, &leuChave);
            if (!leuChave || m_idContrato <= 0)
                throw ErroConversao(QStringLiteral("contrato gravado sem chave"));
        } else {
            ConfereNumeroContrato(c, m_idContrato, numero, 0);
            // Only what the user changed: a stored value the screen cannot show stays as it is.
            AtualizaContratoAlterado(c, col, m_idContrato, m_instantaneo ? &*m_instantaneo : nullptr);
        }
        // A rescinded franchise takes its running annexes with it, in the same transaction.
        if (m_rescindindo && rescisao.isValid())
            ExecutaComandoContrato(c, SqlRescindeAnexosFranquia(numero, rescisao));
    }, falha);
    m_rescindindo = false;
    m_salvando = false;
    if (!gravou) {
        if (novo)
            m_idContrato = 0;
        if (!entregue.isEmpty())
            MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
        else
            MsgBox(QString::fromUtf8("O contrato não foi gravado: ") + falha, vbCritical);
        return;
    }
    // The executive goes to every row of the number only when the user chose another one.
    const long gerenteAntes = m_instantaneo && m_instantaneo->contains(QStringLiteral("GERENTEID"))
        ? m_instantaneo->value(QStringLiteral("GERENTEID")).toLong()
        : m_idGerente;
    if (gerenteMostrado && gerente != gerenteAntes && CadastraGerenteContrato(numero, gerente))
        m_idGerente = gerente;
    if (novo)
        AvisaNumeroNovoContrato(numeroMostrado, numero);
    if (novo)
        if (Form* janela = Forms::find(QStringLiteral("frmContratos")))
            QMetaObject::invokeMethod(janela, "CriaFranquia", Q_ARG(long, numero), Q_ARG(short, short(qMax(0, cboIndiceReaj->currentIndex()))),
                                      Q_ARG(short, short(qMax(0, cboFreqReaj->currentIndex()))));
    unload();
}

void ExibeFormContratoFranquia(long numContrato)
{
    const QString sql = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE (NUM_ANEXO_CONT=0) ") + QStringLiteral(" AND (NUM_CONTRATO_CONT = ")
        + QString::number(numContrato) + QStringLiteral(") ");
    CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoFranquia"), kNomeFranquia, numContrato, sql,
                            [numContrato](Form* editor, db::Recordset& rs) {
        auto* f = qobject_cast<frmContratoFranquia*>(editor);
        if (!f)
            throw ErroConversao(kNomeFranquia);
        auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
        const long idCont = CampoLong(campo("IDEMPRESA_CONT"));
        f->RecebeIdEmpresaContFranquia(idCont);
        f->DefineIDContCF(CampoLong(campo("ID_CONTRATO")));
        f->DefineAcaoCF(2);
        const long idInst = CampoLong(campo("IDEMPRESA_INST"));
        SelecionaContatoContrato(f, idCont, idInst, campo("ID_PESSOA_CONTATO").value());
        f->cboContato_Click();
        const db::Field gerente = campo("GERENTEID");
        f->txtIDGerente->setText(gerente.isNull() ? QStringLiteral("0") : rt::Format(double(gerente.toLong()), u"#######0"));
        f->txtNumContrato->setText(rt::Format(double(numContrato), u"#######0"));
        f->carregaDatas(rs, TextoDataContrato(campo("DATA_INICIO_CONT")));
        const db::Field desc = campo("DESCRICAO_CONT");
        f->txtDescricao->setText(desc.isNull() ? QStringLiteral("Contrato de Franquia/Parceria") : desc.toString());
        SelecionaCodigoContrato(f->cboFreqReaj, campo("FREQUENCIA_REAJUSTE_CONT").value(), frDia1Ano);
        SelecionaCodigoContrato(f->cboIndiceReaj, campo("INDICE_REAJUSTE_CONT").value(), irIGPM);
        if (!campo("TIPO_COBRANCA").isNull())
            SelecionaCodigoEstritoContrato(f->cboCobranca, campo("TIPO_COBRANCA"));
        const db::Field modelo = campo("Modelo_Contrato");
        f->cboModContrato->setCurrentIndex(modelo.isNull() ? 0 : qMax(0, RetornaModContratoIndex(f, long(modelo.toLong()))));
        const db::Field proforma = campo("PROFORMA");
        if (!proforma.isNull())
            f->chkProforma->setChecked(proforma.toLong() > 0);
        const db::Field antecipado = campo("PAGTO_ANTECIPADO");
        if (!antecipado.isNull())
            f->chkAntecipado->setChecked(antecipado.toLong() > 0);
        const db::Field moeda = campo("MOEDA");
        f->cboMoeda->setCurrentIndex(moeda.isNull() ? 0 : RetornaMoedaIndex(f, long(moeda.toLong())));
    });
}
