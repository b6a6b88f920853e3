#include "contracts/registry/modTelaContrato.h"

#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modDadosContrato.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modReajuste.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "customers/lookup/modContatos.h"
#include "shell/modDireitos.h"

#include <QApplication>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

QLineEdit* NovaCaixaContrato(QWidget* pai, const QString& nome, int largura, bool somenteLeitura)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    if (largura > 0)
        t->setFixedWidth(largura);
    t->setReadOnly(somenteLeitura);
    return t;
}

QComboBox* NovoComboContrato(QWidget* pai, const QString& nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QLabel* NovoRotuloContrato(QWidget* pai, const QString& texto, const QString& nome)
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QPushButton* NovoBotaoContrato(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

void CabecalhoEmpresaContrato::montaCabecalhoEmpresa(QWidget* pai, const QString& nomeQuadro)
{
    CabecalhoEmpresaContrato& c = *this;
    c.quadroEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), pai);
    c.quadroEmpresa->setObjectName(nomeQuadro);
    auto* g = new QGridLayout(c.quadroEmpresa);
    QWidget* q = c.quadroEmpresa;
    c.lblNomeFantasia = NovoRotuloContrato(q, QStringLiteral("Nome Fantasia:"));
    c.txtNomeFantasia = NovaCaixaContrato(q, QStringLiteral("txtNomeFantasia"), 0, true);
    c.txtRazaoSocial = NovaCaixaContrato(q, QStringLiteral("txtRazaoSocial"), 0, true);
    c.txtTelefone = NovaCaixaContrato(q, QStringLiteral("txtTelefone"), 130, true);
    c.txtFax = NovaCaixaContrato(q, QStringLiteral("txtFax"), 130, true);
    c.txtCidade = NovaCaixaContrato(q, QStringLiteral("txtCidade"), 0, true);
    c.txtCNPJ = NovaCaixaContrato(q, QStringLiteral("txtCNPJ"), 150, true);
    c.txtIE = NovaCaixaContrato(q, QStringLiteral("txtIE"), 130, true);
    c.cboCondPgto = NovoComboContrato(q, QStringLiteral("cboCondPgto"));
    g->addWidget(c.lblNomeFantasia, 0, 0);
    g->addWidget(c.txtNomeFantasia, 0, 1);
    g->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Razão Social:")), 0, 2);
    g->addWidget(c.txtRazaoSocial, 0, 3, 1, 3);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("Telefone:")), 1, 0);
    g->addWidget(c.txtTelefone, 1, 1);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("Fax:")), 1, 2);
    g->addWidget(c.txtFax, 1, 3);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("Cidade:")), 1, 4);
    g->addWidget(c.txtCidade, 1, 5);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("CNPJ:")), 2, 0);
    g->addWidget(c.txtCNPJ, 2, 1);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("I.E.:")), 2, 2);
    g->addWidget(c.txtIE, 2, 3);
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("Cond. Pagto:")), 2, 4);
    g->addWidget(c.cboCondPgto, 2, 5);
}

void LinhasServicoContrato::montaLinhasServico(QWidget* pai, int linhas)
{
    LinhasServicoContrato& l = *this;
    l.quadroServicos = new QGroupBox(QString::fromUtf8("Serviços"), pai);
    l.quadroServicos->setObjectName(QStringLiteral("fraServicos"));
    QWidget* q = l.quadroServicos;
    auto* gs = new QGridLayout(l.quadroServicos);
    gs->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Serviço")), 0, 0);
    gs->addWidget(NovoRotuloContrato(q, QStringLiteral("Qtde")), 0, 1);
    l.lblTaxaAdesao = NovoRotuloContrato(q, QString::fromUtf8("Taxa Adesão"), QStringLiteral("lblTaxaAdesao"));
    gs->addWidget(l.lblTaxaAdesao, 0, 2);
    gs->addWidget(NovoRotuloContrato(q, QStringLiteral("Mensalidade")), 0, 3);
    for (int i = 0; i < linhas; ++i) {
        auto* cb = NovoComboContrato(q, QStringLiteral("cboServico"));
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(28);
        DefineIndice(cb, i);
        auto* qt = NovaCaixaContrato(q, QStringLiteral("txtQtde"), 60);
        DefineIndice(qt, i);
        auto* a = NovaCaixaContrato(q, QStringLiteral("txtAdesao"), 110);
        DefineIndice(a, i);
        auto* m = NovaCaixaContrato(q, QStringLiteral("txtMensal"), 110);
        DefineIndice(m, i);
        // Amounts are typed as they are written ("1.500,00"), and read whole at the save.
        for (QLineEdit* t : {qt, a, m}) {
            t->setAlignment(Qt::AlignRight);
            InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
        }
        l.cboServico << cb;
        l.txtQtde << qt;
        l.txtAdesao << a;
        l.txtMensal << m;
        gs->addWidget(cb, i + 1, 0);
        gs->addWidget(qt, i + 1, 1);
        gs->addWidget(a, i + 1, 2);
        gs->addWidget(m, i + 1, 3);
    }
    l.TotalAdesao = NovoRotuloContrato(q, QStringLiteral("0,00"), QStringLiteral("TotalAdesao"));
    l.TotalMensal = NovoRotuloContrato(q, QStringLiteral("0,00"), QStringLiteral("TotalMensal"));
    for (QLabel* t : {l.TotalAdesao, l.TotalMensal}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFrameShape(QFrame::Panel);
        t->setFrameShadow(QFrame::Sunken);
    }
    gs->addWidget(NovoRotuloContrato(q, QStringLiteral("Totais:")), linhas + 1, 1);
    gs->addWidget(l.TotalAdesao, linhas + 1, 2);
    gs->addWidget(l.TotalMensal, linhas + 1, 3);
    l.txtVezesAdesao = NovaCaixaContrato(q, QStringLiteral("txtVezesAdesao"), 40, true);
    l.txtVezesAdesao->setText(QStringLiteral("1"));
    auto* vezes = new QHBoxLayout;
    vezes->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Parcelas da adesão:")));
    vezes->addWidget(l.txtVezesAdesao);
    vezes->addStretch();
    gs->addLayout(vezes, linhas + 2, 0, 1, 4);
}

