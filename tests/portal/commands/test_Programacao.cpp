// The programming dialogs of one gateway, driven as the gateway editor opens them (load, SetParam by
// name): the COMANDOS rows each dialog state queues, in order, what PROGGERAL records, and what a failed
// write leaves (nothing, the dialog open and the user told).
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "Despejo.h"
#include "PortalTest.h"
#include "core/app/DonosEntregues.h"
#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/db/SqliteBackend.h"
#include "core/forms/FormRegistry.h"
#include "portal/commands/frmProgGMM.h"
#include "portal/commands/frmProgGeral.h"
#include "portal/commands/frmProgLinha.h"
#include "portal/commands/frmProgMemoriaMassa.h"
#include "portal/commands/frmProgRelogio.h"
#include "portal/commands/frmProgUpload.h"
#include "portal/gateways/modExibeGateways.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr long kSerial = 4242;
constexpr long kGateway = 31;

class Programacao : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngIDUsuario = 7;
        lngDireitosUsuario = 65535;
        strNomeUsuario = QStringLiteral("Operador");
        portal(QStringLiteral("INSERT INTO Usuarios (UsersName) VALUES ('Operador')"));
    }
    void TearDown() override
    {
        Forms::unloadAll({});
        PortalTest::TearDown();
    }
    void portal(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString() << " : " << dbs.portal().errors().join(u' ').toStdString();
    }
    void sqlitePortal(const char* sql)
    {
        auto* b = static_cast<db::SqliteBackend*>(dbs.portal().backend());
        char* erro = nullptr;
        ASSERT_EQ(sqlite3_exec(b->handle(), sql, nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    }
    // Loads the dialog and hands it the gateway as the gateway editor does.
    template <class T>
    T* abre(const char* nome, long versao, std::optional<long> quarto = std::nullopt)
    {
        auto* f = Forms::get<T>(QLatin1String(nome));
        EXPECT_NE(f, nullptr);
        const bool ok = quarto ? QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, kSerial),
                                                           Q_ARG(long, kGateway), Q_ARG(long, versao), Q_ARG(long, *quarto))
                               : QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, kSerial),
                                                           Q_ARG(long, kGateway), Q_ARG(long, versao));
        EXPECT_TRUE(ok) << nome;
        return f;
    }
    // "register payload" of every queued command, oldest first (the payload in groups of four).
    QStringList comandos()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT COMANDO, CMDABNT, SUBDEVICEID FROM COMANDOS ORDER BY IDCOMANDO"));
        for (; !rs->eof(); rs->moveNext()) {
            EXPECT_EQ(rs->field(2).value().toLongLong(), kSerial);
            const QString p = rs->field(1).toString();
            QStringList grupos;
            for (int i = 0; i < p.size(); i += 4)
                grupos << p.mid(i, 4);
            r << rs->field(0).value().toString() + u' ' + grupos.join(u' ');
        }
        return r;
    }
    // The first row of a portal query, its values joined by "|".
    QString linhaPortal(const QString& sql)
    {
        auto rs = dbs.portal().openRecordset(sql);
        QStringList c;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            c << rs->field(i).value().toString();
        return c.join(u'|');
    }
    QString proggeral()
    {
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT NOME, HISH, HISM, OCOINT, TSMODE, SINC FROM PROGGERAL WHERE CONTROLLERID=%1").arg(kGateway));
        QStringList c;
        for (int i = 0; i < 6 && !rs->eof(); ++i)
            c << rs->field(i).value().toString();
        return c.join(u'|');
    }
    GuardaEstado estado;
};

struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::function<bool()> aplica;   // true when the dialog said it queued and closed
    QStringList esperados;
    const char* registrado = nullptr;   // PROGGERAL of the gateway afterwards, when the case checks it
};

const char* const kDialogos[] = {"frmProgGeral", "frmProgRelogio", "frmProgUpload", "frmProgMemoriaMassa", "frmProgGMM",
                                 "frmProgLinha"};

