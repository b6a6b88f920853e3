// The actions of the company contracts window: deletion, blocking level in both databases, the
// double-click steps, new annexes under a chosen franchise contract, opening a stored contract.
#include "ArquivoBanco.h"
#include "JanelaContratosTeste.h"
#include "RelogioDoCarimbo.h"

#include "contracts/registry/frmContratosOpcoes.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modStatusCobranca.h"
#include "contracts/registry/modTelaContrato.h"
#include "core/text/Runtime.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include "ConsultaFeita.h"

namespace {

// Stands in for the monitoring contract editor, which another subsystem provides: it keeps what the
// company contracts window hands it.
class EditorMonitoracaoFalso : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIdController MEMBER lngIdController)
    Q_PROPERTY(long lngIdControllerOriginal MEMBER lngIdControllerOriginal)
public:
    EditorMonitoracaoFalso() : Form(QStringLiteral("frmContratoMonit"))
    {
        auto* l = new QVBoxLayout(this);
        cboContato = new QComboBox(this);
        cboContato->setObjectName(QStringLiteral("cboContato"));
        txtNumContrato = new QLineEdit(this);
        txtNumContrato->setObjectName(QStringLiteral("txtNumContrato"));
        lblControlador = new QLabel(this);
        lblControlador->setObjectName(QStringLiteral("lblControlador"));
        l->addWidget(cboContato);
        l->addWidget(txtNumContrato);
        l->addWidget(lblControlador);
    }
    Q_INVOKABLE void RecebeIdEmpresaContMonit(long id) { empresa = id; }
    Q_INVOKABLE void DefineAcaoCM(long a) { acao = a; }
    long empresa = 0, acao = 0, lngIdController = -1, lngIdControllerOriginal = -1;
    QComboBox* cboContato;
    QLineEdit* txtNumContrato;
    QLabel* lblControlador;
};

class AcoesContratos : public JanelaContratosTeste {
protected:
    void SetUp() override
    {
        JanelaContratosTeste::SetUp();
        // A management user: deletion and the billing status are open to him.
        strEmailGerencia = QStringLiteral("chefe@quorvane.com");
        strEmailUsuario = QStringLiteral("chefe@quorvane.com");
    }

    long bloqueioPortal(long gw)
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT BLOQUEIO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw));
        return rs->eof() ? -1 : long(rs->field(0).toLong());
    }
    long bloqueioContrato(long numero, long anexo)
    {
        return long(valor(QStringLiteral("SELECT BLOQUEIO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)
                          + QStringLiteral(" AND NUM_ANEXO_CONT=") + n(anexo))
                        .toLongLong());
    }
    // The chooser, when it opens next, gets a double-click on the row of that franchise contract.
    static void escolheNoSeletor(long numero)
    {
        mensagens::onNextModal(QStringLiteral("frmContratosOpcoes"), [numero](QDialog* d) {
            auto* c = qobject_cast<frmContratosOpcoes*>(d);
            for (int r = 0; r < c->grid()->numeroRegistros(); ++r) {
                c->grid()->setRegistroAtual(r);
                if (c->grid()->valor(0).toLongLong() == numero)
                    break;
            }
            emit c->grid()->abreLinha(c->grid()->registroAtual());
        });
    }
    // Makes the record of contract/annex current, on the given column.
    void seleciona(frmContratos* f, long numero, long anexo, int coluna)
    {
        for (int r = 0; r < f->linhas().size(); ++r)
            if (f->linhas()[r].NumContrato == numero && f->linhas()[r].NumAnexo == anexo) {
                const int linha = f->grid()->modelo()->linhaDoRegistro(r);
                f->grid()->view()->setCurrentIndex(f->grid()->modelo()->index(linha, coluna));
                return;
            }
        FAIL() << "row not listed";
    }
};

TEST_F(AcoesContratos, DeleteAsksDeletesOneRowAndUnlinksItsGateway)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, ID_CONTRATO) VALUES (700, ")
                                     + n(idDe(120, 3)) + u')'));
    // What belongs to other contracts (another annex of 120, annex 3 of another number) keeps nothing.
    for (const char* outro : {"120, 1", "50, 3"}) {
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, VALOR_REAL) VALUES (")
                                           + QString::fromLatin1(outro) + QStringLiteral(", 10)")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (NUM_CONTRATO, NUM_ANEXO, VALOR_MOV) VALUES (")
                                           + QString::fromLatin1(outro) + QStringLiteral(", 10)")));
    }
    frmContratos* f = abre(acme);
    seleciona(f, 120, 3, 0);
    EXPECT_TRUE(f->findChild<QPushButton*>("cmdExcluir")->isEnabled());
    mensagens::queueAnswer(vbNo);
    f->cmdExcluir_Click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja excluir Contrato 120 / Anexo 003 ?"));
    EXPECT_EQ(f->linhas().size(), 6);
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_EQ(f->linhas().size(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120")).toLongLong(), 2);
    EXPECT_EQ(dbs.portal().openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=700"))->field(0).toLong(), 0);
}

TEST_F(AcoesContratos, AContractWithAnnexesIsNotDeleted)
{
    frmContratos* f = abre(acme);
    seleciona(f, 120, 0, 0);
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pode ser excluído: ainda tem anexos")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120")).toLongLong(), 3);
}

TEST_F(AcoesContratos, OnlyAMissingTableCountsAsNoDependantsAnyOtherErrorRefuses)
{
    const long id = idDe(120, 3);
    const QString resto = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                                      + QStringLiteral(" ORDER BY ID_CONTRATO"));
    frmContratos* f = abre(acme);
    // A dependants' table that cannot be counted (it lacks the column asked for): nothing is deleted.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_SERVICOS RENAME COLUMN IDCONTRATO TO IDCONTRATO_ANTIGO")));
    seleciona(f, 120, 3, 0);
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível verificar o que depende do Contrato 120 / Anexo 003. Nada foi excluído."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("frmContratos.cmdExcluir_Click - Erro: ")));
    // A database without the table has nothing there to orphan: the row goes, and only it.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_SERVICOS")));
    seleciona(f, 120, 3, 0);
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), resto);
}

TEST_F(AcoesContratos, ATableThatExistsButCannotBeReadRefusesTheDeletion)
{
    const long id = idDe(120, 3);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, VALOR_REAL) VALUES (120, 3, 95)")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, ID_CONTRATO) VALUES (700, ") + n(id) + u')'));
    const QString tabela = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"));
    frmContratos* f = abre(acme);
    seleciona(f, 120, 3, 0);
    // The table cannot be read; then neither can the catalogue that would say whether it exists.
    for (const QStringList& negadas : {QStringList{QStringLiteral("QVR_FATCONTRATOS")},
                                       QStringList{QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("sqlite_master")}}) {
        SCOPED_TRACE(negadas.join(u' ').toStdString());
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), negadas);
            mensagens::queueAnswer(vbYes);
            f->cmdExcluir_Click();
        }
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível verificar o que depende do Contrato 120 / Anexo 003. Nada foi excluído."));
        EXPECT_TRUE(log().contains(QStringLiteral("frmContratos.cmdExcluir_Click - Erro: ")));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), tabela);
        EXPECT_EQ(dbs.portal().openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=700"))->field(0).toLong(), id);
    }
    // Readable again, the invoice is what keeps the annex.
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não pode ser excluído: ainda tem faturas")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 1);
}

