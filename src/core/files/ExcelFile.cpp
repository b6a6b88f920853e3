#include "core/files/ExcelFile.h"

#include "core/files/ArquivoInteiro.h"

#include "core/text/CodePage1252.h"
#include "core/text/Runtime.h"
#include "core/files/modLog.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Error numbers of the language run time, which the callers know.
constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kBadFileNumber = 52;
constexpr int kDeviceIo = 57;
constexpr int kDiskFull = 61;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kInvalidNull = 94;

QString descricao(int erro)
{
    switch (erro) {
    case kOverflow:
        return QStringLiteral("Overflow");
    case kTypeMismatch:
        return QStringLiteral("Type mismatch");
    case kBadFileNumber:
        return QStringLiteral("Bad file name or number");
    case kDeviceIo:
        return QStringLiteral("Device I/O error");
    case kDiskFull:
        return QStringLiteral("Disk full");
    case kPermissionDenied:
        return QStringLiteral("Permission denied");
    case kPathFileAccess:
        return QStringLiteral("Path/File access error");
    case kPathNotFound:
        return QStringLiteral("Path not found");
    case kInvalidNull:
        return QStringLiteral("Invalid use of Null");
    }
    return QStringLiteral("Application-defined or object-defined error");
}

// The number formats offered to the cells, in index order (the cell's format byte points here).
const char* const kFormatos[24] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "#,##0\\ \"$\";\\-#,##0\\ \"$\"",
    "#,##0\\ \"$\";[Red]\\-#,##0\\ \"$\"",
    "#,##0.00\\ \"$\";\\-#,##0.00\\ \"$\"",
    "#,##0.00\\ \"$\";[Red]\\-#,##0.00\\ \"$\"",
    "0%",
    "0.00%",
    "0.00E+00",
    "dd/mm/yy",
    "dd/\\ mmm\\ yy",
    "dd/\\ mmm",
    "mmm\\ yy",
    "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM",
    "hh:mm",
    "hh:mm:ss",
    "dd/mm/yy\\ hh:mm",
    "##0.0E+0",
    "mm:ss",
    "@",
};

bool cabeEmByte(qint64 v) { return v >= 0 && v <= 255; }
bool cabeEm16(qint64 v) { return v >= -32768 && v <= 32767; }
// Rows and columns are 1-based and stored 0-based in an unsigned 16-bit field.
bool linhaColunaValida(qint32 v) { return v >= 1 && v <= 65536; }

// The text a variant holds, or null when it holds anything else (a database null included). Read
// inline from the variant's own fields: in the cell loop of a large sheet the two library calls of
// typeId() and isNull() cost more than writing the cell.
const QString* textoDaVariante(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    return !d.is_null && d.typeInterface() == QMetaType::fromType<QString>().iface()
               ? static_cast<const QString*>(v.constData())
               : nullptr;
}

// An empty variant has type 0; a typed one can still hold a database null.
bool ehNulo(const QVariant& v) { return v.typeId() == QMetaType::UnknownType || v.isNull(); }

bool ehNumerico(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Dates count as days since date 0 of the run time, with the time as the fraction, as the
// spreadsheet reads them.
double serialData(const QDateTime& dt)
{
    return double(dt.date().toJulianDay() - rt::DataZero().date().toJulianDay())
        + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// Converts a cell value to a double under the Brazilian regional settings (decimal comma). Returns
// 0 or the error number.
inline int paraNumero(const QVariant& v, double& out)
{
    if (ehNulo(v))
        return kInvalidNull;
    const int tipo = v.typeId();
    if (tipo == QMetaType::Double) [[likely]] {
        out = *static_cast<const double*>(v.constData());
        return 0;
    }
    if (ehNumerico(tipo)) {
        out = v.toDouble();
        return 0;
    }
    if (tipo == QMetaType::Bool) {
        out = v.toBool() ? -1.0 : 0.0;
        return 0;
    }
    if (tipo == QMetaType::QDate) {
        out = serialData(rt::DataHora(v.toDate()));
        return 0;
    }
    if (tipo == QMetaType::QDateTime) {
        out = serialData(v.toDateTime());
        return 0;
    }
    if (tipo == QMetaType::QTime) {
        out = QTime(0, 0).msecsTo(v.toTime()) / 86400000.0;
        return 0;
    }
    if (tipo == QMetaType::QString || tipo == QMetaType::QChar || tipo == QMetaType::QByteArray) {
        const std::optional<double> d = rt::CDbl(v.toString());
        if (!d)
            return kTypeMismatch;
        out = *d;
        return 0;
    }
    return kTypeMismatch;
}

int paraTexto(const QVariant& v, QString& out)
{
    if (ehNulo(v))
        return kInvalidNull;
    const int tipo = v.typeId();
    if (tipo == QMetaType::QString) {
        out = *static_cast<const QString*>(v.constData());
        return 0;
    }
    if (ehNumerico(tipo)) {
        out = rt::CStr(v.toDouble());
        return 0;
    }
    if (tipo == QMetaType::Bool) {
        out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return 0;
    }
    if (tipo == QMetaType::QDate) {
        out = rt::CStr(rt::DataHora(v.toDate()));
        return 0;
    }
    if (tipo == QMetaType::QDateTime) {
        out = rt::CStr(v.toDateTime());
        return 0;
    }
    if (tipo == QMetaType::QTime) {
        out = rt::CStr(rt::DataHora(rt::DataZero().date(), v.toTime()));
        return 0;
    }
    if (tipo == QMetaType::QChar || tipo == QMetaType::QByteArray) {
        out = v.toString();
        return 0;
    }
    return kTypeMismatch;
}

// IEEE 754 double, little-endian.
void poeDoubleEm(double v, char* p)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, p);
}

} // namespace

