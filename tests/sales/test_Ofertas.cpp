// Offers: branches and product types, numbering, address lists, notices, the list's search and the
// editor's save.
#include "AuxiliaresDeTeste.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "TickDoMenu.h"
#include "core/app/Globals.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "sales/frmArquivo.h"
#include "sales/frmOferta.h"
#include "sales/frmOfertas.h"
#include "sales/modFiliaisProdutos.h"
#include "customers/records/modDadosEmpresa.h"
#include "sales/modOfertas.h"
#include "service/modComentarios.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QPointer>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <optional>
#include <utility>
#include "ConsultaFeita.h"

// Readable failures.

namespace {


// Acts on the offer editor once it has finished opening: its company search lets events run while it
// fills the contacts, so an action queued for the show could run before the opening is complete. An
// editor still open afterwards is closed, so no test waits for a person.
void quandoEditorPronto(std::function<void(frmOferta*)> acao)
{
    auto* relogio = new QTimer;
    relogio->setInterval(0);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        auto* o = qobject_cast<frmOferta*>(Forms::find(QStringLiteral("frmOferta")));
        if (!o || !o->isVisible() || !o->ativado())
            return;
        relogio->stop();
        relogio->deleteLater();
        QPointer<frmOferta> p(o);
        // The editor takes the focus as on a desktop, so the list's return is an activation again.
        o->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(o));
        acao(o);
        if (p && p->isVisible())
            p->unload();
    });
    relogio->start();
}

