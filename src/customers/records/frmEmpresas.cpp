#include "customers/records/frmEmpresas.h"

#include "core/db/HeldRead.h"

#include "billing/invoices/modCondPgto.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/PerguntaAoFechar.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/lookup/modCEP.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "customers/records/modCombosEmpresa.h"
#include "customers/records/modValidacaoEmpresa.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmEmpresas);
REGISTRA_EDITOR(ctEmpresas, frmEmpresas, [](frmEmpresas* f, long acao, long id) {
    f->DefineAcao(acao, id);
});

namespace {

const QString kTabelaNovaEmpresa = QStringLiteral("QVR_EMPRESAS");
const QString kCrLfNovaEmpresa = QStringLiteral("\r\n");

QLineEdit* neCaixa(const char* nome, const char* tag, QWidget* pai, int tamanho = 0)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    if (tag)
        DefineTag(c, QLatin1String(tag));
    if (tamanho > 0)
        c->setMaxLength(tamanho);
    return c;
}

QComboBox* neCombo(const char* nome, const char* tag, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    if (tag)
        DefineTag(c, QLatin1String(tag));
    return c;
}

QLabel* neRotulo(const QString& texto, QWidget* pai)
{
    return new QLabel(texto, pai);
}

QPushButton* neBotao(const char* nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

struct FalhaNovaEmpresa {
    QString descricao;
};

} // namespace

