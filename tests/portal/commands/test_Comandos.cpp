// Register writes (payload, command row, occurrence 5025, log line, failures), the packing of names
// and addresses, the time base of gateway dates, the occurrence texts and the SMS command payload.
#include "GuardaEstado.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/db/SqliteBackend.h"
#include "portal/commands/modComandosSMS.h"
#include "portal/commands/modPelk.h"
#include "portal/commands/modTextoOcorrencia.h"
#include "core/text/Runtime.h"

#include <sqlite3.h>

namespace {

class Comandos : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngIDUsuario = 7;
        strNomeUsuario = QStringLiteral("OPERADOR da silva");
        usuarioPortal(strNomeUsuario);
    }
    void usuarioPortal(const QString& nome)
    {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('") +
                                         QString(nome).replace(u'\'', QStringLiteral("''")) + QStringLiteral("')")));
    }
    void sqlitePortal(const QString& sql)
    {
        auto* b = static_cast<db::SqliteBackend*>(dbs.portal().backend());
        char* erro = nullptr;
        ASSERT_EQ(sqlite3_exec(b->handle(), sql.toUtf8().constData(), nullptr, nullptr, &erro), SQLITE_OK)
            << (erro ? erro : "");
    }
    // "COMANDO USERID CMDABNT SUBDEVICEID STATUS STATUS2" of every queued command, oldest first.
    QStringList comandos()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT COMANDO, USERID, CMDABNT, SUBDEVICEID, STATUS, STATUS2, DATA, DATAAGEND FROM COMANDOS ORDER BY IDCOMANDO"));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList c;
            for (int i = 0; i < 6; ++i)
                c << rs->field(i).value().toString();
            EXPECT_FALSE(rs->field(6).isNull());
            EXPECT_FALSE(rs->field(7).isNull());
            r << c.join(u' ');
        }
        return r;
    }
    // "ControllerNS DeviceID CodOcorrencia P1|P2|P3" of every occurrence.
    QStringList ocorrencias()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT ControllerNS, DeviceID, CodOcorrencia, P1, P2, P3 FROM OCORRENCIAS ORDER BY IdOcorrencia"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1 %2 %3 %4|%5|%6")
                     .arg(rs->field(0).value().toString(), rs->field(1).value().toString(),
                          rs->field(2).value().toString(), rs->field(3).value().toString(),
                          rs->field(4).value().toString(), rs->field(5).value().toString());
        return r;
    }
    GuardaEstado estado;
};

long segundos(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return SegundosDesde1980(rt::DataHora(QDate(a, m, d), QTime(h, mi, s))).value_or(-999);
}

TEST_F(Comandos, RegisterWritesQueueTheirRowAndOccurrence)
{
    const struct {
        long serial, tipo, registro;
        QVector<long> valores;
        const char* payload;
    } casos[] = {
        {4242, tvRegistro16, 100, {1}, "006400010001"},
        {4242, tvRegistro32, 100, {1}, "0064000200000001"},
        {4242, tvRegistro32, 7697, {segundos(2024, 1, 1)}, "1E11000252C35A80"},
        {4242, tvRegistro16, 7501, {-1}, "1D4D0001FFFF"},
        {4242, tvRegistro32, 7501, {-1}, "1D4D00020000FFFF"},
        {4242, tvRegistro16, 7501, {70000}, "1D4D00011170"},
        {4242, tvRegistro32, 7501, {70000}, "1D4D000200011170"},
        {4242, tvRegistro16, 7400, {0x4142, 0x4300, 0}, "1CE80003414243000000"},
    };
    QStringList esperados, ocorrenciasEsperadas;
    for (const auto& c : casos) {
        EXPECT_FALSE(WrRegs(c.serial, c.tipo, c.registro, c.valores.size(), c.valores)) << c.payload;
        esperados << QStringLiteral("%1 7 %2 %3 1 0").arg(c.registro).arg(QLatin1String(c.payload)).arg(c.serial);
        ocorrenciasEsperadas << QStringLiteral("%1 0 5025 Operador Da Silva|%2|%3").arg(c.serial).arg(c.registro).arg(c.valores[0]);
    }
    EXPECT_EQ(comandos(), esperados);
    EXPECT_EQ(ocorrencias(), ocorrenciasEsperadas);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("WrRegs 100:1")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("WrRegs 7501:70000")));

    // Serial 0: the command is queued for SUBDEVICEID 0, no occurrence.
    EXPECT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM COMANDOS")));
    EXPECT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM OCORRENCIAS")));
    EXPECT_FALSE(WrRegs(0, tvRegistro16, 100, 1, {1}));
    EXPECT_EQ(comandos(), QStringList{"100 7 006400010001 0 1 0"});
    EXPECT_TRUE(ocorrencias().isEmpty());

    // A name with an apostrophe reaches both statements quoted.
    strNomeUsuario = QStringLiteral("joana d'arc");
    usuarioPortal(strNomeUsuario);
    EXPECT_FALSE(WrRegs(55, tvRegistro16, 100, 1, {2}));
    EXPECT_EQ(ocorrencias(), QStringList{"55 0 5025 Joana D'arc|100|2"});
}

