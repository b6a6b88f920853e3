#include "GuardaEstado.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/files/IniFile.h"
#include "shell/frmDireitos.h"
#include "shell/modINI.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FrmDireitosTest : public ::testing::Test {
protected:

    // Opens the dialog the way an opener does and runs `acao` on it while it is up (modal).
    void abre(long mascara, ModoDireitos modo, const std::function<void(frmDireitos*)>& acao)
    {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmDireitos"), [&](QDialog* d) {
            auto* f = qobject_cast<frmDireitos*>(d);
            ASSERT_NE(f, nullptr);
            rodou = true;
            acao(f);
        });
        ExibeDireitos(mascara, modo);
        EXPECT_TRUE(rodou);
        EXPECT_EQ(mensagens::pendingModals(), 0);
        // Every way out unloads the dialog.
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDireitos")));
    }

    static QList<int> marcados(QCheckBox* const (&caixas)[16])
    {
        QList<int> bits;
        for (int i = 0; i < 16; ++i)
            if (caixas[i]->isChecked())
                bits << i;
        return bits;
    }

    QTemporaryDir dir;
    GuardaEstado estado{dir.filePath(QStringLiteral("KPZ.ini"))};
};

} // namespace

TEST_F(FrmDireitosTest, UserEditorModeShowsTheMaskAndItsTotal)
{
    lngDireitosUsuario = 65535;
    const struct {
        long mascara;
        QList<int> bits;
        const char* total;
    } casos[] = {
        {1030, {1, 2, 10}, "1030"},
        {65536, {}, "0"}, // only bits 0 to 15 are boxes
        {0, {}, "0"},
        {65535 + 65536, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "65535"},
    };
    for (const auto& c : casos) {
        abre(c.mascara, ModoDireitos::Usuario, [&](frmDireitos* f) {
            EXPECT_EQ(marcados(f->chkDireitos), c.bits) << c.mascara;
            EXPECT_EQ(f->Label2->text(), QString::fromLatin1(c.total)) << c.mascara;
            EXPECT_EQ(f->chkDireitos[2]->text(), QString::fromUtf8("Apagar Dados de Medição"));
            // The editor's mode: the mask comes from the opener, no decimal entry, no discreet mode.
            EXPECT_FALSE(f->txtDecimal->isVisible());
            EXPECT_FALSE(f->cmdSet->isVisible());
            EXPECT_FALSE(f->Label3->isVisible());
            EXPECT_FALSE(f->cmdDiscreto->isVisible());
            EXPECT_TRUE(f->cmdOK->isVisible());
            EXPECT_FALSE(f->cmdCFG->isVisible()); // no ConfigAdm in KPZ.ini
            EXPECT_FALSE(f->frameConfig->isVisible());
            // Ticking a box changes the total at once; "OK" closes.
            QTest::mouseClick(f->chkDireitos[3], Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_EQ(f->Label2->text().toLong(), (c.mascara & 65535) ^ 8);
            f->cmdOK->click();
            EXPECT_FALSE(f->isVisible());
        });
    }
}

TEST_F(FrmDireitosTest, MainWindowModeSwitchesPanelsAndDiscreetMode)
{
    lngDireitosUsuario = 65535;
    bolModoDiscreto = false;
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveConfigAdm, QStringLiteral("1"), strArquivoINI));
    abre(65535, ModoDireitos::Menu, [&](frmDireitos* f) {
        EXPECT_FALSE(f->cmdOK->isVisible());
        EXPECT_TRUE(f->cmdDiscreto->isVisible());
        EXPECT_EQ(f->cmdDiscreto->text(), QStringLiteral("Modo Discreto"));
        EXPECT_TRUE(f->cmdCFG->isVisible());
        EXPECT_EQ(f->Label2->text(), QStringLiteral("65535"));

        // The configuration panel takes the rights panel's place; its boxes start unticked.
        f->cmdCFG->click();
        EXPECT_TRUE(f->frameConfig->isVisible());
        EXPECT_FALSE(f->frameDireitos->isVisible());
        EXPECT_EQ(f->Label2->text(), QStringLiteral("0"));
        EXPECT_EQ(f->chkConfig[0]->text(), QStringLiteral("Bloqueia Zentrova"));
        EXPECT_TRUE(f->cmdOK2->isDefault());
        f->chkConfig[0]->click();
        f->chkConfig[2]->click();
        EXPECT_EQ(f->Label2->text(), QStringLiteral("5"));

        // Back: the rights total again, the boxes as they were.
        f->cmdDireitos->click();
        EXPECT_TRUE(f->frameDireitos->isVisible());
        EXPECT_EQ(f->Label2->text(), QStringLiteral("65535"));

        f->cmdDiscreto->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(bolModoDiscreto);

    // The next opening offers the way back.
    abre(65535, ModoDireitos::Menu, [&](frmDireitos* f) {
        EXPECT_EQ(f->cmdDiscreto->text(), QStringLiteral("Modo Administrador"));
        f->cmdDiscreto->click();
    });
    EXPECT_FALSE(bolModoDiscreto);
}

TEST_F(FrmDireitosTest, PortalUserModeAndTheConfigurationSwitch)
{
    const struct {
        const char* configAdm; // nullptr: no key
        long direitosUsuario;
        bool cfgVisivel;
        bool discretoVisivel;
    } casos[] = {
        {nullptr, 65535, false, false}, {"1", 65535, true, false}, {"01", 1, true, false},
        {"2", 65535, false, false},     {"", 65535, false, false},
    };
    for (const auto& c : casos) {
        QFile::remove(strArquivoINI);
        if (c.configAdm)
            ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveConfigAdm, QString::fromLatin1(c.configAdm), strArquivoINI));
        lngDireitosUsuario = c.direitosUsuario;
        abre(9, ModoDireitos::UsuarioPortal, [&](frmDireitos* f) {
            EXPECT_EQ(f->cmdCFG->isVisible(), c.cfgVisivel) << (c.configAdm ? c.configAdm : "(none)");
            EXPECT_EQ(f->cmdDiscreto->isVisible(), c.discretoVisivel);
            EXPECT_EQ(marcados(f->chkDireitos), (QList<int>{0, 3}));
            f->cmdOK->click();
        });
    }
}

