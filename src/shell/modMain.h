#pragma once
// Start-up and end of the program. Main runs once per process, before any window is visible: one copy
// only, the INI file (written with the embedded databases on the very first run), the business
// database, the installation row and version, the portal, the service types, and finally the main
// window shown modeless. Every other way out of Main ends the program.
#include <QDate>
#include <QString>

void Main();

// What the start reads from the business database once it is open, in order: the installation's row
// (configuration, owner, offers folder, e-mail lists; a missing row ends the program), its ERP use,
// the database's version (an older one is raised to the program's), the portal when the installation
// has it, the service types. Main calls it at the start (`inicio`: a portal whose last opening failed is
// tried again only if the person asks); the main window again when "Bancos de Dados" pointed the
// program at other databases. A read that could not be made ends the program, naming it, and so does
// a failure: false then.
bool LeDadosDoBanco(bool inicio);

// Whether the program has taken its ending path (the main loop is told to stop when it runs).
bool ProgramaEncerrado();
// The ending path: from here on every failure is ignored; the portal connection is closed and
// released, then the business connection; the program ends, whatever window is still open.
void EncerraPrograma();
// A connection that could not be reopened ends the program; while other windows are open (an editor
// may hold unsaved input) the person is told first and each window closes with its own questions.
// A window that stays open (the person kept its input) keeps the program running: false then.
bool EncerraAposFalhaConexao();

// The program runs once per process; tests run Main several times and start each one afresh.
void ReiniciaEstadoPrograma();

// The lock file that keeps a second copy of this program (same user, same program folder) from
// running: in the user's runtime folder, so another user's copy is never refused.
QString CaminhoTravaInstancia();

// An exclusive advisory lock on a file (created owner-only when missing). The kernel releases it when
// the holder ends, however it ends, so a killed copy leaves nothing that blocks the next start.
class TravaExclusiva {
public:
    explicit TravaExclusiva(const QString& caminho);
    ~TravaExclusiva();
    TravaExclusiva(const TravaExclusiva&) = delete;
    TravaExclusiva& operator=(const TravaExclusiva&) = delete;
    // False when another holder has it (or the file cannot be opened).
    bool obtida() const { return m_obtida; }
    // One more try, without waiting, while another holder has it: true once this one holds it.
    bool tentaDeNovo();
    // The lock cannot be had here at all (the file cannot be opened or created, or its file system
    // takes no locks): waiting for it is pointless.
    bool impossivel() const { return m_impossivel; }

private:
    int m_fd = -1;
    bool m_obtida = false;
    bool m_impossivel = false;
};

// Last month's spreadsheet exports: "XLS_" + year and month of today minus one month + "*.xls".
QString PadraoPlanilhasMesAnterior(const QDate& hoje);
// Deletes them from the program folder. Throws std::runtime_error when a file cannot be deleted.
void ApagaPlanilhasMesAnterior(const QDate& hoje);
// The offers folder as the program uses it: blank gives "P:\", trimmed, ending with "\".
QString NormalizaPathOfertas(const QString& pasta);
