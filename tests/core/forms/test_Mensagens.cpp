#include "core/forms/Mensagens.h"

#include "CaixaEmTransacao.h"
#include "core/db/Connection.h"
#include "core/forms/MensagensEntrada.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Mensagens, ScriptedBoxesRecordAndAnswer)
{
    mensagens::clear();
    // Without a queued answer the default button answers.
    EXPECT_EQ(MsgBox("a", vbYesNo + vbQuestion), vbYes);
    EXPECT_EQ(MsgBox("b", vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("c", vbOKOnly + vbCritical, "T"), vbOK);
    // A queued answer the box does not offer is skipped.
    mensagens::queueAnswer(vbCancel);
    mensagens::queueAnswer(vbNo);
    EXPECT_EQ(MsgBox("d", vbYesNo), vbNo);
    mensagens::queueInput("texto");
    EXPECT_EQ(InputBox("e"), "texto");
    EXPECT_EQ(InputBox("f"), "");

    const auto s = mensagens::shown();
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[2].prompt, "c");
    EXPECT_EQ(s[2].title, "T");
    EXPECT_EQ(s[2].style, vbCritical);
    EXPECT_EQ(s[0].title, "QVRGestrix");
    EXPECT_EQ(s[4].kind, "InputBox");
}

TEST(Mensagens, AWatcherSeesEachBoxAsItIsShownUntilCleared)
{
    mensagens::clear();
    QStringList vistas;
    int jaRegistradas = -1;
    mensagens::onShown([&](const mensagens::Shown& caixa) {
        vistas << caixa.kind + u':' + caixa.prompt;
        jaRegistradas = int(mensagens::shown().size());
    });
    MsgBox("a", vbYesNo);
    EXPECT_EQ(jaRegistradas, 1);   // the box is recorded by the time the watcher looks
    InputBox("b");
    EXPECT_EQ(vistas, (QStringList{"MsgBox:a", "InputBox:b"}));
    mensagens::clear();
    MsgBox("c");
    EXPECT_EQ(vistas.size(), 2);
    mensagens::clear();
}

// No box waits for a person while a transaction is open, on any connection: every box, input box and
// modal window shown inside one (scripted or real) is reported once, with where the transaction was
// begun, also inside a savepoint; a window that is not modal, the wait box and what comes after the
// commit or the rollback are not.
namespace {
// A window that counts its showings: the rule's watcher only looks, the window's own showing goes on.
class Contada : public QDialog {
public:
    int mostras = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        ++mostras;
        QDialog::showEvent(e);
    }
};
} // namespace

TEST(Mensagens, ABoxInsideATransactionIsReportedWithWhereItWasBegun)
{
    mensagens::clear();
    CaixasEmTransacao caixas;
    db::Connection conexao;
    ASSERT_TRUE(conexao.openEmbedded(QStringLiteral(":memory:")));
    const auto fechaModal = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
    };
    MsgBox("antes");
    int linha = 0;
    {
        linha = __LINE__ + 1;
        db::Transaction t(conexao);
        {
            db::Transaction dentro(conexao);
            MsgBox("dentro", vbYesNo);
            dentro.commit();
        }
        InputBox("digite");
        InputBoxOuCancela("ou cancele");
        MsgBoxSimAposEspera("espere", vbYesNo, 3000);
        Contada modal;
        modal.setObjectName(QStringLiteral("dlgPergunta"));
        fechaModal();
        modal.exec();
        EXPECT_EQ(modal.mostras, 1);
        mensagens::setScripted(false);
        fechaModal();
        MsgBox("de verdade");
        fechaModal();
        InputBox("digite de verdade");
        mensagens::setScripted(true);
        Contada solta;
        solta.setObjectName(QStringLiteral("dlgSolta"));
        solta.show();
        EXPECT_EQ(solta.mostras, 1);
        QDialog aguarde;
        aguarde.setObjectName(QStringLiteral("frmAguarde"));
        aguarde.setWindowModality(Qt::ApplicationModal);
        aguarde.show();
        t.commit();
    }
    MsgBox("depois");
    {
        db::Transaction t(conexao);
    }
    InputBox("depois de desfeita");
    EXPECT_EQ(caixas.lista(), (QStringList{"dentro", "digite", "ou cancele", "espere", "dlgPergunta", "de verdade",
                                           "digite de verdade"}));
    ASSERT_EQ(caixas.transacoes().size(), caixas.lista().size());
    for (const QString& onde : caixas.transacoes())
        EXPECT_TRUE(onde.startsWith(QStringLiteral("tests/core/forms/test_Mensagens.cpp:%1 in ").arg(linha))) << onde.toStdString();
    mensagens::clear();
}