TEST_F(Programacao, DialogStateToQueuedCommands)
{
    const QString nome14 = QStringLiteral(" 0000").repeated(14);
    const Caso casos[] = {
        {"general: minutes 15 -> 30",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 0, 15, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             f->comboMinutos->setCurrentIndex(30);
             return f->cmdAplicar_Click();
         },
         {"7501 1D4D 0001 001E"}},
        {"general: nothing changed",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 1, 30, 1)"); },
         [this] { return abre<frmProgGeral>("frmProgGeral", 4000)->cmdAplicar_Click(); },
         {}},
        // The interval goes as hours x 100 + minutes: 1 h 30 min is 130, 24 h is 2400.
        {"general: 0 h 15 min -> 1 h 30 min",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 0, 15, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             f->comboHoras->setCurrentIndex(1);
             f->comboMinutos->setCurrentIndex(30);
             return f->cmdAplicar_Click();
         },
         {"7501 1D4D 0001 0082"},
         "GW A|1|30|0||"},
        {"general: only the hours, 2 -> 24",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 2, 0, 1)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             f->comboHoras->setCurrentIndex(24);
             return f->cmdAplicar_Click();
         },
         {"7501 1D4D 0001 0960"},
         "GW A|24|0|1||"},
        {"general: occurrence box at 3077",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 0, 15, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3077);
             f->chkOcoInt->setChecked(true);
             return f->cmdAplicar_Click();
         },
         {}},
        {"general: occurrence box at 3078",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 0, 15, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3078);
             f->chkOcoInt->setChecked(true);
             return f->cmdAplicar_Click();
         },
         {"7508 1D54 0001 0001"},
         "GW A|0|15|1||"},
        // An interval the lists cannot show (25 h) leaves the hours with nothing chosen: renaming the
        // gateway sends the name alone, and the row keeps the stored interval.
        {"general: rename beside an interval the lists cannot show",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 25, 30, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             EXPECT_EQ(f->comboHoras->currentIndex(), -1);
             EXPECT_EQ(f->comboMinutos->currentIndex(), 30);
             f->txtNome->setText(QStringLiteral("GW B"));
             return f->cmdAplicar_Click();
         },
         {"7859 1EB3 0010 4757 2042" + nome14},
         "GW B|25|30|0||"},
        {"general: both lists chosen anew over an interval they could not show",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 25, 30, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             f->comboHoras->setCurrentIndex(2);
             return f->cmdAplicar_Click();
         },
         {"7501 1D4D 0001 00E6"},
         "GW A|2|30|0||"},
        {"general: the name GW B, no row",
         nullptr,
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3078);
             f->txtNome->setText(QStringLiteral("  GW B "));
             return f->cmdAplicar_Click();
         },
         {"7859 1EB3 0010 4757 2042" + nome14}},
        // The name registers hold 32 letters: a name that fills them goes whole.
        {"general: a name of 32 letters",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 0, 15, 0)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
             f->txtNome->setText(QString(32, u'A'));
             return f->cmdAplicar_Click();
         },
         {"7859 1EB3 0010" + QStringLiteral(" 4141").repeated(16)},
         "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|0|15|0||"},
        {"clock: mode 2 with the box",
         nullptr,
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3000);
             f->optAuto[2]->setChecked(true);
             f->chkAjusteQuartoHora->setChecked(true);
             return f->cmdAplicar_Click();
         },
         {"7846 1EA6 0001 0002", "7857 1EB1 0001 0001"}},
        {"clock: -5 minutes",
         nullptr,
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             EXPECT_TRUE(f->cmdRelativo->isEnabled());
             f->txtrelativo->setText(QStringLiteral("-5"));
             return f->cmdRelativo_Click();
         },
         {"7696 1E10 0001 FFFB"}},
        {"clock: 0 minutes",
         nullptr,
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             f->txtrelativo->setText(QStringLiteral("0"));
             return f->cmdRelativo_Click();
         },
         {}},
        {"clock: mode 1 and the box over a stored mode 0",
         [this] {
             portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (31, 'GW A', 0, 15, 0, 0, 0)");
         },
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3000);
             f->optAuto[1]->setChecked(true);
             f->chkAjusteQuartoHora->setChecked(true);
             return f->cmdAplicar_Click();
         },
         {"7846 1EA6 0001 0001", "7857 1EB1 0001 0001"},
         "GW A|0|15|0|1|1"},
        // The stored mode and box are what an untouched dialog sends back; the relative adjustment
        // exists above firmware 3262 only.
        {"clock: stored mode 3 with the box, untouched, at 3262",
         [this] {
             portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (31, 'GW A', 0, 15, 0, 3, 1)");
         },
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3262);
             EXPECT_TRUE(f->optAuto[3]->isChecked());
             EXPECT_TRUE(f->chkAjusteQuartoHora->isChecked());
             EXPECT_FALSE(f->cmdRelativo->isEnabled());
             return f->cmdAplicar_Click();
         },
         {"7846 1EA6 0001 0003", "7857 1EB1 0001 0001"},
         "GW A|0|15|0|3|1"},
        // A value stored as Null is no recorded value, as a gateway without a row has none: the dialog
        // shows its default there and applies what it shows; the Null stays until the user changes it.
        {"general: hours stored as Null, untouched",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', NULL, 30, 1)"); },
         [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 4000);
             // The values stored beside the Null are loaded.
             EXPECT_EQ(f->comboMinutos->currentIndex(), 30);
             EXPECT_TRUE(f->chkOcoInt->isChecked());
             return f->cmdAplicar_Click();
         },
         {},
         "GW A||30|1||"},
        {"clock: mode stored as Null, untouched",
         [this] {
             portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (31, 'GW A', 0, 15, 0, NULL, 1)");
         },
         [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3000);
             EXPECT_TRUE(f->optAuto[0]->isChecked());
             EXPECT_TRUE(f->chkAjusteQuartoHora->isChecked());
             return f->cmdAplicar_Click();
         },
         {"7846 1EA6 0001 0000", "7857 1EB1 0001 0001"},
         "GW A|0|15|0||1"},
        {"upload: frequency stored as Null, untouched, at 500",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, FREQUPLOAD) VALUES (31, 'GW A', NULL)"); },
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 500);
             EXPECT_EQ(f->cboConexao->currentData().toInt(), 0);
             return f->Command1_Click();
         },
         {"7850 1EAA 0001 0000"}},
        {"upload 6 h at 399", nullptr,
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 399);
             f->cboConexao->setCurrentIndex(f->cboConexao->findData(600));
             return f->Command1_Click();
         },
         {"26408 6728 0001 0258"}},
        {"upload 6 h at 500", nullptr,
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 500);
             f->cboConexao->setCurrentIndex(f->cboConexao->findData(600));
             return f->Command1_Click();
         },
         {"7850 1EAA 0001 0006"}},
        {"upload 6 h at 600", nullptr,
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 600);
             f->cboConexao->setCurrentIndex(f->cboConexao->findData(600));
             return f->Command1_Click();
         },
         {"26408 6728 0001 0258"}},
        // Firmware 400 to 599 takes whole hours; a stored 1 h (below the list's 3 h) shows as 3 h.
        {"upload: stored 1 h shown as 3 h, untouched, at 400",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, FREQUPLOAD) VALUES (31, 'GW A', 100)"); },
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 400);
             EXPECT_EQ(f->cboConexao->currentData().toInt(), 300);
             return f->Command1_Click();
         },
         {"7850 1EAA 0001 0003"}},
        {"upload: permanent connection over 6 h at 599",
         [this] { portal("INSERT INTO PROGGERAL (CONTROLLERID, NOME, FREQUPLOAD) VALUES (31, 'GW A', 600)"); },
         [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 599);
             EXPECT_EQ(f->cboConexao->currentData().toInt(), 600);
             f->cboConexao->setCurrentIndex(0);
             return f->Command1_Click();
         },
         {"7850 1EAA 0001 0000"}},
        {"mass memory 2024-01-01 to 2024-01-02", nullptr,
         [this] {
             auto* f = abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000);
             f->txtdataInicial->setText(QStringLiteral("01/01/2024 00:00"));
             f->txtDataFinal->setText(QStringLiteral("02/01/2024 00:00"));
             return f->cmdSalvar_Click();
         },
         {"7697 1E11 0004 52C3 5A80 52C4 AC00"}},
        // Across Brazil's skipped midnights the period is of calendar seconds, on every workstation's zone:
        // 23:00 to 01:00 is two hours, and 23:00 to a 00:30 that the local clock never showed is 90 minutes.
        {"mass memory across the night of 15/10/2017", nullptr,
         [this] {
             auto* f = abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000);
             f->txtdataInicial->setText(QStringLiteral("14/10/2017 23:00"));
             f->txtDataFinal->setText(QStringLiteral("15/10/2017 01:00"));
             return f->cmdSalvar_Click();
         },
         {"7697 1E11 0004 4713 F0F0 4714 0D10"}},
        {"mass memory into the midnight of 04/11/2018", nullptr,
         [this] {
             auto* f = abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000);
             f->txtdataInicial->setText(QStringLiteral("03/11/2018 23:00"));
             f->txtDataFinal->setText(QStringLiteral("04/11/2018 00:30"));
             return f->cmdSalvar_Click();
         },
         {"7697 1E11 0004 490F 8270 490F 9788"}},
        {"mass-memory channels of points 3 and 17",
         [this] {
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 3, 'Tres')");
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 17, 'Dezessete')");
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 40, 'Quarenta')");
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (32, 4, 'Outro')");
         },
         [this] {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 0L);
             for (int i : {0, 1, 3})
                 f->chkLog[i]->setChecked(true);
             return f->cmdSalvar_Click();
         },
         {"7102 1BBE 0001 0009", "20028 4E3C 0002 0000 000B"}},
        // One point, the last of the 16-point block: its own number on its own gateway only, never the
        // gateway's other points nor another gateway's point under the same number.
        {"mass-memory channels of point 16 alone",
         [this] {
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 16, 'Dezesseis')");
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 3, 'Tres')");
             portal("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (32, 16, 'Outro')");
         },
         [this] {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 16L);
             for (int i : {0, 1, 3})
                 f->chkLog[i]->setChecked(true);
             return f->cmdSalvar_Click();
         },
         {"7115 1BCB 0001 0009"}},
        {"line 2 without a row",
         nullptr,
         [this] { return abre<frmProgLinha>("frmProgLinha", 3318, 2L)->cmdOK_Click(); },
         {"22064 5630 0002 0001 86A0"}},
        // Line 2 is offset by 60 registers (name 22094, constant 22064, address 22084) and its mass-memory
        // mask goes to 7101; only the last octet of the address changed, all four are sent.
        {"line 2: name, mask and the address's last octet",
         [this] {
             portal(
                 "INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                 "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (31, 1, 'Entrada', 1, 2, 3, 4, 2, 0, 0, 0, 0, 0, 0, 0), "
                 "(31, 2, 'Saida', 500, 300, 92, 92, 1, 3, 7, 10, 0, 0, 7, 9)");
         },
         [this] {
             auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 2L);
             EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Programação linha 2"));
             EXPECT_EQ(f->txtNome->text(), QStringLiteral("Saida"));
             EXPECT_EQ(QStringList({f->txtDemP->text(), f->txtDemFP->text(), f->txtFpMax->text(), f->txtFpMin->text(),
                                    f->txtConstMedidor->text(), f->txtEndModBus->text()}),
                       QStringList({"500", "300", "0,920", "0,920", "1", "7"}));
             EXPECT_EQ(f->cboTipoSU->currentIndex(), 3);
             EXPECT_EQ(f->txtIP->text(), QStringLiteral("10.0.0.7"));
             EXPECT_TRUE(f->chkLog0->isChecked());
             EXPECT_TRUE(f->chkLog3->isChecked());
             f->txtNome->setText(QStringLiteral("Saida 2"));
             f->chkLog3->setChecked(false);
             f->txtIP->setText(QStringLiteral("10.0.0.8"));
             return f->cmdOK_Click();
         },
         {"22094 564E 0010 5361 6964 6120 3200" + QStringLiteral(" 0000").repeated(12), "22064 5630 0002 0001 86A0",
          "7101 1BBD 0001 0001", "22084 5644 0008 0000 000A 0000 0000 0000 0000 0000 0008"}},
        // A typed 0.0.0.0 is an address: it clears the stored one.
        {"line 1: address 0.0.0.0 over 10.0.0.7",
         [this] {
             portal(
                 "INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                 "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (31, 1, 'Entrada', 500, 300, 92, 92, 1, 3, 7, 10, 0, 0, 7, 9)");
         },
         [this] {
             auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
             EXPECT_EQ(f->cboTipoSU->currentIndex(), 3);
             EXPECT_FALSE(f->txtIP->isHidden());
             f->txtIP->setText(QStringLiteral("0.0.0.0"));
             return f->cmdOK_Click();
         },
         {"22004 55F4 0002 0001 86A0", "22024 5608 0008" + QStringLiteral(" 0000").repeated(8)}},
        // An untouched line sends its constant only: the stored address 1.2.3.4, the type "not configured"
        // (no address boxes), the factors 0 and, at firmware 3317, the mask it cannot take all stay.
        {"line 1 at 3317: stored address 1.2.3.4, no type, factors 0, untouched",
         [this] {
             portal(
                 "INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                 "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (31, 1, 'Entrada', 500, 300, 0, 0, 0.5, 0, 7, 1, 2, 3, 4, 1)");
         },
         [this] {
             auto* f = abre<frmProgLinha>("frmProgLinha", 3317, 1L);
             EXPECT_EQ(f->txtIP->text(), QStringLiteral("1.2.3.4"));
             EXPECT_EQ(f->cboTipoSU->currentIndex(), 0);
             EXPECT_TRUE(f->txtIP->isHidden());
             EXPECT_EQ(f->lblIndCapMax->text() + f->lblIndCapMin->text(), QStringLiteral("II"));
             EXPECT_FALSE(f->frmMM->isEnabled());
             return f->cmdOK_Click();
         },
         {"22004 55F4 0002 0000 C350"}},
        {"line 1: FPMAX -92 toggled to I",
         [this] {
             portal(
                 "INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                 "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (31, 1, 'Entrada', 500, 300, -92, -85, 0.5, 3, 7, 10, 0, 0, 7, 9)");
         },
         [this] {
             auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
             EXPECT_EQ(f->txtFpMax->text(), QStringLiteral("0,920"));
             EXPECT_EQ(f->lblIndCapMax->text() + f->lblIndCapMin->text(), QStringLiteral("CC"));
             EXPECT_EQ(f->txtFpMin->text(), QStringLiteral("0,850"));
             frmProgLinha::AlternaIndCap(f->lblIndCapMax);
             return f->cmdOK_Click();
         },
         {"22004 55F4 0002 0000 C350", "22014 55FE 0002 0000 005C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        portal(QStringLiteral("DELETE FROM PROGGERAL"));
        portal(QStringLiteral("DELETE FROM PROGMEDIDORES"));
        portal(QStringLiteral("DELETE FROM SUBSTATIONS"));
        // Another gateway's general programming, which no dialog of gateway 31 may touch.
        portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (32, 'Vizinho', 2, 45, 1)"));
        if (c.prepara)
            c.prepara();
        mensagens::clear();
        EXPECT_TRUE(c.aplica());
        EXPECT_EQ(comandos(), c.esperados);
        if (c.registrado)
            EXPECT_EQ(proggeral(), QString::fromUtf8(c.registrado));
        EXPECT_EQ(linhaPortal(QStringLiteral("SELECT NOME, HISH, HISM, OCOINT FROM PROGGERAL WHERE CONTROLLERID=32")),
                  QStringLiteral("Vizinho|2|45|1"));
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        for (const char* d : kDialogos)
            EXPECT_FALSE(Forms::isLoaded(QLatin1String(d))) << d;
        Forms::unloadAll({});
    }
}

TEST_F(Programacao, AFailedWriteLeavesNothingAndTheDialogOpen)
{
    portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (31, 'GW A', 0, 15, 0, 0, 0)"));
    // A stored frequency, so that the upload's dialog loads whole and gets as far as its write.
    portal(QStringLiteral("UPDATE PROGGERAL SET FREQUPLOAD=600 WHERE CONTROLLERID=31"));
    portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 3, 'Tres')"));
    portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 17, 'Dezessete')"));
    const QString antes = proggeral();
    const char* const kErro = "Não foi possível gravar a programação no servidor: nenhum comando foi enviado ao gateway.";
    const struct {
        const char* dialogo;
        const char* recusa;   // the command rows the portal refuses
        const char* aviso;    // what the user is told: the write's own failure
        std::function<bool()> aplica;
    } casos[] = {
        {"frmProgGeral", "1=1", kErro, [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3078);
             f->txtNome->setText(QStringLiteral("Novo"));
             f->comboMinutos->setCurrentIndex(30);
             return f->cmdAplicar_Click();
         }},
        // The second of two commands refused: the first goes back with it, and so does PROGGERAL.
        {"frmProgRelogio", "NEW.COMANDO=7857", kErro, [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3000);
             f->optAuto[2]->setChecked(true);
             return f->cmdAplicar_Click();
         }},
        {"frmProgRelogio", "1=1", "Erro ao enviar ajuste do relógio", [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             f->txtrelativo->setText(QStringLiteral("10"));
             return f->cmdRelativo_Click();
         }},
        {"frmProgUpload", "1=1", kErro, [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 600);
             f->cboConexao->setCurrentIndex(2);
             return f->Command1_Click();
         }},
        {"frmProgMemoriaMassa", "1=1", kErro, [this] { return abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000)->cmdSalvar_Click(); }},
        {"frmProgGMM", "NEW.COMANDO=20028", "Erro ao gravar o comando na base de dados", [this] {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 0L);
             f->chkLog[0]->setChecked(true);
             return f->cmdSalvar_Click();
         }},
        {"frmProgLinha", "NEW.COMANDO=22008", kErro, [this] {
             auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
             f->txtDemFP->setText(QStringLiteral("250"));
             return f->cmdOK_Click();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dialogo);
        sqlitePortal(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON COMANDOS WHEN %1 BEGIN SELECT RAISE(ABORT, 'cheio'); END;")
                         .arg(QLatin1String(c.recusa))
                         .toUtf8()
                         .constData());
        mensagens::clear();
        EXPECT_FALSE(c.aplica());
        sqlitePortal("DROP TRIGGER recusa;");
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
        EXPECT_EQ(proggeral(), antes);
        EXPECT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_TRUE(Forms::isLoaded(QLatin1String(c.dialogo)));
        Forms::unloadAll({});
    }

    // The gateway's points that could not be read: nothing is queued, the user is told, the dialog stays.
    {
        portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 3, 'Tres')"));
        auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 0L);
        f->chkLog[0]->setChecked(true);
        mensagens::clear();
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("from substations where controllerid=31"), {QStringLiteral("SUBSTATIONS")});
        EXPECT_FALSE(f->cmdSalvar_Click());
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os pontos de medição do gateway: nenhum comando foi enviado."));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgGMM")));
        Forms::unloadAll({});
        portal(QStringLiteral("DELETE FROM SUBSTATIONS"));
    }

    // A stored frequency beyond 24 hours selects no entry: "&Aplicar" asks for one and sends nothing.
    portal(QStringLiteral("UPDATE PROGGERAL SET FREQUPLOAD=2500 WHERE CONTROLLERID=31"));
    auto* u = abre<frmProgUpload>("frmProgUpload", 600);
    EXPECT_EQ(u->cboConexao->currentIndex(), -1);
    mensagens::clear();
    EXPECT_FALSE(u->Command1_Click());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Escolha a freqüência de upload."));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgUpload")));
    EXPECT_EQ(comandos(), QStringList());
    Forms::unloadAll({});

    // Without right 9 no dialog programs the gateway, whoever opened it.
    lngDireitosUsuario = 65535 & ~(1L << dirCadastroGateways);
    const std::pair<const char*, std::function<bool()>> semDireito[] = {
        {"frmProgUpload", [this] {
             auto* f = abre<frmProgUpload>("frmProgUpload", 600);
             f->cboConexao->setCurrentIndex(0);
             return f->Command1_Click();
         }},
        {"frmProgGeral", [this] {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3078);
             f->chkOcoInt->setChecked(true);
             return f->cmdAplicar_Click();
         }},
        {"frmProgRelogio", [this] { return abre<frmProgRelogio>("frmProgRelogio", 3000)->cmdAplicar_Click(); }},
        {"frmProgRelogio", [this] {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             f->txtrelativo->setText(QStringLiteral("-5"));
             return f->cmdRelativo_Click();
         }},
        {"frmProgLinha", [this] { return abre<frmProgLinha>("frmProgLinha", 3318, 1L)->cmdOK_Click(); }},
        {"frmProgMemoriaMassa", [this] { return abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000)->cmdSalvar_Click(); }},
        {"frmProgGMM", [this] {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 0L);
             f->chkLog[0]->setChecked(true);
             return f->cmdSalvar_Click();
         }},
    };
    for (const auto& [dialogo, aplica] : semDireito) {
        SCOPED_TRACE(dialogo);
        mensagens::clear();
        EXPECT_FALSE(aplica());
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("permissão")));
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(proggeral(), antes);
        EXPECT_TRUE(Forms::isLoaded(QLatin1String(dialogo)));
        Forms::unloadAll({});
    }
}

