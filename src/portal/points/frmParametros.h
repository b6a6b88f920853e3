#pragma once
// "Manutenção de Parâmetros": the dated parameters (PARAMETROS) of one type, parameter and key, newest
// validity first, with their entry frame to add and edit them and the delete. It works on the portal,
// or on the business copy of the tables when the program has no portal connection.
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

class QuadroLista;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The key-list statement of a type position (1 concessionaire, 2 supply contract, 3 point, 4 gateway,
// 5 group); contracts, points and gateways only of the owner code when it is above 2. "" for other
// positions.
QString MontaBuscaChaves(int posicao, long codigoDono);
// "EXISTS (...)": the key `chave` is still among those the type at `posicao` offers to a login of owner
// `codigoDono`; empty for a type without keys.
QString CondicaoChaveOferecida(int posicao, long chave, long codigoDono);

class frmParametros : public Form {
    Q_OBJECT
public:
    struct Registro {
        long id = 0;
        long codigo = 0;
        double valor = 0;
        QDateTime validade;
        QString texto;
        QString email;
        long tipo = 0;  // the type and key the row was filed under when listed
        long chave = 0;
    };

    frmParametros();

    void BuscaListaParametros();
    // The position of the entry whose id is `IDParam` (-1 for none or for a code of 0 or less).
    static short RetornaParIndex(const QComboBox* o, long IDParam);

    void cboTipoPar_Click();
    void NovoParametro();
    void EditaParametro(int registro);
    void cmdSalvar_Click();
    void cmdCancelar_Click();
    void Excluir_ParConc();
    void cmdOpen_Click();

    const QVector<Registro>& registros() const { return m_registros; }
    QuadroLista* quadro() const { return m_quadro; }
    db::Connection* conexao() const { return m_conexao.get(); }
    bool editando() const { return bolEditando; }
    QString nomeParametro(int codigo) const { return arrNomesParametros.value(codigo); }

    QComboBox* cboTipoPar;
    QLabel* lblChaveBusca;
    QComboBox* cboChaveBusca;
    QPushButton* cmdOpen;
    QComboBox* cboParConc2;
    QGroupBox* frmNovoDado;
    QLineEdit* txtDataDado;
    QComboBox* cboParConc;
    QLineEdit* txtValorDado;
    QPlainTextEdit* txtTexto;
    QPlainTextEdit* txtEmail;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXParametros();
    void PreencheCboTipoPar();
    void PreencheCboParametros(long tipo);
    void PreencheCboChaveBusca(int posicao);
    // Back to browsing: the filter on "-- Todos --", the list read again, the frame closed, the
    // toolbar by right 14, the key list and the filter enabled.
    void Navegacao();
    void abreQuadro();
    // Runs one statement on the window's connection: "" when it ran (the rows it wrote in `linhas`),
    // else the reason.
    QString executa(const QString& sql, long long* linhas = nullptr);

    QuadroLista* m_quadro;
    db::ConnectionPtr m_conexao;
    QVector<Registro> m_registros;
    QStringList arrNomesParametros;
    bool bolEditando = false;
    long m_idEditado = 0;
    Registro m_editado; // the row being edited, as the list read it
    QString m_chaveOferecida; // its key still offered (CondicaoChaveOferecida); empty: no key list
    // Whether the type, parameter and key lists were read: a row is never stored under a type, code
    // or key taken from a list that could not be read.
    bool m_tiposLidos = true;
    bool m_parametrosLidos = true;
    bool m_chavesLidas = true;
    int intTipoAnterior = -1;
    // The edited row's columns as the frame shows them (`agora`: the stamp written with a change), and
    // as it showed them once the row was loaded: a save writes only what the user changed, so another
    // workstation's change of another column stays.
    QList<ColunaRegistro> colunasDoQuadro(const QString& agora) const;
    InstantaneoRegistro m_instantaneo;
};
