#pragma once
// Runs of one case of the rules over the program's actions and saves, each on its own copy of the
// databases the case seeded, and the two rules drawn from the data that compare them:
//
//   - a window open while another workstation changes a row it read (MudancaNaJanelaAberta): for
//     every row the program's reads see, each column given another valid value of its type, and the
//     row deleted; run A opens the window, the change is made at the case's moment (`outra`), the user
//     acts; run B makes the change first, then opens the window and acts with the same input. A passes
//     when it refused and told (a box the undisturbed run did not show, none telling success) with
//     nothing written after the change, or when A and B end with the same databases and files;
//     where B's driver could not take the same input, only the refusal passes; where the row deleted is
//     one the action works on, the refusal, or A telling of it as B tells (the same boxes, one of them
//     new, none telling success) and ending as B.
//   - a read that fails (LeituraRecusada): every distinct read the undisturbed run sent, refused in
//     a run of its own as a server refuses it; the run passes when it refused and told with nothing
//     written and no file left, or ended exactly as the undisturbed run (for a window's case, with the
//     same boxes and the windows showing the same values).
//
// A case is seeded once; every run starts from a copy of those files (so the keys generated are the
// same in every run), with the program's state as the case's seeding sets it (its `semeia` runs again
// on scratch databases whose files are then replaced by the copy). What a run ends with: every table
// of every database (the audit table left out), the files it wrote in the program folder (contents,
// not names: names carry the clock) and the message boxes shown; stamps of the run's own clock are
// masked. The program's statements are recorded through the statement observer, each with its
// database and whether it went before the case's moment (the window's load) or after it (the action).
#include "Mundo.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>
#include <functional>
#include <ostream>
#include <memory>

