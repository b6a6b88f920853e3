#pragma once
// Another workstation's write between the start of one of the program's saves and the save's own write,
// and what the save tells the user then. For the "is it taken?" tests of the saves: another workstation
// storing the same value just as the save runs.
#include "AoEnviar.h"

#include "core/db/Connection.h"
#include "core/forms/Mensagens.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs `acao` (the user's click that saves) while `outra` runs `sql` once, at the first statement of the
// program carrying any of `momentos` (the save's "BEGIN TRANSACTION", or its write where it opens
// none); the test fails when `sql` was refused or no such statement came.
inline void GravaNoMeio(db::Connection& outra, const QStringList& momentos, const QString& sql, const std::function<void()>& acao)
{
    AoEnviar entre(momentos, [&] {
        outra.clearErrors();
        EXPECT_TRUE(outra.execute(sql)) << sql.toStdString() << ": " << outra.errors().join(u' ').toStdString();
    });
    acao();
    EXPECT_TRUE(entre.enviado()) << "no statement carried " << momentos.join(QStringLiteral(" or ")).toStdString();
}

// The save refused as the user is told today: `janela` still up, and `mensagem` the one box shown since
// mensagens::clear().
inline ::testing::AssertionResult RecusadaCom(const QWidget* janela, const QString& mensagem)
{
    if (!janela->isVisible())
        return ::testing::AssertionFailure() << "the window closed";
    if (mensagens::shown().size() != 1)
        return ::testing::AssertionFailure() << mensagens::shown().size() << " boxes, the last "
                                             << (mensagens::shown().isEmpty() ? std::string() : mensagens::last().prompt.toStdString());
    if (mensagens::last().prompt != mensagem)
        return ::testing::AssertionFailure() << "told \"" << mensagens::last().prompt.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// The save went through as today: `janela` closed (or hidden) and nothing told.
inline ::testing::AssertionResult GravadaSemAviso(const QWidget* janela)
{
    if (janela->isVisible())
        return ::testing::AssertionFailure() << "the window is still up";
    if (!mensagens::shown().isEmpty())
        return ::testing::AssertionFailure() << "told \"" << mensagens::last().prompt.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}