class Ofertas : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngIDUsuario = 1;
        strNomeUsuario = QStringLiteral("vendas");
        strEmailUsuario = QStringLiteral("chefe@quorvane.com");
        strEmailGerencia = QStringLiteral("chefe@quorvane.com");
        bolModoDiscreto = false;
        arrFiliais.clear();
        arrTiposProduto.clear();
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmOferta"));
        Forms::unload(QStringLiteral("frmOfertas"));
        mensagens::clear();
        arrFiliais.clear();
        arrTiposProduto.clear();
        PastaProgramaTest::TearDown();
    }
    void executa(const QString& sql)
    {
        dbs.business().clearErrors();
        ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString() << sql.toStdString();
    }
    long long conta(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? -1 : rs->field(0).toLong();
    }
    QString texto(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return rs->eof() ? QStringLiteral("<nenhum>") : rs->field(0).value().toString();
    }
    // Two authors (1 VENDAS, the user; 2 ANA), a group with its manager, two companies of that group,
    // three contacts of company 1, branches 3 and 7, product types 4 (notifies its branch) and 5.
    void cenario()
    {
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                               "(1, 'VENDAS', 'vendas@quorvane.com', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES "
                               "(2, 'ANA', ' Ana@Quorvane.com ', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_GRUPOS (IDGRUPO, NOMEGRUPO, EmailGerenteGrupo) VALUES (1, 'Grupo', 'Gerente@Grupo.com')"));
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_CIDADE, EMP_ESTADO, "
                               "EMP_GRUPO, EMP_RamoAtividade, EMP_Telefone) VALUES ('Alfa Ltda', 'Alfa', 'Campinas', 'SP ', 1, 9, '(19) 3333.4444')"));
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_GRUPO) VALUES ('Beta SA', 'Beta', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Principal, Cont_Telefone) VALUES (1, 'Carla', 'Compras', 1, '111')"));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Principal) VALUES (1, 'Bruno', 'TI', 0)"));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo, Cont_Principal) VALUES (2, 'Davi', 'Dono', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_FILIAIS VALUES (3, ' Sul ', 'sul@quorvane.com', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_FILIAIS VALUES (7, 'Norte', 'norte@quorvane.com;Sul@quorvane.com', 1)"));
        executa(QStringLiteral("INSERT INTO QVR_FILIAIS VALUES (5, 'Fechada', 'x@quorvane.com', 0)"));
        executa(QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS VALUES (4, 'Telemetria', 'Prod@Quorvane.com; outro@quorvane.com', 1, 1)"));
        executa(QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS VALUES (5, 'Consultoria', 'consult@quorvane.com', 2, 1)"));
        executa(QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS VALUES (6, 'Sem aviso', '', 1, 1)"));
        CarregaVetorFiliais(arrFiliais, ConsultaFeita());
        CarregaVetorTiposProduto(arrTiposProduto, ConsultaFeita());
    }
    // The offers list, shown and searched by an offer's number.
    frmOfertas* listaPorNumero(const QString& numero)
    {
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->txtNumero->setText(numero);
        QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
        return f;
    }
    void oferta(const QString& numero, long empresa, int status, double valor, const QDateTime& pedido,
                const QDateTime& emissao = D(1900, 1, 1), const QDateTime& update = D(1900, 1, 1), long autor = 1,
                long filial = 0, long produto = 0, long clienteFinal = 0)
    {
        executa(QStringLiteral("INSERT INTO QVR_OFERTAS (NumOferta, TipoOferta, IDEmpresa, IDClienteFinal, RamoAtividade, "
                               "CanalVenda, Estado, NomeProjeto, DataPedido, DataEmissao, ValorOferta, TipoEnvio, IDAutor, "
                               "Status, DataUpdate, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, "
                               "ID_Pessoa_Contato, IDCriadaPor) VALUES (") +
                SqlQuote(numero) + QStringLiteral(", 0, %1, %2, 0, 0, 'SP', 'Projeto', ").arg(empresa).arg(clienteFinal) +
                FormatDateSQL(pedido, 2) + QStringLiteral(", ") + FormatDateSQL(emissao, 2) + QStringLiteral(", ") +
                DblToStr(valor) + QStringLiteral(", 1, %1, %2, ").arg(autor).arg(status) + FormatDateSQL(update, 2) +
                QStringLiteral(", 0, 'obs', 'SO-1', %1, %2, 0, 1)").arg(filial).arg(produto));
    }
    QStringList emails()
    {
        QStringList r;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT TXTEMAIL, ASSUNTO FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL"));
        for (; !rs->eof(); rs->moveNext())
            r << rs->field(0).value().toString() + QStringLiteral(" | ") + rs->field(1).value().toString();
        return r;
    }
    // The offers list opened (for the company `empresa`, 0 for none) and searched, as a person sees it.
    frmOfertas* listaBuscada(qlonglong empresa = 0)
    {
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(empresa));
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
        return f;
    }
    QStringList mensagensMostradas()
    {
        QStringList r;
        for (const auto& s : mensagens::shown())
            r << s.prompt;
        return r;
    }
    TestDatabases dbs;
    GuardaEstado estado;
};

// ---------------------------------------------------------------------------------------------------
// Branches and product types

TEST_F(Ofertas, ReferenceCombosCarryIdsAndTheCopiesServeNamesAndRecipients)
{
    QWidget form;
    auto* filial = new QComboBox(&form);
    filial->setObjectName(QStringLiteral("cboFilial"));
    auto* produto = new QComboBox(&form);
    produto->setObjectName(QStringLiteral("cboProduto"));

    // Nothing active yet: the no-choice entry alone, the copies stay empty.
    PreencheCboFilial(&form, ConsultaFeita());
    ASSERT_EQ(filial->count(), 1);
    EXPECT_EQ(filial->itemText(0), QString::fromUtf8("-- Não definida --"));
    CarregaVetorFiliais(arrFiliais, ConsultaFeita());
    EXPECT_TRUE(arrFiliais.isEmpty());
    EXPECT_EQ(RetornaNomeFilial(3), QString());

    cenario();
    PreencheCboFilial(&form, ConsultaFeita());
    PreencheCboTipoProduto(&form, ConsultaFeita());
    ASSERT_EQ(filial->count(), 3);   // the inactive branch 5 is not offered
    EXPECT_EQ(filial->itemText(1), QStringLiteral("Sul"));
    EXPECT_EQ(filial->itemData(1).toInt(), 3);
    EXPECT_EQ(filial->itemData(2).toInt(), 7);
    EXPECT_EQ(filial->currentIndex(), -1);
    EXPECT_EQ(produto->itemText(0), QString::fromUtf8("-- Não definido --"));
    EXPECT_EQ(produto->itemData(2).toInt(), 5);

    EXPECT_EQ(RetornaNomeFilial(7), QStringLiteral("Norte"));
    EXPECT_EQ(RetornaNomeFilial(5), QString());
    EXPECT_EQ(RetornaNomeFilial(0), QString());
    EXPECT_EQ(RetornaNomeTipoProduto(4), QStringLiteral("Telemetria"));
    QString lista;
    bool avisa = true;
    BuscaEmailTipoProduto(5, lista, avisa);
    EXPECT_EQ(lista, QStringLiteral("consult@quorvane.com"));
    EXPECT_FALSE(avisa);   // AvisaFilial 2 is not 1
    BuscaEmailTipoProduto(4, lista, avisa);
    EXPECT_TRUE(avisa);
    BuscaEmailTipoProduto(99, lista, avisa);
    EXPECT_EQ(lista, QString());
    EXPECT_FALSE(avisa);
    EXPECT_EQ(RetornaEmailFilial(3), QStringLiteral("sul@quorvane.com"));
    EXPECT_EQ(RetornaEmailFilial(0), QString());

    // Every branch and product type deactivated: the combos lose them, and so do the copies: their offers
    // show no name and no notice goes to them.
    executa(QStringLiteral("UPDATE QVR_FILIAIS SET ATIVA=0"));
    executa(QStringLiteral("UPDATE QVR_TIPO_PRODUTOS SET ATIVO=0"));
    CarregaVetorFiliais(arrFiliais, ConsultaFeita());
    CarregaVetorTiposProduto(arrTiposProduto, ConsultaFeita());
    PreencheCboFilial(&form, ConsultaFeita());
    EXPECT_EQ(filial->count(), 1);
    EXPECT_EQ(RetornaNomeFilial(7), QString());
    EXPECT_EQ(RetornaEmailFilial(7), QString());
    EXPECT_EQ(RetornaNomeTipoProduto(4), QString());
    BuscaEmailTipoProduto(4, lista, avisa);
    EXPECT_EQ(lista, QString());
    EXPECT_FALSE(avisa);
}

// An offer of a branch and a product type deactivated since: the list shows neither name, the editor
// offers neither, and a save of another field keeps both as stored.
TEST_F(Ofertas, AnOfferKeepsTheBranchAndProductTypeDeactivatedSinceWhenSaved)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, soNaoEnviada, 4000, D(2023, 5, 6, 7, 8), D(1900, 1, 1), D(1900, 1, 1), 1, 5, 6);
    oferta("M3.09.24.01.0002", 1, soNaoEnviada, 4000, D(2023, 5, 6, 7, 8), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
    executa(QStringLiteral("UPDATE QVR_TIPO_PRODUTOS SET ATIVO=0 WHERE ID_TipoProduto=6"));
    auto* f = listaPorNumero(QStringLiteral("M3.09.24.01.0001"));
    ASSERT_EQ(f->linhas().size(), 1);
    const auto* modelo = f->quadro()->GridEX1->modelo();
    EXPECT_EQ(modelo->index(0, 3).data().toString(), QString());   // "Produto"
    EXPECT_EQ(modelo->index(0, 6).data().toString(), QString());   // "Filial"
    bool salvou = false;
    quandoEditorPronto([&](frmOferta* o) {
        EXPECT_EQ(o->cboFilial->findData(5), -1);
        EXPECT_EQ(o->cboProduto->findData(6), -1);
        o->txtProjeto->setText(QStringLiteral("Projeto novo"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        salvou = !o->isVisible();
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(salvou);
    EXPECT_EQ(texto(QStringLiteral("SELECT NomeProjeto FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0001'")), QStringLiteral("Projeto novo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT Filial FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0001'")), 5);
    EXPECT_EQ(conta(QStringLiteral("SELECT TipoProduto FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0001'")), 6);
    EXPECT_EQ(texto(QStringLiteral("SELECT NomeProjeto FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0002'")), QStringLiteral("Projeto"));
}

// ---------------------------------------------------------------------------------------------------
// Numbering

TEST_F(Ofertas, NumbersCountTheOffersOfTheYearAndMonth)
{
    const struct {
        const char* caso;
        QStringList existentes;
        QDateTime quando;
        const char* esperado;
    } casos[] = {
        {"empty table", {}, D(2024, 12, 3), "M3.09.24.12.0001"},
        {"same month", {"M3.09.24.12.0007", "M3.09.24.11.0042"}, D(2024, 12, 20), "M3.09.24.12.0008"},
        {"new month", {"M3.09.24.11.0042"}, D(2024, 12, 1), "M3.09.24.12.0001"},
        {"same month of an earlier year", {"M3.09.23.12.0042"}, D(2024, 12, 1), "M3.09.24.12.0001"},
        {"odd numbers ignored", {"M3.09.24.12.ABCD", "XYZ"}, D(2024, 12, 1), "M3.09.24.12.0001"},
        {"beyond four digits", {"M3.09.25.01.9999"}, D(2025, 1, 9), "M3.09.25.01.10000"},
    };
    for (const auto& c : casos) {
        executa(QStringLiteral("DELETE FROM QVR_OFERTAS"));
        executa(QStringLiteral("DELETE FROM QVR_NUMEROS_OFERTAS"));
        for (const QString& n : c.existentes)
            oferta(n, 1, 0, 10, D(2024, 1, 1));
        EXPECT_EQ(NumeroProximaOferta(c.quando), QString::fromUtf8(c.esperado)) << c.caso;
    }

    // Two saves at the same moment: the second never gets the number the first took.
    executa(QStringLiteral("DELETE FROM QVR_OFERTAS"));
    executa(QStringLiteral("DELETE FROM QVR_NUMEROS_OFERTAS"));
    const QString primeiro = NumeroProximaOferta(D(2024, 12, 1));
    const QString segundo = NumeroProximaOferta(D(2024, 12, 1));
    EXPECT_EQ(primeiro, QStringLiteral("M3.09.24.12.0001"));
    EXPECT_EQ(segundo, QStringLiteral("M3.09.24.12.0002"));
    // A number taken meanwhile by another workstation is refused by the key and the next is tried.
    // (A trigger stands for the other workstation: it takes 0004 just before this save does.)
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo,
                           "CREATE TRIGGER rouba BEFORE INSERT ON QVR_NUMEROS_OFERTAS "
                           "WHEN NEW.NumOferta = 'M3.09.24.12.0004' BEGIN "
                           "INSERT INTO QVR_NUMEROS_OFERTAS VALUES ('M3.09.24.12.0004', NULL); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    EXPECT_EQ(NumeroProximaOferta(D(2024, 12, 1)), QStringLiteral("M3.09.24.12.0003"));
    EXPECT_EQ(NumeroProximaOferta(D(2024, 12, 1)), QStringLiteral("M3.09.24.12.0005"));

    // Without a database no number is made up.
    auto guardado = cnLocal;
    cnLocal.reset();
    EXPECT_EQ(NumeroProximaOferta(D(2024, 12, 1)), QString());
    cnLocal = guardado;
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("NumeroProximaOferta - Erro: ")));
}

// ---------------------------------------------------------------------------------------------------
// Address lists and notices

TEST_F(Ofertas, AddressListsAreLowerCaseWithoutRepetition)
{
    QString t = QStringLiteral("  A@B.com ; c@d.com;e@f.com ");
    EXPECT_EQ(ExtraiProximoEmail(t), QStringLiteral("a@b.com"));
    EXPECT_EQ(t, QStringLiteral("c@d.com;e@f.com"));
    t = QStringLiteral(";x@y.com");
    EXPECT_EQ(ExtraiProximoEmail(t), QString());
    EXPECT_EQ(t, QStringLiteral("x@y.com"));

    const struct {
        const char* texto;
        const char* lista;
        const char* esperado;
    } casos[] = {
        {"A@B.com; c@d.com", "", "a@b.com; c@d.com"},
        {"a@b.com;;C@D.com", "a@b.com", "a@b.com; c@d.com"},
        {"sem endereco", "a@b.com", "a@b.com"},
        {"", "a@b.com", "a@b.com"},
        {"x@y.com", " ", "x@y.com"},
        {"x@y.com", ";", "x@y.com"},  // a lone separator is no list to add to
        {"ana@q.com", "joana@q.com", "joana@q.com; ana@q.com"},
        {"joana@q.com; ana@q.com", "", "joana@q.com; ana@q.com"},
        {"ana@q.com", "ana@q.com.br", "ana@q.com.br; ana@q.com"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AdicionaEmail(QString::fromUtf8(c.texto), QString::fromUtf8(c.lista)), QString::fromUtf8(c.esperado))
            << c.texto;

    cenario();
    EXPECT_EQ(RetornaNomeAutor(2, ConsultaFeita()), QStringLiteral("ANA"));
    EXPECT_EQ(RetornaEmailAutor(2, ConsultaFeita()), QStringLiteral("ana@quorvane.com"));
    EXPECT_EQ(RetornaEmailAutor(99, ConsultaFeita()), QString());
    EXPECT_EQ(RetornaEmailGerenteGrupo(2, ConsultaFeita()), QStringLiteral("gerente@grupo.com"));
    // The manager is the one of the company's own group; a company without a group has none, and the
    // lookup says it asked.
    executa(QStringLiteral("INSERT INTO QVR_GRUPOS (IDGRUPO, NOMEGRUPO, EmailGerenteGrupo) VALUES (2, 'Outro', 'Gerente2@Outro.com')"));
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (IDEmpresa, Emp_RazaoSocial, EMP_GRUPO) VALUES (3, 'Gama SA', 2)"));
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (IDEmpresa, Emp_RazaoSocial) VALUES (4, 'Delta SA')"));
    bool leu = false;
    EXPECT_EQ(RetornaEmailGerenteGrupo(3, &leu), QStringLiteral("gerente2@outro.com"));
    EXPECT_TRUE(leu);
    leu = false;
    EXPECT_EQ(RetornaEmailGerenteGrupo(4, &leu), QString());
    EXPECT_TRUE(leu);
    // Below the manager's threshold nothing is looked up, and that is no failure either.
    leu = false;
    EXPECT_EQ(DestinatariosOferta(5, 0, 3, 100.0f, &leu), QStringLiteral("consult@quorvane.com"));
    EXPECT_TRUE(leu);
    EXPECT_EQ(DestinatariosOferta(5, 0, 3, 5000.0f, &leu), QStringLiteral("consult@quorvane.com; gerente2@outro.com"));
    EXPECT_TRUE(leu);
    EXPECT_EQ(BuscaEstadoUF(1, ConsultaFeita()), QStringLiteral("SP"));
    EXPECT_EQ(BuscaRamoAtividade(1, ConsultaFeita()), 9);
    EXPECT_EQ(BuscaRamoAtividade(2, ConsultaFeita()), 0);
}

TEST_F(Ofertas, NoticesFollowStatusValueDocumentsAndDelegation)
{
    cenario();
    const QString prod = QStringLiteral("prod@quorvane.com; outro@quorvane.com");
    const QString sul = QStringLiteral("sul@quorvane.com");
    const QString ger = QStringLiteral("gerente@grupo.com");
    const struct {
        const char* caso;
        int abertura, status;
        double valor;
        long produto, filial;
        const char* pdfs;
        const char* delegado;
        QStringList esperados;   // "recipients | subject start"
    } casos[] = {
        {"sent, 3999", 0, 1, 3999.0, 4, 3, "", "", {prod + " | Gerada oferta"}},
        {"sent, 3999.01", 0, 1, 3999.01, 4, 3, "", "", {prod + "; " + sul + "; " + ger + " | Gerada oferta"}},
        // The value as stored: in single precision it would read as 3999.
        {"sent, 3999.0001", 0, 1, 3999.0001, 4, 3, "", "", {prod + "; " + sul + "; " + ger + " | Gerada oferta"}},
        {"sent, 20000, no branch notice", 0, 1, 20000.0, 5, 3, "", "",
         {"consult@quorvane.com; " + ger + " | Gerada oferta"}},
        {"still sent, nothing new", 1, 1, 5000.0, 4, 3, "", "", {}},
        {"not sent", 0, 0, 5000.0, 4, 3, "", "", {}},
        {"documents attached", 1, 1, 100.0, 4, 3, " /x/a.pdf ", "", {prod + " | Gerada oferta"}},
        {"new and closed", 0, 2, 100.0, 4, 3, "", "", {prod + " | Gerada oferta", prod + " | Oferta GANHA:M3.09.24.12.0001"}},
        {"lost", 1, 3, 100.0, 4, 3, "", "", {prod + " | Oferta PERDIDA:M3.09.24.12.0001"}},
        {"lost again", 3, 3, 100.0, 4, 3, "", "", {}},
        {"closed, above 3999", 1, 2, 5000.0, 4, 3, "", "", {prod + "; " + sul + "; " + ger + " | Oferta GANHA:M3.09.24.12.0001"}},
        {"no recipients, 3999", 0, 2, 3999.0, 6, 3, "", "", {}},
        {"no recipients, above 3999", 0, 1, 4000.0, 6, 7, "", "", {"norte@quorvane.com; sul@quorvane.com; " + ger + " | Gerada oferta"}},
        {"delegated", 1, 1, 100.0, 4, 3, "", "ana@quorvane.com", {"ana@quorvane.com | Delegada oferta"}},
        {"delegated to nobody with mail", 1, 1, 100.0, 4, 3, "", "", {}},
    };
    for (const auto& c : casos) {
        DadosAvisosOferta d;
        d.numero = QStringLiteral(" M3.09.24.12.0001 ");
        d.agora = D(2024, 12, 3, 10, 5);
        d.empresa = QStringLiteral("Alfa Ltda");
        d.cidade = QStringLiteral("Campinas/SP");
        d.contato = QStringLiteral("Carla (Compras)");
        d.valorTexto = QStringLiteral("1.234,00");
        d.valor = c.valor;
        d.produto = QStringLiteral("Telemetria");
        d.projeto = QStringLiteral("Medição");
        d.historico = QStringLiteral("03/12/24 10:00 ANA: ok");
        d.pdfs = QString::fromUtf8(c.pdfs);
        d.usuario = QStringLiteral("vendas");
        d.emailDelegado = QString::fromUtf8(c.delegado);
        d.statusAbertura = c.abertura;
        d.status = c.status;
        d.idProduto = c.produto;
        d.idFilial = c.filial;
        d.idEmpresa = 1;
        const auto linhas = [](const QVector<AvisoOferta>& avisos) {
            QStringList r;
            for (const auto& a : avisos)
                r << a.destinatarios + QStringLiteral(" | ") + a.assunto.section(u' ', 0, 1);
            return r;
        };
        bool leu = false;
        const auto avisos = MontaAvisosOferta(d, &leu);
        EXPECT_EQ(linhas(avisos), c.esperados) << c.caso;
        EXPECT_TRUE(leu) << c.caso;
        // The group manager's address cannot be read: each notice goes to the others, and the caller
        // is told whenever the address was wanted.
        {
            QStringList semGerente;
            for (QString e : c.esperados)
                semGerente << e.replace(QStringLiteral("; ") + ger, QString());
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_GRUPOS.EmailGerenteGrupo")});
            const QStringList obtidos = linhas(MontaAvisosOferta(d, &leu));
            EXPECT_EQ(obtidos, semGerente) << c.caso;
            EXPECT_EQ(negada.recusou(), c.valor > 3999.0 && !c.esperados.isEmpty()) << c.caso;
            EXPECT_EQ(leu, !negada.recusou()) << c.caso;
        }
        if (QString::fromUtf8(c.caso) == QStringLiteral("new and closed")) {
            ASSERT_EQ(avisos.size(), 2);
            const QString resumo =
                QString::fromUtf8("vbCrLfNumero     : M3.09.24.12.0001vbCrLfData       : 03/12/2024 10:05vbCrLf"
                                  "Cliente    : Alfa LtdavbCrLfCidade     : Campinas/SPvbCrLfContato    : Carla (Compras)vbCrLf"
                                  "Valor      : R$ 1.234,00vbCrLfProduto    : TelemetriavbCrLfProjeto    : MediçãovbCrLfvbCrLfvbCrLf");
            const QString gerada = QStringLiteral("vbCrLfVENDAS acaba de gerar a oferta abaixo:vbCrLf") + resumo +
                                   QString::fromUtf8("Histórico da Oferta: vbCrLf03/12/24 10:00 ANA: okvbCrLfvbCrLfvbCrLf");
            EXPECT_EQ(avisos[0].assunto, QStringLiteral("Gerada oferta M3.09.24.12.0001 - Alfa Ltda"));
            EXPECT_EQ(avisos[0].corpo, gerada);
            EXPECT_EQ(avisos[1].assunto, QStringLiteral("Oferta GANHA:M3.09.24.12.0001 - Alfa Ltda"));
            EXPECT_EQ(avisos[1].corpo, QStringLiteral("vbCrLfVENDAS acaba de reportar que GANHAMOS a oferta abaixo:vbCrLf") +
                                           gerada + QStringLiteral("vbCrLfvbCrLf"));
        }
        if (QString::fromUtf8(c.caso) == QStringLiteral("documents attached")) {
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_EQ(avisos[0].anexos, QStringLiteral("/x/a.pdf"));
        }
        if (QString::fromUtf8(c.caso) == QStringLiteral("lost")) {
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_TRUE(avisos[0].corpo.startsWith(QStringLiteral("vbCrLfVENDAS acaba de reportar que PERDEMOS a oferta abaixo:vbCrLfvbCrLfNumero")));
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The list's search

TEST_F(Ofertas, FiltersGiveTheStatementBoundsAndOrder)
{
    const QDate hoje(2024, 3, 31);
    const struct {
        const char* caso;
        int status, periodo;
        long empresa;
        const char* coluna;
        const char* inicio;
        const char* fim;
        const char* ordem;
    } casos[] = {
        {"not sent, current month", 0, 0, 0, "DATAPEDIDO", "'03/01/2024 00:00:00'", "'03/31/2024 23:59:59'", "DATAPEDIDO"},
        {"under analysis, previous month", 1, 1, 0, "DATAEMISSAO", "'02/01/2024 00:00:00'", "'02/29/2024 23:59:59'", "DATAEMISSAO"},
        {"closed, month before that", 2, 2, 0, "DATAEMISSAO", "'01/01/2024 00:00:00'", "'01/31/2024 23:59:59'", "DATAUPDATE"},
        {"lost, 3 months (no 31st in December? there is)", 3, 3, 0, "DATAEMISSAO", "'12/31/2023 00:00:00'", "'03/31/2024 23:59:59'", "DATAUPDATE"},
        {"cancelled, 6 months, day missing in September", 4, 4, 0, "DATAEMISSAO", "'09/30/2023 00:00:00'", "'03/31/2024 23:59:59'", "DATAUPDATE"},
        {"quotation only, 12 months", 5, 5, 0, "DATAPEDIDO", "'03/31/2023 00:00:00'", "'03/31/2024 23:59:59'", "DATAPEDIDO"},
        {"all, 24 months", 6, 6, 0, "DATAPEDIDO", "'03/31/2022 00:00:00'", "'03/31/2024 23:59:59'", "DATAPEDIDO"},
        {"all, 36 months", 6, 7, 0, "DATAPEDIDO", "'03/31/2021 00:00:00'", "'03/31/2024 23:59:59'", "DATAPEDIDO"},
        {"company: 60 months whatever the period", 0, 0, 5, "DATAPEDIDO", "'03/31/2019 00:00:00'", "'03/31/2024 23:59:59'", "DATAPEDIDO"},
    };
    for (const auto& c : casos) {
        const QString sql = MontaBuscaOfertas(QString(), 0, 0, c.status, c.empresa, 0, c.periodo, hoje);
        const QString col = QString::fromUtf8(c.coluna);
        EXPECT_TRUE(sql.contains(QStringLiteral(" AND ") + col + QStringLiteral(">=") + QString::fromUtf8(c.inicio) +
                                 QStringLiteral(" AND ") + col + QStringLiteral("<=") + QString::fromUtf8(c.fim)))
            << c.caso << "\n" << sql.toStdString();
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY ") + QString::fromUtf8(c.ordem) + QStringLiteral(" "))) << c.caso;
        EXPECT_EQ(sql.contains(QStringLiteral("(STATUS=")), c.empresa == 0 && c.status < 6) << c.caso;
        EXPECT_EQ(sql.contains(QStringLiteral("IDCLIENTEFINAL=5")), c.empresa == 5) << c.caso;
    }
    // The number box: quoted, nothing else applies.
    const QString porNumero = MontaBuscaOfertas(QStringLiteral(" M3.09.2'4 "), 3, 4, 1, 0, 2, 0, hoje);
    EXPECT_TRUE(porNumero.endsWith(QStringLiteral(" AND (NUMOFERTA LIKE UPPER('M3.09.2''4%'))")));
    EXPECT_FALSE(porNumero.contains(QStringLiteral("FILIAL =")));
    const QString filtros = MontaBuscaOfertas(QString(), 3, 4, 0, 0, 2, 0, hoje);
    EXPECT_TRUE(filtros.contains(QStringLiteral(" AND (FILIAL = 3) ")));
    EXPECT_TRUE(filtros.contains(QStringLiteral(" AND (TIPOPRODUTO = 4) ")));
    EXPECT_TRUE(filtros.contains(QStringLiteral(" AND (IDAUTOR=2) ")));
}

TEST_F(Ofertas, ListSearchesShowsCellsAndTitle)
{
    cenario();
    const QDateTime agora = rt::Now();
    const QDateTime hoje = SoData(agora);
    oferta("M3.09.24.01.0001", 1, 0, 100, hoje.addSecs(60));                                   // 1
    oferta("M3.09.24.01.0002", 1, 2, 2500.5, hoje.addDays(-20), hoje.addDays(-10), hoje.addDays(-5), 2, 3, 4);  // 2
    oferta("M3.09.24.01.0003", 2, 0, 50, hoje.addDays(-3), D(1900, 1, 1), D(1900, 1, 1), 2, 7, 5, 1);  // 3
    oferta("M3.09.24.01.0004", 1, 0, -1, hoje);                                                // 4: negative value
    oferta("M3.09.24.01.0005", 9, 0, 10, hoje);                                                // 5: no company
    oferta("M3.09.24.01.0006", 1, 0, 10, hoje.addDays(1));                                     // 6: tomorrow
    oferta("M3.09.24.01.0007", 1, 0, 10, hoje.addSecs(86399));                                 // 7: today's last second

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // From the main menu the first activation searches nothing.
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas"));
    EXPECT_EQ(f->cboPeriodo->currentIndex(), 4);
    EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("-- Todos --"));

    auto ids = [&f] {
        QList<long> r;
        for (const auto& l : f->linhas())
            r << l.IDOferta;
        return r;
    };
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    EXPECT_EQ(ids(), (QList<long>{3, 1, 7}));
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (3) - R$ 160,00"));
    f->cboStatus->setCurrentIndex(2);   // a change of filter searches at once
    EXPECT_EQ(ids(), (QList<long>{2}));
    ListaGrid* g = f->quadro()->GridEX1;
    auto celula = [g](int linha, int coluna) { return g->modelo()->index(linha, coluna).data().toString(); };
    EXPECT_EQ(celula(0, 0), QStringLiteral("M3.09.24.01.0002"));
    EXPECT_EQ(celula(0, 1), rt::Format(hoje.addDays(-5), u"dd/mm/yyyy"));   // closed: update date
    EXPECT_EQ(celula(0, 2), QStringLiteral("Alfa"));
    EXPECT_EQ(celula(0, 3), QStringLiteral("Telemetria"));
    EXPECT_EQ(celula(0, 4), QStringLiteral("2.500,50"));
    EXPECT_EQ(celula(0, 5), QStringLiteral("ANA"));
    EXPECT_EQ(celula(0, 6), QStringLiteral(" Sul "));   // the copy keeps the name as stored
    EXPECT_EQ(celula(0, 7), QStringLiteral("Fechada"));
    EXPECT_EQ(celula(0, 8), QStringLiteral("C"));
    f->cboStatus->setCurrentIndex(6);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("ANA")));
    EXPECT_EQ(ids(), (QList<long>{2, 3}));
    EXPECT_EQ(celula(1, 2), QStringLiteral("Beta(Alfa)"));   // end customer after the trade name
    EXPECT_EQ(celula(1, 7), QString::fromUtf8("Não enviada"));
    f->cboFilial->setCurrentIndex(f->cboFilial->findText(QStringLiteral("Norte")));
    EXPECT_EQ(ids(), (QList<long>{3}));
    bolModoDiscreto = true;
    f->txtNumero->setText(QStringLiteral("  "));   // blanks: every offer of the companies, nothing else
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    EXPECT_EQ(ids().size(), 5);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (5)"));
    f->txtNumero->setText(QStringLiteral("m3.09.24.01.000"));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    EXPECT_EQ(ids().size(), 5);

    // From the company editor: that company's offers, as customer or end customer, with no status filter.
    Forms::unload(QStringLiteral("frmOfertas"));
    f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_FALSE(f->frmSelecao->isVisible());
    EXPECT_TRUE(f->frmEmpresa->isVisible());
    EXPECT_EQ(f->lblNomeEmpresa->text(), QStringLiteral("Alfa Ltda (Alfa)"));
    EXPECT_EQ(ids(), (QList<long>{2, 3, 1, 7}));
}

// A search that could not be read leaves no count of the search before in the heading: the list is
// emptied, its heading bare, the user told; read again, the count is back.
// A search that could not be read (the offers, or the name of an offer's final customer, which no row
// shows nor exports as blank) lists nothing and leaves no count of the search before; read again, it is
// back.
TEST_F(Ofertas, ASearchThatCouldNotBeReadLeavesNoCountOfTheSearchBefore)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 100, SoData(rt::Now()).addSecs(60), D(1900, 1, 1), D(1900, 1, 1), 1, 0, 0, 1);
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (const char* leitura : {"QVR_OFERTAS", "EMP_NOMEFANTASIA FROM QVR_EMPRESAS"}) {
        SCOPED_TRACE(leitura);
        QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
        ASSERT_EQ(f->linhas().size(), 1);
        EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (1) - R$ 100,00"));
        mensagens::clear();
        mensagens::setScripted(true);
        bolCacheEmpresas = false;
        {
            LeituraNegadaNoComando negada(dbs.business(), QLatin1String(leitura),
                                          {QLatin1String(leitura).endsWith(u"QVR_EMPRESAS") ? QStringLiteral("QVR_EMPRESAS")
                                                                                            : QStringLiteral("QVR_OFERTAS")});
            QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(f->linhas().isEmpty());
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
        EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    }
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (1) - R$ 100,00"));
}

// The responsibles, branches and product types the list names its offers by, any of them not read at
// the opening: the user is told, a search lists no offer (none with its names blank) and the export
// writes no file of blanks. Opened again and read whole, the list exports them named.
TEST_F(Ofertas, AListWhoseNamesCouldNotBeReadListsAndExportsNothing)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 100, SoData(rt::Now()).addSecs(60), D(1900, 1, 1), D(1900, 1, 1), 2, 3, 4);
    const QString aviso = QString::fromUtf8("Não foi possível ler os responsáveis, as filiais ou os tipos de produto do banco de dados: "
                                            "as ofertas não podem ser listadas.");
    const QDir pasta(ProgramFolder());
    const auto exportados = [&] { return pasta.entryList({QStringLiteral("OFERTAS_*.csv")}, QDir::Files); };
    const auto exporta = [&](frmOfertas* f) {
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->quadro()->imgExcel, Qt::LeftButton);
    };
    const struct {
        const char* trecho;
        const char* tabela;
    } casos[] = {{"QVR_AUTORES.AUT_STATUS=1", "QVR_AUTORES"}, {"FROM QVR_FILIAIS", "QVR_FILIAIS"}, {"FROM QVR_TIPO_PRODUTOS", "QVR_TIPO_PRODUTOS"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trecho);
        mensagens::clear();
        mensagens::setScripted(true);
        frmOfertas* f = nullptr;
        {
            LeituraNegadaNoComando negada(dbs.business(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
            f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
            ASSERT_NE(f, nullptr);
            f->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, aviso);
        mensagens::clear();
        QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
        EXPECT_TRUE(f->linhas().isEmpty());
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        exporta(f);
        EXPECT_TRUE(exportados().isEmpty());
        Forms::unload(QStringLiteral("frmOfertas"));
        // The copies the list names by are read again for the next opening.
        CarregaVetorFiliais(arrFiliais, ConsultaFeita());
        CarregaVetorTiposProduto(arrTiposProduto, ConsultaFeita());
    }

    mensagens::clear();
    auto* f = listaBuscada();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    ASSERT_EQ(f->linhas().size(), 1);
    exporta(f);
    ASSERT_EQ(exportados().size(), 1);
    QFile arquivo(pasta.filePath(exportados().first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString conteudo = FromAnsi(arquivo.readAll());
    for (const char* nome : {"ANA", " Sul ", "Telemetria"})
        EXPECT_TRUE(conteudo.contains(QString::fromUtf8(nome))) << nome;
}

// The offer editor marks what it shows of a stored offer that could not be read, each read refused
// alone: the creator's name (shown blank) and the company's contacts (which its save refuses); read
// whole, neither is marked.
TEST_F(Ofertas, TheEditorMarksACreatorOrContactsItCouldNotRead)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 100, SoData(rt::Now()).addSecs(60));
    const struct {
        const char* caso;
        const char* trecho; // nullptr: nothing refused
        const char* tabela;
        bool criador, contatos; // marked
    } casos[] = {
        {"creator's name", "SELECT AUT_Nome FROM QVR_AUTORES", "QVR_AUTORES", true, false},
        {"contacts", "SELECT IDCONTATO, CONT_NOME, CONT_CARGO", "QVR_CONTATOS", false, true},
        {"read whole", nullptr, nullptr, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto* f = listaBuscada(1);
        std::optional<LeituraNegadaNoComando> negada;
        if (c.trecho)
            negada.emplace(dbs.business(), QLatin1String(c.trecho), QStringList{QLatin1String(c.tabela)});
        bool aberto = false;
        quandoEditorPronto([&](frmOferta* o) {
            aberto = true;
            if (negada)
                EXPECT_TRUE(negada->recusou());
            EXPECT_EQ(LeituraIncompleta(o->lblCriador), c.criador);
            EXPECT_EQ(o->lblCriador->text().isEmpty(), c.criador);
            EXPECT_EQ(LeituraIncompleta(o->cboContato), c.contatos);
        });
        ASSERT_EQ(f->linhas().size(), 1);
        emit f->quadro()->duploClique(0);
        EXPECT_TRUE(aberto);
        negada.reset();
        Forms::unload(QStringLiteral("frmOfertas"));
    }
}

// A responsible added through "Outros..." (offered when no active one is listed): the list is read again
// and the new one chosen; a list that could not be read again is marked, not shown as one without it.
TEST_F(Ofertas, ANewResponsibleIsChosenFromTheListReadAgainOrTheListIsMarked)
{
    cenario();
    executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0"));
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada);
        const QString nome = recusada ? QStringLiteral("Rita") : QStringLiteral("Nilo");
        auto* f = listaBuscada(1);
        std::optional<LeituraNegadaNoComando> negada;
        bool aberto = false;
        quandoEditorPronto([&](frmOferta* o) {
            aberto = true;
            ASSERT_EQ(o->cboAutor->count(), 1);
            mensagens::onNextModal(QStringLiteral("frmAutor"), [&](QDialog* d) {
                d->findChild<QLineEdit*>(QStringLiteral("txtAutor"))->setText(nome);
                if (recusada)
                    negada.emplace(dbs.business(), QStringLiteral("QVR_AUTORES.AUT_STATUS=1"), QStringList{QStringLiteral("QVR_AUTORES")});
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
            });
            o->cboAutor->setCurrentIndex(0);
            emit o->cboAutor->activated(0);
            EXPECT_EQ(negada && negada->recusou(), recusada);
            EXPECT_EQ(LeituraIncompleta(o->cboAutor), recusada);
            if (recusada)
                return;
            EXPECT_EQ(o->cboAutor->currentText(), nome.toUpper());
            // "Outros..." again (offered beside the one added) and the dialog left by its close box, handing
            // nothing back: nobody is chosen, not the one added before.
            mensagens::onNextModal(QStringLiteral("frmAutor"), [](QDialog* d) { d->close(); });
            o->cboAutor->addItem(QStringLiteral("Outros..."), 0);
            const int outros = o->cboAutor->count() - 1;
            o->cboAutor->setCurrentIndex(outros);
            emit o->cboAutor->activated(outros);
            EXPECT_EQ(mensagens::pendingModals(), 0);
            EXPECT_EQ(o->cboAutor->currentIndex(), -1);
        });
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        EXPECT_TRUE(aberto);
        negada.reset();
        Forms::unload(QStringLiteral("frmOfertas"));
        executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0"));
    }
}

