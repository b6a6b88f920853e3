// The dated-parameter window: key lists by type, listing and filters, entry, edit and delete on the
// portal and on the business copy, and the analysis list window.
#include "ArquivoBanco.h"
#include "PontosTest.h"
#include "RelogioDoCarimbo.h"

#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/points/frmLogBuraco.h"
#include "portal/points/frmManutencao.h"
#include "portal/points/frmParametros.h"
#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Parametros : public PontosTest {
protected:
    // Types 0..5 and two parameters of type 1 (codes 4 and 51) and one of type 3, in `c`.
    void tipos(db::Connection& c)
    {
        const char* nomes[] = {"Geral", "Concessionária", "Contrato", "Ponto", "Gateway", "Grupo"};
        for (int i = 0; i < 6; ++i)
            executa(c, QStringLiteral("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (%1, '%2')")
                           .arg(i)
                           .arg(QString::fromUtf8(nomes[i])));
        executa(c, QStringLiteral("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO) VALUES (1, 4, 'Tolerância')"));
        executa(c, QStringLiteral("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO) VALUES (1, 51, 'Alto')"));
        executa(c, QStringLiteral("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO) VALUES (3, 2, 'Meta')"));
    }
    void executa(db::Connection& c, const QString& sql)
    {
        ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << " : " << c.errors().join(u' ').toStdString();
    }
    long parametro(db::Connection& c, int tipo, int codigo, long chave, const QString& validade, const QString& valor,
                   const QString& texto)
    {
        executa(c, QStringLiteral("INSERT INTO PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_DTValidade, PAR_Valor, PAR_Texto) "
                                  "VALUES (%1, %2, %3, '%4', %5, %6)")
                       .arg(tipo)
                       .arg(codigo)
                       .arg(chave)
                       .arg(validade, valor, texto));
        return long(c.lastInsertId());
    }
    static QStringList itens(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i) + u'=' + c->itemData(i).toString();
        return r;
    }
    static QStringList coluna(ListaGrid* g, int col)
    {
        QStringList r;
        for (int l = 0; l < g->numeroLinhas(); ++l)
            r << g->modelo()->index(l, col).data().toString();
        return r;
    }
    // The window becomes the active one coming from another window of the program.
    static void voltaParaJanela(Form* f)
    {
        auto* outra = Forms::get<frmLogBuraco>(QStringLiteral("frmLogBuraco"));
        for (Form* janela : {static_cast<Form*>(outra), f}) {
            QEvent ativacao(QEvent::WindowActivate);
            QCoreApplication::sendEvent(janela, &ativacao);
        }
        Forms::unload(QStringLiteral("frmLogBuraco"));
    }
    static void escolheTipo(frmParametros* f, int posicao)
    {
        f->cboTipoPar->setCurrentIndex(posicao);
        f->cboTipoPar_Click();
    }
};

