// The contact editor and the company editor's contacts tab, driven as a person drives them: new
// contact, principal contact and its contracts, refusals, transfer and copy to another company,
// deletion.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "EditorEmpresaTeste.h"
#include "OutraEstacao.h"

#include "core/db/HeldRead.h"
#include "core/files/IniFile.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmListContatos.h"
#include "customers/lookup/frmSearch.h"
#include "customers/lookup/frmTransfEmpresa.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/frmContatos.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <optional>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include "core/grid/ListaGridModel.h"
#include <QTabBar>
#include <functional>

namespace {

class EditorContatos : public EscritaEmpresa {
protected:
    void SetUp() override
    {
        EscritaEmpresa::SetUp();
        // Contract 1 (Acme) in force, contract 4 (Acme) rescinded last year.
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT='2030-01-01'"));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, DATA_RESCISAO_CONT) "
                               "VALUES (%1, %1, '%2')")
                    .arg(idAcme)
                    .arg(QDate::currentDate().addYears(-1).toString(Qt::ISODate)));
        // Beta gets a group so the company search finds it.
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Grupo=%1 WHERE IDEMPRESA=%2").arg(idGrupoB).arg(idBeta));
        idAna = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE Cont_Nome='Ana Contato'")).toLongLong();
        idZeca = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE Cont_Nome='Zeca'")).toLongLong();
    }

    QVariant valor(const QString& sql) { return dbs.business().openRecordset(sql)->field(0).value(); }
    long contatos(const QString& onde)
    {
        return long(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE ") + onde).toLongLong());
    }
    QStringList nomesNaGrade(frmEmpresasEdit* f)
    {
        QStringList r;
        for (int i = 0; i < f->GridEX1->numeroLinhas(); ++i)
            r << f->GridEX1->modelo()->index(i, 0).data().toString();
        return r;
    }
    // Opens the contact of grid row `linha` of the company editor and runs `acao` in the contact editor.
    void abreContato(frmEmpresasEdit* f, int linha, const std::function<void(frmContatos*)>& acao)
    {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
            rodou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmContatos*>(d));
        });
        f->GridEX1->setLinhaAtual(linha);
        f->GridEX1_DblClick();
        EXPECT_TRUE(rodou);
    }
    void novoContato(frmEmpresasEdit* f, const std::function<void(frmContatos*)>& acao)
    {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
            rodou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmContatos*>(d));
        });
        ASSERT_TRUE(f->cmdNovoContato->isEnabled());
        QTest::mouseClick(f->cmdNovoContato, Qt::LeftButton);
        EXPECT_TRUE(rodou);
    }
    // Leaves a box as the user does, so its normaliser runs.
    static void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->setFocus();
        caixa->clear();
        QTest::keyClicks(caixa, texto);
        caixa->clearFocus();
    }

    long idAna = 0, idZeca = 0;
};

} // namespace

TEST_F(EditorContatos, NewPrincipalContactFromTheCompanyEditorTakesTheContractsInForce)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        EXPECT_EQ(nomesNaGrade(f), QStringList({"Zeca", "Ana Contato"}));
        novoContato(f, [&](frmContatos* c) {
            EXPECT_EQ(c->windowTitle(), "Dados do Contato");
            EXPECT_FALSE(c->cmdEmail->isVisibleTo(c));
            EXPECT_TRUE(c->chkPrincipal->isEnabled());
            EXPECT_EQ(lngContextoTela, ctContatos);
            digita(c->txtNome, QStringLiteral("  Maria D'Ávila "));
            digita(c->txtCargo, QStringLiteral("Gerente"));
            digita(c->txtFone, QStringLiteral("1133334444"));
            EXPECT_EQ(c->txtFone->text(), QStringLiteral("(11) 3333.4444"));
            digita(c->txtEmail, QStringLiteral(" maria@acme.com "));
            digita(c->txtDataNasc, QStringLiteral("15061990"));
            EXPECT_EQ(c->txtDataNasc->text(), QStringLiteral("15/06/1990"));
            DigitaNaCaixa(c->txtOutros, QStringLiteral("linha 1\nlinha 2"));
            c->chkPrincipal->setChecked(true);
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt,
                      QStringLiteral("Deseja aplicar este novo contato principal\ra todos os contratos desta empresa ?"));
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
        EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
        // The new principal contact first.
        EXPECT_EQ(nomesNaGrade(f), QStringList({QString::fromUtf8("Maria D'Ávila"), "Ana Contato", "Zeca"}));
    });
    const QString onde = QString::fromUtf8("Cont_Nome='Maria D''Ávila'");
    ASSERT_EQ(contatos(onde + QStringLiteral(" AND Cont_Principal=1 AND IDEmpresa=") + QString::number(idAcme)), 1);
    const qlonglong idMaria = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE ") + onde).toLongLong();
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_DTNascimento FROM QVR_CONTATOS WHERE IDContato=%1").arg(idMaria)).toDateTime().date(),
              QDate(1990, 6, 15));
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Email FROM QVR_CONTATOS WHERE IDContato=%1").arg(idMaria)).toString(),
              QStringLiteral("maria@acme.com"));
    // Typed lines end with CR LF.
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Outros FROM QVR_CONTATOS WHERE IDContato=%1").arg(idMaria)).toString(),
              QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa=%1").arg(idAcme)), 1);
    // Contracts of Acme in force take her; the rescinded one does not, Beta's neither.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=1")).toLongLong(), idMaria);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=4")).isNull());
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=2")).isNull());
    EXPECT_EQ(auditorias(QStringLiteral("INSERT"), QStringLiteral("QVR_CONTATOS")), 1);
}

