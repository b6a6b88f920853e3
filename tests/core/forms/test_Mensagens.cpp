#include "core/forms/Mensagens.h"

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