TEST_F(Parametros, ListasDeChavesPorTipo)
{
    tipos(dbs.portal());
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, ' Luz Sul '), (3, 'Energia Norte')"));
    long gwA = 0, gwB = 0;
    const long p1 = pontoEmGateway(QStringLiteral("'GW A'"), QStringLiteral("'Loja'"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("7"), &gwA);
    const long p2 = pontoEmGateway(QStringLiteral("'GW B'"), QStringLiteral("'Fábrica'"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("7"), &gwB);
    pontoEmGateway(QStringLiteral("'GW C'"), QStringLiteral("'Alto'"), QStringLiteral("1"), QStringLiteral("300"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='Beta' WHERE CONTROLLERID=%1").arg(gwB));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='Matriz', CODIGODONO=3 WHERE SUBSTATIONID=%1").arg(p2));
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=3 WHERE CONTROLLERID=%1").arg(gwB));
    portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='150' WHERE CONTROLLERNAME='GW C'"));
    portal(QStringLiteral("INSERT INTO Contratos_FornEnergia (SUBSTATIONID, Empresa_Forn) VALUES (%1, ' Comerc '), (%2, 'Trader')").arg(p1).arg(p2));
    portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME, CODIGODONO) VALUES (5, ' Rede ', 3), (6, 'Shopping', 0)"));

    struct Caso {
        int posicao;
        long dono;
        const char* rotulo; // "" : no key list
        QStringList esperado;
    };
    const QString nd = QStringLiteral("-- N.D. --=0");
    const QList<Caso> casos = {
        {0, 1, "", {}},
        // In the order of the stored names (" Luz Sul " before "Energia Norte"), shown trimmed.
        {1, 1, "Concessionária:", {nd, "Luz Sul=9", "Energia Norte=3"}},
        {1, 3, "Concessionária:", {nd, "Luz Sul=9", "Energia Norte=3"}},
        {2, 1, "Contrato:", {nd, "Comerc - GW A (Loja)=1", "Trader - Beta (Matriz)=2"}},
        {2, 3, "Contrato:", {nd, "Trader - Beta (Matriz)=2"}},
        {3, 1, "Ponto Medição:", {nd, QStringLiteral("GW A (Loja)=%1").arg(p1), QStringLiteral("Beta (Matriz)=%1").arg(p2)}},
        {3, 3, "Ponto Medição:", {nd, QStringLiteral("Beta (Matriz)=%1").arg(p2)}},
        {4, 1, "Gateway:", {nd, QStringLiteral("GW A=%1").arg(gwA), QStringLiteral("Beta=%1").arg(gwB)}},
        {4, 3, "Gateway:", {nd, QStringLiteral("Beta=%1").arg(gwB)}},
        {5, 3, "Grupo:", {nd, "Rede=5", "Shopping=6"}},
    };
    for (const Caso& c : casos) {
        lngCodigoDonoSessao = c.dono;
        auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
        escolheTipo(f, c.posicao);
        const bool comChave = *c.rotulo != 0;
        EXPECT_EQ(!f->cboChaveBusca->isHidden(), comChave) << c.posicao;
        EXPECT_EQ(!f->cmdOpen->isHidden(), comChave) << c.posicao;
        if (comChave) {
            EXPECT_EQ(f->lblChaveBusca->text(), QString::fromUtf8(c.rotulo));
            EXPECT_EQ(itens(f->cboChaveBusca), c.esperado) << c.posicao << " owner " << c.dono;
            EXPECT_EQ(f->cboChaveBusca->currentIndex(), 0);
        }
        Forms::unloadAll({});
    }
    // The two statements named in the list of the owner's contracts and gateways.
    EXPECT_TRUE(MontaBuscaChaves(4, 3).contains(QStringLiteral("(CONTROLLERS.CODIGODONO=3)")));
    EXPECT_TRUE(MontaBuscaChaves(2, 5).contains(QStringLiteral("(SUBSTATIONS.CODIGODONO=5)")));
    EXPECT_TRUE(MontaBuscaChaves(6, 1).isEmpty());
}

// The gateway list takes the gateways whose version, kept as text, is above 200 as a number: '250' and
// '1000', not '99'.
TEST_F(Parametros, ListaDeGatewaysComparaAVersaoComoNumero)
{
    tipos(dbs.portal());
    QStringList esperado = {QStringLiteral("-- N.D. --=0")};
    for (const char* versao : {"99", "250", "1000"}) {
        long gw = 0;
        pontoEmGateway(QStringLiteral("'V%1'").arg(QString::fromLatin1(versao)), QStringLiteral("'P'"), QStringLiteral("1"),
                       QStringLiteral("1"), QStringLiteral("7"), &gw);
        portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='%1' WHERE CONTROLLERID=%2").arg(QString::fromLatin1(versao)).arg(gw));
        if (QByteArray(versao) != "99")
            esperado << QStringLiteral("V%1=%2").arg(QString::fromLatin1(versao)).arg(gw);
    }
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 4);
    EXPECT_EQ(itens(f->cboChaveBusca), QStringList({esperado[0], esperado[2], esperado[1]})); // by name: V1000, V250
    Forms::unloadAll({});
    // A version that is no number fails the list as it fails on the server, and the log says why.
    portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='beta' WHERE CONTROLLERNAME='V99'"));
    f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 4);
    EXPECT_EQ(itens(f->cboChaveBusca), QStringList({esperado[0]}));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(
        "PreencheCboChaveBusca - Erro: Conversion failed when converting the varchar value 'beta' to data type int.")))
        << logDoDia().toStdString();
}

