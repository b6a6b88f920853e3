#pragma once
// "Pontos de Medição cadastrados no Sistema": finds a measurement point by the beginning of its
// gateway's or its own names and hands the chosen point back to the data transfer window, whose
// property `cid` it writes: the point on a double-click, 0 on "Desmarca". Esc or the close box write
// nothing. Control-output points (type 8300) are never listed; an owner code above 2 sees only its
// own points.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The search statement for a typed text (trimmed, upper case; the text reaches SQL only through the
// quoting routine, "%" and "_" keep their pattern meaning) and an owner code.
QString MontaBuscaPontosTransf(const QString& texto, long codigoDono);

class frmLocalizaSub : public Form {
    Q_OBJECT
public:
    struct PontoAchado {
        long id = 0;
        QString gateway;
        QString nome;
        QString fantasia;
    };

    frmLocalizaSub();

    Q_INVOKABLE void RecebeNomeGW(const QString& NomeGW);
    void BuscaPontos();
    // A double-click on record `registro` (from 0); "Desmarca".
    void Escolhe(int registro);
    void Desmarca();

    const QVector<PontoAchado>& pontos() const { return m_pontos; }
    // The "Ponto de Medição" cell of a point: name, or name " - " trade name.
    static QString TextoPonto(const PontoAchado& p);

    QLineEdit* txtNomeGW;
    QPushButton* cmdBuscaContrato;
    ListaGrid* GridEX1;
    QToolButton* Image3;
    QLabel* Label1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void responde(long id);
    QVector<PontoAchado> m_pontos;
};