TEST_F(AcoesContratos, BillingStatusOfOneAnnexAmongSeveral)
{
    const long id = idDe(120, 3);
    const QString resto = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                                      + QStringLiteral(" ORDER BY ID_CONTRATO"));
    const QString linha = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id));
    EXPECT_EQ(GravaStatusCobranca(id, 1, 1, 2, QStringLiteral("teste")), GravacaoStatusCobranca::Gravado);
    const QString gravada = QString(linha).replace(QStringLiteral("STATUS_COBRANCA=1"), QStringLiteral("STATUS_COBRANCA=2"));
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gravada);
    // A status read before that step is written over nothing; a contract that is not there neither.
    EXPECT_EQ(GravaStatusCobranca(id, 1, 1, 2, QStringLiteral("teste")), GravacaoStatusCobranca::Alterado);
    EXPECT_EQ(GravaStatusCobranca(id + 999, 0, 0, 1, QStringLiteral("teste")), GravacaoStatusCobranca::Excluido);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gravada);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                          + QStringLiteral(" ORDER BY ID_CONTRATO")),
              resto);
}

// A status not set shows "Pagante" once the last months were billed: the step is written only over
// the status the list showed. A billing stored by another workstation after the list was read (or
// taken back) leaves the row as it stands; the other annexes keep theirs.
TEST_F(AcoesContratos, BillingStatusIsSteppedOnlyFromTheStatusTheListShowed)
{
    const long id = idDe(120, 3);
    const QString resto = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                                      + QStringLiteral(" ORDER BY ID_CONTRATO"));
    const struct {
        const char* nome;
        double faturado;  // FAT_ULT3MESES as stored when the step is written
        int mostrado;     // what the list showed (read before the billing changed)
        GravacaoStatusCobranca esperado;
        int fica;         // STATUS_COBRANCA afterwards
    } casos[] = {
        {"not billed, shown not set", 0, 0, GravacaoStatusCobranca::Gravado, 1},
        {"billed, shown paying", 150, 1, GravacaoStatusCobranca::Gravado, 2},
        {"billed meanwhile, shown not set", 150, 0, GravacaoStatusCobranca::Alterado, 0},
        {"billing taken back meanwhile, shown paying", 0, 1, GravacaoStatusCobranca::Alterado, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET STATUS_COBRANCA=0, FAT_ULT3MESES=") + QString::number(c.faturado)
                                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        EXPECT_EQ(GravaStatusCobranca(id, 0, c.mostrado, ProximoStatusCobranca(c.mostrado), QStringLiteral("teste")), c.esperado);
        EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_COBRANCA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toLongLong(), c.fica);
        EXPECT_EQ(AvisoStatusCobranca(c.esperado).isEmpty(), c.esperado == GravacaoStatusCobranca::Gravado);
    }
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                          + QStringLiteral(" ORDER BY ID_CONTRATO")),
              resto);
}

// The list shows a Null contract or annex number as 0: the step finds the row the user clicked by its
// row key, whatever its numbers hold, and changes no other row, not the one that really holds those
// numbers nor another annex of the contract. A row another workstation deleted is told as deleted.
TEST_F(AcoesContratos, BillingStatusStepFindsTheRowClickedWhateverItsNumbersHold)
{
    const QString a = n(acme), aberta = QStringLiteral("'2030-01-01 00:00:00'");
    const auto linhaDaAcme = [&](const char* numero, const char* anexo) {
        return insere({{"NUM_CONTRATO_CONT", QString::fromLatin1(numero)}, {"NUM_ANEXO_CONT", QString::fromLatin1(anexo)},
                       {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", a}, {"DATA_RESCISAO_CONT", aberta}, {"TOTAL_MENSAL_REAJ", "10"},
                       {"STATUS_COBRANCA", "1"}});
    };
    const long anexoNulo = linhaDaAcme("70", "NULL");
    linhaDaAcme("70", "2");   // another annex of the same contract
    const long ambosNulos = linhaDaAcme("NULL", "NULL");
    const long zeros = linhaDaAcme("0", "0");   // listed with the same numbers as the row above
    const long anexoZero = linhaDaAcme("71", "0");
    linhaDaAcme("71", "1");

    const auto selecionaId = [](frmContratos* f, long id) {
        for (int r = 0; r < f->linhas().size(); ++r)
            if (f->linhas()[r].IDContrato == id) {
                f->grid()->view()->setCurrentIndex(f->grid()->modelo()->index(f->grid()->modelo()->linhaDoRegistro(r), 9));
                return true;
            }
        return false;
    };
    for (const long id : {anexoNulo, ambosNulos, zeros, anexoZero}) {
        SCOPED_TRACE(id);
        const QString resto = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                                          + QStringLiteral(" ORDER BY ID_CONTRATO"));
        frmContratos* f = abre(acme);
        ASSERT_TRUE(selecionaId(f, id));
        mensagens::clear();
        f->GridEX1_DblClick();
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT STATUS_COBRANCA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 2);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                              + QStringLiteral(" ORDER BY ID_CONTRATO")),
                  resto);
    }

    // Deleted by another workstation while the list shows it: told, and nothing else changes.
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    frmContratos* f = abre(acme);
    ASSERT_TRUE(selecionaId(f, ambosNulos));
    ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(ambosNulos)));
    const QString antes = contratos();
    mensagens::clear();
    f->GridEX1_DblClick();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este contrato foi excluído por outro usuário: nada foi gravado."));
    EXPECT_EQ(contratos(), antes);
}

TEST_F(AcoesContratos, BlockingComboWritesBothDatabasesForThisCompanyOnly)
{
    for (long gw : {501, 502})
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO) VALUES (") + n(gw) + QStringLiteral(", 0)")));
    // Contract 60 of Beta is served by the same gateway 501: it keeps its blocking.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=501 WHERE NUM_CONTRATO_CONT=60")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=502 WHERE NUM_CONTRATO_CONT=44")));
    frmContratos* f = abre(acme);
    auto* cbo = f->findChild<QComboBox*>("cboBloqueio");
    cbo->setCurrentIndex(3);   // "Demo encerrada"
    f->cboBloqueio_Click();
    EXPECT_EQ(bloqueioPortal(501), 4);
    EXPECT_EQ(bloqueioPortal(502), 4);
    EXPECT_EQ(bloqueioContrato(42, 0), 4);
    EXPECT_EQ(bloqueioContrato(44, 0), 4);
    EXPECT_EQ(bloqueioContrato(60, 0), 0);
    // The same choice again does nothing.
    EXPECT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET BLOQUEIO=1")));
    f->cboBloqueio_Click();
    EXPECT_EQ(bloqueioPortal(501), 1);
    cbo->setCurrentIndex(0);
    f->cboBloqueio_Click();
    EXPECT_EQ(bloqueioPortal(501), 0);
    EXPECT_EQ(bloqueioContrato(42, 0), 0);
}

