#include "portal/users/frmHits.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"

#include <QVBoxLayout>

REGISTRA_FORM(frmHits);

namespace {

const QString kNomeHits = QStringLiteral("frmHits");
constexpr int kDiasHits = 30;

} // namespace

bool LeHitsUsuario(const QString& hits, std::array<int, 30>& dias, QString* erro)
{
    const QStringList partes = hits.split(u'\t');
    for (int d = 0; d < kDiasHits; ++d) {
        if (d + 1 >= partes.size()) {
            if (erro)
                *erro = QStringLiteral("HITS com %1 elementos").arg(partes.size());
            return false;
        }
        bool ok = false;
        const int n = partes[d + 1].trimmed().toInt(&ok);
        if (!ok) {
            if (erro)
                *erro = QString::fromUtf8("HITS com o elemento %1 não numérico: \"%2\"").arg(d + 1).arg(partes[d + 1]);
            return false;
        }
        dias[size_t(d)] = n;
    }
    return true;
}

frmHits::frmHits() : Form(kNomeHits)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QStringLiteral("Acessos ao sistema Zentrova"), QStringLiteral("HIT"));
    m_quadro->ButtonBar1->hide();
    m_quadro->montaLayoutPadrao();
    montaColunas();
    m_quadro->ajustaJanela(14000, 6000);
    ListaGrid* g = m_quadro->GridEX1;
    g->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_registros.size())
            return {};
        const Registro& r = m_registros[reg];
        if (col == 0)
            return r.nome.isEmpty() ? QStringLiteral("ID:") + QString::number(r.idUsuario) : r.nome;
        if (col >= 1 && col <= kDiasHits) {
            const int n = r.dias[size_t(col - 1)];
            return n != 0 ? QVariant(qlonglong(n)) : QVariant();
        }
        if (col == kDiasHits + 1) {
            qlonglong total = 0;
            for (int n : r.dias)
                total += n;
            return total;
        }
        return {};
    });
}

void frmHits::montaColunas()
{
    ListaGrid* g = m_quadro->GridEX1;
    g->limpaColunas();
    g->adicionaColuna(QString::fromUtf8("Usuário"), QStringLiteral("USUARIO"), 1200);
    for (int c = 0; c < kDiasHits; ++c) {
        // Headers are centred by the grid's header; the counts stand to the right, three digits whole.
        g->adicionaColuna(m_inicio.isValid() ? QString::number(m_inicio.addDays(c).day()) : QString(),
                          QStringLiteral("D") + QString::number(c + 1), 450, {}, Qt::AlignRight | Qt::AlignVCenter);
    }
    g->adicionaColuna(QStringLiteral("Total"), QStringLiteral("TOTAL"), 600, {}, Qt::AlignRight | Qt::AlignVCenter);
}

void frmHits::CarregaHits()
{
    CursorAmpulheta ampulheta;
    const QDate inicio = QDate::currentDate().addDays(-kDiasHits);
    QString sql = QStringLiteral("SELECT USERSNAME, HITS, USERSID FROM USUARIOS") + QStringLiteral(" WHERE USERSLASTDATE>=") +
                  FormatDateSQL(rt::DataHora(inicio), intTipoBanco, true) + QStringLiteral(" AND HITS IS NOT NULL");
    if (lngCodigoDonoSessao > 2)
        sql += QStringLiteral(" AND CODIGODONO=") + QString::number(lngCodigoDonoSessao);
    sql += QStringLiteral(" ORDER BY USERSNAME");
    QVector<Registro> lidos;
    std::array<qlonglong, kDiasHits> totais{};
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = cnWeb->openRecordset(sql);
        try {
            for (; !rs->eof(); rs->moveNext()) {
                Registro r;
                r.nome = rs->value(0).toString();
                r.idUsuario = long(rs->value(2).toLongLong());
                QString erro;
                if (!LeHitsUsuario(rs->value(1).toString(), r.dias, &erro))
                    throw std::runtime_error((erro + QStringLiteral(" (") + r.nome + u')').toStdString());
                for (int d = 0; d < kDiasHits; ++d)
                    totais[size_t(d)] += r.dias[size_t(d)];
                lidos.append(std::move(r));
            }
        } catch (...) {
            rs->close();
            throw;
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(kNomeHits + QStringLiteral(".CarregaHits - Erro: ") + quadro::Descricao(e));
        MsgBox(QString::fromUtf8("Não foi possível carregar os acessos dos usuários.\n") + quadro::Descricao(e),
               vbExclamation | vbOKOnly, QString::fromUtf8("Acessos"));
        return;
    }
    Registro total;
    total.nome = QStringLiteral("TOTAL");
    for (int d = 0; d < kDiasHits; ++d)
        total.dias[size_t(d)] = int(totais[size_t(d)]);
    lidos.append(total);

    m_inicio = inicio;
    m_registros = std::move(lidos);
    ListaGrid* g = m_quadro->GridEX1;
    g->setNumeroRegistros(0);
    montaColunas();
    g->setNumeroRegistros(int(m_registros.size()));
}
