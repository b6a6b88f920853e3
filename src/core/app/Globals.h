#pragma once
// State shared by the whole program. There is one user-interface thread, so plain globals are safe;
// they live here, in one place, so every screen reads the same values.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Connections (opened by the shell; cnWeb is empty while the portal is absent).
extern db::ConnectionPtr cnLocal;
extern db::ConnectionPtr cnWeb;
extern bool bolConectadoLocal;
extern bool bolConectadoWeb;
extern int intTipoBanco;            // SQL dialect (TipoBanco): 2 = SQL Server for the whole run
extern QString strConexaoLocal;
extern QString strConexaoWeb;

// Login state.
extern long lngIDUsuario;           // 0 while nobody is logged in
extern QString strNomeUsuario;
extern QString strEmailUsuario;
extern long lngDireitosUsuario;     // rights mask (65535: all rights)
extern long lngConfiguracao;        // configuration mask, -1 without installation row
extern long lngCodigoDonoSessao;    // owner code of the session
extern bool bolModoDiscreto;
extern QString strPathOfertas;
extern bool bolERPBaaN;
extern bool bolUsaPasseVip;

// Application state.
extern bool bolCancelaBusca;        // raised by the wait box's "Sair" button
extern long lngContextoTela;        // screen context read by the record-editor dispatcher
extern long lngTempoOcioso;         // idle seconds counted by the main window's timer
extern long lngVersaoPrograma;      // major * 100 + minor
extern long lngVersaoBanco;
extern long lngVersaoWeb;
extern bool bolSairPrograma;
extern QString strArquivoINI;       // path of KPZ.ini
extern QString strSelect;           // "SELECT "
extern QString strInsertInto;       // "INSERT INTO "
extern bool bolCacheProdutos;
extern bool bolCacheEmpresas;
// Buttons of the company editor that its opener enables: every screen that opens the editor from a
// company row sets them true, the new-company action sets them false.
extern bool bolHabContratos;
extern bool bolHabContas;
extern bool bolHabOrdemProducao;
extern bool bolHabImpressao;
extern bool bolHabReservado; // kept with the others; no button reads it
extern QDateTime dtaRescisaoAberta; // 2030-01-01

// Recipient lists of the installation's notification e-mails (its row in QVR_GESTRIX).
extern QString strEmailGerencia;
extern QString strEmailCoordProd;
extern QString strEmailEntregaOP;
extern QVariant varEmailContratoLib; // null when the row has no list
extern QString strEmailFatBaaN;

// The program folder: where KPZ.ini, the Log folder, CSV exports and spreadsheets live. It is the
// executable's folder unless a test (or the start-up) points it elsewhere.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// The executable's file name without extension (names the daily log file and the window positions'
// settings): the running file's, unless a test (or the start-up) names it as another installation
// names its file.
QString ExecutableName();
void SetExecutableName(const QString& name);
// Whether the running file is the system's own program, "QVR_Gestrix" (any letter case: the file system
// decides it, not the user). Some screens fill or offer more there than in a program built from the same
// code under another name.
[[nodiscard]] bool ExecutavelDoSistema();