ExcelFile::ExcelFile() = default;

ExcelFile::~ExcelFile()
{
    // A file never closed is no whole file: the one that was there stays.
    if (aberto())
        fecha(false);
}

bool ExcelFile::fecha(bool inteiro)
{
    // The new file takes the path's place in one rename once every record reached it; otherwise it is
    // removed and the file that was there stays.
    bool posto = false;
    if (m_arquivo.isOpen()) {
        const bool escrito = inteiro && esvazia() == 0;
        m_arquivo.close();
        if (escrito && m_arquivo.error() == QFileDevice::NoError)
            posto = PoeNoLugar(m_arquivo.fileName(), m_destino);
        else
            QFile::remove(m_arquivo.fileName());
    }
    m_aberto = false;
    m_limite = 0;
    m_buffer.reset();
    return posto;
}

int ExcelFile::falha(const char* membro, int erro)
{
    GravaLog(QString::fromLatin1(membro) + QStringLiteral(" - Erro: ") + descricao(erro));
    return erro;
}

inline char* ExcelFile::reserva(size_t n)
{
    // Every record fits the buffer (the largest is under 64 KiB), so one flush always makes room.
    if (m_usado + n > kTamanhoBuffer) [[unlikely]]
        esvazia();
    return m_buffer.get() + m_usado;
}

void ExcelFile::poeBytes(const char* dados, qsizetype n)
{
    std::memcpy(reserva(static_cast<size_t>(n)), dados, static_cast<size_t>(n));
    m_usado += static_cast<size_t>(n);
}

void ExcelFile::poe8(quint8 v)
{
    *reserva(1) = static_cast<char>(v);
    m_usado += 1;
}

void ExcelFile::poe16(quint16 v)
{
    qToLittleEndian<quint16>(v, reserva(2));
    m_usado += 2;
}

void ExcelFile::poeDouble(double v)
{
    poeDoubleEm(v, reserva(8));
    m_usado += 8;
}

void ExcelFile::poeRegistro(quint16 numero, quint16 tamanho)
{
    poe16(numero);
    poe16(tamanho);
}

int ExcelFile::esvazia()
{
    if (m_usado > 0 && aberto()) {
        const qint64 n = m_arquivo.write(m_buffer.get(), static_cast<qint64>(m_usado));
        if (n != static_cast<qint64>(m_usado) && m_erroEscrita == 0)
            m_erroEscrita = m_arquivo.error() == QFileDevice::ResourceError ? kDiskFull : kDeviceIo;
    }
    m_usado = 0;
    m_limite = aberto() && m_erroEscrita == 0 ? kTamanhoBuffer : 0;
    return m_erroEscrita;
}