// The list's total is added to the cent in double precision: eight digits before the comma keep their cents.
TEST_F(Ofertas, TheTotalOfTheListKeepsTheCentsOfEightDigitAmounts)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 12345000.00, hoje);
    oferta("M3.09.24.01.0002", 1, 0, 678.91, hoje.addSecs(60));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->cboStatus->setCurrentIndex(6);   // "-- Todos --"
    ASSERT_EQ(f->linhas().size(), 2);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (2) - R$ 12.345.678,91"));
}

// An offer whose numeric and date columns were never filled (Null) is listed with them empty beside the
// others, instead of emptying the list; the number and the date read whole at the columns' first widths.
TEST_F(Ofertas, AnOfferWithNullColumnsIsListedAndNumberAndDateReadWhole)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 100, hoje, hoje, hoje, 2, 3, 4);
    oferta("M3.09.24.01.0002", 1, 0, 200, hoje.addSecs(60));
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET TipoOferta=NULL, IDClienteFinal=NULL, RamoAtividade=NULL, CanalVenda=NULL, "
                           "TipoEnvio=NULL, IDAutor=NULL, Status=NULL, ValorNegociado=NULL, Filial=NULL, TipoProduto=NULL, "
                           "ID_Pessoa_Contato=NULL, IDCriadaPor=NULL, DataEmissao=NULL, DataUpdate=NULL "
                           "WHERE NumOferta='M3.09.24.01.0002'"));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->cboStatus->setCurrentIndex(6);   // "-- Todos --"
    ASSERT_EQ(f->linhas().size(), 2);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ofertas (2) - R$ 300,00"));
    ListaGrid* g = f->quadro()->GridEX1;
    auto celula = [g](int linha, int coluna) { return g->modelo()->index(linha, coluna).data().toString(); };
    EXPECT_EQ(celula(0, 5), QStringLiteral("ANA"));
    const QStringList nula = {QStringLiteral("M3.09.24.01.0002"), rt::Format(hoje.addSecs(60), u"dd/mm/yyyy"),
                              QStringLiteral("Alfa"), QString(), QStringLiteral("200,00"), QString(), QString(),
                              QString::fromUtf8("Não enviada"), QStringLiteral("C")};
    for (int c = 0; c < nula.size(); ++c)
        EXPECT_EQ(celula(1, c), nula[c]) << c;
    // As wide as the view's own size hint asks for these cells, or the text ends in "…".
    const QHeaderView* h = g->view()->horizontalHeader();
    const QAbstractItemView* v = g->view();
    for (int c : {0, 1})
        EXPECT_GE(h->sectionSize(c), v->sizeHintForColumn(c)) << c;
}

