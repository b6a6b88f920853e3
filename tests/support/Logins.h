#pragma once
// The kinds of login whose reads differ, and the roles a company plays in a contract row: what the
// rules over the program's windows and actions run each case under, besides the one login of
// `sessaoDosCasos` (the head office's administrator).
//
// A kind is what the program's session holds once a user of that kind logged in: the owner code of
// the session (1 the head office; 2 and 3 the partners whose franchise the portal combos choose, 3
// fixed there; above 2 the lists show only the franchise's own rows), the rights mask (the whole mask
// 65535 is not "each right"), the installation's configuration bits, whether the user passes the
// management test, and the KPZ.ini settings that name users. The kinds are drawn from the source: the
// check `ComparacoesSemOsDoisLados` finds every comparison of those globals in src/ that no pair of
// kinds takes both ways, and `ChavesIniSemTipo` every KPZ.ini key of the user section the kinds do not
// account for.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace logins {

struct TipoLogin {
    QString nome;      // "matriz", "franquia", ...
    QString descricao; // in words, for the messages
    long dono = 1;     // lngCodigoDonoSessao
    long direitos = 65535;
    long configuracao = 0;
    bool gerencia = true;     // passes the management test wherever the case's seeding made the user pass it
    bool nomeadoNoIni = false; // KPZ.ini names this user in every setting that names users
};

// Every kind; the first is the cases' own (the head office's administrator).
const QList<TipoLogin>& TiposDeLogin();
// The kind of that name (the first kind when there is none, with a test failure).
const TipoLogin& TipoDeLogin(const QString& nome);

// Puts the program's session in that kind, as a user of that kind leaves it once logged in (the
// globals, and KPZ.ini in the program folder where the kind's settings name users). For "matriz" it is
// exactly `sessaoDosCasos`.
void EntraComo(const TipoLogin& tipo);
inline void EntraComo(const QString& nome) { EntraComo(TipoDeLogin(nome)); }
// What a case's seeding set that the kind takes back (the management lists the seeding filled: a kind
// outside the management finds there only an address whose tail is its own), run after the seeding.
void DepoisDaSemeadura(const TipoLogin& tipo);
// The rows the seeding stored, moved into what the kind's owner code reaches: every owner column
// (`ColunasDeDono`) holding the head office's (Null, 0, 1 or 2) given the kind's code, and the kind's
// franchise row in the portal, named to sort first ("Alfa Franquia 7"), beside the head office's
// ("Sede", code 2). Rows of another franchise stay where they are. Nothing for the head office.
void AdotaLinhas(const TipoLogin& tipo, db::Connection& negocio, db::Connection& portal);

// The columns that say which franchise owns a row ("TABLE.COLUMN"), drawn from the schema: the owner
// code the lists of a franchise's login filter on.
QStringList ColunasDeDono();

// A role a company plays in a contract row: its column of QVR_CONTRATOS.
struct PapelEmpresa {
    QString nome;   // "contratante", "instalação", ...
    QString coluna; // "IDEMPRESA_CONT"
};
// Every role, drawn from the schema (every IDEMPRESA_* column of QVR_CONTRATOS); a column the schema
// has and no role names fails the test that reads them.
const QList<PapelEmpresa>& PapeisDeEmpresa();
// The IDEMPRESA_* columns of QVR_CONTRATOS as the schema declares them.
QStringList ColunasDeEmpresaDoContrato();

// The comparisons of the login's globals in a source tree that no two kinds take both ways
// ("<path>:<line>: <text>"): an owner code, a rights mask or bit, a configuration bit.
QStringList ComparacoesSemOsDoisLados(const QString& raiz);
// The KPZ.ini keys of the user section that the source reads and the kinds do not account for
// (neither set by the kind that names users nor named here as naming none, with the reason).
QStringList ChavesIniSemTipo(const QString& raiz);
// The keys of the user section that name no user, each with the reason.
const QMap<QString, QString>& ChavesIniQueNaoNomeiamUsuarios();

} // namespace logins
