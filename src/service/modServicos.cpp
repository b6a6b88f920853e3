#include "service/modServicos.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QDateTime>
#include <QWidget>

namespace {

const char* const kTextosStatus[] = {"Pendência Quorvane", "Pendência Cliente", "Atendido", "Pendência Suporte"};
const char* const kTextosEvento[] = {"Tel/Fax do Cliente",   "Email do Cliente",     "Inciativa da Quorvane",
                                     "Visita Solicitada",    "Equipamento Recebido", "Start-up Solicitado",
                                     "Troca de Gateway",     "Uso de Sobressalente"};

// Attempts at reserving a number before giving up: each failed one means another save took it.
constexpr int kTentativasNumero = 20;

long MaiorNumero(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    long n = 0;
    if (!rs->eof() && !rs->field(0).isNull())
        n = long(rs->field(0).toLong());
    rs->close();
    return n;
}

} // namespace

QString TextoStatusOS(int codigo)
{
    return codigo >= 0 && codigo < int(std::size(kTextosStatus)) ? QString::fromUtf8(kTextosStatus[codigo]) : QString();
}

QString TextoEventoOS(int codigo)
{
    return codigo >= 0 && codigo < int(std::size(kTextosEvento)) ? QString::fromUtf8(kTextosEvento[codigo]) : QString();
}

long BuscaNumProxSAT()
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        const long ultimo = qMax(MaiorNumero(c, QStringLiteral("SELECT MAX(NUMERO) FROM QVR_SERVICOS ")),
                                 MaiorNumero(c, QStringLiteral("SELECT MAX(NUMERO) FROM QVR_NUMEROS_SAT ")));
        long numero = ultimo + 1;
        for (int i = 0; i < kTentativasNumero; ++i, ++numero) {
            c.clearErrors();
            // The key refuses a number another save reserved first; the next one is tried then.
            if (c.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_SAT (NUMERO, DATA_RESERVA) VALUES (") +
                          QString::number(numero) + QStringLiteral(", ") +
                          FormatDateSQL(QDateTime::currentDateTime(), intTipoBanco, true) + QStringLiteral(")")))
                return numero;
        }
        GravaLog(QStringLiteral("BuscaNumProxSAT - Erro: ") + c.errors().join(QLatin1Char(' ')));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaNumProxSAT - Erro: ") + DescricaoErro(e));
    }
    return 0;
}

void PreencheCboStatus(QWidget* form)
{
    auto* cbo = form ? form->findChild<QComboBox*>(QStringLiteral("cboStatus")) : nullptr;
    if (!cbo) {
        GravaLog(QStringLiteral("PreencheCboStatus :: Erro: cboStatus não encontrado"));
        return;
    }
    cbo->clear();
    for (int i = 0; i < int(std::size(kTextosStatus)); ++i)
        cbo->addItem(QString::fromUtf8(kTextosStatus[i]), i);
}

void PreencheCboEvento(QWidget* form, bool comTrocas)
{
    auto* cbo = form ? form->findChild<QComboBox*>(QStringLiteral("cboEvento")) : nullptr;
    if (!cbo)
        return;
    cbo->clear();
    const int n = comTrocas ? 8 : 6;
    for (int i = 0; i < n; ++i)
        cbo->addItem(QString::fromUtf8(kTextosEvento[i]), i);
}
