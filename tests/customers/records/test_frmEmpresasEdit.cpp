// The company editor driven as a person drives it: opened through the record-editor dispatcher on a
// real embedded business database, fields typed, combos picked, buttons clicked, message boxes
// answered through the message layer; then the database is read back.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "EditorEmpresaTeste.h"

#include "billing/invoices/modCondPgto.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/frmEmpresasEdit.h"
#include "shell/modDireitos.h"

#include <QDir>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QString cnpjAcme() { return QStringLiteral("011.222.333/0001-81"); }

// The position of the payment condition `id` in the editor's combo; -1 when it is not offered.
int indiceCondicao(const frmEmpresasEdit* f, long id)
{
    for (int i = 0; i < f->cboCondPgto->count(); ++i)
        if (arrCondPgto.value(i).id == id)
            return i;
    return -1;
}

} // namespace

TEST_F(EscritaEmpresa, LoadsEveryFieldComboAmountAndBanner)
{
    bool rodou = false;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        rodou = true;
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_EQ(f->txtRazaoSocial->text(), QStringLiteral("Acme Medições Ltda"));
        EXPECT_EQ(f->txtCNPJ->text(), cnpjAcme());
        EXPECT_EQ(f->txtIE->text(), QStringLiteral("123.456"));
        EXPECT_EQ(f->txtInscMunicipal->text(), QStringLiteral("998"));
        EXPECT_EQ(f->txtFone->text(), QStringLiteral("(11) 3333.4444"));
        EXPECT_EQ(f->txtEnderecoEmp->text(), QStringLiteral("Rua A"));
        EXPECT_EQ(f->txtCepCob->text(), QStringLiteral("04000-000"));
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
        EXPECT_EQ(f->cboGrupo->currentText(), QStringLiteral("Grupo A"));
        EXPECT_EQ(f->cboRamoAtividade->currentText(), QStringLiteral("Indústria"));
        EXPECT_EQ(f->cboUFEmp->currentText(), QStringLiteral("SP"));
        // A state stored in lower case matches no entry.
        EXPECT_EQ(f->cboUFCob->currentIndex(), -1);
        EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("Ana"));
        EXPECT_EQ(f->cboCondPgto->currentText(), QStringLiteral("À vista"));
        // Only active account executives are offered as responsible person.
        EXPECT_EQ(f->cboAutor->count(), 2);

        EXPECT_EQ(f->lblVendas[0]->text(), QStringLiteral("R$ 1.600,50"));
        EXPECT_EQ(f->lblVendas[2]->text(), QStringLiteral("R$ 0,00"));
        EXPECT_TRUE(f->lblVendas[0]->isVisible());
        EXPECT_TRUE(f->lblBlockFinanceiro->isVisible());
        EXPECT_EQ(f->lblIDEmpresa->text(), QString::number(idAcme));

        EXPECT_EQ(f->windowTitle(), QStringLiteral("Dados da Empresa: Acme"));
        EXPECT_EQ(f->lblCodeBaaN->text(), QStringLiteral("--"));
        EXPECT_EQ(f->lblOrderTypeValue->text(), QStringLiteral("--"));
        EXPECT_EQ(f->lblBloqueio->text(), QStringLiteral("Cliente OK"));
        EXPECT_EQ(f->lblCredito->text(), QStringLiteral("R$ 0"));
        EXPECT_EQ(f->lblLimite->text(), QStringLiteral("R$ 9.999.999"));

        // The first tab shows the record, the second the contacts, observations and ERP data.
        EXPECT_TRUE(f->fraGeral->isVisible());
        EXPECT_FALSE(f->Frame2->isVisible());
        f->tbStrip->setCurrentIndex(1);
        EXPECT_FALSE(f->fraGeral->isVisible());
        EXPECT_TRUE(f->Frame2->isVisible());
        EXPECT_TRUE(f->frmBaaN->isVisible());
        // Contacts: the main contact first, then by name.
        ASSERT_EQ(f->GridEX1->numeroRegistros(), 2);
        f->GridEX1->setLinhaAtual(0);
        EXPECT_EQ(f->GridEX1->valor(0).toString(), QStringLiteral("Zeca"));
        EXPECT_FALSE(f->alterado());
    });
    EXPECT_TRUE(rodou);

    abre(idBeta, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Dados da Empresa: Beta - Código SAP: '70211'"));
        EXPECT_EQ(f->lblCodeBaaN->text(), QStringLiteral("70211"));
        EXPECT_EQ(f->lblOrderTypeValue->text(), QStringLiteral("ZOR"));
        EXPECT_FALSE(f->lblBlockFinanceiro->isVisible());
        // A group that is not in the list leaves the combo empty; no responsible person either.
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1);
        EXPECT_EQ(f->cboAutor->currentIndex(), -1);
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        // No yearly figures: the amounts stay empty.
        EXPECT_EQ(f->lblVendas[0]->text(), QString());
    });
}

