#include "production/modCamposOP.h"

#include "core/forms/ControlesTag.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/LeituraDigitada.h"
#include "production/frmProdutos.h"
#include "production/modOrdemProducao.h"
#include "production/modProdutos.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/app/Globals.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "shell/modCombosEquipe.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QDateEdit>
#include <QShowEvent>
#include <QWidget>

namespace {

// Enter in the date picker moves on, as in the boxes.
class EnterNoSeletor : public QObject {
public:
    explicit EnterNoSeletor(QWidget* seletor) : QObject(seletor) { seletor->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                EnterParaTab(13);
                return true;
            }
        }
        return false;
    }
};

// Enter in a chooser moves on as well; the key still reaches the combo.
class EnterNoComboOP : public QObject {
public:
    explicit EnterNoComboOP(QComboBox* combo) : QObject(combo) { combo->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                EnterParaTab(13);
        }
        return false;
    }
};

QLineEdit* caixaOP(QWidget* form, const char* nome)
{
    return form->findChild<QLineEdit*>(QLatin1String(nome));
}

} // namespace

void InstalaRegrasCamposOP(Form* form)
{
    for (const char* nome : {"txtPedido", "txtVendedor", "txtObs01", "txtLocalEntrega"})
        if (QLineEdit* c = caixaOP(form, nome))
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab);
    for (const char* nome : {"txtQtde", "txtPrazo"})
        if (QLineEdit* c = caixaOP(form, nome))
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiInteiro);
    for (const char* nome : {"txtPrecoProd", "txtPrecoServ"})
        if (QLineEdit* c = caixaOP(form, nome)) {
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDecimal);
            form->FormataNumeroAoSair(c, QStringLiteral("########0.00"));
        }
    for (const char* nome : {"txtIPI", "txtISS"})
        if (QLineEdit* c = caixaOP(form, nome)) {
            InstalaFiltros(c, fiCaracteres | fiEnterParaTab | fiDecimal);
            form->FormataNumeroAoSair(c, QStringLiteral("##0.0"));
        }
    if (auto* obs = form->findChild<QPlainTextEdit*>(QStringLiteral("txtObs")))
        InstalaFiltros(obs, fiCaracteres);
    if (auto* data = form->findChild<QDateEdit*>(QStringLiteral("dtpDataPedido")))
        new EnterNoSeletor(data);
    for (const char* nome : {"cboProduto", "cboAutor"})
        if (auto* combo = form->findChild<QComboBox*>(QLatin1String(nome)))
            new EnterNoComboOP(combo);
}

bool CaixasLegiveisOP(Form* form, bool precoVazioEhZero)
{
    const std::pair<const char*, QString> inteiros[] = {{"txtQtde", QStringLiteral("Quantidade")},
                                                        {"txtPrazo", QStringLiteral("Prazo de Entrega")}};
    for (const auto& [nome, campo] : inteiros)
        if (QLineEdit* c = caixaOP(form, nome); c && c->isEnabled() && !InteiroDaCaixa(c, campo))
            return false;
    const std::pair<const char*, QString> numeros[] = {{"txtPrecoProd", QString::fromUtf8("Preço do Produto")},
                                                       {"txtIPI", QStringLiteral("IPI")},
                                                       {"txtPrecoServ", QString::fromUtf8("Preço do Serviço")},
                                                       {"txtISS", QStringLiteral("ISS")}};
    for (const auto& [nome, campo] : numeros) {
        QLineEdit* c = caixaOP(form, nome);
        if (!c || !c->isEnabled())
            continue;
        if (!precoVazioEhZero && TextoEmBranco(c->text())) {
            MsgBox(QString::fromUtf8("Valor inválido no campo ") + campo + QStringLiteral(" !!!"), vbCritical);
            c->setFocus();
            return false;
        }
        if (!NumeroDaCaixa(c, campo))
            return false;
    }
    return true;
}

QLineEdit* CaixaOP(QWidget* pai, const char* nome, int tamanho, const char* tag, Qt::Alignment alinhamento)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
    if (tag)
        DefineTag(c, QLatin1String(tag));
    c->setAlignment(alinhamento | Qt::AlignVCenter);
    return c;
}

QLineEdit* ExibicaoOP(QWidget* pai, const char* nome, int tamanho, Qt::Alignment alinhamento)
{
    QLineEdit* c = CaixaOP(pai, nome, tamanho, nullptr, alinhamento);
    c->setEnabled(false);
    return c;
}

QComboBox* ComboOP(QWidget* pai, const char* nome, const char* tag)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    if (tag)
        DefineTag(c, QLatin1String(tag));
    return c;
}