// The listed rows' gateways as they stand when the level is written: a gateway another workstation
// linked to a listed row after the list was read takes the level in both databases; one it took off a
// row keeps its own; another company's row of the same gateway keeps its own.
TEST_F(AcoesContratos, BlockingTakesTheGatewaysTheListedRowsHoldWhenItIsWritten)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    db::Connection outraPortal;
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    for (long gw : {501, 900})
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO, ID_CONTRATO) VALUES (") + n(gw)
                                         + QStringLiteral(", 0, ") + n(gw == 501 ? idDe(42, 0) : 0) + QStringLiteral(")")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=900 WHERE NUM_CONTRATO_CONT=60")));
    frmContratos* f = abre(acme);
    // Row 44 listed without a gateway, row 42 with 501.
    for (const LinhaContrato& l : f->linhas())
        if (l.NumContrato == 44)
            ASSERT_EQ(l.IDController, 0);
    // Meanwhile 900 goes to row 44 (Beta's contract 60 still names it) and 501 leaves row 42.
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=900 WHERE NUM_CONTRATO_CONT=44")));
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE NUM_CONTRATO_CONT=42")));
    ASSERT_TRUE(outraPortal.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(idDe(44, 0))
                                    + QStringLiteral(" WHERE CONTROLLERID=900")));
    ASSERT_TRUE(outraPortal.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 WHERE CONTROLLERID=501")));
    mensagens::clear();
    f->findChild<QComboBox*>("cboBloqueio")->setCurrentIndex(3);   // "Demo encerrada"
    f->cboBloqueio_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(bloqueioPortal(900), 4);
    EXPECT_EQ(bloqueioContrato(44, 0), 4);
    EXPECT_EQ(bloqueioPortal(501), 0);
    EXPECT_EQ(bloqueioContrato(42, 0), 0);
    EXPECT_EQ(bloqueioContrato(60, 0), 0);
}

// A row is deleted, or its billing status stepped, from the company's window only while it is still the
// company's, as contracting company or installation site: one another workstation gave to another
// company in the role that listed it - while the deletion's question was up, or before the double-click
// - stays as it is and the user is told; a row that keeps the company in its other role is still the
// company's and takes the action. The other rows stay as they were.
TEST_F(AcoesContratos, DeletionAndBillingStepTakeOnlyARowThatIsStillTheCompanys)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Gama SA', 'Gama')")));
    const long gama = long(dbs.business().lastInsertId());
    const struct {
        const char* nome;
        bool exclui;        // the deletion; else the billing status step
        long numero, anexo;
        const char* muda;   // the other workstation's change of the row
        const char* aviso;  // "" the action is taken
    } casos[] = {
        {"step, installation only, moved", false, 50, 7, "IDEMPRESA_INST=GAMA",
         "Este contrato foi transferido para outra empresa por outro usuário: nada foi gravado."},
        {"step, contracting only, moved", false, 44, 0, "IDEMPRESA_CONT=GAMA",
         "Este contrato foi transferido para outra empresa por outro usuário: nada foi gravado."},
        {"step, both roles, the contracting one moved", false, 42, 0, "IDEMPRESA_CONT=GAMA", ""},
        {"deletion, installation only, moved", true, 50, 7, "IDEMPRESA_INST=GAMA",
         "O Contrato 050 / Anexo 007 foi transferido para outra empresa por outro usuário: nada foi excluído."},
        {"deletion, contracting only, moved", true, 44, 0, "IDEMPRESA_CONT=GAMA",
         "O Contrato 044 foi transferido para outra empresa por outro usuário: nada foi excluído."},
        {"deletion, both roles, the contracting one moved", true, 42, 0, "IDEMPRESA_CONT=GAMA", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = idDe(c.numero, c.anexo);
        // Back in Acme's list as the fixture stored it.
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(c.numero == 50 ? beta : acme)
                                           + QStringLiteral(", IDEMPRESA_INST=") + (c.numero == 44 ? QStringLiteral("0") : n(acme))
                                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        const QString muda = QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QString::fromLatin1(c.muda).replace(QStringLiteral("GAMA"), n(gama))
            + QStringLiteral(" WHERE ID_CONTRATO=") + n(id);
        const QString outros = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id) + QStringLiteral(" ORDER BY ID_CONTRATO");
        const QString vizinhos = despejo(dbs.business(), outros);
        const QString status = QStringLiteral("SELECT STATUS_COBRANCA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id);
        const long statusAntes = conta(status);
        frmContratos* f = abre(acme);
        seleciona(f, c.numero, c.anexo, c.exclui ? 0 : 9);
        mensagens::clear();
        if (c.exclui) {
            mensagens::onShown([&, feito = false](const mensagens::Shown& s) mutable {
                if (!feito && s.prompt.startsWith(QStringLiteral("Deseja excluir Contrato"))) {
                    feito = true;
                    EXPECT_TRUE(outra.execute(muda));
                }
            });
            mensagens::queueAnswer(vbYes);
            f->cmdExcluir_Click();
            mensagens::onShown({});
        } else {
            ASSERT_TRUE(outra.execute(muda));
            f->GridEX1_DblClick();
        }
        const bool feito = !*c.aviso;
        if (c.exclui)
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), feito ? 0 : 1);
        else
            EXPECT_EQ(conta(status) != statusAntes, feito);
        if (feito)
            EXPECT_EQ(mensagens::shown().size(), c.exclui ? 1 : 0) << mensagens::last().prompt.toStdString();
        else
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(despejo(dbs.business(), outros), vizinhos);
        Forms::unload(QStringLiteral("frmContratos"));
    }
}

// A gateway the portal gives to another company's contract (moved on another workstation) keeps its
// level there; the company's contracts and its other gateway take it.
TEST_F(AcoesContratos, BlockingReachesNoGatewayThePortalGivesToAnotherContract)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO, ID_CONTRATO) VALUES (501, 0, ")
                                     + n(idDe(42, 0)) + QStringLiteral(")")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO, ID_CONTRATO) VALUES (502, 0, ")
                                     + n(idDe(60, 0)) + QStringLiteral(")")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=501 WHERE NUM_CONTRATO_CONT=42")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=502 WHERE NUM_CONTRATO_CONT=44")));
    frmContratos* f = abre(acme);
    f->findChild<QComboBox*>("cboBloqueio")->setCurrentIndex(1);
    f->cboBloqueio_Click();
    EXPECT_EQ(bloqueioPortal(501), 1);
    EXPECT_EQ(bloqueioPortal(502), 0);
    EXPECT_EQ(bloqueioContrato(42, 0), 1);
    EXPECT_EQ(bloqueioContrato(44, 0), 1);
    EXPECT_EQ(bloqueioContrato(60, 0), 0);
}

