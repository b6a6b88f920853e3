// A text reaches its column whole, or its user is told before anything is written. The rule reads
// the sources and the schema of db/ (tests/support/TextosNasColunas.h): every column a text a person
// types is written to, and every cut of a text on its way to a write.
//
// - A one-line box (a line box, an input box, an editable combo) takes no more than the column its text
//   is written to holds, or the function that writes it refuses a longer text first (`x.size() > N`,
//   N no more than the column holds); so does a multi-line box held to a limit (LimitaTexto). A
//   multi-line box without a limit keeps it (the notes whose column holds more than anyone types).
// - A box whose text is quoted for a statement whose column the sources do not name carries that
//   column as its Tag, or the function checks the text's length before it writes it (a column named
//   at run time, against that column's length); every box with a Tag takes no more than its column holds.
// - A cut of a text at a write: never of a text a person typed or sees unless the cut text is shown to
//   the user too (a message box) and the reason stands beside the cut; a text the program composes
//   may be cut to exactly what its column holds, with the reason beside the cut ("corte-na-coluna: ...").
//
// The limits are read from the windows as the program builds them, each window opened once: a box's
// limit and Tag are set in many ways (tables of fields, helpers, loops), and a Tag is the column of a
// box the form-to-SQL builders write. GX_TEXTOS_DIZ=1 prints every place the rule looked at.
#include "EsquemaFonte.h"
#include "TextosNasColunas.h"
#include "TodasAsJanelas.h"

#include "core/forms/ControlesTag.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using textos::Corte;
using textos::Destino;
using textos::Textos;

bool diz() { return qEnvironmentVariableIntValue("GX_TEXTOS_DIZ") != 0; }

// A box of a window as the program builds it.
struct Caixa {
    QString janela;
    QString nome;
    enum Tipo { Linha, Combo, Lista, Multilinha, Outro } tipo = Outro;
    int limite = -1;
    QString tag;
    bool soLeitura = false; // the program writes it, a person types nothing there
};

QString descreve(const Caixa& c)
{
    static const char* const tipos[] = {"line box", "editable combo", "list combo", "multi-line box", "other"};
    return c.janela + u'.' + c.nome + QStringLiteral(" (") + QLatin1String(tipos[c.tipo]) + (c.soLeitura ? QStringLiteral(", read-only") : QString())
           + QStringLiteral(", takes ")
           + (c.limite < 0 ? QStringLiteral("any length") : QString::number(c.limite)) + u')';
}

Caixa caixaDe(const QString& janela, QWidget* w)
{
    Caixa c{janela, w->objectName(), Caixa::Outro, LimiteTexto(w), Tag(w)};
    if (auto* linha = qobject_cast<QLineEdit*>(w)) {
        c.tipo = Caixa::Linha;
        c.soLeitura = linha->isReadOnly();
    }
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        c.tipo = combo->isEditable() ? Caixa::Combo : Caixa::Lista;
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        c.tipo = Caixa::Multilinha;
        c.soLeitura = p->isReadOnly();
    } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
        c.tipo = Caixa::Multilinha;
        c.soLeitura = r->isReadOnly();
    }
    return c;
}

// What a text column of that name holds at the fewest, among the tables that have it (0: unbounded,
// -1: no text column of that name).
int tamanhoDaColuna(const QString& coluna)
{
    int r = -1;
    for (const esquema::Coluna& c : esquema::doPrograma().porNome.value(coluna.toUpper())) {
        if (!c.texto)
            continue;
        if (r < 0 || (c.tamanho > 0 && (r == 0 || c.tamanho < r)))
            r = c.tamanho;
    }
    return r;
}

QString ondeDestino(const Destino& d)
{
    return d.arquivo + u':' + QString::number(d.linha) + QStringLiteral(" (") + d.funcao + QStringLiteral(") ") + d.coluna
           + QStringLiteral(" [") + QString::number(d.tamanho) + QStringLiteral("]: ") + d.codigo.simplified().left(90);
}

QString ondeCorte(const Corte& c)
{
    return c.arquivo + u':' + QString::number(c.linha) + QStringLiteral(" (") + c.funcao + QStringLiteral("): ") + c.codigo;
}

bool digitado(const QString& rotulo)
{
    return rotulo.startsWith(QStringLiteral("caixa:")) || rotulo.startsWith(QStringLiteral("entrada:"))
           || rotulo.startsWith(QStringLiteral("visto:"));
}