TEST_F(EscritaEmpresa, RightsAndConfigurationDecideAmountsAndButtons)
{
    lngDireitosUsuario = kTodosDireitos & ~(1L << dirFinancas);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_FALSE(f->lblVendas[0]->isVisible());
        EXPECT_FALSE(f->Label5[0]->isVisible());
        EXPECT_FALSE(f->cmdContas->isEnabled());
        EXPECT_FALSE(f->cmdHistorico->isEnabled());
    });

    // Contracts, production orders, offers and service orders blocked: only the current account and
    // the invoice history come onto the line of "Salvar", side by side from 210 twips.
    lngDireitosUsuario = kTodosDireitos;
    lngConfiguracao = (1L << cfgBloqueiaSATs) | (1L << cfgBloqueiaOPs) | (1L << cfgBloqueiaContratos);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(PixelsParaTwips(f->cmdContas->x()), 210);
        EXPECT_EQ(f->cmdHistorico->x(), f->cmdContas->x() + f->cmdContas->width());
        EXPECT_EQ(f->cmdContas->y(), f->cmdGravar->y());
        for (QPushButton* b : {f->cmdContratos, f->cmdOrdemProducao, f->cmdOfertas, f->cmdSATs})
            EXPECT_GT(b->y(), f->fraBotoes->height()) << b->objectName().toStdString();
    });

    lngConfiguracao = 0;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        int esquerda = f->cmdContratos->x();
        EXPECT_EQ(PixelsParaTwips(esquerda), 210);
        for (QPushButton* b : {f->cmdContratos, f->cmdOrdemProducao, f->cmdOfertas, f->cmdSATs, f->cmdContas,
                               f->cmdHistorico}) {
            EXPECT_EQ(b->x(), esquerda) << b->objectName().toStdString();
            EXPECT_EQ(b->y(), f->cmdGravar->y());
            esquerda += b->width();
            // A button is live once the window it opens is registered: of these, so far the
            // contracts window, the service-order list, the production orders, the offers, the
            // current account and the invoice history.
            EXPECT_EQ(b->isEnabled(), b == f->cmdContratos || b == f->cmdSATs || b == f->cmdOrdemProducao ||
                                          b == f->cmdOfertas || b == f->cmdContas || b == f->cmdHistorico)
                << b->objectName().toStdString();
        }
    });
}

TEST_F(EscritaEmpresa, EditSaveAndReadBack)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->clear();
        QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("  Acme Nova  "));
        EXPECT_TRUE(f->alterado());
        // The key filter drops the characters that must not reach a record.
        f->txtEnderecoEmp->clear();
        QTest::keyClicks(f->txtEnderecoEmp, QStringLiteral("Rua d'Ouro+ 100%"));
        f->txtObs->setPlainText(QStringLiteral("Cliente d'ouro"));
        f->txtLatitude->setText(QStringLiteral("-23,55"));
        f->cboGrupo->setCurrentIndex(f->cboGrupo->findText(QStringLiteral("Grupo B")));
        f->cboUFCob->setCurrentIndex(f->cboUFCob->findText(QStringLiteral("RJ")));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    // A stored record closes the editor, without any question (the responsible person is unchanged).
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(bolCacheEmpresas);

    auto rs = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT * FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idAcme));
    EXPECT_EQ(rs->value(QStringLiteral("EMP_NomeFantasia")).toString(), QStringLiteral("Acme Nova"));
    EXPECT_EQ(rs->value(QStringLiteral("EMP_Endereco")).toString(), QStringLiteral("Rua dOuro 100"));
    EXPECT_EQ(rs->value(QStringLiteral("EMP_OBS")).toString(), QStringLiteral("Cliente d'ouro"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("EMP_Latitude")).toDouble(), -23.55);
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("EMP_Longitude")).toDouble(), 0.0);
    EXPECT_EQ(rs->value(QStringLiteral("EMP_Grupo")).toLongLong(), idGrupoB);
    EXPECT_EQ(rs->value(QStringLiteral("EMP_EstadoCob")).toString(), QStringLiteral("RJ"));
    EXPECT_EQ(rs->value(QStringLiteral("EMP_CNPJ")).toString(), cnpjAcme());
    EXPECT_EQ(rs->value(QStringLiteral("CondPgtoId")).toLongLong(), 2);
    EXPECT_EQ(rs->value(QStringLiteral("EMP_IDResponsavel")).toLongLong(), idAna);
    // Columns no control covers keep their values.
    EXPECT_EQ(rs->value(QStringLiteral("BLOCK_FINANCEIRO")).toLongLong(), 1);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 1);
}

TEST_F(EscritaEmpresa, ACompanyOpenedAndSavedUntouchedStaysAsItWas)
{
    // The neighbour has every field of the editor filled; the fixture reads it back whole at the end.
    abre(vizinha.id(), [&](frmEmpresasEdit* f) {
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Vizinha"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    // Nothing changed, nothing written.
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    EXPECT_TRUE(vizinha.intacta());
}

// A company whose row could not be read is shown without it: its save writes none of the boxes over
// the stored company, tells the user so, and the other companies stay as they are.
TEST_F(EscritaEmpresa, ACompanyThatCouldNotBeReadIsNotWrittenOver)
{
    const QString tabela = QStringLiteral("SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA");
    const QString contratos = QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO");
    const QString antes = despejo(dbs.business(), tabela);
    const QString contratosAntes = despejo(dbs.business(), contratos);
    std::optional<LeituraNegadaNoComando> negada(std::in_place, dbs.business(), QStringLiteral("FROM QVR_EMPRESAS WHERE IDEMPRESA="),
                                                 QStringList{QStringLiteral("QVR_EMPRESAS")});
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_TRUE(negada->recusou());
        negada.reset();
        mensagens::clear();
        f->txtNomeFantasia->setText(QStringLiteral("Por cima"));
        f->txtRazaoSocial->setText(QStringLiteral("Por cima Ltda"));
        QTest::keyClick(f->txtIE, Qt::Key_1);
        // A responsible chosen for a company never read is not handed to its contracts either.
        ASSERT_GT(f->cboAutor->count(), 1);
        f->cboAutor->setCurrentIndex(f->cboAutor->count() - 1);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado."))) << mensagens::last().prompt.toStdString();
        EXPECT_TRUE(f->isVisible());
        mensagens::queueAnswer(vbNo);
        f->close();
    });
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
    EXPECT_EQ(despejo(dbs.business(), contratos), contratosAntes);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8(".Atualizar_Dados_Empresa - Erro: a empresa não foi carregada")))
        << logDoDia().toStdString();
}