QuadroEmpresaOP MontaQuadroEmpresaOP(QWidget* form, const QString& titulo, const char* nomePagto)
{
    QuadroEmpresaOP q;
    q.quadro = new QGroupBox(titulo, form);
    q.quadro->setObjectName(QStringLiteral("fraEmpresa"));
    QGroupBox* p = q.quadro;
    q.txtNomeFantasia = ExibicaoOP(p, "txtNomeFantasia", 128);
    q.txtRazaoSocial = ExibicaoOP(p, "txtRazaoSocial", 128);
    q.txtEndereco = ExibicaoOP(p, "txtEndereco", 128);
    q.txtCidade = ExibicaoOP(p, "txtCidade", 40);
    q.txtCEP = ExibicaoOP(p, "txtCEP", 9);
    q.cboEstado = ComboOP(p, "cboEstado");
    q.cboEstado->setEnabled(false);
    q.txtTelefone = ExibicaoOP(p, "txtTelefone", 20);
    q.txtFax = ExibicaoOP(p, "txtFax", 20);
    q.cboPagto = ComboOP(p, nomePagto);
    auto rot = [p](const QString& t) { return new QLabel(t, p); };
    auto* ge = new QGridLayout(p);
    ge->addWidget(rot(QStringLiteral("Nome Fantasia")), 0, 0);
    ge->addWidget(q.txtNomeFantasia, 0, 1, 1, 3);
    ge->addWidget(rot(QString::fromUtf8("Razão Social")), 0, 4);
    ge->addWidget(q.txtRazaoSocial, 0, 5, 1, 3);
    ge->addWidget(rot(QString::fromUtf8("Endereço")), 1, 0);
    ge->addWidget(q.txtEndereco, 1, 1, 1, 3);
    ge->addWidget(rot(QStringLiteral("Cidade")), 1, 4);
    ge->addWidget(q.txtCidade, 1, 5);
    ge->addWidget(rot(QStringLiteral("Estado")), 1, 6);
    ge->addWidget(q.cboEstado, 1, 7);
    ge->addWidget(rot(QStringLiteral("CEP")), 2, 0);
    ge->addWidget(q.txtCEP, 2, 1);
    ge->addWidget(rot(QStringLiteral("Telefone")), 2, 2);
    ge->addWidget(q.txtTelefone, 2, 3);
    ge->addWidget(rot(QStringLiteral("Fax")), 2, 4);
    ge->addWidget(q.txtFax, 2, 5);
    ge->addWidget(rot(QString::fromUtf8("Padrão Pagamento")), 2, 6);
    ge->addWidget(q.cboPagto, 2, 7);
    // Wide enough for the longest values the boxes take.
    const std::pair<QWidget*, int> larguras[] = {{q.txtNomeFantasia, 240}, {q.txtRazaoSocial, 280}, {q.txtEndereco, 240},
                                                 {q.txtCidade, 170},       {q.txtCEP, 90},          {q.txtTelefone, 120},
                                                 {q.txtFax, 120},          {q.cboPagto, 150},       {q.cboEstado, 60}};
    for (const auto& [w, largura] : larguras)
        w->setMinimumWidth(largura);
    return q;
}

void EscolheAutorOP(QWidget* form, QComboBox* cboAutor, long acao, CadastroDevolvido& autorNovo)
{
    TrataOutros(
        cboAutor, autorNovo,
        [] {
            if (Form* dialogo = Forms::load(QStringLiteral("frmAutor")))
                dialogo->exec();
            return true;
        },
        [form, acao] {
            // A list refilled in part offers no author to keep or choose: the order is no longer read whole.
            if (!PreencheCboAutor(form, acao))
                MarcaLeituraIncompleta(form, true, QStringLiteral("a lista de autores"));
        });
}

void EscolheProdutoOP(QWidget* form, QComboBox* cboProduto, short origem, CadastroDevolvido& produtoNovo)
{
    TrataOutros(
        cboProduto, produtoNovo,
        [origem] {
            if (auto* editor = CarregaJanelaLivre<frmProdutos>(QStringLiteral("frmProdutos"))) {
                editor->ChamaProdutoOP(true);
                editor->RecebeFormOrigem(origem);
                editor->exec();
            }
            return true;
        },
        [form] {
            // A list read in part may lack the product the order holds: the form's save would change it.
            bool leu = true;
            PreencheCboProduto(form, false, &leu);
            if (!leu)
                MarcaLeituraIncompleta(form, true);
        });
}

bool PreparaNaAbertura(QShowEvent* e, bool& preparar)
{
    if (e->spontaneous() || !preparar)
        return false;
    preparar = false;
    return true;
}

bool ConfirmaExclusaoOP(const QString& tabela, long idOP, std::optional<long> idEmpresa)
{
    if (MsgBox(QString::fromUtf8("Confirma EXCLUSÃO desta Ordem de Produção ?"), vbYesNo | vbExclamation) != vbYes)
        return false;
    return ExcluiOrdemProducao(tabela, idOP, idEmpresa);
}