int ExcelFile::CreateFile(const QString& FileName)
{
    if (aberto())
        fecha(false);
    m_criado = false;
    m_erroEscrita = 0;
    m_usado = 0;

    QFileInfo info(FileName);
    // What is not a file (a folder) cannot be replaced by one.
    if (info.exists() && !info.isFile())
        return falha("CreateFile", kPermissionDenied);
    m_destino = FileName;
    m_arquivo.setFileName(NomeProvisorio(FileName));
    // From here the instance owns a file number, even if the opening fails: CloseFile then reports
    // that there is no open file.
    m_criado = true;
    // Unbuffered: the class keeps its own write buffer, so one system call carries many records.
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return falha("CreateFile", QDir(info.absolutePath()).exists() ? kPathFileAccess : kPathNotFound);
    m_aberto = true;
    m_buffer = std::make_unique_for_overwrite<char[]>(kTamanhoBuffer);
    m_limite = kTamanhoBuffer;

    poeRegistro(0x0009, 4);
    poe16(2);
    poe16(0x000A);
    WriteDefaultFormats();
    m_quebras.clear();
    m_qtdQuebras = 0;

    if (const int erro = esvazia()) {
        fecha(false);
        return falha("CreateFile", erro);
    }
    return 0;
}

int ExcelFile::WriteDefaultFormats()
{
    if (!aberto())
        return kBadFileNumber;
    poeRegistro(0x001F, 2);
    poe16(23);
    for (const char* formato : kFormatos) {
        const auto n = static_cast<quint8>(std::strlen(formato));
        poeRegistro(0x001E, static_cast<quint16>(n + 1));
        poe8(n);
        poeBytes(formato, n);
    }
    return 0;
}

int ExcelFile::CloseFile()
{
    if (!m_criado)
        return 0;
    if (!aberto())
        return falha("CloseFile", kBadFileNumber);
    if (m_qtdQuebras > 0) {
        QList<quint16> linhas = m_quebras;
        std::sort(linhas.begin(), linhas.end());
        poeRegistro(0x001B, static_cast<quint16>(2 * m_qtdQuebras + 2));
        poe16(static_cast<quint16>(m_qtdQuebras));
        for (quint16 linha : linhas) {
            const QByteArray b = MKI(static_cast<qint16>(linha));
            poeBytes(b.constData(), 2);
        }
    }
    poeRegistro(0x000A, 0);
    int erro = esvazia();
    if (!fecha(erro == 0) && erro == 0)
        erro = m_arquivo.error() == QFileDevice::ResourceError ? kDiskFull : kDeviceIo;
    return erro ? falha("CloseFile", erro) : 0;
}

int ExcelFile::InsertHorizPageBreak(qint32 lrow)
{
    if (!linhaColunaValida(lrow))
        return falha("InsertHorizPageBreak", kOverflow);
    // The record's length (two bytes per break plus two) must fit its 16-bit field.
    if (m_qtdQuebras >= 32766)
        return falha("InsertHorizPageBreak", kOverflow);
    if (!aberto())
        return falha("InsertHorizPageBreak", kBadFileNumber);
    ++m_qtdQuebras;
    m_quebras.append(static_cast<quint16>(lrow - 1));
    return 0;
}

namespace {

// The checks of every cell, in the order in which their errors are reported: the row and column
// (1-based, stored 0-based in 16 bits), then the attribute bytes.
inline bool celulaCabe(quint32 linha, quint32 coluna) { return (linha | coluna) <= 0xFFFF; }
inline bool atributosCabem(qint32 HiddenLocked, qint32 CellFormat, qint32 CellFontUsed, quint32 formato, qint32 Alignment)
{
    // A negative argument wraps to a large unsigned value and fails like one above 255.
    return (quint32(HiddenLocked) | quint32(CellFormat) | quint32(CellFontUsed) | formato | quint32(Alignment)) <= 0xFF;
}

} // namespace

inline int ExcelFile::gravaCelulaTexto(const QString& texto, quint32 linha, quint32 coluna, quint32 atributos)
{
    if (texto.size() > 255)
        return falha("WriteValue", kOverflow);
    if (!aberto())
        return falha("WriteValue", kBadFileNumber);
    const auto n = static_cast<quint32>(texto.size());
    char* p = reserva(12 + n);
    poeCabecalhoCelula(p, 0x0004, static_cast<quint16>(n + 8), linha, coluna, atributos | n << 24);
    ParaAnsi(texto.constData(), n, p + 12);
    m_usado += 12 + n;
    return m_erroEscrita ? falha("WriteValue", m_erroEscrita) : 0;
}