// A warning whose "Sim" waits while the person reads: "Sim" is off and counts the seconds down, "Não"
// is the default meanwhile; then "Sim" has its own text back and answers.
TEST(Mensagens, AWarningsYesWaitsItsSecondsBeforeItCanBeChosen)
{
    mensagens::clear();
    mensagens::setScripted(false);
    const auto volta = qScopeGuard([] { mensagens::setScripted(true); });
    QStringList textos;
    bool ligadoNoInicio = true, naoPadrao = false;
    QTimer::singleShot(0, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) {
            ADD_FAILURE() << "no box";
            return;
        }
        QAbstractButton* sim = caixa->button(QMessageBox::Yes);
        ligadoNoInicio = sim->isEnabled();
        naoPadrao = caixa->defaultButton() == caixa->button(QMessageBox::No);
        textos << sim->text();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (sim->text() != textos.last())
                textos << sim->text();
            return sim->isEnabled();
        }, 10000));
        if (sim->text() != textos.last())
            textos << sim->text();
        sim->click();
    });
    EXPECT_EQ(MsgBoxSimAposEspera("Confira antes de seguir", vbYesNo, 1500), vbYes);
    EXPECT_FALSE(ligadoNoInicio);
    EXPECT_TRUE(naoPadrao);
    ASSERT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos[2].contains(u'(')) << textos[2].toStdString();
    EXPECT_EQ(textos[0], textos[2] + QStringLiteral(" (2)"));
    EXPECT_EQ(textos[1], textos[2] + QStringLiteral(" (1)"));
}

// The real input box: what the person typed comes back on OK; Cancel is told apart from an empty answer
// by the box that offers it, and is an empty text for the plain one.
TEST(Mensagens, ARealInputBoxGivesTheTypedTextOnOkAndTellsCancelApart)
{
    mensagens::clear();
    mensagens::setScripted(false);
    const auto volta = qScopeGuard([] { mensagens::setScripted(true); });
    const auto responde = [](const QString& texto, bool aceita) {
        QTimer::singleShot(0, [=] {
            auto* caixa = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!caixa) {
                ADD_FAILURE() << "no input box";
                return;
            }
            caixa->setTextValue(texto);
            if (aceita)
                caixa->accept();
            else
                caixa->reject();
        });
    };
    responde(QStringLiteral("OV-77"), true);
    EXPECT_EQ(InputBoxOuCancela("Ordem de venda:"), std::optional<QString>(QStringLiteral("OV-77")));
    responde(QString(), true);
    EXPECT_EQ(InputBoxOuCancela("Ordem de venda:"), std::optional<QString>(QString()));
    responde(QStringLiteral("OV-78"), false);
    EXPECT_EQ(InputBoxOuCancela("Ordem de venda:"), std::nullopt);
    responde(QStringLiteral("12"), true);
    EXPECT_EQ(InputBox("Quantidade:"), QStringLiteral("12"));
    responde(QStringLiteral("12"), false);
    EXPECT_EQ(InputBox("Quantidade:"), QString());
}

// An input box given what its column holds takes no more: a longer answer stops there as it is typed,
// in sight, and a scripted answer is held the same way; a proposed text longer than that is shown whole.
TEST(Mensagens, AnInputBoxTakesNoMoreThanItsColumnHolds)
{
    mensagens::clear();
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25
    mensagens::queueInput(longo);
    EXPECT_EQ(InputBox(QStringLiteral("Código:"), QString(), QString(), 20), longo.left(20));
    mensagens::queueInput(longo);
    EXPECT_EQ(InputBoxOuCancela(QStringLiteral("Código:"), QString(), QString(), 20), std::optional<QString>(longo.left(20)));
    mensagens::queueInput(longo);
    EXPECT_EQ(InputBox(QStringLiteral("Código:"), QString(), longo, 20), longo);
    mensagens::queueInput(longo);
    EXPECT_EQ(InputBox(QStringLiteral("Código:")), longo);
    ASSERT_EQ(mensagens::shown().size(), 4);
    EXPECT_EQ(mensagens::shown()[0].maximo, 20);
    EXPECT_EQ(mensagens::shown()[3].maximo, 0);

    mensagens::clear();
    mensagens::setScripted(false);
    const auto volta = qScopeGuard([] { mensagens::setScripted(true); });
    int limite = -1;
    QString mostrado, proposto, titulo;
    const auto digita = [&](const QString& texto) {
        QTimer::singleShot(0, [&, texto] {
            auto* caixa = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            auto* linha = caixa ? caixa->findChild<QLineEdit*>() : nullptr;
            if (!linha) {
                ADD_FAILURE() << "no input box";
                return;
            }
            limite = linha->maxLength();
            proposto = linha->text();
            titulo = caixa->windowTitle();
            linha->selectAll();
            QTest::keyClicks(linha, texto);
            mostrado = linha->text();
            caixa->accept();
        });
    };
    digita(longo);
    EXPECT_EQ(InputBox(QStringLiteral("Código:"), QStringLiteral("Código SAP"), QStringLiteral("C1"), 20), longo.left(20));
    EXPECT_EQ(limite, 20);
    EXPECT_EQ(proposto, QStringLiteral("C1"));
    EXPECT_EQ(titulo, QStringLiteral("Código SAP"));
    EXPECT_EQ(mostrado, longo.left(20));
    // A stored code longer than the column is proposed whole; what is typed over it is held to its length.
    digita(longo + longo);
    EXPECT_EQ(InputBox(QStringLiteral("Código:"), QString(), longo, 20), longo);
    EXPECT_EQ(proposto, longo);
    EXPECT_EQ(limite, 25);
    digita(longo);
    EXPECT_EQ(InputBoxOuCancela(QStringLiteral("Código:"), QString(), QString(), 20), std::optional<QString>(longo.left(20)));
    EXPECT_EQ(mostrado, longo.left(20));
}