// The observations keep their own text through a save (rows written on a server hold CR LF, rows of this
// program may hold LF, and any may hold non-breaking spaces and tabs), untouched or with one character
// typed elsewhere in the box; a line typed into the box ends with CR LF.
TEST_F(EscritaEmpresa, ObservationsKeepTheirOwnTextAndTypedLinesEndWithCrLf)
{
    struct Caso {
        std::string nome;
        QString guardado;
        QString digitado;   // "\n" as the Enter key
        bool noInicio;
        QString gravado;
    };
    std::vector<Caso> casos;
    for (const NotaGuardada& n : kNotasGuardadas) {
        casos.push_back({std::string(n.nome) + " untouched", n.texto, {}, false, n.texto});
        casos.push_back({std::string(n.nome) + " and a character typed at the start", n.texto, QStringLiteral("!"), true,
                         u'!' + n.texto});
    }
    casos.push_back({"a line typed after CR LF", QStringLiteral("linha 1\r\nlinha 2"), QStringLiteral("\nlinha 3"), false,
                     QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3")});
    casos.push_back({"lines typed into an empty box", QString(), QStringLiteral("um\ndois"), false, QStringLiteral("um\r\ndois")});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_OBS=") + SqlQuote(c.guardado)
                + QStringLiteral(" WHERE IDEMPRESA=") + QString::number(idAcme));
        abre(idAcme, [&](frmEmpresasEdit* f) {
            f->tbStrip->setCurrentIndex(1);
            DigitaNaCaixa(f->txtObs, c.digitado, c.noInicio);
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT EMP_OBS FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                                    + QString::number(idAcme));
        EXPECT_EQ(rs->value(0).toString(), c.gravado);
    }
    EXPECT_TRUE(vizinha.intacta());
}

TEST_F(EscritaEmpresa, RefusedSavesKeepTheEditorOpenAndWriteNothing)
{
    const struct {
        const char* caso;
        std::function<void(frmEmpresasEdit*)> edita;
        QString mensagem;
        QLineEdit* (*foco)(frmEmpresasEdit*);
    } casos[] = {
        {"razao social vazia", [](frmEmpresasEdit* f) { f->txtRazaoSocial->setText(QStringLiteral("   ")); },
         QString::fromUtf8(" O campo Razão Social é obrigatório ! \r\n Favor preenchê-lo !!!"),
         [](frmEmpresasEdit* f) { return f->txtRazaoSocial; }},
        {"digito verificador errado", [](frmEmpresasEdit* f) { f->txtCNPJ->setText(QStringLiteral("011.222.333/0001-82")); },
         QString::fromUtf8(" CNPJ inválido, verifique! "), [](frmEmpresasEdit* f) { return f->txtCNPJ; }},
        {"CNPJ de outra empresa", [this](frmEmpresasEdit* f) { f->txtCNPJ->setText(cnpjBeta); },
         QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! "),
         [](frmEmpresasEdit* f) { return f->txtCNPJ; }},
    };
    for (const auto& c : casos) {
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) {
            f->txtNomeFantasia->setText(QStringLiteral("Mudou"));
            QTest::keyClick(f->txtIE, Qt::Key_1);
            c.edita(f);
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible()) << c.caso;
            // The input is still unsaved.
            EXPECT_TRUE(f->alterado()) << c.caso;
            EXPECT_EQ(f->focusWidget(), c.foco(f)) << c.caso;
            QApplication::processEvents();
            ASSERT_FALSE(mensagens::shown().isEmpty()) << c.caso;
            EXPECT_EQ(mensagens::shown().at(0).prompt, c.mensagem) << c.caso;
            EXPECT_EQ(mensagens::shown().at(0).style & vbCritical, vbCritical) << c.caso;
            // So the close box still asks; No throws the input away.
            mensagens::queueAnswer(vbNo);
            f->close();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja salvar as alterações antes de sair ?")) << c.caso;
            EXPECT_FALSE(f->isVisible()) << c.caso;
        });
        EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme")) << c.caso;
        EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0) << c.caso;
    }
}

TEST_F(EscritaEmpresa, ACnpjThatCouldNotBeCheckedIsNotSaved)
{
    // Read as "no company has it", another company's CNPJ would be stored twice.
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->setText(QStringLiteral("Mudou"));
        f->txtCNPJ->setText(cnpjBeta);
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS.EMP_CNPJ")});
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(f->isVisible());
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(mensagens::shown().at(0).prompt,
                  QString::fromUtf8("Não foi possível verificar se já existe uma empresa com este CNPJ: a empresa não foi salva."));
        EXPECT_EQ(f->focusWidget(), f->txtCNPJ);
        mensagens::queueAnswer(vbNo);
        f->close();
    });
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    EXPECT_TRUE(vizinha.intacta());
}