// With the hours showing nothing chosen (a stored 25 h), a change of the minutes alone would send an
// interval nobody chose: refused, nothing queued or recorded, the dialog stays.
TEST_F(Programacao, AnIntervalHalfChosenIsRefused)
{
    // The list that shows nothing gets the focus, to be chosen in.
    for (const bool horasMostradas : {false, true}) {
        SCOPED_TRACE(horasMostradas ? "minutes 75 stored" : "hours 25 stored");
        portal(QStringLiteral("DELETE FROM PROGGERAL"));
        portal(horasMostradas ? QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 2, 75, 0)")
                              : QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT) VALUES (31, 'GW A', 25, 30, 0)"));
        const QString antes = proggeral();
        auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
        (horasMostradas ? f->comboHoras : f->comboMinutos)->setCurrentIndex(15);
        EXPECT_FALSE(f->cmdAplicar_Click());
        EXPECT_EQ(f->focusWidget(), horasMostradas ? f->comboMinutos : f->comboHoras);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgGeral")));
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(proggeral(), antes);
        Forms::unloadAll({});
    }
    // A gateway name cleared is refused the same way, the focus in the name.
    const QString antes = proggeral();
    auto* f = abre<frmProgGeral>("frmProgGeral", 3000);
    f->txtNome->setText(QStringLiteral("   "));
    f->comboMinutos->setCurrentIndex(45);
    EXPECT_FALSE(f->cmdAplicar_Click());
    EXPECT_EQ(f->focusWidget(), f->txtNome);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgGeral")));
    EXPECT_EQ(comandos(), QStringList());
    EXPECT_EQ(proggeral(), antes);
}

