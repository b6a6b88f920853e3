#pragma once
// The billing state of one record (a contract invoice row, a service order) as its editor loaded it:
// the columns that say whether and how the record was billed, posted or handed to the ERP. An editor's
// write that bills, moves or deletes the record holds that state in its WHERE clause (`condicao`) and
// checks the rows it changed (ExecutaSQL's row count): a record that another workstation billed,
// posted, handed to the ERP or deleted after the editor loaded it is left alone, and the state read
// again (`releitura`) tells the user what happened meanwhile.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace db {
class Connection;
}

class EstadoFaturamento {
public:
    // A number column as read; Null counts as `nulo` (the column's "none").
    void poeNumero(const QString& coluna, const QVariant& lido, long long nulo = 0);
    // A text column as read, compared trimmed of blanks (as LTRIM and RTRIM trim it); Null counts as "".
    void poeTexto(const QString& coluna, const QVariant& lido);

    // Nothing loaded (the record could not be read): such a state guards nothing.
    bool vazio() const { return m_colunas.isEmpty(); }
    long long numero(const QString& coluna) const;
    QString texto(const QString& coluna) const;

    // " AND " + each column equal to its loaded value (Null read as above), for a guarded write.
    QString condicao() const;
    // The same columns of the record now: `tabela` where `onde` holds, read whole on `c`. Nothing when
    // no row matches (the record was deleted). A failed read throws.
    std::optional<EstadoFaturamento> releitura(db::Connection& c, const QString& tabela, const QString& onde) const;
    // The record now on cnLocal, for the message after a guarded write found it changed; when it cannot
    // be read, this state (the message then says only that the record changed) and a log line
    // "`origem`.avisoMudanca - Erro: ".
    std::optional<EstadoFaturamento> releituraParaAviso(const QString& tabela, const QString& onde, const QString& origem) const;

    bool operator==(const EstadoFaturamento& outro) const;
    bool operator!=(const EstadoFaturamento& outro) const { return !(*this == outro); }

private:
    struct Coluna {
        QString nome;
        bool texto = false;
        long long nulo = 0;
        QVariant valor; // long long or trimmed QString
    };
    const Coluna* coluna(const QString& nome) const;
    void poe(Coluna c);

    QVector<Coluna> m_colunas;
};
Q_DECLARE_METATYPE(EstadoFaturamento)
