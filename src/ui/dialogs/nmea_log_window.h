#pragma once

#include "nmea/fix_hooks.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string_view>

class QPlainTextEdit;

namespace rovan {

// The text a received line shows in the log. Lines are 8-bit (Latin-1); control characters
// are drawn as their visible symbols (NUL as U+2400, CR as U+240D ...), so that every logged
// line stays exactly one line of the log, whatever the receiver sent.
QString logLineText(std::string_view line);

// The window "NMEA-Protokoll": the raw received lines and the check's rejections, the newest
// twelve, while it is open. Create it once at start-up and keep it: its lines are shown
// again at the next opening.
class NmeaLogWindow : public QDialog {
    Q_OBJECT

public:
    // Lines the log keeps; the oldest goes when one more arrives.
    static constexpr int kMaxLines = 12;

    explicit NmeaLogWindow(QWidget* parent = nullptr);

    // The "Protokoll" command: logging on, the window shown modally until "OK" or the close
    // box ends it, logging off. Decoding goes on meanwhile, because the modal loop keeps
    // delivering the receiver's blocks and the timers. Does nothing while already open.
    void openLog();

    // True exactly while openLog() shows the window: the intake's lines go here then.
    bool isLogging() const { return logging_; }

    // One line of received text, or the rejection message, as the intake logs it.
    void appendLine(std::string_view line);

    // The lines the log shows, oldest first.
    QStringList lines() const { return lines_; }

public slots:
    // "OK": ends the opening.
    void closeLog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // After every change of the lines: drops the oldest above the limit, shows the rest.
    void showNewestLines();

    bool logging_ = false;
    QStringList lines_;
    QPlainTextEdit* linesView_ = nullptr;
};

// Routes the intake's log hooks to the log window. The main window's hooks derive from it
// (instead of FixHooks) and add the other hooks they need.
class LogWindowHooks : public FixHooks {
public:
    explicit LogWindowHooks(NmeaLogWindow& window) : window_(window) {}

    bool logEnabled() const override { return window_.isLogging(); }
    void logLine(std::string_view line) override { window_.appendLine(line); }

private:
    NmeaLogWindow& window_;
};

} // namespace rovan
