// The quick-add dialogs behind the "Outros..." entries: from the company editor's combos, and on
// their own with the origin codes that have no loaded owner.
#include "EditorEmpresaTeste.h"

#include "ArquivoBanco.h"
#include "Despejo.h"
#include "OutraEstacao.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/text/modLiterais.h"
#include "customers/records/DialogoCadastroRapido.h"
#include "customers/records/frmFormaPagamento.h"
#include "customers/records/frmGrupos.h"
#include "customers/records/frmRamoAtividade.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Picks the "Outros..." entry as a person does: the combo's activation with that entry.
void escolheOutros(QComboBox* cbo)
{
    const int i = cbo->findText(QStringLiteral("Outros..."));
    ASSERT_GE(i, 0);
    cbo->setCurrentIndex(i);
    emit cbo->activated(i);
}

void digitaESalva(QDialog* d, const QString& caixa, const QString& texto)
{
    auto* txt = d->findChild<QLineEdit*>(caixa);
    ASSERT_NE(txt, nullptr);
    // The box takes every character; the dialog cleans the name when it saves.
    txt->setText(texto);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
}

} // namespace

using CadastroRapidoTeste = EscritaEmpresa;

TEST_F(CadastroRapidoTeste, QuickAddedGroupIsHandedBackToTheEditor)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Dados do Grupo"));
            digitaESalva(d, QStringLiteral("txtNomeGrupo"), QStringLiteral("  Novo 'Grupo+%\"  "));
        });
        escolheOutros(f->cboGrupo);
        EXPECT_EQ(f->cboGrupo->currentText(), QStringLiteral("Novo Grupo"));
        // The group dialog stays loaded and hidden, with the text typed last.
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmGrupos")));
        EXPECT_FALSE(Forms::find(QStringLiteral("frmGrupos"))->isVisible());

        // Cancel hands back nothing: the combo loses its selection. The second use shows the text
        // typed the first time.
        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) {
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtNomeGrupo"))->text(),
                      QStringLiteral("  Novo 'Grupo+%\"  "));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        });
        escolheOutros(f->cboGrupo);
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1);

        // The line-of-business dialog is unloaded after each use, so it starts empty.
        mensagens::onNextModal(QStringLiteral("frmRamoAtividade"), [](QDialog* d) {
            digitaESalva(d, QStringLiteral("txtNomeRamo"), QString::fromUtf8("Serviços"));
        });
        escolheOutros(f->cboRamoAtividade);
        EXPECT_EQ(f->cboRamoAtividade->currentText(), QString::fromUtf8("Serviços"));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRamoAtividade")));

        f->cboGrupo->setCurrentIndex(f->cboGrupo->findText(QStringLiteral("Novo Grupo")));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });

    auto grupo = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT IDGRUPO FROM QVR_GRUPOS WHERE NOMEGRUPO='Novo Grupo'"));
    ASSERT_FALSE(grupo->eof());
    auto empresa = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT EMP_Grupo FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idAcme));
    EXPECT_EQ(empresa->field(0).toLong(), grupo->field(0).toLong());
    // The quick-add inserts leave no audit row; the company's save does.
    EXPECT_EQ(auditorias(QStringLiteral("INSERT"), QStringLiteral("QVR_GRUPOS")), 0);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 1);
}

