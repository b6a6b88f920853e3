// The contact lookups, the company search dialog and the contact list, against a real embedded
// business database.
#include "EmpresaVizinha.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "customers/lookup/frmListContatos.h"
#include "customers/lookup/frmSearch.h"
#include "customers/lookup/modContatos.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

class ContatosLookup : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::setScripted(true);
        mensagens::clear();
        lngDireitosUsuario = 65535;
        // Groups: 1 blank, 2 ENERGIA. Company 3 points to a group that does not exist.
        exec("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES (''), ('ENERGIA')");
        exec("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, EMP_Estado, EMP_Grupo) VALUES "
             "('Alfa Energia Ltda', 'ALFA', 'Campinas ', 'SP', 2),"
             "('Beta d''Oeste SA', 'BETA', '', 'RJ', 1),"
             "('Abc Sem Grupo', 'ABC ORFA', 'Santos', 'SP', 99),"
             "('Abc Ltda', 'ZETA', 'Santos', '', 1),"
             "('Abc Aaa Ltda', 'ZETA', 'Sorocaba', 'SP', 1)");
        // Alfa (1): principal Zé with an address; Ana, Bia share one. Beta (2): no principal.
        exec("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Email, Cont_Telefone, Cont_Celular, "
             "Cont_Apelido, Cont_Principal) VALUES "
             "(1, 'Zé', 'Diretor', 'ze@alfa.com', '(11) 1111.1111', NULL, 'ZEZINHO', 1),"
             "(1, 'Ana', '   ', 'ana@alfa.com', '   ', '(11) 99999.0000', NULL, 0),"
             "(1, 'Bia', NULL, 'ana@alfa.com', NULL, NULL, 'Bibi', 0),"
             "(2, 'Carlos', 'Compras', 'x@y', NULL, NULL, NULL, 0),"
             "(2, 'Dora', NULL, 'dora@beta.com', NULL, NULL, NULL, 0),"
             "(2, 'Eva', NULL, 'ora@beta.com', NULL, NULL, NULL, 0),"
             "(2, 'Fabio', NULL, 'DORA@beta.com', NULL, NULL, NULL, 0),"
             "(99, 'Orfao', NULL, NULL, NULL, NULL, NULL, 0)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::clear();
        mensagens::setScripted(false);
        PastaProgramaTest::TearDown();
    }
    void exec(const char* sql) { ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(sql))) << sql; }

    GuardaEstado estado;
    TestDatabases dbs;
};

} // namespace

TEST_F(ContatosLookup, ContactDataPrincipalFirstMobileForEmptyPhone)
{
    QString nome, fone, email;
    // The company's first contact is its principal one.
    EXPECT_EQ(BuscaDadosContato(1, 0, nome, fone, email, ConsultaFeita()), 1);
    EXPECT_EQ(nome, QString::fromUtf8("Zé"));
    EXPECT_EQ(fone, "(11) 1111.1111");
    EXPECT_EQ(email, "ze@alfa.com");
    // A given contact is read whatever company is passed; a phone of blanks gives the mobile.
    EXPECT_EQ(BuscaDadosContato(2, 2, nome, fone, email, ConsultaFeita()), 2);
    EXPECT_EQ(nome, "Ana");
    EXPECT_EQ(fone, "(11) 99999.0000");
    EXPECT_EQ(RetornaTelefoneContato(2, ConsultaFeita()), "(11) 99999.0000");
    EXPECT_EQ(RetornaTelefoneContato(1, ConsultaFeita()), "(11) 1111.1111");
    EXPECT_EQ(RetornaTelefoneContato(0, ConsultaFeita()), "");
    EXPECT_EQ(RetornaTelefoneContato(12345, ConsultaFeita()), "");
    // The answer is the lookup's own, whatever the caller's flag held before.
    bool leuTelefone = false;
    EXPECT_EQ(RetornaTelefoneContato(1, &leuTelefone), "(11) 1111.1111");
    EXPECT_TRUE(leuTelefone);
    // No contact: 0 and three empty texts, also after a call that filled them; a caller that acts on
    // the answer is told it was asked.
    bool consultou = false;
    EXPECT_EQ(BuscaDadosContato(5, 0, nome, fone, email, &consultou), 0);
    EXPECT_TRUE(nome.isEmpty() && fone.isEmpty() && email.isEmpty());
    EXPECT_TRUE(consultou);
}

