#pragma once

// Finding a window's controls the way the driver finds them: by the caption or text they
// show, not by how the code names them.

#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace rovan::test {

// The one control of type T in `window` that shows `text`; nullptr, and a failure, when
// none or more than one does.
template <class T = QPushButton> T* controlShowing(const QWidget& window, const QString& text) {
    T* found = nullptr;
    int count = 0;
    for (T* control : window.findChildren<T*>()) {
        if (control->text() == text) {
            found = control;
            ++count;
        }
    }
    if (count != 1) {
        ADD_FAILURE() << count << " controls show \"" << text.toStdString() << '"';
        return nullptr;
    }
    return found;
}

// A left click on the button with `caption`.
inline void clickButton(const QWidget& window, const QString& caption) {
    QPushButton* button = controlShowing(window, caption);
    ASSERT_NE(button, nullptr) << caption.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace rovan::test
