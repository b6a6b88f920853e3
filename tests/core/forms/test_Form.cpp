#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small editor as the screens build them: a name box, a Save and a Cancel button; it asks
// "save changes?" on unload while its text is changed and not saved.
class frmTesteEditor : public Form {
public:
    frmTesteEditor() : Form(QStringLiteral("frmTesteEditor"))
    {
        auto* quadro = new QGroupBox(this);
        quadro->setObjectName(QStringLiteral("fraDados"));
        txtNome = new QLineEdit(quadro);
        txtNome->setObjectName(QStringLiteral("txtNome"));
        cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
        cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
        connect(cmdSalvar, &QPushButton::clicked, this, [this] {
            Salvo = txtNome->text();
            Alterado = false;
            hide();   // the caller reads the result and unloads
        });
        connect(txtNome, &QLineEdit::textEdited, this, [this] { Alterado = true; });
    }

    void DefineAcao(long acao, long id)
    {
        Acao = acao;
        Id = id;
        if (id == -1)
            throw std::runtime_error("registro inexistente");
    }

    QLineEdit* txtNome = nullptr;
    QPushButton* cmdSalvar = nullptr;
    QString Salvo;
    bool Alterado = false;
    long Acao = 0;
    long Id = 0;
    int Carregamentos = 0;
    int Ativacoes = 0;
    static inline int Descargas = 0;

protected:
    void Form_Load() override { ++Carregamentos; }
    bool Form_QueryUnload() override
    {
        if (!Alterado)
            return true;
        const int r = MsgBox(QStringLiteral("Deseja salvar as alterações?"), vbYesNoCancel + vbQuestion);
        if (r == vbCancel)
            return false;
        if (r == vbYes)
            Salvo = txtNome->text();
        return true;
    }
    bool Form_Unload() override
    {
        ++Descargas;
        return true;
    }
    void Form_Activate() override { ++Ativacoes; }
};
REGISTRA_FORM(frmTesteEditor);

// The real editors of these contexts register themselves too; the dispatcher tests put the test
// editor in their place when they start, since the order of static registrations is not fixed.
void registraEditoresDeTeste()
{
    RegistraEditor(ctEmpresaEdit, QStringLiteral("frmTesteEditor"), [](Form* f, long acao, long id) {
        static_cast<frmTesteEditor*>(f)->DefineAcao(acao, id);
    });
    RegistraEditor(ctEmpresas, QStringLiteral("frmTesteEditor"), [](Form* f, long acao, long id) {
        static_cast<frmTesteEditor*>(f)->DefineAcao(acao + 100, id);
    });
}

// A form type that is not registered: get<T> builds it by hand.
class frmSemRegistro : public Form {
public:
    frmSemRegistro() : Form(QStringLiteral("frmSemRegistro")) {}
};

void limpaFormularios()
{
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        limpaFormularios();
    }
    void TearDown() override
    {
        mensagens::clear();
        limpaFormularios();
    }
};

} // namespace

