// A print made of what a window shows, asked first whether the window was read whole.
#include "core/forms/LeituraIncompleta.h"

#include "core/forms/Mensagens.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(LeituraIncompleta, APrintOfAWindowNotReadWholeIsRefusedAndSaysWhatCouldNotBeRead)
{
    const QString naoFeito = QString::fromUtf8("o adendo não foi impresso.");
    struct Caso {
        bool marcada;
        QString leitura;
        QString aviso; // "" for no box and no refusal
    } casos[] = {
        {false, QString(), QString()},
        {false, QStringLiteral("a lista de grupos"), QString()},
        {true, QString(), QString::fromUtf8("Esta janela não pôde ser lida por inteiro do banco de dados: o adendo não foi impresso.")},
        {true, QStringLiteral("a lista de grupos"),
         QString::fromUtf8("Não foi possível ler a lista de grupos do banco de dados: o adendo não foi impresso.")},
    };
    for (const Caso& c : casos) {
        QWidget janela;
        MarcaLeituraIncompleta(&janela, c.marcada, c.leitura);
        mensagens::clear();
        EXPECT_EQ(RecusaImprimirLeituraIncompleta(&janela, naoFeito), !c.aviso.isEmpty()) << c.marcada << ' ' << c.leitura.toStdString();
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(mensagens::shown().isEmpty());
            continue;
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_EQ(mensagens::last().style & vbExclamation, vbExclamation);
        // The mark stays: the next print is refused as well, until a load reads the window whole.
        EXPECT_TRUE(LeituraIncompleta(&janela));
        MarcaLeituraIncompleta(&janela, false);
        mensagens::clear();
        EXPECT_FALSE(RecusaImprimirLeituraIncompleta(&janela, naoFeito));
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
    EXPECT_FALSE(RecusaImprimirLeituraIncompleta(nullptr, naoFeito));
}
