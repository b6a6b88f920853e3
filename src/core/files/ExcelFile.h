#pragma once
// Writes one worksheet file in the BIFF2 record format (Excel 2.x), record by record, in the order
// in which the members are called. No cell model is kept: each call appends its record to the file
// at once (through a write buffer), except the horizontal page breaks, which are collected and
// written by CloseFile.
//
// Typical use: CreateFile(path); a heading row and one row per item through Cell (type 2 for texts
// and dates already formatted, type 1 for numbers); CloseFile().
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
        if (linha <= 0xFFFF && coluna <= 0xFFFF && quint32(HiddenLocked) <= 0xFF && quint32(CellFormat) <= 0xFF
            && quint32(CellFontUsed) <= 0xFF && formato <= 0xFF && quint32(Alignment) <= 0xFF && m_aberto
            && m_usado + 19 <= kTamanhoBuffer && m_erroEscrita == 0) [[likely]] {
            // NUMBER record: header, row, column, three attribute bytes, the IEEE double.
            char* p = m_buffer.get() + m_usado;
            qToLittleEndian<quint32>(0x000F0003u, p); // record 0x0003, 15 bytes
            qToLittleEndian<quint16>(static_cast<quint16>(linha), p + 4);
            qToLittleEndian<quint16>(static_cast<quint16>(coluna), p + 6);
            p[8] = static_cast<char>(HiddenLocked);
            p[9] = static_cast<char>(formato);
            p[10] = static_cast<char>(Alignment);
            quint64 bits;
            static_assert(sizeof bits == sizeof value);
            std::memcpy(&bits, &value, sizeof bits);
            qToLittleEndian<quint64>(bits, p + 11);
            m_usado += 19;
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
    int falha(const char* membro, int erro);
    bool aberto() const { return m_aberto; }
    void fecha();
    char* reserva(size_t n);
    void poeRegistro(quint16 numero, quint16 tamanho);
    void poe8(quint8 v);
    void poe16(quint16 v);
    void poeDouble(double v);
    void poeBytes(const char* dados, qsizetype n);
    int esvazia();
    int gravaTexto(const char* membro, quint16 registro, const QString& texto);
    // WriteNumber with its checks and errors, and a full buffer.
    int gravaNumero(qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow, qint32 lcol, double value,
                    qint32 CellFormat);

    // One megabyte per write: fewer, larger writes cost the kernel less per byte than quarter-megabyte ones.
    static constexpr size_t kTamanhoBuffer = 1 << 20;

    QFile m_arquivo;
    bool m_aberto = false;
    bool m_criado = false; // CreateFile got as far as opening a file
    std::unique_ptr<char[]> m_buffer;
    size_t m_usado = 0;
    int m_erroEscrita = 0; // a failed flush, reported by the call that caused it
    QList<quint16> m_quebras;
    qint16 m_qtdQuebras = 0;
};
