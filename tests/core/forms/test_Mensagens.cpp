#include "core/forms/Mensagens.h"

#include "CaixaEmTransacao.h"
#include "core/db/Connection.h"
#include "core/forms/MensagensEntrada.h"

#include <QApplication>
#include <QDialog>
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
        QDialog modal;
        modal.setObjectName(QStringLiteral("dlgPergunta"));
        fechaModal();
        modal.exec();
        mensagens::setScripted(false);
        fechaModal();
        MsgBox("de verdade");
        mensagens::setScripted(true);
        QDialog solta;
        solta.setObjectName(QStringLiteral("dlgSolta"));
        solta.show();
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
    EXPECT_EQ(caixas.lista(), (QStringList{"dentro", "digite", "ou cancele", "espere", "dlgPergunta", "de verdade"}));
    ASSERT_EQ(caixas.transacoes().size(), caixas.lista().size());
    for (const QString& onde : caixas.transacoes())
        EXPECT_TRUE(onde.startsWith(QStringLiteral("tests/core/forms/test_Mensagens.cpp:%1 in ").arg(linha))) << onde.toStdString();
    mensagens::clear();
}