frmEmpresas::frmEmpresas() : Form(QStringLiteral("frmEmpresas"))
{
    setWindowTitle(QStringLiteral("Dados da Empresa"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraGeral = new QGroupBox(QStringLiteral("Geral"), this);
    fraGeral->setObjectName(QStringLiteral("fraGeral"));
    txtNomeFantasia = neCaixa("txtNomeFantasia", "EMP_NomeFantasia", fraGeral);
    cboGrupo = neCombo("cboGrupo", "EMP_Grupo", fraGeral);
    txtCNPJ = neCaixa("txtCNPJ", "EMP_CNPJ", fraGeral);
    txtIE = neCaixa("txtIE", "EMP_IE", fraGeral);
    cboRamoAtividade = neCombo("cboRamoAtividade", "EMP_RamoAtividade", fraGeral);
    cboCondPgto = neCombo("cboCondPgto", nullptr, fraGeral);
    txtRazaoSocial = neCaixa("txtRazaoSocial", "EMP_RazaoSocial", fraGeral);
    txtFone = neCaixa("txtFone", "EMP_Telefone", fraGeral);
    txtFax = neCaixa("txtFax", "EMP_Fax", fraGeral);
    {
        auto* g = new QGridLayout(fraGeral);
        g->addWidget(neRotulo(QStringLiteral("Nome Fantasia"), fraGeral), 0, 0);
        g->addWidget(txtNomeFantasia, 0, 1, 1, 3);
        g->addWidget(neRotulo(QStringLiteral("Grupo"), fraGeral), 0, 4);
        g->addWidget(cboGrupo, 0, 5);
        g->addWidget(neRotulo(QStringLiteral("CNPJ"), fraGeral), 1, 0);
        g->addWidget(txtCNPJ, 1, 1);
        g->addWidget(neRotulo(QString::fromUtf8("Inscrição Estadual"), fraGeral), 1, 2);
        g->addWidget(txtIE, 1, 3);
        g->addWidget(neRotulo(QStringLiteral("Ramo de Atividade"), fraGeral), 1, 4);
        g->addWidget(cboRamoAtividade, 1, 5);
        g->addWidget(neRotulo(QString::fromUtf8("Razão Social"), fraGeral), 2, 0);
        g->addWidget(txtRazaoSocial, 2, 1, 1, 3);
        g->addWidget(neRotulo(QStringLiteral("Pagamento"), fraGeral), 2, 4);
        g->addWidget(cboCondPgto, 2, 5);
        g->addWidget(neRotulo(QStringLiteral("Fone"), fraGeral), 3, 0);
        g->addWidget(txtFone, 3, 1);
        g->addWidget(neRotulo(QStringLiteral("Fax"), fraGeral), 3, 2);
        g->addWidget(txtFax, 3, 3);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        g->setColumnStretch(5, 1);
    }

    // The two address frames share their layout.
    struct Endereco {
        QLineEdit *cep, *rua, *numero, *comp, *bairro, *cidade;
        QPushButton* consulta;
        QComboBox* uf;
    };
    auto montaEndereco = [](QGroupBox* quadro, const Endereco& e) {
        auto* g = new QGridLayout(quadro);
        g->addWidget(neRotulo(QStringLiteral("CEP"), quadro), 0, 0);
        g->addWidget(e.cep, 0, 1);
        g->addWidget(e.consulta, 0, 2);
        g->addWidget(neRotulo(QStringLiteral("Logradouro"), quadro), 1, 0);
        g->addWidget(e.rua, 1, 1, 1, 3);
        g->addWidget(neRotulo(QString::fromUtf8("Número"), quadro), 1, 4);
        g->addWidget(e.numero, 1, 5);
        g->addWidget(neRotulo(QStringLiteral("Complemento"), quadro), 2, 0);
        g->addWidget(e.comp, 2, 1);
        g->addWidget(neRotulo(QStringLiteral("Bairro"), quadro), 2, 2);
        g->addWidget(e.bairro, 2, 3, 1, 3);
        g->addWidget(neRotulo(QStringLiteral("Cidade"), quadro), 3, 0);
        g->addWidget(e.cidade, 3, 1, 1, 3);
        g->addWidget(neRotulo(QStringLiteral("UF"), quadro), 3, 4);
        g->addWidget(e.uf, 3, 5);
        g->setColumnStretch(3, 1);
    };
    auto* fraFiscal = new QGroupBox(QStringLiteral("Fiscal"), this);
    fraFiscal->setObjectName(QStringLiteral("FraEndFiscal"));
    txtCepEmp = neCaixa("txtCepEmp", "EMP_CEP", fraFiscal);
    cmdCheckCepEmp = neBotao("cmdCheckCepEmp", QStringLiteral("Consultar CEP"), fraFiscal);
    txtEnderecoEmp = neCaixa("txtEnderecoEmp", "EMP_Endereco", fraFiscal);
    txtEnderecoEmpNumero = neCaixa("txtEnderecoEmpNumero", "EMP_EnderecoNumero", fraFiscal);
    txtEnderecoEmpComp = neCaixa("txtEnderecoEmpComp", "EMP_EnderecoComplemento", fraFiscal);
    txtBairroEmp = neCaixa("txtBairroEmp", "EMP_Bairro", fraFiscal);
    txtCidadeEmp = neCaixa("txtCidadeEmp", "EMP_Cidade", fraFiscal);
    cboUFEmp = neCombo("cboUFEmp", "EMP_Estado", fraFiscal);
    txtLatitude = neCaixa("txtLatitude", "EMP_Latitude", fraFiscal);
    txtLongitude = neCaixa("txtLongitude", "EMP_Longitude", fraFiscal);
    txtLatitude->setVisible(false);
    txtLongitude->setVisible(false);
    montaEndereco(fraFiscal, {txtCepEmp, txtEnderecoEmp, txtEnderecoEmpNumero, txtEnderecoEmpComp, txtBairroEmp,
                              txtCidadeEmp, cmdCheckCepEmp, cboUFEmp});

    auto* fraCobranca = new QGroupBox(QString::fromUtf8("Cobrança"), this);
    fraCobranca->setObjectName(QStringLiteral("Cobranca"));
    txtCepCob = neCaixa("txtCepCob", "EMP_CepCob", fraCobranca);
    cmdCheckCepCob = neBotao("cmdCheckCepCob", QStringLiteral("Consultar CEP"), fraCobranca);
    txtEnderecoCob = neCaixa("txtEnderecoCob", "EMP_EndeCobranca", fraCobranca);
    txtEnderecoCobNumero = neCaixa("txtEnderecoCobNumero", "EMP_EndeCobrancaNumero", fraCobranca);
    txtEnderecoCobComp = neCaixa("txtEnderecoCobComp", "EMP_EndeCobrancaComplemento", fraCobranca);
    txtBairroCob = neCaixa("txtBairroCob", "EMP_BairroCob", fraCobranca);
    txtCidadeCob = neCaixa("txtCidadeCob", "EMP_CidadeCob", fraCobranca);
    cboUFCob = neCombo("cboUFCob", "EMP_EstadoCob", fraCobranca);
    montaEndereco(fraCobranca, {txtCepCob, txtEnderecoCob, txtEnderecoCobNumero, txtEnderecoCobComp, txtBairroCob,
                                txtCidadeCob, cmdCheckCepCob, cboUFCob});

    auto* fraContatos = new QGroupBox(QStringLiteral("Contatos"), this);
    fraContatos->setObjectName(QStringLiteral("fraContatos"));
    {
        auto* g = new QGridLayout(fraContatos);
        const char* colunas[] = {"Nome", "EMail", "Fone", "Celular", "Cargo"};
        for (int c = 0; c < 5; ++c)
            g->addWidget(neRotulo(QString::fromLatin1(colunas[c]), fraContatos), 0, c + 1);
        const char* linhas[] = {"Comercial", "Financeiro", "Operacional"};
        const char* sufixos[] = {"Cml", "Fin", "Oper"};
        const char* nomes[] = {"txtContatoCML", "txtContatoFIN", "txtContatoOPER"};
        for (int i = 0; i < 3; ++i) {
            const QByteArray s(sufixos[i]);
            txtContato[i] = neCaixa(nomes[i], "Cont_Nome", fraContatos, 128);
            txtEmail[i] = neCaixa(QByteArray("txtEmail" + s).constData(), "Cont_Email", fraContatos, 128);
            txtTel[i] = neCaixa(QByteArray("txtTel" + s).constData(), "Cont_Telefone", fraContatos, 20);
            txtCel[i] = neCaixa(QByteArray("txtCel" + s).constData(), "Cont_Celular", fraContatos, 20);
            txtCargo[i] = neCaixa(QByteArray("txtCargo" + s).constData(), "Cont_Cargo", fraContatos, 128);
            g->addWidget(neRotulo(QString::fromLatin1(linhas[i]), fraContatos), i + 1, 0);
            g->addWidget(txtContato[i], i + 1, 1);
            g->addWidget(txtEmail[i], i + 1, 2);
            g->addWidget(txtTel[i], i + 1, 3);
            g->addWidget(txtCel[i], i + 1, 4);
            g->addWidget(txtCargo[i], i + 1, 5);
        }
        g->setColumnStretch(1, 2);
        g->setColumnStretch(2, 2);
        g->setColumnStretch(5, 1);
    }

    auto* fraObs = new QGroupBox(QString::fromUtf8("Observações"), this);
    fraObs->setObjectName(QStringLiteral("fraObs"));
    txtObs = new QPlainTextEdit(fraObs);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    DefineTag(txtObs, QStringLiteral("EMP_OBS"));
    txtObs->setFixedHeight(TwipsParaPixels(900));
    (new QVBoxLayout(fraObs))->addWidget(txtObs);

    cmdGravar = neBotao("cmdGravar", QStringLiteral("&Salvar"), this);
    cmdGravar->setToolTip(QStringLiteral("Salvar os dados desta Empresa"));
    lblEmpresaGravada = new QLabel(this);
    lblEmpresaGravada->setObjectName(QStringLiteral("lblEmpresaGravada"));
    lblEmpresaGravada->setWordWrap(true);
    lblEmpresaGravada->setVisible(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblEmpresaGravada, 1);
    botoes->addStretch(1);
    botoes->addWidget(cmdGravar);

    auto* v = new QVBoxLayout(this);
    v->addWidget(fraGeral);
    v->addWidget(fraFiscal);
    v->addWidget(fraCobranca);
    v->addWidget(fraContatos);
    v->addWidget(fraObs);
    v->addLayout(botoes);
    resize(TwipsParaPixels(10500), sizeHint().height());
    // Taller than a small screen: the frames scroll, the button stays in sight.
    CabeNaTela(this, botoes);

    LimitaCaixasEmpresa(this);
    for (QLineEdit* c : {txtCNPJ, txtRazaoSocial, txtNomeFantasia, txtIE, txtFone, txtFax, txtCepEmp, txtEnderecoEmp,
                         txtBairroEmp, txtCidadeEmp, txtCepCob, txtEnderecoCob, txtBairroCob, txtCidadeCob})
        InstalaFiltros(c, fiCaracteres | fiEnterParaTab);
    for (int i = 0; i < 3; ++i)
        for (QLineEdit* c : {txtContato[i], txtEmail[i], txtTel[i], txtCel[i], txtCargo[i]})
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab);

    connect(cmdGravar, &QPushButton::clicked, this, &frmEmpresas::cmdGravar_Click);
    connect(cboGrupo, qOverload<int>(&QComboBox::activated), this, [this] { cboGrupo_Click(); });
    connect(cboRamoAtividade, qOverload<int>(&QComboBox::activated), this, [this] { cboRamoAtividade_Click(); });
    connect(cmdCheckCepEmp, &QPushButton::clicked, this, [this] { ConsultaCEPFormulario(this, false); });
    connect(cmdCheckCepCob, &QPushButton::clicked, this, [this] { ConsultaCEPFormulario(this, true); });

    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Leaving a few fields lays out what was typed; the CNPJ's check runs once the focus has moved
    // on, since it may take the focus back and select the text.
    AoSairDaCaixa(txtCNPJ, [this] { return SaiCaixaCNPJ(txtCNPJ); }, true);
    for (QLineEdit* c : {txtCepEmp, txtCepCob})
        ReescreveAoSair(c, FormataCEP);
    for (QLineEdit* c : {txtFone, txtTel[0], txtTel[1], txtTel[2], txtCel[0], txtCel[1], txtCel[2]})
        ReescreveAoSair(c, FormataTelefone);
    for (QComboBox* c : {cboGrupo, cboRamoAtividade, cboUFEmp})
        AoSairDaCaixa(c, [this] {
            m_alterado = true;
            return true;
        });
    // The close box and Esc ask before typed input is lost; "Não" saves first.
    new PerguntaAoFechar(this, m_alterado, QString::fromUtf8("Deseja realmente sair sem salvar as alterações ?"), vbNo,
                         [this] { return Salvar_Dados_Empresa(); });
}

void frmEmpresas::Form_Load()
{
    lngContextoTela = ctEmpresas;
    m_alterado = false;
    Limpar_Dados(this);
    // The group a new company is stored under comes from this list: unread, nothing is saved.
    MarcaLeituraIncompleta(this, !PreencheCboGrupo(this), kLeituraGrupos);
    PreencheCbosEstados(this);
    // So does its line of business: a list that could not be read offers none to choose.
    MarcaLeituraIncompleta(cboRamoAtividade, !PreencheCboRamoAtiv(this), kLeituraRamos);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const db::DbError& e) {
        GravaLog(Name() + QStringLiteral(".Form_Load - Erro: ") + e.message());
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    RestauraPosicaoForm(this);
}

void frmEmpresas::DefineAcao(long Acao, long /*lngIDEmpresa*/)
{
    m_acao = Acao;
}

void frmEmpresas::GrupoNovo(long lngIDGrupo, const QString& strNomeGrupo)
{
    m_grupoNovo.recebe(lngIDGrupo, strNomeGrupo);
}

void frmEmpresas::RamoAtividadeNovo(long lngIdRamo, const QString& strNomeRamo)
{
    m_ramoNovo.recebe(lngIdRamo, strNomeRamo);
}

void frmEmpresas::FormaPagtoNovo(long lngIdForma, const QString& strNomeForma)
{
    m_formaNovo.recebe(lngIdForma, strNomeForma);
}

void frmEmpresas::cboGrupo_Click()
{
    // The group dialog stays loaded (and keeps its last text) for the next use.
    TrataOutros(cboGrupo, m_grupoNovo, [] { return AbreCadastroRapido(QStringLiteral("frmGrupos"), ofEmpresas); },
                [this] { MarcaLeituraIncompleta(this, !PreencheCboGrupo(this), kLeituraGrupos); });
}

void frmEmpresas::cboRamoAtividade_Click()
{
    // This dialog starts empty at each use.
    if (TrataOutros(cboRamoAtividade, m_ramoNovo,
                    [] { return AbreCadastroRapido(QStringLiteral("frmRamoAtividade"), ofEmpresas); },
                    [this] { MarcaLeituraIncompleta(cboRamoAtividade, !PreencheCboRamoAtiv(this), kLeituraRamos); }))
        Forms::unload(QStringLiteral("frmRamoAtividade"));
}

bool frmEmpresas::teclaDigitada(QObject* alvo, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc is the keyboard's close box: typed input gets the close box's question.
        close();
        return true;
    }
    if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && !e->text().isEmpty())
        m_alterado = true;
    if (alvo == cboGrupo)
        m_alterado = true;
    return false;
}