// Every amount up to 9.999.999,99 and every status read whole at the font the test sets, small or
// large; the laid-out widths stay the least.
TEST_F(Ofertas, EveryAmountAndStatusReadsWholeAndTheLaidOutWidthsAreTheLeast)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    const double valores[] = {999999.99, 1000000, 9999999.99, 8888888.88, 4444444.44, 0.01};
    for (int status = 0; status <= 5; ++status)
        oferta(QStringLiteral("M3.09.24.01.000") + QString::number(status), 1, status, valores[status], hoje.addSecs(60 * status));
    const QFont fonteDoTeste = QApplication::font();
    const auto restaura = qScopeGuard([&] { QApplication::setFont(fonteDoTeste); });
    for (const int pontos : {6, 16}) {
        SCOPED_TRACE(pontos);
        QFont fonte = fonteDoTeste;
        fonte.setPointSize(pontos);
        QApplication::setFont(fonte);
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->cboStatus->setCurrentIndex(6);   // "-- Todos --"
        ASSERT_EQ(f->linhas().size(), 6);
        ListaGrid* g = f->quadro()->GridEX1;
        EXPECT_EQ(g->modelo()->index(2, 4).data().toString(), QStringLiteral("9.999.999,99"));
        const QHeaderView* h = g->view()->horizontalHeader();
        const QAbstractItemView* v = g->view();
        // "Numero", "Data", "Valor", "Status" and their laid-out widths.
        for (const auto& [coluna, largura] : {std::pair{0, 1500}, {1, 1020}, {4, 1020}, {7, 1200}}) {
            EXPECT_GE(h->sectionSize(coluna), v->sizeHintForColumn(coluna)) << coluna;
            EXPECT_GE(h->sectionSize(coluna), ListaGrid::pixels(largura)) << coluna;
        }
        Forms::unload(QStringLiteral("frmOfertas"));
    }
}

TEST_F(Ofertas, DeleteActsOnTheChosenOfferByItsKeyAndOnlyForManagement)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 100, hoje.addSecs(60));
    oferta("M3.09.24.01.0002", 1, 0, 200, hoje.addSecs(120));
    oferta("M3.09.24.01.0003", 2, 0, 300, hoje.addSecs(180));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 3);
    EXPECT_TRUE(f->cmdExcluir->isEnabled());

    // Nothing chosen yet: nothing happens.
    QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Choose the second offer, then search again so that it stands elsewhere.
    QTableView* v = f->quadro()->GridEX1->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    EXPECT_EQ(f->idLembrado(), 2);
    f->quadro()->GridEX1->clicaCabecalho(4);
    f->quadro()->GridEX1->clicaCabecalho(4);   // value descending: offer 2 stays in the middle, 3 on top
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET DataPedido=") + FormatDateSQL(hoje.addSecs(10), 2) +
            QStringLiteral(" WHERE IDOferta=2"));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    mensagens::queueAnswer(vbNo);
    QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja excluir Oferta n. M3.09.24.01.0002 ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 3);
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS WHERE IDOferta=2")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 2);
    EXPECT_EQ(f->linhas().size(), 2);   // searched again
    // Once gone, a second press deletes nothing else.
    mensagens::clear();
    QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 2);

    // A user outside the management list cannot delete.
    strEmailUsuario = QStringLiteral("vendas@quorvane.com");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
    EXPECT_FALSE(f->cmdExcluir->isEnabled());
}

// ---------------------------------------------------------------------------------------------------
// The editor and its save

