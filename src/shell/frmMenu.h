#pragma once
// "Sistema de Gestão de Contratos": the main window. A short, wide window with the menu bar, one row
// of toolbar buttons and a four-panel status bar. It holds the login at its first activation, the
// enabled and visible state of every menu entry and button (rights, configuration, portal), the
// version re-check with the update dialog and the one-second timer (idle count, replay of the portal
// write queue, reconnection after a long idle time). Closing it ends the program.
//
// It outlives the sessions: when "Bancos de Dados" (or settings changed outside the program) point at
// other databases, the former session is left (every other window closed, everything read from the
// former databases dropped: shell/modConexao.h, DeixaBancosDaSessao) and a session begins on the new
// ones as at the start: the installation read again, the login asked again.
//
// Entries that open a window of another screen are enabled only while that window's form is
// registered (REGISTRA_FORM): a screen that lands later enables its entry by registering itself.
#include "core/forms/Form.h"

#include <QHash>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QWidget;

class frmMenu : public Form {
    Q_OBJECT
public:
    frmMenu();

    // The activation (every time the window becomes the active window); also run directly by the
    // "Bancos de Dados" command and by the login and logout of the status bar.
    void Form_Activate() override;
    // Rewrites panel 1: "Modo Discreto", the fixed caption, or the missing-portal notice.
    Q_INVOKABLE void AtualizaBarraStatus();
    // Shows a progress text in panel 1 (the reconnection of the timer reports there).
    Q_INVOKABLE void MostraStatus(const QString& texto);
    // A click on status-bar panel `indice` (1 to 4).
    void StatusBar1_PanelClick(int indice);
    // One tick of tmrUpdate (every 1000 ms).
    void tmrUpdate_Timer();
    // Lays out the toolbar row after the activation has decided which buttons are visible.
    void AjustaBotoesSistema();

    // The menu entries (by their names, e.g. "mnuEmpresas") and the top-level menus ("mnuGestao").
    QAction* entrada(const QString& nome) const;
    QMenu* menu(const QString& nome) const;
    // The toolbar buttons by name ("cmdEmpresas").
    QPushButton* botao(const QString& nome) const;
    // Whether an entry or button is enabled / shown as the activation left it (a hidden menu hides
    // its entries from the person, not their own state).
    bool entradaHabilitada(const QString& nome) const;
    bool entradaVisivel(const QString& nome) const;
    // Runs an entry's action, as a click on it does.
    void executa(const QString& nome);

    QMenuBar* menuBar;
    QWidget* fraBotoes;
    QStatusBar* StatusBar1;
    QLabel* Panels[4];
    QTimer* tmrUpdate;

    // One row of the command table (the .cpp): what an entry or button opens.
    struct Comando;

    static constexpr const char* kLegendaPainel = "QVRGestrix - Sistema de Gestão de Contratos";

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* e) override;

private:
    void criaMenus();
    void criaBotoes();
    void criaBarraStatus();
    void exibicaoDeProjeto();
    QAction* novaEntrada(QMenu* m, const QString& nome, const QString& legenda);
    QPushButton* novoBotao(const QString& nome, const QString& legenda);

    void ativa();
    void mostraLogin(bool modal);
    bool verificaVersao();          // false: the activation ends here
    void aplicaEstados();
    void bloqueiaSemLogin();
    void habilita(const QString& nome, bool valor);
    void exibe(const QString& nome, bool valor);
    bool visivel(const QString& nome) const;
    bool disponivel(const QString& nome) const;
    void AjustaBotao(QPushButton* botao, long& proximaPosicao);

    void abreJanela(const Comando& c);
    void mnuBancos_Click();
    void mnuReajustes_Click();
    void reconecta();
    bool reabreConexoes(bool fechaAntes, long deixadas);
    void iniciaSessao();
    void entregaNovaConexao();

    QHash<QString, QAction*> m_entradas;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QPushButton*> m_botoes;
    // Design-time enabled state of the entries and buttons whose enabled state no rule sets; the
    // update dialog's refusal clears it for the rest of the session on those databases.
    QHash<QString, bool> m_habilitadoProjeto;
    // What the activation decided, before the login and window-availability checks.
    QHash<QString, bool> m_habilitado;

    bool bolLoginExibido = false;
    bool bolVerificaVersao = true;
    bool m_ativando = false;
    // A session began on other databases while an activation ran: one more follows it (the login).
    bool m_reativar = false;
    bool m_ativacaoDoSistema = false;
    // Acts of the timer that came due while the program waited in a box, a modal window or a pump, or
    // held a transaction open; they run at the first tick at the top level with no transaction.
    bool m_reconexaoPendente = false;
    bool m_transferenciaPendente = false;
    long lngSegundos = 0;
};
