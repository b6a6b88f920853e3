// The editors that ask before unsaved input is lost (the company editor and the new-company form):
// every kind of change counts for their question, the question keeps its words and buttons, a
// refused save keeps the window open with the input, and the program's own unload asks nothing.
#include "EditorEmpresaTeste.h"
#include "ServidorCEP.h"

#include "core/files/IniFile.h"
#include "customers/lookup/modCEP.h"
#include "customers/records/frmEmpresas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

struct EditorComPergunta {
    const char* nome;
    long acao;
    const char* pergunta;
    int respostaQueSalva;
    int respostaQueDescarta;
};

const EditorComPergunta kEditores[] = {
    {"frmEmpresasEdit", aeEditar, "Deseja salvar as alterações antes de sair ?", vbYes, vbNo},
    {"frmEmpresas", aeNovo, "Deseja realmente sair sem salvar as alterações ?", vbNo, vbYes},
};

template <class T>
T* controle(QDialog* f, const char* nome)
{
    T* c = f->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

bool alterado(QDialog* f)
{
    if (auto* e = qobject_cast<frmEmpresasEdit*>(f))
        return e->alterado();
    return qobject_cast<frmEmpresas*>(f)->alterado();
}

// "Colar" of the box's context menu: a paste made with the mouse alone. `alvo` is the widget the right
// button lands on (a multi-line box takes it on its viewport).
void colaComMouse(QWidget* caixa, QWidget* alvo, const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
    caixa->setFocus();
    QContextMenuEvent menuEvento(QContextMenuEvent::Mouse, QPoint(2, 2), alvo->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(alvo, &menuEvento);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* colar = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&').startsWith(QStringLiteral("Colar")) || a->text().remove(u'&').startsWith(QStringLiteral("Paste")))
            colar = a;
    ASSERT_NE(colar, nullptr);
    colar->trigger();
    menu->close();
}

void colaComMouse(QLineEdit* caixa, const QString& texto) { colaComMouse(caixa, caixa, texto); }

// The observations, on the tab that shows them, pasted into with the mouse.
void colaNasObservacoes(QDialog* f, const QString& texto)
{
    if (auto* abas = f->findChild<QTabBar*>(QStringLiteral("tbStrip")))
        abas->setCurrentIndex(1);
    auto* obs = controle<QPlainTextEdit>(f, "txtObs");
    ASSERT_TRUE(obs->isVisible());
    colaComMouse(obs, obs->viewport(), texto);
}

// Picks a combo entry with the mouse in its open list.
void escolheComMouse(QComboBox* combo, const QString& texto)
{
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(lista->isVisible());
    const QRect r = lista->visualRect(lista->model()->index(i, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(combo->currentIndex(), i);
}

class FechamentoEditores : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        strArquivoINI = dbs.folder() + QStringLiteral("/KPZ.ini");
        WritePrivateProfileString(kSecaoCEP, kChaveURLCEP, servidor.url(), strArquivoINI);
        WritePrivateProfileString(kSecaoCEP, kChaveTokenCEP, QStringLiteral("abc123"), strArquivoINI);
        servidor.corpo = respostaXML();
    }

    // Opens the editor as its openers do (the company through the record-editor dispatcher) and runs
    // `acao` while it is up; whether it was still open when `acao` returned.
    bool abreEditor(const EditorComPergunta& e, const std::function<void(QDialog*)>& acao)
    {
        const QString nome = QString::fromLatin1(e.nome);
        lngContextoTela = e.acao == aeNovo ? ctEmpresas : ctEmpresaEdit;
        auto* f = dynamic_cast<Form*>(AbreEditorRegistro(e.acao, e.acao == aeNovo ? 0 : idAcme));
        EXPECT_NE(f, nullptr) << e.nome;
        if (!f)
            return false;
        bool aberto = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_FALSE(alterado(d)) << e.nome;
            acao(d);
            aberto = d->isVisible();
        });
        f->exec();
        Forms::unload(nome);
        return aberto;
    }

    long conta(const QString& sql) { return long(dbs.business().openRecordset(sql)->field(0).toLong()); }
    // Every company's CNPJ, by id.
    QString despejoCnpjs()
    {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT IDEMPRESA, EMP_CNPJ FROM QVR_EMPRESAS ORDER BY IDEMPRESA"));
        QStringList linhas;
        for (; !rs->eof(); rs->moveNext())
            linhas << rs->field(0).toString() + u'=' + rs->field(1).toString();
        return linhas.join(u'\n');
    }

    ServidorCEP servidor;
};

} // namespace

