// The product catalogue: lookups, the product list's search and the product editor's three modes.
#include "ArquivoBanco.h"
#include "OutraEstacao.h"
#include "Despejo.h"
#include "core/forms/ControlesTag.h"
#include "ProducaoTeste.h"

#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "production/frmListaProds.h"
#include "production/frmProdutos.h"
#include "production/modOrdemProducao.h"
#include "core/db/DbError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QApplication>
#include <QClipboard>
#include <optional>
#include <QTest>
#include "ConsultaFeita.h"

using ProdutosTeste = ProducaoTeste;

TEST_F(ProdutosTeste, CodeLookupAnswersFromTheCacheAndReloadsAfterAMiss)
{
    // An empty catalogue answers with the miss text, not an error.
    EXPECT_EQ(RetornaNomeProdutoOP(5, ConsultaFeita()), QStringLiteral("? 5 ?"));
    EXPECT_FALSE(bolCacheProdutos);

    const long gw = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
    const long velho = produto(QStringLiteral("OLD"), QStringLiteral("Antigo"), 0);
    EXPECT_EQ(RetornaNomeProdutoOP(gw, ConsultaFeita()), QStringLiteral("GW-01"));
    EXPECT_EQ(RetornaNomeProdutoOP(velho, ConsultaFeita()), QStringLiteral("OLD"));   // discontinued products too
    EXPECT_TRUE(bolCacheProdutos);

    // A product added behind the cache's back: the first lookup misses, the next reloads and finds it.
    const long novo = produto(QStringLiteral("NEW"), QStringLiteral("Novo"));
    EXPECT_EQ(BuscaProdutoCache(novo), QStringLiteral("? %1 ?").arg(novo));
    EXPECT_FALSE(bolCacheProdutos);
    EXPECT_EQ(RetornaNomeProdutoOP(novo, ConsultaFeita()), QStringLiteral("NEW"));
    EXPECT_EQ(RetornaNomeProdutoOP(0, ConsultaFeita()), QStringLiteral("? 0 ?"));
}

// A catalogue that could not be read answers "" and says it could not ask; a list's row reader raises,
// and the next lookup reads again.
TEST_F(ProdutosTeste, ACodeThatCouldNotBeReadSaysSo)
{
    const long gw = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_PRODUTOS")});
        EXPECT_EQ(RetornaNomeProdutoOP(gw, ConsultaFeita(false)), QString());
        EXPECT_THROW(CodigoProdutoDaLinha(gw), db::DbError);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(bolCacheProdutos);
    EXPECT_EQ(CodigoProdutoDaLinha(gw), QStringLiteral("GW-01"));
}

TEST_F(ProdutosTeste, ComboListsCodesWithTheQuickAddEntryForRightSeven)
{
    produto(QStringLiteral("B"), QStringLiteral("b"));
    produto(QStringLiteral("A"), QStringLiteral("a"));
    produto(QStringLiteral("C"), QStringLiteral("c"), 0);
    QWidget form;
    auto* cbo = new QComboBox(&form);
    cbo->setObjectName(QStringLiteral("cboProduto"));
    auto textos = [&] {
        QStringList t;
        for (int i = 0; i < cbo->count(); ++i)
            t << cbo->itemText(i);
        return t.join(u'|');
    };
    PreencheCboProduto(&form, false, ConsultaFeita());
    EXPECT_EQ(textos(), QStringLiteral("A|B|Outros..."));
    EXPECT_EQ(cbo->itemData(2).toInt(), 0);
    EXPECT_EQ(cbo->currentIndex(), -1);
    PreencheCboProduto(&form, true, ConsultaFeita());
    EXPECT_EQ(textos(), QStringLiteral("A|B|C|Outros..."));
    lngDireitosUsuario = 1;
    PreencheCboProduto(&form, false, ConsultaFeita());
    EXPECT_EQ(textos(), QStringLiteral("A|B"));
    // A product called "outros..." is the quick-add entry already; an empty list gets none.
    lngDireitosUsuario = kTodosDireitos;
    produto(QStringLiteral("outros..."), QStringLiteral("x"));
    PreencheCboProduto(&form, false, ConsultaFeita());
    EXPECT_EQ(textos(), QStringLiteral("A|B|outros..."));
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET STATUS=0"));
    PreencheCboProduto(&form, false, ConsultaFeita());
    EXPECT_EQ(cbo->count(), 0);
}

TEST_F(ProdutosTeste, PricesKeepTheCallersValuesForNullColumns)
{
    const long p = produto(QStringLiteral("P"), QStringLiteral("p"), 0, QStringLiteral("3800, 12.5, NULL, 2")); 
    double prod = -1, serv = -1, ipi = -1, iss = -1;
    RetornaPrecos(p, prod, serv, ipi, iss, ConsultaFeita());
    EXPECT_DOUBLE_EQ(prod, 3800);
    EXPECT_DOUBLE_EQ(serv, 12.5);
    EXPECT_DOUBLE_EQ(ipi, -1);
    EXPECT_DOUBLE_EQ(iss, 2);
    prod = serv = ipi = iss = -7;
    RetornaPrecos(0, prod, serv, ipi, iss, ConsultaFeita());
    EXPECT_DOUBLE_EQ(prod + serv + ipi + iss, -28);
}