void ParceirosContrato::montaParceiros(QWidget* pai)
{
    ParceirosContrato& p = *this;
    p.quadroParceiros = new QGroupBox(QString::fromUtf8("Parceiros e Observações"), pai);
    p.quadroParceiros->setObjectName(QStringLiteral("fraOutros"));
    QWidget* q = p.quadroParceiros;
    auto* go = new QGridLayout(p.quadroParceiros);
    p.cboSuporte = NovoComboContrato(q, QStringLiteral("cboSuporte"));
    p.cboComissao1 = NovoComboContrato(q, QStringLiteral("cboComissao1"));
    p.cboComissao2 = NovoComboContrato(q, QStringLiteral("cboComissao2"));
    p.txtComissao1 = NovaCaixaContrato(q, QStringLiteral("txtComissao1"), 60);
    p.txtComissao2 = NovaCaixaContrato(q, QStringLiteral("txtComissao2"), 60);
    p.txtObs = new QPlainTextEdit(q);
    p.txtObs->setObjectName(QStringLiteral("txtObs"));
    p.txtObsContrato = new QPlainTextEdit(q);
    p.txtObsContrato->setObjectName(QStringLiteral("txtObsContrato"));
    for (QPlainTextEdit* t : {p.txtObs, p.txtObsContrato}) {
        t->setFixedHeight(54);
        InstalaFiltros(t, fiCaracteres);
    }
    LimitaTexto(p.txtObs, kTamanhoObservacoesContrato);
    LimitaTexto(p.txtObsContrato, kTamanhoObsContrato);
    go->addWidget(NovoRotuloContrato(q, QStringLiteral("Suporte:")), 0, 0);
    go->addWidget(p.cboSuporte, 0, 1, 1, 3);
    go->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Comissão 1:")), 1, 0);
    go->addWidget(p.cboComissao1, 1, 1);
    go->addWidget(p.txtComissao1, 1, 2);
    go->addWidget(NovoRotuloContrato(q, QStringLiteral("%")), 1, 3);
    go->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Comissão 2:")), 2, 0);
    go->addWidget(p.cboComissao2, 2, 1);
    go->addWidget(p.txtComissao2, 2, 2);
    go->addWidget(NovoRotuloContrato(q, QStringLiteral("%")), 2, 3);
    go->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Observações:")), 0, 4);
    go->addWidget(p.txtObs, 1, 4, 2, 1);
    go->addWidget(NovoRotuloContrato(q, QStringLiteral("Obs. do Contrato:")), 0, 5);
    go->addWidget(p.txtObsContrato, 1, 5, 2, 1);
}

void DatasContrato::montaDatas(QWidget* quadro)
{
    txtDataInicio = NovaCaixaContrato(quadro, QStringLiteral("txtDataInicio"), 95);
    txtDataFinal = NovaCaixaContrato(quadro, QStringLiteral("txtDataFinal"), 95);
    txtDataBase = NovaCaixaContrato(quadro, QStringLiteral("txtDataBase"), 95);
    txtRescisao = NovaCaixaContrato(quadro, QStringLiteral("txtRescisao"), 95, true);
    txtRescisao->setText(QString::fromUtf8("Não Definida"));
}

void DatasContrato::poeDatas(QGridLayout* grade, int linha) const
{
    QWidget* q = txtDataInicio->parentWidget();
    grade->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Início:")), linha, 0);
    grade->addWidget(txtDataInicio, linha, 1);
    grade->addWidget(NovoRotuloContrato(q, QStringLiteral("Final:")), linha, 2);
    grade->addWidget(txtDataFinal, linha, 3);
    grade->addWidget(NovoRotuloContrato(q, QStringLiteral("Data Base:")), linha, 4);
    grade->addWidget(txtDataBase, linha, 5);
    grade->addWidget(NovoRotuloContrato(q, QString::fromUtf8("Rescisão:")), linha, 6);
    grade->addWidget(txtRescisao, linha, 7);
}

void DatasContrato::datasNovoContrato(int meses) const
{
    const QDateTime hoje = rt::Date();
    txtDataInicio->setText(rt::Format(hoje, u"dd/mm/yyyy"));
    txtDataFinal->setText(rt::Format(rt::DateAdd(u"d", -1, rt::DateAdd(u"m", meses, hoje)), u"dd/mm/yyyy"));
    txtDataBase->setText(txtDataInicio->text());
}

void DatasContrato::mostraRescisao() const
{
    const bool semRescisao = txtRescisao->text().trimmed().toLower() == QString::fromUtf8("não definida");
    txtDataBase->setVisible(semRescisao);
    txtRescisao->setVisible(!semRescisao);
}

