#include "ConsultaFeita.h"
#include "core/app/modExecucao.h"
#include "portal/services/modOcorrencias.h"

#include "OutraEstacao.h"
#include "PortalTest.h"
#include "core/text/Runtime.h"

#include <QDateTime>

namespace {

struct Ocorrencia {
    long long id = 0, ns = 0, device = 0, codigo = 0;
    QDateTime data;
    QString p1, p2, p3, p4;
};

class Ocorrencias : public PortalTest {
protected:
    QList<Ocorrencia> ocorrencias()
    {
        QList<Ocorrencia> r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT IdOcorrencia, ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3, P4 "
            "FROM OCORRENCIAS ORDER BY IdOcorrencia"));
        for (; !rs->eof(); rs->moveNext())
            r.append({rs->field(0).toLong(), rs->field(1).toLong(), rs->field(2).toLong(), rs->field(3).toLong(),
                      rs->field(4).toDateTime(), rs->field(5).toString(), rs->field(6).toString(),
                      rs->field(7).toString(), rs->field(8).toString()});
        return r;
    }

    long long semeia(long codigo, const QDateTime& data, long ns = 900)
    {
        EXPECT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, "
                           "P3, P4) VALUES (%1, 0, %2, '%3', 'a', 'b', 'c', 'antigo')")
                .arg(ns)
                .arg(codigo)
                .arg(data.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")))));
        return dbs.portal().lastInsertId();
    }

    // Replays the whole portal write queue.
    void reproduzFila()
    {
        for (long long n = conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"); n > 0; --n)
            TransfereSQLWeb();
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 0);
    }

    const QDateTime quando = rt::DataHora(QDate(2026, 5, 4), QTime(9, 15, 30));
};

} // namespace

TEST_F(Ocorrencias, NewOccurrenceIsInsertedForTheWholeGateway)
{
    EXPECT_TRUE(InsereOcorrenciaGW(coEnviadoCliente, quando, 900, 11, 22, 33, "O'Neil, contrato 5"));
    const auto o = ocorrencias();
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].ns, 900);
    EXPECT_EQ(o[0].device, 0);
    EXPECT_EQ(o[0].codigo, 10001);
    EXPECT_EQ(o[0].data, quando);
    EXPECT_EQ(o[0].p1, "11");
    EXPECT_EQ(o[0].p2, "22");
    EXPECT_EQ(o[0].p3, "33");
    EXPECT_EQ(o[0].p4, "O'Neil, contrato 5");
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
}

