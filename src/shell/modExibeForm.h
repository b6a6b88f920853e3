#pragma once
// The launcher through which windows are shown (it counts as user activity for the idle counter),
// and the SQL keyword texts that the statement builders of several screens share.
class QDialog;

// Shows the window modal when `modal` is true (returning when it has closed), otherwise modeless
// (returning at once). Resets the idle count lngTempoOcioso. A window that cannot be shown is simply
// not shown: the caller goes on.
void ExibeForm(QDialog& form, bool modal);

// strSelect = "SELECT ", strInsertInto = "INSERT INTO ". Called once at start-up.
void CarregaComandosSQL();