TEST_F(ProdutosTeste, ListSearchTextsGiveTheListedCodes)
{
    produto(QStringLiteral("MED-100"), QString::fromUtf8("Medidor trifásico"));
    produto(QStringLiteral("GW-01"), QStringLiteral("Gateway celular"));
    produto(QStringLiteral("KIT-A"), QString::fromUtf8("Kit D'Água"));
    produto(QStringLiteral("KIT_B"), QString::fromUtf8("Kit sensor"));
    produto(QStringLiteral("MED-OLD"), QStringLiteral("Medidor antigo"), 0);
    produto(QStringLiteral("ÉLAN"), QString::fromUtf8("Élan"));

    auto* lista = Forms::get<frmListaProds>(QStringLiteral("frmListaProds"));
    ASSERT_NE(lista, nullptr);
    auto codigos = [&] {
        QStringList c;
        for (const auto& l : lista->linhas())
            c << l.codigo;
        return c.join(u'|');
    };
    struct Caso {
        const char* texto;
        const char* codigos;   // in description order
    };
    const Caso casos[] = {
        {"", "ÉLAN|GW-01|KIT-A|KIT_B|MED-100"},
        {"*", "ÉLAN|GW-01|KIT-A|KIT_B|MED-100"},
        {"%", "ÉLAN|GW-01|KIT-A|KIT_B|MED-100"},
        {"MED", "MED-100"},
        {"med", "MED-100"},
        {"*CELULAR*", "GW-01"},
        {"KIT%SENSOR", "KIT_B"},        // a typed "%" stays the wildcard
        {"KIT_", "KIT-A|KIT_B"},        // and so does "_"
        {"*TRIFÁSICO", "MED-100"},      // accents, case folded
        {"élan", "ÉLAN"},
        {"*D'ÁGUA*", "KIT-A"},          // an apostrophe is data, not the end of the literal
        {"XYZ", ""},
    };
    for (const Caso& c : casos) {
        lista->BuscaProdutos(QString::fromUtf8(c.texto).toUpper());
        EXPECT_EQ(codigos(), QString::fromUtf8(c.codigos)) << c.texto;
        EXPECT_EQ(lista->grid()->numeroRegistros(), lista->linhas().size());
    }
    // The box refuses quotes, apostrophes and "+" as typed.
    lista->txtProduto->clear();
    QTest::keyClicks(lista->txtProduto, QStringLiteral("a'b\"c+d%"));
    EXPECT_EQ(lista->txtProduto->text(), QStringLiteral("abcd%"));

    // Deleting is disabled.
    emit lista->ButtonBar1->clicado(QStringLiteral("EXCLUIRPROD"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Função desabilitada"));
}

// A search that could not be read leaves no earlier search's rows under the new search text: they
// would be opened and exported as its answer.
TEST_F(ProdutosTeste, ASearchThatCouldNotBeReadShowsAndExportsNothing)
{
    produto(QStringLiteral("MED-100"), QString::fromUtf8("Medidor trifásico"));
    produto(QStringLiteral("GW-01"), QStringLiteral("Gateway celular"));
    auto* lista = Forms::get<frmListaProds>(QStringLiteral("frmListaProds"));
    ASSERT_NE(lista, nullptr);
    lista->show();
    lista->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
    lista->txtProduto->setText(QStringLiteral("MED"));
    lista->cmdBuscar_Click();
    ASSERT_EQ(lista->linhas().size(), 1);
    mensagens::clear();
    // The user is in the grid when the next search fails: back to the search text, selected.
    lista->grid()->view()->setFocus();
    lista->txtProduto->deselect();
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_PRODUTOS")});
        lista->txtProduto->setText(QStringLiteral("GW"));
        lista->cmdBuscar_Click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(lista->linhas().isEmpty());
    EXPECT_EQ(lista->grid()->numeroRegistros(), 0);
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(lista->grid()->leituraFalhou());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmListaProds.BuscaProdutos - Erro: "))) << logDoDia().toStdString();
    EXPECT_TRUE(lista->txtProduto->hasFocus());
    EXPECT_EQ(lista->txtProduto->selectedText(), QStringLiteral("GW"));

    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    EXPECT_TRUE(ExportaGridCSV(*lista->grid(), QStringLiteral("ListaProdutos")).isEmpty());
    EXPECT_TRUE(QDir(ProgramFolder()).entryList({QStringLiteral("ListaProdutos_*")}).isEmpty());

    // The next search that reads lists again.
    lista->cmdBuscar_Click();
    ASSERT_EQ(lista->linhas().size(), 1);
    EXPECT_EQ(lista->linhas().front().codigo, QStringLiteral("GW-01"));
    EXPECT_FALSE(lista->grid()->leituraFalhou());
}

namespace {

// The window system activates a window that is shown (offscreen it must be asked to).
void ativa(QWidget* w)
{
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Opens the product editor on `produto` as the list does and hands the shown editor to `acao`.
void editaProduto(long produto, const std::function<void(frmProdutos*)>& acao)
{
    lngContextoTela = ctProdutos;
    Form* editor = AbreEditorRegistro(aeEditar, produto);
    ASSERT_NE(editor, nullptr);
    bool rodou = false;
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
        rodou = true;
        ativa(d);
        acao(static_cast<frmProdutos*>(d));
    });
    editor->exec();
    EXPECT_TRUE(rodou);
}

void preencheProduto(QDialog* d, const QString& codigo, const QString& descricao)
{
    ativa(d);
    auto* f = static_cast<frmProdutos*>(d);
    f->txtCodigo->setText(codigo);
    f->txtDescricao->setText(descricao);
}

} // namespace

TEST_F(ProdutosTeste, NewEditAndQuickAddSavesReadBack)
{
    auto* lista = Forms::get<frmListaProds>(QStringLiteral("frmListaProds"));
    // The window system hands the focus back to the list when an editor closes.
    auto volta = [lista] { ativa(lista); };
    lista->show();
    volta();

    // New product from the list, with prices typed in the regional format and the VIP tick.
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
        auto* f = static_cast<frmProdutos*>(d);
        EXPECT_FALSE(f->chkAtivo->isVisible());
        preencheProduto(d, QStringLiteral("GW-9"), QStringLiteral("Gateway 9"));
        f->txtPrecoProd->setFocus();
        QTest::keyClicks(f->txtPrecoProd, QStringLiteral("2500.5"));
        QFocusEvent sai(QEvent::FocusOut);   // leaving the price formats it
        QApplication::sendEvent(f->txtPrecoProd, &sai);
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("2.500,50"));
        f->txtClassFiscal->setText(QStringLiteral("85'17"));
        f->chkPasseVIP->setChecked(true);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    emit lista->ButtonBar1->clicado(QStringLiteral("NOVOPROD"));
    volta();
    const long id = valor(QStringLiteral("SELECT IDPRODUTO FROM QVR_PRODUTOS WHERE COD_QVR_PROD='GW-9'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECO_PRODUTO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toDouble(), 2500.5);
    EXPECT_TRUE(valor(QStringLiteral("SELECT IPI_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT CLASS_FISC_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toString(), QStringLiteral("85'17"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS*10+gerapassevip FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toInt(), 11);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProdutos")));
    EXPECT_EQ(lista->linhas().size(), 1);   // the list searched again on its return

    // A second new product with the same code in another case is refused and nothing is written.
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
        preencheProduto(d, QStringLiteral("gw-9"), QStringLiteral("Outro"));
        QTest::mouseClick(static_cast<frmProdutos*>(d)->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
    });
    emit lista->ButtonBar1->clicado(QStringLiteral("NOVOPROD"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Já existe um produto cadastrado com  este Código! "));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS")).toInt(), 1);
    Forms::unload(QStringLiteral("frmProdutos"));

    // Edit: the stored values come back formatted; an empty number box is written as 0; the tick
    // "fora de linha" marks the product discontinued.
    const long outro = produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    lista->txtProduto->clear();
    lista->cmdBuscar_Click();
    lista->grid()->setRegistroAtual(0);
    ASSERT_EQ(lista->linhas()[0].idProduto, id);
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
        ativa(d);
        auto* f = static_cast<frmProdutos*>(d);
        EXPECT_TRUE(f->chkAtivo->isVisible());
        EXPECT_FALSE(f->chkAtivo->isChecked());
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("2.500,50"));
        EXPECT_TRUE(f->txtIPI->text().isEmpty());   // a rate never given opens empty, and stays so
        EXPECT_TRUE(f->chkPasseVIP->isChecked());
        // Another product's code is refused.
        f->txtCodigo->setText(QStringLiteral("med"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        f->txtCodigo->setText(QStringLiteral("GW-9B"));
        f->txtPrecoServ->clear();
        f->chkPasseVIP->setChecked(false);
        f->chkAtivo->setChecked(true);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    emit lista->grid()->abreLinha(0);
    volta();
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_QVR_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toString(), QStringLiteral("GW-9B"));
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS*10+gerapassevip FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECO_SERVICO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).toDouble(), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT IPI_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(id)).isNull());
    EXPECT_EQ(lista->linhas().size(), 1);   // the discontinued product left the list
    EXPECT_EQ(lista->linhas()[0].idProduto, outro);

    // Quick-add: a new active product; "Outros..." is refused as a code; gerapassevip is left to
    // its default.
    bolCacheProdutos = true;
    auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"));
    editor->ChamaProdutoOP(true);
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
        auto* f = static_cast<frmProdutos*>(d);
        EXPECT_FALSE(f->chkAtivo->isVisible());
        preencheProduto(d, QStringLiteral("outros..."), QStringLiteral("x"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        preencheProduto(d, QStringLiteral("KIT-Z"), QStringLiteral("Kit Z"));
        f->chkPasseVIP->setChecked(true);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    editor->exec();
    EXPECT_EQ(mensagens::shown().at(mensagens::shown().size() - 1).prompt, QStringLiteral("Produto incorreto! "));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS WHERE UPPER(COD_QVR_PROD)='OUTROS...'")).toInt(), 0);
    EXPECT_FALSE(bolCacheProdutos);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS*10+gerapassevip FROM QVR_PRODUTOS WHERE COD_QVR_PROD='KIT-Z'")).toInt(), 10);
}

// Products stored sharing a code (in another letter case, say) keep being edited: only a code the save
// changes is checked against the others. The save writes only this product, and what another
// workstation stored meanwhile in a field this user left alone stays.
TEST_F(ProdutosTeste, AnEditChecksTheCodeOnlyWhenItChangesIt)
{
    const long kit = produto(QStringLiteral("KIT"), QStringLiteral("Kit"));
    const long gemeo = produto(QStringLiteral("kit"), QStringLiteral("Kit antigo"));
    const long med = produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    const QString outros = QStringLiteral("SELECT * FROM QVR_PRODUTOS WHERE IDPRODUTO IN (%1, %2) ORDER BY IDPRODUTO").arg(gemeo).arg(med);
    const QString linha = QStringLiteral("SELECT * FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(kit);
    const QString repetido = QString::fromUtf8(" Já existe um produto cadastrado com  este Código! ");
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));

    // Only the price changed, while another workstation corrects the description: saved, the
    // description kept.
    const QString antes = despejo(dbs.business(), outros);
    mensagens::clear();
    editaProduto(kit, [&](frmProdutos* f) {
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_PRODUTOS SET DESCRICAO_PROD='Kit novo' WHERE IDPRODUTO=%1").arg(kit)));
        f->txtPrecoProd->setText(QStringLiteral("150,25"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECO_PRODUTO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(kit)).toDouble(), 150.25);
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_QVR_PROD || '/' || DESCRICAO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(kit)).toString(),
              QStringLiteral("KIT/Kit novo"));
    EXPECT_EQ(despejo(dbs.business(), outros), antes);

    // A code the save changes is still checked: to another product's code (also one stored by another
    // workstation while the editor was up), or to the shared one in another case.
    const QString guardada = despejo(dbs.business(), linha);
    for (const char* codigo : {"med", "NOVO", "Kit"}) {
        SCOPED_TRACE(codigo);
        mensagens::clear();
        editaProduto(kit, [&](frmProdutos* f) {
            if (QLatin1String(codigo) == QLatin1String("NOVO"))
                ASSERT_TRUE(estacao.execute(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS) VALUES ('novo', 'Outro', 1)")));
            f->txtCodigo->setText(QLatin1String(codigo));
            f->txtPrecoProd->setText(QStringLiteral("99,00"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            f->unload();
        });
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(mensagens::last().prompt, repetido);
        EXPECT_EQ(despejo(dbs.business(), linha), guardada);
        EXPECT_EQ(despejo(dbs.business(), outros), antes);
    }
}

// Another workstation stores a product between the start of a product save and its write (as the save
// begins its transaction): the code is tested in the transaction that writes, so the code typed, stored
// there meanwhile in any letter case, refuses the save as today in each of the editor's three modes (the
// message, the code selected, the editor up, nothing written); another code stored meanwhile lets the
// save go through beside it. The products already there stay as they were.
TEST_F(ProdutosTeste, ACodeAnotherWorkstationStoresWhileTheSaveRunsRefusesIt)
{
    const long kit = produto(QStringLiteral("KIT"), QStringLiteral("Kit"));
    produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    enum class Modo { Novo, Edicao, Rapido };
    const struct {
        const char* caso;
        Modo modo;
        const char* codigo;
        const char* daOutra;
    } casos[] = {
        {"a new product, the same code", Modo::Novo, "GW-A", "gw-a"},
        {"an edit, the same code", Modo::Edicao, "GW-B", "GW-B"},
        {"a quick-add, the same code", Modo::Rapido, "GW-C", "Gw-C"},
        {"a new product, another code", Modo::Novo, "GW-D", "GW-X"},
        {"an edit, another code", Modo::Edicao, "GW-E", "GW-Y"},
        {"a quick-add, another code", Modo::Rapido, "GW-F", "GW-Z"},
    };
    const QString todos = QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO");
    const QString repetido = QString::fromUtf8(" Já existe um produto cadastrado com  este Código! ");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString codigo = QString::fromLatin1(c.codigo);
        const QString daOutra = QString::fromLatin1(c.daOutra);
        const bool recusa = codigo.toUpper() == daOutra.toUpper();
        const QString antes = despejo(dbs.business(), todos);
        const long quantos = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS")).toInt();
        const QString codigoDoKit = valor(QStringLiteral("SELECT COD_QVR_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(kit)).toString();
        mensagens::clear();
        bool rodou = false;
        const auto salva = [&](frmProdutos* f) {
            rodou = true;
            if (c.modo == Modo::Edicao)
                f->txtCodigo->setText(codigo);
            else
                preencheProduto(f, codigo, QStringLiteral("Novo"));
            GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("INSERT INTO QVR_PRODUTOS"), QStringLiteral("UPDATE QVR_PRODUTOS")},
                        QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS) VALUES (%1, 'Da outra', 1)").arg(SqlQuote(daOutra)),
                        [&] { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); });
            if (!recusa) {
                EXPECT_TRUE(GravadaSemAviso(f));
                return;
            }
            EXPECT_TRUE(RecusadaCom(f, repetido));
            EXPECT_EQ(f->txtCodigo->selectedText(), codigo);
            f->unload();
        };
        if (c.modo == Modo::Edicao) {
            editaProduto(kit, salva);
        } else {
            auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"));
            if (c.modo == Modo::Novo)
                editor->DefineAcaoProduto(aeNovo, 0);
            editor->ChamaProdutoOP(c.modo == Modo::Rapido);
            mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) { salva(static_cast<frmProdutos*>(d)); });
            editor->exec();
        }
        EXPECT_TRUE(rodou);
        Forms::unload(QStringLiteral("frmProdutos"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS WHERE COD_QVR_PROD=%1 AND DESCRICAO_PROD='Da outra'")
                            .arg(SqlQuote(daOutra)))
                      .toInt(),
                  1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS WHERE UPPER(COD_QVR_PROD)=UPPER(%1)").arg(SqlQuote(codigo))).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COD_QVR_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(kit)).toString(),
                  c.modo == Modo::Edicao && !recusa ? codigo : codigoDoKit);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS")).toInt(), quantos + (recusa || c.modo == Modo::Edicao ? 1 : 2));
        if (recusa)
            EXPECT_TRUE(despejo(dbs.business(), todos).startsWith(antes));
    }
}