TEST_F(ContatosLookup, EmailRecipients)
{
    // The principal's valid address alone.
    EXPECT_EQ(BuscaEmailsEmpresa(1, ConsultaFeita()), "ze@alfa.com");
    // Without a principal: valid addresses in name order, each once; "x@y" is too short after the at
    // sign; "ora@..." is another person's address than "dora@...", whose tail it is; another letter
    // case is listed.
    EXPECT_EQ(BuscaEmailsEmpresa(2, ConsultaFeita()), "dora@beta.com; ora@beta.com; DORA@beta.com");
    EXPECT_EQ(BuscaEmailsEmpresa(5, ConsultaFeita()), "");
    // A principal without a valid address: the others' addresses.
    exec("UPDATE QVR_CONTATOS SET Cont_Email='@alfa.com' WHERE IDContato=1");
    EXPECT_EQ(BuscaEmailsEmpresa(1, ConsultaFeita()), "ana@alfa.com");
}

TEST_F(ContatosLookup, ContactComboAndItsIndex)
{
    QWidget form;
    auto* cbo = new QComboBox(&form);
    cbo->setObjectName("cboContato");
    PreencheCboContatos(&form, 1, 2, ConsultaFeita());
    QStringList textos;
    for (int i = 0; i < cbo->count(); ++i)
        textos << cbo->itemText(i);
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("--- Não definido ---"), QString::fromUtf8("Zé (Diretor)"), "Ana",
                                   "Bia", "Carlos (Compras)", "Dora", "Eva", "Fabio"}));
    EXPECT_EQ(ItemData(cbo, 0), 0);
    EXPECT_EQ(RetornaContatoIndex(&form, 4), 4);
    EXPECT_EQ(RetornaContatoIndex(&form, 999), 0);
    EXPECT_EQ(RetornaContatoIndex(&form, 0), 0);
    PreencheCboContatos(&form, 5, 0, ConsultaFeita());
    EXPECT_EQ(cbo->count(), 1);

    // A contact without a name stops the filling there (it sorts right after the principal); what
    // came before stays.
    exec("UPDATE QVR_CONTATOS SET Cont_Nome=NULL WHERE IDContato=3");
    PreencheCboContatos(&form, 1, 0, ConsultaFeita(false));
    EXPECT_EQ(cbo->count(), 2);
    EXPECT_TRUE(logDoDia().contains("PreencheCboContatos - Erro: "));
    // A form without the combo: a log line, no crash.
    QWidget vazio;
    PreencheCboContatos(&vazio, 1, 0, ConsultaFeita(false));
    EXPECT_EQ(RetornaContatoIndex(&vazio, 1), 0);
    EXPECT_TRUE(logDoDia().contains("RetornaContatoIndex - Erro: "));
}

TEST_F(ContatosLookup, LookupsWithoutTheDatabaseLogAndAnswerEmpty)
{
    cnLocal.reset();
    QString nome = "x", fone = "y", email = "z";
    bool consultou = true;
    EXPECT_EQ(BuscaDadosContato(1, 0, nome, fone, email, &consultou), 0);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_FALSE(consultou);   // "could not ask", not "no contact
    EXPECT_EQ(BuscaEmailsEmpresa(1, ConsultaFeita(false)), "");   // "could not ask", not "no address"
    EXPECT_EQ(RetornaTelefoneContato(1, ConsultaFeita(false)), "");   // "could not ask", not "no phone"
    EXPECT_EQ(ContratosDoContato(1), -1);
    const QString log = logDoDia();
    for (const char* linha : {"BuscaDadosContato - Erro: ", "BuscaEmailsEmpresa - Erro: ", "RetornaTelefoneContato - Erro: "})
        EXPECT_TRUE(log.contains(QLatin1String(linha))) << linha;
}

// ---------------------------------------------------------------------------------------------
// Company search dialog

TEST_F(ContatosLookup, SearchPatternsAndStatement)
{
    auto* f = Forms::get<frmSearch>("frmSearch");
    const std::pair<const char*, const char*> casos[] = {
        {"ABC", "ABC%"}, {"*ABC", "%ABC"}, {"A*B*C", "A%B%C"}, {"", "%"}, {" d'O ", " d'O %"}};
    for (const auto& [texto, padrao] : casos) {
        f->RecebeStrBusca(QString::fromUtf8(texto));
        EXPECT_EQ(f->padrao(), QString::fromUtf8(padrao)) << texto;
    }
    // An apostrophe is data, not the end of the text.
    EXPECT_TRUE(MontaBuscaFirmas("d'O%").contains("LIKE UPPER('d''O%')"));
}