void DatasContrato::carregaDatas(const db::Recordset& linha, const QString& textoInicio) const
{
    txtDataInicio->setText(textoInicio);
    txtDataFinal->setText(TextoDataContrato(linha.field(QStringLiteral("DATA_FINAL_CONT"))));
    txtDataBase->setText(TextoDataContrato(linha.field(QStringLiteral("DATA_BASE_REAJ"))));
    txtRescisao->setText(TextoRescisaoContrato(linha.field(QStringLiteral("DATA_RESCISAO_CONT")).value(), txtRescisao->text()));
}

void MarcaLeituraContrato(QWidget* editor, bool leu)
{
    if (!leu)
        MarcaLeituraIncompleta(editor, true);
}

bool DatasContrato::podeGravar() const
{
    if (!VerificaDireito(dirContratosClientes)) {
        MsgBox(MsgSemAutorizacaoContrato(), vbExclamation);
        return false;
    }
    // An editor that could not read a list or a value it shows would store what it shows instead.
    if (RecusaGravarLeituraIncompleta(txtDataInicio->window()))
        return false;
    const auto inicio = DataDigitada(txtDataInicio->text()), fim = DataDigitada(txtDataFinal->text());
    if (!inicio) {
        MsgBox(QString::fromUtf8("Data de início inválida !!!"), vbExclamation);
        return false;
    }
    if (!fim || *fim < *inicio) {
        MsgBox(QString::fromUtf8("Data final inválida !!!"), vbExclamation);
        return false;
    }
    // An empty base date is the start date; one typed wrong is refused, never taken for the start.
    return DataOpcionalDaCaixa(txtDataBase, QStringLiteral("Data Base")).has_value();
}

void LinhasServicoContrato::totaisServico(double valorNegociado, double& adesao, double& mensal) const
{
    adesao = 0;
    mensal = 0;
    for (int i = 0; i < txtQtde.size(); ++i) {
        const double q = NumeroCaixaContrato(txtQtde[i]->text());
        adesao = ArredondaCentavos(adesao + q * NumeroCaixaContrato(txtAdesao[i]->text()));
        mensal = ArredondaCentavos(mensal + q * NumeroCaixaContrato(txtMensal[i]->text()));
    }
    if (valorNegociado > 0 && valorNegociado != mensal)
        mensal = valorNegociado;
}

void LinhasServicoContrato::mostraTotaisServico(double valorNegociado) const
{
    double adesao = 0, mensal = 0;
    totaisServico(valorNegociado, adesao, mensal);
    TotalAdesao->setText(rt::Format(adesao, u"###,###,##0.00"));
    TotalMensal->setText(rt::Format(mensal, u"###,###,##0.00"));
}

void LinhasServicoContrato::somaTotaisServico(double valorNegociado) const
{
    const auto reescreve = [](QLineEdit* t, QStringView mascara) {
        const QString texto = t->text().trimmed();
        if (TextoEmBranco(texto) || LeNumeroDigitado(texto))
            t->setText(rt::Format(NumeroCaixaContrato(texto), mascara));
    };
    for (int i = 0; i < txtQtde.size(); ++i) {
        reescreve(txtQtde[i], u"###0");
        reescreve(txtAdesao[i], u"###,###,##0.00");
        reescreve(txtMensal[i], u"###,###,##0.00");
    }
    mostraTotaisServico(valorNegociado);
}

QList<CaixaValorContrato> LinhasServicoContrato::caixasDeValor() const
{
    QList<CaixaValorContrato> r;
    for (int i = 0; i < txtAdesao.size(); ++i) {
        const QString linha = QStringLiteral(" (linha ") + QString::number(i + 1) + u')';
        r.append({txtQtde[i], QStringLiteral("Qtde") + linha});
        r.append({txtAdesao[i], QString::fromUtf8("Taxa Adesão") + linha});
        r.append({txtMensal[i], QStringLiteral("Mensalidade") + linha});
    }
    return r;
}

QList<CaixaValorContrato> ParceirosContrato::caixasDeValor() const
{
    return {{txtComissao1, QString::fromUtf8("Comissão 1")}, {txtComissao2, QString::fromUtf8("Comissão 2")}};
}

QList<TextoContrato> ParceirosContrato::textosLongos() const
{
    return {{txtObs, QStringLiteral("OBSERVACOES"), QString::fromUtf8("Observações"), kTamanhoObservacoesContrato},
            {txtObsContrato, QStringLiteral("OBS_CONTRATO"), QStringLiteral("Obs. do Contrato"), kTamanhoObsContrato}};
}

bool TextosCabemContrato(const QList<TextoContrato>& textos, const InstantaneoContrato* instantaneo)
{
    for (const TextoContrato& t : textos) {
        const QString texto = Texto(t.caixa);
        if (instantaneo && instantaneo->value(t.coluna) == SqlQuote(texto))
            continue;
        if (!LeTexto({texto, t.campo, t.caixa}, t.maximo))
            return false;
    }
    return true;
}

bool ValoresLegiveisContrato(const QList<CaixaValorContrato>& caixas)
{
    for (const CaixaValorContrato& c : caixas)
        if (!NumeroDaCaixa(c.caixa, c.campo))
            return false;
    return true;
}

