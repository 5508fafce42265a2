#include "ui/dialogs/nmea_log_window.h"

#include "ui/dialog_kit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace rovan {

namespace {

// Client area and controls in pixels.
constexpr int clientWidth = 443;
constexpr int clientHeight = 224;

// Unicode's "control pictures" block draws C0 controls as visible symbols.
constexpr char16_t controlPictures = 0x2400;
constexpr char16_t deletePicture = 0x2421;
constexpr unsigned char deleteCode = 0x7F;
// Latin-1 puts the C1 controls at 0x80 to 0x9F; some of them break lines in text layout.
constexpr unsigned char firstC1 = 0x80;
constexpr unsigned char lastC1 = 0x9F;

} // namespace

QString logLineText(std::string_view line) {
    QString text;
    text.reserve(static_cast<qsizetype>(line.size()));
    for (const char c : line) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20) {
            text.append(QChar(static_cast<char16_t>(controlPictures + code)));
        } else if (code == deleteCode) {
            text.append(QChar(deletePicture));
        } else if (code >= firstC1 && code <= lastC1) {
            text.append(QChar(QChar::ReplacementCharacter));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return text;
}

NmeaLogWindow::NmeaLogWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("NMEA-Protokoll"));
    setFixedSize(clientWidth, clientHeight);
    // The small window font: twelve lines fit the view.
    setFont(smallWindowFont());

    // Only shows: it takes no input and never scrolls; long lines are cut at its right edge.
    linesView_ = new QPlainTextEdit(this);
    linesView_->setGeometry(0, 0, 441, 177);
    linesView_->setEnabled(false);
    linesView_->setReadOnly(true);
    linesView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    linesView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesView_->setUndoRedoEnabled(false);

    QPushButton* ok =
        makeButton(this, QStringLiteral("OK"), QRect(367, 184, 75, 37), EnterKey::FocusedButton);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &NmeaLogWindow::closeLog);
}

void NmeaLogWindow::openLog() {
    // A second call from inside the open window (a nested loop) must not end the first
    // opening's logging when it returns.
    if (isVisible()) {
        return;
    }
    logging_ = true;
    exec(); // "OK", Escape and the close box all end here
    logging_ = false;
}

void NmeaLogWindow::appendLine(std::string_view line) {
    lines_.append(logLineText(line));
    showNewestLines();
}

void NmeaLogWindow::closeLog() {
    accept();
}

void NmeaLogWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void NmeaLogWindow::showNewestLines() {
    while (lines_.size() > kMaxLines) {
        lines_.removeFirst();
    }
    linesView_->setPlainText(lines_.join(QLatin1Char('\n')));
}

} // namespace rovan
