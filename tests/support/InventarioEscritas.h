#pragma once
// The inventory of the program's writes, shared by the rules that run over the user's actions.
//
// A place is a function under src/ whose body writes: it sends an INSERT, UPDATE or DELETE (the
// audited execution, the portal queue, a statement run straight on a connection, a prepared bulk
// statement, a record editor's save), runs a stored procedure, or queues a task, a gateway command,
// an occurrence, an e-mail or a current-account movement. The places are drawn from the source
// (`LugaresDeEscrita`), named "<path under src>:<function>". Every place is either reached by an
// action of the table (`AcoesDeEscrita`: the window and the control or trigger a person uses, and the
// places that action reaches) or exempt with its reason (`LugaresIsentos`: the write mechanism itself,
// the program creating its databases, an editor's save that the editors table of
// tests/shell/test_RegravacaoEditores.cpp already tries on two workstations, ...). The check in
// tests/acoes fails on a place in neither and on an entry naming a place that no longer exists.
//
// Each action names what the rules over the table say of it:
//   - `duasEstacoes`: the two-workstation rule (the window open on rows among neighbours, another
//     workstation changes or deletes them, the action runs). Empty: the rule's table
//     (tests/acoes/test_AcoesDuasEstacoes.cpp) holds a case under the action's id. Otherwise the
//     reason the action has no such case.
//   - `quedas`: the kill-point rule over the same actions (a kill before each write, then a restart);
//     its own test gives it its meaning.
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct AcaoEscrita {
    QString id;           // stable name of the action ("producao.entregar")
    QString janela;       // the window a person acts in
    QString controle;     // the control, menu entry, double-click or timer that runs it
    QStringList lugares;  // the places it reaches, "<path under src>:<function>"
    QString duasEstacoes; // empty: a case in the two-workstation rule; else why it has none
    QString quedas;       // the kill-point rule's word on it
};

// The table of actions that write.
const QList<AcaoEscrita>& AcoesDeEscrita();
// The places exempt from the table, each with its reason.
const QMap<QString, QString>& LugaresIsentos();

// The src/ folder of this source tree.
QString RaizFontes();
// The places of a source tree, as drawn from its .cpp files, sorted.
QStringList LugaresDeEscrita(const QString& raiz);
// The places of one source text ("caminho" as the place names it).
QStringList LugaresDoTexto(const QString& caminho, const QString& texto);
// The functions of a source tree, named as places are, whose body holds a call `chamada` matches
// (the places of another kind of call than a write: an export), sorted.
QStringList LugaresQueChamam(const QString& raiz, const QRegularExpression& chamada);
// The writes of a source text that stand in no function the inventory can name ("caminho:line: text").
QStringList EscritasSemLugar(const QString& caminho, const QString& texto);

// The openers of windows: each function under src/ that names a window (a form's name, what the form
// registry or the record editors' dispatcher is handed) and hands it something besides opening it: a
// call of its Recebe*/Define* members (straight, by name, or through a helper), a property, a member
// set straight, a box's text. `janelas`: the names as the source writes them; `entrega`: "RecebeX",
// "DefineX", "property X", "member X", "box txtX", sorted. A literal "frm..." counts as a window where
// it is one of `formularios` (the registered forms; others are frames); a window's own members and
// constructor are no openers.
struct Abridor {
    QString lugar;
    QStringList janelas;
    QStringList entrega;
    QString corpo; // the opener's body as written (comments and literals kept)
};
QList<Abridor> AbridoresDoTexto(const QString& caminho, const QString& texto, const QStringList& formularios);
QList<Abridor> AbridoresDeJanelas(const QString& raiz, const QStringList& formularios);

