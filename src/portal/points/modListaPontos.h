#pragma once
// The rules of the measurement-point browser (frmSubstations) that need no window: the point classes
// (TipoPontoMedicao) with their clauses, the types that are never listed, the gateway-medium filter,
// the search statement, and the labels of a listed row (type, model, device).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// TipoPontoMedicao: the point classes, by their position in cboTipoPonto. Classes 1 to 5 overlap;
// class 6 holds what none of them claims.
enum TipoPontoMedicao : int {
    tpmTodos = 0,
    tpmConcessionaria = 1,
    tpmSetorial = 2,
    tpmVirtual = 3,
    tpmUtilidades = 4,
    tpmSaidasControle = 5,
    tpmOutros = 6,
};
// The entries of cboTipoPonto, in class order.
const QStringList& TextosTipoPontoMedicao();
// The clause a class adds to the search ("" for tpmTodos and for a value outside the list).
QString ClausulaTipoPontoMedicao(int tipo);

// FiltroMidia: the entries of cboMidia ("Todos tipos", "Só Reais", "Só Virtuais", "Só Celulares");
// the filter itself is the gateway browser's PassaFiltroMidia (portal/gateways/modListaGateways.h).
const QStringList& TextosFiltroMidia();

// Types never listed, in any class: missing, 0 or below, and a few internal ones.
bool TipoPontoDescartado(const QVariant& tipo);

// Label of a point type ("Concess.", "Web Link", ..., or the type's digits).
QString RotuloTipoPonto(long tipo);
// Label of the gateway model of a point; the version is the gateway's firmware text.
QString RotuloModeloPonto(long modelo, const QString& versao, long tipoPonto);
// Text of the "Device" column from the device address and the type label.
QString TextoDevice(long device, const QString& rotuloTipo);

// The search text as the statement uses it: dots and slashes dropped, trimmed, upper case.
QString TextoBuscaPontos(const QString& digitado);
// The browser's statement: the owner's points only when the owner code is above 2; a search text
// (already through TextoBuscaPontos) that reads as a number selects that point id, any other text is
// a prefix of the four names ("%" and "_" keep their pattern meaning) and reaches the statement only
// through the quoting routine; then the class clause, gateways without a defect, ordered by the
// gateway's registered name. Twelve columns, read by LinhaDoPonto.
QString MontaBuscaPontos(const QString& texto, int tipoPonto, long codigoDono);

// One row of the browser.
struct LinhaPontoMedicao {
    long idPonto = 0;
    long idGateway = 0;
    QString nomeGateway;
    QString versao;        // firmware version text, "0" when missing
    QString sim;
    QString modelo;        // model label
    long serialNumber = 0;
    QString nomePonto;
    long device = 0;
    QString tipo;          // type label
};

// One fetched row of MontaBuscaPontos as the browser lists it; false when the row is dropped (type
// not listed, the same point as the row before, or left out by the medium filter). `anterior` is the
// point id of the last row whose type is listed; start it at 0.
bool LinhaDoPonto(const QVector<QVariant>& d, int midia, long& anterior, LinhaPontoMedicao& l);

// Whether a double-click on a row of this type label opens the point's maintenance window (type 1002
// or a type shown by a label) rather than its gateway's details window.
bool PontoAbreManutencao(const QString& rotuloTipo);