TEST_F(EscritaEmpresa, CnpjIsCheckedAndLaidOutWhenTheBoxIsLeft)
{
    abre(idBeta, [&](frmEmpresasEdit* f) {
        f->activateWindow();
        f->txtCNPJ->setFocus();
        f->txtCNPJ->clear();
        QTest::keyClicks(f->txtCNPJ, QStringLiteral("11222333000181"));
        QTest::keyClick(f->txtCNPJ, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(f->txtCNPJ->text(), cnpjAcme());
        EXPECT_TRUE(mensagens::shown().isEmpty());

        f->txtCNPJ->setFocus();
        f->txtCNPJ->clear();
        QTest::keyClicks(f->txtCNPJ, QStringLiteral("11222333000182"));
        QTest::keyClick(f->txtCNPJ, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(f->txtCNPJ->text(), QStringLiteral("11222333000182"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" CNPJ inválido, verifique! "));
        EXPECT_EQ(f->txtCNPJ->selectedText(), QStringLiteral("11222333000182"));
        EXPECT_EQ(f->focusWidget(), f->txtCNPJ);

        // An alphanumeric CNPJ, typed in lower case, takes the same stored layout in upper case.
        mensagens::clear();
        f->txtCNPJ->clear();
        QTest::keyClicks(f->txtCNPJ, QStringLiteral("12abc34501de35"));
        QTest::keyClick(f->txtCNPJ, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(f->txtCNPJ->text(), QStringLiteral("012.ABC.345/01DE-35"));
        EXPECT_TRUE(mensagens::shown().isEmpty());
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    auto rs = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT EMP_CNPJ FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idBeta));
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("012.ABC.345/01DE-35"));
}

TEST_F(EscritaEmpresa, OwnCnpjAndEmptyCnpjAndBlankGroupSave)
{
    // The company's own CNPJ passes the uniqueness check; a company without group goes to the
    // blank group.
    abre(idBeta, [&](frmEmpresasEdit* f) { QTest::mouseClick(f->cmdGravar, Qt::LeftButton); });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    auto rs = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT EMP_CNPJ, EMP_Grupo FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idBeta));
    EXPECT_EQ(rs->value(QStringLiteral("EMP_CNPJ")).toString(), cnpjBeta);
    EXPECT_EQ(rs->value(QStringLiteral("EMP_Grupo")).toLongLong(), idGrupoVazio);

    abre(idBeta, [&](frmEmpresasEdit* f) {
        f->txtCNPJ->clear();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    auto rs2 = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT EMP_CNPJ FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(idBeta));
    EXPECT_EQ(rs2->value(QStringLiteral("EMP_CNPJ")).toString(), QString());
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 2);
}

// A stored name longer than the box takes new text (an installation whose column is wider than this
// program's schema declares) is shown whole and stays whole when another field is saved or the name
// itself is edited at its end.
TEST_F(EscritaEmpresa, AStoredNameLongerThanItsBoxIsShownAndSavedWhole)
{
    const QString longo = QString(110, QLatin1Char('N')) + QStringLiteral(" Fim");
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='%1' WHERE IDEMPRESA=%2").arg(longo).arg(idAcme));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(f->txtNomeFantasia->text(), longo);
        f->txtFone->setText(QStringLiteral("(19) 2222.1111"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    EXPECT_EQ(nomeFantasia(idAcme), longo);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->end(false);
        QTest::keyClick(f->txtNomeFantasia, Qt::Key_Backspace);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    EXPECT_EQ(nomeFantasia(idAcme), longo.chopped(1));
}

// Two companies holding one CNPJ (stored before the check, or by another program): the save of either
// is refused with the message, whichever of the two the server reads first; nothing is written.
TEST_F(EscritaEmpresa, ACnpjTwoCompaniesHoldIsRefusedToEitherOfThem)
{
    const long idGama = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_Grupo) "
                                              "VALUES ('Gama SA', 'Gama', '011.222.333/0001-81', %1)").arg(idGrupoA));
    for (const long id : {idAcme, idGama}) {
        SCOPED_TRACE(id);
        mensagens::clear();
        abre(id, [&](frmEmpresasEdit* f) {
            f->txtFone->setText(QStringLiteral("(19) 2222.1111"));
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! "));
            f->unload();
        });
    }
    EXPECT_EQ(dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_Telefone='(19) 2222.1111'"))
                  ->field(0).toLong(),
              0);
}

TEST_F(EscritaEmpresa, NewResponsiblePersonIsCarriedIntoContractsAndPoints)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Deseja aplicar este novo responsável\ra todos os contratos desta empresa ?"));
    EXPECT_EQ(mensagens::last().style, vbYesNo | vbQuestion);

    // Bruno's portal account-executive id is 77: every contract of Acme, as contracting or as
    // installation party, and the points of the gateways serving them.
    const auto gerentesContratos = dbs.business().openRecordset(
        QStringLiteral("SELECT ID_CONTRATO, GerenteID FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"))->getRows();
    ASSERT_EQ(gerentesContratos.size(), 3);
    EXPECT_EQ(gerentesContratos[0][1].toLongLong(), 77);
    EXPECT_EQ(gerentesContratos[1][1].toLongLong(), 77);
    EXPECT_EQ(gerentesContratos[2][1].toLongLong(), 5);
    const auto pontos = dbs.portal().openRecordset(
        QStringLiteral("SELECT SUBSTATIONID, GERENTEID FROM SUBSTATIONS ORDER BY SUBSTATIONID"))->getRows();
    ASSERT_EQ(pontos.size(), 4);
    EXPECT_EQ(pontos[0][1].toLongLong(), 77);
    EXPECT_EQ(pontos[1][1].toLongLong(), 77);
    EXPECT_EQ(pontos[2][1].toLongLong(), 77);
    EXPECT_EQ(pontos[3][1].toLongLong(), 5);
    // The company row and the contracts each leave their audit row.
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE"), QStringLiteral("QVR_EMPRESAS")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS")), 1);

    // Choosing the loaded person again asks nothing; answering No changes no contract.
    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) { QTest::mouseClick(f->cmdGravar, Qt::LeftButton); });
    EXPECT_TRUE(mensagens::shown().isEmpty());
    abre(idBeta, [&](frmEmpresasEdit* f) {
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Ana")));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT GerenteID FROM QVR_CONTRATOS WHERE ID_CONTRATO=3"))
                  ->field(0).toLong(), 5);
}

TEST_F(EscritaEmpresa, ResponsibleQuestionFollowsEvenARefusedSave)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtRazaoSocial->clear();
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        mensagens::queueAnswer(vbOK);
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
    });
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_TRUE(mensagens::shown().at(1).prompt.startsWith(QString::fromUtf8("Deseja aplicar este novo responsável")));
}