TEST_F(FechamentoEditores, EveryKindOfChangeIsAskedAboutBeforeTheWindowCloses)
{
    struct Mudanca {
        const char* tipo;
        std::function<void(QDialog*)> faz;
        // What the change left in the editor, to find intact after the Cancel.
        std::function<QString(QDialog*)> resultado;
    };
    const Mudanca mudancas[] = {
        {"typed", [](QDialog* f) { QTest::keyClicks(controle<QLineEdit>(f, "txtFax"), QStringLiteral("9876")); },
         [](QDialog* f) { return controle<QLineEdit>(f, "txtFax")->text().right(4); }},
        {"pasted with the mouse", [](QDialog* f) { colaComMouse(controle<QLineEdit>(f, "txtBairroEmp"), QStringLiteral("Centro")); },
         [](QDialog* f) { return controle<QLineEdit>(f, "txtBairroEmp")->text(); }},
        {"combo moved by keys",
         [](QDialog* f) {
             auto* uf = controle<QComboBox>(f, "cboUFCob");
             uf->setFocus();
             QTest::keyClick(uf, Qt::Key_Down);
         },
         [](QDialog* f) { return controle<QComboBox>(f, "cboUFCob")->currentText(); }},
        {"combo moved by the mouse", [](QDialog* f) { escolheComMouse(controle<QComboBox>(f, "cboUFCob"), QStringLiteral("RJ")); },
         [](QDialog* f) { return controle<QComboBox>(f, "cboUFCob")->currentText(); }},
        {"filled by the postal-code lookup",
         [](QDialog* f) {
             auto* cep = controle<QLineEdit>(f, "txtCepEmp");
             cep->setText(QStringLiteral("01310-100"));
             QTest::mouseClick(controle<QPushButton>(f, "cmdCheckCepEmp"), Qt::LeftButton);
         },
         [](QDialog* f) { return controle<QLineEdit>(f, "txtEnderecoEmp")->text(); }},
        {"observations typed", [](QDialog* f) { QTest::keyClicks(controle<QPlainTextEdit>(f, "txtObs"), QStringLiteral("nota")); },
         [](QDialog* f) { return controle<QPlainTextEdit>(f, "txtObs")->toPlainText().right(4); }},
        {"observations pasted with the mouse", [](QDialog* f) { colaNasObservacoes(f, QStringLiteral("colada")); },
         [](QDialog* f) { return controle<QPlainTextEdit>(f, "txtObs")->toPlainText().right(6); }},
    };
    const long empresasAntes = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS"));
    for (const EditorComPergunta& e : kEditores) {
        for (const Mudanca& m : mudancas) {
            const std::string caso = std::string(e.nome) + " / " + m.tipo;
            // The close box and Esc both ask; Cancel keeps the window and the input.
            for (const bool comEsc : {false, true}) {
                mensagens::clear();
                const bool aberto = abreEditor(e, [&](QDialog* f) {
                    m.faz(f);
                    EXPECT_TRUE(alterado(f)) << caso;
                    const QString feito = m.resultado(f);
                    EXPECT_FALSE(feito.isEmpty()) << caso;
                    mensagens::queueAnswer(vbCancel);
                    if (comEsc)
                        QTest::keyClick(controle<QLineEdit>(f, "txtRazaoSocial"), Qt::Key_Escape);
                    else
                        f->close();
                    ASSERT_TRUE(f->isVisible()) << caso;
                    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(e.pergunta)) << caso;
                    EXPECT_EQ(mensagens::last().style, vbYesNoCancel | vbInformation) << caso;
                    EXPECT_EQ(m.resultado(f), feito) << caso;
                    EXPECT_TRUE(alterado(f)) << caso;
                    // The answer that throws the input away closes without saving.
                    mensagens::queueAnswer(e.respostaQueDescarta);
                    f->close();
                });
                EXPECT_FALSE(aberto) << caso;
                EXPECT_EQ(mensagens::shown().size(), 2) << caso;
            }
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), empresasAntes);
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")) + auditorias(QStringLiteral("INSERT")), 0);
}