// The contracts are written first: a blocking they refuse never reaches the portal.
TEST_F(AcoesContratos, BlockingThatFailsInTheBusinessDatabaseIsReportedAndLeavesThePortal)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO) VALUES (501, 0)")));
    frmContratos* f = abre(acme);
    // The contracts table goes away after the list was read (the portal write and its audit row
    // still work).
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("DROP TABLE QVR_CONTRATOS")));
    auto* cbo = f->findChild<QComboBox*>("cboBloqueio");
    cbo->setCurrentIndex(1);
    mensagens::clear();
    f->cboBloqueio_Click();
    EXPECT_EQ(bloqueioPortal(501), 0);
    bool avisou = false;
    for (const auto& m : mensagens::shown())
        avisou = avisou || m.prompt.contains(QStringLiteral("Nada foi alterado."));
    EXPECT_TRUE(avisou);
    EXPECT_TRUE(log().contains(QStringLiteral("frmContratos.cboBloqueio_Click - Erro: ")));
}

// A level that could not be written is not shown as chosen: the combo goes back to the level applied
// before (or to "Nenhum" when none was), and choosing the same level again writes it.
TEST_F(AcoesContratos, ABlockingLevelThatWasNotWrittenCanBeChosenAgain)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO) VALUES (501, 0)")));
    frmContratos* f = abre(acme);
    auto* cbo = f->findChild<QComboBox*>("cboBloqueio");
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    struct Caso {
        const char* nome;
        int antes;   // the level applied before the refused one; -1: none yet
    } casos[] = {{"first choice refused", -1}, {"a later choice refused", 2}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.antes >= 0) {
            cbo->setCurrentIndex(caso.antes);
            f->cboBloqueio_Click();
            ASSERT_EQ(bloqueioPortal(501), BloqueioDaPosicao(caso.antes));
        }
        ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS")));
        cbo->setCurrentIndex(3);
        mensagens::clear();
        f->cboBloqueio_Click();
        EXPECT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(cbo->currentIndex(), qMax(0, caso.antes));
        EXPECT_EQ(bloqueioContrato(42, 0), BloqueioDaPosicao(qMax(0, caso.antes)));
        ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        cbo->setCurrentIndex(3);
        f->cboBloqueio_Click();
        EXPECT_EQ(bloqueioPortal(501), 4);
        EXPECT_EQ(bloqueioContrato(42, 0), 4);
    }
}

// A blocking step that cannot be written changes nothing in either database and is told by its
// cause: a level another workstation changed since the list was read as a warning in its own words, a
// refusal of the contracts as a critical error.
TEST_F(AcoesContratos, RefusedBlockingStepIsToldByItsCause)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO) VALUES (501, 0)")));
    frmContratos* f = abre(acme);
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString aviso;
        int estilo;
        bool contratosLegiveis;
    };
    const QList<Caso> casos{
        {"level changed on another workstation",
         [&] { ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET BLOQUEIO=2 WHERE NUM_CONTRATO_CONT=42"))); },
         QString::fromUtf8("O bloqueio do gateway 501 foi alterado por outro usuário: nada foi gravado."), vbExclamation, true},
        // The contracts table goes away after the list was read.
        {"contracts refused", [&] { ASSERT_TRUE(cnLocal->execute(QStringLiteral("DROP TABLE QVR_CONTRATOS"))); },
         QString::fromUtf8("O bloqueio do gateway 501 não pôde ser gravado nos contratos. Nada foi alterado."), vbCritical, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        const QString consulta = QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO");
        const QString contratos = caso.contratosLegiveis ? despejo(dbs.business(), consulta) : QString();
        const QString portal = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
        mensagens::clear();
        seleciona(f, 42, 0, 5);
        f->GridEX1_DblClick();
        int avisos = 0;
        for (const auto& m : mensagens::shown())
            if (m.prompt == caso.aviso) {
                ++avisos;
                EXPECT_EQ(m.style & 0x70, caso.estilo);
            }
        EXPECT_EQ(avisos, 1);
        if (caso.contratosLegiveis)
            EXPECT_EQ(despejo(dbs.business(), consulta), contratos);
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")), portal);
    }
}

TEST_F(AcoesContratos, DoubleClickStepsBlockingAndBillingStatus)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, BLOQUEIO) VALUES (501, 0)")));
    frmContratos* f = abre(acme);
    const QStringList passos{"Bloqueado", "Pagto Atras.", "Demo Encerr.", "Em vigor"};
    for (const QString& esperado : passos) {
        seleciona(f, 42, 0, 5);
        f->GridEX1_DblClick();
        EXPECT_EQ(linha(f, 42, 0)[5], esperado);
    }
    EXPECT_EQ(bloqueioPortal(501), 0);

    const QStringList cobranca{"???", "Pagante", QString::fromUtf8("Não-Pag.")};
    strEmailGerencia = QStringLiteral("chefe@quorvane.com");
    strEmailUsuario = QStringLiteral("chefe@quorvane.com");
    for (const QString& esperado : cobranca) {   // 44 starts "Não-Pag."
        seleciona(f, 44, 0, 9);
        f->GridEX1_DblClick();
        EXPECT_EQ(linha(f, 44, 0)[9], esperado);
    }
}

// Another workstation stepped or deleted the row after the list read it: the double-click writes
// nothing, says what happened and the list shows the row as it is stored now; every contract keeps
// what it holds. The row that cannot be read again to tell which is told as such, nothing written.
TEST_F(AcoesContratos, BillingStatusStepOverARowAnotherWorkstationChangedIsToldAndShownAsStored)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long id = idDe(44, 0);   // shown and stored "Não-Pag." (2)
    const struct {
        const char* nome;
        const char* outraFaz;   // {id}: row 44
        const char* aviso;
        const char* mostrado;   // its "Cobrança" cell afterwards; nullptr: no longer listed
    } casos[] = {
        {"stepped meanwhile", "UPDATE QVR_CONTRATOS SET STATUS_COBRANCA=0 WHERE ID_CONTRATO={id}",
         "O status de cobrança deste contrato foi alterado por outro usuário: nada foi gravado.", "???"},
        {"deleted meanwhile", "DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO={id}", "Este contrato foi excluído por outro usuário: nada foi gravado.",
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        frmContratos* f = abre(acme);
        seleciona(f, 44, 0, 9);
        ASSERT_EQ(linha(f, 44, 0)[9], QString::fromUtf8("Não-Pag."));
        ASSERT_TRUE(outra.execute(QString::fromLatin1(c.outraFaz).replace(QStringLiteral("{id}"), n(id))));
        const QString antes = contratos();
        mensagens::clear();
        f->GridEX1_DblClick();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(contratos(), antes);
        if (c.mostrado)
            EXPECT_EQ(linha(f, 44, 0)[9], QString::fromUtf8(c.mostrado));
        else
            EXPECT_TRUE(linha(f, 44, 0).isEmpty());
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET STATUS_COBRANCA=2 WHERE ID_CONTRATO=") + n(id)));
    }

    // Stepped meanwhile, and the row cannot be read again to tell a change from a deletion.
    const long anexo = idDe(120, 3);
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET STATUS_COBRANCA=2 WHERE ID_CONTRATO=") + n(anexo)));
    const QString antes = contratos();
    const QString logAntes = log();
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS"), {QStringLiteral("QVR_CONTRATOS")});
        EXPECT_EQ(GravaStatusCobranca(anexo, 1, 1, 2, QStringLiteral("teste")), GravacaoStatusCobranca::NaoLido);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(AvisoStatusCobranca(GravacaoStatusCobranca::NaoLido),
              QString::fromUtf8("Não foi possível ler o contrato no banco de dados: o status de cobrança não foi alterado."));
    EXPECT_TRUE(log().mid(logAntes.size()).contains(QStringLiteral("teste - Erro: ")));
    EXPECT_EQ(contratos(), antes);
}