// A contract whose rescission date was never filled in (Null) has no rescission: it is in force and
// takes the new principal contact as contract 1 does; the rescinded one does not.
TEST_F(EditorContatos, ANewPrincipalContactTakesAContractWithoutARescissionDate)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, IDEMPRESA_INST, DATA_RESCISAO_CONT) VALUES (%1, %1, NULL)")
                .arg(idAcme));
    const qlonglong semRescisao = valor(QStringLiteral("SELECT MAX(ID_CONTRATO) FROM QVR_CONTRATOS")).toLongLong();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        novoContato(f, [&](frmContatos* c) {
            digita(c->txtNome, QStringLiteral("Maria"));
            c->chkPrincipal->setChecked(true);
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
    });
    const qlonglong idMaria = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE Cont_Nome='Maria'")).toLongLong();
    ASSERT_GT(idMaria, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=1")).toLongLong(), idMaria);
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(semRescisao)).toLongLong(),
              idMaria);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=4")).isNull());
}

TEST_F(EditorContatos, RefusedAndFailedSavesKeepTheEditorOpenWithTheInput)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        novoContato(f, [&](frmContatos* c) {
            digita(c->txtNome, QStringLiteral("   "));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8(" O campo Nome do Contato é obrigatório ! \r\n Favor preenchê-lo !!!"));
            EXPECT_TRUE(c->isVisible());
            // The same name in another letter case, with a trailing blank.
            digita(c->txtNome, QStringLiteral("ANA contato "));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Já existe um contato cadastrado com  este Nome! "));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->txtNome->selectedText(), QStringLiteral("ANA contato"));
            // The check for the name cannot be made: read as "no such contact", a duplicate would be
            // stored. Nothing is, and the editor stays with what was typed.
            digita(c->txtNome, QStringLiteral("ana contato"));
            {
                LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTATOS")});
                QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            }
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível verificar se a empresa já tem um contato com "
                                                                  "este nome: o contato não foi salvo."));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->txtNome->text(), QStringLiteral("ana contato"));
            // A save the database refuses: the editor stays, with what was typed.
            digita(c->txtNome, QStringLiteral("Nova"));
            const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
            ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_CONTATOS")));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->txtNome->text(), QStringLiteral("Nova"));
            ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
            c->close();
        });
        // Closed without saving: the grid is read again and shows what it showed.
        EXPECT_EQ(nomesNaGrade(f), QStringList({"Zeca", "Ana Contato"}));
    });
    EXPECT_EQ(contatos(QStringLiteral("IDEmpresa=%1").arg(idAcme)), 2);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmContatos.Salvar_Dados_Contatos - Erro: ")));
}

// An edit the database refuses: the user is told, the editor stays with what was typed, the failure
// is in the day's log and the stored contact is as it was.
TEST_F(EditorContatos, AnEditTheDatabaseRefusesKeepsTheEditorOpenAndIsLogged)
{
    const QString cargo = valor(QStringLiteral("SELECT Cont_Cargo FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString();
    const QString arquivo = QDir(dbs.folder()).filePath(QStringLiteral("business.db"));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 1, [&](frmContatos* c) {
            ASSERT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
            digita(c->txtCargo, QStringLiteral("Compras"));
            ExecutaNoArquivo(arquivo, GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTATOS")));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->txtCargo->text(), QStringLiteral("Compras"));
            ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
            c->close();
        });
    });
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmContatos.Atualiza_Dados_Contato - Erro: ")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Cargo FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString(), cargo);
}

// A contact whose row could not be read is shown without it: its save writes none of the boxes over
// the stored contact, tells the user so, and the company's other contact stays as it is.
TEST_F(EditorContatos, AContactThatCouldNotBeReadIsNotWrittenOver)
{
    const QString tabela = QStringLiteral("SELECT * FROM QVR_CONTATOS ORDER BY IDContato");
    const QString antes = despejo(dbs.business(), tabela);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        std::optional<LeituraNegadaNoComando> negada(std::in_place, dbs.business(),
                                                     QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDContato="),
                                                     QStringList{QStringLiteral("QVR_CONTATOS")});
        abreContato(f, 1, [&](frmContatos* c) {
            EXPECT_TRUE(negada->recusou());
            negada.reset();
            mensagens::clear();
            digita(c->txtNome, QStringLiteral("Por cima"));
            digita(c->txtCargo, QStringLiteral("Compras"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado.")))
                << mensagens::last().prompt.toStdString();
            EXPECT_TRUE(c->isVisible());
            mensagens::queueAnswer(vbNo);
            c->close();
        });
        mensagens::queueAnswer(vbNo);
        f->close();
    });
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("frmContatos.Atualiza_Dados_Contato - Erro: o contato não foi carregado")))
        << logDoDia().toStdString();
}

// The name check answers by company and in any letter case, and tells a caller that acts on it that
// it asked; a refused read is "could not ask", never "no such contact".
TEST_F(EditorContatos, TheNameCheckTellsWhetherItCouldAsk)
{
    const struct {
        const char* nome;
        long empresa;
        bool existe;
    } casos[] = {{"ANA contato", idAcme, true}, {"Ana Contato", idBeta, false}, {"Ninguém", idAcme, false}};
    const QString linhaDoLog = QStringLiteral("ExisteContato :: Erro: ");
    {
        // Inside the transaction of the save it guards.
        db::Transaction t(dbs.business());
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            bool consultou = false;
            EXPECT_EQ(ExisteContato(QString::fromUtf8(c.nome), c.empresa, &consultou), c.existe);
            EXPECT_TRUE(consultou);
        }
        EXPECT_FALSE(logDoDia().contains(linhaDoLog));
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTATOS")});
        bool consultou = true;
        EXPECT_FALSE(ExisteContato(QStringLiteral("Ana Contato"), idAcme, &consultou));
        EXPECT_FALSE(consultou);
        EXPECT_TRUE(logDoDia().contains(linhaDoLog));
    }
    // Outside one it could hold nothing until the write: it does not answer.
    bool consultou = true;
    EXPECT_FALSE(ExisteContato(QStringLiteral("Ana Contato"), idAcme, &consultou));
    EXPECT_FALSE(consultou);
    EXPECT_TRUE(logDoDia().contains(linhaDoLog + QString::fromLatin1(db::kHeldReadOutsideTransaction)));
}