TEST_F(EscritaEmpresa, EnterMovesOnAndLeavingAListComboMarksTheRecordChanged)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->setFocus();
        QTest::keyClick(f->txtNomeFantasia, Qt::Key_Return);
        EXPECT_NE(f->focusWidget(), f->txtNomeFantasia);
        EXPECT_TRUE(f->alterado());
    });
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->cboGrupo->setFocus();
        EXPECT_FALSE(f->alterado());
        f->txtFax->setFocus();
        EXPECT_TRUE(f->alterado());
    });
    abre(idAcme, [&](frmEmpresasEdit* f) {
        // Typed phone and postal code take their stored layouts when the box is left.
        f->txtFone->setFocus();
        f->txtFone->setText(QStringLiteral("011 2345-6789"));
        f->txtCepEmp->setFocus();
        EXPECT_EQ(f->txtFone->text(), QStringLiteral("(11) 2345.6789"));
        f->txtCepEmp->setText(QStringLiteral("1234-567"));
        f->txtFax->setFocus();
        EXPECT_EQ(f->txtCepEmp->text(), QStringLiteral("01234-567"));
        f->cboUFEmp->setFocus();
        QTest::keyClick(f->cboUFEmp, Qt::Key_Return);
        EXPECT_NE(f->focusWidget(), f->cboUFEmp);
    });
}

TEST_F(EscritaEmpresa, EscAndTheCloseBoxAskBeforeThrowingEditsAway)
{
    // Nothing typed: Esc closes at once.
    abre(idAcme, [&](frmEmpresasEdit* f) { QTest::keyClick(f->txtFax, Qt::Key_Escape); });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Typed: Esc asks the close box's question; Cancel keeps the input, No throws it away.
    abre(idAcme, [&](frmEmpresasEdit* f) {
        QTest::keyClicks(f->txtFax, QStringLiteral("12"));
        mensagens::queueAnswer(vbCancel);
        QTest::keyClick(f->txtFax, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja salvar as alterações antes de sair ?"));
        EXPECT_TRUE(f->txtFax->text().endsWith(QStringLiteral("12")));
        mensagens::queueAnswer(vbNo);
        QTest::keyClick(f->txtFax, Qt::Key_Escape);
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    mensagens::clear();

    // Close box with changes: Cancel stays, No closes without saving.
    abre(idAcme, [&](frmEmpresasEdit* f) {
        QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("X"));
        mensagens::queueAnswer(vbCancel);
        f->close();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja salvar as alterações antes de sair ?"));
        EXPECT_EQ(mensagens::last().style, vbYesNoCancel | vbInformation);
        mensagens::queueAnswer(vbNo);
        f->close();
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));

    // Yes saves and closes; a save that fails keeps the editor open with the user's data.
    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("X"));
        f->txtRazaoSocial->clear();
        mensagens::queueAnswer(vbYes);
        f->close();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("AcmeX"));
        f->txtRazaoSocial->setText(QStringLiteral("Acme SA"));
        QTest::keyClicks(f->txtIE, QStringLiteral("9"));
        mensagens::queueAnswer(vbYes);
        f->close();
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("AcmeX"));
}

TEST_F(EscritaEmpresa, FinancialBlockAndErpCodeAreAuditedWrites)
{
    bolERPBaaN = true;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        QTest::mouseDClick(f->Image3, Qt::LeftButton);
        EXPECT_FALSE(f->lblBlockFinanceiro->isVisibleTo(f));
        mensagens::queueInput(QStringLiteral(" 70'99 "));
        QTest::mouseDClick(f->lblIDEmpresa, Qt::LeftButton);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Dados da Empresa: Acme - Código SAP: '70'99'"));
    });
    bolERPBaaN = false;
    EXPECT_EQ(mensagens::shown().at(0).kind, QStringLiteral("InputBox"));
    EXPECT_EQ(mensagens::shown().at(0).prompt, QString::fromUtf8("Digite o código da empresa no SAP:"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Código SAP '70'99' cadastrado com sucesso!"));
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT BLOCK_FINANCEIRO, CODIGO_SAP FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                                + QString::number(idAcme));
    EXPECT_EQ(rs->value(QStringLiteral("BLOCK_FINANCEIRO")).toLongLong(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("CODIGO_SAP")).toString(), QStringLiteral("70'99"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 2);

    // Without all rights the logo does nothing; an empty code is refused.
    lngDireitosUsuario = kTodosDireitos & ~1L;
    bolERPBaaN = true;
    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        QTest::mouseDClick(f->Image3, Qt::LeftButton);
        QTest::mouseDClick(f->lblIDEmpresa, Qt::LeftButton);
    });
    bolERPBaaN = false;
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Código inválido!"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 2);
}

// The ERP code's input box takes what CODIGO_SAP holds: a 25-character answer stops at 20 in the box,
// in sight, and the code stored and told as registered is the one the box shows; the other companies
// keep theirs.
TEST_F(EscritaEmpresa, TheErpCodesInputBoxTakesNoMoreThanItsColumnHolds)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='B-77' WHERE IDEMPRESA=%1").arg(idBeta));
    const QString beta = RetratoEmpresa(dbs.business(), idBeta);
    const QString digitado = QStringLiteral("C") + QString(24, u'7');
    bolERPBaaN = true;
    mensagens::queueInput(digitado);
    abre(idAcme, [&](frmEmpresasEdit* f) { QTest::mouseDClick(f->lblIDEmpresa, Qt::LeftButton); });
    bolERPBaaN = false;
    ASSERT_EQ(mensagens::shown().at(0).kind, QStringLiteral("InputBox"));
    EXPECT_EQ(mensagens::shown().at(0).maximo, 20);
    const QString naCaixa = digitado.left(20);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Código SAP '") + naCaixa + QStringLiteral("' cadastrado com sucesso!"));
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT CODIGO_SAP FROM QVR_EMPRESAS WHERE IDEMPRESA=")
                                                + QString::number(idAcme));
    EXPECT_EQ(rs->value(QStringLiteral("CODIGO_SAP")).toString(), naCaixa);
    EXPECT_EQ(RetratoEmpresa(dbs.business(), idBeta), beta);
}