TEST_F(AcoesContratos, BillingStatusNeedsManagementOrTheContractsOwnExecutive)
{
    strEmailGerencia = QStringLiteral("chefe@quorvane.com");
    strEmailUsuario.clear();
    frmContratos* f = abre(acme);
    int abertos = 0;
    RegistraAbridorContrato(tcMonitoracao, [&](long, long) { ++abertos; });
    // A user without e-mail on a row without account executive: no match, the contract opens.
    seleciona(f, 44, 0, 9);
    f->GridEX1_DblClick();
    EXPECT_EQ(linha(f, 44, 0)[9], QString::fromUtf8("Não-Pag."));
    EXPECT_EQ(abertos, 1);
    // The row's own account executive may: the user whose row holds the executive's code, known by the
    // user's id (here with no e-mail of her own).
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) "
                                                      "VALUES (91, 'Eva', 1, '', 33)")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=33 WHERE NUM_CONTRATO_CONT=44")));
    lngIDUsuario = 91;
    f->Form_Activate();
    seleciona(f, 44, 0, 9);
    f->GridEX1_DblClick();
    EXPECT_EQ(linha(f, 44, 0)[9], QStringLiteral("???"));
    EXPECT_EQ(abertos, 1);
    // Users who are neither: another executive on Eva's row; a user whose author row is no executive's
    // (WebGerenteID 0) on a row without executive; a user who shares the e-mail of Eva's row (a team's
    // mailbox, the first of the two rows) yet is not her. Nothing changes, the contract opens.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) "
                                                      "VALUES (92, 'Rui', 1, 'rui@q.com', 34), (93, 'Lia', 1, 'lia@q.com', 0), "
                                                      "(94, 'Ivo', 1, 'vendas@q.com', 0)")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_Email='vendas@q.com' WHERE IDAutor=91")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=0 WHERE NUM_CONTRATO_CONT=42")));
    f->Form_Activate();
    const QString antes = contratos();
    const struct {
        long usuario;
        const char* email;
        long numero;
    } alheios[] = {{92, "rui@q.com", 44}, {93, "lia@q.com", 42}, {94, "vendas@q.com", 44}};
    for (const auto& a : alheios) {
        SCOPED_TRACE(a.email);
        lngIDUsuario = a.usuario;
        strEmailUsuario = QString::fromLatin1(a.email);
        seleciona(f, a.numero, 0, 9);
        const QString mostrado = linha(f, a.numero, 0)[9];
        const int abertosAntes = abertos;
        f->GridEX1_DblClick();
        EXPECT_EQ(linha(f, a.numero, 0)[9], mostrado);
        EXPECT_EQ(abertos, abertosAntes + 1);
        EXPECT_EQ(contratos(), antes);
    }
    RegistraAbridorContrato(tcMonitoracao, nullptr);
}

// Whether the user is the row's executive could not be read: told as such, never as "you may not" nor
// by opening the contract; the status stays.
TEST_F(AcoesContratos, BillingStatusWhoseExecutiveCouldNotBeReadIsToldAndStays)
{
    strEmailGerencia = QStringLiteral("chefe@quorvane.com");
    strEmailUsuario = QStringLiteral("eva@q.com");
    lngIDUsuario = 91;
    ASSERT_TRUE(dbs.business().execute(
        QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) VALUES (91, 'Eva', 1, 'eva@q.com', 33)")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=33 WHERE NUM_CONTRATO_CONT=44")));
    frmContratos* f = abre(acme);
    int abertos = 0;
    RegistraAbridorContrato(tcMonitoracao, [&](long, long) { ++abertos; });
    const QString antes = contratos();
    seleciona(f, 44, 0, 9);
    mensagens::clear();
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_AUTORES")});
        f->GridEX1_DblClick();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(mensagens::last().prompt, MsgStatusCobrancaNaoLido());
    EXPECT_EQ(abertos, 0);
    EXPECT_EQ(contratos(), antes);
    RegistraAbridorContrato(tcMonitoracao, nullptr);
}

TEST_F(AcoesContratos, DoubleClickOpensTheRowInTheEditorOfItsType)
{
    QList<QPair<long, long>> abertos;
    RegistraAbridorContrato(tcAnexo, [&](long num, long anexo) { abertos.append({num, anexo}); });
    frmContratos* f = abre(acme);
    seleciona(f, 120, 3, 3);
    f->GridEX1_DblClick();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], qMakePair(120L, 3L));
    RegistraAbridorContrato(tcAnexo, nullptr);
}

TEST_F(AcoesContratos, CriaFranquiaRemembersTheNewContract)
{
    frmContratos* f = abre(acme);
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "CriaFranquia", Qt::DirectConnection, Q_ARG(long, 300), Q_ARG(short, 5), Q_ARG(short, 1)));
    EXPECT_EQ(f->numFranquia(), 300);
    EXPECT_EQ(f->indiceLembrado(), 5);
    EXPECT_EQ(f->frequenciaLembrada(), 1);
    EXPECT_EQ(f->proximoAnexo(), 1);
}