// Another workstation stores a contact between the start of a new contact's save and its write (as the
// save begins its transaction): the name is tested in the transaction that writes, so a contact of the
// same name (in any letter case) in the same company refuses the save as today (the message, the name
// selected, the editor up, nothing written); one in another company, or of another name, lets it go
// through beside it. The company's other contacts and the neighbours stay as they were.
TEST_F(EditorContatos, ANameAnotherWorkstationStoresWhileTheSaveRunsRefusesIt)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* caso;
        const char* nome;
        const char* daOutra;
        bool naMesma;
        bool recusa;
    } casos[] = {
        {"the same name, the same company", "Paula Reis", "PAULA REIS", true, true},
        {"the same name, another company", "Rita Lima", "Rita Lima", false, false},
        {"another name, the same company", "Sara Melo", "Sara Mello", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nome = QString::fromLatin1(c.nome);
        const long daOutra = c.naMesma ? idAcme : idBeta;
        const QString acmeAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDEmpresa=%1 ORDER BY IDContato").arg(idAcme));
        const QString betaAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDEmpresa=%1 ORDER BY IDContato").arg(idBeta));
        const long daAcme = contatos(QStringLiteral("IDEmpresa=%1").arg(idAcme));
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) {
            novoContato(f, [&](frmContatos* ct) {
                digita(ct->txtNome, nome);
                digita(ct->txtCargo, QStringLiteral("Compras"));
                GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION")},
                            QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo) VALUES (%1, %2, 'Outra')")
                                .arg(daOutra)
                                .arg(SqlQuote(QString::fromLatin1(c.daOutra))),
                            [&] { QTest::mouseClick(ct->cmdSalvar, Qt::LeftButton); });
                if (!c.recusa) {
                    EXPECT_TRUE(GravadaSemAviso(ct));
                    return;
                }
                EXPECT_TRUE(RecusadaCom(ct, QString::fromUtf8(" Já existe um contato cadastrado com  este Nome! ")));
                EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical);
                EXPECT_EQ(ct->txtNome->selectedText(), nome);
                EXPECT_EQ(ct->focusWidget(), ct->txtNome);
                ct->close();
            });
        });
        const QString deAcme = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDEmpresa=%1 ORDER BY IDContato").arg(idAcme));
        const QString deBeta = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTATOS WHERE IDEmpresa=%1 ORDER BY IDContato").arg(idBeta));
        // What was there before is there still, first.
        EXPECT_TRUE(deAcme.startsWith(acmeAntes)) << deAcme.toStdString();
        EXPECT_TRUE(deBeta.startsWith(betaAntes)) << deBeta.toStdString();
        EXPECT_EQ(contatos(QStringLiteral("Cont_Nome=%1 AND IDEmpresa=%2 AND Cont_Cargo='Outra'").arg(SqlQuote(QString::fromLatin1(c.daOutra))).arg(daOutra)), 1);
        EXPECT_EQ(contatos(QStringLiteral("Cont_Nome=%1 AND IDEmpresa=%2 AND Cont_Cargo='Compras'").arg(SqlQuote(nome)).arg(idAcme)), c.recusa ? 0 : 1);
        EXPECT_EQ(contatos(QStringLiteral("IDEmpresa=%1").arg(idAcme)), daAcme + (c.naMesma ? 1 : 0) + (c.recusa ? 0 : 1));
    }
}

TEST_F(EditorContatos, EditingRefusesAnInvalidBirthDateAndAsksAboutContractsOnlyForANewPrincipal)
{
    executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_DTNascimento='1980-03-04', Cont_Email='ana@acme.com' "
                           "WHERE IDContato=%1").arg(idAna));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 1, [&](frmContatos* c) {
            EXPECT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
            EXPECT_EQ(c->txtDataNasc->text(), QStringLiteral("04/03/1980"));
            EXPECT_TRUE(c->cmdEmail->isEnabled());
            EXPECT_FALSE(c->chkPrincipal->isChecked());
            // Renaming to a name another contact has is not checked on an edit.
            digita(c->txtNome, QStringLiteral("O'Hara"));
            c->chkPrincipal->setChecked(true);
            // A birth date that is no date is refused by its field, never dropped without a word; an
            // emptied box leaves the stored one.
            digita(c->txtDataNasc, QStringLiteral("30/02/1990"));
            mensagens::clear();
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data inválida no campo Data Nascimento !!!"));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Nome FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString(),
                      QStringLiteral("Ana Contato"));
            digita(c->txtDataNasc, QString());
            mensagens::queueAnswer(vbNo);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Deseja aplicar")));
        });
        EXPECT_EQ(nomesNaGrade(f), QStringList({"O'Hara", "Zeca"}));
        // Already principal: no question.
        mensagens::clear();
        abreContato(f, 0, [&](frmContatos* c) {
            EXPECT_TRUE(c->chkPrincipal->isChecked());
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Nome FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString(),
              QStringLiteral("O'Hara"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_DTNascimento FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toDateTime().date(),
              QDate(1980, 3, 4));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa=%1").arg(idAcme)), 1);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_PESSOA_CONTATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=1")).isNull());
}

// The company editor hands the contact editor its company: the principal rule works on that company
// only while the contact is still one of its own. Moved to another company meanwhile, ticking
// "Contato Principal ?" neither takes the principal from the first company nor gives its contracts a
// contact of another: refused, told, nothing written.
TEST_F(EditorContatos, ThePrincipalRuleAppliesOnlyWhileTheContactIsStillTheCompanysOwn)
{
    const QString contratos = QStringLiteral("SELECT ID_CONTRATO, ID_PESSOA_CONTATO FROM QVR_CONTRATOS ORDER BY ID_CONTRATO");
    const QString todos = QStringLiteral("SELECT * FROM QVR_CONTATOS ORDER BY IDContato");
    QString depois;
    const QString antesContratos = despejo(dbs.business(), contratos);
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 1, [&](frmContatos* c) {
            ASSERT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
            executa(QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1 WHERE IDContato=%2").arg(idBeta).arg(idAna));
            depois = despejo(dbs.business(), todos);
            c->chkPrincipal->setChecked(true);
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Este contato foi transferido para outra empresa por outro usuário: nada foi gravado."));
            EXPECT_TRUE(c->isVisible());
            c->close();
        });
    });
    EXPECT_EQ(despejo(dbs.business(), todos), depois);
    EXPECT_EQ(despejo(dbs.business(), contratos), antesContratos);
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDContato=%1").arg(idZeca)), 1);
}

