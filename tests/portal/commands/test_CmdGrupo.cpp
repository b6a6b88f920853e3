// The three dialogs of the group commands: the payloads they compose, what they refuse, and what a
// dialog closed by its close box hands back.
#include "PortalTest.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "portal/commands/frmCmdAnalise.h"
#include "portal/commands/frmCmdFreqUpload.h"
#include "portal/commands/frmCmdRecuperaMM.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CmdGrupo : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
    }
    void TearDown() override
    {
        Forms::unloadAll();
        PortalTest::TearDown();
    }
};

QDateTime Dt(int a, int m, int d, int h = 0, int mi = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, mi)); }

TEST_F(CmdGrupo, MassMemoryPayloadAndTheRefusedPeriods)
{
    EXPECT_EQ(frmCmdRecuperaMM::MontaComandoMM(Dt(2024, 1, 1), Dt(2024, 1, 2)), QStringLiteral("1E11000452C35A8052C4AC00"));
    EXPECT_EQ(frmCmdRecuperaMM::MontaComandoMM(Dt(2024, 1, 1), Dt(2048, 1, 20)), QString());

    const struct {
        const char* inicio;
        const char* fim;
        const char* comando;   // "" : refused
        const char* mensagem;  // "" : none
    } casos[] = {
        {"01/01/2024 00:00", "02/01/2024 00:00", "1E11000452C35A8052C4AC00", ""},
        {"02/01/2024 00:00", "02/01/2024 00:00", "", "Data inicial deve ser menor que a final"},
        {"03/01/2024", "02/01/2024", "", "Data inicial deve ser menor que a final"},
        {"ontem", "02/01/2024 00:00", "", ""},
        {"01/01/2048 00:00", "20/01/2048 00:00", "", "O período deve estar entre 01/01/1980 e 19/01/2048 03:14:07."},
        {"01/01/1979 00:00", "02/01/1980 00:00", "", "O período deve estar entre 01/01/1980 e 19/01/2048 03:14:07."},
    };
    for (const auto& c : casos) {
        mensagens::clear();
        auto* d = Forms::get<frmCmdRecuperaMM>(QStringLiteral("frmCmdRecuperaMM"));
        d->SetCommand(QStringLiteral("Grupo:Centro"), 0);
        EXPECT_EQ(d->lblNomeGw->text(), QStringLiteral("Grupo:Centro"));
        EXPECT_EQ(d->lblIdGw->text(), QString());
        mensagens::onNextModal(QStringLiteral("frmCmdRecuperaMM"), [&](QDialog*) {
            d->txtdataInicial->setText(QString::fromUtf8(c.inicio));
            d->txtDataFinal->setText(QString::fromUtf8(c.fim));
            QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
        });
        d->exec();
        EXPECT_EQ(d->GetCommand(), QString::fromUtf8(c.comando)) << c.inicio;
        EXPECT_EQ(mensagens::shown().isEmpty() ? QString() : mensagens::last().prompt, QString::fromUtf8(c.mensagem))
            << c.inicio;
        Forms::unload(QStringLiteral("frmCmdRecuperaMM"));
    }

    // The proposed period: today from midnight to now; the close box hands back nothing.
    auto* d = Forms::get<frmCmdRecuperaMM>(QStringLiteral("frmCmdRecuperaMM"));
    d->SetCommand(QStringLiteral("GW"), 15);
    EXPECT_EQ(d->lblIdGw->text(), QStringLiteral("15"));
    EXPECT_TRUE(d->txtdataInicial->text().endsWith(QStringLiteral(" 00:00")));
    mensagens::onNextModal(QStringLiteral("frmCmdRecuperaMM"), [](QDialog* x) { x->close(); });
    d->exec();
    EXPECT_EQ(d->GetCommand(), QString());
}