TEST_F(AcoesContratos, ChooserListsCurrentFranchisesAndACancelledChoiceIsNone)
{
    const QDateTime agora = rt::Now();
    const QString a = n(acme);
    insere({{"NUM_CONTRATO_CONT", "11"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", sqlData(agora.addDays(1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}});
    insere({{"NUM_CONTRATO_CONT", "12"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addDays(-1))}});
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}, {"ID_PESSOA_CONTATO", "77"}, {"INDICE_REAJUSTE_CONT", "5"},
            {"FREQUENCIA_REAJUSTE_CONT", "NULL"}, {"Modelo_Contrato", "9"}});
    // 14 started a second ago, within the current minute: the chooser compares with the clock to the second.
    insere({{"NUM_CONTRATO_CONT", "14"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a},
            {"DATA_INICIO_CONT", sqlData(AntesDoCarimbo().addSecs(-1))}, {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}});
    frmContratos* f = abre(acme);
    EXPECT_EQ(f->contagemFranquias(), 4);   // 11 starts tomorrow: current here, not offered by the chooser

    // Esc in the chooser: no contract, nothing opened.
    mensagens::onNextModal(QStringLiteral("frmContratosOpcoes"), [](QDialog* d) {
        auto* c = qobject_cast<frmContratosOpcoes*>(d);
        EXPECT_EQ(c->grid()->numeroRegistros(), 3);   // 120, 130 and 14; 11 starts tomorrow, 12 is rescinded
        c->grid()->setRegistroAtual(0);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    const long antes = f->numFranquia();
    f->cmdContAnexos_Click();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContratosOpcoes")));
    EXPECT_EQ(f->numFranquia(), antes);

    // A double-click chooses: the chosen contract's data is remembered.
    escolheNoSeletor(130);
    // The annex editor then opens for the chosen franchise; it is closed unsaved.
    // What the window remembers is checked while the editor is open (closing it lists anew).
    bool abriuEditor = false;
    mensagens::onNextModal(QStringLiteral("frmContratoAnexo"), [&](QDialog* d) {
        abriuEditor = true;
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtNumAnexo"))->text(), QStringLiteral("001"));
        EXPECT_EQ(f->numFranquia(), 130);
        EXPECT_EQ(f->proximoAnexo(), 1);
        EXPECT_EQ(f->modeloLembrado(), 9);
        EXPECT_EQ(f->indiceLembrado(), 5);
        EXPECT_EQ(f->frequenciaLembrada(), -1);
        EXPECT_EQ(f->contatoLembrado(), 77);
        qobject_cast<Form*>(d)->unload();
    });
    f->cmdContAnexos_Click();
    EXPECT_TRUE(abriuEditor);
}

// A franchise whose rescission date was never filled in is current: the window counts it, and the
// chooser offers it beside the other.
TEST_F(AcoesContratos, TheChooserOffersAFranchiseWithoutARescissionDate)
{
    const QDateTime agora = rt::Now();
    const QString a = n(acme);
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}});
    insere({{"NUM_CONTRATO_CONT", "140"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", a}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", "NULL"}});
    frmContratos* f = abre(acme);
    EXPECT_EQ(f->contagemFranquias(), 3);
    int listados = -1;
    mensagens::onNextModal(QStringLiteral("frmContratosOpcoes"), [&](QDialog* d) {
        listados = qobject_cast<frmContratosOpcoes*>(d)->grid()->numeroRegistros();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    f->cmdContAnexos_Click();
    EXPECT_EQ(listados, 3);   // 120, 130 and 140
}

// The chooser read again when no franchise of the company is current any more (another workstation
// rescinded them meanwhile) lists none, never those it listed before.
TEST_F(AcoesContratos, TheChooserReadAgainWithNoCurrentFranchiseListsNone)
{
    const QDateTime agora = rt::Now();
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(acme)}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}});
    frmContratos* f = abre(acme);
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmContratosOpcoes"), [&](QDialog* d) {
        abriu = true;
        auto* c = qobject_cast<frmContratosOpcoes*>(d);
        ASSERT_EQ(c->grid()->numeroRegistros(), 2);   // 120 and 130
        auto& cn = dbs.business();
        ASSERT_TRUE(cn.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + sqlData(agora.addDays(-1))
                               + QStringLiteral(" WHERE TIPO_CONTRATO=1 AND IDEMPRESA_CONT=") + n(acme)));
        // Another window active in between, then the chooser again.
        QEvent outra(QEvent::WindowActivate);
        QApplication::sendEvent(f, &outra);
        QEvent deNovo(QEvent::WindowActivate);
        QApplication::sendEvent(d, &deNovo);
        EXPECT_EQ(c->grid()->numeroRegistros(), 0);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    f->cmdContAnexos_Click();
    EXPECT_TRUE(abriu);
}

// After a new services contract under a franchise chosen among several, the list is built again: it
// shows the row the editor stored, and a deletion afterwards takes the row off the list.
TEST_F(AcoesContratos, TheListIsBuiltAgainAfterAServicesContractUnderAChosenFranchise)
{
    const QDateTime agora = rt::Now();
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(acme)}, {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}, {"Modelo_Contrato", "9"}, {"ID_PESSOA_CONTATO", "0"}});
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->contagemFranquias(), 2);
    escolheNoSeletor(130);
    // The editor's save, as another path stores it.
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        insere({{"NUM_CONTRATO_CONT", "130"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "3"}, {"IDEMPRESA_CONT", n(acme)},
                {"DATA_INICIO_CONT", sqlData(agora)}, {"DATA_RESCISAO_CONT", sqlData(agora.addYears(2))}, {"TOTAL_MENSAL_REAJ", "40"}});
        qobject_cast<Form*>(d)->unload();
    });
    f->cmdServicos_Click();
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=130 AND NUM_ANEXO_CONT=1")).toLongLong(), 1);
    EXPECT_FALSE(linha(f, 130, 1).isEmpty());
    seleciona(f, 44, 0, 0);
    mensagens::queueAnswer(vbYes);
    f->cmdExcluir_Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=44")).toLongLong(), 0);
    EXPECT_TRUE(linha(f, 44, 0).isEmpty());
}

// A new annex under the company's one franchise takes that franchise's model (whose prices its lines
// take), never the model of another row the list shows: here another company's annex installed at this
// company, listed after the franchise.
TEST_F(AcoesContratos, ANewAnnexTakesTheModelOfTheFranchiseItGoesUnder)
{
    insere({{"NUM_CONTRATO_CONT", "150"}, {"NUM_ANEXO_CONT", "2"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(beta)},
            {"IDEMPRESA_INST", n(acme)}, {"DATA_INICIO_CONT", sqlData(rt::Now().addYears(-1))},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}, {"TOTAL_MENSAL_REAJ", "7"}, {"Modelo_Contrato", "9"}});
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->contagemFranquias(), 1);
    ASSERT_FALSE(linha(f, 150, 2).isEmpty());
    long modelo = -1;
    mensagens::onNextModal(QStringLiteral("frmContratoAnexo"), [&](QDialog* d) {
        modelo = d->property("ModeloContrato").toLongLong();
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtNumContrato"))->text(), QStringLiteral("120"));
        qobject_cast<Form*>(d)->unload();
    });
    f->cmdContAnexos_Click();
    EXPECT_EQ(modelo, 6);
}

