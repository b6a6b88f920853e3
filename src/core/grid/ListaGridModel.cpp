#include "core/grid/ListaGridModel.h"

#include "core/text/Runtime.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace {

// Sorting key of one value: nulls first, then numbers, dates and texts, each compared in its own kind.
struct ChaveOrdem {
    int categoria = 0;
    double numero = 0;
    QString texto;
};

// Texts compare without regard to case or accents, as a Portuguese reader expects ("Ávila" beside
// "avenida", not after "zebra").
QString dobra(const QString& s)
{
    bool ascii = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return s.toLower();
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

ChaveOrdem chaveDe(const QVariant& v)
{
    ChaveOrdem k;
    if (!v.isValid() || v.isNull())
        return k;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        k.categoria = 1;
        k.numero = v.toDouble();
        break;
    case QMetaType::QDate:
        k.categoria = 2;
        k.numero = double(v.toDate().toJulianDay()) * 86400000.0;
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        k.categoria = 2;
        k.numero = double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
        break;
    }
    case QMetaType::QTime:
        k.categoria = 2;
        k.numero = v.toTime().msecsSinceStartOfDay();
        break;
    default:
        k.categoria = 3;
        k.texto = dobra(v.toString());
        break;
    }
    return k;
}

int compara(const ChaveOrdem& a, const ChaveOrdem& b)
{
    if (a.categoria != b.categoria)
        return a.categoria < b.categoria ? -1 : 1;
    if (a.categoria == 3)
        return a.texto.compare(b.texto);
    return a.numero < b.numero ? -1 : (a.numero > b.numero ? 1 : 0);
}

QString identidade(const ChaveOrdem& k)
{
    if (k.categoria == 3)
        return QStringLiteral("3:") + k.texto;
    return QString::number(k.categoria) + u':' + QString::number(k.numero, 'g', 17);
}

} // namespace

QString grid::TextoSimples(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(valor.constData());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(valor.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return rt::CStr(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return rt::CStr(rt::DataHora(valor.toDate()));
    case QMetaType::QDateTime:
        return rt::CStr(valor.toDateTime());
    case QMetaType::QTime:
        return rt::CStr(rt::DataHora(rt::DataZero().date(), valor.toTime()));
    default:
        return valor.toString();
    }
}

ListaGridModel::ListaGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int ListaGridModel::adicionaColuna(const grid::Coluna& coluna)
{
    const int n = colunas_.size();
    beginInsertColumns({}, n, n);
    colunas_.append(coluna);
    endInsertColumns();
    return n;
}

void ListaGridModel::limpaColunas()
{
    beginResetModel();
    colunas_.clear();
    colunaOrdem_ = -1;
    colunaGrupo_ = -1;
    recolhidos_.clear();
    reorganiza();
    endResetModel();
}

int ListaGridModel::indiceColuna(const QString& chave) const
{
    for (int i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].chave == chave)
            return i;
    }
    return -1;
}