TEST_F(FechamentoEditores, UntouchedEditorsAndTheProgramsOwnUnloadCloseWithoutAsking)
{
    for (const EditorComPergunta& e : kEditores) {
        mensagens::clear();
        // Opened and closed untouched: no question, nothing stored.
        EXPECT_FALSE(abreEditor(e, [](QDialog* f) { f->close(); })) << e.nome;
        EXPECT_FALSE(abreEditor(e, [](QDialog* f) { QTest::keyClick(controle<QLineEdit>(f, "txtFax"), Qt::Key_Escape); }))
            << e.nome;
        // The program unloading its windows (the main window's "Sair") asks nothing either.
        EXPECT_FALSE(abreEditor(e, [&](QDialog* f) {
            QTest::keyClicks(controle<QLineEdit>(f, "txtFax"), QStringLiteral("1"));
            EXPECT_TRUE(Forms::unloadAll());
        })) << e.nome;
        EXPECT_TRUE(mensagens::shown().isEmpty()) << e.nome << ": " << mensagens::last().prompt.toStdString();
    }
    EXPECT_EQ(nomeFantasia(idAcme), QStringLiteral("Acme"));
    EXPECT_EQ(auditorias(QStringLiteral("UPDATE")) + auditorias(QStringLiteral("INSERT")), 0);
}