// The dialogs that read their stored settings, opened on gateway 31 as the gateway editor opens them,
// and what the user does before applying (`aplica`, which presses the dialog's apply button).
struct DialogoLido {
    const char* dialogo;
    const char* tabela;   // the one table the dialog's load reads
    std::function<Form*()> abre;
    std::function<bool(Form*)> aplica;
};

// A dialog whose stored settings could not be read opens with its defaults; applying them would send
// those defaults over the gateway's own (the upload's permanent connection over its 6 h, the clock's
// manual mode, the line's constant 1 over 0,5). Each refuses, says so, and sends and stores nothing.
TEST_F(Programacao, AFailedLoadSendsNothing)
{
    for (int gw : {31, 32}) {
        portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC, FREQUPLOAD) "
                              "VALUES (%1, 'GW A', 1, 30, 1, 2, 1, 600)").arg(gw));
        portal(QStringLiteral("INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                              "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (%1, 1, 'Entrada', 500, 300, 92, 92, 0.5, 3, 7, 10, 0, 0, 7, 9)").arg(gw));
    }
    const auto tudo = [this] {
        return linhaPortal(QStringLiteral("SELECT COUNT(*), SUM(HISH), SUM(HISM), SUM(OCOINT), SUM(TSMODE), SUM(SINC), SUM(FREQUPLOAD), "
                                          "MIN(NOME), MAX(NOME) FROM PROGGERAL"))
               + u'/'
               + linhaPortal(QStringLiteral("SELECT COUNT(*), SUM(K), SUM(DMAXP), SUM(MODELO), MIN(NOME), MAX(NOME) FROM PROGMEDIDORES"));
    };
    const QString antes = tudo();
    const DialogoLido casos[] = {
        {"frmProgGeral", "PROGGERAL", [this]() -> Form* { return abre<frmProgGeral>("frmProgGeral", 4000); },
         [](Form* f) {
             auto* g = static_cast<frmProgGeral*>(f);
             g->txtNome->setText(QStringLiteral("GW A"));
             return g->cmdAplicar_Click();
         }},
        {"frmProgRelogio", "PROGGERAL", [this]() -> Form* { return abre<frmProgRelogio>("frmProgRelogio", 4000); },
         [](Form* f) { return static_cast<frmProgRelogio*>(f)->cmdAplicar_Click(); }},
        {"frmProgUpload", "PROGGERAL", [this]() -> Form* { return abre<frmProgUpload>("frmProgUpload", 600); },
         [](Form* f) { return static_cast<frmProgUpload*>(f)->Command1_Click(); }},
        {"frmProgLinha", "PROGMEDIDORES", [this]() -> Form* { return abre<frmProgLinha>("frmProgLinha", 3318, 1L); },
         [](Form* f) { return static_cast<frmProgLinha*>(f)->cmdOK_Click(); }},
    };
    for (const DialogoLido& c : casos) {
        SCOPED_TRACE(c.dialogo);
        Form* f = nullptr;
        {
            // The read fails while the dialog loads; it answers again by the time the user applies.
            LeituraNegada nega(dbs.portal(), {QLatin1String(c.tabela)});
            f = c.abre();
            EXPECT_TRUE(nega.recusou());
        }
        mensagens::clear();
        EXPECT_FALSE(c.aplica(f));
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(tudo(), antes);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Este registro não pôde ser lido por inteiro")));
        EXPECT_TRUE(Forms::isLoaded(QLatin1String(c.dialogo)));
        // The failed read leaves its log line, naming the dialog's load.
        EXPECT_TRUE(logDoDia().contains(QLatin1String(c.dialogo) + QStringLiteral(":CarregaDados-"))) << logDoDia().toStdString();
        Forms::unloadAll({});
    }
}