TEST_F(Ocorrencias, MergeRefreshesRemovesOrInsertsByTheTwelveHourWindow)
{
    struct Caso {
        const char* nome;
        long existente;    // code of the occurrence already there (0: none)
        qint64 idade;      // its date relative to the new one, in seconds (negative: earlier)
        long novo;         // code passed
        int linhas;        // rows afterwards
        long codigoFinal;  // code of the last row afterwards (0: no row)
        bool refrescou;    // the existing row took the new date and parameters
    };
    const qint64 h = 3600;
    const QList<Caso> casos = {
        {"8 h earlier: refreshed", 10001, -8 * h, 10001, 1, 10001, true},
        {"13 h earlier: second row", 10001, -13 * h, 10001, 2, 10001, false},
        {"dated after: refreshed, no upper end", 10001, 30 * h, 10001, 1, 10001, true},
        {"12 h exactly: outside", 10001, -12 * h, 10001, 2, 10001, false},
        {"other code: own row", 10008, -h, 10001, 2, 10001, false},
        {"time offset never merges", 5010, -60, 5010, 2, 5010, false},
        {"removal within the window", 10010, -6 * h, -10010, 0, 0, false},
        {"removal of an older one: nothing", 10010, -13 * h, -10010, 1, 10010, false},
        {"cancelled shipment", 0, 0, -10001, 1, 10007, false},
        {"cancelled installation", 0, 0, -10002, 1, 10007, false},
        {"shipment removed", 10001, -h, -10001, 0, 0, false},
        {"nothing to remove", 0, 0, -10008, 0, 0, false},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM OCORRENCIAS"));
        if (c.existente)
            semeia(c.existente, quando.addSecs(c.idade));
        EXPECT_TRUE(InsereOcorrenciaGW(c.novo, quando, 900, 1, 2, 3, "novo")) << c.nome;
        const auto o = ocorrencias();
        ASSERT_EQ(o.size(), c.linhas) << c.nome;
        if (c.linhas == 0)
            continue;
        EXPECT_EQ(o.last().codigo, c.codigoFinal) << c.nome;
        if (c.refrescou || o.size() == 2 || (c.codigoFinal == 10007)) {
            EXPECT_EQ(o.last().data, quando) << c.nome;
            EXPECT_EQ(o.last().p4, "novo") << c.nome;
            EXPECT_EQ(o.last().p1, "1") << c.nome;
        } else {
            EXPECT_EQ(o.last().p4, "antigo") << c.nome;
        }
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

// Another workstation records the same occurrence of a gateway between the look-up that found none and
// the insertion: the insertion tests the twelve-hour window in its own statement, held, so the occurrence
// is recorded once (the other workstation's); another gateway's occurrence stays as it was.
TEST_F(Ocorrencias, AnOccurrenceAnotherWorkstationRecordsMeanwhileIsRecordedOnce)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    semeia(coEnviadoCliente, quando, 901);
    GravaNoMeio(outra, {QStringLiteral("INSERT INTO OCORRENCIAS")},
                QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, P1, P2, P3, P4) "
                               "VALUES (900, 0, %1, '%2', 'x', 'y', 'z', 'da outra')")
                    .arg(coEnviadoCliente)
                    .arg(quando.addSecs(-60).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))),
                [&] { EXPECT_TRUE(InsereOcorrenciaGW(coEnviadoCliente, quando, 900, 1, 2, 3, "novo")); });
    const auto o = ocorrencias();
    ASSERT_EQ(o.size(), 2);
    EXPECT_EQ(o[0].ns, 901);
    EXPECT_EQ(o[0].p4, "antigo");
    EXPECT_EQ(o[1].ns, 900);
    EXPECT_EQ(o[1].codigo, coEnviadoCliente);
    EXPECT_EQ(o[1].p4, "da outra");
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(Ocorrencias, GatewayZeroWritesNothingNegativeSerialIsRecorded)
{
    EXPECT_FALSE(InsereOcorrenciaGW(10001, quando, 0, 1, 2, 3, ""));
    EXPECT_FALSE(InsereOcorrencias(cnWeb, 0, 1, 996, quando, "a", "b", "c"));
    EXPECT_FALSE(InsereOcorrencias(cnWeb, -5, 1, 996, quando, "a", "b", "c"));
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_TRUE(InsereOcorrenciaGW(10001, quando, -5, 1, 2, 3, ""));
    ASSERT_EQ(ocorrencias().size(), 1);
    EXPECT_EQ(ocorrencias()[0].ns, -5);
}

TEST_F(Ocorrencias, ExisteOcorrenciaFindsSameGatewayAndCode)
{
    const long long id = semeia(10008, quando.addSecs(-3600));
    semeia(5010, quando);
    semeia(10008, quando, 901);
    EXPECT_EQ(ExisteOcorrencia(10008, quando, 900, ConsultaFeita()), id);
    EXPECT_EQ(ExisteOcorrencia(10008, quando.addSecs(-86400), 900, ConsultaFeita()), id); // later rows count too
    EXPECT_EQ(ExisteOcorrencia(10008, quando.addSecs(12 * 3600), 900, ConsultaFeita()), 0);
    EXPECT_EQ(ExisteOcorrencia(5010, quando, 900, ConsultaFeita()), 0);
    EXPECT_EQ(ExisteOcorrencia(10001, quando, 900, ConsultaFeita()), 0);

    // A portal that cannot be read answers 0 too, and says it could not ask.
    tiraPortal(Queda::Ausente);
    EXPECT_EQ(ExisteOcorrencia(10008, quando, 900, ConsultaFeita(false)), 0);
    EXPECT_TRUE(logDoDia().contains("ExisteOcorrencia - Erro: "));
}

