// The occurrence list of a gateway with its SMS commands, as the gateway editor's "S&MS" opens it.
#include "GuardaEstado.h"
#include "PortalTest.h"
#include "RelogioDoCarimbo.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "portal/commands/frmTipoSMS.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace {

class TipoSMS : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngIDUsuario = 7;
    }
    void TearDown() override
    {
        Forms::unloadAll({});
        PortalTest::TearDown();
    }
    void ocorrencia(long serial, long codigo, const QString& data, const QString& p1, const QString& p2,
                    const QString& p3)
    {
        const QString sql = QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, "
                                           "DataOcorrencia, P1, P2, P3) VALUES (%1, 0, %2, '%3', %4, %5, %6)")
                                .arg(serial)
                                .arg(codigo)
                                .arg(data, p1, p2, p3);
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString();
    }
    // Opens the window for the gateway and phone and runs `acao` while it is shown.
    void abre(long serial, const QString& telefone, const std::function<void(frmTipoSMS*)>& acao)
    {
        Form* f = Forms::load(QStringLiteral("frmTipoSMS"));
        ASSERT_NE(f, nullptr);
        f->setProperty("ControllerSerialNumber", QVariant::fromValue<long>(serial));
        ASSERT_TRUE(QMetaObject::invokeMethod(f, "RecebeNumTelefone", Qt::DirectConnection, Q_ARG(QString, telefone)));
        mensagens::onNextModal(QStringLiteral("frmTipoSMS"), [&](QDialog* d) {
            auto* t = static_cast<frmTipoSMS*>(d);
            QElapsedTimer relogio;
            relogio.start();
            while (t->GridEX1->numeroRegistros() == 0 && relogio.elapsed() < 1000)
                QTest::qWait(5);
            acao(t);
        });
        f->exec();
        Forms::unload(QStringLiteral("frmTipoSMS"));
    }
    QStringList linhas(frmTipoSMS* f)
    {
        QStringList r;
        auto* m = f->GridEX1->modelo();
        for (int i = 0; i < f->GridEX1->numeroLinhas(); ++i)
            r << m->data(m->index(i, 0)).toString() + QStringLiteral(" | ") + m->data(m->index(i, 1)).toString();
        return r;
    }
    QStringList comandos()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(
            QStringLiteral("SELECT COMANDO, USERID, SUBDEVICEID, STATUS, STATUS2, CMDABNT FROM COMANDOS ORDER BY IDCOMANDO"));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList c;
            for (int i = 0; i < 6; ++i)
                c << rs->field(i).value().toString();
            r << c.join(u' ');
        }
        return r;
    }
    GuardaEstado estado;
};

