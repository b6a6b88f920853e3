// The small dialogs of the contract editors: negotiation (stored row, quoting, hand-back, refusals),
// rescission and billing date, delivery date, adhesion instalments.
#include "ContratosTeste.h"

#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "contracts/registry/frmEntrega.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/registry/frmParcelaAdesao.h"
#include "contracts/registry/frmRescisao.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTest>
#include <optional>

namespace {

// Stands in for the monitoring contract editor: what the negotiation hands back lands here.
class EditorNegociacaoFalso : public Form {
    Q_OBJECT
    Q_PROPERTY(double ValorNegociado MEMBER ValorNegociado)
    Q_PROPERTY(QDateTime DataBaseNegociada MEMBER DataBaseNegociada)
public:
    EditorNegociacaoFalso() : Form(QStringLiteral("frmContratoMonit")) {}
    double ValorNegociado = -1;
    QDateTime DataBaseNegociada;
};

class DialogosContrato : public ContratosTeste {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Bruno', 1)")));
        bruno = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Ana', 1)")));
        ana = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Velho', 0)")));
        velho = long(c.lastInsertId());
        contrato = insere({{"NUM_CONTRATO_CONT", "42"}, {"VALOR_NEGOCIADO", "980.5"},
                           {"DATABASE_NEGOCIADA", sqlData(rt::DataHora(QDate(2023, 6, 1)))},
                           {"NEGOCIADOR", n(ana)}, {"OBSERVACAO_NEGOCIACAO", "'  desconto de fidelidade  '"}});
    }
    void TearDown() override
    {
        Forms::unloadAll();
        mensagens::setScripted(false);
    }

    frmNegociaContrato* negociacao() { return Forms::get<frmNegociaContrato>(QStringLiteral("frmNegociaContrato")); }
    // The dialog opened from the contract editor on the fixture's contract, with a value, a base date
    // and Bruno as negotiator typed.
    frmNegociaContrato* negociacaoPreenchida()
    {
        frmNegociaContrato* f = negociacao();
        f->DefineFormOrigem(2);
        f->DefineContrato(contrato);
        f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
        f->txtDataBase->setText(QStringLiteral("05/03/2024"));
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        return f;
    }
    // The dialog as the contract editor shows it on contract `id`.
    frmNegociaContrato* mostradaNoContrato(long id)
    {
        frmNegociaContrato* f = negociacao();
        f->DefineFormOrigem(2);
        f->DefineContrato(id);
        f->show();
        return f;
    }
    QVariant coluna(const char* nome)
    {
        return valor(QStringLiteral("SELECT ") + QLatin1String(nome) + QStringLiteral(" FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                     + n(contrato));
    }
    // Every row of a query, its fields joined by "|".
    QStringList linhasDe(const QString& sql)
    {
        QStringList linhas;
        auto rs = dbs.business().openRecordset(sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << rs->field(i).value().toString();
            linhas << campos.join(u'|');
        }
        return linhas;
    }

    GuardaEstado estado;
    long bruno = 0, ana = 0, velho = 0, contrato = 0;
};

TEST_F(DialogosContrato, NegotiationOpensWithDefaultsAndLoadsTheStoredRow)
{
    frmNegociaContrato* f = negociacao();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Negociação de Valores Contratuais"));
    EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->txtDataBase->text(), rt::Format(rt::Now(), u"dd/mm/yyyy"));
    EXPECT_EQ(f->cboAutor->currentIndex(), -1);
    EXPECT_EQ(f->cboAutor->count(), 2);   // active users only
    f->DefineContrato(contrato);
    EXPECT_EQ(f->lngIDContrato, contrato);
    EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("980,50"));
    EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("01/06/2023"));
    EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("Ana"));
    EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("desconto de fidelidade"));

    // A negotiator who is no longer active, or 0, leaves "Negociado por:" as it was / empty.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NEGOCIADOR=") + n(velho)));
    f->DefineContrato(contrato);
    EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("Ana"));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NEGOCIADOR=0")));
    f->DefineContrato(contrato);
    EXPECT_EQ(f->cboAutor->currentIndex(), -1);
}

