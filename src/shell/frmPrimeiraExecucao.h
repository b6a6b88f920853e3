#pragma once
// The first run of a workstation that has no KPZ.ini: the program creates its embedded business and
// portal databases in the folder "Dados" of the program folder, the installation row of QVR_GESTRIX
// (this program's version, configuration 0, a new access key) with the reference rows of a new
// database (GravaDadosIniciais) and, when the database has no
// administrator yet, the first administrator (all rights) with the name and password the person
// chooses here. Nothing ships a built-in password. KPZ.ini, pointing at those databases and holding
// the access key, is written last, so an interrupted first run starts again next time.
#include "core/forms/Form.h"

#include <QString>

class QLineEdit;
class QPushButton;

class frmPrimeiraExecucao : public Form {
    Q_OBJECT
public:
    frmPrimeiraExecucao();

    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QLineEdit* txtConfirmaSenha;
    QPushButton* cmdOK;
    QPushButton* cmdCancelar;

    // True after "OK" with a valid name and two equal passwords; the creation then ran and
    // ResultadoOK tells whether it worked.
    bool Confirmou = false;
    bool ResultadoOK = false;

private:
    void cmdOK_Click();
};

// The installation written by the first run (the access key it chose) or "" on failure, with a
// message for the person in `erro`. `usuario` / `senha` are used only when the database has no
// active administrator yet (pass them empty to ask whether one is needed: see PrecisaAdministrador).
QString CriaInstalacaoInicial(const QString& usuario, const QString& senha, QString* erro);
// Whether the embedded business database (created when missing) lacks an active user with all rights.
bool PrecisaAdministrador();
// Runs the first run: asks for the administrator when needed (the dialog), creates everything and
// writes KPZ.ini. One program at a time does it in a program folder (two workstations installed
// together): the others wait (the wait box, whose "Sair" gives up) and then find KPZ.ini written and
// open what the first made. False when the person cancelled or the creation failed (already told).
bool PrimeiraExecucao();
// The lock file, in the program folder, that the first run holds from its question to KPZ.ini.
QString CaminhoTravaPrimeiraExecucao();
