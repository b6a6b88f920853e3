#pragma once
// The clock read just before a write that stamps the current date and time with its seconds. It
// waits for a second other than 0, and well before the minute's end, so that a stamp that lost its
// seconds lies before the returned value while a whole stamp lies between it and the clock after
// the write.
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QTest>

inline QDateTime AntesDoCarimbo()
{
    (void)QTest::qWaitFor([] {
        const int s = rt::Now().time().second();
        return s >= 1 && s <= 50;
    }, 15000);
    const QDateTime agora = rt::Now();
    return agora.addMSecs(-agora.time().msec());
}
