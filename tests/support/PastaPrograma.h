#pragma once
// A fresh program folder for one test, and the text of the day's log written into it.
#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PastaProgramaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        SetProgramFolder(pasta.path());
    }
    void TearDown() override { SetProgramFolder(QString()); }

    // The day's log as text ("" while nothing was logged).
    QString logDoDia() const
    {
        QFile f(pasta.filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                               u'_' + ExecutableName() + QStringLiteral(".log")));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }

    QTemporaryDir pasta;
};