// A mask typed wrong is refused by the box's caption and ticks nothing new: never its leading digits
// ("12abc" would tick, and "OK" hand back, rights nobody typed) nor no rights at all.
TEST_F(FrmDireitosTest, SetReadsTheDecimalBoxAsAWholeNumberAndRefusesAnyOtherText)
{
    const struct {
        const char* texto;
        const char* total; // nullptr: refused, the boxes as they were
    } casos[] = {
        {" 7", "7"}, {"12abc", nullptr}, {"abc", nullptr}, {"99999999999", nullptr}, {"-1", "65535"}, {"1e3", nullptr},
        {"1.024", "1024"}, {"", "0"},
    };
    auto* f = Forms::get<frmDireitos>(QStringLiteral("frmDireitos"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label2->text(), QStringLiteral("0"));
    for (const auto& c : casos) {
        mensagens::clear();
        const QString antes = f->Label2->text();
        f->txtDecimal->setText(QString::fromLatin1(c.texto));
        f->cmdSet_Click();
        if (c.total) {
            EXPECT_EQ(f->Label2->text(), QString::fromLatin1(c.total)) << c.texto;
            EXPECT_TRUE(mensagens::shown().isEmpty()) << c.texto;
        } else {
            EXPECT_EQ(f->Label2->text(), antes) << c.texto;
            ASSERT_EQ(mensagens::shown().size(), 1) << c.texto;
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Valor inválido no campo Código Atual !!!\r\nInforme um número inteiro."));
        }
    }
    EXPECT_TRUE(Forms::unload(QStringLiteral("frmDireitos")));
}

TEST_F(FrmDireitosTest, OkWritesTheMaskBackIntoTheOpenUserEditor)
{
    // The program-user editor is open with its rights box; "OK" hands the ticked total back to it.
    Form usuarios(QStringLiteral("frmUsuarios"));
    auto* txtDireitosUsuario = new QLineEdit(QStringLiteral("1030"), &usuarios);
    txtDireitosUsuario->setObjectName(QStringLiteral("txtDireitosUsuario"));
    const struct {
        const char* caixa;
        int clica; // a box to toggle before "OK", -1 for none
        const char* devolvido;
    } casos[] = {{"1030", -1, "1030"}, {"65536", -1, "0"}, {"1030", 15, "33798"}, {"1", 0, "0"}};
    for (const auto& c : casos) {
        txtDireitosUsuario->setText(QString::fromLatin1(c.caixa));
        abre(long(rt::Val(txtDireitosUsuario->text())), ModoDireitos::Usuario, [&](frmDireitos* f) {
            if (c.clica >= 0)
                f->chkDireitos[c.clica]->click();
            f->cmdOK->click();
        });
        EXPECT_EQ(txtDireitosUsuario->text(), QString::fromLatin1(c.devolvido)) << c.caixa;
    }
    // The portal-user editor's view and the configuration panel's "OK" give nothing back.
    txtDireitosUsuario->setText(QStringLiteral("7"));
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveConfigAdm, QStringLiteral("1"), strArquivoINI));
    abre(7, ModoDireitos::Usuario, [&](frmDireitos* f) {
        f->cmdCFG->click();
        f->chkConfig[4]->click();
        f->cmdOK2->click();
    });
    EXPECT_EQ(txtDireitosUsuario->text(), QStringLiteral("7"));
}