TEST_F(DialogosContrato, NegotiationShowsTheEditorsValueAndDate)
{
    frmNegociaContrato* f = negociacao();
    f->DefineContrato(contrato);
    const QDateTime nunca = rt::DataHora(QDate(1899, 12, 30));
    f->MostraValoresDoEditor(0, nunca, QStringLiteral("1.500,00"), QStringLiteral("10/01/2024"));
    EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("10/01/2024"));
    f->MostraValoresDoEditor(1278, rt::DataHora(QDate(2024, 3, 5)), QStringLiteral("1.500,00"), QStringLiteral("10/01/2024"));
    EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("1.278,00"));
    EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("05/03/2024"));
    // A base date in a future year is not the editor's negotiation.
    f->MostraValoresDoEditor(1278, rt::DataHora(QDate(QDate::currentDate().year() + 1, 1, 1)), QString(),
                             QStringLiteral("10/01/2024"));
    EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("10/01/2024"));
}

TEST_F(DialogosContrato, NegotiationSavesTheRowQuotedAndHandsValueAndDateBack)
{
    const long vizinho = insere({{"NUM_CONTRATO_CONT", "43"}, {"VALOR_NEGOCIADO", "700"},
                                 {"DATABASE_NEGOCIADA", sqlData(rt::DataHora(QDate(2022, 1, 1)))},
                                 {"NEGOCIADOR", n(ana)}, {"OBSERVACAO_NEGOCIACAO", "'vizinho'"}});
    const QString sqlVizinho = QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA, NEGOCIADOR, OBSERVACAO_NEGOCIACAO "
                                              "FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                               + n(vizinho);
    const QStringList antes = linhasDe(sqlVizinho);
    ASSERT_EQ(antes.size(), 1);
    auto* editor = new EditorNegociacaoFalso();
    frmNegociaContrato* f = negociacaoPreenchida();
    f->txtObs->setPlainText(QStringLiteral("cliente d'Ávila; -- pediu 10%"));
    f->cmdSalvar->click();
    EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 1278.0);
    EXPECT_EQ(coluna("DATABASE_NEGOCIADA").toDateTime(), rt::DataHora(QDate(2024, 3, 5)));
    EXPECT_EQ(coluna("NEGOCIADOR").toLongLong(), bruno);
    EXPECT_EQ(rt::Trim(coluna("OBSERVACAO_NEGOCIACAO").toString()), QStringLiteral("cliente d'Ávila; -- pediu 10%"));
    EXPECT_DOUBLE_EQ(editor->ValorNegociado, 1278.0);
    EXPECT_EQ(editor->DataBaseNegociada, rt::DataHora(QDate(2024, 3, 5)));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    // Another contract keeps its own negotiation.
    EXPECT_EQ(linhasDe(sqlVizinho), antes);
    editor->unload();
}