void LinhasServicoContrato::acompanhaTotais(QObject* contexto, const double* valorNegociado) const
{
    for (const QList<QLineEdit*>* caixas : {&txtQtde, &txtAdesao, &txtMensal})
        for (QLineEdit* t : *caixas)
            QObject::connect(t, &QLineEdit::textChanged, contexto, [this, valorNegociado] { mostraTotaisServico(*valorNegociado); });
}

bool LinhasServicoContrato::precisaGateway() const
{
    return !cboServico.isEmpty() && cboServico[0]->currentIndex() >= 0
        && ItemData(cboServico[0], cboServico[0]->currentIndex()) == kServicoComGateway;
}

QString LinhasServicoContrato::legendaBotaoGateway() const
{
    return precisaGateway() ? QStringLiteral("Controlador") : QStringLiteral("Entrega");
}

bool LinhasServicoContrato::aplicaPrecoServico(int linha, long modelo, ValorEntregue* lido) const
{
    const long codigo = ItemAtualContrato(cboServico[linha]);
    if (codigo <= 0)
        return false;
    double taxa = 0, nf = 0, mensalidade = 0;
    long idPreco = 0;
    bool consultou = true;
    BuscaPrecosContrato(modelo, codigo, taxa, nf, mensalidade, idPreco, &consultou);
    // Prices that could not be read are no prices of 0,00: the line keeps what it holds, and the editor
    // is marked as not read whole, since its line now names a service whose prices it does not hold.
    if (!consultou) {
        MarcaLeituraContrato(cboServico[linha]->window(), false);
        MsgBox(QString::fromUtf8("Não foi possível ler os preços do serviço no banco de dados: os valores da linha "
                                 "não foram mudados."),
               vbExclamation);
        return false;
    }
    txtAdesao[linha]->setText(rt::Format(taxa, u"###,###,##0.00"));
    txtMensal[linha]->setText(rt::Format(mensalidade, u"###,###,##0.00"));
    if (lido) {
        // The row as the line shows it: its model and service, its two prices to the cent.
        const QString servico = QStringLiteral("Os preços do serviço da linha ") + QString::number(linha + 1);
        *lido = idPreco <= 0 ? ValorEntregue{}
                             : ValorEntregue{QStringLiteral("QVR_PRECOSCONTRATOS"), QStringLiteral("ID_PrecoContrato=") + QString::number(idPreco),
                                             CondicaoNumero(QStringLiteral("ID_ModeloContrato"), modelo) + QStringLiteral(" AND ")
                                                 + CondicaoNumero(QStringLiteral("CodigoServico"), codigo)
                                                 + QStringLiteral(" AND ABS(ISNULL(Taxa_Adesao, 0)-") + FormatNumSQL(taxa)
                                                 + QStringLiteral(")<0.005 AND ABS(ISNULL(Valor_Mensalidade, 0)-") + FormatNumSQL(mensalidade)
                                                 + QStringLiteral(")<0.005"),
                                             servico + QStringLiteral(" foram alterados"), servico + QString::fromUtf8(" foram excluídos")};
    }
    if (NumeroCaixaContrato(txtQtde[linha]->text()) <= 0)
        txtQtde[linha]->setText(QStringLiteral("1"));
    return true;
}

void LinhasServicoContrato::confereQtde(int linha) const
{
    // An emptied quantity is none; one typed wrong ("2-", "1e1", "(2)") stays as typed for the save to
    // refuse by name, never taken as 0.
    QLineEdit* t = txtQtde[linha];
    if (TextoEmBranco(t->text())) {
        t->setText(QStringLiteral("0"));
        QApplication::beep();
    } else if (!NumeroDigitado(t->text())) {
        QApplication::beep();
    }
}

void LinhasServicoContrato::carregaLinhasServico(QWidget* editor, const db::Recordset& linha,
                                                 const std::function<double(const db::Field&)>& numero,
                                                 const std::function<double(const db::Field&)>& codigo) const
{
    auto campo = [&](const QString& nome, int i) { return linha.field(nome + QString::number(i + 1)); };
    for (int i = 0; i < txtQtde.size(); ++i) {
        txtQtde[i]->setText(rt::Format(numero(campo(QStringLiteral("QTDE_ITEM_"), i)), u"####0"));
        txtAdesao[i]->setText(rt::Format(numero(campo(QStringLiteral("PRECO_ADESAO_ITEM_"), i)), u"##0.00"));
        txtMensal[i]->setText(rt::Format(numero(campo(QStringLiteral("PRECO_MENSAL_ITEM_"), i)), u"##0.00"));
    }
    for (int i = 0; i < cboServico.size(); ++i)
        MostraComboServico(editor, i, codigo(campo(QStringLiteral("TIPO_SERV_ITEM_"), i)));
}

void LinhasServicoContrato::pedeParcelasAdesao(QPlainTextEdit* obsContrato) const
{
    const QString nome = QStringLiteral("frmParcelaAdesao");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    if (QWidget* v = Controle(f, QStringLiteral("txtVezesAdesao")))
        DefineTexto(v, txtVezesAdesao->text());
    f->exec();
    if (f->property("SalvouAdesao").toBool()) {
        const QString vezesTexto = TextoControleContrato(f, QStringLiteral("txtVezesAdesao")).trimmed();
        txtVezesAdesao->setText(vezesTexto);
        const long vezes = long(NumeroCaixaContrato(vezesTexto));
        // The marker line at the head of the contract notes follows the count.
        QString obs = Texto(obsContrato);
        const QString inicio = QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM ");
        if (obs.startsWith(inicio)) {
            const qsizetype fim = obs.indexOf(QStringLiteral("\n"));
            obs = fim < 0 ? QString() : obs.mid(fim + 1);
        }
        if (vezes > 1)
            obs = LinhaParcelasAdesao(vezes) + obs;
        DefineTexto(obsContrato, obs);
    }
    Forms::unload(nome);
}