TEST_F(Parametros, ListaFiltrosECelulas)
{
    tipos(dbs.portal());
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    parametro(dbs.portal(), 1, 4, 9, QStringLiteral("2024-03-05 14:07:00"), QStringLiteral("0"), QStringLiteral("'ABC'"));
    parametro(dbs.portal(), 1, 4, 9, QStringLiteral("2024-04-01 00:00:00"), QStringLiteral("2.5"), QStringLiteral("'ABC'"));
    parametro(dbs.portal(), 1, 51, 9, QStringLiteral("2023-01-01 00:00:00"), QStringLiteral("0"), QStringLiteral("''"));
    parametro(dbs.portal(), 1, 4, 0, QStringLiteral("2022-01-01 00:00:00"), QStringLiteral("7"), QStringLiteral("NULL"));
    parametro(dbs.portal(), 0, 9, 77, QStringLiteral("2021-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("NULL"));
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    ListaGrid* g = f->quadro()->GridEX1;
    // Type 0: no key list, every key.
    EXPECT_EQ(coluna(g, 2), (QStringList{"1"}));
    escolheTipo(f, 1);
    EXPECT_EQ(itens(f->cboParConc2), (QStringList{"-- Todos --=0", "Alto=51", QString::fromUtf8("Tolerância=4")}));
    EXPECT_EQ(coluna(g, 0), (QStringList{"01/01/2022 00:00"}));  // key "-- N.D. --": rows of key 0
    f->cboChaveBusca->setCurrentIndex(1);
    f->BuscaListaParametros();
    EXPECT_EQ(coluna(g, 0), (QStringList{"01/04/2024 00:00", "05/03/2024 14:07", "01/01/2023 00:00"}));
    EXPECT_EQ(coluna(g, 1), (QStringList{QString::fromUtf8("Tolerância"), QString::fromUtf8("Tolerância"), ""}));
    EXPECT_EQ(coluna(g, 2), (QStringList{"2,5", "ABC", "0"}));
    f->cboParConc2->setCurrentIndex(2);
    f->BuscaListaParametros();
    EXPECT_EQ(g->numeroLinhas(), 2);
    mensagens::queueAnswer(vbYes);
    f->quadro()->exporta();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("PARAMETROS_*.csv")}).size(), 1);

    // A type without parameters: the lists hold nothing of the previous type.
    escolheTipo(f, 2);
    EXPECT_EQ(itens(f->cboParConc2), (QStringList{"-- Todos --=0"}));
    EXPECT_EQ(itens(f->cboParConc), (QStringList{QString::fromUtf8("-- Não definido --=0")}));
    EXPECT_EQ(f->nomeParametro(0), QString::fromUtf8("---Não definido---"));
}

// Entry, edit and delete, on the portal and, without it, on the business copy of the tables.
class ParametrosGravacao : public Parametros, public ::testing::WithParamInterface<bool> {};