TEST_F(Comandos, FailedWritesLeaveNothingBehind)
{
    const QStringList nada;
    // A user the portal does not know: nothing written, the failure logged.
    strNomeUsuario = QStringLiteral("Estranho");
    EXPECT_TRUE(WrRegs(4242, tvRegistro16, 100, 1, {1}));
    EXPECT_EQ(comandos(), nada);
    EXPECT_EQ(ocorrencias(), nada);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("modPelk:WrRegs-")));
    strNomeUsuario = QStringLiteral("OPERADOR da silva");

    // Fewer values than asked for.
    EXPECT_TRUE(WrRegs(4242, tvRegistro16, 100, 2, {1}));
    // The portal refuses the command row: the occurrence goes with it.
    sqlitePortal(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON COMANDOS BEGIN SELECT RAISE(ABORT, 'cheio'); END;"));
    EXPECT_TRUE(WrRegs(4242, tvRegistro16, 100, 1, {1}));
    EXPECT_EQ(ocorrencias(), nada);
    sqlitePortal(QStringLiteral("DROP TRIGGER recusa;"));
    // No portal at all.
    tiraPortal(Queda::Ausente);
    EXPECT_TRUE(WrRegs(4242, tvRegistro16, 100, 1, {1}));
    devolvePortal();
    EXPECT_EQ(comandos(), nada);
    EXPECT_EQ(ocorrencias(), nada);
}

TEST(Pelk, Hex4AndTimeBase)
{
    const struct { long valor; const char* hex; } hex[] = {
        {0, "0000"}, {100, "0064"}, {65535, "FFFF"}, {-1, "FFFF"}, {70000, "1170"}, {-65536, "0000"}, {0x1E17, "1E17"}};
    for (const auto& h : hex)
        EXPECT_EQ(Hex4(h.valor), QLatin1String(h.hex)) << h.valor;

    EXPECT_EQ(segundos(1980, 1, 1), 0);
    EXPECT_EQ(segundos(2024, 1, 1), 0x52C35A80);
    // In a former daylight-saving period the count is still of naive calendar seconds.
    EXPECT_EQ(segundos(2018, 1, 15, 12), 1200484800);
    EXPECT_EQ(segundos(1979, 12, 31, 23, 59, 59), -1);
    EXPECT_EQ(segundos(2048, 1, 19, 3, 14, 7), 2147483647);
    // Past the last instant the count would wrap: refused.
    EXPECT_FALSE(SegundosDesde1980(rt::DataHora(QDate(2048, 1, 19), QTime(3, 14, 8))).has_value());
    EXPECT_FALSE(SegundosDesde1980(rt::DataHora(QDate(1911, 12, 13), QTime(20, 45, 51))).has_value());
    EXPECT_FALSE(SegundosDesde1980(QDateTime()).has_value());
    // Milliseconds do not count.
    EXPECT_EQ(SegundosDesde1980(rt::DataHora(QDate(1980, 1, 1), QTime(0, 0, 1, 999))).value_or(-1), 1);
}

TEST(Pelk, DesmontaNome)
{
    const struct {
        const char* texto;
        QVector<long> inicio;   // the words from the base on; the rest of the 17 stay 0
    } casos[] = {
        {"", {}},
        {"AB", {0x4142}},
        {"ABC", {0x4142, 0x4300}},
        {"Ção", {0xC7E3, 0x6F00}},   // ANSI codes
        {"abcdefghijklmnopqrstuvwxyz012345", {0x6162, 0x6364, 0x6566, 0x6768, 0x696A, 0x6B6C, 0x6D6E, 0x6F70,
                                              0x7172, 0x7374, 0x7576, 0x7778, 0x797A, 0x3031, 0x3233, 0x3435}},
    };
    for (const auto& c : casos) {
        QVector<long> palavras(20, -7);
        DesmontaNome(QString::fromUtf8(c.texto), palavras, 2);
        QVector<long> esperadas(20, 0);
        esperadas[0] = esperadas[1] = esperadas[19] = -7;   // outside base..base+16
        for (int i = 0; i < c.inicio.size(); ++i)
            esperadas[2 + i] = c.inicio[i];
        EXPECT_EQ(palavras, esperadas) << c.texto;
    }
    // A text longer than the array: what fits stays set.
    QVector<long> curto(17, -7);
    DesmontaNome(QStringLiteral("0123456789012345678901234567890123456"), curto, 0);
    EXPECT_EQ(curto[16], 0x3233);
}

