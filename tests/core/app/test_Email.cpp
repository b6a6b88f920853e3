#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmEmail.h"
#include "core/app/modEmail.h"

#include "PortalTest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Email {
    QString para, assunto, mensagem;
    long long acao = 0;
};

class EmailTest : public PortalTest {
protected:
    QList<Email> fila()
    {
        QList<Email> r;
        auto rs = dbs.business().openRecordset(
            QStringLiteral("SELECT TXTEMAIL, ASSUNTO, TXTMENSAGEM, ACAO FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL"));
        for (; !rs->eof(); rs->moveNext())
            r.append({rs->field(0).toString(), rs->field(1).toString(), rs->field(2).toString(), rs->field(3).toLong()});
        return r;
    }

    // Opens the compose dialog as a caller does and lets `pessoa` work it.
    void compoe(const QString& para, const QString& assunto, const QString& texto, std::function<void(frmEmail*)> pessoa)
    {
        auto* f = Forms::get<frmEmail>(QStringLiteral("frmEmail"));
        ASSERT_NE(f, nullptr);
        f->txtDestinatario->setText(para);
        f->txtAssunto->setText(assunto);
        f->txtDetalhes->setPlainText(texto);
        mensagens::onNextModal(QStringLiteral("frmEmail"), [pessoa](QDialog* d) { pessoa(static_cast<frmEmail*>(d)); });
        lngTempoOcioso = 50;
        f->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(EmailTest, QueuesRecipientLowerCaseAndTextsWithoutApostrophes)
{
    struct Caso {
        QString para, assunto, mensagem;
        int resultado;
        Email gravado;
    };
    const QList<Caso> casos = {
        {"   abc ", "s", "m", reEmailNaoEnviado, {}},
        {"a@b.c", "Assunto", "Linha 1vbCrLfLinha 2", reEmailNaFila, {"a@b.c", "Assunto", "Linha 1vbCrLfLinha 2", 3}},
        {"  ANA@X.COM; Bia@Y.com ", "D'Ávila's", "it's", reEmailNaFila,
         {"ana@x.com; bia@y.com", QString::fromUtf8("D Ávila s"), "it s", 3}},
        // An apostrophe in the address no longer breaks the statement.
        {"o'brien@x.com", "x", "y", reEmailNaFila, {"o'brien@x.com", "x", "y", 3}},
    };
    QList<Email> esperados;
    for (const Caso& c : casos) {
        EXPECT_EQ(PoeEmailnaTabela(c.para, c.assunto, c.mensagem, "ignorado"), c.resultado) << c.para.toStdString();
        if (c.resultado == reEmailNaFila)
            esperados.append(c.gravado);
    }
    const auto f = fila();
    ASSERT_EQ(f.size(), esperados.size());
    for (int i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].para, esperados[i].para);
        EXPECT_EQ(f[i].assunto, esperados[i].assunto);
        EXPECT_EQ(f[i].mensagem, esperados[i].mensagem);
        EXPECT_EQ(f[i].acao, 3);
    }
    // Every queued mail went through the audited path.
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL WHERE Tabela='QVR_NOVOSEMAILS'"), 3);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(EmailTest, FailingInsertReportsAndLogs)
{
    ASSERT_TRUE(dbs.business().execute("DROP TABLE QVR_NOVOSEMAILS"));
    EXPECT_EQ(PoeEmailnaTabela("ana@x.com", "a", "b"), reEmailNaoEnviado);
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_TRUE(logDoDia().contains("PoeEmailnaTabela - Erro: "));
}

TEST_F(EmailTest, IsEmailAddressNeedsSomethingBeforeAndThreeAfterTheAtSign)
{
    const QList<std::pair<QString, bool>> casos = {
        {"a@bcd", true},      {"  a@bcd  ", true}, {"@bcd.com", false}, {"a@bc", false},
        {"abc.com", false},   {"", false},         {"a@b@c", true},     {"a b@c d", true},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(IsEmailAddress(texto), esperado) << texto.toStdString();
}

TEST_F(EmailTest, ComposeDialogLayout)
{
    auto* f = Forms::get<frmEmail>(QStringLiteral("frmEmail"));
    EXPECT_EQ(f->windowTitle(), "Envio de Email");
    EXPECT_EQ(f->txtDestinatario->maxLength(), 1000); // the queue's recipient column
    EXPECT_EQ(f->txtAssunto->maxLength(), 255);
    EXPECT_EQ(f->txtDetalhes->font().family(), "Courier New");
    EXPECT_DOUBLE_EQ(f->txtDetalhes->font().pointSizeF(), 8.25);
    EXPECT_EQ(f->cmdEnviar->text(), "&Enviar");
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
    Forms::unload(QStringLiteral("frmEmail"));
}

TEST_F(EmailTest, SendAnsweredYesQueuesTypedTextWithLineBreaks)
{
    compoe("  Cliente@X.com ", "  Extrato  ", "Saldo:    10,00\r\nTotal:    20,00", [](frmEmail* f) {
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
    });
    EXPECT_FALSE(Forms::isLoaded("frmEmail"));
    EXPECT_EQ(lngTempoOcioso, 0);
    const auto f = fila();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].para, "cliente@x.com");
    EXPECT_EQ(f[0].assunto, "Extrato");
    EXPECT_EQ(f[0].mensagem, "Saldo:    10,00\r\nTotal:    20,00");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::shown()[0].prompt, "Confirma envio do Email ?");
    EXPECT_EQ(mensagens::shown()[0].style, vbYesNo + vbCritical + vbEscCancela);
}

