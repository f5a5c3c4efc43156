#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "support/WindowTest.h"

namespace qinv::test {

// Where a window is put before it is shown: on `screen`, its frame's top left corner `at` from the top left corner of
// what the screen has room for.
struct ScreenPlace {
    const char *what;
    QScreen *screen;
    QPoint at;
};

// The places a window that opens a list over itself is tried at: on the desktop screen, on the laptop's small screen,
// and past the laptop screen's bottom right corner, where a list opened over its middle would hang past the screen.
// None where the tests run on a display without the laptop screen.
inline std::vector<ScreenPlace> screenPlaces()
{
    QScreen *laptop = laptopScreen();
    if (!laptop)
        return {};
    return {
        {"on the desktop screen", QGuiApplication::primaryScreen(), {300, 200}},
        {"on the laptop's screen", laptop, {100, 150}},
        {"past the laptop screen's bottom right corner", laptop, {800, 500}},
    };
}

// `window`, not shown yet, put at `place`.
inline void placeOn(QWidget &window, const ScreenPlace &place)
{
    window.setScreen(place.screen);
    window.move(place.screen->availableGeometry().topLeft() + place.at);
}

// Whether `list` lies over `window`, on that window's screen and all of it inside what the screen has room for.
inline ::testing::AssertionResult liesOverOnItsScreen(const QWidget &list, const QWidget &window)
{
    const auto shown = [](const QRect &r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y());
    };
    const QRect frame = list.frameGeometry();
    if (list.screen() != window.screen())
        return ::testing::AssertionFailure() << "the list is on " << list.screen()->name().toStdString()
                                             << ", its window on " << window.screen()->name().toStdString();
    const QRect area = window.screen()->availableGeometry();
    if (!area.contains(frame))
        return ::testing::AssertionFailure()
               << "the list (" << shown(frame) << ") hangs past its screen (" << shown(area) << ")";
    if (!frame.intersects(window.frameGeometry()))
        return ::testing::AssertionFailure()
               << "the list (" << shown(frame) << ") is not over its window (" << shown(window.frameGeometry()) << ")";
    return ::testing::AssertionSuccess();
}

} // namespace qinv::test
