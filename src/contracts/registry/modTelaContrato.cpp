#include "contracts/registry/modTelaContrato.h"

#include "core/app/Globals.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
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

CabecalhoEmpresaContrato NovoCabecalhoEmpresaContrato(QWidget* pai, const QString& nomeQuadro)
{
    CabecalhoEmpresaContrato c;
    c.quadro = new QGroupBox(QStringLiteral("Dados da Empresa"), pai);
    c.quadro->setObjectName(nomeQuadro);
    auto* g = new QGridLayout(c.quadro);
    QWidget* q = c.quadro;
    c.txtNomeFantasia = NovaCaixaContrato(q, QStringLiteral("txtNomeFantasia"), 0, true);
    c.txtRazaoSocial = NovaCaixaContrato(q, QStringLiteral("txtRazaoSocial"), 0, true);
    c.txtTelefone = NovaCaixaContrato(q, QStringLiteral("txtTelefone"), 130, true);
    c.txtFax = NovaCaixaContrato(q, QStringLiteral("txtFax"), 130, true);
    c.txtCidade = NovaCaixaContrato(q, QStringLiteral("txtCidade"), 0, true);
    c.txtCNPJ = NovaCaixaContrato(q, QStringLiteral("txtCNPJ"), 150, true);
    c.txtIE = NovaCaixaContrato(q, QStringLiteral("txtIE"), 130, true);
    c.cboCondPgto = NovoComboContrato(q, QStringLiteral("cboCondPgto"));
    g->addWidget(NovoRotuloContrato(q, QStringLiteral("Nome Fantasia:")), 0, 0);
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
    return c;
}

LinhasServicoContrato NovasLinhasServicoContrato(QWidget* pai, int linhas, QObject* filtroQtde)
{
    LinhasServicoContrato l;
    l.quadro = new QGroupBox(QString::fromUtf8("Serviços"), pai);
    l.quadro->setObjectName(QStringLiteral("fraServicos"));
    QWidget* q = l.quadro;
    auto* gs = new QGridLayout(l.quadro);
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
        for (QLineEdit* t : {qt, a, m}) {
            t->setAlignment(Qt::AlignRight);
            InstalaFiltros(t, fiCaracteres | fiEnterParaTab | fiDecimal);
        }
        if (filtroQtde)
            qt->installEventFilter(filtroQtde);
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
    return l;
}

ParceirosContrato NovosParceirosContrato(QWidget* pai)
{
    ParceirosContrato p;
    p.quadro = new QGroupBox(QString::fromUtf8("Parceiros e Observações"), pai);
    p.quadro->setObjectName(QStringLiteral("fraOutros"));
    QWidget* q = p.quadro;
    auto* go = new QGridLayout(p.quadro);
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
    return p;
}

double NumeroCaixaContrato(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? 0 : rt::CDbl(t).value_or(0);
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

QString DataSqlContrato(const QDateTime& data) { return FormatDateSQL(data, intTipoBanco, true); }

Form* DialogoContrato(const QString& nome) { return Forms::exists(nome) ? Forms::load(nome) : nullptr; }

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

QString SqlAtualizaContrato(const QList<ColunaContrato>& colunas, long idContrato)
{
    QStringList sets;
    for (const ColunaContrato& k : colunas)
        if (!k.soInsercao)
            sets << k.nome + u'=' + k.valor;
    return QStringLiteral("UPDATE QVR_CONTRATOS SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID_CONTRATO=")
        + QString::number(idContrato);
}