// No number can be had for a new annex or services contract of the company's one franchise, nor read
// for a new contract: the user is told, and no editor opens.
TEST_F(AcoesContratos, WithoutANumberForTheNewAnnexNoEditorOpens)
{
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->contagemFranquias(), 1);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_NUMEROS_CONTRATOS")));
    const struct {
        const char* botao;
        const char* editor;
    } casos[] = {{"cmdContAnexos", "frmContratoAnexo"},
                 {"cmdServicos", "frmContratoServico"},
                 {"cmdContMonitoracao", "frmContratoMonit"},
                 {"cmdContFranquia", "frmContratoFranquia"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.editor);
        bool abriu = false;
        mensagens::onNextModal(QLatin1String(c.editor), [&](QDialog* d) {
            abriu = true;
            qobject_cast<Form*>(d)->unload();
        });
        f->findChild<QPushButton*>(QLatin1String(c.botao))->click();
        EXPECT_FALSE(abriu);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível obter um número para o novo contrato. Tente novamente."));
        mensagens::clear();
    }
}

TEST_F(AcoesContratos, NewMonitoringContractGoesToItsEditorWithNumberAndFirstContact)
{
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(acme)
                           + QStringLiteral(", 'Bia', 0)")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(acme)
                           + QStringLiteral(", 'Caio', 1)")));
    auto* editor = new EditorMonitoracaoFalso();
    Forms::adopt(editor);
    frmContratos* f = abre(acme);
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog*) {
        mostrou = true;
        EXPECT_EQ(editor->empresa, acme);
        EXPECT_EQ(editor->acao, 1);
        EXPECT_EQ(editor->lngIdController, 0);
        EXPECT_EQ(editor->lngIdControllerOriginal, 0);
        EXPECT_EQ(editor->txtNumContrato->text(), QStringLiteral("121"));   // above 120, the highest stored
        EXPECT_EQ(editor->cboContato->count(), 3);
        EXPECT_EQ(editor->cboContato->currentIndex(), 1);
        EXPECT_EQ(editor->lblControlador->text(), QString::fromUtf8("Não definido"));
    });
    f->cmdContMonitoracao_Click();
    EXPECT_TRUE(mostrou);
    Forms::unload(QStringLiteral("frmContratoMonit"));
}

// A new contract or annex whose lists, company, franchise readjustment or negotiation could not be read
// shows no stored choice for them, and its save would store 0 there: it refuses and says so, and no
// row is stored. Each editor opened from the company's window as a person opens it.
TEST_F(AcoesContratos, ANewContractWhoseReadFailedIsNotStored)
{
    insereTiposServicos();
    BuscaTiposServicos(ConsultaFeita());
    frmContratos* f = abre(acme);
    const struct {
        const char* botao;
        const char* editor;
        const char* leitura;
        const char* trecho;
        const char* tabela;
        bool portal;
    } casos[] = {
        {"cmdContMonitoracao", "frmContratoMonit", "currencies", "FROM QVR_MOEDAS", "QVR_MOEDAS", false},
        {"cmdContMonitoracao", "frmContratoMonit", "support partners", "PRESTA_SUPORTE=1", "QVR_CONTRATOS", false},
        {"cmdContMonitoracao", "frmContratoMonit", "commission partners", "RECEBE_COMISSAO=1", "QVR_CONTRATOS", false},
        {"cmdContMonitoracao", "frmContratoMonit", "executives", "FROM GERENTES", "GERENTES", true},
        {"cmdContMonitoracao", "frmContratoMonit", "contacts", "FROM QVR_CONTATOS", "QVR_CONTATOS", false},
        {"cmdContMonitoracao", "frmContratoMonit", "company", "FROM QVR_EMPRESAS WHERE", "QVR_EMPRESAS", false},
        {"cmdContAnexos", "frmContratoAnexo", "support partners", "PRESTA_SUPORTE=1", "QVR_CONTRATOS", false},
        {"cmdContAnexos", "frmContratoAnexo", "commission partners", "RECEBE_COMISSAO=1", "QVR_CONTRATOS", false},
        {"cmdContAnexos", "frmContratoAnexo", "executives", "FROM GERENTES", "GERENTES", true},
        {"cmdContAnexos", "frmContratoAnexo", "contacts", "FROM QVR_CONTATOS", "QVR_CONTATOS", false},
        {"cmdContAnexos", "frmContratoAnexo", "franchise's readjustment", "DATA_INICIO_CONT, DATA_BASE_REAJ", "QVR_CONTRATOS", false},
        {"cmdContAnexos", "frmContratoAnexo", "franchise's negotiation", "VALOR_NEGOCIADO, DATABASE_NEGOCIADA", "QVR_CONTRATOS", false},
        {"cmdContAnexos", "frmContratoAnexo", "installation company", "SELECT * FROM QVR_EMPRESAS WHERE", "QVR_EMPRESAS", false},
        {"cmdContFranquia", "frmContratoFranquia", "currencies", "FROM QVR_MOEDAS", "QVR_MOEDAS", false},
        {"cmdContFranquia", "frmContratoFranquia", "models", "FROM QVR_MODELOSCONTRATOS", "QVR_MODELOSCONTRATOS", false},
        {"cmdContFranquia", "frmContratoFranquia", "contacts", "FROM QVR_CONTATOS", "QVR_CONTATOS", false},
        {"cmdServicos", "frmContratoServico", "franchise's readjustment", "DATA_INICIO_CONT, DATA_BASE_REAJ", "QVR_CONTRATOS", false},
        {"cmdServicos", "frmContratoServico", "contacts", "FROM QVR_CONTATOS", "QVR_CONTATOS", false},
    };
    const QString antes = contratos(), reservadas = reservas();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.editor) + ", " + c.leitura);
        mensagens::clear();
        bool mostrou = false;
        mensagens::onNextModal(QLatin1String(c.editor), [&](QDialog* d) {
            mostrou = true;
            auto* editor = qobject_cast<Form*>(d);
            QMetaObject::invokeMethod(editor, "Form_Activate", Qt::DirectConnection);
            d->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este registro não pôde ser lido por inteiro do banco de dados; gravá-lo "
                                                                  "apagaria o que não foi lido.\rNada foi gravado."));
            editor->unload();
        });
        {
            LeituraNegadaNoComando negada(c.portal ? dbs.portal() : dbs.business(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
            f->findChild<QPushButton*>(QLatin1String(c.botao))->click();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(mostrou);
        EXPECT_EQ(contratos(), antes);
        // The number reserved for the editor is given back as it closes: nothing of the refusal is left.
        EXPECT_EQ(reservas(), reservadas);
    }
}

// The annex number reserved for a new annex or services contract is held while its editor is open;
// closed unsaved, the editor gives it back, and only it: another workstation's reservation of the next
// number stays. A row another workstation stored under the number meanwhile keeps it taken. A new
// contract's editor only shows the number it would get: nothing is reserved until its save.
TEST_F(AcoesContratos, ANumberReservedForANewRowIsHeldWhileItsEditorIsOpenAndGivenBackUnused)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->contagemFranquias(), 1);
    const struct {
        const char* botao;
        const char* editor;
        bool anexo;   // the number is an annex of the franchise, else a contract's
    } casos[] = {
        {"cmdContMonitoracao", "frmContratoMonit", false},
        {"cmdContFranquia", "frmContratoFranquia", false},
        {"cmdContAnexos", "frmContratoAnexo", true},
        {"cmdServicos", "frmContratoServico", true},
    };
    const auto onde = [](long contrato, long anexo) {
        return QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + n(contrato) + QStringLiteral(" AND NUM_ANEXO_CONT=") + n(anexo);
    };
    const auto reservado = [&](long contrato, long anexo) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS") + onde(contrato, anexo)).toInt();
    };
    for (const bool linhaNoMeio : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.editor) + (linhaNoMeio ? ", a row stored under it meanwhile" : ", closed unsaved"));
            long contrato = 0, anexo = 0, vizinhoContrato = 0, vizinhoAnexo = 0;
            mensagens::onNextModal(QLatin1String(c.editor), [&](QDialog* d) {
                contrato = long(NumeroCaixaContrato(d->findChild<QLineEdit*>(QStringLiteral("txtNumContrato"))->text()));
                anexo = c.anexo ? long(NumeroCaixaContrato(d->findChild<QLineEdit*>(QStringLiteral("txtNumAnexo"))->text())) : 0;
                EXPECT_EQ(reservado(contrato, anexo), c.anexo ? 1 : 0);
                // The other workstation reserves the next number while this editor is open.
                vizinhoContrato = c.anexo ? contrato : contrato + 1;
                vizinhoAnexo = c.anexo ? anexo + 1 : 0;
                EXPECT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (")
                                          + n(vizinhoContrato) + u',' + n(vizinhoAnexo) + u')'));
                if (linhaNoMeio)
                    EXPECT_TRUE(outra.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (")
                                              + n(contrato) + u',' + n(anexo) + QStringLiteral(", 0)")));
                qobject_cast<Form*>(d)->unload();
            });
            f->findChild<QPushButton*>(QLatin1String(c.botao))->click();
            ASSERT_GT(contrato, 0);
            EXPECT_EQ(reservado(contrato, anexo), c.anexo && linhaNoMeio ? 1 : 0);
            EXPECT_EQ(reservado(vizinhoContrato, vizinhoAnexo), 1);
            mensagens::clear();
            // Each case starts from no reservation and the rows of the fixture.
            EXPECT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_NUMEROS_CONTRATOS")));
            if (linhaNoMeio)
                EXPECT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_CONTRATOS") + onde(contrato, anexo)));
        }
}