// A new product that cannot be stored, in the new-product mode and in the quick-add: the database refusing
// the row tells it once and closes the editor; the database out of reach tells it and keeps what was typed.
// Each is logged; nothing is stored, and the product already there stays as it was.
TEST_F(ProdutosTeste, ANewProductThatCannotBeStoredIsToldAndStoresNothing)
{
    produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    const QString todos = QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO");
    const QString antes = despejo(dbs.business(), todos);
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    enum class Falha { Recusa, SemBanco };
    const QString erro = QStringLiteral("Erro no acesso ao banco de dados !!!");
    const QString novo = QStringLiteral("Salvar_Dados_Produto :: Erro: "), rapido = QStringLiteral(" :: frmProdutos :: Salvar_Produto_Novo :: Erro:");
    const struct {
        const char* caso;
        bool rapido;
        Falha falha;
        QString mensagem;
        bool aberto;
        QString log;
    } casos[] = {
        {"new, the row refused", false, Falha::Recusa, erro, false, novo + QString::fromUtf8("instrução não executada")},
        {"quick-add, the row refused", true, Falha::Recusa, erro, false, rapido + QString::fromUtf8("instrução não executada")},
        {"new, no database", false, Falha::SemBanco, erro, true, novo + QString::fromUtf8("A conexão")},
        {"quick-add, no database", true, Falha::SemBanco, erro, true, rapido + QString::fromUtf8("A conexão")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.falha == Falha::Recusa)
            ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_PRODUTOS")));
        mensagens::clear();
        auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"));
        if (!c.rapido)
            editor->DefineAcaoProduto(aeNovo, 0);
        editor->ChamaProdutoOP(c.rapido);
        bool aberto = false;
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
            auto* f = static_cast<frmProdutos*>(d);
            preencheProduto(d, QStringLiteral("GW-N"), QStringLiteral("Novo"));
            const db::ConnectionPtr negocio = cnLocal;
            if (c.falha == Falha::SemBanco)
                cnLocal.reset();
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            cnLocal = negocio;
            aberto = d->isVisible();
            if (aberto)
                QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        });
        editor->exec();
        Forms::unload(QStringLiteral("frmProdutos"));
        if (c.falha == Falha::Recusa)
            ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        EXPECT_EQ(aberto, c.aberto);
        ASSERT_EQ(mensagens::shown().size(), 1) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(mensagens::last().prompt, c.mensagem);
        EXPECT_TRUE(logDoDia().contains(c.log)) << logDoDia().toStdString();
        EXPECT_EQ(despejo(dbs.business(), todos), antes);
    }
}