// "Contato Principal ?" as loaded decides nothing: a correction saved with the box left as it was
// after another workstation made another contact principal keeps that contact principal (the company
// is never left with none); the contact's own change is stored.
TEST_F(EditorContatos, ABoxLeftAsLoadedNeverTakesThePrincipalFromAnotherContact)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 0, [&](frmContatos* c) {
            ASSERT_EQ(c->txtNome->text(), QStringLiteral("Zeca"));
            ASSERT_TRUE(c->chkPrincipal->isChecked());
            // The other workstation makes Ana principal, as its editor does.
            executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Principal=1 WHERE IDContato=%1").arg(idAna));
            executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Principal=0 WHERE IDContato=%1").arg(idZeca));
            digita(c->txtFone, QStringLiteral("1144445555"));
            mensagens::clear();
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Telefone FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca)).toString(),
              QStringLiteral("(11) 4444.5555"));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa=%1").arg(idAcme)), 1);
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDContato=%1").arg(idAna)), 1);
    // Left as loaded while it still is the principal, the box keeps the company to one principal.
    executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Principal=1 WHERE IDEmpresa=%1").arg(idAcme));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 0, [&](frmContatos* c) {
            ASSERT_TRUE(c->chkPrincipal->isChecked());
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
    });
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa=%1").arg(idAcme)), 1);
}

// A new contact goes to the company the editor was opened from only while that company still exists:
// deleted meanwhile, nothing is stored and the user is told.
TEST_F(EditorContatos, ANewContactOfACompanyDeletedMeanwhileIsNotStored)
{
    const QString todos = QStringLiteral("SELECT * FROM QVR_CONTATOS ORDER BY IDContato");
    abre(idAcme, [&](frmEmpresasEdit* f) {
        novoContato(f, [&](frmContatos* c) {
            digita(c->txtNome, QStringLiteral("Rui"));
            executa(QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme));
            const QString antes = despejo(dbs.business(), todos);
            mensagens::clear();
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A empresa deste contato foi excluída por outro usuário: nada foi gravado."));
            EXPECT_EQ(despejo(dbs.business(), todos), antes);
            c->close();
        });
    });
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Rui'")), 0);
}