TEST_F(ContatosLookup, SearchListsByNameFindsOnlyCompaniesWithAGroupAndHandsBackTheDoubleClicked)
{
    auto* f = Forms::get<frmSearch>("frmSearch");
    QAbstractItemModelTester tester(f->grid()->modelo());
    f->RecebeStrBusca("abc");
    long escolhida = -1;
    mensagens::onNextModal("frmSearch", [&](QDialog* d) {
        auto* busca = qobject_cast<frmSearch*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        ListaGrid* g = busca->grid();
        // "Abc Sem Grupo" has no existing group; same trade names go by corporate name.
        ASSERT_EQ(g->numeroRegistros(), 2);
        EXPECT_EQ(g->modelo()->index(0, 2).data().toString(), "Abc Aaa Ltda");
        EXPECT_EQ(g->modelo()->index(0, 3).data().toString(), "Sorocaba/SP");
        EXPECT_EQ(g->modelo()->index(1, 3).data().toString(), "Santos");
        EXPECT_EQ(g->caption(2), QString::fromUtf8("Razão Social"));
        QTableView* v = g->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(g->modelo()->index(1, 1)).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(g->modelo()->index(1, 1)).center());
        escolhida = busca->lngIndiceEmpresa;
        EXPECT_FALSE(d->isVisible());
    });
    f->exec();
    EXPECT_EQ(escolhida, 4);
    EXPECT_EQ(f->lngIndiceEmpresa, 4);
    Forms::unload("frmSearch");

    // A click followed by Esc gives 0; so does a search with an apostrophe that finds nothing.
    f = Forms::get<frmSearch>("frmSearch");
    f->RecebeStrBusca("beta d'");
    mensagens::onNextModal("frmSearch", [&](QDialog* d) {
        auto* busca = qobject_cast<frmSearch*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        ListaGrid* g = busca->grid();
        ASSERT_EQ(g->numeroRegistros(), 1);
        QTableView* v = g->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(g->modelo()->index(0, 1)).center());
        EXPECT_EQ(busca->lngIndiceEmpresa, 2);
        QTest::keyClick(v, Qt::Key_Escape);
    });
    f->exec();
    EXPECT_EQ(f->lngIndiceEmpresa, 0);
    EXPECT_FALSE(Forms::isLoaded("frmSearch"));
}

TEST_F(ContatosLookup, CompanyBoxTakesANumberOrSearches)
{
    EXPECT_EQ(EscolheEmpresa(" 42 "), 42);
    mensagens::onNextModal("frmSearch", [&](QDialog* d) {
        auto* busca = qobject_cast<frmSearch*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_EQ(busca->grid()->numeroRegistros(), 1);
        busca->grid()->setLinhaAtual(0);
        emit busca->grid()->abreLinha(0);
    });
    EXPECT_EQ(EscolheEmpresa("alfa"), 1);
    EXPECT_FALSE(Forms::isLoaded("frmSearch"));
}

// ---------------------------------------------------------------------------------------------
// Contact list