TEST_F(ProdutosTeste, ACodeThatCouldNotBeCheckedIsNotSavedInAnyMode)
{
    produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    const long kit = produto(QStringLiteral("KIT"), QStringLiteral("Kit"));
    const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO"));
    const QString recusa = QString::fromUtf8("Não foi possível verificar se outro produto já tem este código: o produto não foi salvo.");
    // Read as "no product has it", a code already taken would be stored twice.
    const auto salvaSemLer = [&](QDialog* d) {
        auto* f = static_cast<frmProdutos*>(d);
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_PRODUTOS.COD_QVR_PROD")});
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(negada.recusou());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(mensagens::last().prompt, recusa);
        f->unload();
    };
    auto* lista = Forms::get<frmListaProds>(QStringLiteral("frmListaProds"));
    lista->show();
    ativa(lista);
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
        preencheProduto(d, QStringLiteral("med"), QStringLiteral("Outro"));
        salvaSemLer(d);
    });
    emit lista->ButtonBar1->clicado(QStringLiteral("NOVOPROD"));
    lista->cmdBuscar_Click();
    lista->grid()->setRegistroAtual(0);
    const int linhaKit = lista->linhas()[0].idProduto == kit ? 0 : 1;
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
        ativa(d);
        static_cast<frmProdutos*>(d)->txtCodigo->setText(QStringLiteral("med"));
        salvaSemLer(d);
    });
    emit lista->grid()->abreLinha(linhaKit);
    auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"));
    editor->ChamaProdutoOP(true);
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
        preencheProduto(d, QStringLiteral("MED"), QStringLiteral("x"));
        salvaSemLer(d);
    });
    editor->exec();
    Forms::unload(QStringLiteral("frmProdutos"));
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO")), antes);
}

