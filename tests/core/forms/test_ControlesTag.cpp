#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

template <class T>
T* cria(QWidget* pai, const char* nome)
{
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QStringList nomes(const QList<QWidget*>& controles)
{
    QStringList saida;
    for (QWidget* w : controles)
        saida << w->objectName();
    return saida;
}

} // namespace

TEST(ControlesTag, WalksContainersBeforeTheirControlsInCreationOrder)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmTeste"));
    cria<QLineEdit>(&form, "txtPrimeiro");
    auto* frame = cria<QGroupBox>(&form, "fraEndereco");
    cria<QLineEdit>(frame, "txtRua");
    auto* interno = cria<QGroupBox>(frame, "fraInterno");
    cria<QComboBox>(interno, "cboUF");
    cria<QLineEdit>(frame, "txtBairro");
    auto* abas = cria<QTabWidget>(&form, "tabDados");
    auto* pagina = cria<QWidget>(nullptr, "pagObs");
    cria<QPlainTextEdit>(pagina, "txtObs");
    abas->addTab(pagina, QStringLiteral("Obs"));
    cria<QLineEdit>(&form, "txtUltimo");

    const QStringList ordem = nomes(Controles(&form));
    auto pos = [&](const char* n) { return ordem.indexOf(QString::fromLatin1(n)); };
    EXPECT_EQ(pos("txtPrimeiro"), 0);
    EXPECT_EQ(ordem.mid(1, 5), QStringList({QStringLiteral("fraEndereco"), QStringLiteral("txtRua"),
                                            QStringLiteral("fraInterno"), QStringLiteral("cboUF"),
                                            QStringLiteral("txtBairro")}));
    EXPECT_LT(pos("tabDados"), pos("pagObs"));
    EXPECT_LT(pos("pagObs"), pos("txtObs"));
    EXPECT_EQ(pos("txtUltimo"), ordem.size() - 1);
    EXPECT_EQ(ordem, nomes(Controles(&form))) << "the order is stable between walks";
}

TEST(ControlesTag, WidgetsJoiningThroughALayoutCountFromWhenTheyJoin)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* b = cria<QLineEdit>(nullptr, "txtB");
    auto* a = cria<QLineEdit>(nullptr, "txtA");
    layout->addWidget(a);
    layout->addWidget(b);
    EXPECT_EQ(nomes(Controles(&form)), QStringList({QStringLiteral("txtA"), QStringLiteral("txtB")}));
}

TEST(ControlesTag, InnerPartsOfCompositeControlsAndOwnedDialogsAreNotControls)
{
    QWidget form;
    auto* combo = cria<QComboBox>(&form, "cboEditavel");
    combo->setEditable(true);
    cria<QDateEdit>(&form, "dtpData")->setCalendarPopup(true);
    cria<QSpinBox>(&form, "spnQtde");
    cria<QTextEdit>(&form, "txtRico");
    cria<QPlainTextEdit>(&form, "txtSimples");
    auto* grade = cria<QTableWidget>(&form, "grdItens");
    grade->setRowCount(1);
    grade->setColumnCount(1);
    grade->setCellWidget(0, 0, new QLineEdit);
    cria<QDialog>(&form, "dlgFilho");
    cria<QLabel>(&form, "lblRotulo");

    EXPECT_EQ(nomes(Controles(&form)),
              QStringList({QStringLiteral("cboEditavel"), QStringLiteral("dtpData"),
                           QStringLiteral("spnQtde"), QStringLiteral("txtRico"),
                           QStringLiteral("txtSimples"), QStringLiteral("grdItens"),
                           QStringLiteral("lblRotulo")}));
}

TEST(ControlesTag, ControlArraysShareOneNameAndAreOrderedByIndex)
{
    QWidget form;
    auto* v1 = cria<QLineEdit>(&form, "txtValLocacao");
    DefineIndice(v1, 1);
    auto* solto = cria<QLineEdit>(&form, "txtValLocacao"); // same name, no index: not a member
    auto* v0 = cria<QLineEdit>(&form, "txtValLocacao");
    DefineIndice(v0, 0);
    auto* frame = cria<QGroupBox>(&form, "fra");
    auto* v3 = cria<QLineEdit>(frame, "txtValLocacao");
    DefineIndice(v3, 3);
    auto* outro = cria<QLineEdit>(&form, "txtOutro");

    EXPECT_EQ(ControlArray(&form, QStringLiteral("txtValLocacao")), QList<QWidget*>({v0, v1, v3}));
    EXPECT_TRUE(ControlArray(&form, QStringLiteral("txtvallocacao")).isEmpty()) << "names are case-sensitive";

    struct Caso {
        const char* nome;
        int indice;
        QWidget* esperado;
    };
    const Caso casos[] = {
        {"txtValLocacao", 0, v0}, {"txtValLocacao", 1, v1}, {"txtValLocacao", 3, v3},
        {"txtValLocacao", 2, nullptr}, {"txtValLocacao", -1, v1}, {"txtOutro", -1, outro},
        {"txtOutro", 0, nullptr}, {"txtNada", -1, nullptr},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Controle(&form, QString::fromLatin1(c.nome), c.indice), c.esperado)
            << c.nome << "(" << c.indice << ")";
    EXPECT_EQ(Indice(solto), -1);
    EXPECT_EQ(Indice(v3), 3);
}

