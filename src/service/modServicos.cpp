#include "service/modServicos.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QDateTime>
#include <QThread>
#include <QWidget>

namespace {

const char* const kTextosStatus[] = {"Pendência Quorvane", "Pendência Cliente", "Atendido", "Pendência Suporte"};
const char* const kTextosEvento[] = {"Tel/Fax do Cliente",   "Email do Cliente",     "Inciativa da Quorvane",
                                     "Visita Solicitada",    "Equipamento Recebido", "Start-up Solicitado",
                                     "Troca de Gateway",     "Uso de Sobressalente"};

// The pause before a number is tried again on a locked or busy database, on top of the engine's own
// wait for the lock.
constexpr unsigned long kPausaNumeroMs = 200;

long MaiorNumero(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    long n = 0;
    if (!rs->eof() && !rs->field(0).isNull())
        n = long(rs->field(0).toLong());
    rs->close();
    return n;
}

// Whether another save holds the number (a reservation that failed on the key).
bool NumeroTomado(db::Connection& c, long numero)
{
    auto rs = c.openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_SAT WHERE NUMERO=") + QString::number(numero));
    return !rs->eof() && rs->field(0).toLong() > 0;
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
        long numero = 0; // 0: the highest number is still to be read
        int tomados = 0, esperas = 0;
        for (;;) {
            QString erro;
            try {
                if (numero == 0)
                    numero = qMax(MaiorNumero(c, QStringLiteral("SELECT MAX(NUMERO) FROM QVR_SERVICOS ")),
                                  MaiorNumero(c, QStringLiteral("SELECT MAX(NUMERO) FROM QVR_NUMEROS_SAT ")))
                             + 1;
                c.clearErrors();
                if (c.execute(QStringLiteral("INSERT INTO QVR_NUMEROS_SAT (NUMERO, DATA_RESERVA) VALUES (") + QString::number(numero)
                              + QStringLiteral(", ") + FormatDateSQL(rt::Now(), intTipoBanco, true)
                              + QStringLiteral(")")))
                    return numero;
                erro = c.errors().join(QLatin1Char(' '));
                // Refused on the key: another save reserved it first, the next one is tried.
                if (NumeroTomado(c, numero)) {
                    if (++tomados >= kNumerosTomadosSAT)
                        break;
                    ++numero;
                    continue;
                }
            } catch (const db::DbError& e) {
                // A lock held too long: waited for below. Anything else (the connection lost) ends here.
                if (e.number() != db::errTimeout)
                    throw;
                erro = e.message();
            }
            GravaLog(QStringLiteral("BuscaNumProxSAT - Erro: ") + erro);
            if (++esperas > kEsperasNumeroSAT)
                return 0;
            QThread::msleep(kPausaNumeroMs * esperas);
        }
        GravaLog(QStringLiteral("BuscaNumProxSAT - Erro: ") + c.errors().join(QLatin1Char(' ')));
    } catch (const std::exception& e) {
        // could not ask: 0, which every caller takes for no number and stores no order.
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
        AdicionaItem(cbo, QString::fromUtf8(kTextosStatus[i]), i);
}

void PreencheCboEvento(QWidget* form, bool comTrocas)
{
    auto* cbo = form ? form->findChild<QComboBox*>(QStringLiteral("cboEvento")) : nullptr;
    if (!cbo)
        return;
    cbo->clear();
    const int n = comTrocas ? 8 : 6;
    for (int i = 0; i < n; ++i)
        AdicionaItem(cbo, QString::fromUtf8(kTextosEvento[i]), i);
}
