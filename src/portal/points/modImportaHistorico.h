#pragma once
// The demand-history import without its window: reading a delimited text file of one point's
// 15-minute demand pulses (date; quantity; point; pulses; tariff post; type), its line checks and
// warnings, and the import of the accepted lines into the portal's HISTORICODEMANDASUP with the
// reconsolidation task 56, in one portal transaction.
//
// A line is accepted, skipped, or stops the load. Titles, comments and lines whose quantity is a number
// that is not imported are skipped silently; any other line that cannot be read for sure (a date in
// another form, another separator, a missing column, quoted fields, a point id that is not a whole
// number, pulses written with a decimal point) is skipped with its reason, never read into something
// else. Dates and times are taken as the file writes them, whatever the machine's time zone.
#include "portal/services/modPontosMedicao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

// The quantity codes a line may carry.
bool GrandezaImportavel(long codigo);

// One accepted line, kept small: a file holds up to millions of them.
struct LinhaHistorico {
    qint64 instante = 0;   // date and time as seconds from the start of the Julian day count (no time zone)
    double pontoLido = 0;  // field 3 as the preview shows it; NaN when it is no number
    qint32 numero = 0;     // line number in the file, from 1
    qint32 grandeza = 0;
    qint32 pontoLinha = 0; // field 3 as a point id; 0 when it names no point (shown, not imported)
    double pulsos = 0;
    qint16 posto = 0;
    qint16 tipo = 0;
    // The date and time as the file gives them (a wall-clock value: no time zone moves or refuses it).
    QDateTime horario() const;
};

// Why a line was skipped (besides the silent ones).
enum MotivoIgnorada : quint8 {
    miDataForaDoFormato,   // field 1 starts like a date but is not dd/mm/yyyy [hh:mm[:ss]]
    miSoHora,              // field 1 is a time without a day
    miOutroSeparador,      // the line has no separator but another one (detalhe: that character)
    miAspas,               // a field between quotes (detalhe: its column)
    miFaltaColuna,         // fewer than six fields (detalhe: how many)
    miGrandezaNaoNumero,
    miPulsosNaoNumero,
    miPulsosPontoDecimal,  // "." that is not a thousands separator
    miPostoNaoNumero,
    miTipoNaoNumero,
    miPontoNaoInteiro,     // field 3 is a positive number that is not a whole point id
};
struct LinhaIgnorada {
    qint32 numero = 0;
    MotivoIgnorada motivo = miDataForaDoFormato;
    quint8 detalhe = 0;
};
// The reason as the window lists it.
QString TextoMotivo(const LinhaIgnorada& linha, QChar separador);

struct CargaHistorico {
    enum Estado { Carregada, Parada, Falhou };
    Estado estado = Carregada;
    QString mensagem;              // the stop or failure text
    QVector<LinhaHistorico> linhas;
    int linhasArquivo = 0;         // pieces between line feeds, blank ones included
    int linhasLidas = 0;           // lines with something in them
    int maiorNumeroCampos = 0;
    int semDados = 0;              // titles, comments, quantities not imported: skipped silently
    QVector<LinhaIgnorada> ignoradas;
    int semPonto = 0;              // accepted lines naming no point (shown, not imported)
    long ponto = 0;                // the point of the file; 0 when no line names one
    bool pulsosFracionados = false;
    bool pulsosAltos = false;
};

// Whether the file's point is one this login may import into: a point of the portal and, for a
// franchise's login (owner code above 2), one of its own; another owner's point is, for it, none.
Existencia PontoDoArquivoExiste(long ponto);
// Reads a file's bytes (Windows code page, or UTF-8 with its byte-order mark dropped; CR dropped, cut
// at LF). `existe` tells whether a point
// exists for this login (PontoDoArquivoExiste by default); a point that cannot be checked stops the load.
CargaHistorico CarregaHistorico(const QByteArray& bytes, QChar separador,
                                const std::function<Existencia(long)>& existe = PontoDoArquivoExiste);
CargaHistorico CarregaHistorico(const QString& texto, QChar separador,
                                const std::function<Existencia(long)>& existe = PontoDoArquivoExiste);
// The file read whole; false when it cannot be read (the reason in `erro`).
bool LeArquivoHistorico(const QString& caminho, QByteArray& bytes, QString& erro);

// What the window says after a load: lines read, accepted and skipped.
QString ResumoCarga(const CargaHistorico& carga);
// Why a load accepted no line (an empty file, the most frequent reason, or no line of data at all).
QString PorQueNenhumaLinha(const CargaHistorico& carga, QChar separador);

// The task's date: the day of the earliest imported line at 00:00 minus three hours.
QDateTime InicioReconsolidacao(const QVector<LinhaHistorico>& linhas, long ponto);
// How many lines to import repeat a row already stored for the point (same quantity and time).
// False (log line) when the portal could not be read.
bool ContaJaImportadas(const CargaHistorico& carga, long& quantas, QString& erro);
// Inserts every line of the point of the file and queues task 56, all in one portal transaction.
// First, inside it, the lines that repeat a stored row are counted again (as ContaJaImportadas counts
// them, their rows held until the transaction ends) into `repetidas`: more than `aceitas`, the repeats
// the user agreed to import, and nothing is stored, the result is false with `erro` empty, and the
// caller asks again. False (nothing stored) with the reason, also for a point another workstation
// deleted meanwhile; `importadas` is the number of rows written.
[[nodiscard]] bool ImportaHistorico(const CargaHistorico& carga, int& importadas, QString& erro, long aceitas, long& repetidas);
