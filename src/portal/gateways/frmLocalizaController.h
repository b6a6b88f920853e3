#pragma once
// "Gateways Cadastrados no Sistema": the gateway picker. Lists the gateways without a defect mark
// (the free ones, or all of them), or the spare gateways a company holds under zero-value contracts,
// and writes the chosen gateway straight into the window that opened it, chosen by its origin code
// (OrigemForm). "Desmarca GW" is the explicit answer that no gateway is wanted.
//
// Opening: Forms::get<frmLocalizaController>("frmLocalizaController"), RecebeFormOrigem(origin)
// (which also sets the origin's usual search kind), optionally TipoBusca / IDEmpresa / RecebeNomeGW,
// then exec(). The opener then reads its own members, which the picker has written:
//
//   origin 0, 1  frmBaixaOP         property lngIdController, label lblControlador
//   origin 2     frmContratoMonit   property lngIdController, label lblControlador
//   origin 3     frmContratoAnexo   property lngIdController, label lblControlador
//   origin 4     frmOrdemServico    properties ControllerSNAux, StatusTroca
//   origin 5     frmTrocaGateway    property cid
//   origin 8     frmManutencao      property lngControllerID
#include "core/forms/Form.h"

#include <exception>
#include <QString>
#include <QVector>

class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// TipoBusca: what the picker lists.
enum TipoBuscaGateway : long { tbLivres = 0, tbSobressalentes = 1, tbSemDefeito = 2 };

// The free search statement (TipoBusca 0 or 2) for a search text as typed; the text reaches the
// statement only through the quoting routine.
QString MontaBuscaControladores(long tipoBusca, const QString& texto);

class frmLocalizaController : public Form {
    Q_OBJECT
    Q_PROPERTY(long TipoBusca READ tipoBusca WRITE setTipoBusca)
    Q_PROPERTY(long IDEmpresa MEMBER IDEmpresa)

public:
    struct LinhaPicker {
        long idController = 0;
        QString nome;
        long serialNumber = 0;
        long idSAT = 0;
    };

    frmLocalizaController();

    // The kind of list; kept from one opening to the next.
    long tipoBusca() const;
    void setTipoBusca(long tipo);
    long IDEmpresa = 0;
    Q_INVOKABLE void RecebeNomeGW(const QString& NomeGW);
    // The opener's origin code; also sets the search kind the origin uses unless it sets another.
    Q_INVOKABLE void RecebeFormOrigem(short intForm);
    short origem() const;

    const QVector<LinhaPicker>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

    void BuscaControolers();
    void BuscaGWSobressalente();
    // A double-click on the grid's record `registro` (from 0).
    void Escolhe(int registro);
    // The double-click on "Desmarca GW".
    void Desmarca();

    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* txtNomeGW;
    QPushButton* cmdBuscaContrato;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void busca();
    void posiciona(bool comBusca);
    QString buscaFalhou(const std::exception& e, const QString& titulo, const QString& rotina);
    // Writes the choice (or the clearing) into the opener; false, with the user told, when what it
    // writes could not be read (the picker then stays open).
    bool escreveNoChamador(int coluna, const LinhaPicker* linha);

    QVector<LinhaPicker> m_linhas;
    QToolButton* Image3;
};