namespace regra {

// One case as the rules run it.
struct CasoDaRegra {
    QString nome; // for the messages: "<file>: <action id>"
    // The session and the rows, among neighbours, on fresh databases; run again before every run (its
    // rows then replaced by the first seeding's files), so that what it sets in the program's state holds.
    std::function<void(acoes::Mundo&)> semeia;
    // The window opened as the program opens it, `outra` run at the moment another workstation may act,
    // then the user's input.
    std::function<void(acoes::Mundo&, const std::function<void()>& outra)> age;
    // A window's case: what the windows in sight show at its moment (ValoresMostrados.h), and whether
    // one is marked as not read whole, are part of what a run ends with.
    bool janela = false;
    // The case's moment comes after the window made rows of its own (a VIP pass stored before the
    // delivery dialog opens), which a window opened after a change would make otherwise: the
    // stale-window rule tries only those rows (LinhasFeitasEDesfeitas). Empty: every row the reads see.
    // Otherwise the reason.
    QString soAsFeitas;
};
// A case is named by its name in a test's messages.
inline void PrintTo(const CasoDaRegra& caso, std::ostream* os) { *os << caso.nome.toStdString(); }

// The rows of one table of one database file: its columns and each row by its rowid, as text.
struct Tabela {
    QStringList colunas;
    QStringList tipos; // declared types
    int identidade = -1; // the column of the table's identity key (-1: none)
    QMap<qint64, QStringList> linhas;
};
// Every table of the databases, by "<file>.<table>" ("business.db.QVR_CONTRATOS").
using Foto = QMap<QString, Tabela>;

// The run's own clock: values it wrote from it are stamps, masked in what the run ends with. A stamp is
// a date and time whose time of day lies within the run, or (the clock moved by whole hours or days,
// within a year) whose minutes and seconds do, midnight aside. Midnight is also what a date stored
// without its time holds: a stamp of 00:00 is the clock's only on the day the run began or the next.
struct Relogio {
    QTime de, ate; // time of day at which the run began and ended
    QDate dia;     // the day it began on
    QString mascara(const QString& texto) const;
};

// The tables of the database files of `pasta` (every *.db file), read straight from the files.
Foto FotoDe(const QString& pasta, const Relogio* relogio = nullptr);
// The rows that differ between two readings, each as "<file>.<table> #<rowid>".
QStringList LinhasDiferentes(const Foto& antes, const Foto& depois);
// The differences, in words ("" when none).
QString Diferencas(const Foto& antes, const Foto& depois);
// The lines one list has and the other has not ("- " and "+ " before them; "" when the same).
QString DiferencaDeLinhas(const QStringList& antes, const QStringList& depois);

// A statement the program sent: its database file, its text, and whether it went after the moment.
struct Comando {
    QString arquivo;
    QString texto;
    bool depois = false;
    bool emTransacao = false; // sent while a transaction of the program was open
    int indice = -1;          // its place among the program's statements of the run, from 0
};

// One change another workstation makes: a column of a row given another value, or the row deleted.
struct Mudanca {
    QString arquivo; // "business.db"
    QString tabela;
    qint64 rowid = 0;
    QString chave;   // the row's key, in words ("ID_CONTRATO=12")
    QString coluna;  // empty: the row deleted
    QVariant antes, depois;
    QString descreve() const;
};

// What one run changes in the world of the case.
struct Perturbacao {
    QList<Mudanca> mudancas;
    bool naHora = false; // made at the case's moment (run A); else before the window opens (run B)
    // A read refused (its database file and its text).
    QString arquivoRecusado, leituraRecusada;
    // >= 0: the changes made in the middle of the action's run instead, just before the program sends its
    // statement of that index (`Comando::indice`), where no transaction of it is open.
    int noComando = -1;
};

struct Rodada {
    Foto inicio;   // the databases when the window was about to open (after a change made first)
    Foto naHora;   // when the other workstation acted (after its change)
    Foto antesDaMudanca; // just before that change, when it was made once the run had begun (else empty)
    Foto fim;
    QStringList arquivos; // the files the run wrote in the program folder, masked contents, sorted
    QStringList nomesDosArquivos; // their names, for the messages
    bool arquivosNovos = false;
    QStringList caixas;   // the message boxes shown (the program folder's path in them as "<pasta>")
    QStringList mostrados; // a window's case: what the windows in sight showed at its moment
    bool marcada = false;  // and whether one was marked as not read whole
    bool agiu = false;    // the case reached its moment
    QStringList falhas;   // what the driver could not do (its own failures, caught)
    bool falhaFatal = false;
    QString excecao;      // an exception that left the action
    QList<Comando> comandos;
    int enviadosRecusados = 0, recusas = 0;
    bool recusouAntesDaHora = false;
    // Where the changes were to be made in the middle of the run (`Perturbacao::noComando`): whether
    // they were (the engine lets no writer in while a read of the program is still open there).
    bool mudouNoComando = false;
    // A recorded run: what the loaded windows held in their properties (the values a dialog hands back
    // to its opener, an editor's mode) when the action sent its first write after the moment,
    // "<form>.<property>" -> value; when it wrote nothing after it, what they held at the moment; empty
    // when it never reached the moment.
    QMap<QString, QString> escolhas;
};
// The databases at the other workstation's moment of run `r`, less what the run itself had written
// before that change and took back by its end, as they were when it began (a number it reserved, given
// back as it refused): taking back its own work is no write. A row the other workstation changed is
// never taken as the run's own.
Foto NaHoraSemODesfeito(const Rodada& r);

// The files of one case's first seeding, and what it named.
class Semente {
public:
    explicit Semente(const CasoDaRegra& caso);
    QString pasta() const { return m_pasta.path(); }
    const QMap<QString, long>& ids() const { return m_ids; }
    const Foto& foto() const { return m_foto; }
    // Returns once the clock has left the second the seeding ended in, when the seed holds a value that
    // the clock of that second could have written; at once otherwise.
    void esperaOutroSegundo() const;

private:
    QTemporaryDir m_pasta;
    QMap<QString, long> m_ids;
    Foto m_foto;
    qint64 m_segundo = 0; // the second (since the epoch) the seeding ended in; 0: its runs need not wait
};

// One run of the case over a copy of the seed. `grava`: the program's statements recorded. `captura`:
// the driver's failures caught (a disturbed run, whose driver may not find what it looks for); the
// failures of the rules every test keeps (one result per connection, no box inside a transaction, the
// timers' loop) are never caught.
Rodada Roda(const CasoDaRegra& caso, const Semente& semente, const Perturbacao& p = {}, bool grava = false, bool captura = true);

// The distinct reads of a run, in the order first sent; with `procedimentos`, the calls of stored
// procedures ("EXEC ...") too.
QList<Comando> LeiturasDistintas(const Rodada& r, bool procedimentos = false);

// What the undisturbed run of a case is: run twice, it must end the same (the rules compare runs).
// Fails the test, naming what differs, when it does not; its recorded run otherwise.
struct Referencia {
    std::unique_ptr<Semente> semente;
    Rodada rodada;
    // The reads the second undisturbed run sent too ("<file>\n<text>"): a value the program reads once
    // per run (a cache filled at its first call) is sent by the first run of the process only.
    QSet<QString> leiturasDeNovo;
    bool valida = false;
};
Referencia RodaReferencia(const CasoDaRegra& caso);
// The same from a seed already made (a probe's; none: seeded here).
Referencia RodaReferencia(const CasoDaRegra& caso, std::unique_ptr<Semente> semente);
// One undisturbed run, recorded, of a case seeded for it: what a dimension of the rules looks at to
// decide whether the case is worth its rule there (its reads, whether it acts and writes).
struct Sonda {
    std::unique_ptr<Semente> semente;
    Rodada rodada;
    bool age = false;      // it reached the moment, with no exception and no fatal failure of its driver
    bool escreve = false;  // it wrote a row or a file after the moment
    QStringList leituras;  // its distinct reads ("<file>\n<text>"), in order
};
// `semente`: the seed of another variant whose databases this one's seeding leaves the same (a login
// that only changes the session), run on instead of seeding again; the probe then keeps no seed.
Sonda Sondar(const CasoDaRegra& caso, const Semente* semente = nullptr);

// The rules' runs are shared out between ctest entries by their cost (tests/CMakeLists.txt): an entry
// given GX_REGRA_PARTE="k/n" tries, of the case it runs, only the units whose name falls to part k of
// n (a row's changes, a read refused, a link tried); the case's undisturbed runs, which every unit
// compares against, run in every part. Every unit falls to exactly one part. Without it, every unit.
// `ramo`: the branches of one unit (0, 1, 2, ...) fall to consecutive parts, so that they share out
// evenly.
bool NestaParte(const QString& unidade, int ramo = 0);
// Whether the unit (its branch) falls to part k of n (0 <= k < n), as NestaParte decides in an entry
// of that part.
bool NaParte(const QString& unidade, int k, int n, int ramo = 0);
// The part of an entry ("k/n") read as a number pair; false when it is no part (k outside [0, n)).
bool LeParte(const QByteArray& texto, int* k, int* n);
// A test whose variants of a case (the case under another login, role or stored id) each have undisturbed
// runs of their own shares its parts out by variant: each variant falls to some of the entry's parts,
// those alone make its undisturbed runs, and its units are shared out among them. The parts of each
// variant, by the variants' costs (the runs each made): a variant falls to as many parts as it takes
// for each to hold at most half a part's share of it; the parts come out even. With one part, every variant has it.
QList<QList<int>> PartesDasVariantes(const QList<qint64>& custos, int n);
// The same for the variants (their names) of the test running, in this entry's parts, by the costs
// last noted in the file GX_REGRA_CUSTOS_VARIANTES names ("<runs>\t<suite>.<test>\t<variant>" lines,
// scripts/custos-das-regras.sh); while it does not name one of them, every variant falls to every part.
QList<QList<int>> PartesDasVariantesDaEntrada(const QStringList& variantes);
// Whether the unit (its branch) falls to entry part k when the units are shared out among `partes`.
bool NaParteEntre(const QString& unidade, int k, const QList<int>& partes, int ramo = 0);
// While alive, NestaParte shares the units out among `partes` (a variant's), as NaParteEntre does.
class NasPartes {
public:
    explicit NasPartes(const QList<int>& partes);
    ~NasPartes();
    NasPartes(const NasPartes&) = delete;
    NasPartes& operator=(const NasPartes&) = delete;
    // Whether this entry's part is one of them: else the variant is none of its business.
    bool nestaEntrada() const;

private:
    const QList<int>* m_antes;
    QList<int> m_partes;
};
// While alive, every unit falls to the first part: a case whose failures are listed open tells whether
// each still fails only where all of its units were tried in one process.
class CasoInteiro {
public:
    explicit CasoInteiro(bool inteiro);
    ~CasoInteiro();
    CasoInteiro(const CasoInteiro&) = delete;
    CasoInteiro& operator=(const CasoInteiro&) = delete;

private:
    bool m_antes;
};

// A failure of a rule, for the list of known open ones: the case, where ("TABELA.COLUNA", "TABELA
// (row deleted)", or the read's text) and what happened.
struct Falha {
    QString caso, onde, texto;
};

// The stale-window rule over one case: the failures found. `deixadas`: the changes it does not draw,
// by "TABLE.COLUMN" (or "TABLE (row deleted)"), each with the reason.
// `soDe`: the reads ("<file>\n<text>") the changes are drawn from (a variant whose other reads its case
// already tried), less the changes the other reads see but those of the columns of `sempre` ("TABLE.COLUMN",
// upper case); empty: every read of the run.
QList<Falha> MudancaNaJanelaAberta(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas = {},
                                   const QSet<QString>& soDe = {}, const QSet<QString>& sempre = {});
// The moments in the middle of an action's run at which another workstation may act: the boundary
// after each block of reads the action sends outside any transaction (after the case's moment), before
// it writes or opens a transaction; the same ones on every run of the case. `indice`: the statement
// the changes go before; `leituras`: the action's reads outside transactions up to there.
struct Momento {
    int indice = -1;
    QString depoisDe; // the read before the boundary, for the messages
    QList<Comando> leituras;
};
QList<Momento> MomentosDaAcao(const Rodada& r);
// The stale-window rule at those moments: every change some read of the action up to a moment sees,
// made there (run A) against the window opened after it (run B); what passes is as for the window.
QList<Falha> MudancaNoMeioDaAcao(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas = {});
// The id columns a run's writes store as 0 or NULL ("TABLE.COLUMN", upper case -> "0" or "NULL"): a
// value of an INSERT or a SET of an UPDATE, in a column whose name begins or ends with ID.
QMap<QString, QString> IdsGuardadosZeroOuNulo(const QList<Comando>& comandos);
// The failed-read rule over one case: the failures found, and the reads it left out with the reason.
// For a window's case the undisturbed end includes its boxes and what its windows showed; a window
// tells in a box or in its own words (a label saying what could not be read); a run that told, or whose
// window is marked as not read whole (its writes refuse), passes when it wrote and exported nothing, or
// exactly what the undisturbed run did, and showed no row of a list the undisturbed run did not show.
QList<Falha> LeituraRecusada(const CasoDaRegra& caso, const Referencia& ref, const QMap<QString, QString>& deixadas);

// The columns the statements of a run find their rows by (a name its WHERE, ON or HAVING clauses
// write, upper case, whatever table holds it): what a variant of the world keeps as seeded, so that
// the run still reaches the rows it changes.
QSet<QString> ColunasDeBusca(const QList<Comando>& comandos);
// A window opened over stored Nulls (run `f`) against its undisturbed run `u` (the same seeding with
// the values): it reads them as answers (it reaches its moment, tells no failed read, marks nothing,
// writes no row the undisturbed run did not), or it refuses: tells (a box, or its own words in the
// window) or marks itself as not read whole, and writes and exports nothing. "" when it does either;
// else what it did, in words.
QString NulosNaJanela(const Rodada& u, const Rodada& f);

// The changes drawn for a case: for every row some read of `leituras` sees, each column (but the
// identity key and the columns not relied on) with another value, and the row deleted; grouped by row.
struct LinhaVista {
    QString arquivo, tabela, chave;
    qint64 rowid = 0;
    QList<Mudanca> colunas;
    bool exclusaoVista = false;
    Mudanca exclusao;
};
QList<LinhaVista> MudancasVistas(const Semente& semente, const QList<Comando>& leituras);
// The rows a run made itself before the moment (a window's own row: a contract it stored to serve the
// action) and took away again by its end: each column with another value, and the row deleted. The
// stale-window rule makes these at the moment: a run that then deletes the row as the window made it,
// another workstation's change with it, fails; refused and told, or (the row deleted) ending as the
// undisturbed run, passes.
QList<LinhaVista> LinhasFeitasEDesfeitas(const Rodada& r);

} // namespace regra