TEST_F(Ofertas, NewOfferIsValidatedNumberedStoredAndAnnounced)
{
    cenario();
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    bool fechou = false;
    quandoEditorPronto([&](frmOferta* o) {
        // The list's company was searched at once.
        EXPECT_EQ(o->txtInstEmpresa->text(), QStringLiteral("Alfa Ltda"));
        EXPECT_EQ(o->txtInstCidade->text(), QStringLiteral("Campinas/SP "));
        EXPECT_EQ(o->txtInstContato->text(), QStringLiteral("Carla"));
        EXPECT_EQ(o->cboContato->count(), 3);
        EXPECT_TRUE(o->txtNumero->isHidden());
        EXPECT_TRUE(o->fraHistorico->isHidden());
        EXPECT_TRUE(o->cmdFile->isHidden());
        EXPECT_EQ(o->lblCriador->text(), QStringLiteral("VENDAS"));
        EXPECT_FALSE(o->txtValorOferta->isEnabled());
        EXPECT_TRUE(o->cmdSalvar->isDefault());

        // The checks, in order.
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Identifique o responsável pela Oferta !!!"));
        o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
        o->cboStatus->setCurrentIndex(soEmAnalise);
        EXPECT_TRUE(o->txtValorOferta->isEnabled());
        EXPECT_FALSE(o->txtValorNegociado->isEnabled());
        o->cboContato->setCurrentIndex(0);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Cadastre o contato !!!"));
        o->cboContato->setCurrentIndex(2);
        o->txtValorOferta->setText(QStringLiteral("0,00"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Cadastre o valor da oferta !!!"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 0);
        EXPECT_TRUE(o->isVisible());

        o->txtValorOferta->setText(QStringLiteral("20.000,00"));
        o->txtProjeto->setText(QStringLiteral(" Projeto d'Água +1 "));
        o->txtObs->setPlainText(QStringLiteral("50% 'à vista'"));
        o->txtNumeroSO->setText(QStringLiteral("SO'7"));
        o->cboProduto->setCurrentIndex(o->cboProduto->findData(4));
        o->cboFilial->setCurrentIndex(o->cboFilial->findData(3));
        o->cboEnvio->setCurrentIndex(meEmail);
        o->cboTipo->setCurrentIndex(moOrcamento);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        fechou = !o->isVisible();
    });
    QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Os dados foram gravados com sucesso.\r\rATENÇÃO: Não envie esta oferta ao destinatário sem aprovação da gerência !!!"));
    EXPECT_EQ(mensagens::last().style & 0xF0, vbCritical);

    const QDate hoje = QDate::currentDate();
    const QString numero = QStringLiteral("M3.09.") + rt::Format(double(hoje.year() - 2000), u"00") + QStringLiteral(".") +
                           rt::Format(double(hoje.month()), u"00") + QStringLiteral(".0001");
    auto rs = dbs.business().openRecordset(
        QStringLiteral("SELECT NumOferta, TipoOferta, IDEmpresa, RamoAtividade, Estado, NomeProjeto, ValorOferta, TipoEnvio, "
                       "IDAutor, Status, ValorNegociado, Observacao, NumeroSO, Filial, TipoProduto, ID_Pessoa_Contato, "
                       "IDCriadaPor, DataEmissao, DataUpdate FROM QVR_OFERTAS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).value().toString(), numero);
    EXPECT_EQ(rs->field(1).toLong(), moOrcamento);
    EXPECT_EQ(rs->field(2).toLong(), 1);
    EXPECT_EQ(rs->field(3).toLong(), 9);
    EXPECT_EQ(rs->field(4).value().toString(), QStringLiteral("SP"));
    EXPECT_EQ(rs->field(5).value().toString(), QString::fromUtf8("Projeto dÁgua 1"));
    EXPECT_DOUBLE_EQ(rs->field(6).toDouble(), 20000.0);
    EXPECT_EQ(rs->field(7).toLong(), meEmail);
    EXPECT_EQ(rs->field(8).toLong(), 2);
    EXPECT_EQ(rs->field(9).toLong(), soEmAnalise);
    EXPECT_DOUBLE_EQ(rs->field(10).toDouble(), 0.0);
    EXPECT_EQ(rs->field(11).value().toString(), QString::fromUtf8("50 à vista"));
    EXPECT_EQ(rs->field(12).value().toString(), QStringLiteral("SO'7"));
    EXPECT_EQ(rs->field(13).toLong(), 3);
    EXPECT_EQ(rs->field(14).toLong(), 4);
    EXPECT_EQ(rs->field(15).toLong(), 2);   // Bruno, the third entry
    EXPECT_EQ(rs->field(16).toLong(), 1);
    EXPECT_EQ(rs->field(17).toDateTime().date(), hoje);
    EXPECT_EQ(rs->field(18).toDateTime().date(), hoje);
    rs->close();
    EXPECT_EQ(emails(), (QStringList{QStringLiteral("prod@quorvane.com; outro@quorvane.com; sul@quorvane.com; gerente@grupo.com | "
                                                    "Gerada oferta ") + numero + QStringLiteral(" - Alfa Ltda")}));
    // The list searches again when it is the active window again.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->linhas().size() == 1; }, 2000));

    // A company without a company chosen cannot be saved.
    Forms::unload(QStringLiteral("frmOfertas"));
    f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    quandoEditorPronto([&](frmOferta* o) {
        EXPECT_TRUE(o->cmdBusca->isDefault());
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Cadastre a empresa !!!"));
        // Digits in the company box are the company's id.
        o->txtInstEmpresa->setText(QStringLiteral("2"));
        QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
        EXPECT_EQ(o->txtInstEmpresa->text(), QStringLiteral("Beta SA"));
        EXPECT_EQ(o->cboContato->count(), 2);
        EXPECT_TRUE(o->cmdSalvar->isDefault());
        o->cboAutor->setCurrentIndex(0);
        o->cboStatus->setCurrentIndex(soFechada);
        o->txtValorOferta->setText(QStringLiteral("100"));
        o->txtValorNegociado->clear();
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    // The single contact was chosen by itself; an empty negotiated value took the offered one.
    EXPECT_EQ(conta(QStringLiteral("SELECT ID_Pessoa_Contato FROM QVR_OFERTAS WHERE IDEmpresa=2")), 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT ValorNegociado FROM QVR_OFERTAS WHERE IDEmpresa=2")).toDouble(), 100.0);
    EXPECT_TRUE(texto(QStringLiteral("SELECT NumOferta FROM QVR_OFERTAS WHERE IDEmpresa=2")).endsWith(QStringLiteral(".0002")));
}

// A new offer has no responsible before its user chooses one: choosing any author, the first of the
// list or another, is no delegation. No "Oferta delegada para" comment, no delegation notice.
TEST_F(Ofertas, ANewOfferNeverProducesADelegationWhoeverIsItsResponsible)
{
    cenario();
    executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES (3, 'BIA', 'bia@quorvane.com', 1)"));
    const QStringList autores{QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("VENDAS")};
    for (const QString& autor : autores) {
        SCOPED_TRACE(autor.toStdString());
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        bool fechou = false;
        quandoEditorPronto([&](frmOferta* o) {
            // Nobody is chosen by the list itself.
            EXPECT_EQ(o->cboAutor->currentIndex(), -1);
            EXPECT_EQ(o->cboAutor->count(), 3);
            o->cboAutor->setCurrentIndex(o->cboAutor->findText(autor));
            o->cboStatus->setCurrentIndex(soEmAnalise);
            o->cboContato->setCurrentIndex(1);
            o->cboProduto->setCurrentIndex(o->cboProduto->findData(4));
            o->txtValorOferta->setText(QStringLiteral("100,00"));
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            fechou = !o->isVisible();
        });
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        EXPECT_TRUE(fechou);
        Forms::unload(QStringLiteral("frmOfertas"));
        EXPECT_EQ(texto(QStringLiteral("SELECT AUT_Nome FROM QVR_AUTORES, QVR_OFERTAS WHERE QVR_AUTORES.IDAutor=QVR_OFERTAS.IDAutor "
                                       "ORDER BY IDOferta DESC")),
                  autor);
        const QStringList m = emails();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].contains(QStringLiteral("| Gerada oferta "))) << m[0].toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), 0);
}

// An offer is stored only for a company that exists as it is stored, and with the company's contacts read
// whole: a typed number that names no company ("4711"), a company another workstation deleted after
// "Busca", and a contact list that could not be read are each refused with a message, the editor open
// and nothing stored or announced; the offer beside them stays as it was. Read whole, the offer is stored
// with the contact chosen.
TEST_F(Ofertas, AnOfferNeedsACompanyThatExistsAndItsContactsReadWhole)
{
    cenario();
    oferta("M3.09.24.01.0001", 2, 0, 10, D(2023, 5, 6, 7, 8));
    const QString vizinha = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS"));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QStringList recusas;
    bool fechou = false;
    quandoEditorPronto([&](frmOferta* o) {
        const auto preenche = [&] {
            o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
            o->cboStatus->setCurrentIndex(soEmAnalise);
            o->txtValorOferta->setText(QStringLiteral("5.000,00"));
        };
        const auto salvaRecusada = [&](const char* caso) {
            mensagens::clear();
            mensagens::setScripted(true);
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(o->isVisible()) << caso;
            EXPECT_EQ(mensagens::shown().size(), 1) << caso;
            recusas << mensagens::last().prompt;
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS")), vizinha) << caso;
            EXPECT_TRUE(emails().isEmpty()) << caso;
        };
        // A number that names no company.
        o->txtInstEmpresa->setText(QStringLiteral("4711"));
        QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
        preenche();
        salvaRecusada("typed number");
        // A company found, then deleted by another workstation before the save.
        o->txtInstEmpresa->setText(QStringLiteral("2"));
        QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
        ASSERT_EQ(o->txtInstEmpresa->text(), QStringLiteral("Beta SA"));
        preenche();
        {
            db::Connection outraEstacao;
            ASSERT_TRUE(outraEstacao.open(dbs.connectionString(QStringLiteral("business"))));
            ASSERT_TRUE(outraEstacao.execute(QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=2")));
        }
        salvaRecusada("deleted meanwhile");
        // A company whose contacts could not be read.
        o->txtInstEmpresa->setText(QStringLiteral("1"));
        {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("IDCONTATO, CONT_NOME, CONT_CARGO"),
                                          {QStringLiteral("QVR_CONTATOS")});
            QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(o->txtInstEmpresa->text(), QStringLiteral("Alfa Ltda"));
        EXPECT_EQ(o->cboContato->count(), 1);
        preenche();
        salvaRecusada("contacts not read");
        // "Busca" again reads them: the contact rule applies, and the offer is stored with its contact.
        o->txtInstEmpresa->setText(QStringLiteral("1"));
        QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
        ASSERT_EQ(o->cboContato->count(), 3);
        preenche();
        mensagens::clear();
        mensagens::setScripted(true);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Cadastre o contato !!!"));
        o->cboContato->setCurrentIndex(2);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        fechou = !o->isVisible();
    });
    QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(recusas, (QStringList{QString::fromUtf8("A empresa 4711 não está cadastrada: a oferta não foi gravada."),
                                    QString::fromUtf8("A empresa 2 não está cadastrada: a oferta não foi gravada."),
                                    QString::fromUtf8("Não foi possível ler os contatos da empresa no banco de dados: a "
                                                      "oferta não foi gravada. Use \"Busca\" para ler a empresa de novo.")}));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT ID_Pessoa_Contato FROM QVR_OFERTAS WHERE IDEmpresa=1")), 2);
}

// What the editor could not read never goes into an offer or its notices: the company's boxes (read by
// the list opening a stored offer, or by the search a new offer runs at once), the product and branch
// lists of the editor, the list's copies of them that give the notices their recipients. The save
// refuses, says so, and nothing is stored or queued; the offers stay as they were.
TEST_F(Ofertas, WhatTheEditorCouldNotReadNeverGoesIntoAnOfferOrItsNotices)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 4000, SoData(rt::Now()).addSecs(60), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
    const QString ofertas = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS"));
    const struct {
        const char* caso;
        bool guardada;        // a stored offer opened from the list, else a new one of company 1
        bool naLista;         // the read fails as the list opens, else as the editor opens
        const char* trecho;   // the statement whose read fails
        const char* tabela;
        const char* leitura;  // what the refusal names
    } casos[] = {
        {"the company's boxes of a stored offer", true, false, "SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA=", "QVR_EMPRESAS", "a empresa da oferta"},
        {"the company's boxes of a new offer", false, false, "SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA=", "QVR_EMPRESAS", "a empresa da oferta"},
        {"the editor's product list", false, false, "FROM QVR_TIPO_PRODUTOS", "QVR_TIPO_PRODUTOS", "os tipos de produto"},
        {"the editor's branch list", true, false, "FROM QVR_FILIAIS", "QVR_FILIAIS", "as filiais"},
        {"the editor's responsible list", false, false, "QVR_AUTORES", "QVR_AUTORES", "a lista de responsáveis"},
        {"the list's product types", false, true, "FROM QVR_TIPO_PRODUTOS", "QVR_TIPO_PRODUTOS", "os tipos de produto"},
        // (a list whose copies could not be read lists no stored offer to open)
        {"the list's branches", false, true, "FROM QVR_FILIAIS", "QVR_FILIAIS", "as filiais"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens::clear();
        std::optional<LeituraNegada> naLista;
        if (c.naLista)
            naLista.emplace(dbs.business(), QStringList{QLatin1String(c.tabela)});
        auto* f = listaBuscada(c.guardada ? 0 : 1);
        naLista.reset();
        std::optional<LeituraNegadaNoComando> noEditor;
        if (!c.naLista)
            noEditor.emplace(dbs.business(), QLatin1String(c.trecho), QStringList{QLatin1String(c.tabela)});
        bool aberto = false;
        quandoEditorPronto([&](frmOferta* o) {
            aberto = true;
            if (noEditor)
                EXPECT_TRUE(noEditor->recusou());
            noEditor.reset();
            // Sent: the notice would go.
            o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
            o->cboStatus->setCurrentIndex(soEmAnalise);
            o->txtValorOferta->setText(QStringLiteral("5.000,00"));
            if (o->cboContato->count() > 1)
                o->cboContato->setCurrentIndex(1);
            mensagens::clear();
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(o->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler ") + QString::fromUtf8(c.leitura)
                                                    + QString::fromUtf8(" do banco de dados.\rNada foi gravado."));
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS")), ofertas);
            EXPECT_TRUE(emails().isEmpty());
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), 0);
        });
        if (c.guardada)
            emit f->quadro()->duploClique(0);
        else
            QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        EXPECT_TRUE(aberto);
        Forms::unload(QStringLiteral("frmOfertas"));
    }
    // The company's boxes read again by "Busca": the offer goes, its notice naming the client and its city.
    auto* f = listaBuscada();
    LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA="), {QStringLiteral("QVR_EMPRESAS")});
    bool fechou = false;
    quandoEditorPronto([&](frmOferta* o) {
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(o->txtInstEmpresa->text(), QString());
        o->txtInstEmpresa->setText(QStringLiteral("1"));
        QTest::mouseClick(o->cmdBusca, Qt::LeftButton);
        EXPECT_EQ(o->txtInstEmpresa->text(), QStringLiteral("Alfa Ltda"));
        o->cboStatus->setCurrentIndex(soEmAnalise);
        o->cboContato->setCurrentIndex(1);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        fechou = !o->isVisible();
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(fechou) << mensagensMostradas().join(u'\n').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT Status FROM QVR_OFERTAS")), soEmAnalise);
    const QString aviso = texto(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Gerada%'"));
    EXPECT_TRUE(aviso.contains(QStringLiteral("Cliente    : Alfa Ltda"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Cidade     : Campinas/SP"))) << aviso.toStdString();
}

// The offer's history read for its notice could not be read: the notice would go without it, so the
// offer is not stored and the user is told; a save that sends no notice goes.
TEST_F(Ofertas, AHistoryThatCouldNotBeReadGoesIntoNoNotice)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 4000, SoData(rt::Now()).addSecs(60), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
    ASSERT_TRUE(IncluiComentario(kTabelaOfertas, 1, QStringLiteral("primeiro contato")));
    const QString ofertas = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS"));
    auto* f = listaBuscada();
    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        o->cboStatus->setCurrentIndex(soEmAnalise);
        o->cboContato->setCurrentIndex(1);
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("FROM QVR_COMENTARIOS"), {QStringLiteral("QVR_COMENTARIOS")});
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(o->isVisible());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A oferta não foi gravada.\ro histórico da oferta não pôde ser lido"));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS")), ofertas);
        EXPECT_TRUE(emails().isEmpty());
        // Read again, the offer goes with its notice and its history.
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT Status FROM QVR_OFERTAS")), soEmAnalise);
    EXPECT_TRUE(texto(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Gerada%'")).contains(QStringLiteral("primeiro contato")));
}

// The company could not be read as the offer is stored: nothing is stored, and the user is told.
TEST_F(Ofertas, ACompanyThatCouldNotBeReadAtTheSaveStoresNoOffer)
{
    cenario();
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    quandoEditorPronto([&](frmOferta* o) {
        o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
        o->cboContato->setCurrentIndex(1);
        mensagens::clear();
        mensagens::setScripted(true);
        {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE IDEMPRESA=1"),
                                          {QStringLiteral("QVR_EMPRESAS")});
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(o->isVisible());
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a empresa da oferta no banco de dados: a oferta não foi gravada."));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 0);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS WHERE IDEmpresa=1")), 1);
}

// What the new offer's save reads of its company and its number, each read failed alone: the user is
// told, the editor stays open with what was typed and nothing is stored; the next save stores it once.
TEST_F(Ofertas, ANewOfferWhoseCompanyOrNumberCouldNotBeReadKeepsTheEditorOpen)
{
    struct Caso {
        const char* trecho;
        const char* tabela;
        QString aviso;
    };
    const Caso casos[] = {
        {"SELECT EMP_ESTADO FROM QVR_EMPRESAS", "QVR_EMPRESAS",
         QString::fromUtf8("Não foi possível ler o estado e o ramo de atividade da empresa no banco de dados: a oferta não foi gravada.")},
        {"SELECT NumOferta FROM QVR_NUMEROS_OFERTAS", "QVR_NUMEROS_OFERTAS",
         QString::fromUtf8("Erro na numeração da proposta.") + QChar(13) + QStringLiteral("Tente novamente.")},
    };
    cenario();
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        quandoEditorPronto([&](frmOferta* o) {
            o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
            o->cboContato->setCurrentIndex(1);
            o->txtProjeto->setText(QStringLiteral("Projeto digitado"));
            mensagens::clear();
            mensagens::setScripted(true);
            {
                LeituraNegadaNoComando negada(dbs.business(), QString::fromUtf8(c.trecho), {QString::fromUtf8(c.tabela)});
                QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
                EXPECT_TRUE(negada.recusou());
            }
            EXPECT_TRUE(o->isVisible());
            EXPECT_EQ(o->txtProjeto->text(), QStringLiteral("Projeto digitado"));
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, c.aviso);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_OFERTAS")), 0);
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            EXPECT_FALSE(o->isVisible());
        });
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS WHERE IDEmpresa=1")), 1);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_OFERTAS")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NUMEROS_OFERTAS")));
    }
}

// A new offer the database refuses to store: the user is told, the editor stays open with what was
// typed, nothing is recorded or announced; the next save stores it once.
TEST_F(Ofertas, ANewOfferTheDatabaseRefusesKeepsTheEditorOpenWithWhatWasTyped)
{
    cenario();
    oferta("M3.09.24.01.0001", 2, 0, 10, D(2023, 5, 6, 7, 8));
    const QString vizinha = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS"));
    // An insert the database refuses from now on (an SQLite trigger on the file).
    const auto noArquivo = [&](const char* sql) {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    };
    noArquivo("CREATE TRIGGER recusa BEFORE INSERT ON QVR_OFERTAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(1));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    bool abertoAposRecusa = false, fechou = false;
    quandoEditorPronto([&](frmOferta* o) {
        o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
        o->cboStatus->setCurrentIndex(soEmAnalise);
        o->cboContato->setCurrentIndex(1);
        o->txtValorOferta->setText(QStringLiteral("5.000,00"));
        o->txtProjeto->setText(QStringLiteral("Projeto novo"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        abertoAposRecusa = o->isVisible();
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
        EXPECT_EQ(o->txtProjeto->text(), QStringLiteral("Projeto novo"));
        EXPECT_EQ(o->cboAutor->currentText(), QStringLiteral("ANA"));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS")), vizinha);
        EXPECT_TRUE(emails().isEmpty());
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmOferta.cmdSalvar - Erro: "))) << logDoDia().toStdString();

        noArquivo("DROP TRIGGER recusa");
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        fechou = !o->isVisible();
    });
    QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    EXPECT_TRUE(abertoAposRecusa);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS WHERE IDEmpresa=1 AND NomeProjeto='Projeto novo' AND IDAutor=2")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 2);
}

// A comment (the "+" button, and the note "&Arquivo" adds the same way) goes to the offer only while
// it is stored: an offer another workstation deleted meanwhile gets none, and the user is told; the
// other offer's comments stay.
TEST_F(Ofertas, ACommentForAnOfferDeletedMeanwhileIsToldAndNotStored)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 4000, hoje.addSecs(60), D(2000, 6, 1), D(1900, 1, 1), 1, 3, 4);
    // Offers beyond 32767 show their history.
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET IDOferta=40000"));
    const long long id = 40000;
    EXPECT_TRUE(IncluiComentario(kTabelaOfertas, 99, QStringLiteral("da vizinha")));

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);
    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        // A pasted comment is held to what its column keeps.
        o->txtComentario->insertPlainText(QString(4100, u'y'));
        EXPECT_EQ(Texto(o->txtComentario).size(), 4000);
        // Still stored: the comment goes.
        DefineTexto(o->txtComentario, QStringLiteral("ligar amanhã"));
        o->cmdIncluiComentario_Click();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS WHERE IDTABELA=%1").arg(id)), 1);
        // Deleted by another workstation: nothing, and said.
        executa(QStringLiteral("DELETE FROM QVR_OFERTAS WHERE IDOferta=%1").arg(id));
        mensagens::clear();
        DefineTexto(o->txtComentario, QStringLiteral("enviar proposta"));
        o->cmdIncluiComentario_Click();
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Esta oferta foi excluída por outro usuário: o comentário não foi gravado."));
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS WHERE IDTABELA=%1").arg(id)), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS WHERE IDTABELA=99 AND TEXTO='da vizinha'")), 1);
}