TEST_F(ProdutosTeste, ANewProductWithoutItsCodeStaysOpenWithTheFocusOnTheCode)
{
    auto* editor = Forms::get<frmProdutos>(QStringLiteral("frmProdutos"));
    editor->DefineAcaoProduto(aeNovo, 0);
    mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
        auto* f = static_cast<frmProdutos*>(d);
        ativa(d);
        f->txtDescricao->setText(QString::fromUtf8("Sem código"));
        f->txtDescricao->setFocus();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->txtCodigo->hasFocus());
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
    editor->exec();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Os campos Código e Descrição são obrigatórios ! \r\n Favor preenchê-los !!!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUTOS")).toInt(), 0);
}

TEST_F(ProdutosTeste, AnEditTheDatabaseRefusesOrCannotCheckIsToldAndClosesWithNothingStored)
{
    const long id = produto(QStringLiteral("GW-1"), QStringLiteral("Gateway"));
    produto(QStringLiteral("GW-2"), QStringLiteral("Vizinho"));
    const QString tabela = QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO");
    const QString antes = despejo(dbs.business(), tabela);
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    const QString erro = QStringLiteral("Erro no acesso ao banco de dados !!!");
    auto edita = [&](const std::function<void(frmProdutos*)>& acao) {
        mensagens::clear();
        editaProduto(id, acao);
    };

    // The update refused: the audited execution tells it once, nothing is stored (the other product
    // neither), and the editor closes as after any failed statement.
    ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_PRODUTOS")));
    edita([&](frmProdutos* f) {
        f->txtDescricao->setText(QStringLiteral("Gateway novo"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, erro);
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("Atualiza_Dados_Produto :: Erro: "))) << logDoDia().toStdString();
    ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));

    // An untouched save that cannot read whether its row is still there (it checks no code it did not
    // change): told, not closed as if saved.
    edita([&](frmProdutos* f) {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_PRODUTOS.IDPRODUTO")}, 1);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(negada.recusou());
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, erro);
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
}