// The keys an opener hands that the opened window writes from, drawn from the sources under `raiz`:
// each hand-over of `a` (a call of the window's member, a property, a member set straight) that gives
// the window a whole number other than a literal, which the window keeps in a member, and which one of
// the window's functions that write names (a function writes when its body holds a write of the
// inventory or calls, by name, a function under src/ that writes). A box's text is the user's input
// from then on; a literal ("0": no company) names no row. Each entry as the hand-over is named in `a`
// ("RecebeIdEmpresa"), sorted.
// `onde`: for each entry, the window's function that writes it ("frmContatos::aplicaRegraPrincipal").
QStringList ChavesEscritas(const Abridor& a, const QString& raiz, QMap<QString, QString>* onde = nullptr);

// The commands to a gateway that a window queues from a key an opener hands (a command call, WrRegs,
// EnviaRegistros, SalvaComandoGW or EnviaComandoSMS, naming the member the key is kept in), outside the
// callback the window hands to GravaProgramacaoEntregue, the one way that reads the gateway back in the
// commands' transaction (a local lambda that queues counts where it is called): a command queued straight
// goes to whatever device holds that serial number now. Each "<hand-over>: <Class>::<function> (<member>)",
// sorted.
QStringList ComandosSemConferencia(const Abridor& a, const QString& raiz);

// The values beyond a key that an opener hands a window and the window decides by what it writes or
// sends (a version that picks a register, a type or mode that picks a statement): each hand-over of `a`
// (a member call, a property, a member set straight) giving the window a whole number or a flag other
// than a literal, which the window compares with a code (a number other than 0 and -1, or a named
// constant), switches on or, a flag, tests: in the function that receives it, in any function of the
// window once kept in a member, or handed on by the window to another window that does (up to three
// windows deep). A key (compared with 0 only, or named in a statement) is `ChavesEscritas`' business.
struct ValorQueDecide {
    QString entrega;     // the hand-over: "SetParam", "property ControllerVersion"
    QString valor;       // the argument as the opener writes it: "versao"
    QString onde;        // where the windows decide by it: "frmProgUpload::SetParam (Versao), ..."
    bool comCondicao = false; // the opener hands it with its condition: its body calls EntregaValor, or
                              // a function that calls it, naming what the argument is made of (a local
                              // followed to its initial value); a value the opener's own window was
                              // handed, passed on with `this` (RepassaValor)
};
// `abridores`: every opener of the sources (AbridoresDeJanelas), for the values handed on.
QList<ValorQueDecide> ValoresQueDecidem(const Abridor& a, const QList<Abridor>& abridores, const QString& raiz);

// The places that add a row for a key an opener handed: each function of an opened window that writes,
// names the member a handed key is kept in (ChavesEscritas), and holds an INSERT in its own text or in
// a function it calls; "<path under src>:<Class>::<function>", sorted.
QStringList InsercoesPorChave(const QString& raiz, const QStringList& formularios);

// The actions whose writes a kill can split, drawn from the source. A function's writes fall in
// units that commit apart: each transaction it opens (db::Transaction, a GravaComPortal call, a call
// of a function that runs the callback it is handed inside its own transaction), each write made
// outside any transaction, and the portal's share sent once an action's business transaction
// committed (PortalDaAcao::envia, EnviaDevidoPortal). The calls are followed into the program's own
// functions (a callee's units fall into the caller's transaction when it runs inside one), branches
// (if/else, switch cases, the two sides of ?:) and an early return end a path, and a local lambda
// counts where it is called. An action is split when one path through one of its functions - its
// places, and the handlers of its control in its windows that reach them, each but one run inside a
// transaction everywhere it is called or reached from another of them - holds two units or more.
struct Divisao {
    QString lugar;         // the function whose path holds them, "<path under src>:<function>"
    QStringList unidades;  // what each unit is, in order (the first few)
};
// For each action of `acoes` that a kill can split (its id), where.
QMap<QString, Divisao> AcoesQueUmaQuedaDivide(const QMap<QString, QString>& fontes, const QList<AcaoEscrita>& acoes);
// The source files of a tree (.cpp and .h), by their path under it.
QMap<QString, QString> FontesDe(const QString& raiz);
