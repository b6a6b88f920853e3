#pragma once
// The demand-history import without its window: reading a delimited text file of one point's
// 15-minute demand pulses (date; quantity; point; pulses; tariff post; type), its line checks and
// warnings, and the import of the accepted lines into the portal's HISTORICODEMANDASUP with the
// reconsolidation task 56, in one portal transaction.
#include "portal/services/modPontosMedicao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The quantity codes a line may carry.
bool GrandezaImportavel(long codigo);

// One accepted line: its fields as read (for the preview) and the values the import writes.
struct LinhaHistorico {
    QStringList campos;
    QDateTime horario;
    long grandeza = 0;
    double ponto = 0;   // field 3 as read (0 or less, or no number: shown, not imported)
    long pontoLinha = 0; // field 3 as a whole point id; 0 when it names no point
    double pulsos = 0;
    long posto = 0;
    long tipo = 0;
};

struct CargaHistorico {
    enum Estado { Carregada, Parada, Falhou };
    Estado estado = Carregada;
    QString mensagem;              // the stop or failure text
    QVector<LinhaHistorico> linhas;
    int linhasArquivo = 0;
    int maiorNumeroCampos = 0;
    long ponto = 0;                // the point of the file; 0 when no line names one
    bool pulsosFracionados = false;
    bool pulsosAltos = false;
};

// Reads the text of a file (CR dropped, cut at LF). `existe` tells whether a point exists in the
// portal (ExistePontoMedicao by default); a point that cannot be checked stops the load.
CargaHistorico CarregaHistorico(const QString& texto, QChar separador,
                                const std::function<Existencia(long)>& existe = ExistePontoMedicao);
// The file read whole as text; false when it cannot be read (the reason in `erro`).
bool LeArquivoHistorico(const QString& caminho, QString& texto, QString& erro);

// The task's date: the day of the earliest imported line at 00:00 minus three hours.
QDateTime InicioReconsolidacao(const QVector<LinhaHistorico>& linhas, long ponto);
// Inserts every line of the point of the file and queues task 56, all in one portal transaction.
// False (nothing stored) with the reason; `importadas` is the number of rows written.
bool ImportaHistorico(const CargaHistorico& carga, int& importadas, QString& erro);