TEST_F(CadastroRapidoTeste, BlankNamesDuplicatesAndOrigins)
{
    const struct {
        const char* form;
        const char* caixa;
        const char* tabela;
        const char* coluna;
        QString existente;
        QString pergunta;
        QString duplicado;
    } dialogos[] = {
        {"frmGrupos", "txtNomeGrupo", "QVR_GRUPOS", "NOMEGRUPO", QStringLiteral("Grupo A"),
         QStringLiteral("Deseja inserir nome do grupo em branco ?"),
         QString::fromUtf8("Já existe um grupo cadastrado com este nome!")},
        {"frmRamoAtividade", "txtNomeRamo", "QVR_RAMOATIVIDADE", "RamoAtividade", QString::fromUtf8("Comércio"),
         QStringLiteral("Deseja inserir Ramo de Atividade em branco ?"),
         QString::fromUtf8("Já existe um Ramo de Atividade cadastrado com este nome!")},
        {"frmFormaPagamento", "txtFormaPagto", "QVR_FORMAS_PAGTO", "SIGLA_FPG", QString(),
         QStringLiteral("Deseja inserir Forma de Pagamento em branco ?"),
         QString::fromUtf8("Já existe uma Forma de Pagamento cadastrada com este nome!")},
    };
    executa(QStringLiteral("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('Boleto')"));

    for (const auto& c : dialogos) {
        SCOPED_TRACE(c.form);
        const QString form = QString::fromLatin1(c.form);
        auto* d = qobject_cast<DialogoCadastroRapido*>(Forms::load(form));
        ASSERT_NE(d, nullptr);
        // An origin without an owner on screen: the dialog just stores and hides.
        d->RecebeFormOrigem(ofFaturaOP);
        auto conta = [&] {
            return dbs.business()
                .openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabela))
                ->field(0)
                .toLong();
        };
        const long antes = conta();

        // Empty, "OUTROS..." (upper case only): the blank-name question; No leaves the dialog open.
        for (const QString& texto : {QString(), QStringLiteral("  OUTROS...  ")}) {
            mensagens::clear();
            mensagens::queueAnswer(vbNo);
            mensagens::onNextModal(form, [&](QDialog* dlg) {
                digitaESalva(dlg, QLatin1String(c.caixa), texto);
                EXPECT_TRUE(dlg->isVisible());
            });
            d->exec();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, c.pergunta);
            EXPECT_EQ(mensagens::last().style, vbYesNo | vbCritical);
            EXPECT_EQ(conta(), antes);
        }

        // An existing name (compared by the column's collation, so case does not matter).
        const QString existente = c.existente.isEmpty() ? QStringLiteral("BOLETO") : c.existente.toUpper();
        mensagens::clear();
        mensagens::onNextModal(form, [&](QDialog* dlg) {
            digitaESalva(dlg, QLatin1String(c.caixa), existente);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(dlg->findChild<QLineEdit*>(QLatin1String(c.caixa))->selectedText(), existente);
        });
        d->exec();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, c.duplicado);
        EXPECT_EQ(conta(), antes);

        // "outros..." in lower case is a name like any other.
        mensagens::clear();
        mensagens::onNextModal(form, [&](QDialog* dlg) {
            digitaESalva(dlg, QLatin1String(c.caixa), QStringLiteral("outros..."));
            EXPECT_FALSE(dlg->isVisible());
        });
        d->exec();
        EXPECT_TRUE(mensagens::shown().isEmpty());
        EXPECT_EQ(conta(), antes + 1);
        EXPECT_EQ(dbs.business()
                      .openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabela)
                                     + QStringLiteral(" WHERE ") + QLatin1String(c.coluna) + QStringLiteral("='outros...'"))
                      ->field(0)
                      .toLong(),
                  1);
        Forms::unload(form);
    }
}

TEST_F(CadastroRapidoTeste, FailedInsertIsLoggedToldAndKeepsTheDialogOpen)
{
    // A name longer than the column cannot be typed (60 characters); a database that refuses the
    // insert is the failure left to test.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_FORMAS_PAGTO")));
    auto* d = qobject_cast<DialogoCadastroRapido*>(Forms::load(QStringLiteral("frmFormaPagamento")));
    ASSERT_NE(d, nullptr);
    d->RecebeFormOrigem(ofEmpresasEdit);
    mensagens::clear();
    mensagens::setScripted(true);
    mensagens::onNextModal(QStringLiteral("frmFormaPagamento"), [](QDialog* dlg) {
        digitaESalva(dlg, QStringLiteral("txtFormaPagto"), QStringLiteral("Pix"));
        EXPECT_TRUE(dlg->isVisible());
    });
    d->exec();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o cadastro: ")));
    EXPECT_EQ(mensagens::last().style & 0xF0, int(vbCritical));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmFormaPagamento.cmdSalva_Click - Erro:"))) << logDoDia().toStdString();
    EXPECT_EQ(d->caixaNome->maxLength(), 60);
}