// The judgement of one cut that reaches a write: empty when it may stand.
QString julgaCorte(const Corte& c, const QList<Destino>& destinos)
{
    bool deUsuario = false;
    for (const QString& o : c.origens)
        deUsuario |= digitado(o);
    if (deUsuario) {
        if (c.motivo.isEmpty() || !c.mostrado)
            return QStringLiteral("a text a person typed or sees is cut on its way to a write, unseen");
        return QString();
    }
    if (c.motivo.isEmpty())
        return QStringLiteral("a composed text is cut at a write with no reason beside the cut (\"corte-na-coluna: ...\")");
    for (int d : c.destinos) {
        const Destino& x = destinos[d];
        if (x.texto && x.tamanho != c.tamanhoValor)
            return QStringLiteral("cut to ") + c.tamanho + QStringLiteral(" while ") + x.coluna + QStringLiteral(" holds ")
                   + (x.tamanho ? QString::number(x.tamanho) : QStringLiteral("any length"));
    }
    return QString();
}

// The windows a file's code serves: the one a label names ("@frmBaixaOP"), those the file registers,
// else those of the files that include its header (a module of the contract editors), else none.
QStringList janelasDoArquivo(const QString& arquivo, const Textos& t)
{
    if (arquivo.startsWith(u'@'))
        return {arquivo.mid(1)}; // a box of the window the code holds
    QStringList r = t.janelas.value(arquivo);
    if (!r.isEmpty() || !arquivo.endsWith(QStringLiteral(".cpp")))
        return r;
    // The windows built on it first (a window's header includes it), else those whose code uses it.
    const QStringList quem = t.incluidoPor.value(arquivo.chopped(4) + QStringLiteral(".h"));
    for (const QString& h : quem)
        if (h.endsWith(QStringLiteral(".h")))
            r += t.janelas.value(h.chopped(2) + QStringLiteral(".cpp"));
    if (r.isEmpty())
        for (const QString& c : quem)
            r += t.janelas.value(c);
    return r;
}

// The boxes a label names: in the windows of the file where the text is read, the box of that name (or
// the boxes of an array whose names begin with it); else every window's box of that name.
QList<Caixa> caixasDoRotulo(const QString& rotulo, const Textos& t, const QMultiHash<QString, Caixa>& porNome,
                            const QHash<QString, QList<Caixa>>& porJanela)
{
    const textos::Rotulo r = textos::LeRotulo(rotulo);
    const QStringList janelas = janelasDoArquivo(r.arquivo, t);
    QList<Caixa> doArquivo, doArranjo;
    for (const QString& j : janelas)
        for (const Caixa& c : porJanela.value(j)) {
            if (c.nome == r.nome)
                doArquivo << c;
            else if (c.nome.startsWith(r.nome) && c.nome.size() > r.nome.size()
                     && (c.nome[r.nome.size()].isUpper() || c.nome[r.nome.size()].isDigit() || c.nome[r.nome.size()] == u'_'))
                doArranjo << c;
        }
    if (!doArquivo.isEmpty())
        return doArquivo;
    if (!doArranjo.isEmpty())
        return doArranjo;
    // A member whose box the code names at run time (a quick-add dialog's name box, named by its
    // definition): the boxes of the file's windows that carry their column as their Tag.
    if (t.nomeadosEmExecucao.value(r.arquivo).contains(r.nome)) {
        QList<Caixa> marcadas;
        for (const QString& j : janelas)
            for (const Caixa& c : porJanela.value(j))
                if (tamanhoDaColuna(c.tag) >= 0 && c.tipo != Caixa::Outro && c.tipo != Caixa::Lista)
                    marcadas << c;
        return marcadas;
    }
    return porNome.values(r.nome);
}

// The judgement of one box against a column of `tamanho` characters: empty when it may stand.
QString julgaCaixa(const Caixa& c, int tamanho, int guarda)
{
    if (tamanho <= 0 || c.tipo == Caixa::Lista || c.tipo == Caixa::Outro || c.soLeitura)
        return QString();
    if (guarda >= 0 && guarda <= tamanho)
        return QString();
    if (c.tipo == Caixa::Multilinha && c.limite < 0)
        return QString(); // a multi-line box without a limit keeps it
    if (c.limite < 0 || c.limite > tamanho)
        return descreve(c) + QStringLiteral(" is wider than its column (") + QString::number(tamanho) + u')';
    return QString();
}