// The users' clocks went forward at midnight on 21/10/1990 and 04/11/2018 (the tests run in their
// zone). A birth date on such a day opens in its box and stays through an untouched save, one typed on
// such a day is stored as typed, and a new contact is created with one; the neighbouring company stays
// as it was.
TEST_F(EditorContatos, BirthDatesOnTheDaysTheClocksWentForward)
{
    executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_DTNascimento='1990-10-21' WHERE IDContato=%1").arg(idAna));
    auto nascimento = [&](qlonglong id) {
        return valor(QStringLiteral("SELECT Cont_DTNascimento FROM QVR_CONTATOS WHERE IDContato=%1").arg(id)).toDateTime();
    };
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 1, [&](frmContatos* c) {
            EXPECT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
            EXPECT_EQ(c->txtDataNasc->text(), QStringLiteral("21/10/1990"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
        EXPECT_EQ(nascimento(idAna), rt::DataHora(QDate(1990, 10, 21)));
        abreContato(f, 1, [&](frmContatos* c) {
            digita(c->txtCargo, QStringLiteral("Compras"));
            digita(c->txtDataNasc, QStringLiteral("04112018"));
            EXPECT_EQ(c->txtDataNasc->text(), QStringLiteral("04/11/2018"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
        novoContato(f, [&](frmContatos* c) {
            digita(c->txtNome, QStringLiteral("Rui"));
            digita(c->txtDataNasc, QStringLiteral("21101990"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
    });
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("Erro"))) << m.prompt.toStdString();
    EXPECT_EQ(nascimento(idAna), rt::DataHora(QDate(2018, 11, 4)));
    EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Cargo FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString(), QStringLiteral("Compras"));
    const qlonglong idRui = valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE Cont_Nome='Rui'")).toLongLong();
    ASSERT_GT(idRui, 0);
    EXPECT_EQ(nascimento(idRui), rt::DataHora(QDate(1990, 10, 21)));
    EXPECT_TRUE(vizinha.intacta());
}

TEST_F(EditorContatos, AContactOpenedAndSavedUntouchedStaysAsItWas)
{
    abre(vizinha.id(), [&](frmEmpresasEdit* f) {
        abreContato(f, 0, [&](frmContatos* c) {
            EXPECT_EQ(c->txtNome->text(), QStringLiteral("Vera Vizinha"));
            EXPECT_TRUE(c->chkPrincipal->isChecked());
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
    });
    // Already the principal contact: nothing asked. The fixture reads both rows back at the end.
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    // The contact's own row is not written (nothing changed); only the principal rule runs its update.
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTATOS")), 1);
    EXPECT_TRUE(vizinha.intacta());
}

// The notes keep their own text through a save (line ends of every kind, non-breaking spaces, tabs),
// untouched or with one character typed elsewhere in the box; the company's other contact keeps its own.
TEST_F(EditorContatos, NotesKeepTheirOwnTextUntouchedOrWithACharacterTypedElsewhere)
{
    const QString notasZeca = QStringLiteral("do Zeca\r\n\tnão mexer\u00a0!");
    executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Outros=%1 WHERE IDContato=%2").arg(SqlQuote(notasZeca)).arg(idZeca));
    for (const NotaGuardada& n : kNotasGuardadas) {
        for (const bool digita : {false, true}) {
            SCOPED_TRACE(std::string(n.nome) + (digita ? " and a character typed at the start" : " untouched"));
            executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Outros=%1 WHERE IDContato=%2").arg(SqlQuote(n.texto)).arg(idAna));
            abre(idAcme, [&](frmEmpresasEdit* f) {
                abreContato(f, 1, [&](frmContatos* c) {
                    EXPECT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
                    if (digita)
                        DigitaNaCaixa(c->txtOutros, QStringLiteral("!"), true);
                    QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
                });
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
            });
            EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Outros FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna)).toString(),
                      digita ? u'!' + n.texto : n.texto);
            EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Outros FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca)).toString(),
                      notasZeca);
        }
    }
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
}

TEST_F(EditorContatos, StoredBirthDatesOutOfRangeShowEmptyAndEmailLeavesWithoutSaving)
{
    for (const QString& data : {QStringLiteral("1900-01-01"), QDate::currentDate().addDays(3).toString(Qt::ISODate)}) {
        executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_DTNascimento='%1', Cont_Email='@acme.com' WHERE IDContato=%2")
                    .arg(data)
                    .arg(idAna));
        abre(idAcme, [&](frmEmpresasEdit* f) {
            abreContato(f, 1, [&](frmContatos* c) {
                EXPECT_TRUE(c->txtDataNasc->text().isEmpty()) << data.toStdString();
                EXPECT_TRUE(c->cmdEmail->isVisibleTo(c));
                EXPECT_FALSE(c->cmdEmail->isEnabled());
                c->txtEmail->setText(QStringLiteral("ana@acme.com"));
                c->txtNome->setText(QStringLiteral("Mudou"));
                c->cmdEmail->setEnabled(true);
                QTest::mouseClick(c->cmdEmail, Qt::LeftButton);
            });
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
        });
    }
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Mudou'")), 0);
}

TEST_F(EditorContatos, TransferMovesTheRowAndAPrincipalDoesNotMakeTwo)
{
    // Moved to a company with its own principal, the principal contact gives way; moved to one
    // without, it stays the principal.
    for (const bool destinoTemPrincipal : {true, false}) {
        SCOPED_TRACE(destinoTemPrincipal ? "Beta has a principal" : "Beta has none");
        executa(QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1, Cont_Principal=1 WHERE IDContato=%2").arg(idAcme).arg(idZeca));
        executa(QStringLiteral("DELETE FROM QVR_CONTATOS WHERE Cont_Nome='Chefe Beta'"));
        if (destinoTemPrincipal)
            executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (%1, 'Chefe Beta', 1)")
                        .arg(idBeta));
        abre(idAcme, [&](frmEmpresasEdit* f) {
            abreContato(f, 0, [&](frmContatos* c) {   // Zeca, Acme's principal
                mensagens::onNextModal(QStringLiteral("frmTransfEmpresa"), [&](QDialog* d) {
                    auto* t = qobject_cast<frmTransfEmpresa*>(d);
                    EXPECT_EQ(t->lngIDEmpresa, idAcme);
                    EXPECT_EQ(t->lngIDContato, idZeca);
                    EXPECT_TRUE(t->Option1[0]->isChecked());
                    EXPECT_EQ(t->txtEmpresa->maxLength(), 10);
                    QTest::keyClicks(t->txtEmpresa, QStringLiteral("bet"));
                    mensagens::onNextModal(QStringLiteral("frmSearch"), [&](QDialog* s) {
                        auto* busca = qobject_cast<frmSearch*>(s);
                        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
                        ASSERT_EQ(busca->grid()->numeroRegistros(), 1);
                        busca->grid()->setLinhaAtual(0);
                        emit busca->grid()->abreLinha(0);
                    });
                    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
                });
                QTest::mouseClick(c->cmdTransfer, Qt::LeftButton);
                // The contact's window closes once the row has moved.
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
            });
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTransfEmpresa")));
            EXPECT_EQ(nomesNaGrade(f), QStringList({"Ana Contato"}));
        });
        EXPECT_EQ(valor(QStringLiteral("SELECT IDEmpresa FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca)).toLongLong(), idBeta);
        EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa=%1").arg(idBeta)), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT Cont_Principal FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca)).toLongLong(),
                  destinoTemPrincipal ? 0 : 1);
        EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Zeca'")), 1);
        EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
    }
}

// The transfer acts on the contact as it stands when it runs: a principal another workstation gave the
// target company meanwhile makes this one give way; a contact moved or deleted meanwhile is told and
// nothing is written; the other contacts stay as they were.
TEST_F(EditorContatos, TransferActsOnTheContactAsItStandsWhenItRuns)
{
    struct Caso {
        const char* nome;
        std::function<QString()> outra; // what the other workstation does while the target company is chosen
        std::function<QString()> depois; // Zeca's "IDEmpresa|Cont_Principal" afterwards, "" when gone
        const char* aviso;               // what the user reads, "" for nothing
    };
    const Caso casos[] = {
        {"Beta got a principal",
         [&] { return QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (%1, 'Chefe Beta', 1)").arg(idBeta); },
         [&] { return QStringLiteral("%1|0").arg(idBeta); }, ""},
        {"moved meanwhile", [&] { return QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1 WHERE IDContato=%2").arg(idBeta).arg(idZeca); },
         [&] { return QStringLiteral("%1|1").arg(idBeta); },
         "Este contato foi transferido para outra empresa por outro usuário: nada foi gravado."},
        {"deleted meanwhile", [&] { return QStringLiteral("DELETE FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca); },
         [] { return QString(); }, "Este contato foi excluído por outro usuário: nada foi gravado."},
    };
    const QString leVizinhos = QStringLiteral("SELECT GROUP_CONCAT(IDContato || ':' || IDEmpresa || ':' || Cont_Principal) FROM "
                                              "QVR_CONTATOS WHERE Cont_Nome<>'Zeca'");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM QVR_CONTATOS WHERE Cont_Nome IN ('Chefe Beta', 'Zeca')"));
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (%1, 'Zeca', 1)").arg(idAcme));
        idZeca = long(valor(QStringLiteral("SELECT IDContato FROM QVR_CONTATOS WHERE Cont_Nome='Zeca'")).toLongLong());
        const QString vizinhos = valor(leVizinhos).toString();
        mensagens::clear();
        abre(idAcme, [&](frmEmpresasEdit* f) {
            abreContato(f, 0, [&](frmContatos* ct) {
                mensagens::onNextModal(QStringLiteral("frmTransfEmpresa"), [&](QDialog* d) {
                    auto* t = qobject_cast<frmTransfEmpresa*>(d);
                    QTest::keyClicks(t->txtEmpresa, QStringLiteral("bet"));
                    mensagens::onNextModal(QStringLiteral("frmSearch"), [&](QDialog* s) {
                        auto* busca = qobject_cast<frmSearch*>(s);
                        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
                        busca->grid()->setLinhaAtual(0);
                        emit busca->grid()->abreLinha(0);
                    });
                    executa(c.outra());
                    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
                });
                QTest::mouseClick(ct->cmdTransfer, Qt::LeftButton);
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
            });
        });
        QStringList depois;
        for (auto rs = dbs.business().openRecordset(
                 QStringLiteral("SELECT IDEmpresa, Cont_Principal FROM QVR_CONTATOS WHERE IDContato=%1").arg(idZeca));
             !rs->eof(); rs->moveNext())
            depois << rs->field(0).toString() + u'|' + rs->field(1).toString();
        EXPECT_EQ(depois.join(u','), c.depois());
        const QString ultima = mensagens::shown().isEmpty() ? QString() : mensagens::last().prompt;
        EXPECT_TRUE(*c.aviso ? ultima == QString::fromUtf8(c.aviso) : !ultima.contains(QString::fromUtf8("outro usuário")))
            << ultima.toStdString();
        if (*c.aviso)
            EXPECT_EQ(valor(leVizinhos).toString(), vizinhos);
    }
}

// The transfer works from every road that opens the contact editor: the contact list (which knows no
// company) and the company editor's contacts tab, each for a stored contact and for a new one, moving
// or copying. On each road it acts on the contact and the company chosen as they stand when it runs:
// another workstation moves or deletes the contact, changes it, or deletes the company chosen, after
// the company was chosen and before the editor acts; what no longer applies writes nothing and is told.
TEST_F(EditorContatos, TheTransferWorksFromEveryRoadThatOpensTheContactEditor)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    long idDestino = 0;
    // The row of the key `id` in a list grid.
    const auto linhaDe = [](ListaGrid* g, long id) {
        for (int i = 0; i < g->numeroLinhas(); ++i)
            if (g->modelo()->index(i, 0).data(grid::ChaveRole).toLongLong() == id)
                return i;
        return -1;
    };
    using Acao = std::function<void(frmContatos*)>;
    const struct {
        const char* nome;
        bool novo;
        std::function<void(const Acao&)> abre;
    } estradas[] = {
        {"contact list, a stored contact", false,
         [&](const Acao& acao) {
             auto* lista = Forms::get<frmListContatos>("frmListContatos");
             lista->show();
             lista->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("*"));
             lista->cmdBuscar_Click();
             const int linha = linhaDe(lista->grid(), idZeca);
             ASSERT_GE(linha, 0);
             lista->grid()->setLinhaAtual(linha);
             bool rodou = false;
             mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
                 rodou = true;
                 EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                 acao(qobject_cast<frmContatos*>(d));
             });
             emit lista->grid()->abreLinha(lista->grid()->registroAtual());
             EXPECT_TRUE(rodou);
             Forms::unload(QStringLiteral("frmListContatos"));
         }},
        {"contact list, a new contact", true,
         [&](const Acao& acao) {
             auto* lista = Forms::get<frmListContatos>("frmListContatos");
             bool rodou = false;
             mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
                 rodou = true;
                 EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                 acao(qobject_cast<frmContatos*>(d));
             });
             lista->botaoClicado(QStringLiteral("NOVOCONTATO"));
             EXPECT_TRUE(rodou);
             Forms::unload(QStringLiteral("frmListContatos"));
         }},
        {"company editor, a stored contact", false,
         [&](const Acao& acao) {
             abre(idAcme, [&](frmEmpresasEdit* f) {
                 const int linha = linhaDe(f->GridEX1, idZeca);
                 ASSERT_GE(linha, 0);
                 abreContato(f, linha, acao);
             });
         }},
        {"company editor, a new contact", true, [&](const Acao& acao) { abre(idAcme, [&](frmEmpresasEdit* f) { novoContato(f, acao); }); }},
    };
    const auto zeca = [&] { return QStringLiteral(" WHERE IDContato=") + QString::number(idZeca); };
    const struct {
        const char* nome;
        std::function<QString()> outra; // what the other workstation does, "" for nothing
        bool soGravado;                 // only a stored contact can be changed
        const char* avisoMove;          // what the user reads, "" when it goes through
        const char* avisoCopia;
    } desvios[] = {
        {"nothing meanwhile", [] { return QString(); }, false, "", ""},
        {"the contact moved", [&] { return QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=%1").arg(idBeta) + zeca(); }, true,
         "Este contato foi transferido para outra empresa por outro usuário: nada foi gravado.", ""},
        {"the contact's phone changed", [&] { return QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Telefone='(19) 9999.0000'") + zeca(); },
         true, "", "Este contato foi alterado por outro usuário: nada foi gravado."},
        {"the contact deleted", [&] { return QStringLiteral("DELETE FROM QVR_CONTATOS") + zeca(); }, true,
         "Este contato foi excluído por outro usuário: nada foi gravado.", "Este contato foi excluído por outro usuário: nada foi gravado."},
        {"the company chosen deleted", [&] { return QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idDestino); }, false,
         "A empresa escolhida foi excluída por outro usuário: nada foi gravado.",
         "A empresa escolhida foi excluída por outro usuário: nada foi gravado."},
    };
    // Every contact, each as "id|company|name|phone|principal".
    const auto todos = [&] {
        QStringList r;
        for (auto rs = dbs.business().openRecordsetWhole(QStringLiteral(
                 "SELECT IDContato, IDEmpresa, Cont_Nome, Cont_Telefone, Cont_Principal FROM QVR_CONTATOS ORDER BY IDContato"));
             !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < 5; ++i)
                campos << rs->field(i).toString();
            r << campos.join(u'|');
        }
        return r;
    };
    for (const auto& e : estradas)
        for (const bool copia : {false, true})
            for (const auto& d : desvios) {
                if (d.soGravado && e.novo)
                    continue;
                SCOPED_TRACE(std::string(e.nome) + (copia ? ", copied, " : ", moved, ") + d.nome);
                executa(QStringLiteral("DELETE FROM QVR_CONTATOS WHERE Cont_Nome IN ('Zeca', 'Nova Pessoa')"));
                idZeca = insere(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Telefone, Cont_Principal) "
                                               "VALUES (%1, 'Zeca', '(11) 1111.2222', 1)")
                                    .arg(idAcme));
                idDestino = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) "
                                                  "VALUES ('Destino Ltda', 'Destino', %1)")
                                       .arg(idGrupoB));
                mensagens::clear();
                QStringList antes, depoisDaOutra;
                antes = todos();
                e.abre([&](frmContatos* c) {
                    if (e.novo)
                        c->txtNome->setText(QStringLiteral("Nova Pessoa"));
                    mensagens::onNextModal(QStringLiteral("frmTransfEmpresa"), [&](QDialog* dlg) {
                        auto* t = qobject_cast<frmTransfEmpresa*>(dlg);
                        t->Option1[copia ? 1 : 0]->setChecked(true);
                        QTest::keyClicks(t->txtEmpresa, QStringLiteral("*"));
                        mensagens::onNextModal(QStringLiteral("frmSearch"), [&](QDialog* s) {
                            auto* busca = qobject_cast<frmSearch*>(s);
                            EXPECT_TRUE(QTest::qWaitForWindowActive(s));
                            for (int i = 0; i < busca->linhas().size(); ++i)
                                if (busca->linhas().at(i).Id == idDestino)
                                    emit busca->grid()->abreLinha(i);
                        });
                        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
                        // The company is chosen; the other workstation acts before the editor does.
                        if (const QString sql = d.outra(); !sql.isEmpty())
                            ASSERT_TRUE(outra.execute(sql)) << sql.toStdString();
                        depoisDaOutra = todos();
                    });
                    QTest::mouseClick(c->cmdTransfer, Qt::LeftButton);
                    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
                });
                const QString aviso = QString::fromUtf8(copia ? d.avisoCopia : d.avisoMove);
                const QString ultima = mensagens::shown().isEmpty() ? QString() : mensagens::last().prompt;
                if (!aviso.isEmpty()) {
                    EXPECT_EQ(ultima, aviso);
                    EXPECT_EQ(todos(), depoisDaOutra);
                    continue;
                }
                EXPECT_TRUE(mensagens::shown().isEmpty()) << ultima.toStdString();
                // The contacts as they were, but the one moved, or the new row under the company chosen.
                QStringList esperados = depoisDaOutra;
                if (!e.novo && !copia)
                    esperados.replaceInStrings(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(idZeca).arg(idAcme)),
                                               QStringLiteral("%1|%2|").arg(idZeca).arg(idDestino));
                QStringList depois = todos();
                if (e.novo || copia) {
                    ASSERT_EQ(depois.size(), esperados.size() + 1);
                    EXPECT_EQ(depois.takeLast().section(u'|', 1),
                              QString::number(idDestino) + (e.novo ? QStringLiteral("|Nova Pessoa||0") : QStringLiteral("|Zeca|(11) 1111.2222|0")));
                }
                EXPECT_EQ(depois, esperados);
            }
}