// The clock's flag is read before its mode: a flag stored as Null leaves the mode unread, so the dialog
// would apply a mode nobody read over the stored one. It refuses, says so, and sends and stores nothing.
TEST_F(Programacao, AClockWhoseFlagIsStoredAsNullSendsNothing)
{
    portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (31, 'GW A', 0, 15, 0, 2, NULL)"));
    const QString antes = proggeral();
    auto* f = abre<frmProgRelogio>("frmProgRelogio", 3000);
    mensagens::clear();
    EXPECT_FALSE(f->cmdAplicar_Click());
    EXPECT_EQ(comandos(), QStringList());
    EXPECT_EQ(proggeral(), antes);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Este registro não pôde ser lido por inteiro")));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("frmProgRelogio:CarregaDados-Uso inválido de Null (coluna SINC)"))) << logDoDia().toStdString();
}

// The line's dialog handed the gateway again once the read answers again is whole: what a failed read
// marked earlier does not keep refusing the values read now.
TEST_F(Programacao, ALineReadAgainApplies)
{
    for (int gw : {31, 32})
        portal(QStringLiteral("INSERT INTO PROGMEDIDORES (CONTROLLERID, DEVICEID, NOME, DMAXP, DMAXFP, FPMAX, FPMIN, K, MODELO, NODE, "
                              "IP1, IP2, IP3, IP4, BLOCKMM) VALUES (%1, 1, 'Entrada', 500, 300, 92, 92, 0.5, 3, 7, 10, 0, 0, 7, 9)").arg(gw));
    const QString medidores = QStringLiteral("SELECT COUNT(*), SUM(K), SUM(DMAXP), SUM(DMAXFP), SUM(FPMAX), SUM(MODELO), SUM(NODE), "
                                             "SUM(IP4), SUM(BLOCKMM), MIN(NOME), MAX(NOME) FROM PROGMEDIDORES");
    const QString antes = linhaPortal(medidores);
    frmProgLinha* f = nullptr;
    {
        LeituraNegada nega(dbs.portal(), {QStringLiteral("PROGMEDIDORES")});
        f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
        EXPECT_TRUE(nega.recusou());
    }
    mensagens::clear();
    EXPECT_FALSE(f->cmdOK_Click());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(comandos(), QStringList());

    EXPECT_EQ(abre<frmProgLinha>("frmProgLinha", 3318, 1L), f);
    EXPECT_EQ(f->txtConstMedidor->text(), QStringLiteral("0,5"));
    mensagens::clear();
    EXPECT_TRUE(f->cmdOK_Click());
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    // Untouched: the constant alone, at the stored 0,5.
    EXPECT_EQ(comandos(), QStringList({"22004 55F4 0002 0000 C350"}));
    EXPECT_EQ(linhaPortal(medidores), antes);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgLinha")));
}

// The general and clock dialogs store what they send in the gateway's programming row: when another
// workstation deleted that row after the dialog read it, nothing is sent or stored, the user is told
// and the dialog stays. The clock counts the row even when nothing in it changes.
TEST_F(Programacao, ARowDeletedMeanwhileSendsNothing)
{
    const struct {
        const char* caso;
        const char* dialogo;
        std::function<Form*()> abre;
        std::function<bool(Form*)> aplica;
    } casos[] = {
        {"general: renamed", "frmProgGeral", [this]() -> Form* { return abre<frmProgGeral>("frmProgGeral", 4000); },
         [](Form* f) {
             auto* g = static_cast<frmProgGeral*>(f);
             g->txtNome->setText(QStringLiteral("GW B"));
             return g->cmdAplicar_Click();
         }},
        {"clock: mode changed", "frmProgRelogio", [this]() -> Form* { return abre<frmProgRelogio>("frmProgRelogio", 4000); },
         [](Form* f) {
             auto* r = static_cast<frmProgRelogio*>(f);
             r->optAuto[1]->setChecked(true);
             return r->cmdAplicar_Click();
         }},
        {"clock: untouched", "frmProgRelogio", [this]() -> Form* { return abre<frmProgRelogio>("frmProgRelogio", 4000); },
         [](Form* f) { return static_cast<frmProgRelogio*>(f)->cmdAplicar_Click(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        portal(QStringLiteral("DELETE FROM PROGGERAL"));
        for (int gw : {30, 31, 32})
            portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (%1, 'GW A', 1, 30, 1, 2, 1)")
                       .arg(gw));
        Form* f = c.abre();
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), QStringLiteral("DELETE FROM PROGGERAL WHERE CONTROLLERID=31"));
        mensagens::clear();
        EXPECT_FALSE(c.aplica(f));
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_EQ(linhaPortal(QStringLiteral("SELECT COUNT(*), SUM(CONTROLLERID), SUM(HISH), SUM(HISM), SUM(OCOINT), SUM(TSMODE), SUM(SINC), "
                                             "MIN(NOME), MAX(NOME) FROM PROGGERAL")),
                  QStringLiteral("2|62|2|60|2|4|2|GW A|GW A"));
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A programação deste gateway foi excluída por outro usuário: nada foi gravado."));
        EXPECT_TRUE(Forms::isLoaded(QLatin1String(c.dialogo)));
        Forms::unloadAll({});
    }
}