TEST_F(CmdGrupo, UploadFrequencyPayload)
{
    const struct {
        int horas, minutos, desliga, liga;
        const char* comando;
    } casos[] = {
        {6, 30, 18, 6, "67280003027607080258"},
        {0, 0, 0, 0, "67280003000000000000"},
        {24, 59, 23, 1, "67280003099B08FC0064"},
    };
    for (const auto& c : casos) {
        auto* d = Forms::get<frmCmdFreqUpload>(QStringLiteral("frmCmdFreqUpload"));
        ASSERT_EQ(d->comboHoras->count(), 25);
        ASSERT_EQ(d->comboMinutos->count(), 60);
        ASSERT_EQ(d->comboDesliga->count(), 24);
        EXPECT_EQ(d->comboHoras->itemText(1), QStringLiteral("1 hora"));
        EXPECT_EQ(d->comboMinutos->itemText(2), QStringLiteral("2 minutos"));
        EXPECT_EQ(d->comboLiga->itemText(6), QStringLiteral("06:00"));
        mensagens::onNextModal(QStringLiteral("frmCmdFreqUpload"), [&](QDialog*) {
            d->comboHoras->setCurrentIndex(c.horas);
            d->comboMinutos->setCurrentIndex(c.minutos);
            d->comboDesliga->setCurrentIndex(c.desliga);
            d->comboLiga->setCurrentIndex(c.liga);
            QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
        });
        d->exec();
        EXPECT_EQ(d->GetCommand(), QString::fromUtf8(c.comando));
        Forms::unload(QStringLiteral("frmCmdFreqUpload"));
    }

    // A list left without a choice is refused; the close box hands back nothing.
    mensagens::clear();
    auto* d = Forms::get<frmCmdFreqUpload>(QStringLiteral("frmCmdFreqUpload"));
    mensagens::onNextModal(QStringLiteral("frmCmdFreqUpload"), [&](QDialog* x) {
        d->comboHoras->setCurrentIndex(1);
        QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(x->isVisible());
        x->close();
    });
    d->exec();
    EXPECT_EQ(d->GetCommand(), QString());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Escolha a periodicidade de envio e o horário sem conexão."));
}

TEST_F(CmdGrupo, AnalysisPeriodRecipientsOrCancel)
{
    auto* d = Forms::get<frmCmdAnalise>(QStringLiteral("frmCmdAnalise"));
    d->SetCommand(QStringLiteral("Grupo:Centro"), 0, QStringLiteral("eu@empresa.com.br"));
    EXPECT_EQ(d->txtEmail->toPlainText(), QStringLiteral("eu@empresa.com.br"));
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(d->txtDataFinal->text(), hoje.toString(u"dd/MM/yyyy"));
    EXPECT_EQ(d->txtdataInicial->text(), hoje.addMonths(-1).toString(u"dd/MM/yyyy"));
    mensagens::onNextModal(QStringLiteral("frmCmdAnalise"), [&](QDialog* x) {
        d->txtdataInicial->setText(QStringLiteral("01/02/2024"));
        d->txtDataFinal->setText(QStringLiteral("29/02/2024"));
        // An emptied recipient box, or one of blanks, tabs and line breaks: the message, and the dialog stays.
        for (const char* vazio : {"", "   ", " \n ", "\r\n", "\t", "\r\n\t \r\n"}) {
            SCOPED_TRACE(vazio);
            mensagens::clear();
            d->txtEmail->setPlainText(QString::fromLatin1(vazio));
            QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(x->isVisible());
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Por favor, insira um endereço eletrônico para o envio dos relatórios"));
        }
        d->txtEmail->setPlainText(QStringLiteral("  outro@x.com; mais@x.com "));
        QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
    });
    d->exec();
    QDateTime di, df;
    QString email;
    d->GetCommand(di, df, email);
    EXPECT_EQ(di, Dt(2024, 2, 1));
    EXPECT_EQ(df, Dt(2024, 2, 29));
    EXPECT_EQ(email, QStringLiteral("outro@x.com; mais@x.com"));
    Forms::unload(QStringLiteral("frmCmdAnalise"));

    // Closed by its close box, even after a refused try: "cancel" and no dates.
    d = Forms::get<frmCmdAnalise>(QStringLiteral("frmCmdAnalise"));
    d->SetCommand(QStringLiteral("Grupo:Centro"), 0, QStringLiteral("eu@empresa.com.br"));
    mensagens::onNextModal(QStringLiteral("frmCmdAnalise"), [&](QDialog* x) {
        d->txtdataInicial->setText(QStringLiteral("29/02/2024"));
        d->txtDataFinal->setText(QStringLiteral("01/02/2024"));
        QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Data inicial deve ser menor que a final"));
        x->close();
    });
    d->exec();
    d->GetCommand(di, df, email);
    EXPECT_EQ(email, QStringLiteral("cancel"));
    EXPECT_FALSE(di.isValid());
    EXPECT_FALSE(df.isValid());
}

} // namespace