TEST_F(FormTest, RegistryKeepsOneInstanceByCaseSensitiveName)
{
    EXPECT_TRUE(Forms::exists("frmTesteEditor"));
    EXPECT_FALSE(Forms::exists("frmNaoExiste"));
    EXPECT_FALSE(VerificaFormCarregado("frmTesteEditor"));
    EXPECT_EQ(Forms::load("frmNaoExiste"), nullptr);

    auto* a = Forms::get<frmTesteEditor>("frmTesteEditor");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "frmTesteEditor");
    EXPECT_EQ(a->Carregamentos, 1);
    EXPECT_EQ(Forms::load("frmTesteEditor"), a);
    EXPECT_EQ(Forms::get<frmTesteEditor>("frmTesteEditor"), a);
    EXPECT_EQ(a->Carregamentos, 1);   // loading a loaded form does not load it again
    EXPECT_TRUE(VerificaFormCarregado("frmTesteEditor"));
    EXPECT_FALSE(VerificaFormCarregado("frmtesteeditor"));

    auto* b = Forms::get<frmSemRegistro>("frmSemRegistro");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Forms::loaded(), QStringList({"frmTesteEditor", "frmSemRegistro"}));

    QPointer<Form> pa(a);
    lngTempoOcioso = 500;
    EXPECT_TRUE(Forms::unload("frmTesteEditor"));
    EXPECT_EQ(lngTempoOcioso, 0);   // closing a window is user activity
    EXPECT_FALSE(VerificaFormCarregado("frmTesteEditor"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(Forms::unload("frmTesteEditor"));   // not loaded: nothing to refuse

    // A new load makes a fresh instance that loads again.
    auto* c = Forms::get<frmTesteEditor>("frmTesteEditor");
    EXPECT_EQ(c->Carregamentos, 1);
    EXPECT_TRUE(Forms::unloadAll({"frmSemRegistro"}));
    EXPECT_EQ(Forms::loaded(), QStringList({"frmSemRegistro"}));
}

TEST_F(FormTest, UnloadAsksAndCanBeRefused)
{
    struct Caso {
        int resposta;
        bool descarrega;
        QString salvo;
    };
    const Caso casos[] = {{vbCancel, false, ""}, {vbNo, true, ""}, {vbYes, true, "ACME"}};
    for (const Caso& c : casos) {
        mensagens::clear();
        auto* f = Forms::get<frmTesteEditor>("frmTesteEditor");
        f->show();
        QTest::keyClicks(f->txtNome, "ACME");
        mensagens::queueAnswer(c.resposta);
        const int descargasAntes = frmTesteEditor::Descargas;
        f->close();   // the close box
        EXPECT_EQ(mensagens::last().prompt, "Deseja salvar as alterações?");
        EXPECT_EQ(VerificaFormCarregado("frmTesteEditor"), !c.descarrega) << c.resposta;
        EXPECT_EQ(frmTesteEditor::Descargas - descargasAntes, c.descarrega ? 1 : 0);
        if (!c.descarrega) {
            EXPECT_TRUE(f->isVisible());
            f->Alterado = false;
            EXPECT_TRUE(f->unload());
        } else {
            EXPECT_EQ(f->Salvo, c.salvo);
        }
        limpaFormularios();
    }
}

TEST_F(FormTest, TestDrivesAModalFormAndReadsItsResultAfterExec)
{
    auto* f = Forms::get<frmTesteEditor>("frmTesteEditor");
    mensagens::onNextModal("frmTesteEditor", [](QDialog* d) {
        auto* ed = d->findChild<QLineEdit*>("txtNome");
        QTest::keyClicks(ed, "Companhia Alfa");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdSalvar"), Qt::LeftButton);
    });
    f->exec();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(f->Salvo, "Companhia Alfa");
    EXPECT_TRUE(Forms::unload("frmTesteEditor"));

    // A form that unloads itself while modal stays readable until its caller's handler returns.
    auto* g = Forms::get<frmTesteEditor>("frmTesteEditor");
    QPointer<Form> pg(g);
    mensagens::onNextModal("frmTesteEditor", [](QDialog* d) {
        static_cast<frmTesteEditor*>(d)->Salvo = "lido depois";
        d->close();
    });
    g->exec();
    EXPECT_FALSE(VerificaFormCarregado("frmTesteEditor"));
    ASSERT_FALSE(pg.isNull());
    EXPECT_EQ(g->Salvo, "lido depois");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pg.isNull());

    // An action that leaves the dialog open cannot hang the test; a modal of another name waits for
    // its own action.
    mensagens::onNextModal("frmOutro", [](QDialog*) {});
    mensagens::onNextModal("frmTesteEditor", [](QDialog*) {});
    auto* h = Forms::get<frmTesteEditor>("frmTesteEditor");
    EXPECT_EQ(h->exec(), QDialog::Rejected);
    EXPECT_EQ(mensagens::pendingModals(), 1);
}