TEST_F(EmailTest, ARecipientListTheCallerPreparedIsQueuedWhole)
{
    // Every contact of a company without a principal one: longer than a typed line, within the
    // queue's recipient column.
    QStringList contatos;
    for (int i = 1; i <= 12; ++i)
        contatos << QStringLiteral("contato.numero%1@empresa-cliente.com.br").arg(i, 2, 10, QLatin1Char('0'));
    const QString lista = contatos.join(QStringLiteral("; "));
    ASSERT_GT(lista.size(), 255);
    compoe(lista, "Extrato", "Saldo", [](frmEmail* f) {
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
    });
    const auto f = fila();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].para.toStdString(), lista.toStdString());
}

TEST_F(EmailTest, AnswerNoKeepsTheDialogEscClosesIt)
{
    bool abertoDepoisDoNao = false;
    compoe("cliente@x.com", "a", "b", [&](frmEmail* f) {
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
        abertoDepoisDoNao = f->isVisible() && Forms::isLoaded("frmEmail")
                            && f->txtDestinatario->text() == "cliente@x.com";
        QTest::keyClick(f->txtDetalhes, Qt::Key_Escape);
    });
    EXPECT_TRUE(abertoDepoisDoNao);
    EXPECT_FALSE(Forms::isLoaded("frmEmail"));
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_TRUE(fila().isEmpty());
}

TEST_F(EmailTest, EscInTheConfirmationLeavesWithoutQueuing)
{
    // The real question box, answered with Esc (or its close button) as a person does.
    struct Real {
        Real() { mensagens::setScripted(false); }
        ~Real() { mensagens::setScripted(true); }
    };
    for (const bool fechaCaixa : {false, true}) {
        bool abertoDepois = true;
        {
            Real real;
            compoe("cliente@x.com", "a", "b", [&](frmEmail* f) {
                mensagens::onNextModal(QString(), [fechaCaixa](QDialog* caixa) {
                    if (fechaCaixa)
                        caixa->close();
                    else
                        QTest::keyClick(caixa, Qt::Key_Escape);
                });
                QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
                abertoDepois = f->isVisible();
            });
        }
        EXPECT_FALSE(abertoDepois) << fechaCaixa;
        EXPECT_FALSE(Forms::isLoaded("frmEmail")) << fechaCaixa;
        EXPECT_TRUE(fila().isEmpty()) << fechaCaixa;
    }

    // Scripted, Esc is the answer vbCancel.
    compoe("cliente@x.com", "a", "b", [](frmEmail* f) {
        mensagens::queueAnswer(vbCancel);
        QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
    });
    EXPECT_FALSE(Forms::isLoaded("frmEmail"));
    EXPECT_TRUE(fila().isEmpty());
}

TEST_F(EmailTest, FailedQueueIsToldAndTheDialogCloses)
{
    compoe("abc", "a", "b", [](frmEmail* f) {
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdEnviar, Qt::LeftButton);
    });
    EXPECT_FALSE(Forms::isLoaded("frmEmail"));
    EXPECT_TRUE(fila().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível enviar email !!!"));
    EXPECT_EQ(mensagens::last().style, vbExclamation);
}