namespace {

class ListaContatos : public ContatosLookup {
protected:
    void SetUp() override
    {
        ContatosLookup::SetUp();
        form = Forms::get<frmListContatos>("frmListContatos");
        form->show();
        txt = form->findChild<QLineEdit*>("txtContato");
        ok = form->findChild<QPushButton*>("cmdBuscar");
        ASSERT_TRUE(txt && ok);
    }
    void busca(const QString& texto)
    {
        txt->setText(texto);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    QStringList nomes() const
    {
        QStringList r;
        for (int i = 0; i < form->grid()->numeroLinhas(); ++i)
            r << form->grid()->modelo()->index(i, 0).data().toString();
        return r;
    }
    frmListContatos* form = nullptr;
    QLineEdit* txt = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(ListaContatos, SearchesNameOrNicknameOnlyOfExistingCompanies)
{
    QAbstractItemModelTester tester(form->grid()->modelo());
    EXPECT_EQ(form->grid()->numeroRegistros(), 0);
    const QStringList chaves = {"NOME", "FONE", "CARGO", "EMPRESA", "APELIDO"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(form->grid()->chaveColuna(c), chaves[c]);
    busca("");
    // Orfao's company does not exist.
    EXPECT_EQ(nomes(), QStringList({"Ana", "Bia", "Carlos", "Dora", "Eva", "Fabio", QString::fromUtf8("Zé")}));
    busca("bi");   // Bia by name and by nickname "Bibi"
    EXPECT_EQ(nomes(), QStringList({"Bia"}));
    busca("zez");   // nickname
    EXPECT_EQ(nomes(), QStringList({QString::fromUtf8("Zé")}));
    EXPECT_EQ(form->grid()->modelo()->index(0, 3).data().toString(), "ALFA");
    EXPECT_EQ(form->grid()->modelo()->index(0, 2).data().toString(), "Diretor");
    busca("*a");   // ends with "a"
    EXPECT_EQ(nomes(), QStringList({"Ana", "Bia", "Dora", "Eva"}));
    // The statement keeps a pasted apostrophe as data.
    EXPECT_TRUE(MontaBuscaContatos("O'BRIEN").contains("LIKE UPPER('O''BRIEN%')"));
    busca("x'");
    EXPECT_EQ(txt->text(), "x'");   // set by the program: the box's own filter is for typing
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_FALSE(logDoDia().contains("BuscaContatos - Erro"));
    // Typed apostrophes, quotes and "+" are dropped.
    txt->clear();
    QTest::keyClicks(txt, "a'\"+b");
    EXPECT_EQ(txt->text(), "ab");
}

TEST_F(ListaContatos, DeleteAsksAndSearchesAgainButNotAContactContractsName)
{
    // Beta and its contacts are the neighbours of the deletions below (Alfa's contacts).
    const QString beta = RetratoEmpresa(dbs.business(), 2);
    busca("");
    // Nothing highlighted after a search without hits.
    busca("nada");
    emit form->findChild<ButtonBar*>("ButtonBar1")->clicado("EXCLUIRCONTATO");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" É necessário selecionar um Contato da lista. "));

    busca("");
    form->grid()->setLinhaAtual(1);   // Bia
    mensagens::queueAnswer(vbNo);
    emit form->findChild<ButtonBar*>("ButtonBar1")->clicado("EXCLUIRCONTATO");
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma Exclusão do Contato (Bia)  ?"));
    EXPECT_EQ(nomes().size(), 7);

    // A contract in force names Bia: the user is told, nothing is deleted.
    exec("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, ID_PESSOA_CONTATO, DATA_RESCISAO_CONT) VALUES (1, 3, '2030-01-01')");
    mensagens::clear();
    form->grid()->setLinhaAtual(1);
    emit form->findChild<ButtonBar*>("ButtonBar1")->clicado("EXCLUIRCONTATO");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não é possível excluir o contato (Bia)")));
    EXPECT_EQ(ContratosDoContato(3), 1);
    // A rescinded contract does not hold the contact back.
    exec("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT='2001-01-01'");
    EXPECT_EQ(ContratosDoContato(3), 0);
    txt->setText("b");   // the list is searched again with what the box holds now
    form->grid()->setLinhaAtual(1);
    mensagens::queueAnswer(vbYes);
    emit form->findChild<ButtonBar*>("ButtonBar1")->clicado("EXCLUIRCONTATO");
    EXPECT_TRUE(nomes().isEmpty());   // only Bia started with "b" (nickname "Bibi" too)
    busca("");
    EXPECT_EQ(nomes().size(), 6);
    EXPECT_FALSE(nomes().contains("Bia"));
    EXPECT_EQ(RetratoEmpresa(dbs.business(), 2), beta);
}

TEST_F(ListaContatos, DoubleClickAndNewOpenTheEditorWithoutACompany)
{
    busca("ana");
    bool viu = false;
    mensagens::onNextModal("frmContatos", [&](QDialog* d) {
        viu = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->findChild<QLineEdit*>("txtNome")->text(), "Ana");
        // Opened from the list, the editor knows no company: no principal rule.
        EXPECT_FALSE(d->findChild<QWidget*>("chkPrincipal")->isEnabled());
        d->close();
    });
    form->grid()->setLinhaAtual(0);
    emit form->grid()->abreLinha(0);
    EXPECT_TRUE(viu);
    EXPECT_FALSE(Forms::isLoaded("frmContatos"));

    viu = false;
    mensagens::onNextModal("frmContatos", [&](QDialog* d) {
        viu = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_TRUE(d->findChild<QLineEdit*>("txtNome")->text().isEmpty());
        EXPECT_FALSE(d->findChild<QWidget*>("cmdEmail")->isVisibleTo(d));
        d->close();
    });
    emit form->findChild<ButtonBar*>("ButtonBar1")->clicado("NOVOCONTATO");
    EXPECT_TRUE(viu);
    EXPECT_EQ(lngContextoTela, ctContatos);
}