TEST_F(FormTest, ActivateFiresWhenAnotherFormHandsOverTheFocus)
{
    auto* a = Forms::get<frmTesteEditor>("frmTesteEditor");
    auto* b = Forms::get<frmSemRegistro>("frmSemRegistro");
    a->show();
    a->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    EXPECT_EQ(a->Ativacoes, 1);
    b->show();
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    a->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    EXPECT_EQ(a->Ativacoes, 2);
}

TEST_F(FormTest, DispatcherHandsActionAndIdToTheEditorOfTheContext)
{
    struct Caso {
        long contexto;
        long acao, id;
        bool carrega;
        long acaoEsperada, idEsperado;
    };
    const Caso casos[] = {
        {ctEmpresaEdit, 2, 1234, true, 2, 1234},
        {ctEmpresas, 1, 55, true, 101, 0},   // the new-company form never receives an id
        {ctContratos, 2, 9, false, 0, 0},
        {ctListaProducao, 2, 9, false, 0, 0},
        {ctAgenda, 2, 9, false, 0, 0},
        {42, 2, 9, false, 0, 0},
        {-1, 2, 9, false, 0, 0},
    };
    registraEditoresDeTeste();
    for (const Caso& c : casos) {
        limpaFormularios();
        lngContextoTela = c.contexto;
        Form* aberto = AbreEditorRegistro(c.acao, c.id);
        ASSERT_EQ(VerificaFormCarregado("frmTesteEditor"), c.carrega) << c.contexto;
        EXPECT_EQ(aberto, Forms::find("frmTesteEditor")) << c.contexto;
        if (c.carrega) {
            auto* f = Forms::get<frmTesteEditor>("frmTesteEditor");
            EXPECT_EQ(f->Acao, c.acaoEsperada);
            EXPECT_EQ(f->Id, c.idEsperado);
            EXPECT_FALSE(f->isVisible());   // the dispatcher shows nothing
        }
    }
    lngContextoTela = 0;
}

