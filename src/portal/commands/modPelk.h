#pragma once
// Register writes to a gateway. The program never talks to a gateway: each write is one row of the
// portal's command queue COMANDOS, which the portal's communication server delivers. A register is a
// 16-bit word; the payload (CMDABNT) is hexadecimal text with no separators:
//   Hex4(first register) Hex4(registers written) then, per value, Hex4(value) for kind 1 or
//   Hex4(value \ 65536) Hex4(value Mod 65536) for kind 2 (a 32-bit quantity, high word first).
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// Value kinds of a register write.
enum TipoValorRegistro : long {
    tvRegistro16 = 1,  // one register per value
    tvRegistro32 = 2,  // two registers per value, high word first
};

// The low 16 bits of the value as four upper-case hexadecimal digits (-1 gives "FFFF", 70000 "1170").
QString Hex4(long valor);

// The payload of a write of `Quantidade` values from `Valores` starting at register `PrimeiroRegistro`.
// `Valores` must hold at least `Quantidade` values.
QString MontaPayloadRegistros(long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores);

// Queues a register write for the gateway: checks the logged-in user against the portal's Usuarios,
// records occurrence 5025 (P1 the user, P2 the first register, P3 the first value; none for serial 0)
// and inserts the COMANDOS row, both in one portal transaction, and logs "WrRegs <register>:<value>".
// Returns false when the row was queued, true when the write failed (logged "modPelk:WrRegs-").
// Nothing waits for the gateway: a queued row is all this says.
bool WrRegs(long SerialNumber, long Tipo, long PrimeiroRegistro, long Quantidade, const QVector<long>& Valores);

// Packs a text into register words, two characters (ANSI codes) per word, the earlier in the high byte:
// clears Palavras[Base] to Palavras[Base + 16], then fills from Palavras[Base]. A text that does not fit
// the array is logged "DesmontaNome - ..."; the words set until then stay set.
void DesmontaNome(const QString& Texto, QVector<long>& Palavras, int Base);

// An address (dotted IPv4, or a host name, resolved) into Octetos[1..4] from left to right; Octetos[0]
// is cleared. True for a valid address and for an empty text (or a name that does not resolve: all 0);
// false for a malformed one, whose parts are not plain digits from 0 to 255 ("1e2", "0x10", " 7", "300")
// (octets already read stay set). Parts left of a fifth are ignored ("1.2.3.4.5" reads 2.3.4.5).
// Octetos grows to five entries when shorter.
bool DesmontaIP(QString Texto, QVector<long>& Octetos);

// Time base of the dates inside payloads: whole seconds from 1980-01-01 00:00:00 to the instant, both
// taken as plain calendar fields (no time zone, no daylight saving), as a signed 32-bit count. Nothing
// for an instant after 2048-01-19 03:14:07 or before 1911-12-13 20:45:52 (it would wrap).
std::optional<long> SegundosDesde1980(const QDateTime& instante);
