#pragma once
// Fixture of the tests that go through every registered window in turn: a user with every right and
// every module offered (every button in sight), scripted messages, fresh databases, and the loop that
// loads each window, hands it to the test and unloads everything after it.
#include "FechaModaisAlheios.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "shell/modDireitos.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// However busy the machine, a window manager frames or activates a window within this time.
constexpr int kEsperaJanelaMs = 20000;

class TodasAsJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        lngIDUsuario = 1;
        lngDireitosUsuario = kTodosDireitos;
        lngConfiguracao = 0;   // every module offered: every button in sight
        strNomeUsuario = QStringLiteral("admin");
        mensagens::setScripted(true);
        mensagens::clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReiniciaEstadoPrograma();
    }

    // Loads every registered window in turn, the main window last (unloading it ends the program and
    // closes the connections), hands it to the test and unloads everything after it. A window may
    // close itself while it loads or shows (the bill-interface window without a point), so the test
    // gets a guarded pointer.
    void paraCadaJanela(const std::function<void(const QString& nome, const QPointer<Form>& f)>& teste)
    {
        QPointer<QWidget> emTeste;
        FechaModaisAlheios fecha(emTeste);
        QStringList nomes = Forms::registered();
        ASSERT_GT(nomes.size(), 50);
        nomes.removeAll(QStringLiteral("frmMenu"));
        nomes.append(QStringLiteral("frmMenu"));
        for (const QString& nome : nomes) {
            SCOPED_TRACE(nome.toStdString());
            mensagens::clear();
            const QPointer<Form> f = Forms::load(nome);
            ASSERT_TRUE(f);
            emTeste = f.data();
            teste(nome, f);
            emTeste = nullptr;
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    GuardaEstado estado;
    TestDatabases dbs;
};
