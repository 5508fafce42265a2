/*
 * Shows the drive journal as a fixed-size dialog: totals for today and the current month, a status
 * line, and a finger-draggable list of drives with the file's last entry on top. reload() rebuilds
 * everything from the journal file when the program shows the dialog and whenever the journal
 * changes while it is visible, keeping the chosen drive (matched by start time) and the scroll
 * position. The chosen row decides whether GPX is usable, and writeGpx() turns that drive's
 * recording into a GPX file, leaving its outcome in the status line until the row changes.
 */
#include "ui/dialogs/journal_window.h"

#include "files/durable_write.h"
#include "journal/drive_export.h"
#include "journal/journal_totals.h"
#include "ui/dialog_kit.h"
#include "ui/drive_journal.h"
#include "ui/host_queries.h"
#include "ui/number_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QShowEvent>
#include <algorithm>

namespace rovan {

namespace {

constexpr QSize kClientSize(640, 460);
constexpr QRect kTotals(12, 6, 616, 64);
constexpr QRect kStatus(12, 72, 616, 26);
// Four rows of kRowHeight plus 4 pixels, so the list shows four whole drives at a time.
constexpr QRect kList(8, 100, 624, 4 * JournalWindow::kRowHeight + 4);
constexpr int kButtonTop = 372;
constexpr int kButtonHeight = 80;
constexpr QRect kGpxButton(8, kButtonTop, 300, kButtonHeight);
constexpr QRect kBackButton(432, kButtonTop, 200, kButtonHeight);
const QString kDateTime = QStringLiteral("dd.MM.yyyy HH:mm");
const QString kNoRecording = QStringLiteral("Keine Aufzeichnung");

// formatHoursMinutes takes milliseconds, so the journal's seconds are scaled by 1000 first.
QString hoursMinutes(std::int64_t seconds) {
    return QString::fromStdString(formatHoursMinutes(seconds * 1000));
}

QString drivesText(int drives) {
    return drives == 1 ? QStringLiteral("1 Fahrt") : QStringLiteral("%1 Fahrten").arg(drives);
}

} // namespace

JournalWindow::JournalWindow(const DriveJournal& journal, QString dataFolder,
                             const QStringList& places, std::function<QDate()> today,
                             QWidget* parent)
    : QDialog(parent), journal_(journal), dataFolder_(std::move(dataFolder)), places_(places),
      today_(std::move(today)), decimalSeparator_(systemDecimalSeparator()) {
    setWindowTitle(QStringLiteral("Fahrtenbuch"));
    setFixedSize(kClientSize);

    totals_ = new QLabel(this);
    totals_->setGeometry(kTotals);
    totals_->setFont(arialBold(21));
    status_ = new QLabel(this);
    status_->setGeometry(kStatus);
    status_->setFont(arial(15));
    status_->setTextFormat(Qt::PlainText);

    list_ = new QListWidget(this);
    list_->setGeometry(kList);
    list_->setFont(arial(19));
    list_->setAlternatingRowColors(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    // Dragged with a finger or the mouse, as a list on a touch screen is.
    QScroller::grabGesture(list_->viewport(), QScroller::LeftMouseButtonGesture);
    // A row picked by the user drops the previous export's note; reload() blocks this signal, so
    // its note survives a refresh.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        gpxNote_.clear();
        chosenRowChanged();
    });

    gpxButton_ = makeButton(this, QStringLiteral("GPX"), kGpxButton);
    gpxButton_->setFont(arialBold(30));
    connect(gpxButton_, &QPushButton::clicked, this, &JournalWindow::writeGpx);
    QPushButton* back = makeButton(this, QStringLiteral("Zurück"), kBackButton);
    back->setFont(arialBold(30));
    connect(back, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // While hidden nothing is rebuilt; the reload at the next programmatic show catches up.
    connect(&journal_, &DriveJournal::journalChanged, this, [this] {
        if (isVisible())
            reload();
    });
    reload();
    centreOnScreen(*this);
}

void JournalWindow::showJournal() {
    show();
    raise();
    activateWindow();
}

void JournalWindow::reject() {
    done(QDialog::Rejected);
}

void JournalWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        reload();
    QDialog::showEvent(event);
}