TEST_F(Ofertas, StoredOfferOpensSavesDelegatesAndKeepsInputWhenTheSaveFails)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 4000, hoje.addSecs(60), D(2000, 6, 1), D(1900, 1, 1), 1, 3, 4);
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2"));
    // Offers beyond 32767 show their history.
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET IDOferta=40000"));
    EXPECT_TRUE(IncluiComentario(kTabelaOfertas, 40000, QStringLiteral("primeiro contato")));

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);

    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        EXPECT_FALSE(o->txtNumero->isHidden());
        EXPECT_EQ(o->txtNumero->text(), QStringLiteral("M3.09.24.01.0001"));
        EXPECT_EQ(o->txtDataEmissao->text(), QStringLiteral("-x-x-"));
        EXPECT_EQ(o->txtValorNegociado->text(), QStringLiteral("-x-x-"));
        EXPECT_EQ(o->txtValorOferta->text(), QStringLiteral("4.000,00"));
        EXPECT_EQ(o->cboAutor->currentText(), QStringLiteral("VENDAS"));
        EXPECT_EQ(o->cboContato->currentText(), QStringLiteral("Bruno (TI)"));
        EXPECT_EQ(o->cboFilial->currentText(), QStringLiteral("Sul"));
        EXPECT_FALSE(o->fraHistorico->isHidden());
        EXPECT_TRUE(o->txtSolucao->toPlainText().contains(QStringLiteral("primeiro contato")));
        EXPECT_FALSE(o->cmdFile->isHidden());
        EXPECT_FALSE(o->cmdWord->isEnabled());
        EXPECT_EQ(o->statusAbertura(), 0);
        EXPECT_EQ(o->responsavelAbertura(), 1);
        // The number box shows the number without points while it has the focus.
        o->txtNumero->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(o->txtNumero->text(), QStringLiteral("M30924010001"));
        o->txtProjeto->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(o->txtNumero->text(), QStringLiteral("M3.09.24.01.0001"));

        // Delegate and send; the statement fails: the user is told, nothing is recorded, the editor stays.
        o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
        o->cboStatus->setCurrentIndex(soEmAnalise);
        const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
        ExecutaNoArquivo(arquivo, QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_OFERTAS BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(o->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmOferta.cmdSalvar - Erro: "))) << logDoDia().toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), 1);
        EXPECT_TRUE(emails().isEmpty());
        EXPECT_EQ(o->cboAutor->currentText(), QStringLiteral("ANA"));

        ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    QTest::mouseClick(f->quadro()->GridEX1->view()->viewport(), Qt::LeftButton);
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT IDAutor FROM QVR_OFERTAS")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT Status FROM QVR_OFERTAS")), soEmAnalise);
    EXPECT_EQ(texto(QStringLiteral("SELECT TEXTO FROM QVR_COMENTARIOS WHERE IDTABELA=40000 ORDER BY IDCOMENTARIO DESC")),
              QStringLiteral("Oferta delegada para ANA"));
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT DataEmissao, DataUpdate, DataPedido FROM QVR_OFERTAS"));
    EXPECT_EQ(rs->field(0).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(rs->field(1).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(rs->field(2).toDateTime(), hoje.addSecs(60));
    rs->close();
    const QStringList m = emails();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringLiteral("ana@quorvane.com | Delegada oferta M3.09.24.01.0001 - Alfa Ltda"));
    EXPECT_EQ(m[1], QStringLiteral("prod@quorvane.com; outro@quorvane.com; sul@quorvane.com; gerente@grupo.com | "
                                   "Gerada oferta M3.09.24.01.0001 - Alfa Ltda"));
    EXPECT_TRUE(texto(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Gerada%'"))
                    .contains(QStringLiteral("Oferta delegada para ANA")));
    // No approval warning below 20000.
    EXPECT_FALSE(mensagensMostradas().join(u'\n').contains(QStringLiteral("ATENÇÃO")));
}

// A name typed into the company box and saved without "Busca" leaves the offer with its company: its
// notices name that company, not the text left in the box.
TEST_F(Ofertas, NoticesNameTheOffersCompanyNotTextLeftInTheCompanyBox)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 4000, SoData(rt::Now()).addSecs(60), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2"));
    auto* f = listaBuscada();
    ASSERT_EQ(f->linhas().size(), 1);
    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        o->cboStatus->setCurrentIndex(soEmAnalise);
        o->txtInstEmpresa->setText(QStringLiteral("Beta"));
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT IDEmpresa FROM QVR_OFERTAS")), 1);
    EXPECT_EQ(emails(), QStringList{QStringLiteral("prod@quorvane.com; outro@quorvane.com; sul@quorvane.com; gerente@grupo.com | "
                                                   "Gerada oferta M3.09.24.01.0001 - Alfa Ltda")});
    EXPECT_TRUE(texto(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS"))
                    .contains(QStringLiteral("Cliente    : Alfa LtdavbCrLf")));
}

// An offer another workstation deleted while the editor had it open: the save re-creates nothing,
// records no delegation and queues no notice; the user is told and the editor keeps what was typed.
TEST_F(Ofertas, AnOfferDeletedMeanwhileGetsNothingWrittenAndTheEditorKeepsWhatWasTyped)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 4000, D(2023, 5, 6, 7, 8), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
    oferta("M3.09.24.01.0002", 2, 0, 10, D(2023, 5, 6, 7, 8));
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2 WHERE NumOferta='M3.09.24.01.0001'"));
    const QString vizinha = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS WHERE NumOferta LIKE '%0002'"));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->txtNumero->setText(QStringLiteral("M3.09.24.01.0001"));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);
    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        executa(QStringLiteral("DELETE FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0001'"));
        o->txtProjeto->setText(QStringLiteral("Projeto novo"));
        o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
        o->cboStatus->setCurrentIndex(soEmAnalise);
        mensagens::clear();
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        aberto = o->isVisible();
        EXPECT_EQ(o->txtProjeto->text(), QStringLiteral("Projeto novo"));
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(mensagensMostradas(), QStringList{QString::fromUtf8("Esta oferta foi excluída por outro usuário: nada foi gravado.")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_OFERTAS")), 1);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS")), vizinha);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), 0);
    EXPECT_TRUE(emails().isEmpty());
}

// An offer opened from the list shows its observations as stored (CR LF, LF, a non-breaking space, a
// tab) and a save that changes nothing keeps them; the other offer is left alone.
TEST_F(Ofertas, AnOfferOpenedFromTheListKeepsItsObservationsOnAnUntouchedSave)
{
    cenario();
    const QDateTime hoje = SoData(QDateTime::currentDateTime());
    oferta("M3.09.24.01.0001", 1, 0, 4000, hoje.addSecs(60));
    oferta("M3.09.24.01.0002", 1, 0, 5000, hoje.addSecs(120));
    const QString obs = QString::fromUtf8("Visita em 10/06\r\nmedidor\u00a0A\tok\nfim");
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET Observacao=") + SqlQuote(obs) + QStringLiteral(" WHERE NumOferta='M3.09.24.01.0001'"));
    const QString vizinha = QStringLiteral(" FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0002'");

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 2);
    int linha = 0;
    while (linha < f->linhas().size() && f->linhas().at(linha).NumOferta != QStringLiteral("M3.09.24.01.0001"))
        ++linha;
    ASSERT_LT(linha, 2);

    QString mostrado;
    quandoEditorPronto([&](frmOferta* o) {
        mostrado = Texto(o->txtObs);
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
    });
    mensagens::clear();
    emit f->quadro()->duploClique(linha);
    EXPECT_EQ(mostrado, obs);
    // Everything was read and nothing was delegated: nothing to tell.
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagensMostradas().join(u'|').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT Observacao FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0001'")), obs);
    EXPECT_EQ(texto(QStringLiteral("SELECT Observacao") + vizinha), QStringLiteral("obs"));
    EXPECT_EQ(conta(QStringLiteral("SELECT ValorOferta") + vizinha), 5000);
    EXPECT_EQ(conta(QStringLiteral("SELECT IDAutor") + vizinha), 1);
}

