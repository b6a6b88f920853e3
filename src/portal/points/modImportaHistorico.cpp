#include "portal/points/modImportaHistorico.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/PreparedStatement.h"
#include "core/files/modLog.h"
#include "core/text/CodePage1252.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "portal/services/modTarefas.h"

#include <QFile>

#include <cmath>

namespace {


long inteiroDoCampo(const QString& campo) { return long(rt::Round(rt::Val(campo))); }

} // namespace

bool GrandezaImportavel(long codigo)
{
    switch (codigo) {
    case 30: case 31: case 2131: case 2132: case 2133: case 2134: case 2135: case 2136: case 2144: case 2145:
        return true;
    default:
        return false;
    }
}

bool LeArquivoHistorico(const QString& caminho, QString& texto, QString& erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    // Spreadsheets save their CSV in the Windows code page.
    texto = FromAnsi(f.readAll());
    return true;
}

CargaHistorico CarregaHistorico(const QString& texto, QChar separador, const std::function<Existencia(long)>& existe)
{
    CargaHistorico c;
    QString t = texto;
    t.remove(u'\r');
    const QStringList linhas = t.split(u'\n');
    c.linhasArquivo = int(linhas.size());
    c.linhas.reserve(linhas.size());
    const auto para = [&](const QString& motivo) {
        c.estado = CargaHistorico::Parada;
        c.mensagem = motivo;
        c.linhas.clear();
        c.ponto = 0;
        return c;
    };
    for (int n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas[n];
        if (linha.isEmpty())
            continue;
        const QStringList campos = linha.split(separador);
        const auto campo = [&](int i) { return i < campos.size() ? campos[i] : QString(); };
        LinhaHistorico l;
        const auto data = rt::CDate(campo(0).trimmed());
        if (!data)
            continue;
        l.horario = *data;
        if (!rt::IsNumeric(campo(1)))
            continue;
        l.grandeza = inteiroDoCampo(campo(1));
        if (!GrandezaImportavel(l.grandeza))
            continue;
        const auto pulsos = rt::CDbl(campo(3));
        if (!pulsos)
            continue;
        l.pulsos = *pulsos;
        if (l.pulsos > 1800)
            c.pulsosAltos = true;
        if (l.pulsos - std::floor(l.pulsos) > 0.1)
            c.pulsosFracionados = true;
        if (!rt::IsNumeric(campo(4)))
            continue;
        l.posto = inteiroDoCampo(campo(4));
        if (l.posto > 9)
            return para(QString::fromUtf8("Posto tarifário inválido."));
        if (!rt::IsNumeric(campo(5)))
            continue;
        l.tipo = inteiroDoCampo(campo(5));
        if (l.tipo != 6)
            return para(QString::fromUtf8("Tipo deferente de 6 (inválido)."));
        l.ponto = rt::Val(campo(2));
        const long ponto = inteiroDoCampo(campo(2));
        l.pontoLinha = l.ponto > 0 ? ponto : 0;
        if (l.ponto > 0) {
            if (c.ponto == 0) {
                switch (existe(ponto)) {
                case Existencia::Sim: c.ponto = ponto; break;
                case Existencia::Nao: return para(QString::fromUtf8("Ponto de medição não existe."));
                case Existencia::Desconhecida:
                    return para(QString::fromUtf8("Não foi possível verificar o ponto de medição no portal."));
                }
            } else if (ponto != c.ponto) {
                return para(QStringLiteral("SubstationID diferente na linha ") + QString::number(n + 1)
                            + QStringLiteral("."));
            }
        }
        l.campos = campos;
        c.maiorNumeroCampos = std::max(c.maiorNumeroCampos, int(campos.size()));
        c.linhas.append(std::move(l));
    }
    return c;
}

QDateTime InicioReconsolidacao(const QVector<LinhaHistorico>& linhas, long ponto)
{
    QDateTime inicio(QDate(QDate::currentDate().year() + 1, 1, 1), QTime(0, 0));
    for (const LinhaHistorico& l : linhas)
        if (l.pontoLinha == ponto && l.horario < inicio)
            inicio = QDateTime(l.horario.date(), QTime(0, 0)).addSecs(-3 * 3600);
    return inicio;
}

bool ImportaHistorico(const CargaHistorico& carga, int& importadas, QString& erro)
{
    importadas = 0;
    if (carga.ponto <= 0) {
        erro = QString::fromUtf8("nenhuma linha da planilha indica o ponto de medição.");
        return false;
    }
    // Only the lines of the point of the file go in.
    QVector<const LinhaHistorico*> doPonto;
    doPonto.reserve(carga.linhas.size());
    for (const LinhaHistorico& l : carga.linhas)
        if (l.pontoLinha == carga.ponto)
            doPonto.append(&l);
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        // One statement compiled once and run per row: a million rows cost what the database's
        // own writes cost, not the building and reading of a million statements' text.
        const auto insere = db::prepare(c, QStringLiteral("INSERT INTO HISTORICODEMANDASUP (IDSUBSTATION, IDGRANDEZA, ")
                                               + QStringLiteral(" HORARIO, VALOR, POSTOTARIFARIO, TIPO, RAW) VALUES ")
                                               + QStringLiteral("(?, ?, ?, ?, ?, ?, 0)"));
        if (!insere)
            throw db::DbError(c.errors().value(c.errors().size() - 1));
        QVariant valores[6] = {qlonglong(carga.ponto)};
        for (const LinhaHistorico* l : doPonto) {
            valores[1] = qlonglong(l->grandeza);
            valores[2] = l->horario;
            valores[3] = l->pulsos;
            valores[4] = qlonglong(l->posto);
            valores[5] = qlonglong(l->tipo);
            if (!insere->run(valores, 6))
                throw db::DbError(c.errors().value(c.errors().size() - 1));
        }
        if (MarcaTarefa(carga.ponto, QString(), InicioReconsolidacao(carga.linhas, carga.ponto), etReconsolidaDesdeData, 1, 0,
                        QString(), QString())
            != ResultadoTarefa::Inserida)
            throw db::DbError(QString::fromUtf8("a tarefa de reconsolidação não pôde ser agendada."));
        t.commit();
        importadas = int(doPonto.size());
        return true;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("frmImportaHistoricoDemandasXLS - Erro: ") + erro);
        return false;
    }
}