// New annexes under the franchise the chooser gives: a franchise whose model or contact could not be
// read, and an annex number that could not be reserved, open no editor and are told, as for the only
// franchise.
TEST_F(AcoesContratos, AChosenFranchiseThatCouldNotBeReadOrNumberedOpensNoAnnex)
{
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(acme)},
            {"DATA_INICIO_CONT", sqlData(rt::Now().addYears(-1))}, {"DATA_RESCISAO_CONT", sqlData(rt::Now().addYears(2))},
            {"Modelo_Contrato", "9"}, {"ID_PESSOA_CONTATO", "0"}});
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->contagemFranquias(), 2);
    const struct {
        const char* nome;
        const char* botao;
        const char* trecho;   // the read refused ("" the numbers' table taken away)
        const char* aviso;
    } casos[] = {
        {"model, annex", "cmdContAnexos", "Modelo_Contrato FROM", "Não foi possível ler o modelo e o contato do contrato 130 no banco de dados: nada foi aberto."},
        {"contact, services", "cmdServicos", "ID_PESSOA_CONTATO FROM", "Não foi possível ler o modelo e o contato do contrato 130 no banco de dados: nada foi aberto."},
        {"number, annex", "cmdContAnexos", "", "Não foi possível obter um número para o novo contrato. Tente novamente."},
        {"number, services", "cmdServicos", "", "Não foi possível obter um número para o novo contrato. Tente novamente."},
    };
    const QString antes = contratos();
    bool semNumeros = false;   // the numbers' table taken away, for the cases after the reads
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmContratosOpcoes"), [](QDialog* d) {
            auto* o = qobject_cast<frmContratosOpcoes*>(d);
            for (int r = 0; r < o->grid()->numeroRegistros(); ++r) {
                o->grid()->setRegistroAtual(r);
                if (o->grid()->valor(0).toLongLong() == 130)
                    break;
            }
            emit o->grid()->abreLinha(o->grid()->registroAtual());
        });
        bool abriu = false;
        for (const char* editor : {"frmContratoAnexo", "frmContratoServico"})
            mensagens::onNextModal(QLatin1String(editor), [&](QDialog* d) {
                abriu = true;
                qobject_cast<Form*>(d)->unload();
            });
        std::optional<LeituraNegadaNoComando> negada;
        if (*c.trecho)
            negada.emplace(dbs.business(), QLatin1String(c.trecho), QStringList{QStringLiteral("QVR_CONTRATOS")});
        else if (!semNumeros)
            semNumeros = dbs.business().execute(QStringLiteral("DROP TABLE QVR_NUMEROS_CONTRATOS"));
        f->findChild<QPushButton*>(QLatin1String(c.botao))->click();
        if (negada)
            EXPECT_TRUE(negada->recusou());
        EXPECT_FALSE(abriu);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContratosOpcoes")));
        EXPECT_EQ(contratos(), antes);
    }
}

TEST(BuscaReajusteContrato, NoQueryForNonPositiveNumbersAndNoRowForMonitoring)
{
    TestDatabases dbs;
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, TIPO_CONTRATO, ID_PESSOA_CONTATO) VALUES (8, 0, 4)")));
    // A franchise row numbered 0 is never read: the number 0 asks nothing.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                      "INDICE_REAJUSTE_CONT, ID_PESSOA_CONTATO) VALUES (0, 0, 1, 2, 5)")));
    short i = 3, fr = 3;
    long contato = 12;
    bool consultou = false;
    BuscaReajusteContrato(0, i, fr, contato, &consultou);
    EXPECT_TRUE(consultou);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(fr, -1);
    EXPECT_EQ(contato, 12);
    BuscaReajusteContrato(8, i, fr, contato, ConsultaFeita());
    EXPECT_EQ(contato, 12);
}

// A franchise contract stored without a contact has none: the contact a former call left is not kept,
// the Null is logged, and the index and frequency are read.
TEST(BuscaReajusteContrato, AContactStoredAsNullIsNone)
{
    TestDatabases dbs;
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                      "INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, ID_PESSOA_CONTATO) VALUES (9, 0, 1, 2, 1, NULL)")));
    short i = 3, fr = 3;
    long contato = 12;
    BuscaReajusteContrato(9, i, fr, contato, ConsultaFeita());
    EXPECT_EQ(i, 2);
    EXPECT_EQ(fr, 1);
    EXPECT_EQ(contato, 0);
    QFile log(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_' + ExecutableName()
              + QStringLiteral(".log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromAnsi(log.readAll()).contains(QString::fromUtf8("BuscaReajusteContrato - Erro: Uso inválido de Null (coluna ID_PESSOA_CONTATO)")));
}

} // namespace

#include "test_frmContratosAcoes.moc"