TEST_F(EscritaEmpresa, FinancialBlockIsWrittenForThisCompanyOnly)
{
    // Beside Acme (blocked): Beta blocked as well, the neighbour not; whichever value a toggle writes,
    // one of them would take it if the write reached past Acme.
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1 WHERE IDEMPRESA=%1").arg(idBeta));
    const auto bloqueio = [&](long id) {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT BLOCK_FINANCEIRO FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(id))
            ->field(0)
            .toLong();
    };
    for (const long esperado : {0, 1}) {
        abre(idAcme, [&](frmEmpresasEdit* f) {
            QTest::mouseDClick(f->Image3, Qt::LeftButton);
            EXPECT_EQ(f->lblBlockFinanceiro->isVisibleTo(f), esperado == 1);
        });
        EXPECT_EQ(bloqueio(idAcme), esperado);
        EXPECT_EQ(bloqueio(idBeta), 1);
        EXPECT_EQ(bloqueio(vizinha.id()), 0);
    }
    // Reopened, the banner follows what was stored.
    abre(idAcme, [&](frmEmpresasEdit* f) { EXPECT_TRUE(f->lblBlockFinanceiro->isVisible()); });
}

// A toggle the database refuses is told once, by the database's own refusal; one whose re-read after
// another workstation's change fails is told as not done. The stored blocks stay as they were.
TEST_F(EscritaEmpresa, FinancialBlockThatCouldNotBeWrittenIsToldOnce)
{
    const auto bloqueio = [&](long id) {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT BLOCK_FINANCEIRO FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(id))
            ->field(0)
            .toLong();
    };
    const QString naoFeito = QString::fromUtf8("Não foi possível alterar o bloqueio financeiro desta empresa.");
    {
        const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
        ExecutaNoArquivo(arquivo, QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF BLOCK_FINANCEIRO ON QVR_EMPRESAS "
                                                 "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) { QTest::mouseDClick(f->Image3, Qt::LeftButton); });
        EXPECT_EQ(mensagens::shown().size(), 1);
        for (const auto& m : mensagens::shown())
            EXPECT_NE(m.prompt, naoFeito);
        EXPECT_TRUE(logDoDia().contains(QStringLiteral(".Image3_Click - Erro: ")));
        ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
    }
    EXPECT_EQ(bloqueio(idAcme), 1);
    EXPECT_EQ(bloqueio(vizinha.id()), 0);
    // Another workstation releases Acme while the editor shows it blocked; the re-read fails.
    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=0 WHERE IDEMPRESA=%1").arg(idAcme));
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT BLOCK_FINANCEIRO FROM"), {QStringLiteral("QVR_EMPRESAS")});
        QTest::mouseDClick(f->Image3, Qt::LeftButton);
        EXPECT_TRUE(negada.recusou());
    });
    EXPECT_EQ(mensagens::last().prompt, naoFeito);
    EXPECT_EQ(bloqueio(idAcme), 0);
    EXPECT_EQ(bloqueio(vizinha.id()), 0);
}

TEST_F(EscritaEmpresa, RoadFromTheCompanyListToTheAuditRow)
{
    auto* lista = Forms::get<Form>(QStringLiteral("frmListaEmps2"));
    ASSERT_NE(lista, nullptr);
    auto* frm = qobject_cast<frmListaEmps2*>(lista);
    ASSERT_NE(frm, nullptr);
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
    frm->BuscaEmpresas(QStringLiteral("ACME"), QString());
    ASSERT_EQ(frm->linhas().size(), 1);
    frm->grid()->setLinhaAtual(0);

    bool editou = false;
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
        auto* f = qobject_cast<frmEmpresasEdit*>(d);
        ASSERT_NE(f, nullptr);
        editou = true;
        EXPECT_EQ(f->idEmpresa(), idAcme);
        f->txtNomeFantasia->setText(QStringLiteral("Acme Telemetria"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    emit frm->grid()->abreLinha(frm->grid()->registroAtual());
    EXPECT_TRUE(editou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));

    frm->BuscaEmpresas(QStringLiteral("ACME"), QString());
    ASSERT_EQ(frm->linhas().size(), 1);
    EXPECT_EQ(frm->linhas().at(0).fantasia, QStringLiteral("Acme Telemetria"));
    auto rs = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT StringSQL, UserID FROM LogSQL WHERE Comando='UPDATE' AND Tabela='QVR_EMPRESAS'"));
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->field(0).toString().contains(QStringLiteral("Acme Telemetria")));
    EXPECT_EQ(rs->field(1).toLong(), 1);
}

TEST_F(EscritaEmpresa, UpdateRefusedByTheDatabaseKeepsTheEditorOpen)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtNomeFantasia->setText(QStringLiteral("Acme Nova"));
        // The database refuses the UPDATE under the open editor.
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                         GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_EMPRESAS")));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme Nova"));
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmEmpresasEdit.Atualizar_Dados_Empresa - Erro: ")));
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")), QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
}

TEST_F(EscritaEmpresa, DeletingAContactAsksFirst)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->tbStrip->setCurrentIndex(1);
        f->GridEX1->setLinhaAtual(1);
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Confirma Exclusão do Contato (Ana Contato)  ?"));
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 2);
        f->GridEX1->setLinhaAtual(1);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
        ASSERT_EQ(f->GridEX1->numeroRegistros(), 1);
        f->GridEX1->setLinhaAtual(0);
        EXPECT_EQ(f->GridEX1->valor(0).toString(), QStringLiteral("Zeca"));
    });
    EXPECT_EQ(auditorias(QStringLiteral("DELETE"), QStringLiteral("QVR_CONTATOS")), 1);
}

