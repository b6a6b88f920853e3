#include "production/frmProdutos.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "portal/services/modGateways.h"
#include "production/modCamposOP.h"
#include "production/modProdutos.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

REGISTRA_FORM(frmProdutos);
REGISTRA_EDITOR(ctProdutos, frmProdutos, [](frmProdutos* f, long acao, long id) {
    f->DefineAcaoProduto(acao, id);
});

namespace {

const QString kTabelaProdutos = QStringLiteral("QVR_PRODUTOS");

// Masks of the number boxes: shown on load, and applied when the user leaves the box.
struct MascaraNumero {
    const char* tag;
    const char* aoCarregar;
    const char* aoSair;
};
const MascaraNumero kMascarasProduto[] = {
    {"PRECO_PRODUTO_PROD", "###,##0.00", "###,###,##0.00"}, {"IPI_PROD", "###,##0.0", "##0.0"},
    {"PRECO_SERVICO_PROD", "###,##0.00", "###,###,##0.00"}, {"ISS_PROD", "###,##0.0", "##0.0"},
    {"LOCACAO_DIR_PROD", "###,##0.00", "###,###,##0.00"},   {"LOCACAO_FRQ_PROD", "###,##0.00", "###,###,##0.00"},
    {"ICMS_PROD", "###,##0.0", "##0.0"},                    {"PESO_PROD", "###,##0.0", "##0.0"},
};

const MascaraNumero* mascaraDaTag(const QString& tag)
{
    for (const MascaraNumero& m : kMascarasProduto)
        if (tag.compare(QLatin1String(m.tag), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

QString obrigatorios(const char* inicio)
{
    return QString::fromUtf8(inicio) + QStringLiteral("\r\n") + QString::fromUtf8(" Favor preenchê-los !!!");
}

// Every number box can be read as a number (an empty one stands for 0 or for the database's
// default); otherwise the box is named to the user and nothing is saved.
bool numerosProdutoLegiveis(const frmProdutos* f)
{
    const std::pair<QLineEdit*, const char*> caixas[] = {
        {f->txtPrecoProd, "Preço Produto"},
        {f->txtIPI, "IPI"},
        {f->txtPrecoServ, "Preço Serviço"},
        {f->txtISS, "ISS"},
        {f->txtValLocacao0, "Valor p/ Locação - Cliente"},
        {f->txtValLocacao1, "Valor p/ Locação - Franquias"},
        {f->txtICMS, "ICMS"},
        {f->txtPeso, "Peso"},
    };
    for (const auto& [caixa, campo] : caixas)
        if (!NumeroDaCaixa(caixa, QString::fromUtf8(campo)))
            return false;
    return true;
}

} // namespace

frmProdutos::frmProdutos() : Form(QStringLiteral("frmProdutos"))
{
    setWindowTitle(QStringLiteral("Dados do Produto"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    lblTitulo = new QLabel(QStringLiteral("Produtos"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.3);
    lblTitulo->setFont(titulo);

    auto rotulo = [](const QString& texto, QWidget* pai) { return new QLabel(texto, pai); };
    auto numero = [this](QWidget* pai, const char* nome, const char* tag, int tamanho) {
        QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
        DefineTag(c, QLatin1String(tag));
        c->setAlignment(Qt::AlignRight);
        InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDecimal);
        FormataNumeroAoSair(c, QLatin1String(mascaraDaTag(QLatin1String(tag))->aoSair));
        return c;
    };

    frmEmpresa = new QGroupBox(QStringLiteral("Dados do Produto"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    txtCodigo = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtCodigo"), 16);
    DefineTag(txtCodigo, QStringLiteral("COD_QVR_PROD"));
    InstalaFiltros(txtCodigo, fiCaracteres | fiEnterParaTab);
    txtDescricao = NovaCaixaTexto(frmEmpresa, QStringLiteral("txtDescricao"), 50);
    DefineTag(txtDescricao, QStringLiteral("DESCRICAO_PROD"));
    InstalaFiltros(txtDescricao, fiCaracteres | fiEnterParaTab);
    txtPrecoProd = numero(frmEmpresa, "txtPrecoProd", "PRECO_PRODUTO_PROD", 20);
    txtIPI = numero(frmEmpresa, "txtIPI", "IPI_PROD", 4);
    txtPrecoServ = numero(frmEmpresa, "txtPrecoServ", "PRECO_SERVICO_PROD", 20);
    txtISS = numero(frmEmpresa, "txtISS", "ISS_PROD", 4);
    txtValLocacao0 = numero(frmEmpresa, "txtValLocacao", "LOCACAO_DIR_PROD", 20);
    DefineIndice(txtValLocacao0, 0);
    txtValLocacao1 = numero(frmEmpresa, "txtValLocacao", "LOCACAO_FRQ_PROD", 20);
    DefineIndice(txtValLocacao1, 1);
    chkPasseVIP = new QCheckBox(QStringLiteral("Gera Contrato de Passe VIP"), frmEmpresa);
    chkPasseVIP->setObjectName(QStringLiteral("chkPasseVIP"));

    auto* ge = new QGridLayout(frmEmpresa);
    ge->addWidget(rotulo(QString::fromUtf8("Código"), frmEmpresa), 0, 0);
    ge->addWidget(txtCodigo, 0, 1, 1, 2);
    ge->addWidget(rotulo(QString::fromUtf8("Descrição"), frmEmpresa), 1, 0);
    ge->addWidget(txtDescricao, 1, 1, 1, 5);
    ge->addWidget(rotulo(QString::fromUtf8("Preço Produto"), frmEmpresa), 2, 0);
    ge->addWidget(txtPrecoProd, 2, 1, 1, 2);
    ge->addWidget(rotulo(QStringLiteral("IPI"), frmEmpresa), 2, 3, Qt::AlignRight);
    ge->addWidget(txtIPI, 2, 4);
    ge->addWidget(rotulo(QStringLiteral("%"), frmEmpresa), 2, 5);
    ge->addWidget(rotulo(QString::fromUtf8("Preço Serviço"), frmEmpresa), 3, 0);
    ge->addWidget(txtPrecoServ, 3, 1, 1, 2);
    ge->addWidget(rotulo(QStringLiteral("ISS"), frmEmpresa), 3, 3, Qt::AlignRight);
    ge->addWidget(txtISS, 3, 4);
    ge->addWidget(rotulo(QStringLiteral("%"), frmEmpresa), 3, 5);
    ge->addWidget(rotulo(QString::fromUtf8("Valor p/ Locação"), frmEmpresa), 4, 0);
    ge->addWidget(rotulo(QStringLiteral("Cliente"), frmEmpresa), 4, 1);
    ge->addWidget(txtValLocacao0, 4, 2);
    ge->addWidget(rotulo(QString::fromUtf8("/mês"), frmEmpresa), 4, 3);
    ge->addWidget(rotulo(QStringLiteral("Franquias"), frmEmpresa), 5, 1);
    ge->addWidget(txtValLocacao1, 5, 2);
    ge->addWidget(rotulo(QString::fromUtf8("/mês"), frmEmpresa), 5, 3);
    ge->addWidget(chkPasseVIP, 6, 0, 1, 6);
    ge->setColumnMinimumWidth(4, 60);

    frmFiscal = new QGroupBox(QStringLiteral("Dados Fiscais"), this);
    frmFiscal->setObjectName(QStringLiteral("frmFiscal"));
    txtClassFiscal = NovaCaixaTexto(frmFiscal, QStringLiteral("txtClassFiscal"), 20);
    DefineTag(txtClassFiscal, QStringLiteral("CLASS_FISC_PROD"));
    txtICMS = numero(frmFiscal, "txtICMS", "ICMS_PROD", 4);
    txtPeso = numero(frmFiscal, "txtPeso", "PESO_PROD", 4);
    txtDescr_NFV = NovaCaixaTexto(frmFiscal, QStringLiteral("txtDescr_NFV"), 50);
    DefineTag(txtDescr_NFV, QStringLiteral("DESCR_NFV_PROD"));
    txtDescr_NFC = NovaCaixaTexto(frmFiscal, QStringLiteral("txtDescr_NFC"), 50);
    DefineTag(txtDescr_NFC, QStringLiteral("DESCR_NFC_PROD"));
    auto* gf = new QGridLayout(frmFiscal);
    gf->addWidget(rotulo(QStringLiteral("Class. Fiscal"), frmFiscal), 0, 0);
    gf->addWidget(txtClassFiscal, 0, 1);
    gf->addWidget(rotulo(QStringLiteral("ICMS"), frmFiscal), 0, 2, Qt::AlignRight);
    gf->addWidget(txtICMS, 0, 3);
    gf->addWidget(rotulo(QStringLiteral("%"), frmFiscal), 0, 4);
    gf->addWidget(rotulo(QStringLiteral("Peso"), frmFiscal), 0, 5, Qt::AlignRight);
    gf->addWidget(txtPeso, 0, 6);
    gf->addWidget(rotulo(QStringLiteral("kg"), frmFiscal), 0, 7);
    gf->addWidget(rotulo(QString::fromUtf8("Descrição para Nota de Venda"), frmFiscal), 1, 0, 1, 8);
    gf->addWidget(txtDescr_NFV, 2, 0, 1, 8);
    gf->addWidget(rotulo(QString::fromUtf8("Descrição para Nota de Comodato"), frmFiscal), 3, 0, 1, 8);
    gf->addWidget(txtDescr_NFC, 4, 0, 1, 8);
    gf->setColumnMinimumWidth(3, 60);
    gf->setColumnMinimumWidth(6, 60);

    fraBotoes = new QGroupBox(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    chkAtivo = new QCheckBox(QStringLiteral("Produto fora de linha"), fraBotoes);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), fraBotoes);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setAutoDefault(false);
    auto* hb = new QHBoxLayout(fraBotoes);
    hb->addWidget(chkAtivo);
    hb->addStretch();
    hb->addWidget(cmdSalvar);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(fraBotoes, 1);
    baixo->addWidget(cmdCancelar, 0, Qt::AlignBottom);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(lblTitulo);
    principal->addWidget(frmEmpresa);
    principal->addWidget(frmFiscal);
    principal->addLayout(baixo);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    txtDescricao->setMinimumWidth(300);

    connect(cmdSalvar, &QPushButton::clicked, this, &frmProdutos::cmdSalvar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmProdutos::cmdCancelar_Click);
}

void frmProdutos::DefineAcaoProduto(long Acao, long lngIdProduto)
{
    m_acao = Acao;
    m_idProduto = lngIdProduto;
    m_rapido = false;
}

void frmProdutos::ChamaProdutoOP(bool bolAtivo)
{
    m_rapido = bolAtivo;
    if (bolAtivo) {
        m_acao = aeNovo;
        m_idProduto = 0;
        m_origem = ofOrdemProducao;
    }
}

void frmProdutos::RecebeFormOrigem(short NumeroForm)
{
    m_origem = NumeroForm;
}

void frmProdutos::Form_Load()
{
    Limpar_Dados(this);
    chkPasseVIP->setChecked(false);
    chkAtivo->setChecked(false);
    CentralizaForm(this);
}

void frmProdutos::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    chkAtivo->setVisible(false);
    if (m_acao == aeEditar && !m_rapido) {
        chkAtivo->setVisible(true);
        BuscaProdutoEdicao(m_idProduto);
    } else {
        txtCodigo->setFocus();
    }
    frmFiscal->setEnabled(VerificaDireito(dirFinancas));
}

bool frmProdutos::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

void frmProdutos::BuscaProdutoEdicao(long id)
{
    MarcaLeituraIncompleta(this, false);
    if (id == 0)
        return;
    const QString log = QStringLiteral(" :: frmProdutos :: BuscaProdutoEdicao :: Erro: ");
    bool achou = false;
    ConsultaPrimeiraLinha(cnLocal, MontaQuerySelecao(kTabelaProdutos, id), log, [&](db::Recordset& rs) {
        for (QWidget* c : Controles(this)) {
            if (TipoDe(c) != TipoControle::CaixaTexto || Tag(c).isEmpty())
                continue;
            const db::Field campo = rs.field(Tag(c));
            if (const MascaraNumero* m = mascaraDaTag(Tag(c)))
                DefineTexto(c, campo.isNull() ? QString() : rt::Format(campo.toDouble(), QString::fromLatin1(m->aoCarregar)));
            else
                DefineTexto(c, campo.toString());
        }
        chkPasseVIP->setChecked(rs.field(QStringLiteral("gerapassevip")).toLong() != 0);
        achou = true;
    });
    // The tick shows the stored state, so an opening never inherits the tick of an earlier one.
    ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT STATUS FROM QVR_PRODUTOS WHERE IDPRODUTO=") + QString::number(id), log,
                          [&](db::Recordset& rs) {
                              const db::Field status = rs.field(0);
                              chkAtivo->setChecked(!status.isNull() && status.toLong() != 1);
                          });
    QList<ColunaRegistro> carregadas;
    const bool instantaneo = achou && colunas(carregadas, false);
    if (instantaneo)
        m_instantaneo = InstantaneoDe(carregadas);
    // A product shown without its row keeps the boxes it had (empty, or the product edited before):
    // written, they would replace what is stored.
    MarcaLeituraIncompleta(this, !instantaneo);
}

bool frmProdutos::colunas(QList<ColunaRegistro>& col, bool acertaTela)
{
    if (!Criar_Colunas_Atualizacao(this, kTabelaProdutos, col, acertaTela))
        return false;
    col.append({kTabelaProdutos + QStringLiteral(".STATUS"),
                chkAtivo->isVisibleTo(this) && chkAtivo->isChecked() ? QStringLiteral("0") : QStringLiteral("1")});
    col.append({QStringLiteral("gerapassevip"), chkPasseVIP->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    return true;
}

void frmProdutos::cmdSalvar_Click()
{
    // A price or rate that cannot be read keeps the editor open: stored as 0 or left out, the
    // product would not hold what the box shows.
    if ((m_rapido || m_acao == aeEditar || m_acao == aeNovo) && !numerosProdutoLegiveis(this))
        return;
    bool concluido = true;
    if (m_rapido)
        concluido = Salvar_Produto_Novo();
    else if (m_acao == aeEditar)
        concluido = Atualiza_Dados_Produto();
    else if (m_acao == aeNovo)
        concluido = Salvar_Dados_Produto();
    if (concluido)
        unload();
}

void frmProdutos::cmdCancelar_Click()
{
    if (m_rapido)
        devolveProduto(0, QString());
    hide();
}

bool frmProdutos::camposObrigatorios(const QString& mensagem, bool focaCodigo)
{
    if (!TextoEmBranco(txtCodigo->text()) && !TextoEmBranco(txtDescricao->text()))
        return true;
    MsgBox(mensagem, vbCritical);
    if (focaCodigo)
        txtCodigo->setFocus();
    return false;
}

void frmProdutos::recusaCodigo(const QString& mensagem)
{
    MsgBox(mensagem, vbCritical);
    txtCodigo->selectAll();
    txtCodigo->setFocus();
}

QString frmProdutos::codigoTomado(long excetoId)
{
    bool leu = true;
    const bool existe = ExisteProduto(txtCodigo->text(), excetoId, &leu);
    if (!leu)
        return QString::fromUtf8("Não foi possível verificar se outro produto já tem este código: o produto não foi salvo.");
    return existe ? QString::fromUtf8(" Já existe um produto cadastrado com  este Código! ") : QString();
}

frmProdutos::NovoProduto frmProdutos::insereNovo(const QString& sql, bool grava, bool rapido, const QString& log)
{
    QString recusa;
    bool gravou = false;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(c);
        // The code is tested in the transaction that stores the product: another workstation storing
        // it meanwhile is seen here, or waits until this save is over.
        recusa = codigoTomado();
        if (recusa.isEmpty() && grava) {
            if (rapido)
                bolCacheProdutos = false;
            if ((gravou = ExecutaSQL(c, sql)))
                tx.commit();
        }
    } catch (const std::exception& e) {
        // Nothing was stored: the editor keeps what was typed for another try.
        GravaLog(log + DescricaoErro(e));
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return NovoProduto::Recusado;
    }
    if (!recusa.isEmpty()) {
        recusaCodigo(recusa);
        return NovoProduto::Recusado;
    }
    return gravou ? NovoProduto::Gravado : NovoProduto::NaoGravado;
}

bool frmProdutos::Salvar_Dados_Produto()
{
    if (!camposObrigatorios(obrigatorios(" Os campos Código e Descrição são obrigatórios ! "), true))
        return false;
    QString colunas, valores;
    const bool listas = Criar_String_Gravacao(this, kTabelaProdutos, colunas, valores);
    const QString sql = QStringLiteral("INSERT INTO ") + kTabelaProdutos + QStringLiteral(" (") + colunas
        + QStringLiteral(", QVR_PRODUTOS.STATUS,gerapassevip) ") + QStringLiteral("VALUES") + QStringLiteral(" (")
        + valores + QStringLiteral(",1,") + (chkPasseVIP->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
        + QStringLiteral(") ");
    const NovoProduto r = insereNovo(sql, listas, false, QStringLiteral("Salvar_Dados_Produto :: Erro: "));
    if (r == NovoProduto::Recusado)
        return false;
    if (!listas) {
        GravaLog(QStringLiteral("Salvar_Dados_Produto :: Erro: valor inválido"));
        return false;
    }
    if (r == NovoProduto::NaoGravado)
        GravaLog(QStringLiteral("Salvar_Dados_Produto :: Erro: ") + QString::fromUtf8("instrução não executada"));
    return true;
}

bool frmProdutos::Atualiza_Dados_Produto()
{
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(QString::fromUtf8("Atualiza_Dados_Produto :: Erro: o produto não foi carregado"));
        return false;
    }
    if (!camposObrigatorios(obrigatorios(" Os campos Código e Descrição são obrigatórios ! "), false))
        return false;
    QList<ColunaRegistro> col;
    if (!colunas(col, true)) {
        GravaLog(QStringLiteral("Atualiza_Dados_Produto :: Erro: valor inválido"));
        return false;
    }
    // A product takes no code another product has: the two would be indistinguishable in every list
    // and combo. Only a code this save changes is checked; products that already share one (stored
    // before the check, or by another program) keep having their other fields saved.
    const bool codigoMuda = AlteraAlgumaDe(col, m_instantaneo ? &*m_instantaneo : nullptr, {QStringLiteral("COD_QVR_PROD")});
    QString recusa;
    Regravacao r = Regravacao::NadaMudou;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction tx(c);
        // The code is tested in the transaction that writes it: another workstation storing it
        // meanwhile is seen here, or waits until this save is over.
        if (codigoMuda)
            recusa = codigoTomado(m_idProduto);
        if (recusa.isEmpty()) {
            r = RegravaRegistro(c, kTabelaProdutos, col, QStringLiteral("IDPRODUTO=") + QString::number(m_idProduto),
                                m_instantaneo ? &*m_instantaneo : nullptr);
            tx.commit();
        }
    } catch (const GravacaoRecusada& e) {
        // The audited execution has told the user already; like any failed statement, the editor
        // then closes.
        GravaLog(QStringLiteral("Atualiza_Dados_Produto :: Erro: ") + e.message());
        return true;
    } catch (const std::exception& e) {
        // A connection that failed (or a read of the row that did): nothing was saved, and the user
        // is told so, as a refused statement is, before the editor closes.
        GravaLog(QStringLiteral("Atualiza_Dados_Produto :: Erro: ") + DescricaoErro(e));
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return true;
    }
    if (!recusa.isEmpty()) {
        recusaCodigo(recusa);
        return false;
    }
    if (r == Regravacao::SemLinha) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este produto foi excluído")), vbExclamation);
        return false;
    }
    m_instantaneo = InstantaneoDe(col);
    return true;
}

bool frmProdutos::Salvar_Produto_Novo()
{
    if (!camposObrigatorios(obrigatorios(" Todos os campos  Código e Descrição são obrigatórios ! "), true))
        return false;
    const QString codigo = txtCodigo->text();
    const bool outros = codigo.toUpper() == QLatin1String("OUTROS...");
    QString colunas, valores;
    const bool listas = Criar_String_Gravacao(this, kTabelaProdutos, colunas, valores);
    const QString sql = QStringLiteral("INSERT INTO ") + kTabelaProdutos + QStringLiteral(" (") + colunas
        + QStringLiteral(", QVR_PRODUTOS.STATUS) ") + QStringLiteral("VALUES") + QStringLiteral(" (") + valores
        + QStringLiteral(",1) ");
    const NovoProduto r = insereNovo(sql, !outros && listas, true, QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:"));
    if (r == NovoProduto::Recusado)
        return false;
    if (outros) {
        MsgBox(QStringLiteral("Produto incorreto! "), vbCritical | vbYesNo);
        txtCodigo->selectAll();
        txtCodigo->setFocus();
        return false;
    }
    if (!listas) {
        GravaLog(QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:valor inválido"));
        return false;
    }
    if (r == NovoProduto::NaoGravado) {
        GravaLog(QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:") + QString::fromUtf8("instrução não executada"));
        return true;
    }
    long id = 0;
    const bool leu = ConsultaPrimeiraLinha(
        cnLocal,
        QStringLiteral(" SELECT QVR_PRODUTOS.IDPRODUTO, QVR_PRODUTOS.COD_QVR_PROD \r\n FROM  QVR_PRODUTOS \r\n"
                       " WHERE QVR_PRODUTOS.COD_QVR_PROD=")
            + SqlQuote(codigo),
        QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:"),
        [&](db::Recordset& rs) { id = CampoLong(rs.field(QStringLiteral("IDProduto"))); });
    if (leu && id > 0) {
        devolveProduto(id, codigo);
        return true;
    }
    // Stored, but not handed back: the order chooses nothing, and the user learns why a new try with
    // this code is refused as an existing one.
    GravaLog(QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:") + QString::fromUtf8("o produto gravado não foi lido de volta"));
    MsgBox(QString::fromUtf8("O produto ") + codigo
               + QString::fromUtf8(" foi gravado, mas não pôde ser lido de volta do banco de dados e não foi escolhido: ele "
                                   "estará na lista de produtos quando ela for lida de novo."),
           vbExclamation);
    return true;
}

void frmProdutos::devolveProduto(long id, const QString& codigo)
{
    Form* dono = Forms::find(FormDaOrigem(m_origem));
    if (!dono || (m_origem != ofOrdemProducao && m_origem != ofFaturaOP))
        return;
    QMetaObject::invokeMethod(dono, "ProdutoNovo", Qt::DirectConnection, Q_ARG(long, id), Q_ARG(QString, codigo));
}