// The one way a road opens a window: a window on screen - modeless, or modal with the road run inside
// its loop - is left as it is (the same window, its record, its typed input, shown) and the user is
// told once with its title; a window not on screen is loaded afresh (a hidden one left behind by an
// ended road unloaded first); one that is not part of the program opens nothing, without a word.
TEST_F(FormTest, AWindowOpenAlongTheRoadKeepsItsRecordAndTheUserIsToldOnce)
{
    const QString aviso = QString::fromUtf8("A janela \"Editor de Teste\" já está aberta: feche-a antes de abri-la de novo.");
    registraEditoresDeTeste();
    // Shown modeless, then modal with the roads run inside its loop.
    for (const bool modal : {false, true}) {
        limpaFormularios();
        mensagens::clear();
        auto* aberta = CarregaJanelaLivre<frmTesteEditor>("frmTesteEditor");
        ASSERT_NE(aberta, nullptr) << modal;
        aberta->setWindowTitle(QStringLiteral("Editor de Teste"));
        aberta->DefineAcao(aeEditar, 41);
        aberta->txtNome->setText(QStringLiteral("digitado"));
        const auto tentaAsEstradas = [&] {
            EXPECT_EQ(CarregaJanelaLivre("frmTesteEditor"), nullptr) << modal;
            EXPECT_EQ(CarregaJanelaNova("frmTesteEditor"), nullptr) << modal;
            EXPECT_FALSE(JanelaLivre("frmTesteEditor")) << modal;
            lngContextoTela = ctEmpresaEdit;
            EXPECT_EQ(AbreEditorRegistro(aeEditar, 42), nullptr) << modal;
            lngContextoTela = ctEmpresas;
            EXPECT_EQ(AbreEditorRegistro(aeNovo, 0), nullptr) << modal;
            EXPECT_EQ(Forms::find("frmTesteEditor"), aberta) << modal;
            EXPECT_TRUE(aberta->isVisible()) << modal;
            EXPECT_EQ(aberta->Acao, aeEditar) << modal;
            EXPECT_EQ(aberta->Id, 41) << modal;
            EXPECT_EQ(aberta->txtNome->text(), QStringLiteral("digitado")) << modal;
            EXPECT_EQ(aberta->Carregamentos, 1) << modal;
            QStringList avisos;
            for (const auto& m : mensagens::shown())
                avisos << m.prompt;
            EXPECT_EQ(avisos, QStringList(5, aviso)) << modal;
        };
        if (modal) {
            bool rodou = false;
            mensagens::onNextModal("frmTesteEditor", [&](QDialog* d) {
                rodou = true;
                tentaAsEstradas();
                d->reject();
            });
            aberta->exec();
            EXPECT_TRUE(rodou);
        } else {
            aberta->show();
            tentaAsEstradas();
        }
    }
    lngContextoTela = 0;

    // Loaded but not on screen (left behind by a road that ended): taken as it is, or new for a road
    // that wants it new.
    limpaFormularios();
    mensagens::clear();
    auto* deixada = Forms::get<frmTesteEditor>("frmTesteEditor");
    deixada->txtNome->setText(QStringLiteral("de outra estrada"));
    const int descargas = frmTesteEditor::Descargas;
    EXPECT_EQ(CarregaJanelaLivre("frmTesteEditor"), deixada);
    EXPECT_EQ(frmTesteEditor::Descargas, descargas);
    auto* nova = CarregaJanelaNova<frmTesteEditor>("frmTesteEditor");
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(frmTesteEditor::Descargas, descargas + 1);
    EXPECT_EQ(nova->Carregamentos, 1);
    EXPECT_TRUE(nova->txtNome->text().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // ... unless it refuses to go (its user keeps its input): then nothing opens.
    nova->txtNome->setText(QStringLiteral("guardar?"));
    nova->Alterado = true;
    mensagens::queueAnswer(vbCancel);
    EXPECT_EQ(CarregaJanelaNova("frmTesteEditor"), nullptr);
    EXPECT_EQ(Forms::find("frmTesteEditor"), nova);
    EXPECT_EQ(nova->txtNome->text(), QStringLiteral("guardar?"));
    nova->Alterado = false;

    // A window without a title is named by its Name; one not part of the program opens nothing, silently.
    limpaFormularios();
    mensagens::clear();
    auto* semTitulo = CarregaJanelaLivre("frmTesteEditor");
    ASSERT_NE(semTitulo, nullptr);
    semTitulo->show();
    EXPECT_TRUE(JanelaJaAberta("frmTesteEditor"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A janela \"frmTesteEditor\" já está aberta: feche-a antes de abri-la de novo."));
    mensagens::clear();
    EXPECT_EQ(CarregaJanelaLivre("frmNaoExiste"), nullptr);
    EXPECT_EQ(CarregaJanelaNova("frmNaoExiste"), nullptr);
    EXPECT_FALSE(JanelaLivre("frmNaoExiste"));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(Forms::isLoaded("frmNaoExiste"));
}

TEST_F(FormTest, AFailingEditorDoesNotReachTheCallerButIsLogged)
{
    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    registraEditoresDeTeste();
    lngContextoTela = ctEmpresaEdit;
    Form* editor = nullptr;
    EXPECT_NO_THROW(editor = AbreEditorRegistro(aeEditar, -1));   // the editor throws for id -1
    // The caller still gets the editor it asked for, as before the failure.
    EXPECT_EQ(editor, Forms::find("frmTesteEditor"));
    lngContextoTela = 0;
    SetProgramFolder(QString());

    const QStringList arquivos = QDir(pasta.filePath("Log")).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile log(pasta.filePath("Log/" + arquivos.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains("AbreEditorRegistro - Erro: registro inexistente"));
}

TEST_F(FormTest, ExisteControleLooksAtEveryDepthWithExactNames)
{
    auto* f = Forms::get<frmTesteEditor>("frmTesteEditor");
    EXPECT_TRUE(ExisteControle(f, "txtNome"));   // inside a frame
    EXPECT_TRUE(ExisteControle(f, "fraDados"));
    EXPECT_TRUE(ExisteControle(f, "cmdSalvar"));
    EXPECT_FALSE(ExisteControle(f, "TXTNOME"));
    EXPECT_FALSE(ExisteControle(f, "txtCNPJ"));
    EXPECT_FALSE(ExisteControle(nullptr, "txtNome"));
}

TEST_F(FormTest, CentreAndRememberedPositionsStayOnTheScreen)
{
    QTemporaryDir pasta;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta.path());

    auto* f = Forms::get<frmTesteEditor>("frmTesteEditor");
    f->resize(300, 200);
    f->move(10, 20);
    const QRect tela = f->screen()->geometry();
    const int telaW = tela.width() * 15, telaH = tela.height() * 15;

    // Never saved: the form keeps its position.
    EXPECT_TRUE(RestauraPosicaoForm(f));
    EXPECT_EQ(f->Top(), 300);
    EXPECT_EQ(f->Left(), 150);

    lngTempoOcioso = 77;
    SalvaPosicaoForm(f);
    EXPECT_EQ(lngTempoOcioso, 0);
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "QVRGestrix", ExecutableName());
        EXPECT_EQ(s.value("FormPosfrmTesteEditor/TOP").toString(), "300");
        EXPECT_EQ(s.value("FormPosfrmTesteEditor/LEFT").toString(), "150");
    }

    struct Caso {
        QString top, left;
        bool ok;
        int topEsperado, leftEsperado;
    };
    const Caso casos[] = {
        {"1500", "3000", true, 1500, 3000},
        {"-450", "-15", true, 0, 0},
        {QString::number(telaH), QString::number(telaW), true, telaH - f->Height(), telaW - f->Width()},
        {"750,0", "1500", true, 750, 1500},
        {"abc", "3000", false, 750, 1500},    // not a number: stays where the restoring got to
        {"2250", "xyz", false, 2250, 1500},
    };
    for (const Caso& c : casos) {
        {
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, "QVRGestrix", ExecutableName());
            s.setValue("FormPosfrmTesteEditor/TOP", c.top);
            s.setValue("FormPosfrmTesteEditor/LEFT", c.left);
        }
        EXPECT_EQ(RestauraPosicaoForm(f), c.ok) << c.top.toStdString();
        EXPECT_EQ(f->Top(), c.topEsperado) << c.top.toStdString();
        EXPECT_EQ(f->Left(), c.leftEsperado) << c.left.toStdString();
    }

    // Centring, and a form taller than 92% of the screen is left where it is.
    CentralizaForm(f);
    EXPECT_NEAR(f->Top(), telaH * 0.92 / 2 - f->Height() / 2.0, 15);
    EXPECT_NEAR(f->Left(), telaW / 2.0 - f->Width() / 2.0, 15);
    f->resize(300, tela.height() * 93 / 100);
    f->move(5, 6);
    CentralizaForm(f);
    EXPECT_EQ(f->pos(), QPoint(5, 6));
}

TEST_F(FormTest, GridWidthIsTheSumOfItsColumnsPlus300Twips)
{
    QStandardItemModel modelo(2, 3);
    QTableView grid;
    grid.setModel(&modelo);
    for (int i = 0; i < 3; ++i)
        grid.horizontalHeader()->resizeSection(i, 1000 / 15);   // 66 px, about 1000 twips
    AjustaLarguraGrid(&grid);
    EXPECT_EQ(grid.width() * 15, 3 * 66 * 15 + 300);
}