void GatewayContrato::montaGateway(QWidget* quadro)
{
    lblControlador = NovoRotuloContrato(quadro, semGateway(), QStringLiteral("lblControlador"));
    lblControlador->setMinimumWidth(160);
    lblControlador->setFrameShape(QFrame::Panel);
    lblControlador->setFrameShadow(QFrame::Sunken);
    lblIgual = NovoRotuloContrato(quadro, QStringLiteral("="), QStringLiteral("lblIgual"));
    cmdControlador = NovoBotaoContrato(quadro, QStringLiteral("cmdControlador"), QStringLiteral("Controlador"));
}

void GatewayContrato::poeGateway(QGridLayout* grade, int linha, int coluna) const
{
    auto* gw = new QHBoxLayout;
    gw->addWidget(lblIgual);
    gw->addWidget(lblControlador, 1);
    grade->addLayout(gw, linha, coluna, 1, 3);
}

void GatewayContrato::mostraGateway(long idController, bool armazenado) const
{
    const bool portal = PortalAbertoContrato();
    for (QWidget* w : std::initializer_list<QWidget*>{lblControlador, cmdControlador, lblIgual})
        w->setVisible(portal || !armazenado);
    bool leu = true;
    // acts on nothing: the label only names the gateway; a name that could not be read shows its number,
    // never "none".
    const QString nome = idController > 0 && portal ? RetornaControllerName(idController, &leu).trimmed() : QString();
    lblControlador->setText(!leu ? QString::number(idController) : nome.isEmpty() ? semGateway() : nome);
}

QString GatewayContrato::semGateway() { return QString::fromUtf8("Não definido"); }

void MostraTelefoneContato(const QComboBox* cboContato, QLineEdit* txtTelefone)
{
    if (cboContato->currentIndex() < 0)
        return;
    bool leu = true;
    txtTelefone->setText(RetornaTelefoneContato(ItemAtualContrato(cboContato), &leu));
    MarcaLeituraIncompleta(txtTelefone, !leu, kLeituraTelefoneContato);
}

namespace {

// Hands the double-clicks of one widget to an action.
class FiltroDuploClique : public QObject {
public:
    FiltroDuploClique(QWidget* alvo, std::function<void()> acao) : QObject(alvo), m_acao(std::move(acao)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonDblClick)
            m_acao();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_acao;
};

} // namespace

void AoDuploClique(QWidget* alvo, const std::function<void()>& acao)
{
    alvo->installEventFilter(new FiltroDuploClique(alvo, acao));
}

void MostraLinhaContrato(long idContrato)
{
    if (lngDireitosUsuario != kTodosDireitos || idContrato <= 0 || !cnLocal)
        return;
    MostraDetalhesTabela(cnLocal.get(), QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(idContrato));
}

void AbreEmpresaDoContrato(long idEmpresa)
{
    if (idEmpresa <= 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* f = AbreEditorRegistro(aeEditar, idEmpresa)) {
        f->exec();
        Forms::unload(QStringLiteral("frmEmpresasEdit"));
    }
}

bool PedeRescisaoContrato(const QDateTime& proposta, QString& data)
{
    const QString nome = QStringLiteral("frmRescisao");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return false;
    f->setWindowTitle(QString::fromUtf8("Rescisão de Contrato"));
    if (!QMetaObject::invokeMethod(f, "RecebeDataRescisao", Q_ARG(QDateTime, proposta)))
        QMetaObject::invokeMethod(f, "RecebeDataRescisao", Q_ARG(QDate, proposta.date()));
    if (QWidget* nf = Controle(f, QStringLiteral("txtNumNF")))
        nf->setVisible(false);
    f->exec();
    const bool salvou = f->property("SalvouRescisao").toBool();
    data = TextoControleContrato(f, QStringLiteral("txtDataRescisao")).trimmed();
    Forms::unload(nome);
    return salvou;
}

bool ConfirmaRescisaoContrato(QLineEdit* txtRescisao, const QString& data)
{
    txtRescisao->setText(data.isEmpty() ? QString::fromUtf8("Não definida") : data);
    txtRescisao->setVisible(true);
    return MsgBox(QString::fromUtf8("Você tem certeza de que deseja prosseguir?"), vbYesNo | vbQuestion, QStringLiteral("Rescindir Contrato"))
        == vbYes;
}

bool PortalAbertoContrato() { return cnWeb && cnWeb->isOpen(); }

QString MsgSemAutorizacaoContrato() { return QString::fromUtf8("Você não está autorizado a executar esta operação !!! "); }

QString MsgSemPortalContrato()
{
    return QString::fromUtf8("Não é possível executar esta operação sem acesso ao banco de dados Zentrova !!! ");
}

bool PodeRetificarContrato(int icone)
{
    if (!VerificaDireito(dirContratosClientes)) {
        MsgBox(MsgSemAutorizacaoContrato(), icone);
        return false;
    }
    if (!PortalAbertoContrato()) {
        MsgBox(MsgSemPortalContrato(), icone);
        return false;
    }
    return true;
}