TEST_F(EscritaEmpresa, WithoutThePortalThePointsAreOwedTheNewResponsiblePersonAndTheReplaySendsIt)
{
    const auto portal = cnWeb;
    cnWeb.reset();
    bolConectadoWeb = false;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
    });
    cnWeb = portal;
    bolConectadoWeb = true;
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE GerenteID=77"))
                  ->field(0).toLong(), 2);
    const auto pontos77 = [&] {
        return dbs.portal().openRecordset(QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE GERENTEID=77"))->field(0).toLong();
    };
    EXPECT_EQ(pontos77(), 0);
    // What the portal is owed, one statement per contract, stored with the contracts; the user is told
    // it was stored, once.
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"))->field(0).toLong(), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(mensagens::shown().size(), 2);
    // The portal back, the replay sends it.
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_GT(pontos77(), 0);
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"))->field(0).toLong(), 0);
}

namespace {

// Stands in for a window of the company that another subsystem provides (contracts, ledger,
// production orders, service requests): it keeps the company the editor hands it, by whichever call.
class JanelaDaEmpresa : public Form {
    Q_OBJECT
public:
    explicit JanelaDaEmpresa(const QString& nome) : Form(nome) {}
    Q_INVOKABLE void RecebeIdEmpresaContratos(long id) { Recebido = id; }
    Q_INVOKABLE void RecebeEmpresa(long id) { Recebido = id; }
    Q_INVOKABLE void RecebeIdEmpresaOrdemProd(long id) { Recebido = id; }
    Q_INVOKABLE void RecebeNomeEmpresaOP(const QString& nome) { NomeRecebido = nome; }
    long Recebido = 0;
    QString NomeRecebido;
};

} // namespace

TEST_F(EscritaEmpresa, ContractsButtonSavesFirstAndOpensTheWindowOnceItExists)
{
    auto* contratos = new JanelaDaEmpresa(QStringLiteral("frmContratos"));
    Forms::adopt(contratos);
    long contexto = -1;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        ASSERT_TRUE(f->cmdContratos->isEnabled());
        QTest::keyClicks(f->txtIE, QStringLiteral("7"));
        f->txtNomeFantasia->setText(QStringLiteral("Acme Contratos"));
        mensagens::onNextModal(QStringLiteral("frmContratos"), [&](QDialog*) { contexto = lngContextoTela; });
        QTest::mouseClick(f->cmdContratos, Qt::LeftButton);
        EXPECT_EQ(contratos->Recebido, idAcme);
        EXPECT_EQ(contexto, ctContratos);
        EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
        EXPECT_FALSE(f->alterado());
        // The pending change was saved, but the editor stays open.
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme Contratos"));
    Forms::unload(QStringLiteral("frmContratos"));
}

// Opened and left untouched, the editor opens each window of the company at once, handing it the
// company (the production orders its trade name too), and writes nothing.
TEST_F(EscritaEmpresa, AnUntouchedEditorOpensEachWindowOfTheCompanyWithoutWriting)
{
    const auto entregue = [](QDialog* d) {
        auto* j = qobject_cast<JanelaDaEmpresa*>(d);
        return QStringLiteral("id %1 %2").arg(j->Recebido).arg(j->NomeRecebido).trimmed();
    };
    const struct {
        const char* janela;
        QPushButton* frmEmpresasEdit::*botao;
        long contexto;                              // lngContextoTela while the window is up
        bool substituta;                            // a stand-in (JanelaDaEmpresa), else the real window
        std::function<QString(QDialog*)> recebido;  // what the window got of the company
        const char* esperado;                       // %1: the company's id
    } casos[] = {
        {"frmContratos", &frmEmpresasEdit::cmdContratos, ctContratos, true, entregue, "id %1"},
        {"frmContasCorrentes", &frmEmpresasEdit::cmdContas, ctEmpresaEdit, false,
         [](QDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("txtNomeFantasia"))->text(); }, "Acme"},
        {"frmListOrdemProd", &frmEmpresasEdit::cmdOrdemProducao, ctOrdensProducao, true, entregue, "id %1 Acme"},
        {"frmSATs", &frmEmpresasEdit::cmdSATs, ctEmpresaEdit, false,
         [](QDialog* d) { return QStringLiteral("id %1").arg(d->property("lngIDEmpresa").toLongLong()); }, "id %1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        if (c.substituta)
            Forms::adopt(new JanelaDaEmpresa(QLatin1String(c.janela)));
        QString recebido;
        long contexto = -1;
        abre(idAcme, [&](frmEmpresasEdit* f) {
            mensagens::onNextModal(QLatin1String(c.janela), [&](QDialog* d) {
                recebido = c.recebido(d);
                contexto = lngContextoTela;
                d->close();
            });
            QTest::mouseClick(f->*c.botao, Qt::LeftButton);
            EXPECT_EQ(recebido, QString::fromUtf8(c.esperado).replace(QStringLiteral("%1"), QString::number(idAcme)));
            EXPECT_EQ(contexto, c.contexto);
            EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
            EXPECT_FALSE(f->alterado());
            EXPECT_TRUE(f->isVisible());
        });
        Forms::unload(QLatin1String(c.janela));
    }
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
}