// Another workstation negotiates the same contract while the dialog is open: the fields this user left
// as the dialog showed them (the editor's value and date, the stored negotiator and note) keep what the
// other stored; what this user typed is written; the editor gets what the row holds. With nobody else
// writing, what the dialog showed is written, the editor's value among it.
TEST_F(DialogosContrato, NegotiationKeepsWhatAnotherWorkstationStoredInTheFieldsThisUserLeft)
{
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("business")));
    ASSERT_TRUE(outra.isOpen());
    const struct {
        const char* nome;
        const char* outraMuda;   // what the other workstation stores meanwhile ("" nothing)
        const char* usuario;     // the field this user types: "valor", "obs"
        QStringList gravado;     // VALOR_NEGOCIADO|DATABASE_NEGOCIADA|NEGOCIADOR|OBSERVACAO_NEGOCIACAO after the save
        double devolvido;
    } casos[] = {
        {"nobody else", "", "obs", {QStringLiteral("1500|2024-01-10|bruno|nova")}, 1500},
        {"another's value kept", "VALOR_NEGOCIADO=2000", "obs", {QStringLiteral("2000|2024-01-10|bruno|nova")}, 2000},
        {"another's note and negotiator kept", "OBSERVACAO_NEGOCIACAO='da outra', NEGOCIADOR=ANA", "valor",
         {QStringLiteral("1278|2024-01-10|ana|da outra")}, 1278},
        {"this user's value wins", "VALOR_NEGOCIADO=2000", "valor", {QStringLiteral("1278|2024-01-10|bruno|antiga")}, 1278},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET VALOR_NEGOCIADO=NULL, DATABASE_NEGOCIADA=")
                                           + sqlData(rt::DataHora(QDate(2023, 6, 1))) + QStringLiteral(", NEGOCIADOR=") + n(bruno)
                                           + QStringLiteral(", OBSERVACAO_NEGOCIACAO='antiga' WHERE ID_CONTRATO=") + n(contrato)));
        auto* editor = new EditorNegociacaoFalso();
        frmNegociaContrato* f = negociacao();
        // As the editor opens it: never negotiated, so the monthly total and the base date box are shown.
        f->DefineFormOrigem(2);
        f->DefineContrato(contrato);
        f->txtValorNegociado->setText(QStringLiteral("1.500,00"));
        f->txtDataBase->setText(QStringLiteral("10/01/2024"));
        f->show();
        if (*c.outraMuda)
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ")
                                      + QString::fromLatin1(c.outraMuda).replace(QStringLiteral("ANA"), n(ana))
                                      + QStringLiteral(" WHERE ID_CONTRATO=") + n(contrato)));
        if (QLatin1String(c.usuario) == QLatin1String("valor"))
            f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
        else
            f->txtObs->setPlainText(QStringLiteral("nova"));
        f->cmdSalvar->click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
        QString esperado = c.gravado.first();
        esperado.replace(QStringLiteral("bruno"), n(bruno)).replace(QStringLiteral("ana"), n(ana));
        QStringList gravado = linhasDe(QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA, NEGOCIADOR, OBSERVACAO_NEGOCIACAO "
                                                      "FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                                       + n(contrato));
        ASSERT_EQ(gravado.size(), 1);
        QStringList campos = gravado.first().split(u'|');
        campos[1] = campos[1].left(10);
        campos[3] = campos[3].trimmed();
        EXPECT_EQ(campos.join(u'|'), esperado);
        EXPECT_DOUBLE_EQ(editor->ValorNegociado, c.devolvido);
        editor->unload();
    }
}

// The notes' column holds 250 characters: the box takes no more, typed or not, and the save stores
// what it shows.
TEST_F(DialogosContrato, NegotiationNotesTakeNoMoreThanTheColumnHolds)
{
    frmNegociaContrato* f = negociacao();
    f->DefineContrato(contrato);
    f->txtObs->setFocus();
    f->txtObs->selectAll();
    QTest::keyClicks(f->txtObs, QString(248, u'x') + QStringLiteral("abcd"));
    EXPECT_EQ(Texto(f->txtObs), QString(248, u'x') + QStringLiteral("ab"));
    f->cmdSalvar->click();
    EXPECT_EQ(coluna("OBSERVACAO_NEGOCIACAO").toString(), QString(248, u'x') + QStringLiteral("ab"));
}

