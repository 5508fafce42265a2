/*
 * Lists, as indices into the given windows, the order to raise them in: the first visible
 * instrument window, then visible non-instrument windows that stay on top, then active modal and
 * active popup windows.
 */
#include "ui/keep_on_top.h"

namespace rovan {

std::vector<std::size_t> KeepOnTop::raiseOrder(const std::vector<Window>& windows) {
    std::vector<std::size_t> order;
    // The order.empty() test ends the loop at the first visible instrument window.
    for (std::size_t i = 0; i < windows.size() && order.empty(); ++i) {
        if (windows[i].instrument && windows[i].visible)
            order.push_back(i);
    }
    // With no visible instrument window, nothing is raised, not even a modal or popup window.
    if (order.empty())
        return order;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!windows[i].instrument && windows[i].visible && windows[i].staysOnTop)
            order.push_back(i);
    }
    // All modal windows come before all popup windows; visibility is not checked here.
    for (const bool Window::*front : {&Window::activeModal, &Window::activePopup}) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (!windows[i].instrument && windows[i].*front)
                order.push_back(i);
        }
    }
    return order;
}

} // namespace rovan