// The clock's two registers go together on every apply: the one the user left alone goes with the
// value stored when the apply runs, so a setting another workstation made after the dialog opened is
// what the gateway is sent and what the row keeps; where both changed the same value, the later apply
// wins. The other gateways' rows stay as they were.
TEST_F(Programacao, TheClockRegisterLeftAloneGoesAsStoredNow)
{
    const struct {
        const char* caso;
        const char* outra; // what another workstation sets in the row after the dialog read it
        std::function<void(frmProgRelogio*)> muda;
        const char* registrado; // TSMODE|SINC afterwards
        QStringList esperados;
    } casos[] = {
        {"sync set elsewhere, mode changed here", "SINC=1", [](frmProgRelogio* f) { f->optAuto[2]->setChecked(true); }, "2|1",
         {"7846 1EA6 0001 0002", "7857 1EB1 0001 0001"}},
        {"mode set elsewhere, sync changed here", "TSMODE=3", [](frmProgRelogio* f) { f->chkAjusteQuartoHora->setChecked(true); },
         "3|1", {"7846 1EA6 0001 0003", "7857 1EB1 0001 0001"}},
        {"both set elsewhere, untouched here", "TSMODE=1, SINC=1", [](frmProgRelogio*) {}, "1|1",
         {"7846 1EA6 0001 0001", "7857 1EB1 0001 0001"}},
        {"the mode changed on both", "TSMODE=1", [](frmProgRelogio* f) { f->optAuto[3]->setChecked(true); }, "3|0",
         {"7846 1EA6 0001 0003", "7857 1EB1 0001 0000"}},
    };
    const QString vizinhos = QStringLiteral("SELECT COUNT(*), SUM(TSMODE), SUM(SINC), MIN(NOME) FROM PROGGERAL WHERE CONTROLLERID<>31");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        portal(QStringLiteral("DELETE FROM PROGGERAL"));
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        for (int gw : {30, 31, 32})
            portal(QStringLiteral("INSERT INTO PROGGERAL (CONTROLLERID, NOME, HISH, HISM, OCOINT, TSMODE, SINC) VALUES (%1, 'GW A', 1, 30, 1, %2, %3)")
                       .arg(gw)
                       .arg(gw == 31 ? 0 : 2)
                       .arg(gw == 31 ? 0 : 1));
        auto* f = abre<frmProgRelogio>("frmProgRelogio", 4000);
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")),
                         QStringLiteral("UPDATE PROGGERAL SET %1 WHERE CONTROLLERID=31").arg(QLatin1String(c.outra)));
        c.muda(f);
        mensagens::clear();
        EXPECT_TRUE(f->cmdAplicar_Click());
        EXPECT_TRUE(mensagens::shown().isEmpty());
        EXPECT_EQ(comandos(), c.esperados);
        EXPECT_EQ(linhaPortal(QStringLiteral("SELECT TSMODE, SINC FROM PROGGERAL WHERE CONTROLLERID=31")), QLatin1String(c.registrado));
        EXPECT_EQ(linhaPortal(vizinhos), QStringLiteral("2|4|2|GW A"));
        Forms::unloadAll({});
    }
}

// The mass-memory request's period: a date that does not read, a start not before the end, or an
// instant the gateway cannot count is refused, its box left to type in, and nothing is queued.
TEST_F(Programacao, AMassMemoryPeriodThatDoesNotReadOrFitIsRefused)
{
    const struct {
        const char* inicio;
        const char* fim;
        const char* aviso;   // none: the box beeps
        const char* caixa;   // the box left to type in
    } casos[] = {
        {"", "02/01/2024 00:00", nullptr, "txtdataInicial"},
        {"01/01/2024 00:00", "31/02/2024 00:00", nullptr, "txtDataFinal"},
        {"02/01/2024 00:00", "02/01/2024 00:00", "Data inicial deve ser menor que a final", nullptr},
        {"03/01/2024 00:00", "02/01/2024 00:00", "Data inicial deve ser menor que a final", nullptr},
        {"01/01/2024 00:00", "20/01/2048 00:00", "O gateway só conhece datas até 19/01/2048 03:14:07.", "txtDataFinal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
        auto* f = abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000);
        f->txtdataInicial->setText(QString::fromUtf8(c.inicio));
        f->txtDataFinal->setText(QString::fromUtf8(c.fim));
        mensagens::clear();
        EXPECT_FALSE(f->cmdSalvar_Click());
        EXPECT_EQ(comandos(), QStringList());
        ASSERT_EQ(mensagens::shown().size(), c.aviso ? 1 : 0);
        if (c.aviso)
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        if (c.caixa)
            EXPECT_EQ(f->focusWidget(), f->findChild<QLineEdit*>(QLatin1String(c.caixa)));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgMemoriaMassa")));
        Forms::unloadAll({});
    }
}

