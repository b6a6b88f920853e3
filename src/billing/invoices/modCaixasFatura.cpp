#include "billing/invoices/modCaixasFatura.h"

#include "core/forms/LeituraDigitada.h"
#include "core/grid/ListaGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "billing/invoices/modCondPgto.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

void PoeTextoControle(QWidget* form, const char* nome, const QString& texto)
{
    QWidget* w = Controle(form, QString::fromLatin1(nome));
    if (TipoDe(w) == TipoControle::CaixaTexto)
        DefineTexto(w, texto);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(texto);
}

QString VencimentoDaCondicao(int indice)
{
    if (indice < 0 || indice + 1 >= arrCondPgto.size())
        return {};
    return rt::Format(rt::DataHora(QDate::currentDate().addDays(arrCondPgto.at(indice).dias)), u"dd/mm/yyyy");
}

bool SaiDeCaixaData(QLineEdit* caixa)
{
    if (const auto d = DataDigitada(caixa->text())) {
        caixa->setText(rt::Format(*d, u"dd/mm/yyyy"));
        return true;
    }
    if (TextoEmBranco(caixa->text()))
        return true;
    MsgBox(QString::fromUtf8("Data inválida"), vbCritical);
    QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(); });
    return false;
}

void AlargaColunasAoConteudo(ListaGrid* grid)
{
    // The view's own hint is reached through the public base.
    const QAbstractItemView* v = grid->view();
    QHeaderView* h = grid->view()->horizontalHeader();
    for (int c = 0; c < grid->numeroColunas(); ++c) {
        const int pedido = qMax(v->sizeHintForColumn(c), h->sectionSizeHint(c));
        h->resizeSection(c, qMax(ListaGrid::pixels(grid->larguraColunaTwips(c)), pedido));
    }
}

QuadroEmpresaFatura NovoQuadroEmpresaFatura(QWidget* pai, const QString& nomeQuadro)
{
    QuadroEmpresaFatura q;
    q.quadro = new QGroupBox(QStringLiteral("Dados da Empresa"), pai);
    q.quadro->setObjectName(nomeQuadro);
    const auto caixa = [&](const QString& nome) {
        auto* t = new QLineEdit(q.quadro);
        t->setObjectName(nome);
        t->setReadOnly(true);
        return t;
    };
    q.txtNomeFantasia = caixa(QStringLiteral("txtNomeFantasia"));
    q.txtRazaoSocial = caixa(QStringLiteral("txtRazaoSocial"));
    q.txtTelefone = caixa(QStringLiteral("txtTelefone"));
    q.txtFax = caixa(QStringLiteral("txtFax"));
    q.txtCidade = caixa(QStringLiteral("txtCidade"));
    q.txtCNPJ = caixa(QStringLiteral("txtCNPJ"));
    q.txtIE = caixa(QStringLiteral("txtIE"));
    q.cboCondPgto = new QComboBox(q.quadro);
    q.cboCondPgto->setObjectName(QStringLiteral("cboCondPgto"));
    auto* g = new QGridLayout(q.quadro);
    const auto par = [&](const QString& rotulo, QWidget* w, int linha, int coluna, int largura = 1) {
        auto* l = new QLabel(rotulo, q.quadro);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna, Qt::AlignRight);
        g->addWidget(w, linha, coluna + 1, 1, largura);
        return l;
    };
    q.rotuloNomeFantasia = par(QStringLiteral("Nome Fantasia:"), q.txtNomeFantasia, 0, 0);
    par(QString::fromUtf8("Razão Social:"), q.txtRazaoSocial, 0, 2, 3);
    par(QStringLiteral("Telefone:"), q.txtTelefone, 1, 0);
    par(QStringLiteral("Fax:"), q.txtFax, 1, 2);
    par(QStringLiteral("Cidade:"), q.txtCidade, 1, 4);
    par(QStringLiteral("CNPJ:"), q.txtCNPJ, 2, 0);
    par(QStringLiteral("I.Estadual:"), q.txtIE, 2, 2);
    par(QStringLiteral("Pagamento:"), q.cboCondPgto, 2, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);
    return q;
}
