#pragma once

#include "journal/journal_csv.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace rovan {

class DriveJournal;

// The window "Fahrtenbuch": the drives of the journal newest first, in rows a finger can
// hit, scrolled by dragging; the day's and the month's totals on top; "GPX" writes the
// chosen drive's track beside its recording (fahrten/<start>.gpx), "Zurück" hides the window.
// It shows what the journal file holds, again whenever a line is written while it is open;
// it uses the palette's roles only, so it follows the night palette by itself.
class JournalWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 64;

    // `journal` and `places` must outlive the window; `today` gives the day of the totals
    // (by default the computer's date).
    JournalWindow(const DriveJournal& journal, QString dataFolder, const QStringList& places,
                  std::function<QDate()> today = &QDate::currentDate, QWidget* parent = nullptr);

    // Shows the window (or brings it to the front) with the journal as it is now.
    void showJournal();
    // Another day for the totals (pictures and tests that must not depend on the date).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    // The drives as listed, newest first.
    const QList<JournalEntry>& listed() const { return listed_; }
    QListWidget& list() { return *list_; }

public slots:
    // Escape presses "Zurück".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The rows and the totals from the journal file; the chosen drive stays chosen.
    void reload();
    void chosenRowChanged();
    // "GPX": the chosen drive from its recording.
    void writeGpx();
    QString fahrtenFolder() const;

    const DriveJournal& journal_;
    QString dataFolder_;
    const QStringList& places_;
    std::function<QDate()> today_;
    std::string decimalSeparator_;
    QList<JournalEntry> listed_;
    QLabel* totals_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* gpxButton_ = nullptr;
    QString gpxNote_; // the last GPX export's outcome, until another drive is chosen
};

} // namespace rovan
