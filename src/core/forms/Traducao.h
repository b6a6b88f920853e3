#pragma once
// The program speaks Brazilian Portuguese whatever the machine's language: Qt's own texts (standard
// buttons of message boxes, input and file dialogs, context menus, print preview) come from Qt's
// pt_BR translations, and numbers and dates are displayed under pt_BR.
class QApplication;

// Installs Qt's pt_BR translations and makes pt_BR the default locale. Call once at start-up, right
// after the QApplication exists. Returns false when Qt's translation files are missing (the program
// still runs, with Qt's texts in English).
bool InstalaTraducoes(QApplication& app);
