#pragma once
// "Negociação de Valores Contratuais": records the renegotiation of one contract (the monthly value
// from now on, the new readjustment base date, who negotiated it and a note) in its row of
// QVR_CONTRATOS, and hands the value and the date back to the contract editor that opened it.
//
// How an editor opens it (the monitoring editor with origin 2, the annex editor with origin 3):
//
//   auto* n = Forms::get<frmNegociaContrato>("frmNegociaContrato");
//   n->DefineFormOrigem(ofContratoMonit);          // 2; the annex editor passes 3
//   n->DefineContrato(idContrato);                 // loads negotiator and note of the row
//   n->MostraValoresDoEditor(ValorNegociado, DataBaseNegociada, lblTotal->text(), txtDataBase->text());
//   n->exec();                                     // the dialog unloads itself on save, Cancel, Esc
//
// After a successful save the dialog sets the opener's Qt properties `ValorNegociado` (double) and
// `DataBaseNegociada` (QDateTime): the two editors declare them with Q_PROPERTY.
//
// The save writes, over the row as it stands, the fields the user changed from what the dialog
// showed, and those another workstation left as the dialog read them: a field this user left alone
// keeps a negotiation stored meanwhile, and the opener gets what the row holds after the save.
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmNegociaContrato : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIDContrato MEMBER lngIDContrato)
public:
    frmNegociaContrato();

    // Who opened it: 2 frmContratoMonit, 3 frmContratoAnexo; any other code gets nothing back.
    Q_INVOKABLE void DefineFormOrigem(long NumForm);
    // The contract (ID_CONTRATO) and its stored negotiation; 0 only stores the id.
    Q_INVOKABLE void DefineContrato(long IDContrato);
    // The value and the date the dialog shows, as its openers give them: the editor's negotiated
    // value when above 0, else the text of its monthly total; the negotiated base date when its year
    // is after 2000 and not after this year, else the text of the editor's base-date box.
    void MostraValoresDoEditor(double valorNegociado, const QDateTime& dataBaseNegociada, const QString& totalEditor,
                               const QString& dataBaseEditor);

    void cmdSalvar_Click();

    long lngIDContrato = 0;

    QLineEdit* txtValorNegociado;
    QLineEdit* txtDataBase;
    QComboBox* cboAutor;
    QPlainTextEdit* txtObs;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    bool saiValor();
    static QStringList colunasNegociacao();
    // The four columns as the boxes say them (an empty value text where a box holds no value).
    QList<ColunaRegistro> colunasTela() const;

    LinhasCarregadas m_carregadas;
    // What the boxes showed once the opener had filled them.
    std::optional<InstantaneoRegistro> m_mostrado;
    bool m_mostrouTela = false;
    long m_origem = 0;
};