// A name stored but not read back is no failed save: the user is told it was stored, the dialog closes
// handing nothing back (the combo chooses nothing), and the name is there once, so a second try meets it
// as a duplicate instead of storing it again. The groups already there stay as they were.
TEST_F(CadastroRapidoTeste, ANameStoredButNotReadBackIsToldAsStoredAndTheDialogCloses)
{
    const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_GRUPOS ORDER BY IDGRUPO"));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        std::optional<LeituraNegada> negada;
        mensagens::onNextModal(QStringLiteral("frmGrupos"), [&](QDialog* d) {
            AoEnviar inclui(QStringLiteral("INSERT INTO QVR_GRUPOS"), [&] { negada.emplace(dbs.business(), QStringList{QStringLiteral("QVR_GRUPOS")}, 1); });
            digitaESalva(d, QStringLiteral("txtNomeGrupo"), QStringLiteral("Grupo D"));
            EXPECT_TRUE(inclui.enviado());
            EXPECT_FALSE(d->isVisible());
        });
        escolheOutros(f->cboGrupo);
        ASSERT_TRUE(negada && negada->recusou());
        negada.reset();
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1) << f->cboGrupo->currentText().toStdString();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(
            QString::fromUtf8("O cadastro foi gravado, mas não pôde ser lido de volta do banco de dados e não foi escolhido: ")))
            << mensagens::last().prompt.toStdString();
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupos.cmdSalva_Click - Erro: "))) << logDoDia().toStdString();

        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) {
            digitaESalva(d, QStringLiteral("txtNomeGrupo"), QStringLiteral("Grupo D"));
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Já existe um grupo cadastrado com este nome!"));
            d->close();
        });
        escolheOutros(f->cboGrupo);
    });
    EXPECT_EQ(dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS WHERE NOMEGRUPO='Grupo D'"))->field(0).toLong(), 1);
    EXPECT_TRUE(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_GRUPOS ORDER BY IDGRUPO")).startsWith(antes));
}

// The close box hands nothing back: the combo chooses nothing, never the name an earlier use of the
// dialog handed back (the group or line of business the user did not choose this time).
TEST_F(CadastroRapidoTeste, ClosingTheDialogByItsCloseBoxChoosesNothingNotTheNameOfAnEarlierUse)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        // Nothing handed back yet: the combo loses its selection.
        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) { d->close(); });
        escolheOutros(f->cboGrupo);
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1);

        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) {
            digitaESalva(d, QStringLiteral("txtNomeGrupo"), QStringLiteral("Grupo C"));
        });
        escolheOutros(f->cboGrupo);
        ASSERT_EQ(f->cboGrupo->currentText(), QStringLiteral("Grupo C"));

        mensagens::onNextModal(QStringLiteral("frmGrupos"), [](QDialog* d) { d->close(); });
        escolheOutros(f->cboGrupo);
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1) << f->cboGrupo->currentText().toStdString();

        mensagens::onNextModal(QStringLiteral("frmRamoAtividade"), [](QDialog* d) {
            digitaESalva(d, QStringLiteral("txtNomeRamo"), QStringLiteral("Agro"));
        });
        escolheOutros(f->cboRamoAtividade);
        ASSERT_EQ(f->cboRamoAtividade->currentText(), QStringLiteral("Agro"));
        mensagens::onNextModal(QStringLiteral("frmRamoAtividade"), [](QDialog* d) { d->close(); });
        escolheOutros(f->cboRamoAtividade);
        EXPECT_EQ(f->cboRamoAtividade->currentIndex(), -1) << f->cboRamoAtividade->currentText().toStdString();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRamoAtividade")));
    });
}

