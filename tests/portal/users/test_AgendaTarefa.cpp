// The task-scheduling dialog: its entries by origin, the fields each task shows, the recipient-list
// check and the Saturday rules, and the checks of "Ok" for the point maintenance.
#include "PortalTest.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/Twips.h"
#include "core/text/Runtime.h"
#include "portal/users/frmAgendaTarefa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class AgendaTarefa : public PortalTest {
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
    // Loads the dialog for an origin and runs `acao` inside its modal show once it is active.
    static void abre(int origem, const std::function<void(frmAgendaTarefa*)>& acao, int vezes = 1)
    {
        auto* d = Forms::get<frmAgendaTarefa>(QStringLiteral("frmAgendaTarefa"));
        for (int i = 0; i < vezes; ++i)
            d->DefineFormOrigem(origem);
        mensagens::onNextModal(QStringLiteral("frmAgendaTarefa"), [&](QDialog*) {
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QCoreApplication::processEvents();
            acao(d);
        });
        d->exec();
        Forms::unload(QStringLiteral("frmAgendaTarefa"));
    }
};

TEST(AgendaTarefaRegras, RecipientLists)
{
    const struct {
        const char* lista;
        bool valida;
    } casos[] = {
        {"", true},
        {"   ", true},
        {"ana@x.com", true},
        {"ana@x.com,bia@y.com.br", true},
        {"ana@x.com; bia@y.com.br", false},  // the blank
        {"ana@x.com;bia@y.com.br", true},
        {"ana@x.com;", false},               // an empty second address
        {"@x.com", false},
        {"ana@.com", false},
        {"ana@x.c", false},
        {"ana@x.co", true},
        {"ana@@x.com", false},
        {"ana@x@y.com", false},
        {"ana(x)@x.com", false},
        {"ana@x.com>", false},
        {"an`a@x.com", false},
        {"ana#1@x.com", false},
        {"ana", false},
        {"  ana@x.com  ", true},
        {"ana\t@x.com", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frmAgendaTarefa::ValidaListaEmails(QString::fromUtf8(c.lista)), c.valida) << c.lista;
}

TEST(AgendaTarefaRegras, SaturdayRules)
{
    const struct {
        QDate dia, anterior, daSemana;
    } casos[] = {
        {QDate(2023, 3, 15), QDate(2023, 3, 11), QDate(2023, 3, 18)},  // Wednesday
        {QDate(2023, 3, 19), QDate(2023, 3, 18), QDate(2023, 3, 25)},  // Sunday
        {QDate(2023, 3, 18), QDate(2023, 3, 11), QDate(2023, 3, 18)},  // Saturday
        {QDate(2024, 1, 1), QDate(2023, 12, 30), QDate(2024, 1, 6)},   // across the year
    };
    for (const auto& c : casos) {
        EXPECT_EQ(frmAgendaTarefa::SabadoAnterior(c.dia), c.anterior) << c.dia.toString().toStdString();
        EXPECT_EQ(frmAgendaTarefa::SabadoDaSemana(c.dia), c.daSemana) << c.dia.toString().toStdString();
    }
}

TEST_F(AgendaTarefa, EntriesAndFieldsByTask)
{
    for (const auto& [origem, vezes, entradas] : {std::tuple{1, 1, 11}, std::tuple{1, 2, 11}, std::tuple{2, 1, 10}}) {
        abre(origem, [&, entradas = entradas](frmAgendaTarefa* d) {
            EXPECT_EQ(d->cboTarefa->count(), entradas);
            EXPECT_EQ(d->cboTarefa->currentIndex(), 0);
            EXPECT_EQ(d->cboTarefa->currentData().toInt(), 22);
            EXPECT_EQ(d->lblFase->text(), QStringLiteral("Data de Referência:"));
            EXPECT_EQ(d->txtEmailXLS->maximumWidth(), TwipsParaPixels(1710));
            EXPECT_TRUE(d->txtEmailXLS->text().isEmpty());
            EXPECT_TRUE(d->txtDataEnvio->text().startsWith(rt::Format(rt::Now(), u"dd/mm/yyyy")));
        }, vezes);
    }
    abre(1, [](frmAgendaTarefa* d) {
        EXPECT_EQ(d->cboTarefa->itemText(10), QStringLiteral("Planilha Corporativa (por grupo)"));
        EXPECT_EQ(d->cboTarefa->itemData(10).toInt(), 49);
        // The weekly report: last Saturday, the point's list (no point open: empty), no previous month.
        d->cboTarefa->setCurrentIndex(8);
        EXPECT_TRUE(d->txtDataEvento->isVisible());
        EXPECT_FALSE(d->chkMesAnterior->isVisible());
        EXPECT_EQ(d->txtDataEvento->text(),
                  rt::Format(rt::DataHora(frmAgendaTarefa::SabadoAnterior(QDate::currentDate()), QTime()), u"dd/mm/yyyy"));
        d->txtEmailXLS->setText(QStringLiteral("lista@x.com"));
        d->cboTarefa->setCurrentIndex(1);
        EXPECT_EQ(d->lblFase->text(), QStringLiteral("Email do destinatário:"));
        EXPECT_EQ(d->txtEmailXLS->maximumWidth(), TwipsParaPixels(4500));
        EXPECT_EQ(d->txtEmailXLS->text(), QStringLiteral("lista@x.com"));
        EXPECT_FALSE(d->txtDataEvento->isVisible());
        EXPECT_TRUE(d->chkMesAnterior->isVisible());
        d->cboTarefa->setCurrentIndex(9);
        EXPECT_EQ(d->txtDataEvento->text(), rt::Format(rt::DataHora(QDate::currentDate(), QTime()), u"dd/mm/yyyy"));
    });
}

// For the point maintenance, "Ok" on a report checks the dates and the list before handing back.
TEST_F(AgendaTarefa, ReportChecksOfThePointMaintenance)
{
    const struct {
        const char* envio;
        const char* lista;
        const char* evento;
        const char* mensagem;  // "" : accepted
        const char* sabado;    // the event date handed back when accepted
    } casos[] = {
        {"amanhã", "a@x.com", "15/03/2023", "Data Inválida.", ""},
        {"10/03/2023 08:00", "a@x.com; b@x.com", "15/03/2023", "Email Inválido.", ""},
        {"10/03/2023 08:00", "a@x.com", "31/02/2023", "Data Inválida.", ""},
        {"10/03/2023 08:00", "a@x.com,b@x.com", "15/03/2023", "", "18/03/2023"},
        // Days whose midnight the clocks skipped, typed for the sending and for the event.
        {"15/10/2017 00:00", "a@x.com", "15/10/2017", "", "21/10/2017"},
        {"04/11/2018", "a@x.com", "04/11/2018", "", "10/11/2018"},
        {"03/11/2018 23:30", "a@x.com", "03/11/2018", "", "03/11/2018"},
    };
    for (const auto& c : casos) {
        mensagens::clear();
        abre(2, [&](frmAgendaTarefa* d) {
            d->cboTarefa->setCurrentIndex(8);
            d->txtDataEnvio->setText(QString::fromUtf8(c.envio));
            d->txtEmailXLS->setText(QString::fromUtf8(c.lista));
            d->txtDataEvento->setText(QString::fromUtf8(c.evento));
            QTest::mouseClick(d->cmdSalvar, Qt::LeftButton);
            const bool aceito = QString::fromUtf8(c.mensagem).isEmpty();
            EXPECT_EQ(d->isUnloading() || !d->isVisible(), aceito) << c.envio << c.lista << c.evento;
            if (!aceito)
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
            else
                EXPECT_EQ(d->txtDataEvento->text(), QString::fromUtf8(c.sabado));  // the Saturday of its week
        });
    }
}

} // namespace