int ExcelFile::WriteValue(qint32 ValueType, qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow,
                          qint32 lcol, const QVariant& value, qint32 CellFormat)
{
    const quint32 linha = quint32(lrow) - 1u, coluna = quint32(lcol) - 1u;
    const quint32 formato = quint32(CellFormat) + quint32(CellFontUsed);
    if (!celulaCabe(linha, coluna) || !atributosCabem(HiddenLocked, CellFormat, CellFontUsed, formato, Alignment))
        [[unlikely]]
        return falha("WriteValue", kOverflow);
    const quint32 atributos = atributosCelula(HiddenLocked, formato, Alignment);
    // A text variant is read in place: this is the path of every text cell of a large sheet, kept
    // apart from the conversions so that it stays short.
    if (ValueType == xlsText) [[likely]] {
        if (const QString* texto = textoDaVariante(value)) [[likely]]
            return gravaCelulaTexto(*texto, linha, coluna, atributos);
    }
    return gravaValor(ValueType, linha, coluna, atributos, value);
}

int ExcelFile::gravaValor(qint32 ValueType, quint32 linha, quint32 coluna, quint32 atributos, const QVariant& value)
{
    // Every conversion happens before the first byte, so a bad value leaves the file as it was.
    switch (ValueType) {
    case xlsText: {
        QString convertido;
        if (const int erro = paraTexto(value, convertido))
            return falha("WriteValue", erro);
        return gravaCelulaTexto(convertido, linha, coluna, atributos);
    }
    case xlsInteger: {
        double d = 0;
        if (const int erro = paraNumero(value, d))
            return falha("WriteValue", erro);
        const std::optional<qint16> inteiro = rt::CInt(d); // halves to the even neighbour
        if (!inteiro)
            return falha("WriteValue", kOverflow);
        if (!aberto())
            return falha("WriteValue", kBadFileNumber);
        char* p = reserva(13);
        poeCabecalhoCelula(p, 0x0002, 9, linha, coluna, atributos);
        qToLittleEndian<qint16>(*inteiro, p + 11);
        m_usado += 13;
        break;
    }
    case xlsNumber: {
        double d = 0;
        if (const int erro = paraNumero(value, d))
            return falha("WriteValue", erro);
        if (!aberto())
            return falha("WriteValue", kBadFileNumber);
        char* p = reserva(19);
        poeCabecalhoCelula(p, 0x0003, 15, linha, coluna, atributos);
        poeDoubleEm(d, p + 11);
        m_usado += 19;
        break;
    }
    default:
        return 0;
    }
    return m_erroEscrita ? falha("WriteValue", m_erroEscrita) : 0;
}

int ExcelFile::gravaNumero(qint32 CellFontUsed, qint32 Alignment, qint32 HiddenLocked, qint32 lrow, qint32 lcol,
                            double value, qint32 CellFormat)
{
    const quint32 linha = quint32(lrow) - 1u, coluna = quint32(lcol) - 1u;
    const quint32 formato = quint32(CellFormat) + quint32(CellFontUsed);
    if (!celulaCabe(linha, coluna) || !atributosCabem(HiddenLocked, CellFormat, CellFontUsed, formato, Alignment))
        [[unlikely]]
        return falha("WriteValue", kOverflow);
    if (!aberto()) [[unlikely]]
        return falha("WriteValue", kBadFileNumber);
    char* p = reserva(19);
    poeCabecalhoCelula(p, 0x0003, 15, linha, coluna, atributosCelula(HiddenLocked, formato, Alignment));
    poeDoubleEm(value, p + 11);
    m_usado += 19;
    return m_erroEscrita ? falha("WriteValue", m_erroEscrita) : 0;
}

int ExcelFile::SetMargin(qint32 Margin, double MarginValue)
{
    if (Margin < 0 || Margin > 65535)
        return falha("SetMargin", kOverflow);
    if (!aberto())
        return falha("SetMargin", kBadFileNumber);
    poeRegistro(static_cast<quint16>(Margin), 8);
    poeDouble(MarginValue);
    return m_erroEscrita ? falha("SetMargin", m_erroEscrita) : 0;
}

int ExcelFile::SetColumnWidth(qint32 FirstColumn, qint32 LastColumn, qint16 WidthValue)
{
    if (!cabeEmByte(FirstColumn) || !cabeEmByte(LastColumn) || FirstColumn == 0 || LastColumn == 0 ||
        !cabeEm16(qint64(WidthValue) * 256))
        return falha("SetColumnWidth", kOverflow);
    if (!aberto())
        return falha("SetColumnWidth", kBadFileNumber);
    poeRegistro(0x0024, 4);
    poe8(static_cast<quint8>(FirstColumn - 1));
    poe8(static_cast<quint8>(LastColumn - 1));
    poe16(static_cast<quint16>(WidthValue * 256));
    return m_erroEscrita ? falha("SetColumnWidth", m_erroEscrita) : 0;
}

