#include "portal/services/modCombosPortal.h"

#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/forms/ControlesTag.h"
#include "core/text/Runtime.h"
#include "core/forms/modAguarde.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>
#include <exception>
#include <stdexcept>

namespace {

QVector<FranquiaDona> arrFranquias;
LIDO_DO_BANCO(arrFranquias);

// Combos being filled by PreencheCboGrupoKPZ, which pumps window events while it works.
QSet<QComboBox*> combosEmPreenchimento;

QComboBox* Combo(QWidget* frm, const char* nome)
{
    QComboBox* c = frm ? frm->findChild<QComboBox*>(QLatin1String(nome)) : nullptr;
    if (!c)
        throw std::runtime_error(std::string("Controle não encontrado: ") + nome);
    return c;
}

// Every row of one read-only query on the portal, taken at once; the recordset is released here.
QVector<QVector<QVariant>> LeLinhasPortal(const QString& sql)
{
    // A portal statement that failed and went to the replay queue leaves cnWeb in place; reads still
    // go to it, and only an absent or closed connection stops them.
    auto rs = ConexaoAberta(cnWeb).openRecordset(sql);
    QVector<QVector<QVariant>> linhas = rs->getRows();
    try {
        rs->close();
    } catch (...) {
        // Closing a read-only recordset that already gave its rows cannot lose anything.
    }
    return linhas;
}


} // namespace

bool PreencheCboFranquias(QWidget* frm)
{
    try {
        QComboBox* cbo = Combo(frm, "cboLogotipo");
        cbo->clear();
        const auto linhas =
            LeLinhasPortal(QStringLiteral("SELECT CodigoFranquia, NomeFranquia FROM Franquias ORDER BY NomeFranquia "));
        for (const auto& l : linhas)
            AdicionaItem(cbo, rt::Trim(l.value(1).toString()), qlonglong(l.value(0).toLongLong()));
        cbo->setCurrentIndex(-1);
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboFranquias - Erro: ") + DescricaoErro(e));
    }
    return false;
}

int RetornaLogotipoIndex(QWidget* frm, long CodigoFranquia)
{
    if (CodigoFranquia < 1)
        return -1;
    try {
        QComboBox* cbo = Combo(frm, "cboLogotipo");
        for (int i = 0; i < cbo->count(); ++i) {
            if (cbo->itemData(i).toLongLong() == CodigoFranquia)
                return i;
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaLogotipoIndex - Erro: ") + DescricaoErro(e));
    }
    return -1;
}

bool PreencheCboEmpresaDona(QWidget* frm)
{
    try {
        QComboBox* cbo = Combo(frm, "cboDona");
        cbo->clear();
        AdicionaItem(cbo, QStringLiteral("Não definida"), qlonglong(0));
        cbo->setCurrentIndex(-1);
        const auto linhas = LeLinhasPortal(QStringLiteral("SELECT CodigoFranquia, NomeFranquia ") +
                                           QStringLiteral(" FROM Franquias WHERE USAGESTRIX=1 ORDER BY NomeFranquia "));
        const bool donoListado = lngCodigoDonoSessao == 2 || lngCodigoDonoSessao == 3;
        const auto semDono = [] {
            return std::runtime_error("Franquia do dono da sessão não encontrada: " + std::to_string(lngCodigoDonoSessao));
        };
        // No franchise uses the program: nothing to choose, the session's owner included.
        if (linhas.isEmpty()) {
            if (donoListado)
                throw semDono();
            return true;
        }

        QVector<FranquiaDona> lidas;
        for (const auto& l : linhas)
            lidas.append({long(l.value(0).toLongLong()), rt::Trim(l.value(1).toString())});
        arrFranquias = lidas;
        for (const FranquiaDona& f : lidas)
            AdicionaItem(cbo, f.nome, qlonglong(f.codigo));

        // The owner's own franchise is found by its code, whatever its place in the name order.
        if (donoListado) {
            const int indice = cbo->findData(qlonglong(lngCodigoDonoSessao));
            if (indice < 1)
                throw semDono();
            cbo->setCurrentIndex(indice);
            cbo->setEnabled(lngCodigoDonoSessao != 3);
        } else {
            cbo->setCurrentIndex(0);
        }
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboEmpresaDona - Erro: ") + DescricaoErro(e));
    }
    return false;
}

long RetornaEmpresaDonaIndex(long CodigoFranquia)
{
    for (int r = 0; r < arrFranquias.size(); ++r) {
        if (arrFranquias.at(r).codigo == CodigoFranquia)
            return r + 1;
    }
    return 0;
}

const QVector<FranquiaDona>& FranquiasDonas() { return arrFranquias; }

bool PreencheCboGrupoKPZ(QWidget* frm)
{
    try {
        QComboBox* cbo = Combo(frm, "cboGrupo");
        // The fill pumps window events; a second fill of the same combo started from one of them would
        // interleave its entries with this one's, so it leaves the combo to the fill under way.
        if (combosEmPreenchimento.contains(cbo))
            return true;
        combosEmPreenchimento.insert(cbo);
        const auto libera = qScopeGuard([cbo] { combosEmPreenchimento.remove(cbo); });
        QPointer<QComboBox> vivo(cbo);
        cbo->clear();
        AdicionaItem(cbo, QStringLiteral("-- Não definido --"), qlonglong(0));
        cbo->setCurrentIndex(-1);
        BombeiaEventos();
        const auto linhas =
            LeLinhasPortal(QStringLiteral("SELECT GROUPSID, GROUPSNAME ") + QStringLiteral("FROM GRUPOS ORDER BY GROUPSNAME "));
        BombeiaEventos();
        for (const auto& l : linhas) {
            BombeiaEventos();
            if (!vivo)
                return true;   // the form went away while events were pumped
            AdicionaItem(cbo, l.value(1).toString(), qlonglong(l.value(0).toLongLong()));
        }
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheCboGrupoKPZ - Erro: ") + DescricaoErro(e));
        return false;
    }
}

QString RetornaNomeConcessionaria(long IdConcessionaria, bool* consultou)
{
    Consultou(consultou);
    if (IdConcessionaria < 1)
        return {};
    try {
        const auto linhas = LeLinhasPortal(QStringLiteral("SELECT Name_Conces FROM Concessionarias ") +
                                           QStringLiteral(" WHERE Id_Concessionaria=") + QString::number(IdConcessionaria));
        if (!linhas.isEmpty() && !linhas.first().value(0).isNull())
            return rt::Trim(linhas.first().value(0).toString());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RetornaNomeConcessionaria - Erro: ") + DescricaoErro(e));
        Consultou(consultou, false);
    }
    return {};
}

QString RetornaTipoTarifa(long TipoTarifa)
{
    switch (TipoTarifa) {
    case 1: return QStringLiteral("A1 (Azul)");
    case 2: return QStringLiteral("A2 (Azul)");
    case 3: return QStringLiteral("A3 (Azul)");
    case 4: return QStringLiteral("A3a (Azul)");
    case 5: return QStringLiteral("A4 (Azul)");
    case 6: return QStringLiteral("AS (Azul)");
    case 7: return QStringLiteral("A3a (Verde)");
    case 8: return QStringLiteral("A4 (Verde)");
    case 9: return QStringLiteral("AS (Verde)");
    case 10: return QStringLiteral("A3a (Convencional)");
    case 11: return QStringLiteral("A4 (Convencional)");
    case 12: return QStringLiteral("AS (Convencional)");
    default: return QStringLiteral("Tarifa Indefinida");
    }
}