// Another workstation adds a name between the start of a quick-add's save and its write (as the save
// begins its transaction, or writes where it opens none): the name is tested in the transaction that adds it, so the name typed, added
// there meanwhile, is met as a duplicate as today (the message, the name selected, the dialog up, nothing
// added, nothing handed back); another name added there meanwhile lets the save go through beside it.
// Every quick-add dialog; the rows already there stay as they were.
TEST_F(CadastroRapidoTeste, ANameAnotherWorkstationAddsWhileTheSaveRunsIsADuplicate)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* form;
        const char* caixa;
        const char* tabela;
        const char* coluna;
        const char* duplicado;
        bool maiusculas;
    } dialogos[] = {
        {"frmGrupos", "txtNomeGrupo", "QVR_GRUPOS", "NOMEGRUPO", "Já existe um grupo cadastrado com este nome!", false},
        {"frmRamoAtividade", "txtNomeRamo", "QVR_RAMOATIVIDADE", "RamoAtividade",
         "Já existe um Ramo de Atividade cadastrado com este nome!", false},
        {"frmFormaPagamento", "txtFormaPagto", "QVR_FORMAS_PAGTO", "SIGLA_FPG",
         "Já existe uma Forma de Pagamento cadastrada com este nome!", false},
        {"frmAutor", "txtAutor", "QVR_AUTORES", "AUT_Nome", "Já existe um autor cadastrado com este nome!", true},
    };
    for (const auto& dialogo : dialogos) {
        for (const bool mesmoNome : {true, false}) {
            SCOPED_TRACE(std::string(dialogo.form) + (mesmoNome ? ", the same name" : ", another name"));
            const QString tabela = QString::fromLatin1(dialogo.tabela);
            const QString coluna = QString::fromLatin1(dialogo.coluna);
            const QString digitado = QString::fromUtf8(mesmoNome ? "Nome Tomado" : "Nome Livre");
            const QString guardado = dialogo.maiusculas ? digitado.toUpper() : digitado;
            const QString daOutra = mesmoNome ? guardado : QStringLiteral("Nome Da Outra");
            const auto com = [&](const QString& nome) {
                return dbs.business()
                    .openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + coluna
                                        + QStringLiteral("=") + SqlQuote(nome))
                    ->field(0)
                    .toLong();
            };
            const QString todas = QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY 1");
            const QString antes = despejo(dbs.business(), todas);
            auto* d = qobject_cast<DialogoCadastroRapido*>(Forms::load(QString::fromLatin1(dialogo.form)));
            ASSERT_NE(d, nullptr);
            d->RecebeFormOrigem(ofEmpresasEdit);
            mensagens::clear();
            bool rodou = false;
            mensagens::onNextModal(QString::fromLatin1(dialogo.form), [&](QDialog* dlg) {
                rodou = true;
                GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("INSERT INTO ") + tabela},
                            QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + coluna + QStringLiteral(") VALUES (")
                                + SqlQuote(daOutra) + QStringLiteral(")"),
                            [&] { digitaESalva(dlg, QString::fromLatin1(dialogo.caixa), digitado); });
                if (!mesmoNome) {
                    EXPECT_TRUE(GravadaSemAviso(dlg));
                    return;
                }
                EXPECT_TRUE(RecusadaCom(dlg, QString::fromUtf8(dialogo.duplicado)));
                EXPECT_EQ(dlg->findChild<QLineEdit*>(QString::fromLatin1(dialogo.caixa))->selectedText(), digitado);
                dlg->close();
            });
            d->exec();
            EXPECT_TRUE(rodou);
            EXPECT_EQ(com(guardado), 1);
            EXPECT_EQ(com(daOutra), 1);
            EXPECT_TRUE(despejo(dbs.business(), todas).startsWith(antes));
            Forms::unload(QString::fromLatin1(dialogo.form));
        }
    }
}