void NegociaValorContrato(int origem, long idContrato, long numero, long anexo, double valorNegociado, const QDateTime& dataNegociada,
                          const QString& totalMensal, const QString& dataBase, const QString& quem)
{
    const QString nome = QStringLiteral("frmNegociaContrato");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    ChamaMembroContrato(f, "DefineFormOrigem", origem, quem);
    ChamaMembroContrato(f, "DefineContrato", idContrato, quem);
    // What the editor holds of the negotiation (its value 0 and no date when none was stored): shown as
    // the dialog's value and date, it is written back unless the row still holds it.
    QString data;
    if (dataNegociada.isValid()) {
        data = QStringLiteral("DATABASE_NEGOCIADA=") + FormatDateSQL(dataNegociada, intTipoBanco, true);
    } else {
        // The editor keeps no date it would not show: none, or one outside the years it shows.
        data = QStringLiteral("(DATABASE_NEGOCIADA IS NULL OR DATABASE_NEGOCIADA<")
            + FormatDateSQL(rt::DataHora(QDate(2001, 1, 1)), intTipoBanco, true) + QStringLiteral(" OR DATABASE_NEGOCIADA>=")
            + FormatDateSQL(rt::DataHora(QDate(QDate::currentDate().year() + 1, 1, 1)), intTipoBanco, true) + u')';
    }
    EntregaValor(f, QStringLiteral("negociacao"),
                 {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(idContrato),
                  QStringLiteral("ISNULL(VALOR_NEGOCIADO, 0)=") + FormatNumSQL(valorNegociado) + QStringLiteral(" AND ") + data,
                  QString::fromUtf8("A negociação deste contrato foi alterada"), QString::fromUtf8("Este contrato foi excluído")});
    EntregaValor(f, QStringLiteral("numeroDoContrato"),
                 {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(idContrato),
                  CondicaoNumero(QStringLiteral("NUM_CONTRATO_CONT"), numero) + QStringLiteral(" AND ")
                      + CondicaoNumero(QStringLiteral("NUM_ANEXO_CONT"), anexo),
                  QString::fromUtf8("O número deste contrato foi alterado"), QString::fromUtf8("Este contrato foi excluído")});
    if (QWidget* v = Controle(f, QStringLiteral("txtValorNegociado")))
        DefineTexto(v, valorNegociado > 0 ? rt::Format(valorNegociado, u"###,###,##0.00") : totalMensal);
    if (QWidget* d = Controle(f, QStringLiteral("txtDataBase")))
        DefineTexto(d, DataNegociadaValida(dataNegociada) ? rt::Format(dataNegociada, u"dd/mm/yyyy") : dataBase);
    f->exec();
    Forms::unload(nome);
}

bool PedeDataEntregaContrato(QLabel* rotulo, EntregaContrato& entrega)
{
    const QString nome = QStringLiteral("frmEntrega");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return false;
    f->exec();
    const bool salvou = f->property("SalvouEntrega").toBool();
    const QString data = TextoControleContrato(f, QStringLiteral("txtDataEntrega")).trimmed();
    Forms::unload(nome);
    if (!salvou)
        return false;
    entrega.temData = true;
    entrega.data = data;
    rotulo->setText(rt::IsDate(data) ? data : QString::fromUtf8("Não definida"));
    return true;
}

long PedeEntregaGateway(long idEmpresa, long idContrato, bool tituloNoRotulo, const QString& quem, EntregaContrato& entrega)
{
    const QString nome = QStringLiteral("frmBaixaOP");
    // Opened fresh: never holding what another window chose in it.
    Form* f = CarregaJanelaNova(nome);
    if (!f)
        return 0;
    ChamaMembroContrato(f, "DefineEmpresa", idEmpresa, quem);
    f->setWindowTitle(QStringLiteral("Entrega de Gateway"));
    if (tituloNoRotulo)
        if (auto* l = f->findChild<QLabel*>(QStringLiteral("Label30")))
            l->setText(f->windowTitle());
    f->setProperty("lngIDContrato", QVariant::fromValue(idContrato));
    f->exec();
    // "Salvar" hides the dialog and leaves it loaded; closing it unloads it.
    long gw = 0;
    if (Forms::isLoaded(nome)) {
        gw = long(f->property("lngIdController").toLongLong());
        const auto texto = [f](const char* caixa) { return TextoControleContrato(f, QLatin1String(caixa)).trimmed(); };
        auto* operadora = f->findChild<QComboBox*>(QStringLiteral("cboOperadora"));
        entrega.doGateway = gw > 0;
        entrega.dataBaixa = texto("txtDataBaixa");
        entrega.numSerie = texto("txtNumSerie");
        entrega.macAddress = texto("txtMacAddress");
        entrega.versao = texto("txtVersao");
        entrega.obs = texto("txtObs");
        entrega.linha = texto("txtNumTelefone");
        entrega.operadora = operadora ? operadora->currentText() : QString();
    }
    Forms::unload(nome);
    return gw;
}

void PedeGatewayLivre(short origem)
{
    const QString nome = QStringLiteral("frmLocalizaController");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    QMetaObject::invokeMethod(f, "RecebeFormOrigem", Q_ARG(short, origem));
    // The picker keeps its search kind between openings: the editors always ask for free gateways.
    f->setProperty("TipoBusca", QVariant::fromValue(0L));
    f->exec();
    Forms::unload(nome);
}