TEST(ControlesTag, KindsTagsAndValuesAsTheBuildersReadThem)
{
    QWidget form;
    auto* linha = cria<QLineEdit>(&form, "txtLinha");
    auto* simples = cria<QPlainTextEdit>(&form, "txtSimples");
    auto* rico = cria<QTextEdit>(&form, "txtRico");
    auto* combo = cria<QComboBox>(&form, "cboGrupo");
    auto* data = cria<QDateEdit>(&form, "dtpData");
    auto* dataHora = cria<QDateTimeEdit>(&form, "dtpDataHora");
    auto* check = cria<QCheckBox>(&form, "chkAtivo");
    auto* rotulo = cria<QLabel>(&form, "lblNome");

    const std::pair<QWidget*, TipoControle> tipos[] = {
        {linha, TipoControle::CaixaTexto}, {simples, TipoControle::CaixaTexto},
        {rico, TipoControle::CaixaTexto},  {combo, TipoControle::Combo},
        {data, TipoControle::Data},        {dataHora, TipoControle::Data},
        {check, TipoControle::Outro},      {rotulo, TipoControle::Outro},
    };
    for (const auto& [w, tipo] : tipos)
        EXPECT_EQ(TipoDe(w), tipo) << w->objectName().toStdString();

    for (QWidget* caixa : {static_cast<QWidget*>(linha), static_cast<QWidget*>(simples),
                           static_cast<QWidget*>(rico)}) {
        DefineTexto(caixa, QStringLiteral("D'Ávila"));
        EXPECT_EQ(Texto(caixa), QStringLiteral("D'Ávila"));
    }
    EXPECT_EQ(Texto(check), QString());

    EXPECT_EQ(Tag(linha), QString());
    DefineTag(linha, QStringLiteral("emp_InscMunicipal"));
    EXPECT_EQ(Tag(linha), QStringLiteral("emp_InscMunicipal"));
    linha->setProperty("Tag", QStringLiteral("EMP_IE")); // as a .ui dynamic property sets it
    EXPECT_EQ(Tag(linha), QStringLiteral("EMP_IE"));

    AdicionaItem(combo, QStringLiteral("Comércio"), 12);
    AdicionaItem(combo, QStringLiteral("Indústria"));
    combo->addItem(QStringLiteral("Sem dado"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(ItemData(combo, 0), 12);
    EXPECT_EQ(ItemData(combo, 1), 0);
    EXPECT_EQ(ItemData(combo, 2), 0);

    // The picker's day and time as shown; a date picker's day also when the users' clocks went forward
    // at its midnight.
    dataHora->setDate(QDate(2024, 6, 15));
    dataHora->setTime(QTime(13, 45, 7));
    EXPECT_EQ(ValorData(dataHora), rt::DataHora(QDate(2024, 6, 15), QTime(13, 45, 7)));
    data->setDate(QDate(2018, 11, 4));
    EXPECT_EQ(ValorData(data), rt::DataHora(QDate(2018, 11, 4)));
    EXPECT_FALSE(ValorData(check).isValid());
}

TEST(ControlesTag, EnabledIsTheControlsOwnFlag)
{
    QWidget form;
    auto* frame = cria<QGroupBox>(&form, "fra");
    auto* dentro = cria<QLineEdit>(frame, "txtDentro");
    auto* desligado = cria<QLineEdit>(&form, "txtDesligado");
    desligado->setEnabled(false);
    frame->setEnabled(false);

    EXPECT_TRUE(Habilitado(dentro));
    EXPECT_FALSE(Habilitado(desligado));
    desligado->setEnabled(true);
    EXPECT_TRUE(Habilitado(desligado));
}

// A multi-line box gives back the text it was given, line ends and all, while it shows it unchanged;
// once changed, its lines end with CR LF. Both kinds of multi-line box.
TEST(ControlesTag, AMultiLineBoxKeepsTheGivenLineEndsUntilItsTextChanges)
{
    QPlainTextEdit simples;
    QTextEdit rica;
    for (QWidget* caixa : std::initializer_list<QWidget*>{&simples, &rica}) {
        SCOPED_TRACE(caixa->metaObject()->className());
        const auto mostrado = [caixa] {
            if (auto* p = qobject_cast<QPlainTextEdit*>(caixa))
                return p->toPlainText();
            return qobject_cast<QTextEdit*>(caixa)->toPlainText();
        };
        for (const QString& dado : {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb"), QStringLiteral("a\rb"), QString()}) {
            DefineTexto(caixa, dado);
            EXPECT_EQ(Texto(caixa), dado);
        }
        DefineTexto(caixa, QStringLiteral("um\r\ndois"));
        EXPECT_EQ(mostrado(), QStringLiteral("um\ndois"));
        if (auto* p = qobject_cast<QPlainTextEdit*>(caixa))
            p->appendPlainText(QStringLiteral("três"));
        else
            qobject_cast<QTextEdit*>(caixa)->append(QStringLiteral("três"));
        EXPECT_EQ(Texto(caixa), QStringLiteral("um\r\ndois\r\ntrês"));
    }
}