TEST_F(DialogosContrato, NegotiationThatCannotBeSavedStaysOpenAndHandsNothingBack)
{
    auto* editor = new EditorNegociacaoFalso();
    frmNegociaContrato* f = negociacao();
    f->DefineFormOrigem(2);
    // Without a contract: the user is told, nothing is written or handed back.
    f->cboAutor->setCurrentIndex(0);
    f->cmdSalvar->click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Salve o contrato antes de registrar uma negociação."));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_EQ(editor->ValorNegociado, -1);
    // No negotiator chosen: the user is told which field to fill (and a log line), the dialog stays,
    // the row is unchanged.
    f->DefineContrato(contrato);
    f->cboAutor->setCurrentIndex(-1);
    mensagens::clear();
    f->cmdSalvar->click();
    EXPECT_TRUE(log().contains(QStringLiteral("frmNegociaContrato.cmdSalvar_Click - Erro: ")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("Negociado por"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(f->focusWidget(), f->cboAutor);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 980.5);
    EXPECT_EQ(editor->ValorNegociado, -1);
    // Cancel changes nothing either.
    f->cboAutor->setCurrentIndex(0);
    f->cmdCancelar->click();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 980.5);
    EXPECT_EQ(editor->ValorNegociado, -1);
    editor->unload();
}

// The negotiator this user chose was deactivated or deleted by another workstation while the dialog was
// open: refused and told, nothing written, the dialog stays. A negotiator left as the row held it is
// not this user's choice: the value typed is saved whatever became of him. Another contract keeps its
// negotiation.
TEST_F(DialogosContrato, NegotiationRefusesANegotiatorAnotherWorkstationDeactivatedOrDeleted)
{
    const long vizinho = insere({{"NUM_CONTRATO_CONT", "43"}, {"VALOR_NEGOCIADO", "700"}, {"NEGOCIADOR", n(ana)}});
    const QString sqlNegociacoes = QStringLiteral("SELECT ID_CONTRATO, VALOR_NEGOCIADO, NEGOCIADOR, OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS "
                                                  "ORDER BY ID_CONTRATO");
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("business")));
    ASSERT_TRUE(outra.isOpen());
    const struct {
        const char* nome;
        const char* outraFaz; // on QVR_AUTORES, for the negotiator (CARLA, a user just made, or ANA)
        bool escolheCarla;    // this user picks Carla; else leaves Ana, as stored
        bool recusa;
    } casos[] = {
        {"chosen one deactivated", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=CARLA", true, true},
        {"chosen one deleted", "DELETE FROM QVR_AUTORES WHERE IDAutor=CARLA", true, true},
        {"stored one deactivated, left as stored", "UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE IDAutor=ANA", false, false},
        {"chosen one still active", "UPDATE QVR_AUTORES SET AUT_Nome='Carla Lima' WHERE IDAutor=CARLA", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=0 WHERE AUT_Nome LIKE 'Carla%'")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Carla', 1)")));
        const long carla = long(dbs.business().lastInsertId());
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_AUTORES SET AUT_STATUS=1 WHERE IDAutor=") + n(ana)));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET VALOR_NEGOCIADO=980.5, NEGOCIADOR=") + n(ana)
                                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(contrato)));
        const QStringList antes = linhasDe(sqlNegociacoes);
        auto* editor = new EditorNegociacaoFalso();
        frmNegociaContrato* f = mostradaNoContrato(contrato);
        f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
        if (c.escolheCarla)
            f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Carla")));
        ASSERT_TRUE(outra.execute(QString::fromLatin1(c.outraFaz).replace(QStringLiteral("CARLA"), n(carla)).replace(QStringLiteral("ANA"), n(ana))));
        mensagens::clear();
        f->cmdSalvar->click();
        if (c.recusa) {
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("O negociador escolhido foi desativado ou excluído por outro usuário: nada foi gravado."));
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
            EXPECT_EQ(linhasDe(sqlNegociacoes), antes);
            EXPECT_EQ(editor->ValorNegociado, -1);
            f->unload();
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
            EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 1278.0);
            EXPECT_EQ(coluna("NEGOCIADOR").toLongLong(), c.escolheCarla ? carla : ana);
            EXPECT_DOUBLE_EQ(editor->ValorNegociado, 1278.0);
        }
        EXPECT_EQ(linhasDe(QStringLiteral("SELECT VALOR_NEGOCIADO, NEGOCIADOR FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(vizinho)),
                  QStringList{QStringLiteral("700|") + n(ana)});
        editor->unload();
    }
}