// A stored offer opened from the list and saved with one field changed: that field's column holds what
// the user gave, every other column of the offer is as stored, and the other offer is left alone.
// Saved untouched, the offer takes the company's current line of business and state.
TEST_F(Ofertas, AStoredOffersSaveWritesTheFieldItsUserChangedAndNothingElse)
{
    cenario();
    const QStringList colunas = {"TipoOferta", "IDEmpresa", "RamoAtividade", "Estado", "NomeProjeto", "DataPedido",
                                 "DataEmissao", "ValorOferta", "TipoEnvio", "IDAutor", "Status", "DataUpdate", "ValorNegociado",
                                 "Observacao", "NumeroSO", "Filial", "TipoProduto", "ID_Pessoa_Contato", "IDCriadaPor"};
    const auto linha = [&](const QString& numero) {
        QMap<QString, QString> r;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                                               + QStringLiteral(" FROM QVR_OFERTAS WHERE NumOferta=") + SqlQuote(numero));
        for (int i = 0; !rs->eof() && i < colunas.size(); ++i)
            r.insert(colunas[i], rs->field(i).isNull() ? QStringLiteral("<Null>") : rs->field(i).value().toString());
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void(frmOferta*)> muda;
        QMap<QString, QString> esperado;   // the columns the save changes, as read back
    };
    const QString obs = QStringLiteral("Visita\r\nmedidor\u00a0A\tok");
    const QList<Caso> casos = {
        {"project", [](frmOferta* o) { o->txtProjeto->setText(QStringLiteral("Projeto novo")); }, {{"NomeProjeto", "Projeto novo"}}},
        {"request date", [](frmOferta* o) { o->txtDataPedido->setText(QStringLiteral("02/01/2024 10:30")); },
         {{"DataPedido", "2024-01-02T10:30:00.000Z"}}},
        {"amount", [](frmOferta* o) { o->txtValorOferta->setText(QStringLiteral("4.321,50")); }, {{"ValorOferta", "4321.5"}}},
        {"sending", [](frmOferta* o) { o->cboEnvio->setCurrentIndex(meCorreio); }, {{"TipoEnvio", "3"}}},
        {"branch", [](frmOferta* o) { o->cboFilial->setCurrentIndex(o->cboFilial->findData(7)); }, {{"Filial", "7"}}},
        {"product", [](frmOferta* o) { o->cboProduto->setCurrentIndex(o->cboProduto->findData(5)); }, {{"TipoProduto", "5"}}},
        {"contact", [](frmOferta* o) { o->cboContato->setCurrentIndex(o->cboContato->findText(QStringLiteral("Carla (Compras)"))); },
         {{"ID_Pessoa_Contato", "1"}}},
        {"sales order", [](frmOferta* o) { o->txtNumeroSO->setText(QStringLiteral("SO-9")); }, {{"NumeroSO", "SO-9"}}},
        {"notes", [&](frmOferta* o) { DefineTexto(o->txtObs, obs); }, {{"Observacao", obs}}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString numero = QStringLiteral("M3.09.24.01.%1").arg(++n * 2, 4, 10, QLatin1Char('0'));
        const QString vizinha = QStringLiteral("M3.09.24.01.%1").arg(n * 2 + 1, 4, 10, QLatin1Char('0'));
        oferta(numero, 1, soNaoEnviada, 4000, D(2023, 5, 6, 7, 8), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
        oferta(vizinha, 1, soNaoEnviada, 5000, D(2023, 5, 6, 7, 8), D(1900, 1, 1), D(1900, 1, 1), 1, 3, 4);
        executa(QStringLiteral("UPDATE QVR_OFERTAS SET RamoAtividade=9, ID_Pessoa_Contato=2"));
        const auto antes = linha(numero);
        const auto vizinhaAntes = linha(vizinha);
        auto* f = listaPorNumero(numero);
        ASSERT_EQ(f->linhas().size(), 1);
        bool salvou = false;
        quandoEditorPronto([&](frmOferta* o) {
            c.muda(o);
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            salvou = !o->isVisible();
        });
        emit f->quadro()->duploClique(0);
        EXPECT_TRUE(salvou);
        auto depois = antes;
        for (auto it = c.esperado.cbegin(); it != c.esperado.cend(); ++it)
            depois[it.key()] = it.value();
        EXPECT_EQ(linha(numero), depois);
        EXPECT_EQ(linha(vizinha), vizinhaAntes);
        Forms::unload(QStringLiteral("frmOferta"));
        Forms::unload(QStringLiteral("frmOfertas"));
    }

    // Closed with a negotiated value: the status, the value and the dates of sending and update.
    // Untouched, on an offer whose company changed its line of business and state since: both copied.
    oferta("M3.09.24.01.0900", 1, soNaoEnviada, 4000, D(2023, 5, 6, 7, 8));
    oferta("M3.09.24.01.0901", 1, soNaoEnviada, 5000, D(2023, 5, 6, 7, 8));
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET RamoAtividade=2, Estado='MG', ID_Pessoa_Contato=2 WHERE NumOferta LIKE '%.090_'"));
    const auto vizinhaAntes = linha(QStringLiteral("M3.09.24.01.0901"));
    for (int fechada : {1, 0}) {
        auto* f = listaPorNumero(QStringLiteral("M3.09.24.01.0900"));
        ASSERT_EQ(f->linhas().size(), 1);
        quandoEditorPronto([&](frmOferta* o) {
            if (fechada) {
                o->cboStatus->setCurrentIndex(soFechada);
                o->txtValorNegociado->setText(QStringLiteral("3.750,00"));
            }
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        });
        emit f->quadro()->duploClique(0);
        Forms::unload(QStringLiteral("frmOferta"));
        Forms::unload(QStringLiteral("frmOfertas"));
        if (fechada) {
            const auto l = linha(QStringLiteral("M3.09.24.01.0900"));
            EXPECT_EQ(l["Status"], QString::number(soFechada));
            EXPECT_EQ(l["ValorNegociado"], QStringLiteral("3750"));
            EXPECT_EQ(QDateTime::fromString(l["DataEmissao"], Qt::ISODateWithMs).date(), QDate::currentDate());
            EXPECT_EQ(QDateTime::fromString(l["DataUpdate"], Qt::ISODateWithMs).date(), QDate::currentDate());
            executa(QStringLiteral("UPDATE QVR_OFERTAS SET RamoAtividade=2, Estado='MG' WHERE NumOferta='M3.09.24.01.0900'"));
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT RamoAtividade FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0900'")), 9);
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM QVR_OFERTAS WHERE NumOferta='M3.09.24.01.0900'")), QStringLiteral("SP"));
    EXPECT_EQ(linha(QStringLiteral("M3.09.24.01.0901")), vizinhaAntes);
}

// Another workstation changes the offer while its editor is open. The responsible the save keeps (the
// one chosen, else the one stored now) must be a user the editor could still offer: deactivated,
// deleted or replaced by one no longer active, the save is refused and told, and nothing is written.
// An offer the other workstation sent meanwhile is stamped updated, as every save of a sent offer is.
TEST_F(Ofertas, AStoredOffersSaveOverAnotherWorkstationsChange)
{
    cenario();
    executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES (3, 'BIA', 'bia@quorvane.com', 0)"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const QString recusa = QString::fromUtf8("O responsável por esta oferta foi desativado ou trocado por outro usuário: a oferta não foi gravada.");
    const auto linha = [&](const QString& numero) {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT IDAutor, Status, NumeroSO, DataUpdate FROM QVR_OFERTAS WHERE NumOferta=")
                                                    + SqlQuote(numero));
        if (rs->eof())
            return QString();
        const QDateTime atualizada = rs->field(3).value().toDateTime();
        return QStringList{rs->field(0).toString(), rs->field(1).toString(), rs->field(2).toString(),
                           atualizada.date() == QDate::currentDate() ? QStringLiteral("hoje") : atualizada.toString(Qt::ISODate)}
            .join(u'|');
    };
    struct Caso {
        const char* nome;
        const char* outra;      // on the offer "%1"
        const char* escolhido;  // the responsible the user picks; nullptr: the one shown
        bool grava;
        const char* depois;     // IDAutor|Status|NumeroSO|DataUpdate
    };
    const Caso casos[] = {
        {"the responsible deactivated", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=1 AND %1>0", nullptr, false, nullptr},
        {"the responsible deleted", "DELETE FROM QVR_AUTORES WHERE IDAutor=1 AND %1>0", nullptr, false, nullptr},
        {"handed to a user no longer active", "UPDATE QVR_OFERTAS SET IDAutor=3 WHERE IDOferta=%1", nullptr, false, nullptr},
        {"the responsible chosen deactivated", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=2 AND %1>0", "ANA", false, nullptr},
        {"the responsible replaced deactivated", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=1 AND %1>0", "ANA", true,
         "2|0|SO-9|1900-01-01T00:00:00Z"},
        {"handed to another active user", "UPDATE QVR_OFERTAS SET IDAutor=2 WHERE IDOferta=%1", nullptr, true, "2|0|SO-9|1900-01-01T00:00:00Z"},
        {"sent meanwhile", "UPDATE QVR_OFERTAS SET Status=1 WHERE IDOferta=%1", nullptr, true, "1|1|SO-9|hoje"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_AUTORES WHERE IDAutor=1"));
        executa(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_Email, AUT_STATUS) VALUES (1, 'VENDAS', 'vendas@quorvane.com', 1)"));
        executa(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1 WHERE IDAutor=2"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        const QString numero = QStringLiteral("M3.09.24.01.%1").arg(++n * 2, 4, 10, QLatin1Char('0'));
        const QString vizinha = QStringLiteral("M3.09.24.01.%1").arg(n * 2 + 1, 4, 10, QLatin1Char('0'));
        oferta(numero, 1, soNaoEnviada, 4000, D(2023, 5, 6, 7, 8));
        oferta(vizinha, 1, soNaoEnviada, 5000, D(2023, 5, 6, 7, 8));
        const long id = long(conta(QStringLiteral("SELECT IDOferta FROM QVR_OFERTAS WHERE NumOferta=") + SqlQuote(numero)));
        const QString vizinhaAntes = linha(vizinha);
        const long comentarios = long(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")));
        auto* f = listaPorNumero(numero);
        ASSERT_EQ(f->linhas().size(), 1);
        QString antes;
        bool salvou = false;
        quandoEditorPronto([&](frmOferta* o) {
            if (c.escolhido)
                o->cboAutor->setCurrentIndex(o->cboAutor->findText(QLatin1String(c.escolhido)));
            o->txtNumeroSO->setText(QStringLiteral("SO-9"));
            ASSERT_TRUE(estacao.execute(QString::fromLatin1(c.outra).arg(id)));
            antes = linha(numero);
            mensagens::clear();
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            salvou = !o->isVisible();
        });
        emit f->quadro()->duploClique(0);
        EXPECT_EQ(salvou, c.grava);
        if (c.grava) {
            EXPECT_EQ(linha(numero), QString::fromLatin1(c.depois));
        } else {
            EXPECT_EQ(mensagens::last().prompt, recusa);
            EXPECT_EQ(linha(numero), antes);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")), comentarios);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
        }
        EXPECT_EQ(linha(vizinha), vizinhaAntes);
        Forms::unload(QStringLiteral("frmOferta"));
        Forms::unload(QStringLiteral("frmOfertas"));
    }
}

// The contacts combo is filled across pumps while its rows are read. The main window's tick inside them
// (and in the editor's other loops) leaves the read its connection: the offer shows its stored contact,
// and a save that changes nothing keeps it.
TEST_F(Ofertas, TheMainWindowsTickWhileTheContactsAreReadKeepsTheOffersContact)
{
    cenario();
    oferta("M3.09.24.01.0001", 1, 0, 4000, rt::Now().addSecs(60));
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2"));
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);

    TickDoMenu tick(dbs.folder());
    QString contato;
    quandoEditorPronto([&](frmOferta* o) {
        contato = o->cboContato->currentText();
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
    });
    tick.nosLacos();
    QTest::mouseClick(f->quadro()->GridEX1->view()->viewport(), Qt::LeftButton);
    emit f->quadro()->duploClique(0);
    tick.parar();
    EXPECT_GT(tick.ticks(), 1);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(contato, QStringLiteral("Bruno (TI)"));
    EXPECT_EQ(conta(QStringLiteral("SELECT ID_Pessoa_Contato FROM QVR_OFERTAS")), 2);
}

TEST_F(Ofertas, WhatTheSaveCouldNotReadIsLeftOutOrNotQueuedAndSaid)
{
    cenario();
    const QDateTime hoje = SoData(rt::Now());
    oferta("M3.09.24.01.0001", 1, 0, 4000, hoje.addSecs(60), D(2000, 6, 1), D(1900, 1, 1), 1, 3, 4);
    oferta("M3.09.24.01.0002", 2, 0, 10, hoje.addSecs(60));
    // The offer holds another state and line of business than its company (SP, 9) holds now.
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET Estado='RJ', RamoAtividade=3, ID_Pessoa_Contato=2"));
    const QString vizinha = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS WHERE NumOferta LIKE '%0002'"));
    const QString gerada = QStringLiteral("Gerada oferta M3.09.24.01.0001 - Alfa Ltda");
    const QString delegada = QStringLiteral("ana@quorvane.com | Delegada oferta M3.09.24.01.0001 - Alfa Ltda");
    const QString todos = QStringLiteral("prod@quorvane.com; outro@quorvane.com; sul@quorvane.com; gerente@grupo.com | ") + gerada;
    struct Caso {
        const char* nome;
        QStringList naoLidos;
        const char* estado;
        long ramo;
        QStringList emails;
        const char* aviso;
    };
    const Caso casos[] = {
        {"state and line of business", {QStringLiteral("QVR_EMPRESAS.EMP_ESTADO"), QStringLiteral("QVR_EMPRESAS.EMP_RamoAtividade")},
         "RJ", 3, {delegada, todos},
         "- o estado e o ramo de atividade da empresa não puderam ser lidos e não foram copiados para a oferta;"},
        // Either one unread is told the same way; the one that was read is copied.
        {"the state", {QStringLiteral("QVR_EMPRESAS.EMP_ESTADO")}, "RJ", 9, {delegada, todos},
         "- o estado e o ramo de atividade da empresa não puderam ser lidos e não foram copiados para a oferta;"},
        {"the line of business", {QStringLiteral("QVR_EMPRESAS.EMP_RamoAtividade")}, "SP", 3, {delegada, todos},
         "- o estado e o ramo de atividade da empresa não puderam ser lidos e não foram copiados para a oferta;"},
        {"the new responsible's address", {QStringLiteral("QVR_AUTORES.AUT_Email")}, "SP", 9, {todos},
         "- o aviso de delegação não foi posto na fila: o endereço do novo responsável não pôde ser lido;"},
        {"the group manager's address", {QStringLiteral("QVR_GRUPOS.EmailGerenteGrupo")}, "SP", 9,
         {delegada, QStringLiteral("prod@quorvane.com; outro@quorvane.com; sul@quorvane.com | ") + gerada},
         "- o aviso da oferta não foi posto na fila para o gerente do grupo da empresa: o endereço dele não pôde ser lido;"},
        {"the new responsible's name, which the list shows", {QStringLiteral("QVR_AUTORES.AUT_Nome")}, "SP", 9, {delegada, todos},
         nullptr},
        {"everything read", {}, "SP", 9, {delegada, todos}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_OFERTAS SET Estado='RJ', RamoAtividade=3, IDAutor=1, Status=0 WHERE NumOferta LIKE '%0001'"));
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        mensagens::clear();
        Forms::unload(QStringLiteral("frmOfertas"));
        auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
        bool fechou = false;
        quandoEditorPronto([&](frmOferta* o) {
            o->cboAutor->setCurrentIndex(o->cboAutor->findText(QStringLiteral("ANA")));
            o->cboStatus->setCurrentIndex(soEmAnalise);
            LeituraNegada negada(dbs.business(), c.naoLidos);
            QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
            fechou = !o->isVisible();
        });
        const int linha = f->linhas().first().NumOferta.endsWith(QStringLiteral("0001")) ? 0 : 1;
        QTest::mouseClick(f->quadro()->GridEX1->view()->viewport(), Qt::LeftButton);
        emit f->quadro()->duploClique(linha);
        // The offer is stored whatever could not be read; only what could not is left out.
        EXPECT_TRUE(fechou);
        EXPECT_EQ(conta(QStringLiteral("SELECT IDAutor FROM QVR_OFERTAS WHERE NumOferta LIKE '%0001'")), 2);
        EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM QVR_OFERTAS WHERE NumOferta LIKE '%0001'")), QLatin1String(c.estado));
        EXPECT_EQ(conta(QStringLiteral("SELECT RamoAtividade FROM QVR_OFERTAS WHERE NumOferta LIKE '%0001'")), c.ramo);
        EXPECT_EQ(emails(), c.emails);
        EXPECT_EQ(texto(QStringLiteral("SELECT TEXTO FROM QVR_COMENTARIOS ORDER BY IDCOMENTARIO DESC")),
                  QStringLiteral("Oferta delegada para ANA"));
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("A oferta foi gravada, mas:\r") + QString::fromUtf8(c.aviso));
        else
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagensMostradas().join(u'|').toStdString();
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_OFERTAS WHERE NumOferta LIKE '%0002'")), vizinha);
    }
}

TEST_F(Ofertas, AHundredThousandOffersAreAllListed)
{
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (Emp_RazaoSocial, EMP_NOMEFANTASIA) VALUES ('Alfa Ltda', 'Alfa')"));
    const QDateTime hoje = SoData(rt::Now());
    dbs.business().beginTrans();
    for (int i = 1; i <= 100000; ++i)
        oferta(QStringLiteral("M3.09.24.01.%1").arg(i, 5, 10, QLatin1Char('0')), 1, 0, i, hoje.addSecs(-i * 60));
    dbs.business().commitTrans();
    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // How fast the first screen comes is measured by bench/bench_ofertas.
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    f->quadro()->GridEX1->view()->viewport()->repaint();
    EXPECT_EQ(f->linhas().size(), 100000);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Documents of an offer

namespace {

void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Answers the next file dialog of the editor with a file, or cancels it ("").
void escolheArquivo(const QString& caminho)
{
    mensagens::onNextModal(QStringLiteral("dlgArquivoOferta"), [caminho](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        if (caminho.isEmpty()) {
            fd->reject();
            return;
        }
        fd->selectFile(caminho);
        QMetaObject::invokeMethod(fd, "accept");
    });
}

} // namespace

TEST_F(Ofertas, DocumentsAreCopiedIntoTheOffersFolderOnlyWhenChosenAndNeverOverAnotherUnasked)
{
    cenario();
    mensagens::setScripted(true);
    const QString ofertas = pasta.filePath(QStringLiteral("ofertas"));
    const QString origem = pasta.filePath(QStringLiteral("meus documentos"));
    ASSERT_TRUE(QDir().mkpath(ofertas));
    ASSERT_TRUE(QDir().mkpath(origem));
    strPathOfertas = ofertas + u'\\';
    const QString pdf = origem + QStringLiteral("/Proposta O'Brien.pdf");
    gravaArquivo(pdf, "versao 1");
    const QString alvo = ofertas + QStringLiteral("/Proposta O'Brien.pdf");
    const QDateTime agora = rt::Now();
    oferta("M3.09.24.01.0001", 1, soEmAnalise, 4000, agora, agora, agora);
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2"));

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->cboStatus->setCurrentIndex(soEmAnalise);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);

    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        const auto comentarios = [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM QVR_COMENTARIOS")); };
        EXPECT_TRUE(o->cmdFile->isEnabled());

        // Cancelled: nothing copied, nothing said, nothing recorded.
        escolheArquivo(QString());
        o->cmdFile_Click();
        EXPECT_FALSE(QFile::exists(alvo));
        EXPECT_TRUE(mensagens::shown().isEmpty());
        EXPECT_EQ(comentarios(), 0);

        // A new document: copied, listed among the PDFs, recorded with its name through the quoting.
        escolheArquivo(pdf);
        o->cmdFile_Click();
        EXPECT_EQ(leArquivo(alvo), QByteArray("versao 1"));
        EXPECT_EQ(o->listaPdfs(), alvo);
        EXPECT_EQ(texto(QStringLiteral("SELECT TEXTO FROM QVR_COMENTARIOS")),
                  QStringLiteral("Enviado arquivo PROPOSTA O'BRIEN.PDF para o servidor"));
        EXPECT_TRUE(o->txtSolucao->toPlainText().contains(QStringLiteral("PROPOSTA O'BRIEN.PDF")));

        // The same name again: the user is asked; No keeps the stored document and ends as a failure.
        gravaArquivo(pdf, "versao 2");
        mensagens::queueAnswer(vbNo);
        escolheArquivo(pdf);
        o->cmdFile_Click();
        ASSERT_EQ(mensagens::shown().size(), 2);
        EXPECT_TRUE(mensagens::shown().at(0).prompt.contains(QStringLiteral("Deseja substituí-lo?")));
        EXPECT_EQ(mensagens::shown().at(1).prompt, QStringLiteral("Não foi possível enviar arquivo"));
        EXPECT_EQ(leArquivo(alvo), QByteArray("versao 1"));
        EXPECT_EQ(comentarios(), 1);
        EXPECT_EQ(o->listaPdfs(), alvo);
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmOferta.cmdFile - Erro: ")));

        // Yes replaces it.
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        escolheArquivo(pdf);
        o->cmdFile_Click();
        EXPECT_EQ(leArquivo(alvo), QByteArray("versao 2"));
        EXPECT_EQ(comentarios(), 2);
        EXPECT_EQ(o->listaPdfs(), alvo + QStringLiteral("; ") + alvo);
        EXPECT_EQ(QDir(ofertas).entryList(QDir::Files), QStringList{QStringLiteral("Proposta O'Brien.pdf")});

        // Saved with the status unchanged: the copied PDFs still announce the offer.
        QTest::mouseClick(o->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
    });
    QTest::mouseClick(f->quadro()->GridEX1->view()->viewport(), Qt::LeftButton);
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Gerada%'")), 1);
}

TEST_F(Ofertas, WordOpensTheOfferDocumentChosenInThePickerAndNothingWithoutAChoice)
{
    cenario();
    mensagens::setScripted(true);
    const QString ofertas = pasta.filePath(QStringLiteral("ofertas"));
    ASSERT_TRUE(QDir().mkpath(ofertas));
    strPathOfertas = ofertas + u'\\';
    for (const char* nome : {"M30924010001 proposta.doc", "m30924010001.Pdf", "M30924010001.txt", "OUTRA.doc",
                             ".M30924010001 oculto.doc"})
        gravaArquivo(ofertas + u'/' + QLatin1String(nome), "x");
    ASSERT_TRUE(QDir().mkpath(ofertas + QStringLiteral("/M30924010001 pasta.doc")));
    const QDateTime agora = rt::Now();
    oferta("M3.09.24.01.0001", 1, soEmAnalise, 4000, agora, agora, agora);
    executa(QStringLiteral("UPDATE QVR_OFERTAS SET ID_Pessoa_Contato=2"));

    auto* f = Forms::get<frmOfertas>(QStringLiteral("frmOfertas"));
    f->cboStatus->setCurrentIndex(soEmAnalise);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);

    // Two documents: the picker lists them; closed without a choice it opens and saves nothing.
    bool aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        auto* picker = qobject_cast<frmArquivo*>(Forms::find(QStringLiteral("frmArquivo")));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->arquivos(),
                  (QStringList{QStringLiteral("M30924010001 proposta.doc"), QStringLiteral("m30924010001.Pdf")}));
        EXPECT_EQ(picker->NumeroDeArquivos, 2);
        EXPECT_TRUE(o->cmdWord->isEnabled());

        mensagens::onNextModal(QStringLiteral("frmArquivo"), [](QDialog* d) { d->reject(); });
        o->cmdWord_Click();
        EXPECT_TRUE(o->documentoAberto().isEmpty());
        EXPECT_TRUE(o->isVisible());

        o->cboStatus->setCurrentIndex(soFechada);
        mensagens::onNextModal(QStringLiteral("frmArquivo"), [](QDialog* d) {
            auto* p = static_cast<frmArquivo*>(d);
            emit p->GridEX1->abreLinha(1);
        });
        o->cmdWord_Click();
        EXPECT_EQ(o->documentoAberto(), ofertas + QStringLiteral("/m30924010001.Pdf"));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmArquivo")));
        EXPECT_FALSE(o->isVisible());
    });
    QTest::mouseClick(f->quadro()->GridEX1->view()->viewport(), Qt::LeftButton);
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(conta(QStringLiteral("SELECT Status FROM QVR_OFERTAS")), soFechada);

    // One document: opened at once, without the picker.
    ASSERT_TRUE(QFile::remove(ofertas + QStringLiteral("/M30924010001 proposta.doc")));
    f->cboStatus->setCurrentIndex(soFechada);
    QTest::mouseClick(f->cmdBuscaOfertas, Qt::LeftButton);
    ASSERT_EQ(f->linhas().size(), 1);
    aberto = false;
    quandoEditorPronto([&](frmOferta* o) {
        aberto = true;
        o->cmdWord_Click();
        EXPECT_EQ(o->documentoAberto(), ofertas + QStringLiteral("/m30924010001.Pdf"));
        EXPECT_EQ(mensagens::pendingModals(), 0);
    });
    emit f->quadro()->duploClique(0);
    EXPECT_TRUE(aberto);
}