TEST_F(TipoSMS, ListsTheGatewaysOwnOccurrencesInWords)
{
    ocorrencia(500, 127, "2024-03-01 10:00:00", "1", "6", "0");
    ocorrencia(500, 127, "2024-03-01 11:00:00", "2", "4", "3");
    ocorrencia(500, 128, "2024-03-01 12:00:00", "0", "2", "0");
    ocorrencia(500, 128, "2024-03-01 13:00:00", "0", "7", "0");
    ocorrencia(500, 3, "2024-03-01 14:00:00", "15", "120", "40");
    ocorrencia(500, 16, "2024-03-01 15:00:00", "3", "18", "NULL");
    // A register write of this program: P1 holds the user's name.
    ocorrencia(500, 5025, "2024-03-01 16:00:00", "'Operador'", "100", "1");
    // Parameters as their columns (VARCHAR(100)) may hold them: blanks, a number wider than any, Null:
    // the occurrence is listed, each such parameter as none, never a list refused whole.
    ocorrencia(500, 5026, "2024-03-01 16:30:00", "'   '", "'99999999999999999999'", "NULL");
    // Left out: the program's logistic codes, code 0, negative codes and other gateways.
    ocorrencia(500, 10001, "2024-03-02 10:00:00", "1", "0", "0");
    ocorrencia(500, 0, "2024-03-02 10:00:00", "1", "0", "0");
    ocorrencia(500, -5, "2024-03-02 10:00:00", "1", "0", "0");
    ocorrencia(501, 1, "2024-03-02 10:00:00", "1", "0", "0");
    abre(500, QStringLiteral("11 9999"), [&](frmTipoSMS* f) {
        EXPECT_EQ(linhas(f), QStringList({
                                 "01/03/2024 16:30:00 | Ocor.Desconhecida: 5026, 0, 0, 0",
                                 "01/03/2024 16:00:00 | Ocor.Desconhecida: 5025, 0, 100, 1",
                                 QString::fromUtf8("01/03/2024 15:00:00 | Controlador ligado - Versão 3.18"),
                                 "01/03/2024 14:00:00 | Fim do intervalo 15 (120 kW - 40 kVAr)",
                                 "01/03/2024 13:00:00 | Servidor enviou SMS - ",
                                 QString::fromUtf8("01/03/2024 12:00:00 | Servidor enviou SMS - Comando de Inicialização"),
                                 "01/03/2024 11:00:00 | Servidor recebeu SMS - Codigo 4",
                                 "01/03/2024 10:00:00 | Servidor recebeu SMS - Gateway ligado",
                             }));
        EXPECT_EQ(f->cboTipoSMS->count(), 3);
        EXPECT_EQ(f->cboTipoSMS->currentIndex(), -1);

        // Double-click: only an SMS the gateway sent tells its details.
        mensagens::clear();
        f->GridEX1->setRegistroAtual(5);   // code 128
        f->GridEX1_DblClick();
        EXPECT_TRUE(mensagens::shown().isEmpty());
        f->GridEX1->setRegistroAtual(6);   // code 127, P2 4
        f->GridEX1_DblClick();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QStringLiteral("\rMensagem recebida do Gateway\r\rCodigo = 127\rP1 = 2\rP2 = 4\rP3 = 3\r"));

        // Each activation reads the list again.
        ocorrencia(500, 1, "2024-03-03 10:00:00", "0", "0", "0");
        f->BuscaMensagens();
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 9);
    });

    // Only the newest 100.
    for (int i = 0; i < 105; ++i)
        ocorrencia(600, 5, QStringLiteral("2024-04-01 %1:%2:00").arg(10 + i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')), "0", "0", "0");
    abre(600, QString(), [&](frmTipoSMS* f) {
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 100);
        EXPECT_TRUE(linhas(f).first().startsWith(QStringLiteral("01/04/2024 11:44:00")));
    });
    // No occurrence: an empty list, and a double-click does nothing.
    abre(700, QString(), [&](frmTipoSMS* f) {
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        mensagens::clear();
        f->GridEX1_DblClick();
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
}

// The portal keeps the parameters as the text of the number the server stored, with a decimal point:
// each is shown rounded to a whole number (halves to the even one), never with the point dropped.
TEST_F(TipoSMS, DecimalParametersAreShownRoundedAsStored)
{
    const struct {
        const char *p1, *p2, *p3, *texto;
    } casos[] = {
        {"'15'", "'120.5'", "'40.4'", "Fim do intervalo 15 (120 kW - 40 kVAr)"},
        {"'15'", "'121.5'", "'-3.6'", "Fim do intervalo 15 (122 kW - -4 kVAr)"},
        {"'2.0'", "'1234.56'", "'0.5'", "Fim do intervalo 2 (1235 kW - 0 kVAr)"},
        // A text the database never writes for a number still reads as the user would type it.
        {"'15'", "'1.500,4'", "'40'", "Fim do intervalo 15 (1500 kW - 40 kVAr)"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM OCORRENCIAS")));
        ocorrencia(500, 3, "2024-03-01 14:00:00", QLatin1String(c.p1), QLatin1String(c.p2), QLatin1String(c.p3));
        abre(500, QString(), [&](frmTipoSMS* f) {
            EXPECT_EQ(linhas(f), QStringList{QStringLiteral("01/03/2024 14:00:00 | ") + QLatin1String(c.texto)}) << c.p2;
        });
    }
}

TEST_F(TipoSMS, SendingQueuesTheCommandForThePhonesDigits)
{
    const QString digitos = QStringLiteral("0031003100390039003900390038003800380038");   // 1199998888
    const QString payload = QStringLiteral("1E170011") + digitos + QStringLiteral("0000").repeated(6);
    // No command chosen: nothing happens.
    QDateTime antes;
    abre(500, QStringLiteral("(11) 9999-8888"), [&](frmTipoSMS* f) {
        EXPECT_FALSE(f->cmdEnviar_Click());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTipoSMS")));
        f->cboTipoSMS->setCurrentIndex(1);
        // Sent at a second other than 0: the command is dated to the minute, without them.
        antes = AntesDoCarimbo();
        EXPECT_TRUE(f->cmdEnviar_Click());
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Mensagem armazenada no Servidor"));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTipoSMS")));
    });
    EXPECT_EQ(comandos(), QStringList{QStringLiteral("1015 541 99999999 1 0 ") + payload + QStringLiteral("0002")});
    // Sent now and scheduled for now, to the minute.
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT DATA, DATAAGEND FROM COMANDOS"));
        ASSERT_FALSE(rs->eof());
        const QDateTime data = rs->field(0).toDateTime();
        EXPECT_EQ(rs->field(1).toDateTime(), data);
        EXPECT_EQ(data, rt::DataHora(antes.date(), QTime(antes.time().hour(), antes.time().minute())));
    }

    // Phones that cannot be texted, and a portal that cannot store the row: told, nothing queued, still open.
    const struct {
        const char* telefone;
        bool semPortal;
        const char* aviso;
    } recusas[] = {
        {"", false, "não tem número"},
        {"sem telefone", false, "não tem número"},
        {"+55 (11) 99999-8888 r. 123", false, "mais de 15"},
        {"11 9999-8888", true, "Não foi possível"},
    };
    for (const auto& r : recusas) {
        abre(500, QString::fromUtf8(r.telefone), [&](frmTipoSMS* f) {
            f->cboTipoSMS->setCurrentIndex(0);
            if (r.semPortal)
                tiraPortal(Queda::Ausente);
            EXPECT_FALSE(f->cmdEnviar_Click());
            devolvePortal();
            EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8(r.aviso))) << r.telefone;
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTipoSMS")));
        });
    }
    EXPECT_EQ(comandos().size(), 1);
}

} // namespace