// A product whose row could not be read is shown without it, with empty boxes or with those of the
// product edited before: its save writes none of them over the stored product, tells the user so,
// and the other product stays as it is.
TEST_F(ProdutosTeste, AProductThatCouldNotBeReadIsNotWrittenOver)
{
    const long id = produto(QStringLiteral("GW-1"), QStringLiteral("Gateway"));
    const long vizinho = produto(QStringLiteral("GW-2"), QStringLiteral("Vizinho"));
    const QString tabela = QStringLiteral("SELECT * FROM QVR_PRODUTOS ORDER BY IDPRODUTO");
    const QString antes = despejo(dbs.business(), tabela);
    for (const bool depoisDeOutro : {false, true}) {
        SCOPED_TRACE(depoisDeOutro ? "editor left loaded by another product" : "editor loaded for it");
        if (Forms::isLoaded(QStringLiteral("frmProdutos")))
            Forms::unload(QStringLiteral("frmProdutos"));
        if (depoisDeOutro)
            editaProduto(vizinho, [](frmProdutos* f) {
                EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("GW-2"));
                QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
            });
        std::optional<LeituraNegadaNoComando> negada(std::in_place, dbs.business(), QStringLiteral("DESCR_NFC_PROD"),
                                                     QStringList{QStringLiteral("QVR_PRODUTOS")});
        editaProduto(id, [&](frmProdutos* f) {
            EXPECT_TRUE(negada->recusou());
            negada.reset();
            mensagens::clear();
            f->txtCodigo->setText(QStringLiteral("GW-9"));
            f->txtDescricao->setText(QStringLiteral("Por cima"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado.")))
                << mensagens::last().prompt.toStdString();
            EXPECT_TRUE(f->isVisible());
            QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        });
        EXPECT_EQ(despejo(dbs.business(), tabela), antes);
    }
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Atualiza_Dados_Produto :: Erro: o produto não foi carregado")));
}

TEST_F(ProdutosTeste, NumberBoxesStoreWhatTheyShowOrNameTheFieldTheyCannotRead)
{
    const long id = produto(QStringLiteral("GW-1"), QStringLiteral("Gateway"));
    const long vizinho = produto(QStringLiteral("GW-2"), QStringLiteral("Outro"));
    enum Entrada { Digitado, Colado, PeloPrograma };
    const struct {
        const char* caixa;
        const char* campo;
        const char* coluna;
        Entrada entrada;
        const char* texto;
        std::optional<double> gravado;   // nothing: refused
    } casos[] = {
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", Colado, "1.234,50", 1234.5},
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", Colado, "R$ 2.000", 2000},
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", Colado, "1e3", 100.5},       // not taken: the box keeps 100,50
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", Digitado, "99.9", 99.9},     // the typed "." is the decimal point
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", PeloPrograma, "1.234,50", 1234.5},
        {"txtPrecoProd", "Preço Produto", "PRECO_PRODUTO_PROD", PeloPrograma, ",", std::nullopt},
        {"txtPrecoServ", "Preço Serviço", "PRECO_SERVICO_PROD", PeloPrograma, "12,3,4", std::nullopt},
        {"txtIPI", "IPI", "IPI_PROD", Colado, "12,5", 12.5},
        {"txtISS", "ISS", "ISS_PROD", PeloPrograma, "abc", std::nullopt},
        {"txtValLocacao", "Valor p/ Locação - Cliente", "LOCACAO_DIR_PROD", PeloPrograma, "1e3", std::nullopt},
    };
    for (const auto& c : casos) {
        const std::string nome = std::string(c.caixa) + " " + c.texto;
        executa(QStringLiteral("UPDATE QVR_PRODUTOS SET PRECO_PRODUTO_PROD=100.5, PRECO_SERVICO_PROD=20, IPI_PROD=5, ISS_PROD=2, "
                               "LOCACAO_DIR_PROD=0 WHERE IDPRODUTO=%1").arg(id));
        mensagens::clear();
        lngContextoTela = ctProdutos;
        auto* editor = dynamic_cast<frmProdutos*>(AbreEditorRegistro(aeEditar, id));
        ASSERT_NE(editor, nullptr) << nome;
        bool aberto = false;
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [&](QDialog* d) {
            ativa(d);
            auto* caixa = d->findChild<QLineEdit*>(QLatin1String(c.caixa));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            caixa->selectAll();
            const QString texto = QString::fromUtf8(c.texto);
            if (c.entrada == Digitado) {
                QTest::keyClicks(caixa, texto);
            } else if (c.entrada == Colado) {
                QGuiApplication::clipboard()->setText(texto);
                QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
            } else {
                caixa->setText(texto);
            }
            QTest::mouseClick(static_cast<frmProdutos*>(d)->cmdSalvar, Qt::LeftButton);
            aberto = d->isVisible();
            if (aberto)
                QTest::mouseClick(static_cast<frmProdutos*>(d)->cmdCancelar, Qt::LeftButton);
        });
        editor->exec();
        Forms::unload(QStringLiteral("frmProdutos"));
        const double guardado = valor(QStringLiteral("SELECT %1 FROM QVR_PRODUTOS WHERE IDPRODUTO=%2")
                                          .arg(QLatin1String(c.coluna))
                                          .arg(id))
                                    .toDouble();
        if (c.gravado) {
            EXPECT_FALSE(aberto) << nome;
            EXPECT_DOUBLE_EQ(guardado, *c.gravado) << nome;
            EXPECT_TRUE(mensagens::shown().isEmpty()) << nome << ": " << mensagens::last().prompt.toStdString();
        } else {
            EXPECT_TRUE(aberto) << nome;
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Valor inválido no campo ") + QString::fromUtf8(c.campo) + QStringLiteral(" !!!"))
                << nome;
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='QVR_PRODUTOS'")).toInt(), 0) << nome;
        }
        executa(QStringLiteral("DELETE FROM LogSQL"));
    }
    // The other product is never touched.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PRECO_PRODUTO_PROD FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(vizinho)).toDouble(),
                     100.5);
}