TEST_F(FechamentoEditores, ARefusedSaveKeepsTheWindowTheInputAndTheQuestion)
{
    for (const EditorComPergunta& e : kEditores) {
        mensagens::clear();
        const bool aberto = abreEditor(e, [&](QDialog* f) {
            // Refused: the corporate name is required.
            auto* razao = controle<QLineEdit>(f, "txtRazaoSocial");
            razao->setText(QStringLiteral("   "));
            QTest::keyClicks(controle<QLineEdit>(f, "txtFax"), QStringLiteral("55"));
            QTest::mouseClick(controle<QPushButton>(f, "cmdGravar"), Qt::LeftButton);
            ASSERT_TRUE(f->isVisible()) << e.nome;
            EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Razão Social é obrigatório"))) << e.nome;
            EXPECT_TRUE(alterado(f)) << e.nome;
            EXPECT_TRUE(controle<QLineEdit>(f, "txtFax")->text().endsWith(QStringLiteral("55"))) << e.nome;

            // The close box still asks; the answer that saves runs the save, which is refused
            // again: the window stays with the input.
            mensagens::queueAnswer(e.respostaQueSalva);
            f->close();
            ASSERT_TRUE(f->isVisible()) << e.nome;
            ASSERT_GE(mensagens::shown().size(), 3) << e.nome;
            EXPECT_EQ(mensagens::shown().at(1).prompt, QString::fromUtf8(e.pergunta)) << e.nome;
            EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Razão Social é obrigatório"))) << e.nome;
            EXPECT_TRUE(alterado(f)) << e.nome;

            // Put right, the same answer saves and closes.
            razao->setText(QStringLiteral("Acme Corrigida Ltda"));
            mensagens::queueAnswer(e.respostaQueSalva);
            f->close();
        });
        EXPECT_FALSE(aberto) << e.nome;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Acme Corrigida Ltda'")), 2);
}

// Another company's CNPJ typed bare, the focus still in its box, and the company saved: by the button,
// its mnemonic or the close question's save, the box is laid out as leaving it lays it out, so the
// check finds the other company, the save is refused and nothing is written; the window stays with
// the focus in the box. A CNPJ of no other company saved from the keyboard is stored laid out.
TEST_F(FechamentoEditores, AnotherCompanysCnpjIsRefusedWhicheverRouteSaves)
{
    struct Rota {
        const char* nome;
        std::function<void(QDialog*, const EditorComPergunta&)> salva;
    };
    const Rota rotas[] = {
        {"button", [](QDialog* f, const EditorComPergunta&) { QTest::mouseClick(controle<QPushButton>(f, "cmdGravar"), Qt::LeftButton); }},
        {"mnemonic",
         [](QDialog* f, const EditorComPergunta&) {
             QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
             // The mnemonic's click comes after the button's short animation.
             EXPECT_TRUE(QTest::qWaitFor([f] { return !controle<QPushButton>(f, "cmdGravar")->isDown(); }, 5000));
         }},
        {"close question",
         [](QDialog* f, const EditorComPergunta& e) {
             mensagens::queueAnswer(e.respostaQueSalva);
             f->close();
         }},
    };
    const QString antes = despejoCnpjs();
    for (const EditorComPergunta& e : kEditores)
        for (const Rota& r : rotas) {
            SCOPED_TRACE(std::string(e.nome) + " / " + r.nome);
            mensagens::clear();
            const bool aberto = abreEditor(e, [&](QDialog* f) {
                controle<QLineEdit>(f, "txtRazaoSocial")->setText(QStringLiteral("Gama Ltda"));
                auto* cnpj = controle<QLineEdit>(f, "txtCNPJ");
                cnpj->setFocus();
                cnpj->clear();
                QTest::keyClicks(cnpj, QStringLiteral("11444777000161"));   // Beta's
                r.salva(f, e);
                QApplication::processEvents();
                ASSERT_TRUE(f->isVisible());
                EXPECT_EQ(cnpj->text(), QStringLiteral("011.444.777/0001-61"));
                ASSERT_FALSE(mensagens::shown().isEmpty());
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! "));
                EXPECT_EQ(f->focusWidget(), cnpj);
                mensagens::queueAnswer(e.respostaQueDescarta);
                f->close();
            });
            EXPECT_FALSE(aberto);
            EXPECT_EQ(despejoCnpjs(), antes);
        }

    const std::pair<const char*, const char*> livres[] = {{"11222333000262", "011.222.333/0002-62"}, {"11222333000343", "011.222.333/0003-43"}};
    for (int i = 0; i < 2; ++i) {
        const EditorComPergunta& e = kEditores[i];
        SCOPED_TRACE(e.nome);
        const bool aberto = abreEditor(e, [&](QDialog* f) {
            controle<QLineEdit>(f, "txtRazaoSocial")->setText(QStringLiteral("Delta Ltda"));
            auto* cnpj = controle<QLineEdit>(f, "txtCNPJ");
            cnpj->setFocus();
            cnpj->clear();
            QTest::keyClicks(cnpj, QString::fromLatin1(livres[i].first));
            QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([f] { return !f->isVisible(); }, 5000));
        });
        EXPECT_FALSE(aberto);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Delta Ltda' AND EMP_CNPJ='")
                        + QLatin1String(livres[i].second) + u'\''),
                  1);
    }
}

// An invalid CNPJ left by Tab on either company editor is told once the focus has moved on, and the
// box takes the focus back with its whole text selected, for the user to type it again.
TEST_F(FechamentoEditores, AnInvalidCnpjLeftByTabIsToldAndTakesTheFocusBack)
{
    for (const EditorComPergunta& e : kEditores) {
        SCOPED_TRACE(e.nome);
        mensagens::clear();
        const bool aberto = abreEditor(e, [&](QDialog* f) {
            auto* cnpj = controle<QLineEdit>(f, "txtCNPJ");
            cnpj->setFocus();
            cnpj->clear();
            QTest::keyClicks(cnpj, QStringLiteral("11222333000182"));
            QTest::keyClick(cnpj, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" CNPJ inválido, verifique! "));
            EXPECT_EQ(f->focusWidget(), cnpj);
            EXPECT_EQ(cnpj->selectedText(), QStringLiteral("11222333000182"));
            mensagens::queueAnswer(e.respostaQueDescarta);
            f->close();
        });
        EXPECT_FALSE(aberto);
    }
}
