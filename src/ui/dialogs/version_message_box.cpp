#include "ui/dialogs/version_message_box.h"

#include "ui/version_message.h"

#include <QMessageBox>

namespace rovan {

void showVersionMessage(QWidget* parent) {
    // The message separates its lines by carriage returns; a label breaks lines at "\n".
    QString text = versionMessage();
    text.replace(QChar(13), QChar(10));

    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("VersionMessage"));
    box.setWindowTitle(QStringLiteral("ROVAN"));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace rovan