TEST_P(ParametrosGravacao, IncluiEditaExclui)
{
    const bool semPortal = GetParam();
    db::Connection& c = semPortal ? dbs.business() : dbs.portal();
    tipos(c);
    if (semPortal)
        tiraPortal(Queda::Ausente);
    else
        portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    EXPECT_EQ(f->conexao(), &c);
    escolheTipo(f, 1);
    const long chave = semPortal ? 0 : 9; // the business copy has no concessionaires: "-- N.D. --" alone
    if (!semPortal) {
        f->cboChaveBusca->setCurrentIndex(1);
        f->BuscaListaParametros();
    }
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_TRUE(f->quadro()->ButtonBar1->isEnabled());

    // New: date of today at 00:00, value empty; the parameter of the filter is offered.
    f->cboParConc2->setCurrentIndex(2);
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    EXPECT_TRUE(f->quadro()->painelAberto());
    EXPECT_FALSE(f->cboParConc2->isEnabled());
    EXPECT_EQ(f->txtDataDado->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00"));
    EXPECT_EQ(f->cboParConc->currentText(), QString::fromUtf8("Tolerância"));

    struct Caso {
        const char* data;
        const char* mensagem; // "" : saved
    };
    const Caso datas[] = {{"31/02/2024 10:00", "Data inválida !!!"}, {"", "Data inválida !!!"}, {"05/03/2024", ""}};
    f->txtTexto->setPlainText(QStringLiteral("  d'Ávila "));
    f->txtEmail->setPlainText(QStringLiteral("a@b.com"));
    // The introduction date is the clock's, seconds included.
    const QDateTime antes = AntesDoCarimbo();
    for (const Caso& d : datas) {
        mensagens::clear();
        mensagens::setScripted(true);
        f->txtDataDado->setText(QLatin1String(d.data));
        f->cmdSalvar_Click();
        if (*d.mensagem) {
            ASSERT_FALSE(mensagens::shown().isEmpty()) << d.data;
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(d.mensagem));
            EXPECT_TRUE(f->quadro()->painelAberto());
        }
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_EQ(f->cboParConc2->currentIndex(), 0);
    ASSERT_EQ(g->numeroLinhas(), 1);
    auto rs = c.openRecordset(QStringLiteral("SELECT PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_Valor, PAR_Texto, PAR_Email, PAR_DTValidade, ID_GERAL, "
                                             "PAR_DTIntroducao FROM PARAMETROS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ(rs->value(1).toInt(), 4);
    EXPECT_EQ(rs->value(2).toInt(), chave);
    EXPECT_EQ(rs->value(3).toDouble(), 0.0);
    EXPECT_EQ(rs->value(4).toString(), QString::fromUtf8("d'Ávila"));
    EXPECT_EQ(rs->value(5).toString(), QStringLiteral("a@b.com"));
    EXPECT_EQ(rs->value(6).toDateTime(), rt::DataHora(QDate(2024, 3, 5)));
    const long primeiro = long(rs->value(7).toLongLong());
    EXPECT_GE(rs->value(8).toDateTime(), antes);
    EXPECT_LE(rs->value(8).toDateTime(), rt::Now());
    rs->close();

    // "Novo" again keeps the texts; a second row.
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    EXPECT_EQ(f->txtTexto->toPlainText(), QString::fromUtf8("  d'Ávila "));
    EXPECT_TRUE(f->txtValorDado->text().isEmpty());
    f->txtValorDado->setText(QStringLiteral("2,5"));
    f->txtDataDado->setText(QStringLiteral("01/04/2024 08:30"));
    f->cmdSalvar_Click();
    ASSERT_EQ(g->numeroLinhas(), 2);

    // Edit the older row (second in the list), then let the list change under the open frame: the
    // save still reaches the row that was chosen.
    g->setLinhaAtual(1);
    emit g->abreLinha(g->registroAtual());
    ASSERT_TRUE(f->editando());
    EXPECT_EQ(f->txtDataDado->text(), QStringLiteral("05/03/2024 00:00"));
    EXPECT_EQ(f->cboParConc->currentText(), QString::fromUtf8("Tolerância"));
    executa(c, QStringLiteral("INSERT INTO PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_DTValidade) VALUES (1, 4, %1, '2025-01-01 00:00:00')").arg(chave));
    f->BuscaListaParametros();
    f->txtValorDado->setText(QStringLiteral("7"));
    f->cmdSalvar_Click();
    EXPECT_EQ(PortalTest::valor(c, QStringLiteral("SELECT PAR_Valor FROM PARAMETROS WHERE ID_GERAL=%1").arg(primeiro)).toDouble(), 7.0);
    EXPECT_EQ(PortalTest::conta(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE PAR_Valor=7")), 1);

    // A value typed wrong is refused by its field and the frame stays, never stored as 0 over the 7.
    for (const char* ruim : {"1.5OO", "mil", "2,5%"}) {
        SCOPED_TRACE(ruim);
        for (int i = 0; i < g->numeroLinhas(); ++i) {
            g->setLinhaAtual(i);
            if (f->registros()[g->registroAtual()].id == primeiro)
                break;
        }
        emit g->abreLinha(g->registroAtual());
        ASSERT_TRUE(f->editando());
        mensagens::clear();
        f->txtValorDado->setText(QLatin1String(ruim));
        f->cmdSalvar_Click();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Valor Numérico !!!"));
        EXPECT_TRUE(f->quadro()->painelAberto());
        EXPECT_EQ(PortalTest::valor(c, QStringLiteral("SELECT PAR_Valor FROM PARAMETROS WHERE ID_GERAL=%1").arg(primeiro)).toDouble(), 7.0);
        f->cmdCancelar_Click();
    }

    // Coming back from another window keeps the frame and what was typed.
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    f->txtValorDado->setText(QStringLiteral("99"));
    voltaParaJanela(f);
    EXPECT_TRUE(f->quadro()->painelAberto());
    EXPECT_EQ(f->txtValorDado->text(), QStringLiteral("99"));
    f->cmdCancelar_Click();
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_TRUE(f->cboParConc2->isEnabled());

    // Delete the row the user stands on, after the question; "Não" keeps it.
    ASSERT_EQ(g->numeroLinhas(), 3);
    g->setLinhaAtual(2);
    const long escolhido = f->registros()[g->registroAtual()].id;
    mensagens::queueAnswer(vbNo);
    f->Excluir_ParConc();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma exclusão do parâmetro selecionado ?"));
    EXPECT_EQ(g->numeroLinhas(), 3);
    g->setLinhaAtual(2);
    mensagens::queueAnswer(vbYes);
    f->Excluir_ParConc();
    EXPECT_EQ(g->numeroLinhas(), 2);
    EXPECT_EQ(PortalTest::conta(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE ID_GERAL=%1").arg(escolhido)), 0);

    // A save the database refuses is told and keeps the frame.
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    executa(c, QStringLiteral("DROP TABLE PARAMETROS"));
    mensagens::clear();
    mensagens::setScripted(true);
    f->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o parâmetro.")));
    EXPECT_TRUE(f->quadro()->painelAberto());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmParametros.cmdSalvar_Click - Erro: ")));
}

INSTANTIATE_TEST_SUITE_P(PortalOuCopia, ParametrosGravacao, ::testing::Values(false, true));

// The rows of a key that could not be read are none: the previous key's rows never stay under the key
// just chosen, where "Excluir" would delete one of them; the window says so, and the log keeps its line.
// The type, parameter and key lists are where a new row takes its type, code and key: one that could
// not be read stores nothing.
TEST_F(Parametros, AListThatCouldNotBeReadStandsForNothingAndStoresNothing)
{
    db::Connection& c = dbs.portal();
    tipos(c);
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (10, 'Sol')"));
    const long daLuz = parametro(c, 1, 4, 9, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("'da Luz'"));
    const long doSol = parametro(c, 1, 4, 10, QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("2"), QStringLiteral("'do Sol'"));
    const auto linhas = [&] {
        QStringList r;
        auto rs = c.openRecordset(QStringLiteral("SELECT ID_GERAL, PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_Valor, PAR_Texto "
                                                 "FROM PARAMETROS ORDER BY ID_GERAL"));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < 6; ++i)
                campos << rs->value(i).toString();
            r << campos.join(u'|');
        }
        return r;
    };
    const QStringList antes = linhas();
    ASSERT_EQ(antes.size(), 2);

    mensagens::setScripted(true);
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 1);
    ASSERT_EQ(itens(f->cboChaveBusca), (QStringList{QStringLiteral("-- N.D. --=0"), QStringLiteral("Luz=9"), QStringLiteral("Sol=10")}));
    f->cboChaveBusca->setCurrentIndex(1);
    f->BuscaListaParametros();
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(f->registros().size(), 1);
    EXPECT_EQ(f->registros()[0].id, daLuz);
    mensagens::clear();
    mensagens::setScripted(true);

    // "Sol" chosen while its rows cannot be read.
    {
        LeituraNegadaNoComando negada(c, QStringLiteral("FROM PARAMETROS"), {QStringLiteral("PARAMETROS")});
        f->cboChaveBusca->setCurrentIndex(2);
        f->BuscaListaParametros();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->cboChaveBusca->currentText(), QStringLiteral("Sol"));
    EXPECT_TRUE(f->registros().isEmpty());
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaListaParametros - Erro: ")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    // "Excluir" has nothing to delete: no question, no row of "Luz" (nor of "Sol") gone.
    mensagens::clear();
    mensagens::setScripted(true);
    mensagens::queueAnswer(vbYes);
    f->Excluir_ParConc();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(linhas(), antes);
    // Read again, "Sol" lists its own row.
    f->BuscaListaParametros();
    ASSERT_EQ(f->registros().size(), 1);
    EXPECT_EQ(f->registros()[0].id, doSol);

    // The key list of the type could not be read ("-- N.D. --" alone): a new row is not filed under key 0.
    struct Caso {
        const char* nome;
        const char* trecho;
        const char* tabela;
    };
    const Caso casos[] = {{"keys", "FROM Concessionarias", "Concessionarias"},
                          {"parameters", "FROM PARAMETROS_LISTA", "PARAMETROS_LISTA"}};
    for (const Caso& caso : casos) {
        escolheTipo(f, 3);
        {
            LeituraNegadaNoComando negada(c, QLatin1String(caso.trecho), {QLatin1String(caso.tabela)});
            escolheTipo(f, 1);
            EXPECT_TRUE(negada.recusou()) << caso.nome;
        }
        f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
        if (f->cboParConc->currentIndex() < 0)
            f->cboParConc->setCurrentIndex(0);
        f->txtDataDado->setText(QStringLiteral("05/03/2024"));
        f->txtValorDado->setText(QStringLiteral("3"));
        mensagens::clear();
        mensagens::setScripted(true);
        f->cmdSalvar_Click();
        ASSERT_EQ(mensagens::shown().size(), 1) << caso.nome;
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os tipos, os parâmetros ou as chaves do "
                                                              "banco de dados: o parâmetro não foi gravado."))
            << caso.nome;
        EXPECT_TRUE(f->quadro()->painelAberto()) << caso.nome;
        EXPECT_EQ(linhas(), antes) << caso.nome;
        f->cmdCancelar_Click();
    }
    // Read whole again, the same entry is stored under the key chosen.
    escolheTipo(f, 3);
    escolheTipo(f, 1);
    f->cboChaveBusca->setCurrentIndex(2);
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    f->txtDataDado->setText(QStringLiteral("05/03/2024"));
    f->txtValorDado->setText(QStringLiteral("3"));
    f->cmdSalvar_Click();
    EXPECT_EQ(PortalTest::conta(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE PAR_Chave=10 AND PAR_Valor=3")), 1);
    EXPECT_EQ(linhas().mid(0, 2), antes);
}

// The types could not be read when the window opened, the parameters, keys and rows answering: no
// type is chosen, so no list read is the list shown. The window lists nothing and says so, and
// "Excluir" deletes nothing, neither the general rows (type 0) nor another type's.
TEST_F(Parametros, TypesThatCouldNotBeReadListNothingAndDeleteNothing)
{
    db::Connection& c = dbs.portal();
    tipos(c);
    parametro(c, 0, 4, 0, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("'geral'"));
    parametro(c, 1, 4, 9, QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("2"), QStringLiteral("'da Luz'"));
    const QString todas = QStringLiteral("SELECT COUNT(*) FROM PARAMETROS");
    ASSERT_EQ(PortalTest::conta(c, todas), 2);

    mensagens::setScripted(true);
    mensagens::clear();
    frmParametros* f = nullptr;
    {
        LeituraNegadaNoComando negada(c, QStringLiteral("FROM PARAMETROS_TIPOS"), {QStringLiteral("PARAMETROS_TIPOS")});
        f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->cboTipoPar->count(), 0);
    voltaParaJanela(f);
    ListaGrid* g = f->quadro()->GridEX1;
    EXPECT_TRUE(f->registros().isEmpty());
    EXPECT_EQ(g->numeroLinhas(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("PreencheCboTipoPar - Erro: ")));
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));

    mensagens::clear();
    mensagens::setScripted(true);
    mensagens::queueAnswer(vbYes);
    f->Excluir_ParConc();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(PortalTest::conta(c, todas), 2);
}

// A row opened for editing shows its text and e-mail as stored (CR LF, LF, a non-breaking space, a
// tab), after another row was open in the frame; a save that changes only the value keeps them, and
// the other row of the same concessionaire is left alone.
TEST_F(Parametros, EdicaoMostraOsTextosComoGravadosEUmaGravacaoDoValorOsMantem)
{
    db::Connection& c = dbs.portal();
    tipos(c);
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    const QString texto = QStringLiteral("linha 1\r\nlinha\u00a02\tfim\núltima");
    const QString email = QStringLiteral("a@b.com;\r\nc@d.com");
    const long editado = parametro(c, 1, 4, 9, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("1"), SqlQuote(texto));
    const long vizinho = parametro(c, 1, 4, 9, QStringLiteral("2024-04-05 00:00:00"), QStringLiteral("2"), QStringLiteral("'do vizinho'"));
    executa(c, QStringLiteral("UPDATE PARAMETROS SET PAR_Email=") + SqlQuote(email) + QStringLiteral(" WHERE ID_GERAL=%1").arg(editado));
    executa(c, QStringLiteral("UPDATE PARAMETROS SET PAR_Email='v@v.com' WHERE ID_GERAL=%1").arg(vizinho));
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 1);
    f->cboChaveBusca->setCurrentIndex(1);
    f->BuscaListaParametros();
    auto indice = [&](long id) {
        for (int i = 0; i < f->registros().size(); ++i)
            if (f->registros()[i].id == id)
                return i;
        return -1;
    };
    ASSERT_GE(indice(vizinho), 0);
    ASSERT_GE(indice(editado), 0);
    emit f->quadro()->GridEX1->abreLinha(indice(vizinho));
    f->cmdCancelar_Click();
    emit f->quadro()->GridEX1->abreLinha(indice(editado));
    ASSERT_TRUE(f->editando());
    EXPECT_EQ(Texto(f->txtTexto), texto);
    EXPECT_EQ(Texto(f->txtEmail), email);
    f->txtValorDado->setText(QStringLiteral("7"));
    f->cmdSalvar_Click();
    auto le = [&](const char* coluna, long id) {
        return PortalTest::valor(c, QStringLiteral("SELECT %1 FROM PARAMETROS WHERE ID_GERAL=%2").arg(QLatin1String(coluna)).arg(id)).toString();
    };
    EXPECT_EQ(le("PAR_Valor", editado).toDouble(), 7.0);
    EXPECT_EQ(le("PAR_Texto", editado), texto);
    EXPECT_EQ(le("PAR_Email", editado), email);
    EXPECT_EQ(le("PAR_Texto", vizinho), QStringLiteral("do vizinho"));
    EXPECT_EQ(le("PAR_Email", vizinho), QStringLiteral("v@v.com"));
    EXPECT_EQ(le("PAR_Valor", vizinho).toDouble(), 2.0);
}

// Changing the type while a row is edited refills the parameter list with nothing chosen: "Ok" asks
// for a parameter and the row stays under its own type and code until one is chosen.
TEST_F(Parametros, UmaTrocaDeTipoNaEdicaoNaoEscolheParametroPorSi)
{
    db::Connection& c = dbs.portal();
    tipos(c);
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    const long editado = parametro(c, 1, 4, 9, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("1"), QStringLiteral("'a'"));
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 1);
    f->cboChaveBusca->setCurrentIndex(1);
    f->BuscaListaParametros();
    ASSERT_EQ(f->registros().size(), 1);
    emit f->quadro()->GridEX1->abreLinha(0);
    ASSERT_TRUE(f->editando());
    EXPECT_EQ(f->cboParConc->currentText(), QString::fromUtf8("Tolerância"));
    escolheTipo(f, 3);
    EXPECT_EQ(f->cboParConc->count(), 1);
    EXPECT_EQ(f->cboParConc->currentIndex(), -1);
    mensagens::clear();
    f->cmdSalvar_Click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Parametro inválido !!!"));
    auto le = [&](const char* coluna) {
        return PortalTest::valor(c, QStringLiteral("SELECT %1 FROM PARAMETROS WHERE ID_GERAL=%2").arg(QLatin1String(coluna)).arg(editado)).toString();
    };
    EXPECT_EQ(le("PAR_Tipo"), QStringLiteral("1"));
    EXPECT_EQ(le("PAR_Codigo"), QStringLiteral("4"));
    // Chosen by the user, the parameter of the other type is where the row goes.
    f->cboParConc->setCurrentIndex(0);
    f->cmdSalvar_Click();
    EXPECT_EQ(le("PAR_Tipo"), QStringLiteral("3"));
    EXPECT_EQ(le("PAR_Codigo"), QStringLiteral("2"));
}