TEST_F(Programacao, RefusedEntriesSendNothing)
{
    // Each row: a box and the text typed into it on a line without a row; OK refuses it and keeps the dialog.
    const struct {
        const char* caixa;
        const char* texto;
        bool aceita;
    } casos[] = {
        {"txtNome", "   ", false},
        {"txtNome", "123456789012345678901234567890123", false},
        {"txtNome", " Entrada principal ", true},
        {"txtDemFP", "-1", false},
        {"txtDemFP", "abc", false},
        {"txtDemFP", "1e3", false},
        {"txtDemFP", "(2)", false},
        {"txtDemP", "2-", false},
        {"txtFpMax", "1e-1", false},
        {"txtDemP", "99999999999", false},
        {"txtFpMax", "1,5", false},
        {"txtFpMax", "1,49", true},
        {"txtFpMin", "-0,3", true},
        {"txtFpMin", "-0,6", false},
        {"txtIP", "10.0.0.300", false},
        {"txtIP", "1e2.0.0.7", false},
        {"txtIP", "0x10.0.0.7", false},
        {"txtIP", "10.0.0. 7", false},
        {"txtIP", "nome-que-nao-existe.invalid", false},
        {"txtIP", "10.0.0.7", true},
        {"txtIP", "0.0.0.0", true},
        {"txtEndModBus", "-3", false},
        {"txtEndModBus", "99999999999", false},
        {"txtEndModBus", "", true},
        {"txtConstMedidor", "-1", false},
        {"txtConstMedidor", "30000", false},   // x 100000 does not fit 32 bits
        {"txtConstMedidor", "21474,83647", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " = " + c.texto);
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 2L);
        auto* caixa = f->findChild<QLineEdit*>(QLatin1String(c.caixa));
        ASSERT_NE(caixa, nullptr);
        caixa->setText(QString::fromUtf8(c.texto));
        mensagens::clear();
        EXPECT_EQ(f->cmdOK_Click(), c.aceita);
        EXPECT_EQ(comandos().isEmpty(), !c.aceita);
        if (!c.aceita)
            EXPECT_TRUE(f->cmdOK->isEnabled());
        // A refused address is told (a beep alone says nothing of which part); the other boxes beep.
        const bool endereco = !c.aceita && QLatin1String(c.caixa) == QLatin1String("txtIP");
        ASSERT_EQ(mensagens::shown().size(), endereco ? 1 : 0);
        if (endereco)
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8(c.texto).at(0).isDigit()
                          ? QString::fromUtf8("Endereço IP inválido: informe quatro números de 0 a 255 separados por pontos.")
                          : QString::fromUtf8("O nome \"nome-que-nao-existe.invalid\" não corresponde a nenhum endereço IP."));
        Forms::unloadAll({});
    }
    // 1,49 with "I" goes as 149, -0,3 with "C" as 30.
    portal(QStringLiteral("DELETE FROM COMANDOS"));
    auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
    f->txtFpMax->setText(QStringLiteral("1,49"));
    f->txtFpMin->setText(QStringLiteral("-0,3"));
    frmProgLinha::AlternaIndCap(f->lblIndCapMin);
    EXPECT_TRUE(f->cmdOK_Click());
    EXPECT_EQ(comandos(), QStringList({"22004 55F4 0002 0001 86A0", "22014 55FE 0002 0000 0095", "22016 5600 0002 0000 001E"}));
}