TEST(Pelk, DesmontaIP)
{
    const struct {
        const char* texto;
        bool ok;
        QVector<long> octetos;
    } casos[] = {
        {"192.168.0.10", true, {0, 192, 168, 0, 10}},
        {"", true, {0, 0, 0, 0, 0}},
        {"300.1.1.1", false, {0, 0, 1, 1, 1}},
        {"10.0.0", false, {0, 0, 0, 0, 0}},
        {"1.2.3.4.5", true, {0, 2, 3, 4, 5}},
        {"1.2.x.4", false, {0, 0, 0, 0, 4}},
        {"1..3.4", false, {0, 0, 0, 3, 4}},
        // A part is plain digits from 0 to 255: a mistyped one is refused, never read as another number.
        {"1e2.0.0.7", false, {0, 0, 0, 0, 7}},
        {"0x10.0.0.1", false, {0, 0, 0, 0, 1}},
        {"10.0. 7.1", false, {0, 0, 0, 0, 1}},
        {"10.0.0.+7", false, {0, 0, 0, 0, 0}},
        {"10.0.0.7,5", false, {0, 0, 0, 0, 0}},
        {"255.255.255.255", true, {0, 255, 255, 255, 255}},
        {"256.0.0.1", false, {0, 0, 0, 0, 1}},
        {"010.1.1.1", true, {0, 10, 1, 1, 1}},
        {"localhost", true, {0, 127, 0, 0, 1}},
        {"nome-que-nao-existe.invalid", true, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : casos) {
        QVector<long> o{9, 9, 9, 9, 9};
        EXPECT_EQ(DesmontaIP(QString::fromUtf8(c.texto), o), c.ok) << c.texto;
        EXPECT_EQ(o, c.octetos) << c.texto;
    }
}

TEST(Pelk, TextoOcorrencia)
{
    const struct {
        long codigo;
        double p1, p2, p3;
        const char* texto;
    } casos[] = {
        {1, 0, 0, 0, "Ligada Saída "},
        {3, 15, 120, 40, "Fim do intervalo 15 (120 kW - 40 kVAr)"},
        {3, 15, 120.5, 40, "Fim do intervalo 15 (120,5 kW - 40 kVAr)"},
        {13, 2, 310, 0, "Alarme: Demanda não controlável na subestação 2 - 310 kW"},
        {16, 3, 18, 0, "Controlador ligado - Versão 3.18"},
        {30, 4, 7, 0, "Erro de comunicação com Dispositivo 4 nó 7"},
        {74, 2, 0, 0, "ALARME dectado entrada 2"},
        {111, 404, 0, 0, "Erro 404 no HTTP"},
        {2000, 0, 0, 0, "Reposição de demanda (sem fech. fatura)"},
        {8, 1, 2, 3, "Ocor.Desconhecida: 8, 1, 2, 3"},
        {0, 0, 0, 0, "Ocor.Desconhecida: 0, 0, 0, 0"},
        {127, 1, -2, 0.5, "Ocor.Desconhecida: 127, 1, -2, 0,5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoOcorrencia(c.codigo, c.p1, c.p2, c.p3), QString::fromUtf8(c.texto)) << c.codigo;
}

TEST(ComandosSMS, Payload)
{
    QString texto = QStringLiteral("47");
    EXPECT_EQ(MontaComandoSMS(texto, smsStatus),
              QStringLiteral("1E17001100340037") + QStringLiteral("0000").repeated(14) + QStringLiteral("0001"));
    EXPECT_EQ(texto, QStringLiteral("47") + QString(14, QChar(0)));
    // 15 characters: 15 character words and one NUL word.
    texto = QStringLiteral("119999888877766");
    EXPECT_EQ(MontaComandoSMS(texto, smsUpload),
              QStringLiteral("1E17001100310031003900390039003900380038003800380037003700370036003600000003"));
    // 16 or more: the header alone.
    texto = QStringLiteral("1199998888777666");
    EXPECT_EQ(MontaComandoSMS(texto, smsBoot), QStringLiteral("1E170011"));
}

} // namespace