QDateTime DataEntregaContrato(const EntregaContrato& entrega, bool comGateway)
{
    QDateTime data;
    if (entrega.temData)
        data = DataCaixaContrato(entrega.data);
    if (entrega.doGateway && comGateway) {
        data = DataCaixaContrato(entrega.dataBaixa);
        if (!data.isValid())
            data = rt::Date();
    }
    return data;
}

double NumeroCaixaContrato(const QString& texto)
{
    const QString t = texto.trimmed();
    return TextoEmBranco(t) ? 0 : LeNumeroDigitado(t).value_or(0);
}

QDateTime DataCaixaContrato(const QString& texto) { return rt::CDate(texto.trimmed()).value_or(QDateTime()); }

long ItemAtualContrato(const QComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? ItemData(combo, combo->currentIndex()) : 0;
}

void SelecionaCodigoEstritoContrato(QComboBox* combo, const db::Field& campo)
{
    const long v = CampoLong(campo);
    if (v < 0 || v >= combo->count())
        throw ErroConversao(campo.name() + QString::fromUtf8(" fora da lista: ") + QString::number(v));
    combo->setCurrentIndex(int(v));
}

QString TextoDataContrato(const db::Field& campo)
{
    return campo.isNull() ? QString() : rt::Format(campo.value().toDateTime(), u"dd/mm/yyyy");
}

QString DataSqlContrato(const QDateTime& data) { return FormatDateSQL(data, intTipoBanco, true); }


void ChamaMembroContrato(QObject* alvo, const char* membro, long valor, const QString& quem)
{
    if (!QMetaObject::invokeMethod(alvo, membro, Q_ARG(long, valor)) && !QMetaObject::invokeMethod(alvo, membro, Q_ARG(int, int(valor)))
        && !QMetaObject::invokeMethod(alvo, membro, Q_ARG(short, short(valor))))
        GravaLog(quem + QStringLiteral(" - Erro: membro ausente ") + QString::fromLatin1(membro));
}

QString TextoControleContrato(QWidget* dono, const QString& nome)
{
    QWidget* w = Controle(dono, nome);
    return w ? Texto(w) : QString();
}

QString SqlInsereContrato(const QList<ColunaContrato>& colunas)
{
    QStringList nomes, valores;
    for (const ColunaContrato& k : colunas) {
        nomes << k.nome;
        valores << k.valor;
    }
    return QStringLiteral("INSERT INTO QVR_CONTRATOS (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString SqlAtualizaContrato(const QList<ColunaContrato>& colunas, long idContrato, const InstantaneoContrato* instantaneo)
{
    return SqlRegravaRegistro(QStringLiteral("QVR_CONTRATOS"), colunas, QStringLiteral("ID_CONTRATO=") + QString::number(idContrato),
                              instantaneo);
}

void AcrescentaColunasServico(QList<ColunaContrato>& colunas, const LinhasServicoContrato& linhas)
{
    // Quantities and prices as the save has read them (ValoresLegiveisContrato); one the load shows
    // that does not read is left out of what the editor says of its row.
    const auto numero = [&colunas](const QString& nome, const QLineEdit* caixa) {
        if (const auto v = NumeroMostrado(caixa->text()))
            colunas.append({nome, FormatNumSQL(*v)});
    };
    for (int i = 0; i < linhas.cboServico.size(); ++i) {
        const QString n = QString::number(i + 1);
        numero(QStringLiteral("QTDE_ITEM_") + n, linhas.txtQtde[i]);
        colunas.append({QStringLiteral("TIPO_SERV_ITEM_") + n, QString::number(ItemAtualContrato(linhas.cboServico[i]))});
        numero(QStringLiteral("PRECO_ADESAO_ITEM_") + n, linhas.txtAdesao[i]);
        numero(QStringLiteral("PRECO_MENSAL_ITEM_") + n, linhas.txtMensal[i]);
    }
}

QList<ColunaContrato> ColunasParceirosContrato(const ParceirosContrato& parceiros)
{
    QList<ColunaContrato> c{
        {QStringLiteral("IDEMPRESA_SUPORTE"), QString::number(ItemAtualContrato(parceiros.cboSuporte))},
        {QStringLiteral("IDEMPRESA_COMISSAO1"), QString::number(ItemAtualContrato(parceiros.cboComissao1))},
        {QStringLiteral("IDEMPRESA_COMISSAO2"), QString::number(ItemAtualContrato(parceiros.cboComissao2))},
    };
    // The rates as the save has read them (ValoresLegiveisContrato); one the load shows that does not
    // read is left out of what the editor says of its row.
    if (const auto p = NumeroMostrado(parceiros.txtComissao1->text()))
        c.append({QStringLiteral("PERC_COMISSAO1"), FormatNumSQL(*p)});
    if (const auto p = NumeroMostrado(parceiros.txtComissao2->text()))
        c.append({QStringLiteral("PERC_COMISSAO2"), FormatNumSQL(*p)});
    return c;
}

QList<ColunaContrato> ColunasNotasTotaisContrato(const ParceirosContrato& parceiros, const LinhasServicoContrato& linhas,
                                                 double totalMensal, double totalAdesao)
{
    return {
        {QStringLiteral("OBSERVACOES"), SqlQuote(Texto(parceiros.txtObs))},
        {QStringLiteral("OBS_CONTRATO"), SqlQuote(Texto(parceiros.txtObsContrato))},
        {QStringLiteral("NUM_VEZES_ADESAO"), QString::number(qMax(1L, long(NumeroCaixaContrato(linhas.txtVezesAdesao->text()))))},
        {QStringLiteral("TOTAL_MENSAL"), FormatNumSQL(totalMensal)},
        {QStringLiteral("TOTAL_MENSAL_REAJ"), FormatNumSQL(totalMensal)},
        {QStringLiteral("TOTAL_ADESAO"), FormatNumSQL(totalAdesao)},
    };
}

void ExecutaComandoContrato(db::Connection& conexao, const QString& sql, long long* id)
{
    conexao.clearErrors();
    if (!ExecutaSQL(conexao, sql, id) || !conexao.errors().isEmpty())
        throw ErroConversao(conexao.errors().join(u' ').isEmpty() ? QStringLiteral("comando recusado") : conexao.errors().join(u' '));
}

bool AtualizaContratoAlterado(db::Connection& conexao, const QList<ColunaContrato>& colunas, long idContrato,
                              const InstantaneoContrato* instantaneo)
{
    const Regravacao r = RegravaRegistro(conexao, QStringLiteral("QVR_CONTRATOS"), colunas,
                                         QStringLiteral("ID_CONTRATO=") + QString::number(idContrato), instantaneo);
    if (r == Regravacao::SemLinha)
        throw ErroConversao(QString::fromUtf8("ele foi excluído por outro usuário"));
    return r == Regravacao::Gravada;
}

void ConfereNumeroContrato(db::Connection& conexao, long idContrato, long numero, long anexo)
{
    auto rs = conexao.openRecordsetWhole(QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) "
                                                        "WHERE ID_CONTRATO=")
                                         + QString::number(idContrato));
    if (rs->eof())
        return;
    const auto numeroDe = [&](int i) { return rs->field(i).isNull() ? 0L : CampoLong(rs->field(i)); };
    if (numeroDe(0) != numero || numeroDe(1) != anexo)
        throw ErroConversao(QString::fromUtf8("outro usuário mudou o número deste contrato enquanto ele era editado"));
}

