#pragma once
// Writes one worksheet file in the BIFF2 record format (Excel 2.x), record by record, in the order
// in which the members are called. No cell model is kept: each call appends its record to the file
// at once (through a write buffer), except the horizontal page breaks, which are collected and
// written by CloseFile.
//
// Typical use: CreateFile(path); a heading row and one row per item through Cell (type 2 for texts
// and dates already formatted, type 1 for numbers); CloseFile(). The records go to a new file beside
// the path, which takes the path's place only when CloseFile has written it whole: a write that failed,
// or an instance dropped without CloseFile, leaves the file that was there (or none).
//
// Members that report a status return 0 on success or the error number: 6 a value that does not fit
// its field, 13 a value that cannot be converted to the cell's type, 94 a null value, 52 no file
// open, and a file error number when the file cannot be deleted, opened or written. A call that
// fails writes nothing; its failure is logged.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <cstring>
#include <memory>

class ExcelFile
{
public:
    // Value types of WriteValue and Cell.
    enum TipoValor : int { xlsInteger = 0, xlsNumber = 1, xlsText = 2 };
    // Margin record numbers for SetMargin.
    enum Margem : int { xlsLeftMargin = 38, xlsRightMargin = 39, xlsTopMargin = 40, xlsBottomMargin = 41 };
    // Attribute bytes: HiddenLocked 64 locked, 128 hidden; Alignment 0 general, 1 left, 2 centred,
    // 3 right, 4 fill, plus border flags 8, 16, 32, 64 and shading 128. Font options: 1 bold,
    // 2 italic, 4 underline, 8 strike-out.

    ExcelFile();
    ~ExcelFile();
    ExcelFile(const ExcelFile&) = delete;
    ExcelFile& operator=(const ExcelFile&) = delete;