class RegraTextosInteiros : public TodasAsJanelas {};

} // namespace

// The analysis on a sample of each shape it draws: a box written through a pair, an input box through
// a SET list (with and without a limit, and checked for length), a box by position in an INSERT built
// from a list, a box handed to a helper that reads it, a cut of a typed text, a cut of a composed text
// with its reason, a comparison in a WHERE clause (no destination) and a quoted text no column takes.
TEST(AnaliseDosTextos, DrawsEachShapeFromASample)
{
    const QMap<QString, QString> fontes{
        {QStringLiteral("x/frmA.cpp"), QStringLiteral(R"r(
REGISTRA_FORM(frmA);
constexpr int kTamanhoD = 60;
QList<ColunaRegistro> frmA::colunas() const
{
    const auto texto = [](const QLineEdit* caixa) { return SqlQuote(caixa->text().trimmed()); };
    return {{QStringLiteral("CODIGO_SAP"), SqlQuote(txtCodigo->text())},
            {QStringLiteral("EMP_CIDADE"), texto(txtCidade)},
            {QStringLiteral("IDEMPRESA"), QString::number(txtId->text().toInt())}};
}
void frmA::codigo()
{
    const QString c = InputBox(QStringLiteral("Código:"), QString(), QString(), 20);
    const QString d = InputBox(QStringLiteral("Outro:"));
    if (d.size() > kTamanhoD)
        return;
    ExecutaSQL(c1, QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP=") + SqlQuote(c) + QStringLiteral(", EMP_CIDADE=")
                   + SqlQuote(d) + QStringLiteral(" WHERE EMP_RAZAOSOCIAL=") + SqlQuote(txtBusca->text()));
}
QStringList frmA::valores() const
{
    return {QString::number(1), SqlQuote(txtNome->text()), SqlQuote(rt::Left(txtObs->text(), 10))};
}
void frmA::insere()
{
    const QStringList v = valores();
    ExecutaSQL(c1, QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Cargo) VALUES (") + v.join(QStringLiteral(", ")) + u')');
    // corte-na-coluna: a label the program composes
    const QString rotulo = (QStringLiteral("Tarefa ") + m_nome).left(100);
    ExecutaSQL(c1, QStringLiteral("UPDATE TAREFAS SET SUBSTATIONNAME=") + SqlQuote(rotulo));
    ExecutaSQL(c1, QStringLiteral("EXEC grava ") + SqlQuote(txtSolto->text()));
}
)r")}};
    const esquema::Esquema& e = esquema::doPrograma();
    const Textos t = textos::Analisa(fontes, e);
    QMap<QString, QStringList> achados; // column -> labels (cuts by their line)
    for (const Destino& d : t.destinos) {
        QStringList o(d.origens.cbegin(), d.origens.cend());
        o.sort();
        achados[d.coluna] << o.join(u' ');
    }
    EXPECT_EQ(achados.value(QStringLiteral("CODIGO_SAP")),
              (QStringList{QStringLiteral("caixa:x/frmA.cpp:txtCodigo"), QStringLiteral("entrada:x/frmA.cpp:13")}));
    EXPECT_EQ(achados.value(QStringLiteral("EMP_CIDADE")),
              (QStringList{QStringLiteral("caixa:x/frmA.cpp:txtCidade"), QStringLiteral("entrada:x/frmA.cpp:14")}));
    EXPECT_EQ(achados.value(QStringLiteral("IDEMPRESA")), QStringList{QString()});
    EXPECT_EQ(achados.value(QStringLiteral("Cont_Nome")), QStringList{QStringLiteral("caixa:x/frmA.cpp:txtNome")});
    EXPECT_EQ(achados.value(QStringLiteral("Cont_Cargo")),
              QStringList{QStringLiteral("caixa:x/frmA.cpp:txtObs corte:x/frmA.cpp:22")});
    EXPECT_EQ(achados.value(QStringLiteral("SUBSTATIONNAME")), QStringList{QStringLiteral("corte:x/frmA.cpp:29")});
    EXPECT_FALSE(achados.contains(QStringLiteral("EMP_RAZAOSOCIAL"))) << "a WHERE clause's comparison is no write";
    // The input boxes, one with its limit.
    ASSERT_EQ(t.entradas.size(), 2);
    EXPECT_EQ(t.entradas.value(QStringLiteral("entrada:x/frmA.cpp:13")).maximo, 20);
    EXPECT_EQ(t.entradas.value(QStringLiteral("entrada:x/frmA.cpp:14")).maximo, -1);
    // The length checked before the write guards the second answer, by the constant's name.
    for (const Destino& d : t.destinos)
        if (d.coluna == u"EMP_CIDADE" && d.funcao == u"codigo")
            EXPECT_TRUE(d.guardas.contains(QStringLiteral("entrada:x/frmA.cpp:14")));
    // The cuts: of a typed text (no reason), and of a composed one with its reason and its length.
    ASSERT_EQ(t.cortes.size(), 2);
    const Corte digitadoCortado = t.cortes.value(QStringLiteral("corte:x/frmA.cpp:22"));
    EXPECT_TRUE(digitadoCortado.origens.contains(QStringLiteral("caixa:x/frmA.cpp:txtObs")));
    EXPECT_TRUE(digitadoCortado.motivo.isEmpty());
    EXPECT_EQ(digitadoCortado.tamanhoValor, 10);
    const Corte composto = t.cortes.value(QStringLiteral("corte:x/frmA.cpp:29"));
    EXPECT_EQ(composto.motivo, QStringLiteral("a label the program composes"));
    EXPECT_EQ(composto.tamanhoValor, 100);
    ASSERT_EQ(composto.destinos.size(), 1);
    EXPECT_EQ(t.destinos[composto.destinos.first()].tamanho, 100);
    EXPECT_TRUE(julgaCorte(composto, t.destinos).isEmpty());
    EXPECT_FALSE(julgaCorte(digitadoCortado, t.destinos).isEmpty());
    // The box quoted for a statement with no column named.
    ASSERT_EQ(t.soltos.size(), 1);
    EXPECT_EQ(t.soltos.first().origens, QSet<QString>{QStringLiteral("caixa:x/frmA.cpp:txtSolto")});
    EXPECT_EQ(t.janelas.value(QStringLiteral("x/frmA.cpp")), QStringList{QStringLiteral("frmA")});
}

// The analysis follows a text the ways the program hands it on: a box another window holds ("d->txtX",
// d a frmB), a box a helper finds by the name it is handed, a record's member filled in one file and
// written in another (known by its type), a list of values built by a function and put into an
// INSERT ... SELECT, a text split at a separator (no cut), a cut whose reason stands above its statement,
// and a variable given a box's text last, unconditionally, before the write.
TEST(AnaliseDosTextos, FollowsATextAcrossWindowsHelpersRecordsAndFiles)
{
    const QMap<QString, QString> fontes{
        {QStringLiteral("x/modB.h"), QStringLiteral("struct Registro { QString nome; };\n")},
        {QStringLiteral("x/frmB.cpp"), QStringLiteral(R"r(
#include "x/modB.h"
REGISTRA_FORM(frmB);
QString textoDe(QWidget* janela, const char* nome)
{
    auto* c = janela->findChild<QLineEdit*>(QLatin1String(nome));
    return c ? c->text() : QString();
}
Registro frmB::registro() const
{
    Registro r;
    r.nome = txtNome->text();
    return r;
}
void frmB::grava(frmC* d)
{
    Form* f = Forms::load(QStringLiteral("frmD"));
    ExecutaSQL(c1, QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME=") + SqlQuote(d->txtPonto->text()) + QStringLiteral(", EMAIL_ALARMES=")
                   + SqlQuote(textoDe(f, "txtAlarmes")));
    QString linha = txtLixo->text();
    linha = txtLinha->text();
    ExecutaSQL(c1, QStringLiteral("UPDATE CONTROLLERS SET Linha_Tel_Gat=") + SqlQuote(linha));
    const QString lista = txtLista->text();
    const int p = lista.indexOf(u';');
    ExecutaSQL(c1, QStringLiteral("UPDATE CONTROLLERS SET Email_Contato=") + SqlQuote(lista.left(p)));
}
)r")},
        {QStringLiteral("x/modB.cpp"), QStringLiteral(R"r(
#include "x/modB.h"
QStringList valoresDe(const Registro& registro)
{
    return {SqlQuote(registro.nome), QString::number(3)};
}
void insere(const Registro& registro)
{
    const QStringList valores = valoresDe(registro);
    ExecutaSQL(c1, QStringLiteral("INSERT INTO TAREFAS (SUBSTATIONNAME, EVENTO) SELECT ") + valores.join(QStringLiteral(", "))
                   + QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=1"));
    // corte-na-coluna: a label made of stored names
    ExecutaSQL(c1, QStringLiteral("UPDATE TAREFAS SET ")
                   + QStringLiteral("CONTROLLERNAME=") + SqlQuote(QString(registro.nome + QStringLiteral(" - x")).left(100)));
    ExecutaSQL(c1, QStringLiteral("SELECT 1 FROM TAREFAS WHERE EMAIL=") + SqlQuote(registro.nome));
}
)r")}};
    const Textos t = textos::Analisa(fontes);
    QMap<QString, QStringList> achados;
    for (const Destino& d : t.destinos) {
        QStringList o;
        for (const QString& r : d.origens)
            if (!r.startsWith(QStringLiteral("corte:")))
                o << r;
        o.sort();
        achados[d.coluna.toUpper()] << o.join(u' ');
    }
    EXPECT_EQ(achados.value(QStringLiteral("SUBSTATIONNAME")),
              (QStringList{QStringLiteral("caixa:@frmC:txtPonto"), QStringLiteral("caixa:x/frmB.cpp:txtNome")}));
    EXPECT_EQ(achados.value(QStringLiteral("EMAIL_ALARMES")), QStringList{QStringLiteral("caixa:@frmD:txtAlarmes")});
    EXPECT_EQ(achados.value(QStringLiteral("LINHA_TEL_GAT")), QStringList{QStringLiteral("caixa:x/frmB.cpp:txtLinha")});
    EXPECT_EQ(achados.value(QStringLiteral("EMAIL_CONTATO")), QStringList{QStringLiteral("caixa:x/frmB.cpp:txtLista")});
    EXPECT_EQ(achados.value(QStringLiteral("CONTROLLERNAME")), QStringList{QStringLiteral("caixa:x/frmB.cpp:txtNome")});
    EXPECT_FALSE(achados.contains(QStringLiteral("EMAIL")));
    // The split is no cut; the label's cut has its reason, and is of a typed text: it must be shown too.
    ASSERT_EQ(t.cortes.size(), 1);
    const Corte c = t.cortes.cbegin().value();
    EXPECT_EQ(c.motivo, QStringLiteral("a label made of stored names"));
    EXPECT_FALSE(c.mostrado);
    EXPECT_FALSE(julgaCorte(c, t.destinos).isEmpty());
    EXPECT_TRUE(t.soltos.isEmpty());
    EXPECT_EQ(t.incluidoPor.value(QStringLiteral("x/modB.h")), (QStringList{QStringLiteral("x/frmB.cpp"), QStringLiteral("x/modB.cpp")}));
}

TEST_F(RegraTextosInteiros, EveryTextAPersonTypesReachesItsColumnWholeOrIsRefusedFirst)
{
    const Textos& t = textos::DoPrograma();
    // Each window opened once, its boxes as the program builds them.
    QMultiHash<QString, Caixa> porNome;
    QHash<QString, QList<Caixa>> porJanela;
    int janelas = 0;
    paraCadaJanela([&](const QString& nome, const QPointer<Form>& f) {
        if (!f)
            return;
        ++janelas;
        for (QWidget* w : Controles(f))
            if (!w->objectName().isEmpty()) {
                porNome.insert(w->objectName(), caixaDe(nome, w));
                porJanela[nome] << caixaDe(nome, w);
            }
    });
    ASSERT_GT(janelas, 50);
    QStringList falhas, vistos;
    int comparadas = 0, marcadas = 0, cortesNaEscrita = 0;
    // Every column a typed text is written to.
    for (const Destino& d : t.destinos) {
        if (!d.texto)
            continue;
        for (const QString& o : d.origens) {
            const int guarda = d.guardas.value(o, -1);
            if (o.startsWith(QStringLiteral("entrada:"))) {
                const int maximo = t.entradas.value(o).maximo;
                ++comparadas;
                vistos << ondeDestino(d) + QStringLiteral(" <- input box ") + o.mid(8) + QStringLiteral(" takes ")
                              + (maximo < 0 ? QStringLiteral("any length") : QString::number(maximo))
                              + (guarda >= 0 ? QStringLiteral(", checked for ") + QString::number(guarda) : QString());
                if (d.tamanho > 0 && !(guarda >= 0 && guarda <= d.tamanho) && (maximo < 0 || maximo > d.tamanho))
                    falhas << ondeDestino(d) + QStringLiteral(": the input box at ") + o.mid(8) + QStringLiteral(" takes ")
                                  + (maximo < 0 ? QStringLiteral("any length") : QString::number(maximo));
                continue;
            }
            if (!o.startsWith(QStringLiteral("caixa:")))
                continue;
            const QList<Caixa> caixas = caixasDoRotulo(o, t, porNome, porJanela);
            if (caixas.isEmpty()) {
                falhas << ondeDestino(d) + QStringLiteral(": no window has the box ") + o;
                continue;
            }
            for (const Caixa& c : caixas) {
                ++comparadas;
                vistos << ondeDestino(d) + QStringLiteral(" <- ") + descreve(c)
                              + (guarda >= 0 ? QStringLiteral(", checked for ") + QString::number(guarda) : QString());
                const QString falha = julgaCaixa(c, d.tamanho, guarda);
                if (!falha.isEmpty())
                    falhas << ondeDestino(d) + QStringLiteral(": ") + falha;
            }
        }
    }
    // A typed text quoted for a statement whose column the sources do not name: its box names it (Tag).
    for (const textos::Solto& s : t.soltos) {
        for (const QString& o : s.origens) {
            const QList<Caixa> caixas = o.startsWith(QStringLiteral("caixa:")) ? caixasDoRotulo(o, t, porNome, porJanela) : QList<Caixa>();
            bool comTag = !caixas.isEmpty();
            for (const Caixa& c : caixas)
                comTag &= tamanhoDaColuna(c.tag) >= 0;
            vistos << s.arquivo + u':' + QString::number(s.linha) + QStringLiteral(" (") + s.funcao + QStringLiteral(") quotes ") + o
                          + (comTag ? QStringLiteral(", written to its Tag's column")
                                    : s.conferido ? QStringLiteral(", checked for its column's length first") : QString());
            // A column named only at run time: the text is checked against that column's length first.
            if (!comTag && !s.conferido)
                falhas << s.arquivo + u':' + QString::number(s.linha) + QStringLiteral(" (") + s.funcao + QStringLiteral("): ") + o
                              + QStringLiteral(" is quoted for a statement whose column is named neither in the source nor by a Tag: ") + s.codigo;
        }
    }
    // Every box that carries its column as its Tag.
    for (const Caixa& c : std::as_const(porNome)) {
        const int tamanho = c.tag.isEmpty() ? -1 : tamanhoDaColuna(c.tag);
        if (tamanho < 0)
            continue;
        ++marcadas;
        vistos << QStringLiteral("Tag ") + c.tag + QStringLiteral(" [") + QString::number(tamanho) + QStringLiteral("] <- ") + descreve(c);
        const QString falha = julgaCaixa(c, tamanho, -1);
        if (!falha.isEmpty())
            falhas << QStringLiteral("Tag ") + c.tag + QStringLiteral(": ") + falha;
    }
    // Every cut of a text on its way to a write.
    for (const Corte& c : t.cortes) {
        bool naEscrita = false;
        for (int d : c.destinos)
            naEscrita |= t.destinos[d].texto;
        if (!naEscrita)
            continue;
        ++cortesNaEscrita;
        const QString falha = julgaCorte(c, t.destinos);
        vistos << QStringLiteral("cut ") + ondeCorte(c) + (c.motivo.isEmpty() ? QString() : QStringLiteral(" -- ") + c.motivo);
        if (!falha.isEmpty())
            falhas << ondeCorte(c) + QStringLiteral(": ") + falha;
    }
    vistos.sort();
    falhas.removeDuplicates();
    falhas.sort();
    if (diz())
        std::cout << vistos.join(u'\n').toStdString() << std::endl;
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " text(s) that may reach a column cut or too long:\n"
                                  << falhas.join(u'\n').toStdString();
    // The rule saw the program's texts: the record editors', the input boxes', the cuts at writes.
    EXPECT_GT(comparadas, 150);
    EXPECT_GT(marcadas, 40);
    EXPECT_GE(t.entradas.size(), 3);
    EXPECT_GE(cortesNaEscrita, 3);
    EXPECT_GT(t.funcoes, 3000);
}