TEST_F(EditorContatos, CopyInsertsUnderTheOtherCompanyAndCancelChangesNothing)
{
    abre(idAcme, [&](frmEmpresasEdit* f) {
        // Ok with a search left without a choice: the dialog is gone and nothing happens.
        abreContato(f, 1, [&](frmContatos* c) {
            mensagens::onNextModal(QStringLiteral("frmTransfEmpresa"), [&](QDialog* d) {
                auto* t = qobject_cast<frmTransfEmpresa*>(d);
                mensagens::onNextModal(QStringLiteral("frmSearch"), [&](QDialog* s) { s->close(); });
                QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
            });
            QTest::mouseClick(c->cmdTransfer, Qt::LeftButton);
            EXPECT_TRUE(c->isVisible());
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTransfEmpresa")));
            // Copy to Beta.
            mensagens::onNextModal(QStringLiteral("frmTransfEmpresa"), [&](QDialog* d) {
                auto* t = qobject_cast<frmTransfEmpresa*>(d);
                t->Option1[1]->setChecked(true);
                t->txtEmpresa->setText(QStringLiteral("*eta"));
                mensagens::onNextModal(QStringLiteral("frmSearch"), [&](QDialog* s) {
                    auto* busca = qobject_cast<frmSearch*>(s);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
                    busca->grid()->setLinhaAtual(0);
                    emit busca->grid()->abreLinha(0);
                });
                QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
            });
            QTest::mouseClick(c->cmdTransfer, Qt::LeftButton);
        });
        EXPECT_EQ(nomesNaGrade(f), QStringList({"Zeca", "Ana Contato"}));
    });
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Ana Contato' AND IDEmpresa=%1").arg(idAcme)), 1);
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Ana Contato' AND IDEmpresa=%1 AND Cont_Principal=0").arg(idBeta)), 1);
}