bool GravaTransacaoContrato(const QString& quem, const std::function<void(db::Connection&)>& passos, QString& falha)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        AvisoErroAdiado aviso;
        db::Transaction t(c);
        passos(c);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        falha = DescricaoErro(e);
        GravaLog(quem + QStringLiteral(" - Erro: ") + falha);
        return false;
    }
}

// could not ask: throws (ErroConversao), and the save stores nothing.
long AnexoLivreContrato(db::Connection& conexao, long numContrato, long anexo, QLineEdit* txtNumAnexo, const QString& oQue)
{
    if (anexo > 0) {
        bool tomado = true;
        try {
            // Held until the save's transaction ends: no other workstation stores a row under the
            // number in between.
            tomado = db::existsHeld(conexao, QStringLiteral("QVR_CONTRATOS"),
                                    QStringLiteral("NUM_CONTRATO_CONT=") + QString::number(numContrato)
                                        + QStringLiteral(" AND NUM_ANEXO_CONT=") + QString::number(anexo));
        } catch (const db::DbError& e) {
            // Whether the number shown is free could not be read: stored under another number, the row
            // would not be the one the user saw.
            GravaLog(QStringLiteral("AnexoLivreContrato - Erro: ") + e.message());
            throw ErroConversao(QString::fromUtf8("não foi possível ler se o número do ") + oQue + QString::fromUtf8(" está livre"));
        }
        if (!tomado)
            return anexo;
    }
    anexo = BuscaNumProxAnexo(numContrato);
    if (anexo <= 0)
        throw ErroConversao(QString::fromUtf8("não foi possível obter um número para o ") + oQue);
    txtNumAnexo->setText(rt::Format(double(anexo), u"#####000"));
    return anexo;
}

long NumeroNovoContrato(QLineEdit* txtNumContrato)
{
    const long numero = BuscaNumProxContrato();
    if (numero <= 0)
        throw ErroConversao(QString::fromUtf8("não foi possível obter um número para o contrato"));
    txtNumContrato->setText(rt::Format(double(numero), u"#####0"));
    return numero;
}

void AvisaNumeroNovoContrato(long mostrado, long gravado)
{
    if (gravado != mostrado)
        MsgBox(QString::fromUtf8("O número ") + QString::number(mostrado) + QString::fromUtf8(" foi tomado por outro contrato: este contrato foi "
                                                                                            "gravado com o número ")
                   + QString::number(gravado) + u'.',
               vbInformation);
}

ValorEntregue FranquiaEntregue(long numContrato, const QString& condicao)
{
    const QString franquia = QStringLiteral("O contrato de franquia ") + rt::Format(double(numContrato), u"##000");
    return {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("NUM_CONTRATO_CONT=") + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=0"),
            condicao, franquia + QStringLiteral(" foi alterado"), franquia + QString::fromUtf8(" foi excluído")};
}

bool ReajusteDaFranquiaNovo(QObject* editor, long numContrato, short& indice, short& frequencia, QDateTime& dataBase,
                            const QDateTime& referencia)
{
    if (!SubDadosReajuste(numContrato, 0, indice, frequencia, dataBase, referencia))
        return false;
    EntregaValor(editor, QStringLiteral("reajuste"),
                 FranquiaEntregue(numContrato, CondicaoNumero(QStringLiteral("INDICE_REAJUSTE_CONT"), indice) + QStringLiteral(" AND ")
                                                   + CondicaoNumero(QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), frequencia)));
    return true;
}