TEST_F(Ocorrencias, PortalMarkedDownQueuesTheStatementForTheReplay)
{
    const long long id = semeia(10001, quando.addSecs(-3600));
    bolConectadoWeb = false;
    EXPECT_TRUE(InsereOcorrenciaGW(10001, quando, 900, 7, 8, 9, "d'Ávila"));
    EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");
    ASSERT_EQ(ocorrencias()[0].p4, "antigo");

    bolConectadoWeb = true;
    reproduzFila();
    const auto o = ocorrencias();
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].id, id);
    EXPECT_EQ(o[0].p4, QString::fromUtf8("d'Ávila"));
    EXPECT_EQ(o[0].data, quando);
}

// While the portal cannot be asked whether the occurrence exists, the queued statement decides at
// the replay: nothing is lost, nothing is recorded twice, no shipment is cancelled by mistake.
TEST_F(Ocorrencias, PortalAbsentDecidesTheMergeAtTheReplay)
{
    struct Caso {
        const char* nome;
        long existente;
        long novo;
        int linhas;
        long codigoFinal;
        QString p4Final;
    };
    const QList<Caso> casos = {
        {"refresh", 10001, 10001, 1, 10001, "novo"},
        {"insert", 0, 10001, 1, 10001, "novo"},
        {"time offset: every change a row", 5010, 5010, 2, 5010, "novo"},
        {"shipment removed", 10001, -10001, 0, 0, ""},
        {"cancelled shipment", 0, -10001, 1, 10007, "novo"},
        {"total loss removed", 10010, -10010, 0, 0, ""},
        {"nothing to remove", 0, -10008, 0, 0, ""},
    };
    for (Queda queda : {Queda::Ausente, Queda::Fechada}) {
        for (const Caso& c : casos) {
            ASSERT_TRUE(dbs.portal().execute("DELETE FROM OCORRENCIAS"));
            if (c.existente)
                semeia(c.existente, quando.addSecs(-3600));
            tiraPortal(queda);
            bolConectadoWeb = true; // the write path finds out by itself
            EXPECT_TRUE(InsereOcorrenciaGW(c.novo, quando, 900, 1, 2, 3, "novo")) << c.nome;
            devolvePortal();
            reproduzFila();
            const auto o = ocorrencias();
            ASSERT_EQ(o.size(), c.linhas) << c.nome;
            if (c.linhas) {
                EXPECT_EQ(o.last().codigo, c.codigoFinal) << c.nome;
                EXPECT_EQ(o.last().p4, c.p4Final) << c.nome;
                EXPECT_EQ(o.last().data, quando) << c.nome;
            }
        }
    }
    EXPECT_TRUE(logDoDia().contains("ExisteOcorrencia - Erro: "));
}

TEST_F(Ocorrencias, DeviceOccurrenceGoesToTheGivenConnection)
{
    EXPECT_TRUE(InsereOcorrencias(cnWeb, 900, 4, coPontoExcluido, quando, "O'Hara", "x,y", ""));
    const auto o = ocorrencias();
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].device, 4);
    EXPECT_EQ(o[0].codigo, 996);
    EXPECT_EQ(o[0].p1, "O'Hara");
    EXPECT_EQ(o[0].p2, "x,y");
    EXPECT_TRUE(valor(dbs.portal(), "SELECT P4 FROM OCORRENCIAS").isNull());
}

TEST_F(Ocorrencias, DeviceOccurrenceFailsWithoutPortalAndIsNotQueued)
{
    tiraPortal(Queda::Ausente);
    EXPECT_FALSE(InsereOcorrencias(cnWeb, 900, 4, 5025, quando, "a", "b", "c"));
    devolvePortal();
    tiraPortal(Queda::Fechada);
    EXPECT_FALSE(InsereOcorrencias(cnWeb, 900, 4, 5025, quando, "a", "b", "c"));
    devolvePortal();
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE OCORRENCIAS"));
    EXPECT_FALSE(InsereOcorrencias(cnWeb, 900, 4, 5025, quando, "a", "b", "c"));

    const QString log = logDoDia();
    EXPECT_EQ(log.count("InsereOcorrencias - "), 3) << log.toStdString();
    EXPECT_TRUE(log.contains("-  INSERT INTO OCORRENCIAS ( CONTROLLERNS")) << log.toStdString();
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}