TEST_F(EditorContatos, ContactsWithoutCompanyFollowTheOwnerCodeAndTheSetting)
{
    // The contact list hands over no company: only the installation of owner code 1 files it.
    auto novoPelaLista = [&](const QString& nome) {
        auto* lista = Forms::get<frmListContatos>("frmListContatos");
        mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
            auto* c = qobject_cast<frmContatos*>(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_FALSE(c->chkPrincipal->isEnabled());
            c->txtNome->setText(nome);
            c->chkPrincipal->setChecked(true);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        lista->botaoClicado(QStringLiteral("NOVOCONTATO"));
        Forms::unload(QStringLiteral("frmListContatos"));
    };
    lngCodigoDonoSessao = 2;
    novoPelaLista(QStringLiteral("Sem Empresa"));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Sem Empresa' AND IDEmpresa IS NULL AND Cont_Principal=0")), 1);
    lngCodigoDonoSessao = 1;
    strArquivoINI = dir.filePath(QStringLiteral("KPZ.ini"));
    novoPelaLista(QStringLiteral("Da Casa"));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Da Casa' AND IDEmpresa=174538")), 1);
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("IDEmpresaContatosSemEmpresa"),
                                          QString::number(idBeta), strArquivoINI));
    novoPelaLista(QStringLiteral("Da Beta"));
    EXPECT_EQ(contatos(QStringLiteral("Cont_Nome='Da Beta' AND IDEmpresa=%1").arg(idBeta)), 1);
    // Never listed without an existing company, nor changed principal rules of another company.
    EXPECT_EQ(contatos(QStringLiteral("Cont_Principal=1 AND IDEmpresa<>%1").arg(vizinha.id())), 1);
}