int ExcelFile::SetFont(const QString& FontName, qint16 FontHeight, qint32 FontFormat)
{
    if (FontName.size() > 255 || !cabeEm16(qint64(FontHeight) * 20) || !cabeEmByte(FontFormat))
        return falha("SetFont", kOverflow);
    if (!aberto())
        return falha("SetFont", kBadFileNumber);
    const QByteArray nome = ToAnsi(FontName);
    poeRegistro(0x0031, static_cast<quint16>(nome.size() + 5));
    poe16(static_cast<quint16>(FontHeight * 20));
    poe8(static_cast<quint8>(FontFormat));
    poe8(0);
    poe8(static_cast<quint8>(nome.size()));
    poeBytes(nome.constData(), nome.size());
    return m_erroEscrita ? falha("SetFont", m_erroEscrita) : 0;
}

int ExcelFile::gravaTexto(const char* membro, quint16 registro, const QString& texto)
{
    if (texto.size() > 255)
        return falha(membro, kOverflow);
    if (!aberto())
        return falha(membro, kBadFileNumber);
    const QByteArray ansi = ToAnsi(texto);
    poeRegistro(registro, static_cast<quint16>(ansi.size() + 1));
    poe8(static_cast<quint8>(ansi.size()));
    poeBytes(ansi.constData(), ansi.size());
    return m_erroEscrita ? falha(membro, m_erroEscrita) : 0;
}

int ExcelFile::SetHeader(const QString& HeaderText)
{
    return gravaTexto("SetHeader", 0x0014, HeaderText);
}

int ExcelFile::SetFooter(const QString& FooterText)
{
    return gravaTexto("SetFooter", 0x0015, FooterText);
}

int ExcelFile::SetFilePassword(const QString& PasswordText)
{
    Q_UNUSED(PasswordText);
    if (!aberto())
        return falha("SetFilePassword", kBadFileNumber);
    return 0;
}

void ExcelFile::PrintGridLines(bool newvalue)
{
    if (!aberto())
        return;
    poeRegistro(0x002B, 2);
    poe16(newvalue ? 1 : 0);
}

void ExcelFile::ProtectSpreadsheet(bool newvalue)
{
    if (!aberto())
        return;
    poeRegistro(0x0012, 2);
    poe16(newvalue ? 1 : 0);
}

QByteArray ExcelFile::MKI(qint16 X)
{
    const auto u = static_cast<quint16>(X);
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(u & 0xFF);
    b[1] = static_cast<char>(u >> 8);
    return b;
}

int ExcelFile::SetDefaultRowHeight(qint16 HeightValue)
{
    if (!cabeEm16(qint64(HeightValue) * 20))
        return falha("SetDefaultRowHeight", kOverflow);
    if (!aberto())
        return falha("SetDefaultRowHeight", kBadFileNumber);
    poeRegistro(0x0025, 2);
    poe16(static_cast<quint16>(HeightValue * 20));
    return m_erroEscrita ? falha("SetDefaultRowHeight", m_erroEscrita) : 0;
}

int ExcelFile::SetRowHeight(qint32 lrow, qint16 HeightValue)
{
    if (!linhaColunaValida(lrow) || !cabeEm16(qint64(HeightValue) * 20))
        return falha("SetRowHeight", kOverflow);
    if (!aberto())
        return falha("SetRowHeight", kBadFileNumber);
    poeRegistro(0x0008, 16);
    poe16(static_cast<quint16>(lrow - 1));
    poe16(0);   // first column
    poe16(256); // last column + 1
    poe16(static_cast<quint16>(HeightValue * 20));
    poe16(0);
    poe8(0);    // no default cell attributes
    poe16(0);   // offset to the row's cells
    const char padrao[3] = {0, 0, 0};
    poeBytes(padrao, 3);
    return m_erroEscrita ? falha("SetRowHeight", m_erroEscrita) : 0;
}

void ExcelFile::Cell(qint16 row, qint16 col, const QVariant& value, qint32 Tipo)
{
    WriteValue(Tipo, 0, 1 /* left */, 0, row, col, value, 0);
}
