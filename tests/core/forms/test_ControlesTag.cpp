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
#include <QTextCursor>
#include <QTextDocument>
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

    // Filled, a combo chooses no entry by itself and says nothing of a choice; one that has a choice
    // keeps that entry, wherever entries are added.
    int mudancas = 0;
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [&mudancas] { ++mudancas; });
    AdicionaItem(combo, QStringLiteral("Comércio"), 12);
    AdicionaItem(combo, QStringLiteral("Indústria"));
    AdicionaItens(combo, {QStringLiteral("Sem dado")});
    AdicionaItem(combo, QStringLiteral("Grande"), qlonglong(3000000000LL));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(mudancas, 0);
    EXPECT_EQ(ItemData(combo, 0), 12);
    EXPECT_EQ(ItemData(combo, 1), 0);
    EXPECT_EQ(ItemData(combo, 2), 0);
    EXPECT_EQ(combo->itemData(3).toLongLong(), 3000000000LL);
    combo->setCurrentIndex(0);
    AdicionaItem(combo, QStringLiteral("Último"), 8);
    InsereItem(combo, 0, QStringLiteral("Primeiro"), 7);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Comércio"));
    EXPECT_EQ(ItemData(combo, 0), 7);
    combo->clear();
    InsereItem(combo, 0, QStringLiteral("Só"), 1);
    EXPECT_EQ(combo->currentIndex(), -1);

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

namespace {

QTextDocument* documento(QWidget* caixa)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(caixa))
        return p->document();
    return qobject_cast<QTextEdit*>(caixa)->document();
}

// Types `texto` into the box over `apaga` characters from position `de` of what it shows (-1: its end),
// as the keyboard does: "\n" is Enter, U+2028 is Shift+Enter.
void digita(QWidget* caixa, int de, int apaga, const QString& texto)
{
    QTextCursor c(documento(caixa));
    if (de < 0)
        c.movePosition(QTextCursor::End);
    else
        c.setPosition(de);
    c.setPosition(c.position() + apaga, QTextCursor::KeepAnchor);
    c.insertText(texto);
}

} // namespace

// A multi-line box gives back exactly the text it was given (every kind of line end, non-breaking spaces,
// tabs, blanks) until its user changes it; then only what the user changed is new, with its typed lines
// ending with CR LF, and everything else keeps its characters. Both kinds of multi-line box.
TEST(ControlesTag, AMultiLineBoxKeepsItsTextAsGivenAroundWhatTheUserChanged)
{
    // Shown as "um¶dois¶três¶quatro·cinco→seis  ¶" (33 characters): the line end after "dois" is at
    // 7, the one after "três" at 12, the non-breaking space at 19.
    const QString misto = QStringLiteral("um\r\ndois\ntrês\rquatro\u00a0cinco\tseis  \r\n");
    const struct {
        const char* nome;
        QString dado;
        int de, apaga;
        QString digitado;
        QString lido;
    } casos[] = {
        {"untouched", misto, 0, 0, {}, misto},
        {"untouched CR LF", QStringLiteral("a\r\nb\r\n"), 0, 0, {}, QStringLiteral("a\r\nb\r\n")},
        {"untouched LF", QStringLiteral("a\nb"), 0, 0, {}, QStringLiteral("a\nb")},
        {"untouched lone CR", QStringLiteral("a\rb"), 0, 0, {}, QStringLiteral("a\rb")},
        {"untouched empty", QString(), 0, 0, {}, QString()},
        {"a character typed at the start", misto, 0, 0, QStringLiteral("!"), u'!' + misto},
        {"a character typed at the end", misto, -1, 0, QStringLiteral("!"), misto + u'!'},
        {"a character typed inside", misto, 7, 0, QStringLiteral("!"),
         QStringLiteral("um\r\ndois!\ntrês\rquatro\u00a0cinco\tseis  \r\n")},
        {"Enter typed after a lone CR's line", misto, 12, 0, QStringLiteral("\n"),
         QStringLiteral("um\r\ndois\ntrês\r\r\nquatro\u00a0cinco\tseis  \r\n")},
        {"Shift+Enter typed at the end", misto, -1, 0, QString(QChar::LineSeparator) + u'x', misto + QStringLiteral("\r\nx")},
        {"a stored line end deleted", misto, 7, 1, {}, QStringLiteral("um\r\ndoistrês\rquatro\u00a0cinco\tseis  \r\n")},
        {"a non-breaking space typed over with a blank", misto, 19, 1, QStringLiteral(" "),
         QStringLiteral("um\r\ndois\ntrês\rquatro cinco\tseis  \r\n")},
        {"everything typed over", misto, 0, 33, QStringLiteral("a\nb\u00a0c"), QStringLiteral("a\r\nb\u00a0c")},
    };
    QPlainTextEdit simples;
    QTextEdit rica;
    for (QWidget* caixa : std::initializer_list<QWidget*>{&simples, &rica}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(caixa->metaObject()->className()) + ": " + c.nome);
            DefineTexto(caixa, c.dado);
            if (!c.digitado.isEmpty() || c.apaga)
                digita(caixa, c.de, c.apaga, c.digitado);
            EXPECT_EQ(Texto(caixa), c.lido);
        }
    }
    // A box never given a text: its typed lines end with CR LF.
    QPlainTextEdit nova;
    digita(&nova, 0, 0, QStringLiteral("a\nb") + QChar::LineSeparator + u'c');
    EXPECT_EQ(Texto(&nova), QStringLiteral("a\r\nb\r\nc"));
}

