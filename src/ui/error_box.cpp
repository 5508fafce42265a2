#include "ui/error_box.h"

#include "settings/screen_placement.h"
#include "ui/box_text.h"

#include <QMessageBox>
#include <QScreen>

namespace rovan {

void showErrorBox(QWidget& owner, const QString& text) {
    // Whole on standard error, where a box that nobody reads (or one cut short) leaves it.
    logError(text);
    auto* box = new QMessageBox(QMessageBox::Critical, owner.windowTitle(), boxText(text),
                                QMessageBox::Ok, &owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    // Centred on the screen rather than over the small instrument in its corner.
    if (const QScreen* s = owner.screen()) {
        const QRect area = s->availableGeometry();
        QRect frame = box->frameGeometry();
        frame.moveCenter(area.center());
        box->move(keepInside(frame.topLeft(), frame.size(), area));
    }
}

void reportError(QWidget& owner, ErrorOutlet outlet, const QString& text) {
    if (outlet == ErrorOutlet::Box)
        showErrorBox(owner, text);
    else if (outlet == ErrorOutlet::Stderr)
        logError(text);
}

} // namespace rovan
