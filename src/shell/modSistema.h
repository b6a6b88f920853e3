#pragma once
// The installation's row of QVR_GESTRIX (configuration mask, business options, offers folder,
// notification lists, the version the database expects, the download address) and the program's
// own version.
#include <QString>
#include <QUrl>

// The running program's version, major * 100 + minor (1500 is version 15.00), from the project's
// version at build time.
inline constexpr long kVersaoMaior = GESTRIX_VERSAO_MAIOR;
inline constexpr long kVersaoMenor = GESTRIX_VERSAO_MENOR;
static_assert(kVersaoMenor >= 0 && kVersaoMenor < 100, "the minor version must fit two digits");
inline constexpr long kVersaoPrograma = kVersaoMaior * 100 + kVersaoMenor;

// Where a new version is downloaded when the installation row names no address.
inline constexpr const char* kURLDownloadPadrao = "https://download.qvrgestrix.example/";

// Reads the row whose CHAVE_ACESSO is the key: the four out-arguments (start values False, -1, 0
// and "" when there is no row) and the five recipient-list globals (unchanged when there is no
// row). A failure, such as a column without a value where a value is needed, is logged and ends the
// reading; what was read before it stays. `consultou` (when given) is false when the row could not be
// read at all: the start values are then no answer of the installation's.
void BuscaDadosSistema(const QString& chaveAcesso, bool& usaPasseVip, long& configuracao, long& idSistema,
                       QString& pathOfertas, bool* consultou);
// Whether the installation sends its sales orders to the ERP (USA_ERPBAAN; no value is False). A read
// that failed answers False with `consultou` false.
bool UsaBaaN(const QString& chaveAcesso, bool* consultou);
// VERSAO_GESTRIX of the row of lngCodigoDonoSessao; 0 without a row, a value or on failure (then
// `consultou` false).
long BuscaVersaoGestrix(bool* consultou);
// URLDownload of the row of lngCodigoDonoSessao; "" without a row or on failure (then `consultou`
// false).
QString BuscaURLDownload(bool* consultou);

// The address AbreURLDownload hands to the browser: the installation's address as stored (blanks and
// accents included, encoded for the browser), or the default when it has none. Only http and https
// addresses are opened: any other gives an empty QUrl (logged). `armazenado` receives the address read.
// An address that could not be read gives an empty QUrl and `consultou` false.
QUrl EnderecoDownload(QString* armazenado, bool* consultou);
// Opens the download address in the desktop's browser, then the program's folder in the file
// manager, so the user can replace the program. An address refused or not read is told to the user
// (the program ends after this); a failure of the desktop's opener is ignored. Nothing is started
// while the message layer is scripted (tests).
void AbreURLDownload();
