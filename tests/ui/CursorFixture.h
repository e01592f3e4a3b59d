#pragma once
// A 3.0 s close whose read-out is easy to work out by hand, on a shown and active main window.

#include <QApplication>
#include <QTest>

#include "UiFixture.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"

// Travel scaled so that one raw step is 1.0 mm (iTestResLength 4095 mm over 4095 raw): 100 raw up to
// sample 10 000, rising 0.1 raw per sample to 300 at 12 000, flat after. Coil voltage 200 raw from
// sample 5 000 and 255 from sample 29 986 (the last the read-out uses); coil current 51 raw.
inline void MakeCursorTest()
{
    const std::int32_t n = 30000;
    gTestParam = DefaultTestParam();
    gTestParam.iM3TestTime = 30;
    gTestParam.iOperateMode = 0;
    gTestParam.iTouchType = 0;
    gTestParam.iResSetup = 0;
    gTestParam.iTestResLength = 4095;
    gDataEndMargin = 14;
    gVoltData.assign(n + 4, 0);
    gCurrData.assign(n + 4, 0);
    gTravelData.assign(2 * n + 4, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        gVoltData[static_cast<std::size_t>(i) + 3] = i >= 29986 ? 255 : i >= 5000 ? 200 : 0;
        gCurrData[static_cast<std::size_t>(i) + 3] = 51;
        const std::int32_t travel = i < 10000 ? 100 : i < 12000 ? 100 + (i - 10000) / 10 : 300;
        gTravelData[2 * static_cast<std::size_t>(i) + 3] = static_cast<std::uint8_t>(travel & 0xFF);
        gTravelData[2 * static_cast<std::size_t>(i) + 4] = static_cast<std::uint8_t>(travel >> 8);
    }
    for (TByteBuffer& chan : gChanData) chan.clear();
    gDataValid = 1;
    gDataSaved = 0;
}

// Shows the window at a working size and makes it the active one.
inline bool ShowActive(QWidget& window)
{
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the offscreen screen is only 800 x 600
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