// The clock's relative adjustment goes to a signed 16-bit register: minutes that do not read, have a
// fraction or do not fit are refused by the box's name and nothing is queued (never 40000 sent as
// -25536); the ends of the register go as typed; an empty box adjusts nothing and closes.
TEST_F(Programacao, ClockMinutesThatDoNotReadOrDoNotFitTheRegisterAreRefused)
{
    const struct {
        const char* texto;
        const char* comando; // nullptr: refused
    } casos[] = {
        {"40000", nullptr}, {"99999", nullptr}, {"-40000", nullptr}, {"abc", nullptr}, {"1e2", nullptr},
        {"2,5", nullptr},   {"(2)", nullptr},   {"32767", "7696 1E10 0001 7FFF"},    {"-32768", "7696 1E10 0001 8000"},
        {"1.000", "7696 1E10 0001 03E8"},       {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        portal(QStringLiteral("DELETE FROM COMANDOS"));
        auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
        f->txtrelativo->setText(QString::fromUtf8(c.texto));
        mensagens::clear();
        const bool enviou = f->cmdRelativo_Click();
        if (!c.comando) {
            EXPECT_FALSE(enviou);
            EXPECT_TRUE(comandos().isEmpty());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Valor inválido no campo Minutos !!!")));
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgRelogio")));
        } else {
            EXPECT_TRUE(enviou);
            EXPECT_EQ(comandos(), *c.comando ? QStringList{QLatin1String(c.comando)} : QStringList{});
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgRelogio")));
        }
        Forms::unloadAll({});
    }
}

// While a box raised by OK is on screen (an address refused, programming not allowed), OK is greyed: the
// user sees the click is being answered. Once read, OK is back and nothing was sent.
TEST_F(Programacao, OKIsGreyedWhileItsBoxIsShown)
{
    const struct {
        const char* caso;
        const char* ip;
        long direitos;
    } casos[] = {
        {"address refused", "10.0.0.300", 65535},
        {"no right to program gateways", "10.0.0.7", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        lngDireitosUsuario = c.direitos;
        auto* f = abre<frmProgLinha>("frmProgLinha", 3318, 1L);
        f->txtIP->setText(QLatin1String(c.ip));
        QList<bool> okNaCaixa;
        mensagens::clear();
        mensagens::onShown([&](const mensagens::Shown&) { okNaCaixa << f->cmdOK->isEnabled(); });
        EXPECT_FALSE(f->cmdOK_Click());
        mensagens::onShown({});
        EXPECT_EQ(okNaCaixa, QList<bool>({false}));
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_EQ(comandos(), QStringList());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmProgLinha")));
        Forms::unloadAll({});
    }
}

// The commands go to the gateway its opener read, built for the firmware version it read, and to the one
// point a point's window hands: all are read again in the transaction that queues the commands. After
// another workstation gave the gateway another serial number or firmware version or deleted it, or
// moved the point to another gateway, renumbered or deleted it,
// each dialog queues nothing, tells once what changed and stays open; the gateways and their points stay
// as that workstation left them. Untouched, the same dialog queues its commands for the serial number
// handed.
TEST_F(Programacao, CommandsGoOnlyToTheGatewayAndPointTheOpenerHanded)
{
    long idPonto = 0; // point 3 of gateway 31
    QString versao;   // the gateway's firmware version as stored and read by the opener
    const auto entrega = [&](Form* f, bool ponto) {
        EntregaSerialDoGateway(f, kGateway, kSerial);
        EntregaVersaoDoGateway(f, kGateway, versao);
        if (ponto)
            EntregaValor(f, QStringLiteral("pontoDoGateway"), PontoDoGatewayEntregue(idPonto, kGateway, 3));
        return f;
    };
    const struct {
        const char* nome;
        bool ponto; // handed one point, as the point's window hands it
        const char* versao; // the firmware the dialog is opened for
        std::function<Form*()> abre; // opened, handed and filled in by the user
        std::function<bool(Form*)> aplica;
        QStringList esperados;
    } dialogos[] = {
        {"frmProgGeral", false, "3078",
         [&]() -> Form* {
             auto* f = abre<frmProgGeral>("frmProgGeral", 3078);
             f->txtNome->setText(QStringLiteral("GW B"));
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgGeral*>(f)->cmdAplicar_Click(); },
         {"7859 1EB3 0010 4757 2042" + QStringLiteral(" 0000").repeated(14)}},
        {"frmProgRelogio", false, "3263",
         [&]() -> Form* {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             f->optAuto[2]->setChecked(true);
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgRelogio*>(f)->cmdAplicar_Click(); }, {"7846 1EA6 0001 0002", "7857 1EB1 0001 0000"}},
        // The relative adjustment of the same dialog: one command, on the same checked way.
        {"frmProgRelogio", false, "3263",
         [&]() -> Form* {
             auto* f = abre<frmProgRelogio>("frmProgRelogio", 3263);
             f->txtrelativo->setText(QStringLiteral("-5"));
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgRelogio*>(f)->cmdRelativo_Click(); }, {"7696 1E10 0001 FFFB"}},
        {"frmProgUpload", false, "600",
         [&]() -> Form* {
             auto* f = abre<frmProgUpload>("frmProgUpload", 600);
             f->cboConexao->setCurrentIndex(f->cboConexao->findData(600));
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgUpload*>(f)->Command1_Click(); }, {"26408 6728 0001 0258"}},
        {"frmProgMemoriaMassa", false, "3000",
         [&]() -> Form* {
             auto* f = abre<frmProgMemoriaMassa>("frmProgMemoriaMassa", 3000);
             f->txtdataInicial->setText(QStringLiteral("01/01/2024 00:00"));
             f->txtDataFinal->setText(QStringLiteral("02/01/2024 00:00"));
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgMemoriaMassa*>(f)->cmdSalvar_Click(); }, {"7697 1E11 0004 52C3 5A80 52C4 AC00"}},
        // From the gateway editor: every point of the gateway up to 32.
        {"frmProgGMM", false, "3318",
         [&]() -> Form* {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 0L);
             f->chkLog[0]->setChecked(true);
             return entrega(f, false);
         },
         [](Form* f) { return static_cast<frmProgGMM*>(f)->cmdSalvar_Click(); }, {"7102 1BBE 0001 0001", "20028 4E3C 0002 0000 0001"}},
        // From the point's window: that point alone.
        {"frmProgGMM", true, "3318",
         [&]() -> Form* {
             auto* f = abre<frmProgGMM>("frmProgGMM", 3318, 3L);
             f->chkLog[0]->setChecked(true);
             return entrega(f, true);
         },
         [](Form* f) { return static_cast<frmProgGMM*>(f)->cmdSalvar_Click(); }, {"7102 1BBE 0001 0001"}},
        {"frmProgLinha", false, "3318", [&]() -> Form* { return entrega(abre<frmProgLinha>("frmProgLinha", 3318, 2L), false); },
         [](Form* f) { return static_cast<frmProgLinha*>(f)->cmdOK_Click(); }, {"22064 5630 0002 0001 86A0"}},
    };
    const char* const pontoMudou = "Este ponto de medição foi transferido para outro gateway ou renumerado por outro usuário: nenhum "
                                   "comando foi enviado ao gateway.";
    const struct {
        const char* nome;
        const char* sql; // another workstation's change, after the dialog opened
        const char* aviso;
        bool doPonto; // a change of the point handed
    } mudancas[] = {
        {"nothing changed", nullptr, nullptr, false},
        {"another serial number", "UPDATE CONTROLLERS SET SERIALNUMBER=17 WHERE CONTROLLERID=31",
         "O número de série deste gateway foi alterado por outro usuário: nenhum comando foi enviado ao gateway.", false},
        {"gateway deleted", "DELETE FROM CONTROLLERS WHERE CONTROLLERID=31",
         "Este gateway foi excluído por outro usuário: nenhum comando foi enviado ao gateway.", false},
        {"point moved to the other gateway", "UPDATE SUBSTATIONS SET CONTROLLERID=32 WHERE SUBSTATIONNAME='Tres'", pontoMudou, true},
        {"point renumbered", "UPDATE SUBSTATIONS SET SUBDEVICEID=4 WHERE SUBSTATIONNAME='Tres'", pontoMudou, true},
        {"point deleted", "DELETE FROM SUBSTATIONS WHERE SUBSTATIONNAME='Tres'",
         "Este ponto de medição foi excluído por outro usuário: nenhum comando foi enviado ao gateway.", true},
        // The version picks the registers a dialog writes and those it leaves out: what was built for
        // the one the opener read is not sent to a gateway on another.
        {"another firmware version", "UPDATE CONTROLLERS SET CONTROLLERVERSION='500' WHERE CONTROLLERID=31",
         "A versão do firmware deste gateway foi alterada por outro usuário: nenhum comando foi enviado ao gateway.", false},
        {"firmware version cleared", "UPDATE CONTROLLERS SET CONTROLLERVERSION=NULL WHERE CONTROLLERID=31",
         "A versão do firmware deste gateway foi alterada por outro usuário: nenhum comando foi enviado ao gateway.", false},
    };
    db::Connection outraEstacao;
    ASSERT_TRUE(outraEstacao.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString gravado = QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID");
    const QString pontos = QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID");
    for (const auto& m : mudancas)
        for (const auto& d : dialogos) {
            if (m.doPonto && !d.ponto)
                continue;
            SCOPED_TRACE(std::string(d.nome) + (d.ponto ? " (one point), " : ", ") + m.nome + " -> " + d.esperados.value(0).toStdString());
            for (const char* tabela : {"COMANDOS", "OCORRENCIAS", "CONTROLLERS", "SUBSTATIONS", "PROGGERAL", "PROGMEDIDORES"})
                portal(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
            versao = QLatin1String(d.versao);
            portal(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, SERIALNUMBER, CONTROLLERVERSION) VALUES "
                                  "(31, 'GW A', %1, '%2'), (32, 'GW N', 16, '%2')")
                       .arg(kSerial)
                       .arg(versao));
            portal(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME) VALUES (31, 3, 'Tres'), "
                                  "(31, 17, 'Dezessete'), (32, 5, 'Norte')"));
            idPonto = conta(dbs.portal(), QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS WHERE SUBSTATIONNAME='Tres'"));
            Form* f = d.abre();
            if (m.sql)
                ASSERT_TRUE(outraEstacao.execute(QString::fromUtf8(m.sql))) << outraEstacao.errors().join(u' ').toStdString();
            const QString antes = despejo(dbs.portal(), gravado) + u'\n' + despejo(dbs.portal(), pontos);
            const auto botoes = [f] {
                QList<bool> b;
                for (const QPushButton* p : f->findChildren<QPushButton*>())
                    b << p->isEnabled();
                return b;
            };
            const QList<bool> botoesAntes = botoes();
            mensagens::clear();
            if (!m.sql) {
                EXPECT_TRUE(d.aplica(f));
                EXPECT_EQ(comandos(), d.esperados);
                EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                EXPECT_FALSE(Forms::isLoaded(QLatin1String(d.nome)));
            } else {
                EXPECT_FALSE(d.aplica(f));
                EXPECT_EQ(comandos(), QStringList());
                EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")), 0);
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(m.aviso));
                EXPECT_TRUE(Forms::isLoaded(QLatin1String(d.nome)));
                // Left as the user had it, to apply again once the gateway is looked at.
                EXPECT_EQ(botoes(), botoesAntes);
            }
            EXPECT_EQ(despejo(dbs.portal(), gravado) + u'\n' + despejo(dbs.portal(), pontos), antes);
            Forms::unloadAll({});
        }
}

} // namespace