// A limited box counts its text as it is stored, a line end as two characters, and never cuts a line
// end in two; a text given within the limit is kept whole.
TEST(ControlesTag, ALimitedMultiLineBoxCountsLineEndsAsStored)
{
    QPlainTextEdit caixa;
    LimitaTexto(&caixa, 10);
    // Ten characters as stored (eleven were its LF a CR LF).
    DefineTexto(&caixa, QStringLiteral("abcd\nefghi"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcd\nefghi"));
    DefineTexto(&caixa, QString());
    digita(&caixa, -1, 0, QStringLiteral("abcdefgh\n"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefgh\r\n"));
    digita(&caixa, -1, 0, QStringLiteral("x"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefgh\r\n"));
    DefineTexto(&caixa, QString());
    digita(&caixa, -1, 0, QStringLiteral("abcdefghi"));
    digita(&caixa, -1, 0, QStringLiteral("\n"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefghi"));
}

// A limited box filled again (the next record, a reload) keeps a text within the limit whole, whatever it
// held before. Typing that only reaches the limit leaves the cursor where the user types; what goes
// beyond is cut off and the cursor stays at the end, where the next key goes.
TEST(ControlesTag, ALimitedBoxRefilledOrTypedUpToItsLimitKeepsTextAndCursor)
{
    QPlainTextEdit caixa;
    LimitaTexto(&caixa, 10);
    DefineTexto(&caixa, QStringLiteral("x"));
    DefineTexto(&caixa, QStringLiteral("abcd\nefghi"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcd\nefghi"));

    DefineTexto(&caixa, QStringLiteral("abcdefgh"));
    QTextCursor cursor = caixa.textCursor();
    cursor.setPosition(2);
    caixa.setTextCursor(cursor);
    caixa.insertPlainText(QStringLiteral("XY"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abXYcdefgh"));
    EXPECT_EQ(caixa.textCursor().position(), 4);

    caixa.moveCursor(QTextCursor::End);
    caixa.insertPlainText(QStringLiteral("ij"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abXYcdefgh"));
    EXPECT_EQ(caixa.textCursor().position(), 10);
}

// What is typed or pasted beyond a box's limit is taken off where it came in: typed in front of a full
// box, nothing enters and the end stays; pasted in the middle, what fits enters and the end stays.
TEST(ControlesTag, ALimitedBoxNeverLosesItsEndToWhatIsTypedInFront)
{
    QPlainTextEdit caixa;
    LimitaTexto(&caixa, 10);
    DefineTexto(&caixa, QStringLiteral("abcdefghij"));
    digita(&caixa, 0, 0, QStringLiteral("URGENTE "));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefghij"));
    DefineTexto(&caixa, QStringLiteral("abcdefgh"));
    digita(&caixa, 4, 0, QStringLiteral("1234567"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcd12efgh"));
    EXPECT_EQ(caixa.textCursor().position(), 6);
    // Over a selection: what replaces it takes the room it leaves.
    digita(&caixa, 4, 2, QStringLiteral("XYZW"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdXYefgh"));
    // A line end typed into the last free place is two characters as stored: it does not enter.
    DefineTexto(&caixa, QStringLiteral("abcdefghi"));
    digita(&caixa, 0, 0, QStringLiteral("\n"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefghi"));
}

// A text the program gives a box is kept whole, also beyond its limit (the notes and the line put in
// front of them when loaded); the user can shorten it, never lengthen it, and a save that writes it
// refuses it by the field's name (LeTexto).
TEST(ControlesTag, ALongerTextGivenByTheProgramIsKeptWholeAndOnlyShortened)
{
    QPlainTextEdit caixa;
    LimitaTexto(&caixa, 10);
    DefineTexto(&caixa, QStringLiteral("0123456789ABCDE"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789ABCDE"));
    digita(&caixa, -1, 0, QStringLiteral(" OK"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789ABCDE"));
    digita(&caixa, 0, 0, QStringLiteral("X"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789ABCDE"));
    digita(&caixa, 10, 3, QString());
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789DE"));
    digita(&caixa, 10, 0, QStringLiteral("Z"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789DE"));
    digita(&caixa, 0, 3, QString());
    digita(&caixa, -1, 0, QStringLiteral("xyz"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("3456789DEx"));
    // What replaces a selection with less takes nothing from the text, also while it is over the limit.
    DefineTexto(&caixa, QStringLiteral("0123456789ABCDE"));
    digita(&caixa, 10, 5, QStringLiteral("XY"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("0123456789XY"));
    // Filled again with another text longer than the limit: kept whole too.
    DefineTexto(&caixa, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefghijklmnop"));
}

// A box the program filled before it was limited: what is typed in front of its text never takes its end.
TEST(ControlesTag, ABoxLimitedAfterItWasFilledKeepsItsEnd)
{
    QPlainTextEdit caixa;
    DefineTexto(&caixa, QStringLiteral("abcdefghij"));
    LimitaTexto(&caixa, 10);
    digita(&caixa, 0, 0, QStringLiteral("X"));
    EXPECT_EQ(Texto(&caixa), QStringLiteral("abcdefghij"));
}

// The characters each kind of box takes, as the rules over the windows read them.
TEST(ControlesTag, EveryKindOfBoxTellsTheCharactersItTakes)
{
    QLineEdit linha;
    linha.setMaxLength(20);
    QPlainTextEdit limitada, livre;
    LimitaTexto(&limitada, 250);
    QComboBox lista, editavel;
    editavel.setEditable(true);
    editavel.lineEdit()->setMaxLength(30);
    EXPECT_EQ(LimiteTexto(&linha), 20);
    EXPECT_EQ(LimiteTexto(&limitada), 250);
    EXPECT_EQ(LimiteTexto(&livre), -1);
    EXPECT_EQ(LimiteTexto(&lista), -1);
    EXPECT_EQ(LimiteTexto(&editavel), 30);
}
