#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "shell/frmUpdate.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FrmUpdateTest : public PastaProgramaTest {
protected:
    // Shows the dialog as the main window does and runs `acao` on it while it is up.
    static void exibe(const std::function<void(frmUpdate*)>& acao)
    {
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmUpdate"), [&](QDialog* d) {
            auto* f = qobject_cast<frmUpdate*>(d);
            ASSERT_NE(f, nullptr);
            rodou = true;
            acao(f);
        });
        ExibeFormUpdate();
        EXPECT_TRUE(rodou);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUpdate")));
    }

    GuardaEstado estado;
};

} // namespace

TEST_F(FrmUpdateTest, ShowsTheVersionsAndEachChoiceDecidesWhetherTheProgramEnds)
{
    enum Escolha { Sair, Atualizar, Fechar };
    const struct {
        long programa, banco, web;
        const char* textos[3]; // this version, most recent, on the site
        bool downloadHabilitado;
        Escolha escolha;
        bool sairPrograma;
    } casos[] = {
        {1500, 1502, 1502, {"15.00", "15.02", "15.02"}, true, Sair, true},
        {1500, 1502, 1502, {"15.00", "15.02", "15.02"}, true, Atualizar, true},
        {1500, 1500, 1500, {"15.00", "15.00", "15.00"}, true, Sair, false},     // from the status bar
        {1500, 1500, 1500, {"15.00", "15.00", "15.00"}, true, Atualizar, true},
        {1500, 1502, 0, {"15.00", "15.02", "N.D."}, false, Sair, true},
        {1500, 1400, 1400, {"15.00", "14.00", "14.00"}, false, Sair, false},   // site older than this program
        {1500, 1502, 1502, {"15.00", "15.02", "15.02"}, true, Fechar, false},   // the close box changes nothing
    };
    for (const auto& c : casos) {
        bolSairPrograma = false;
        lngVersaoPrograma = c.programa;
        lngVersaoBanco = c.banco;
        lngVersaoWeb = c.web;
        exibe([&](frmUpdate* f) {
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Atualização de Versão"));
            EXPECT_EQ(f->txtEstaVersao->text(), QString::fromLatin1(c.textos[0]));
            EXPECT_EQ(f->txtVersaoRecente->text(), QString::fromLatin1(c.textos[1]));
            EXPECT_EQ(f->txtVersaoSite->text(), QString::fromLatin1(c.textos[2]));
            EXPECT_FALSE(f->txtEstaVersao->isEnabled());
            EXPECT_EQ(f->cmdDownload->isEnabled(), c.downloadHabilitado) << c.programa << "/" << c.web;
            EXPECT_TRUE(f->cmdDownload->isDefault());
            switch (c.escolha) {
            case Sair: f->cmdCancelar->click(); break;
            case Atualizar: f->cmdDownload->click(); break;
            case Fechar: f->close(); break;
            }
        });
        EXPECT_EQ(bolSairPrograma, c.sairPrograma) << c.programa << "/" << c.banco << " choice " << c.escolha;
    }
}

TEST_F(FrmUpdateTest, DownloadIsLoggedAroundOpeningTheAddress)
{
    // No database is open: the address falls back to the default and the failure is only logged.
    lngVersaoPrograma = 1500;
    lngVersaoBanco = lngVersaoWeb = 1502;
    bolSairPrograma = false;
    exibe([](frmUpdate* f) { f->cmdDownload->click(); });
    EXPECT_TRUE(bolSairPrograma);
    const QString log = logDoDia();
    const qsizetype preparando = log.indexOf(QString::fromUtf8("Preparando para download de nova versão"));
    ASSERT_GE(preparando, 0);
    EXPECT_GT(log.indexOf(QStringLiteral("Software encerrado")), preparando);
}