void ListaGridModel::setCoresAlternadas(const QColor& par, const QColor& impar)
{
    corPar_ = par;
    corImpar_ = impar;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void ListaGridModel::setNumeroRegistros(int n)
{
    beginResetModel();
    registros_ = std::max(0, n);
    reorganiza();
    endResetModel();
}

QVariant ListaGridModel::valor(int registro, int coluna) const
{
    if (!leitor_ || registro < 0 || registro >= registros_ || coluna < 0 || coluna >= colunas_.size())
        return {};
    return leitor_(registro, coluna);
}

QString ListaGridModel::texto(int registro, int coluna) const
{
    const QVariant v = valor(registro, coluna);
    if (coluna >= 0 && coluna < colunas_.size() && colunas_[coluna].formato)
        return colunas_[coluna].formato(v);
    return grid::TextoSimples(v);
}

int ListaGridModel::numeroLinhas() const
{
    return colunaGrupo_ >= 0 ? linhas_.size() : registros_;
}

int ListaGridModel::registroDaLinha(int linha) const
{
    if (linha < 0 || linha >= numeroLinhas())
        return -1;
    if (colunaGrupo_ >= 0)
        return linhas_[linha].registro;
    return ordemRegistros_.isEmpty() ? linha : ordemRegistros_[linha];
}

int ListaGridModel::linhaDoRegistro(int registro) const
{
    if (registro < 0 || registro >= registros_)
        return -1;
    if (colunaGrupo_ >= 0) {
        for (int i = 0; i < linhas_.size(); ++i) {
            if (linhas_[i].registro == registro)
                return i;
        }
        return -1;
    }
    if (ordemRegistros_.isEmpty())
        return registro;
    return int(ordemRegistros_.indexOf(registro));
}

bool ListaGridModel::linhaDeGrupo(int linha) const
{
    return colunaGrupo_ >= 0 && linha >= 0 && linha < linhas_.size() && linhas_[linha].registro < 0;
}

QVector<int> ListaGridModel::registrosEmOrdem() const
{
    if (!ordemRegistros_.isEmpty())
        return ordemRegistros_;
    QVector<int> v(registros_);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

void ListaGridModel::ordena(int coluna, Qt::SortOrder ordem)
{
    beginResetModel();
    colunaOrdem_ = (coluna >= 0 && coluna < colunas_.size()) ? coluna : -1;
    ordem_ = ordem;
    reorganiza();
    endResetModel();
}

void ListaGridModel::agrupaPor(int coluna, Qt::SortOrder ordem)
{
    beginResetModel();
    colunaGrupo_ = (coluna >= 0 && coluna < colunas_.size()) ? coluna : -1;
    ordemGrupo_ = ordem;
    recolhidos_.clear();
    reorganiza();
    endResetModel();
}

void ListaGridModel::inverteOrdemGrupo()
{
    if (colunaGrupo_ < 0)
        return;
    beginResetModel();
    ordemGrupo_ = ordemGrupo_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    reorganiza();
    endResetModel();
}

bool ListaGridModel::grupoExpandido(int linha) const
{
    return linhaDeGrupo(linha) && grupos_[linhas_[linha].grupo].expandido;
}

void ListaGridModel::alternaGrupo(int linha)
{
    if (!linhaDeGrupo(linha))
        return;
    const Grupo& g = grupos_[linhas_[linha].grupo];
    beginResetModel();
    if (g.expandido)
        recolhidos_.insert(g.dobrado);
    else
        recolhidos_.remove(g.dobrado);
    reorganiza();
    endResetModel();
}

QVector<int> ListaGridModel::ordemPorColuna(const QVector<int>& base, int coluna, Qt::SortOrder ordem) const
{
    QVector<ChaveOrdem> chaves(registros_);
    for (int r = 0; r < registros_; ++r)
        chaves[r] = chaveDe(valor(r, coluna));
    QVector<int> seq = base;
    if (ordem == Qt::AscendingOrder)
        std::stable_sort(seq.begin(), seq.end(), [&](int a, int b) { return compara(chaves[a], chaves[b]) < 0; });
    else
        std::stable_sort(seq.begin(), seq.end(), [&](int a, int b) { return compara(chaves[a], chaves[b]) > 0; });
    return seq;
}

void ListaGridModel::reorganiza()
{
    ordemRegistros_.clear();
    grupos_.clear();
    linhas_.clear();
    if (registros_ == 0 || (colunaOrdem_ < 0 && colunaGrupo_ < 0))
        return;

    QVector<int> seq(registros_);
    std::iota(seq.begin(), seq.end(), 0);
    if (colunaOrdem_ >= 0)
        seq = ordemPorColuna(seq, colunaOrdem_, ordem_);

    if (colunaGrupo_ >= 0) {
        // Stable by the group column: inside a group the rows keep the sort above.
        QVector<ChaveOrdem> chaves(registros_);
        for (int r = 0; r < registros_; ++r)
            chaves[r] = chaveDe(valor(r, colunaGrupo_));
        const bool asc = ordemGrupo_ == Qt::AscendingOrder;
        std::stable_sort(seq.begin(), seq.end(), [&](int a, int b) {
            const int c = compara(chaves[a], chaves[b]);
            return asc ? c < 0 : c > 0;
        });
        for (int i = 0; i < seq.size(); ++i) {
            const int r = seq[i];
            if (grupos_.isEmpty() || compara(chaves[grupos_.last().registros.first()], chaves[r]) != 0) {
                Grupo g;
                g.texto = texto(r, colunaGrupo_);
                g.dobrado = identidade(chaves[r]);
                g.expandido = !recolhidos_.contains(g.dobrado);
                grupos_.append(g);
            }
            grupos_.last().registros.append(r);
        }
        linhas_.reserve(grupos_.size() + seq.size());
        for (int g = 0; g < grupos_.size(); ++g) {
            linhas_.append({-1, g});
            if (grupos_[g].expandido) {
                for (int r : grupos_[g].registros)
                    linhas_.append({r, g});
            }
        }
    }
    ordemRegistros_ = seq;
}

int ListaGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : numeroLinhas();
}

int ListaGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colunas_.size();
}

QVariant ListaGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= numeroLinhas() || index.column() >= colunas_.size())
        return {};
    const int linha = index.row();
    const int coluna = index.column();

    if (linhaDeGrupo(linha)) {
        const Grupo& g = grupos_[linhas_[linha].grupo];
        switch (role) {
        case Qt::DisplayRole:
            if (coluna != 0)
                return QString();
            return (g.expandido ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) + colunas_[colunaGrupo_].caption +
                   QStringLiteral(": ") + g.texto + QStringLiteral(" (") + QString::number(g.registros.size()) +
                   u')';
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case grid::RegistroRole:
            return -1;
        case grid::GrupoRole:
            return true;
        default:
            return {};
        }
    }
    return dadosRegistro(registroDaLinha(linha), linha, coluna, role);
}

QVariant ListaGridModel::dadosRegistro(int registro, int linha, int coluna, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (colunas_[coluna].marcacao)
            return {};
        return texto(registro, coluna);
    case Qt::CheckStateRole:
        if (!colunas_[coluna].marcacao)
            return {};
        return valor(registro, coluna).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(colunas_[coluna].alinhamento);
    case Qt::BackgroundRole: {
        if (formatador_) {
            const grid::FormatoCelula f = formatador_(registro, coluna);
            if (f.fundo.isValid())
                return f.fundo;
        }
        // Display positions count from 1, so the first row is odd.
        const QColor& c = ((linha + 1) % 2 == 0) ? corPar_ : corImpar_;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole:
        if (formatador_) {
            const grid::FormatoCelula f = formatador_(registro, coluna);
            if (f.frente.isValid())
                return f.frente;
        }
        return {};
    case Qt::FontRole:
        if (formatador_ && formatador_(registro, coluna).negrito) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case grid::RegistroRole:
        return registro;
    case grid::ChaveRole:
        return leitorChave_ ? leitorChave_(registro) : QVariant(registro);
    case grid::ValorRole:
        return valor(registro, coluna);
    case grid::GrupoRole:
        return false;
    default:
        return {};
    }
}

QVariant ListaGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colunas_.size())
        return colunas_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ListaGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