bool frmEmpresas::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && teclaDigitada(alvo, static_cast<QKeyEvent*>(e)))
        return true;
    return Form::eventFilter(alvo, e);
}

void frmEmpresas::keyPressEvent(QKeyEvent* e)
{
    if (teclaDigitada(this, e))
        return;
    Form::keyPressEvent(e);
}

void frmEmpresas::focoNaCaixa(QLineEdit* c)
{
    c->setSelection(0, int(c->text().size()));
    c->setFocus();
}

void frmEmpresas::cmdGravar_Click()
{
    for (QLineEdit* c : {txtNomeFantasia, txtRazaoSocial, txtEnderecoEmp, txtBairroEmp, txtCidadeEmp, txtEnderecoCob,
                         txtBairroCob, txtCidadeCob, txtContato[0], txtContato[1], txtContato[2], txtEmail[0],
                         txtEmail[1], txtEmail[2]})
        c->setText(c->text().trimmed());
    // A refused or failed save keeps the input, and the question that guards it.
    if (Salvar_Dados_Empresa()) {
        m_alterado = false;
        unload();
    }
}

bool frmEmpresas::Salvar_Dados_Empresa()
{
    try {
        bolCacheEmpresas = false;
        // A company inserted by an earlier save of this form is never inserted again: only its
        // contacts are still missing.
        if (m_idInserida > 0)
            return SalvarContatos(m_idInserida);
        if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(cboRamoAtividade)
            || RecusaGravarLeituraIncompleta(cboCondPgto))
            return false;

        if (TextoEmBranco(txtRazaoSocial->text())) {
            MsgBox(QString::fromUtf8(" O campo Razão Social é obrigatório ! ") + kCrLfNovaEmpresa
                       + QString::fromUtf8(" Favor preenchê-lo !!!"),
                   vbCritical);
            txtRazaoSocial->setFocus();
            return false;
        }
        if (!CNPJValidoNaGravacao(txtCNPJ))
            return false;
        // A company the user gave no group is stored with the blank group; without one (or left on
        // "Outros...") it would be stored under no group, which no list of companies shows.
        const bool grupoEscolhido = cboGrupo->currentIndex() >= 0 && !TextoEmBranco(cboGrupo->currentText());
        if (!grupoEscolhido) {
            for (int i = 0; i < cboGrupo->count(); ++i)
                if (cboGrupo->itemText(i).trimmed().isEmpty()) {
                    cboGrupo->setCurrentIndex(i);
                    break;
                }
        }
        const long idGrupo = cboGrupo->currentIndex() < 0 ? 0 : ItemData(cboGrupo, cboGrupo->currentIndex());
        if (idGrupo <= 0) {
            MsgBox(QString::fromUtf8(" Escolha o grupo da empresa! "), vbCritical);
            cboGrupo->setFocus();
            return false;
        }
        // Without a payment condition the company could not be handed to the ERP: the user chooses one.
        const int cond = cboCondPgto->currentIndex();
        if (cond < 0 || cond >= arrCondPgto.size() - 1) {
            MsgBox(QString::fromUtf8(" Escolha a condição de pagamento da empresa! "), vbCritical);
            cboCondPgto->setFocus();
            return false;
        }

        QString colunas, valores;
        if (!Criar_String_Gravacao(this, kTabelaNovaEmpresa, colunas, valores))
            throw FalhaNovaEmpresa{QString::fromUtf8("Valor inválido em um campo da empresa")};
        colunas += QStringLiteral(",") + kTabelaNovaEmpresa + QStringLiteral(".EMP_DataInclusao ");
        valores += QStringLiteral(",") + FormatDateSQL(rt::Date(), intTipoBanco, false);
        colunas += QStringLiteral(",") + kTabelaNovaEmpresa + QStringLiteral(".CondPgtoId ");
        valores += QStringLiteral(",") + QString::number(arrCondPgto.at(cond).id);
        const QString sql = QStringLiteral(" INSERT INTO ") + kTabelaNovaEmpresa + kCrLfNovaEmpresa + QStringLiteral(" (")
                            + colunas + QStringLiteral(") ") + kCrLfNovaEmpresa + QStringLiteral(" VALUES  ")
                            + kCrLfNovaEmpresa + QStringLiteral(" (") + valores + QStringLiteral(") ");
        if (!cnLocal)
            throw FalhaNovaEmpresa{QStringLiteral("Sem conexão com o banco de dados")};
        // The new row's id comes from the insert itself: looking it up by its names could find
        // another company of the same names.
        long long id = 0;
        QString aviso, condicaoExcluida, cnpjTomado;
        bool gravou = false;
        {
            AvisoErroAdiado adiado;
            db::Transaction transacao(*cnLocal);
            // The CNPJ is tested in the transaction that stores the company: another workstation storing
            // it meanwhile is seen here, or waits until this save is over.
            cnpjTomado = CNPJTomadoNaGravacao(txtCNPJ, 0);
            // The group as stored now, held until the company is in it: one another workstation deleted,
            // or the blank group given a name meanwhile, takes no company the user did not put there.
            if (cnpjTomado.isEmpty()) {
                auto rs = cnLocal->openRecordsetWhole(QStringLiteral("SELECT NOMEGRUPO FROM QVR_GRUPOS WITH (UPDLOCK, HOLDLOCK) WHERE IDGRUPO=")
                                                      + QString::number(idGrupo));
                if (rs->eof())
                    aviso = AvisoOutroUsuario(QString::fromUtf8("O grupo da empresa foi excluído"));
                else if (!grupoEscolhido && !rt::Trim(rs->field(0).toString()).isEmpty())
                    aviso = AvisoOutroUsuario(QString::fromUtf8("O grupo em branco foi renomeado"));
                else {
                    // So is the payment condition chosen from the list read when the window opened.
                    condicaoExcluida = ConfereValor(*cnLocal, CondicaoPgtoExistente(arrCondPgto.at(cond).id,
                                                                                     QString::fromUtf8("A condição de pagamento escolhida foi excluída")));
                    if (condicaoExcluida.isEmpty() && (gravou = ExecutaSQL(*cnLocal, sql, &id)))
                        transacao.commit();
                }
            }
        }
        if (!cnpjTomado.isEmpty()) {
            RecusaCNPJ(txtCNPJ, cnpjTomado);
            return false;
        }
        if (!condicaoExcluida.isEmpty()) {
            MsgBox(AvisoOutroUsuario(condicaoExcluida), vbExclamation);
            cboCondPgto->setFocus();
            return false;
        }
        if (!aviso.isEmpty()) {
            // The groups as they are now, for the user to choose again.
            MarcaLeituraIncompleta(this, !PreencheCboGrupo(this), kLeituraGrupos);
            MsgBox(aviso, vbExclamation);
            cboGrupo->setFocus();
            return false;
        }
        if (!gravou) {
            txtNomeFantasia->setFocus();
            return false;
        }
        if (id <= 0) {
            MsgBox(QString::fromUtf8(" Não foi possível salvar todas as informações!"), vbInformation);
            return false;
        }
        m_idInserida = long(id);
        if (SalvarContatos(m_idInserida))
            return true;
        mostraEmpresaGravada();
        return false;
    } catch (const FalhaNovaEmpresa& f) {
        GravaLog(Name() + QStringLiteral(".Salvar_Dados_Empresa - Erro: ") + f.descricao);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".Salvar_Dados_Empresa - Erro: ") + QString::fromUtf8(e.what()));
    }
    return false;
}