// The text and e-mail columns hold 100 and 256 characters: the boxes take no more.
TEST_F(Parametros, TextoEEmailNaoPassamDoQueAColunaGuarda)
{
    tipos(dbs.portal());
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 1);
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    ASSERT_TRUE(f->quadro()->painelAberto());
    QTest::keyClicks(f->txtTexto, QString(99, u't') + QStringLiteral("xyz"));
    QTest::keyClicks(f->txtEmail, QString(255, u'e') + QStringLiteral("xyz"));
    EXPECT_EQ(Texto(f->txtTexto), QString(99, u't') + u'x');
    EXPECT_EQ(Texto(f->txtEmail), QString(255, u'e') + u'x');
}

TEST_F(Parametros, DireitosEChaveAberta)
{
    tipos(dbs.portal());
    long gw = 0;
    const long p = pontoEmGateway(QStringLiteral("'GW A'"), QStringLiteral("'Loja'"), QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("7"), &gw);
    parametro(dbs.portal(), 3, 2, p, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("NULL"));
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 3);
    f->cboChaveBusca->setCurrentIndex(1);
    f->BuscaListaParametros();
    ASSERT_EQ(f->quadro()->GridEX1->numeroLinhas(), 1);

    long aberto = -1;
    QString rotulo;
    mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
        auto* m = static_cast<frmManutencao*>(d);
        aberto = m->SubstationId;
        rotulo = m->lblSubestacao->text();
        d->reject();
    });
    f->cmdOpen->click();
    EXPECT_EQ(aberto, p);
    EXPECT_EQ(rotulo, QStringLiteral("GW A (Loja)"));
    Forms::unload(QStringLiteral("frmManutencao"));

    // Without right 14 the toolbar is off and a double-click edits nothing; without right 9 ".." does nothing.
    lngDireitosUsuario = 65535 & ~(1 << 14) & ~(1 << 9);
    voltaParaJanela(f);
    EXPECT_FALSE(f->quadro()->ButtonBar1->isEnabled());
    emit f->quadro()->GridEX1->abreLinha(0);
    EXPECT_FALSE(f->quadro()->painelAberto());
    f->cmdOpen->click();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmManutencao")));

    // Esc closes the window.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmParametros")));
}