// The negotiation of a contract that is not the first one stored: another workstation deleted it before
// the dialog read it or while it was open, or it cannot be read again when the save comes. Refused and
// told, the dialog stays with what was typed, the editor gets nothing and no contract changes. With
// nothing in the way the same save goes to that contract alone, and the editor gets its values, not
// another contract's.
TEST_F(DialogosContrato, NegotiationOfAContractDeletedOrUnreadableWritesNothingAndTells)
{
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("business")));
    ASSERT_TRUE(outra.isOpen());
    enum class Quando { Nunca, AntesDeLer, ComJanelaAberta, ReleituraNegada };
    const struct {
        const char* nome;
        Quando quando;
        const char* aviso; // nullptr: saved
    } casos[] = {
        {"nothing in the way", Quando::Nunca, nullptr},
        {"deleted before the dialog read it", Quando::AntesDeLer, "Este contrato foi excluído por outro usuário: nada foi gravado."},
        {"deleted while the dialog was open", Quando::ComJanelaAberta, "Este contrato foi excluído por outro usuário: nada foi gravado."},
        {"not read again", Quando::ReleituraNegada, "Não foi possível ler o contrato no banco de dados: a negociação não foi gravada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture's contract stays the first row stored; each case negotiates a new one after it.
        const long alvo = insere({{"NUM_CONTRATO_CONT", "43"}, {"VALOR_NEGOCIADO", "700"}, {"NEGOCIADOR", n(ana)},
                                  {"OBSERVACAO_NEGOCIACAO", "'alvo'"}});
        const QString apaga = QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(alvo);
        const QString outros = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(alvo) + QStringLiteral(" ORDER BY ID_CONTRATO");
        if (c.quando == Quando::AntesDeLer)
            ASSERT_TRUE(outra.execute(apaga));
        auto* editor = new EditorNegociacaoFalso();
        frmNegociaContrato* f = mostradaNoContrato(alvo);
        f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        if (c.quando == Quando::ComJanelaAberta)
            ASSERT_TRUE(outra.execute(apaga));
        const QStringList antes = linhasDe(QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"));
        const QStringList antesOutros = linhasDe(outros);
        mensagens::clear();
        const QString logAntes = log();
        {
            std::optional<LeituraNegadaNoComando> negada;
            if (c.quando == Quando::ReleituraNegada)
                negada.emplace(dbs.business(), QStringLiteral("QVR_CONTRATOS WITH (UPDLOCK"), QStringList{QStringLiteral("QVR_CONTRATOS")});
            f->cmdSalvar->click();
            if (negada)
                EXPECT_TRUE(negada->recusou());
        }
        // The read that failed is logged under the dialog's name.
        if (c.quando == Quando::ReleituraNegada)
            EXPECT_TRUE(log().mid(logAntes.size()).contains(QStringLiteral("frmNegociaContrato.cmdSalvar_Click - Erro: ")));
        if (c.aviso) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
            EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("1.278,00"));
            EXPECT_EQ(editor->ValorNegociado, -1);
            EXPECT_EQ(linhasDe(QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), antes);
            f->unload();
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
            EXPECT_EQ(linhasDe(QStringLiteral("SELECT VALOR_NEGOCIADO, NEGOCIADOR FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(alvo)),
                      QStringList{QStringLiteral("1278|") + n(bruno)});
            EXPECT_DOUBLE_EQ(editor->ValorNegociado, 1278.0);
        }
        EXPECT_EQ(linhasDe(outros), antesOutros);
        editor->unload();
        ASSERT_TRUE(dbs.business().execute(apaga));
    }
}

// The list of negotiators could not be read: nobody can be chosen from it, and the save says so and
// writes nothing; with the list read, the same save goes.
TEST_F(DialogosContrato, NegotiationWhoseNegotiatorsCouldNotBeReadSavesNothing)
{
    const QStringList antes = linhasDe(QStringLiteral("SELECT * FROM QVR_CONTRATOS"));
    auto* editor = new EditorNegociacaoFalso();
    frmNegociaContrato* f = nullptr;
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("FROM  QVR_AUTORES"), {QStringLiteral("QVR_AUTORES")});
        f = negociacao();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->cboAutor->count(), 0);
    f->DefineFormOrigem(2);
    f->DefineContrato(contrato);
    f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
    mensagens::clear();
    f->cmdSalvar->click();
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista de negociadores do banco de dados.") + QChar(13) + QString::fromUtf8("Nada foi gravado."));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_EQ(linhasDe(QStringLiteral("SELECT * FROM QVR_CONTRATOS")), antes);
    EXPECT_EQ(editor->ValorNegociado, -1);
    f->unload();
    // Opened again with the list read: the stored negotiator is shown and the save goes.
    f = negociacaoPreenchida();
    f->cmdSalvar->click();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_EQ(coluna("NEGOCIADOR").toLongLong(), bruno);
    EXPECT_DOUBLE_EQ(editor->ValorNegociado, 1278.0);
    editor->unload();
}

