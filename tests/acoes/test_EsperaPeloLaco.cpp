#include "EsperaPeloLaco.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A state the event loop brings comes, whether through a chain of posted events or a timer due within
// the quiet spell; a state nothing will bring is answered as not come, well before the limit would pass.
TEST(EsperaPeloLaco, AStateTheLoopBringsComesAndOneNothingBringsIsNotAwaited)
{
    int passos = 0;
    QTimer::singleShot(0, [&] { QTimer::singleShot(0, [&] { QTimer::singleShot(0, [&] { passos = 3; }); }); });
    EXPECT_TRUE(EsperaPeloLaco([&] { return passos == 3; }));

    bool tocou = false;
    QTimer::singleShot(100, [&] { tocou = true; });
    EXPECT_TRUE(EsperaPeloLaco([&] { return tocou; }));

    // A state many events away, each soon after the one before, comes however long the whole chain.
    int batidas = 0;
    QTimer ritmo;
    ritmo.setInterval(50);
    QObject::connect(&ritmo, &QTimer::timeout, [&] { ++batidas; });
    ritmo.start();
    EXPECT_TRUE(EsperaPeloLaco([&] { return batidas >= 10; }));
    ritmo.stop();

    // An object handed to the loop for deletion is gone.
    QPointer<QObject> objeto(new QObject);
    objeto->deleteLater();
    EXPECT_TRUE(EsperaPeloLaco([&] { return objeto.isNull(); }));

    // A state already there is answered without a pass of the loop.
    bool processou = false;
    QTimer::singleShot(0, [&] { processou = true; });
    EXPECT_TRUE(EsperaPeloLaco([] { return true; }));
    EXPECT_FALSE(processou);

    // Nothing will bring it: not come. The limit is an hour, so a wait that did not end on the quiet loop
    // runs the test into ctest's time-out instead of answering.
    EXPECT_FALSE(EsperaPeloLaco([] { return false; }, 3600 * 1000));
}

} // namespace