// The labels ".." hands the maintenance window name the point and its gateway in the deletion's
// occurrence and alert: a name that could not be read is marked, and the deletion refuses, naming it.
TEST_F(Parametros, RotuloQueNaoPodeSerLidoImpedeAExclusaoDoPonto)
{
    tipos(dbs.portal());
    long gw = 0;
    const long p = pontoEmGateway(QStringLiteral("'GW A'"), QStringLiteral("'Loja'"), QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("7"), &gw);
    parametro(dbs.portal(), 3, 2, p, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("NULL"));
    lngIDUsuario = 8163;
    struct Caso {
        const char* trecho;
        const char* tabela;
        const char* leitura;
    };
    const Caso casos[] = {
        {"SUBSTATIONS.NOMEFANTASIA", "CONTROLLERS", "o nome do ponto de medição"},
        {"SELECT CONTROLLERID FROM SUBSTATIONS", "SUBSTATIONS", "o nome do gateway do ponto de medição"},
        {"FROM CONTROLLERS ", "CONTROLLERS", "o nome do gateway do ponto de medição"},
    };
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    escolheTipo(f, 3);
    f->cboChaveBusca->setCurrentIndex(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        mensagens::clear();
        bool recusou = false;
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            auto* m = static_cast<frmManutencao*>(d);
            ASSERT_TRUE(espera([m] { return m->ativado(); }));
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            if (Forms::isLoaded(QStringLiteral("frmManutencao")))
                m->unload();
        });
        {
            LeituraNegadaNoComando negada(dbs.portal(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
            f->cmdOpen->click();
            recusou = negada.recusou();
        }
        Forms::unload(QStringLiteral("frmManutencao"));
        EXPECT_TRUE(recusou);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler ") + QString::fromUtf8(c.leitura)
                                                + QString::fromUtf8(" do banco de dados.\rNada foi gravado."));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(p)), 1);
    }
}