// The database refuses the write: the refusal is logged under the dialog's name, the dialog stays with
// what was typed, the row and the editor keep what they had.
TEST_F(DialogosContrato, NegotiationWhoseWriteIsRefusedStaysOpenLogsAndHandsNothingBack)
{
    auto* editor = new EditorNegociacaoFalso();
    frmNegociaContrato* f = negociacaoPreenchida();
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("UPDATE QVR_CONTRATOS SET"),
                                      {QStringLiteral("QVR_CONTRATOS")});
        f->cmdSalvar->click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(log().contains(QStringLiteral("frmNegociaContrato.cmdSalvar_Click - Erro: ")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_EQ(f->txtValorNegociado->text(), QStringLiteral("1.278,00"));
    EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 980.5);
    EXPECT_EQ(coluna("NEGOCIADOR").toLongLong(), ana);
    EXPECT_EQ(editor->ValorNegociado, -1);
    editor->unload();
}

// Leaving the value box lays out a value; text that is no value is refused by the field's name and
// stays as typed with the focus back in the box, and a save from there writes nothing.
TEST_F(DialogosContrato, NegotiationValueBoxAndEsc)
{
    frmNegociaContrato* f = negociacao();
    f->show();
    const struct {
        const char* digitado;
        const char* mostrado; // nullptr: refused
    } casos[] = {{"", "0,00"},         {"1278", "1.278,00"}, {"1.278,5", "1.278,50"}, {"1.500,00", "1.500,00"},
                 {"abc", nullptr},     {"1.5OO,00", nullptr}, {"mil", nullptr},        {"2-", nullptr},
                 {"1e3", nullptr},     {"(2)", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        mensagens::clear();
        f->txtValorNegociado->setText(QString::fromUtf8(c.digitado));
        QFocusEvent saida(QEvent::FocusOut);
        QApplication::sendEvent(f->txtValorNegociado, &saida);
        QApplication::processEvents();
        if (c.mostrado) {
            EXPECT_EQ(f->txtValorNegociado->text(), QString::fromUtf8(c.mostrado));
            EXPECT_TRUE(mensagens::shown().isEmpty());
            continue;
        }
        EXPECT_EQ(f->txtValorNegociado->text(), QString::fromUtf8(c.digitado));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Valor Mensal !!!"));
        EXPECT_EQ(QApplication::focusWidget(), f->txtValorNegociado);
    }
    // Saved from the box with text that is no value: refused the same way, the row untouched.
    f->DefineContrato(contrato);
    f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
    f->txtValorNegociado->setFocus();
    f->txtValorNegociado->setText(QStringLiteral("1.5OO,00"));
    mensagens::clear();
    QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Valor Mensal !!!"));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    EXPECT_DOUBLE_EQ(coluna("VALOR_NEGOCIADO").toDouble(), 980.5);
    EXPECT_EQ(coluna("NEGOCIADOR").toLongLong(), ana);
    f->txtValorNegociado->setText(QStringLiteral("1.278,00"));
    QTest::keyClick(f->txtDataBase, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
    QTest::keyClick(f->txtObs, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
}

TEST_F(DialogosContrato, RescissionDateIsProposedCheckedAndHandedBack)
{
    auto* f = Forms::get<frmRescisao>(QStringLiteral("frmRescisao"));
    EXPECT_FALSE(f->txtNotaFiscal->isVisibleTo(f));
    f->RecebeDataRescisao(rt::DataHora(QDate(2023, 8, 15), QTime(17, 30)));
    f->show();
    EXPECT_EQ(f->txtDataRescisao->text(), QStringLiteral("15/08/2023"));
    // Not a date (or nothing): refused, the dialog stays.
    for (const char* t : {"31/02/2024", "", "amanhã"}) {
        mensagens::clear();
        f->txtDataRescisao->setText(QString::fromUtf8(t));
        f->cmdOk->click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida !!!")) << t;
        EXPECT_TRUE(f->isVisible()) << t;
        EXPECT_FALSE(f->SalvouRescisao()) << t;
    }
    f->txtDataRescisao->setText(QStringLiteral("5/3/24"));
    f->cmdOk->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->property("SalvouRescisao").toBool());
    EXPECT_EQ(f->txtDataRescisao->text(), QStringLiteral("05/03/2024"));
    // Shown again as a billing date with its invoice box; Cancel clears the flag.
    f->setWindowTitle(QStringLiteral("Data de Faturamento"));
    f->MostraNotaFiscal(true);
    f->show();
    EXPECT_TRUE(f->txtNotaFiscal->isVisible());
    f->cmdCancelar->click();
    EXPECT_FALSE(f->SalvouRescisao());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmRescisao")));   // the caller unloads it
}

TEST_F(DialogosContrato, DeliveryDateMayBeEmptyButNeverAnythingElse)
{
    auto* f = Forms::get<frmEntrega>(QStringLiteral("frmEntrega"));
    f->show();
    EXPECT_EQ(f->txtDataEntrega->text(), rt::Format(rt::Now(), u"dd/mm/yyyy"));
    f->txtDataEntrega->setText(QStringLiteral("32/01/2024"));
    f->cmdOk->click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida !!!"));
    EXPECT_FALSE(f->SalvouEntrega());
    f->txtDataEntrega->setText(QStringLiteral("  "));
    f->cmdOk->click();
    EXPECT_TRUE(f->SalvouEntrega());
    EXPECT_FALSE(f->DataEntrega().isValid());
    f->show();
    f->txtDataEntrega->setText(QStringLiteral("1/2/2024"));
    f->cmdOk->click();
    EXPECT_EQ(f->DataEntrega(), rt::DataHora(QDate(2024, 2, 1)));
    EXPECT_EQ(f->txtDataEntrega->text(), QStringLiteral("01/02/2024"));
}

TEST_F(DialogosContrato, AdhesionInstalmentsFollowTheCount)
{
    auto* f = Forms::get<frmParcelaAdesao>(QStringLiteral("frmParcelaAdesao"));
    EXPECT_EQ(f->txtVezesAdesao->text(), QStringLiteral("1"));
    struct Caso {
        const char* aberto;
        bool marcado;
        const char* mostrado;
    };
    for (const Caso& c : {Caso{"1", false, "1"}, Caso{"0", false, "1"}, Caso{"3", true, "3"}, Caso{"2,5", true, "2,5"}}) {
        f->hide();
        f->chkDemo->setChecked(false);
        f->txtVezesAdesao->setText(QString::fromUtf8(c.aberto));
        f->show();
        EXPECT_EQ(f->chkDemo->isChecked(), c.marcado) << c.aberto;
        EXPECT_EQ(f->txtVezesAdesao->isEnabled(), c.marcado) << c.aberto;
        EXPECT_EQ(f->txtVezesAdesao->text(), QString::fromUtf8(c.mostrado)) << c.aberto;
    }
    // Clearing the box while the count is above 1 ticks it again; at 1 it clears and resets.
    f->txtVezesAdesao->setText(QStringLiteral("4"));
    f->chkDemo->click();
    EXPECT_TRUE(f->chkDemo->isChecked());
    f->txtVezesAdesao->setText(QStringLiteral("x4"));
    f->chkDemo->click();
    EXPECT_FALSE(f->chkDemo->isChecked());
    EXPECT_EQ(f->txtVezesAdesao->text(), QStringLiteral("1"));
    // Ok hands the count back as typed, or "1" when it does not split.
    f->chkDemo->click();
    f->txtVezesAdesao->setText(QStringLiteral("12"));
    f->cmdOk->click();
    EXPECT_TRUE(f->SalvouAdesao);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->txtVezesAdesao->text(), QStringLiteral("12"));
    f->show();
    f->txtVezesAdesao->setText(QStringLiteral("0"));
    f->cmdOk->click();
    EXPECT_FALSE(f->chkDemo->isChecked());
    EXPECT_EQ(f->txtVezesAdesao->text(), QStringLiteral("1"));
    f->show();
    f->cmdCancelar->click();
    EXPECT_FALSE(f->SalvouAdesao);
}

} // namespace

#include "test_DialogosContrato.moc"