void frmEmpresas::mostraEmpresaGravada()
{
    // The company row is stored and only the company editor changes it from now on: its fields stop
    // taking input, so nothing typed there can look saved; the contacts stay open for the next save.
    for (QWidget* w : Controles(this)) {
        if (!Tag(w).startsWith(QStringLiteral("EMP"), Qt::CaseInsensitive) && w != cboCondPgto)
            continue;
        if (auto* caixa = qobject_cast<QLineEdit*>(w))
            caixa->setReadOnly(true);
        else if (auto* texto = qobject_cast<QPlainTextEdit*>(w))
            texto->setReadOnly(true);
        else
            w->setEnabled(false);
    }
    cmdCheckCepEmp->setEnabled(false);
    cmdCheckCepCob->setEnabled(false);
    lblEmpresaGravada->setText(QString::fromUtf8("A empresa foi salva (código %1); os dados dela só se alteram no "
                                                 "cadastro da empresa. \"Salvar\" grava agora os contatos.")
                                   .arg(m_idInserida));
    lblEmpresaGravada->setVisible(true);
}

bool frmEmpresas::SalvarContatos(long idEmpresa)
{
    QStringList comandos;
    const QString t = QStringLiteral("QVR_CONTATOS");
    const QString cabeca = QStringLiteral(" INSERT INTO ") + t + kCrLfNovaEmpresa + QStringLiteral(" (") + t
                           + QStringLiteral(".CONT_NOME, ") + kCrLfNovaEmpresa + t + QStringLiteral(".CONT_CARGO, ")
                           + kCrLfNovaEmpresa + t + QStringLiteral(".CONT_TELEFONE, ") + kCrLfNovaEmpresa + t
                           + QStringLiteral(".CONT_CELULAR, ") + kCrLfNovaEmpresa + t + QStringLiteral(".CONT_EMAIL, ")
                           + kCrLfNovaEmpresa + t + QStringLiteral(".IDEMPRESA) VALUES (") + kCrLfNovaEmpresa;
    for (int i = 0; i < 3; ++i) {
        if (TextoEmBranco(txtContato[i]->text()))
            continue;
        QString valores;
        for (QLineEdit* c : {txtContato[i], txtCargo[i], txtTel[i], txtCel[i]})
            valores += SqlQuote(c->text()) + QStringLiteral(", ") + kCrLfNovaEmpresa;
        valores += SqlQuote(txtEmail[i]->text()) + QStringLiteral(",") + QString::number(idEmpresa) + kCrLfNovaEmpresa;
        comandos << cabeca + valores + QStringLiteral(") ");
    }
    // No contact typed: nothing to write, and nothing failed.
    if (comandos.isEmpty())
        return true;
    // All contacts land, or none does: a second save then writes them all again.
    try {
        AvisoErroAdiado aviso;
        db::Transaction transacao(*cnLocal);
        if (!ExecutaSQL(*cnLocal, comandos.join(QStringLiteral("; ")))) {
            GravaLog(QStringLiteral(" :: modFuncoesComuns :: SalvarContatos :: Erro: ")
                     + (cnLocal->errors().isEmpty() ? QString() : cnLocal->errors().constLast()));
            return false;
        }
        transacao.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" :: modFuncoesComuns :: SalvarContatos :: Erro: ") + QString::fromUtf8(e.what()));
    }
    return false;
}

bool frmEmpresas::Form_Unload()
{
    lngTempoOcioso = 0;
    SalvaPosicaoForm(this);
    return true;
}
