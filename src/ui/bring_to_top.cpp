#include "ui/bring_to_top.h"

#include "ui/keep_on_top.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace rovan {

namespace {

const QWindow* nativeWindow(const QWidget* widget) {
    return widget != nullptr ? widget->windowHandle() : nullptr;
}

} // namespace

void bringToTop(QWidget& instrument) {
    // The native windows: a short list, where the widget list would be walked in full.
    const QWindow* own = instrument.windowHandle();
    const QWindow* modal = nativeWindow(QApplication::activeModalWidget());
    const QWindow* popup = nativeWindow(QApplication::activePopupWidget());
    QWindowList others;
    std::vector<KeepOnTop::Window> windows{{true, instrument.isVisible(), true, false, false}};
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window == own)
            continue;
        others.append(window);
        windows.push_back({false, window->isVisible(),
                           window->flags().testFlag(Qt::WindowStaysOnTopHint), window == modal,
                           window == popup});
    }
    // Raising a window does not activate it; the stays-on-top flag keeps it in the top band.
    for (const std::size_t i : KeepOnTop::raiseOrder(windows)) {
        if (i == 0)
            instrument.raise();
        else
            others[static_cast<qsizetype>(i - 1)]->raise();
    }
}

} // namespace rovan