// Rows under "-- N.D. --" (key 0) and rows of a type that names no parameter (code 0, the frame's
// "-- Não definido --") are what the lists offer: an edit of one is saved like any other, and the row of
// the same parameter under a utility stays as it was. A new row whose key another workstation deleted
// after the list was read is told and not stored.
TEST_F(Parametros, KeyAndCodeNoneSaveAndAKeyDeletedMeanwhileStoresNothing)
{
    db::Connection& c = dbs.portal();
    tipos(c);
    portal(QStringLiteral("INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (9, 'Luz')"));
    const long semChave = parametro(c, 1, 4, 0, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("1"), QStringLiteral("'nd'"));
    const long daLuz = parametro(c, 1, 4, 9, QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("2"), QStringLiteral("'luz'"));
    const long geral = parametro(c, 0, 0, 0, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("3"), QStringLiteral("'geral'"));
    const auto valorDe = [&](long id) {
        return PortalTest::valor(c, QStringLiteral("SELECT PAR_Valor FROM PARAMETROS WHERE ID_GERAL=%1").arg(id)).toDouble();
    };
    auto* f = Forms::get<frmParametros>(QStringLiteral("frmParametros"));
    struct Caso {
        const char* nome;
        int tipo;
        long id;
    };
    const Caso casos[] = {{"key -- N.D. --", 1, semChave}, {"type without parameters", 0, geral}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        escolheTipo(f, k.tipo == 0 ? 1 : 0);
        escolheTipo(f, k.tipo);
        ASSERT_EQ(f->registros().size(), 1);
        ASSERT_EQ(f->registros()[0].id, k.id);
        emit f->quadro()->GridEX1->abreLinha(0);
        ASSERT_TRUE(f->editando());
        if (f->cboParConc->currentIndex() < 0)
            f->cboParConc->setCurrentIndex(0);
        f->txtValorDado->setText(QStringLiteral("8"));
        mensagens::clear();
        mensagens::setScripted(true);
        f->cmdSalvar_Click();
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(valorDe(k.id), 8.0);
    }
    EXPECT_EQ(valorDe(daLuz), 2.0);

    // "Luz" chosen, then deleted by another workstation before "Ok".
    escolheTipo(f, 1);
    f->cboChaveBusca->setCurrentIndex(f->cboChaveBusca->findData(9));
    f->BuscaListaParametros();
    f->quadro()->ButtonBar1->botao(QStringLiteral("NOVOFER"))->trigger();
    f->txtDataDado->setText(QStringLiteral("05/03/2024"));
    f->txtValorDado->setText(QStringLiteral("3"));
    portal(QStringLiteral("DELETE FROM Concessionarias WHERE Id_Concessionaria=9"));
    const long long antes = PortalTest::conta(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS"));
    mensagens::clear();
    mensagens::setScripted(true);
    f->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O tipo, o parâmetro ou a chave deste parâmetro foi excluído por outro usuário: nada foi gravado."));
    // Back to the list, as after a save.
    EXPECT_FALSE(f->quadro()->painelAberto());
    EXPECT_TRUE(f->cboChaveBusca->isEnabled());
    EXPECT_EQ(PortalTest::conta(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETROS")), antes);
    EXPECT_EQ(valorDe(daLuz), 2.0);
}

TEST_F(Parametros, ListaDeAnaliseOcupaAJanelaEFicaVazia)
{
    auto* f = Forms::get<frmLogBuraco>(QStringLiteral("frmLogBuraco"));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Análise de medições"));
    f->show();
    for (const QSize s : {QSize(600, 300), QSize(40, 30), QSize(900, 500)}) {
        f->List1->addItem(QStringLiteral("x"));
        f->resize(s);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->List1->geometry(), QRect(QPoint(0, 0), f->size())) << s.width();
        EXPECT_EQ(f->List1->count(), 0) << s.width();
    }
}

} // namespace