    // Replaces any file of that name and writes the beginning of file and the 24 number formats.
    int CreateFile(const QString& FileName);
    // Writes the collected page breaks and the end of file, and closes the file.
    int CloseFile();
    // Page break above row lrow (1-based).
    int InsertHorizPageBreak(qint32 lrow);
    // One cell at 1-based lrow, lcol. ValueType alone decides the kind of cell; CellFontUsed is the
    // font index already multiplied by 64 and is added to CellFormat (the number-format index).
    int WriteValue(qint32 ValueType, qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow,
                   qint32 lcol, const QVariant& value, qint32 CellFormat = 0);
    // The number cell of WriteValue(xlsNumber, ...) for a value the caller already holds as a double:
    // the path of large sheets, with no variant to build or read. Same bytes, same errors.
    // Inline: a sheet of a million numbers spends more in the call than in the cell.
    int WriteNumber(qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow, qint32 lcol,
                    double value, qint32 CellFormat = 0)
    {
        const quint32 linha = quint32(lrow) - 1u, coluna = quint32(lcol) - 1u;
        const quint32 formato = quint32(CellFormat) + quint32(CellFontUsed);
        if ((linha | coluna) <= 0xFFFF
            && (quint32(HiddenLocked) | quint32(CellFormat) | quint32(CellFontUsed) | formato | quint32(Alignment)) <= 0xFF
            && m_usado + 19 <= m_limite) [[likely]] {
            // NUMBER record. The new fill level is stored before the record's bytes: they go through a
            // char pointer, which may alias any member, so storing it after them would make each cell
            // wait for the previous cell's store.
            const size_t usado = m_usado;
            m_usado = usado + 19;
            char* p = m_buffer.get() + usado;
            poeCabecalhoCelula(p, 0x0003, 15, linha, coluna, atributosCelula(HiddenLocked, formato, Alignment));
            quint64 bits;
            static_assert(sizeof bits == sizeof value);
            std::memcpy(&bits, &value, sizeof bits);
            qToLittleEndian<quint64>(bits, p + 11);
            return 0;
        }
        return gravaNumero(CellFontUsed, Alignment, HiddenLocked, lrow, lcol, value, CellFormat);
    }
    // Margin is the record number (see Margem); the value in inches.
    int SetMargin(qint32 Margin, double MarginValue);
    // Columns 1-based; width in characters.
    int SetColumnWidth(qint32 FirstColumn, qint32 LastColumn, qint16 WidthValue);
    // Height in points; FontFormat is a combination of FormatoFonte flags.
    int SetFont(const QString& FontName, qint16 FontHeight, qint32 FontFormat);
    int SetHeader(const QString& HeaderText);
    int SetFooter(const QString& FooterText);
    // Writes nothing: the format's file password record would carry the password in clear, and its
    // only protection (an obfuscation of every later record) is broken by design. Returns 52 without
    // an open file, else 0.
    int SetFilePassword(const QString& PasswordText);
    // Write-only properties: each call writes its record at once; failures are ignored.
    void PrintGridLines(bool newvalue);
    void ProtectSpreadsheet(bool newvalue);
    // The format count and the 24 format records; CreateFile writes them.
    int WriteDefaultFormats();
    // The two bytes of X, low byte first.
    static QByteArray MKI(qint16 X);
    // Heights in points.
    int SetDefaultRowHeight(qint16 HeightValue);
    int SetRowHeight(qint32 lrow, qint16 HeightValue);
    // A left-aligned cell in the general format; the status is ignored.
    void Cell(qint16 row, qint16 col, const QVariant& value, qint32 Tipo);

private:
    // The three attribute bytes of a cell, in file order, each already checked to fit its byte.
    static quint32 atributosCelula(qint32 HiddenLocked, quint32 formato, qint32 Alignment)
    {
        return quint32(HiddenLocked) | formato << 8 | quint32(Alignment) << 16;
    }
    // The first 11 bytes of a cell record (number, length, 0-based row and column, attributes) in two
    // stores; the second also writes byte 11, the first byte of the cell's data, which the caller
    // writes next.
    static void poeCabecalhoCelula(char* p, quint16 registro, quint16 tamanho, quint32 linha, quint32 coluna,
                                   quint32 atributos)
    {
        qToLittleEndian<quint64>(quint64(registro) | quint64(tamanho) << 16 | quint64(linha) << 32
                                     | quint64(coluna) << 48,
                                 p);
        qToLittleEndian<quint32>(atributos, p + 8);
    }
    int falha(const char* membro, int erro);
    bool aberto() const { return m_aberto; }
    // Ends the file: put in place when `inteiro` and every record reached it (true), else dropped.
    bool fecha(bool inteiro);
    char* reserva(size_t n);
    void poeRegistro(quint16 numero, quint16 tamanho);
    void poe8(quint8 v);
    void poe16(quint16 v);
    void poeDouble(double v);
    void poeBytes(const char* dados, qsizetype n);
    int esvazia();
    int gravaTexto(const char* membro, quint16 registro, const QString& texto);
    // The text cell of WriteValue, for a text already checked to be one.
    int gravaCelulaTexto(const QString& texto, quint32 linha, quint32 coluna, quint32 atributos);
    // WriteValue past its checks, for every value but a text variant.
    int gravaValor(qint32 ValueType, quint32 linha, quint32 coluna, quint32 atributos, const QVariant& value);
    // WriteNumber with its checks and errors, and a full buffer.
    int gravaNumero(qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow, qint32 lcol, double value,
                    qint32 CellFormat);

    // One megabyte per write: fewer, larger writes cost the kernel less per byte than quarter-megabyte ones.
    static constexpr size_t kTamanhoBuffer = 1 << 20;

    QFile m_arquivo;      // the new file, beside the path, until it takes the path's place
    QString m_destino;    // the path the caller named
    bool m_aberto = false;
    bool m_criado = false; // CreateFile got as far as opening a file
    std::unique_ptr<char[]> m_buffer;
    size_t m_usado = 0;
    // How far the cell paths may fill the buffer without asking anything else: the buffer's size
    // while the file is open and no write has failed, else 0 (every call then takes the path that
    // reports why).
    size_t m_limite = 0;
    int m_erroEscrita = 0; // a failed flush, reported by the call that caused it
    QList<quint16> m_quebras;
    qint16 m_qtdQuebras = 0;
};