void JournalWindow::reload() {
    const QList<JournalEntry> entries = journal_.file().entries();
    const std::optional<QDateTime> chosen =
        list_->currentRow() >= 0 && list_->currentRow() < listed_.size()
            ? std::optional(listed_[list_->currentRow()].start)
            : std::nullopt;
    // Where the driver has scrolled to stays in view: a drive written while the window is
    // open is added on top, so the rows below move down by as many rows.
    const int scrolled = list_->verticalScrollBar()->value();
    // Only growth counts: with 10 rows listed and 12 entries now, added is 2 and the scroll value
    // below moves down 2 * 64 = 128 pixels; a shrinking file gives 0.
    const qsizetype added = std::max<qsizetype>(0, entries.size() - listed_.size());
    // On the first fill there is no earlier position worth keeping.
    const bool keepScroll = !listed_.isEmpty();
    // The file's order reversed, so its last entry becomes the top row.
    listed_ = QList<JournalEntry>(entries.rbegin(), entries.rend());

    const QDate day = today_();
    const JournalTotals totals = journalTotals(entries, day);
    const auto line = [this](const QString& period, const JournalSum& sum) {
        return QStringLiteral("%1: %2, %3 km, Fahrzeit %4")
            .arg(period, drivesText(sum.drives),
                 QString::fromStdString(formatFixed1(sum.km, decimalSeparator_)),
                 hoursMinutes(sum.movingS));
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    totals_->setText(line(QStringLiteral("Heute"), totals.day) + QLatin1Char('\n') +
                     line(german.standaloneMonthName(day.month()) + QLatin1Char(' ') +
                              QString::number(day.year()),
                          totals.month));

    // Keeps clear() and setCurrentRow() from firing the row-change handler, which would wipe
    // gpxNote_; chosenRowChanged() is called once at the end instead.
    const QSignalBlocker quiet(list_);
    list_->clear();
    int chosenRow = -1;
    for (const JournalEntry& e : listed_) {
        // A drive ending on its start day shows only the end time, otherwise the full end date and
        // time.
        const QString when =
            e.start.toString(kDateTime) + QStringLiteral(" – ") +
            (e.end.date() == e.start.date() ? e.end.toString(QStringLiteral("HH:mm"))
                                            : e.end.toString(kDateTime));
        const QString figures =
            QStringLiteral("%1 km · Fahrzeit %2 · Ø %3 · max %4 km/h")
                .arg(QString::fromStdString(formatFixed1(e.km, decimalSeparator_)),
                     hoursMinutes(e.movingS), QString::fromStdString(formatWholeKmh(e.averageKmh)),
                     QString::fromStdString(formatWholeKmh(e.maxKmh)));
        auto* item =
            new QListWidgetItem(when + QStringLiteral("   ") + e.from + QStringLiteral(" → ") +
                                e.to + QLatin1Char('\n') + figures);
        item->setSizeHint(QSize(0, kRowHeight));
        list_->addItem(item);
        // The previously chosen drive is found again by its start time; if several rows share it
        // the last one wins, and none found leaves -1, no row chosen.
        if (chosen && e.start == *chosen)
            chosenRow = list_->count() - 1;
    }
    list_->setCurrentRow(chosenRow);
    if (keepScroll)
        list_->verticalScrollBar()->setValue(scrolled + static_cast<int>(added) * kRowHeight);
    chosenRowChanged();
}

QString JournalWindow::fahrtenFolder() const {
    return QDir(dataFolder_).filePath(QStringLiteral("fahrten"));
}

void JournalWindow::chosenRowChanged() {
    const int row = list_->currentRow();
    const bool chosen = row >= 0 && row < listed_.size();
    // An empty path from recordingFor means no recording exists: the button is disabled and its
    // caption says so.
    const bool recorded = chosen && !recordingFor(fahrtenFolder(), listed_[row]).isEmpty();
    gpxButton_->setEnabled(recorded);
    gpxButton_->setText(chosen && !recorded ? kNoRecording : QStringLiteral("GPX"));
    if (!chosen)
        gpxNote_.clear();
    // The export note takes precedence; otherwise the journal's own failure text, which may be
    // empty.
    status_->setText(!gpxNote_.isEmpty() ? gpxNote_ : journal_.failure());
}

void JournalWindow::writeGpx() {
    const int row = list_->currentRow();
    if (row < 0 || row >= listed_.size())
        return;
    const JournalEntry& entry = listed_[row];
    const QString recording = recordingFor(fahrtenFolder(), entry);
    QFile file(recording);
    QByteArray bytes;
    // If opening fails the bytes stay empty and file.error() is set, which picks the unreadable
    // message below.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const LocalOffset offset = [this](std::int64_t utcMs) {
        return journal_.localOffsetSeconds(utcMs);
    };
    // driveGpx is only tried on a clean read; its empty result is reported as the recording not
    // containing this drive.
    const std::optional<QByteArray> gpx = file.error() == QFileDevice::NoError
                                              ? driveGpx(bytes, entry, &places_, offset)
                                              : std::nullopt;
    if (!gpx) {
        gpxNote_ = file.error() != QFileDevice::NoError
                       ? QStringLiteral("%1 nicht lesbar: %2").arg(recording, file.errorString())
                       : QStringLiteral("Die Aufzeichnung %1 enthält diese Fahrt nicht.")
                             .arg(QFileInfo(recording).fileName());
    } else {
        const QString target = QDir(fahrtenFolder()).filePath(gpxFileName(entry));
        // The GPX file is named by gpxFileName and written over any earlier one in the fahrten
        // folder.
        const IoResult written = replaceFileDurably(target, *gpx);
        gpxNote_ = written.ok
                       ? QStringLiteral("Geschrieben: %1").arg(target)
                       : QStringLiteral("%1 nicht geschrieben: %2").arg(target, written.message);
    }
    status_->setText(gpxNote_);
}

} // namespace rovan