// A save refused before another window of the company opens: the refusal is what the person sees,
// with the focus on the field to put right; no window covers it, and the input stays unsaved.
TEST_F(EscritaEmpresa, ARefusedSaveBeforeAWindowOfTheCompanyOpensNothingAndKeepsTheChanges)
{
    const struct {
        const char* janela;
        QPushButton* frmEmpresasEdit::*botao;
    } casos[] = {
        {"frmContratos", &frmEmpresasEdit::cmdContratos},
        {"frmContasCorrentes", &frmEmpresasEdit::cmdContas},
        {"frmListOrdemProd", &frmEmpresasEdit::cmdOrdemProducao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) {
            QPushButton* botao = f->*c.botao;
            ASSERT_TRUE(botao->isEnabled());
            QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("X"));
            f->txtRazaoSocial->clear();
            bool abriu = false;
            mensagens::onNextModal(QLatin1String(c.janela), [&](QDialog* d) {
                abriu = true;
                d->reject();
            });
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_FALSE(abriu);
            EXPECT_EQ(mensagens::pendingModals(), 1);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::shown().at(0).prompt,
                      QString::fromUtf8(" O campo Razão Social é obrigatório ! \r\n Favor preenchê-lo !!!"));
            EXPECT_EQ(f->focusWidget(), f->txtRazaoSocial);
            EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(f->alterado());
            // The close box still asks; No throws the input away.
            mensagens::clear();
            mensagens::queueAnswer(vbNo);
            f->close();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja salvar as alterações antes de sair ?"));
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
        EXPECT_EQ(auditorias(QStringLiteral("UPDATE")), 0);
    }
}

// Two workstations on one company: a payment condition chosen is stored, and what the other
// workstation wrote meanwhile in a column this user left alone stays.
TEST_F(EscritaEmpresa, AChosenPaymentConditionIsStoredOverWhatAnotherWorkstationWroteElsewhere)
{
    const auto condicao = [&](long id) {
        return dbs.business().openRecordset(QStringLiteral("SELECT CondPgtoId FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(id))->field(0).value();
    };
    const QVariant condicaoBeta = condicao(idBeta);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Telefone='(11) 5555.0000' WHERE IDEMPRESA=%1").arg(idAcme));
        const int trinta = indiceCondicao(f, 1);
        ASSERT_GE(trinta, 0);
        ASSERT_NE(f->cboCondPgto->currentIndex(), trinta);
        f->cboCondPgto->setCurrentIndex(trinta);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(condicao(idAcme).toLongLong(), 1);
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT EMP_Telefone FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme))
                  ->field(0).toString(),
              QStringLiteral("(11) 5555.0000"));
    EXPECT_EQ(condicao(idBeta), condicaoBeta);
}

// The payment condition chosen in the editor deleted by another workstation before the save: nothing
// is written (not the condition, nor what else was typed), the user is told and the editor stays up.
// A save that leaves the condition alone is not held back by it.
TEST_F(EscritaEmpresa, AChosenPaymentConditionDeletedMeanwhileWritesNothing)
{
    const auto linha = [&](long id) {
        return dbs.business()
            .openRecordset(QStringLiteral("SELECT CondPgtoId, EMP_IE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(id))
            ->getRows();
    };
    const auto acmeAntes = linha(idAcme);
    const auto betaAntes = linha(idBeta);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        const int trinta = indiceCondicao(f, 1);
        ASSERT_GE(trinta, 0);
        ASSERT_NE(f->cboCondPgto->currentIndex(), trinta);
        f->cboCondPgto->setCurrentIndex(trinta);
        f->txtIE->setText(QStringLiteral("123.999"));
        executa(QStringLiteral("DELETE FROM BaaN_condicao_pgto WHERE id=1"));
        mensagens::clear();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("A condição de pagamento escolhida para esta empresa foi excluída por outro usuário: nada foi gravado."));
        EXPECT_TRUE(f->isVisible());
        f->hide();
    });
    EXPECT_EQ(linha(idAcme), acmeAntes);
    EXPECT_EQ(linha(idBeta), betaAntes);
    Forms::unload(QStringLiteral("frmEmpresasEdit"));
    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtIE->setText(QStringLiteral("123.999"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(linha(idAcme).value(0).value(1).toString(), QStringLiteral("123.999"));
}

// A company another workstation deleted while it was open: the save says so, the editor keeps what
// was typed, and the new responsible is handed to no contract and no point (nothing is asked).
TEST_F(EscritaEmpresa, ACompanyDeletedMeanwhileIsToldAndHandsItsNewResponsibleToNothing)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        executa(QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme));
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("Bruno"));
        f->hide();
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta empresa foi excluída por outro usuário: nada foi gravado."));
    mensagens::clear();
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme))
                  ->field(0).toLong(),
              0);
    for (const auto& linha : dbs.business().openRecordset(QStringLiteral("SELECT GerenteID FROM QVR_CONTRATOS"))->getRows())
        EXPECT_EQ(linha[0].toLongLong(), 5);
    for (const auto& linha : dbs.portal().openRecordset(QStringLiteral("SELECT GERENTEID FROM SUBSTATIONS"))->getRows())
        EXPECT_EQ(linha[0].toLongLong(), 5);
}

// A company deleted after its list showed it opens as an empty editor: its save says the company was
// deleted (not that it could not be read), writes nothing and asks nothing about a responsible person.
TEST_F(EscritaEmpresa, ACompanyDeletedBeforeTheEditorOpenedIsToldAsDeleted)
{
    executa(QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->txtRazaoSocial->setText(QStringLiteral("Outra Ltda"));
        f->cboAutor->setCurrentIndex(f->cboAutor->findText(QStringLiteral("Bruno")));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        f->hide();
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta empresa foi excluída por outro usuário: nada foi gravado."));
    mensagens::clear();
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Outra Ltda'"))
                  ->field(0).toLong(),
              0);
    for (const auto& linha : dbs.business().openRecordset(QStringLiteral("SELECT GerenteID FROM QVR_CONTRATOS"))->getRows())
        EXPECT_EQ(linha[0].toLongLong(), 5);
}

#include "test_frmEmpresasEdit.moc"