TEST_F(EditorContatos, DeletingAContactThatAContractInForceNamesIsRefused)
{
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=%1 WHERE ID_CONTRATO=1").arg(idAna));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        f->GridEX1->setLinhaAtual(1);
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt.toStdString(),
                  QString::fromUtf8("Não é possível excluir o contato (Ana Contato) !\r\nExiste 1 contrato em vigor que o "
                                    "indica como pessoa de contato.\r\nIndique outro contato nesses contratos antes de "
                                    "excluí-lo.").toStdString());
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 2);
        // Empty grid: nothing asked.
        executa(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=NULL"));
        for (int i = 0; i < 2; ++i) {
            f->GridEX1->setLinhaAtual(0);
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
        }
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        mensagens::clear();
        QTest::mouseClick(f->cmdExcluirContatos, Qt::LeftButton);
        f->GridEX1_DblClick();
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
    EXPECT_EQ(contatos(QStringLiteral("IDEmpresa=%1").arg(idAcme)), 0);
}

// Two workstations on one contact: each box the user changes is stored, what the other workstation
// wrote meanwhile in every other column stays; a contact deleted meanwhile is told and not re-created.
// The company's other contact keeps its row.
TEST_F(EditorContatos, ASaveWritesTheFieldTypedOverWhatAnotherWorkstationStoredAndNotADeletedContact)
{
    const QStringList colunas = {QStringLiteral("Cont_Cargo"), QStringLiteral("Cont_Email"), QStringLiteral("Cont_Telefone"),
                                 QStringLiteral("Cont_Celular"), QStringLiteral("Cont_Apelido"), QStringLiteral("Cont_TelefoneRes"),
                                 QStringLiteral("Cont_Outros")};
    const auto linha = [&](long id) {
        QStringList r;
        for (const QString& k : colunas + QStringList{QStringLiteral("Cont_Nome"), QStringLiteral("Cont_Principal")})
            r << valor(QStringLiteral("SELECT %1 FROM QVR_CONTATOS WHERE IDContato=%2").arg(k).arg(id)).toString();
        return r;
    };
    const QStringList zeca = linha(idZeca);
    const struct {
        const char* caixa;
        const char* coluna;
    } casos[] = {
        {"txtCargo", "Cont_Cargo"},       {"txtEmail", "Cont_Email"},     {"txtFone", "Cont_Telefone"},
        {"txtCelular", "Cont_Celular"},   {"txtApelido", "Cont_Apelido"}, {"txtFoneRes", "Cont_TelefoneRes"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caixa);
        const QString coluna = QString::fromLatin1(k.coluna);
        QString digitado;
        abre(idAcme, [&](frmEmpresasEdit* f) {
            abreContato(f, 1, [&](frmContatos* c) {
                ASSERT_EQ(c->txtNome->text(), QStringLiteral("Ana Contato"));
                // The other workstation writes every other column.
                for (const QString& outra : colunas)
                    if (outra != coluna)
                        executa(QStringLiteral("UPDATE QVR_CONTATOS SET %1='outra %1' WHERE IDContato=%2").arg(outra).arg(idAna));
                // As the box shows it once left (a phone number takes its format).
                auto* caixa = c->findChild<QLineEdit*>(QString::fromLatin1(k.caixa));
                ASSERT_NE(caixa, nullptr);
                digita(caixa, QStringLiteral("1122223333"));
                digitado = caixa->text();
                QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContatos")));
            });
        });
        for (const QString& outra : colunas)
            EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM QVR_CONTATOS WHERE IDContato=%2").arg(outra).arg(idAna)).toString(),
                      outra == coluna ? digitado : QStringLiteral("outra ") + outra)
                << outra.toStdString();
        EXPECT_EQ(linha(idZeca), zeca);
    }

    mensagens::clear();
    abre(idAcme, [&](frmEmpresasEdit* f) {
        abreContato(f, 1, [&](frmContatos* c) {
            executa(QStringLiteral("DELETE FROM QVR_CONTATOS WHERE IDContato=%1").arg(idAna));
            digita(c->txtFoneRes, QStringLiteral("(11) 2222.3333"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este contato foi excluído por outro usuário: nada foi gravado."));
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->txtFoneRes->text(), QStringLiteral("(11) 2222.3333"));
            c->close();
        });
    });
    EXPECT_EQ(contatos(QStringLiteral("IDContato=%1").arg(idAna)), 0);
    EXPECT_EQ(contatos(QStringLiteral("IDEmpresa=%1").arg(idAcme)), 1);
    EXPECT_EQ(linha(idZeca), zeca);
}