// Every number box of the editor (found by its mark), a number typed key by key as users type money
// and rates, saved: the column holds the number typed. The other product is never touched.
TEST_F(ProdutosTeste, EveryNumberBoxStoresTheNumberTypedKeyByKey)
{
    const long id = produto(QStringLiteral("GW-1"), QStringLiteral("Gateway"));
    const long vizinho = produto(QStringLiteral("GW-2"), QStringLiteral("Outro"));
    const QString doVizinho = QStringLiteral("SELECT * FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(vizinho);
    const QString vizinhoAntes = despejo(dbs.business(), doVizinho);
    const struct {
        const char* texto;
        double numero;
    } digitados[] = {
        {"1.500,00", 1500}, {"2.345,67", 2345.67}, {"1.000", 1000}, {"1500,5", 1500.5},
        {"3800.5", 3800.5}, {"R$ 2.750,25", 2750.25}, {"12.5", 12.5}, {"99,9", 99.9},
    };
    // The boxes and their columns, as the editor has them.
    QList<QPair<QString, QString>> caixas;
    editaProduto(id, [&](frmProdutos* f) {
        for (QLineEdit* c : f->findChildren<QLineEdit*>())
            if (CaixaDeNumero(c))
                caixas.append({c->objectName(), Tag(c)});
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
    Forms::unload(QStringLiteral("frmProdutos"));
    ASSERT_EQ(caixas.size(), 8);
    int gravados = 0;
    for (const auto& [nome, coluna] : caixas) {
        for (const auto& d : digitados) {
            SCOPED_TRACE(nome.toStdString() + " <- " + d.texto);
            executa(QStringLiteral("UPDATE QVR_PRODUTOS SET %1=7 WHERE IDPRODUTO=%2").arg(coluna).arg(id));
            mensagens::clear();
            bool coube = true;
            editaProduto(id, [&](frmProdutos* f) {
                // The two rental values share a name (a control array): a box is known by its column.
                QLineEdit* caixa = nullptr;
                for (QLineEdit* c : f->findChildren<QLineEdit*>())
                    if (CaixaDeNumero(c) && Tag(c) == coluna)
                        caixa = c;
                ASSERT_NE(caixa, nullptr);
                const QString texto = QString::fromUtf8(d.texto);
                coube = texto.count(QRegularExpression(QStringLiteral("[0-9.,]"))) <= caixa->maxLength();
                caixa->setFocus();
                caixa->selectAll();
                QTest::keyClick(caixa, Qt::Key_Delete);
                QTest::keyClicks(caixa, texto);
                QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            });
            Forms::unload(QStringLiteral("frmProdutos"));
            if (!coube)
                continue;   // longer than the box takes
            ++gravados;
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM QVR_PRODUTOS WHERE IDPRODUTO=%2").arg(coluna).arg(id)).toDouble(),
                             d.numero);
        }
    }
    EXPECT_GE(gravados, 8 * 2);
    EXPECT_EQ(despejo(dbs.business(), doVizinho), vizinhoAntes);
}

TEST_F(ProdutosTeste, CancelledEditNeverLeavesItsTickToTheNextProduct)
{
    const long a = produto(QStringLiteral("A"), QStringLiteral("Produto A"));
    const long b = produto(QStringLiteral("B"), QStringLiteral("Produto B"));
    auto abreEdicao = [&](long id, std::function<void(frmProdutos*)> acao) {
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [acao](QDialog* d) { acao(static_cast<frmProdutos*>(d)); });
        lngContextoTela = ctProdutos;
        Form* editor = AbreEditorRegistro(aeEditar, id);
        ASSERT_NE(editor, nullptr);
        editor->exec();
    };
    // Tick "fora de linha" on A and cancel: the editor stays loaded with the tick.
    abreEdicao(a, [](frmProdutos* f) {
        f->chkAtivo->setChecked(true);
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
    ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmProdutos")));
    // Editing B starts from B's stored state: saving it keeps B active.
    abreEdicao(b, [](frmProdutos* f) {
        EXPECT_FALSE(f->chkAtivo->isChecked());
        EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("B"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(b)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM QVR_PRODUTOS WHERE IDPRODUTO=%1").arg(a)).toInt(), 1);
    // A discontinued product opens ticked.
    executa(QStringLiteral("UPDATE QVR_PRODUTOS SET STATUS=0 WHERE IDPRODUTO=%1").arg(a));
    abreEdicao(a, [](frmProdutos* f) {
        EXPECT_TRUE(f->chkAtivo->isChecked());
        // Without right 10 the fiscal frame is disabled.
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
}

TEST_F(ProdutosTeste, OrderNumbersAreTakenInTheDatabase)
{
    EXPECT_EQ(RetornaNumOP(), 1);
    EXPECT_EQ(RetornaNumOP(), 2);
    // Orders stored with higher numbers (or 0 and below) are taken into account.
    executa(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP) VALUES (0), (7)"));
    EXPECT_EQ(RetornaNumOP(), 8);
    EXPECT_EQ(RetornaNumOP(), 9);
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMO FROM QVR_NUMERACAO WHERE NOME='PDC_NumOP'")).toInt(), 9);
}

TEST_F(ProdutosTeste, StateListCompanyBlockAndContractCount)
{
    QWidget form;
    auto* uf = new QComboBox(&form);
    uf->setObjectName(QStringLiteral("cboEstado"));
    uf->addItem(QStringLiteral("XX"));
    PreencheCboUF(&form);
    ASSERT_EQ(uf->count(), 28);
    EXPECT_EQ(uf->itemText(0), QStringLiteral("AC"));
    EXPECT_EQ(uf->itemText(14), QStringLiteral("PE"));
    EXPECT_EQ(uf->itemText(15), QStringLiteral("PB"));
    EXPECT_EQ(uf->itemText(27), QStringLiteral("XX"));

    for (const char* nome : {"txtNomeFantasia", "txtRazaoSocial", "txtEndereco", "txtCidade", "txtCEP", "txtTelefone", "txtFax"}) {
        auto* t = new QLineEdit(&form);
        t->setObjectName(QLatin1String(nome));
        t->setText(QStringLiteral("velho"));
    }
    const long emp = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado) "
                                           "VALUES ('Acme', 'Acme Ltda', 'Recife', 'PE')"));
    uf->setCurrentIndex(0);
    MostraEmpresaOP(emp + 100, &form, ConsultaFeita());   // no company: nothing changes
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtNomeFantasia"))->text(), QStringLiteral("velho"));
    MostraEmpresaOP(emp, &form, ConsultaFeita());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtNomeFantasia"))->text(), QStringLiteral("Acme"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtFax"))->text(), QString());
    EXPECT_EQ(uf->currentText(), QStringLiteral("PE"));

    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_OP) VALUES (12), (12), (13)"));
    EXPECT_EQ(BuscaContratoOP(12, ConsultaFeita()), 2);
    EXPECT_EQ(BuscaContratoOP(99, ConsultaFeita()), 0);
}
