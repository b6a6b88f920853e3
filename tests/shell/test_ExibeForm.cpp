#include "core/app/Globals.h"
#include "shell/modExibeForm.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ExibeForm, ModalReturnsWhenClosedModelessAtOnceBothResetIdleCount)
{
    // Modal: the window is up (and modal) while ExibeForm waits, and it returns once it has closed.
    QDialog modal;
    bool eraModal = false;
    lngTempoOcioso = 500;
    QTimer::singleShot(0, &modal, [&] {
        eraModal = modal.isVisible() && QApplication::activeModalWidget() == &modal;
        modal.accept();
    });
    ExibeForm(modal, true);
    EXPECT_TRUE(eraModal);
    EXPECT_FALSE(modal.isVisible());
    EXPECT_EQ(lngTempoOcioso, 0);

    // Modeless: returns at once with the window shown.
    QDialog modeless;
    lngTempoOcioso = 500;
    ExibeForm(modeless, false);
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_FALSE(modeless.isModal());
    EXPECT_EQ(lngTempoOcioso, 0);
    modeless.close();
}

TEST(ExibeForm, CarregaComandosSQLSetsTheKeywordTexts)
{
    strSelect.clear();
    strInsertInto.clear();
    CarregaComandosSQL();
    EXPECT_EQ(strSelect, QStringLiteral("SELECT "));
    EXPECT_EQ(strInsertInto, QStringLiteral("INSERT INTO "));
}
