/*
 * A modeless media dialog with a folder browser beside the playlist controls. FolderBrowser holds
 * the current drive and folder; each navigation goes through folderChanged(), which refills both
 * lists, the folder label and the drive box, then reports the drive through fileListChanged().
 * Adding files or a folder, clearing and pausing go to the editor, and a failed list write comes
 * back as listWriteFailed(). Each showing refreshes the read-only playlist copy and the drive
 * list; two repeating timers scroll the file list while the arrow buttons are held and stop
 * whenever the dialog hides.
 */
#include "ui/dialogs/media_dialog.h"

#include "files/line_list.h"
#include "media/playlist_controller.h"
#include "ui/dialog_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace rovan {

namespace {

constexpr int kClientWidth = 720;
constexpr int kClientHeight = 391;
// The browser's lists are read at arm's length on a touch screen.
constexpr int kListFontPixels = 19;
// Each row's height; the lists use uniform item sizes, so every row is this tall.
constexpr int kListItemHeight = 22;
// Room on either side of an item's text.
constexpr int kItemPadding = 8;

// Where the dialog opens when the settings name no usable media file.
QStringList fallbackFolders() {
    // Given to FolderBrowser::startFolder in this order: the music location, then the home folder.
    return {QStandardPaths::writableLocation(QStandardPaths::MusicLocation), QDir::homePath()};
}

void fillList(QListWidget& list, const QStringList& names) {
    // Blocked so rebuilding the list fires no row-change signal, such as fileListChanged on the
    // file list.
    const QSignalBlocker quiet(list);
    list.clear();
    const QFontMetrics metrics(list.font());
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, &list);
        // Each item is as wide as its text plus padding: a name 100 pixels wide gets a 108 x 22
        // item.
        item->setSizeHint(QSize(metrics.horizontalAdvance(name) + kItemPadding, kListItemHeight));
    }
}

// Enter presses the button that has the focus, as in any dialog.
QPushButton* button(QWidget* parent, const QString& caption, const QRect& geometry) {
    return makeButton(parent, caption, geometry, EnterKey::FocusedButton);
}

} // namespace

MediaDialog::MediaDialog(LineList& playlist, MediaPlayer& player, PlaylistController& controller,
                         MediaDialogFields fields, QWidget* parent)
    : QDialog(parent), playlist_(playlist), controller_(controller),
      editor_(playlist, player, controller), fields_(std::move(fields)),
      browser_(FolderBrowser::startFolder(controller.lastMediaFile(), fallbackFolders())) {
    setWindowTitle(QStringLiteral("Multimedia"));
    setFixedSize(kClientWidth, kClientHeight);
    // Modeless: the main window stays usable while the dialog is open.
    setModal(false);
    buildControls();

    // 1. The loop setting as stored.
    loopBox_->setChecked(controller_.loopPlaylist());
    // 2. to 4. Drive, folder and file list in the folder of the last media file; the change
    // handlers stay out of it, so nothing is written.
    fillDrives();
    // Filled before the signal connections below exist, so no handler runs and no drive is
    // reported.
    fillFolderAndFiles();
    // 5. The drive as the main window derived it, and the folder.
    driveLabel_->setText(fields_.mediaDrive ? fields_.mediaDrive() : QString());
    folderLabel_->setText(QDir::toNativeSeparators(browser_.folder()));

    // A drive picked by the user, even the one in use: its top folder.
    connect(driveBox_, &QComboBox::activated, this, &MediaDialog::driveChosen);
    connect(folderList_, &QListWidget::itemActivated, this, &MediaDialog::openFolder);
    connect(fileList_, &QListWidget::currentRowChanged, this, &MediaDialog::fileListChanged);
    connect(fileList_, &QListWidget::itemDoubleClicked, this, &MediaDialog::addChosenFile);
    connect(loopBox_, &QCheckBox::toggled, this, &MediaDialog::loopToggled);
    connect(upButton_, &QPushButton::clicked, this, &MediaDialog::folderUp);
    connect(openButton_, &QPushButton::clicked, this, &MediaDialog::addFolder);
    connect(pauseButton_, &QPushButton::clicked, this, &MediaDialog::pause);
    connect(clearButton_, &QPushButton::clicked, this, &MediaDialog::clearPlaylist);
    connect(okButton_, &QPushButton::clicked, this, &MediaDialog::closeDialog);
    connect(scrollUpButton_, &QPushButton::pressed, this, &MediaDialog::startScrollingUp);
    connect(scrollUpButton_, &QPushButton::released, this, &MediaDialog::stopScrollingUp);
    connect(scrollDownButton_, &QPushButton::pressed, this, &MediaDialog::startScrollingDown);
    connect(scrollDownButton_, &QPushButton::released, this, &MediaDialog::stopScrollingDown);
    connect(&scrollUpTimer_, &QTimer::timeout, this, &MediaDialog::scrollFilesUp);
    connect(&scrollDownTimer_, &QTimer::timeout, this, &MediaDialog::scrollFilesDown);

    // Centred on the screen; later showings keep the place the driver left it at.
    centreOnScreen(*this, QGuiApplication::primaryScreen());
}

// Tells the owner, if it asked to know, that the dialog is no longer shown from the menu.
MediaDialog::~MediaDialog() {
    if (fields_.setShownFromMenu)
        fields_.setShownFromMenu(false);
}

void MediaDialog::buildControls() {
    auto* browserFrame = new QFrame(this);
    browserFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    browserFrame->setGeometry(8, 8, 505, 377);

    // Caption-less controls are named for what they show.
    driveBox_ = new QComboBox(this);
    driveBox_->setObjectName(QStringLiteral("drives"));
    driveBox_->setFont(arial(kListFontPixels));
    driveBox_->move(16, 16);
    // Only the height comes from the size hint; the width is fixed.
    driveBox_->resize(169, driveBox_->sizeHint().height());

    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("folder"));
    folderLabel_->setGeometry(208, 16, 297, 24);

    for (QListWidget** list : {&folderList_, &fileList_}) {
        *list = new QListWidget(this);
        (*list)->setFont(arial(kListFontPixels));
        (*list)->setSelectionMode(QAbstractItemView::SingleSelection);
        // One step of the scroll bar is one line of the list.
        (*list)->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        (*list)->setUniformItemSizes(true);
    }
    folderList_->setObjectName(QStringLiteral("folders"));
    folderList_->setGeometry(16, 48, 353, 169);
    fileList_->setObjectName(QStringLiteral("files"));
    fileList_->setGeometry(16, 224, 353, 153);

    driveLabel_ = new QLabel(this);
    driveLabel_->setObjectName(QStringLiteral("drive"));
    driveLabel_->setGeometry(416, 32, 89, 24);

    loopBox_ = new QCheckBox(QStringLiteral("cbEndlos"), this);
    loopBox_->setGeometry(384, 112, 97, 17);

    upButton_ = button(this, QStringLiteral("Zurück"), {384, 136, 75, 25});
    openButton_ = button(this, QStringLiteral("Öffnen"), {384, 168, 75, 25});
    scrollUpButton_ = button(this, QStringLiteral("FLUP"), {376, 224, 75, 57});
    scrollDownButton_ = button(this, QStringLiteral("FLD"), {376, 320, 75, 57});
    okButton_ = button(this, QStringLiteral("OK"), {516, 8, 75, 65});
    // Default button: Enter presses OK unless another button has the focus.
    okButton_->setDefault(true);
    clearButton_ = button(this, QStringLiteral("btClear"), {517, 80, 75, 73});
    pauseButton_ = button(this, QStringLiteral("Button3"), {512, 160, 75, 57});

    // Shows the list; it is no way to change it.
    playlistCopy_ = new QPlainTextEdit(this);
    playlistCopy_->setGeometry(528, 232, 185, 89);
    playlistCopy_->setReadOnly(true);
    playlistCopy_->setLineWrapMode(QPlainTextEdit::NoWrap);
    playlistCopy_->setUndoRedoEnabled(false);

    // The scroll timers are members; both repeat every kScrollRepeatMs while their button is held.
    for (QTimer* timer : {&scrollUpTimer_, &scrollDownTimer_}) {
        timer->setInterval(kScrollRepeatMs);
        timer->setParent(this);
    }
}

void MediaDialog::showFromMenu() {
    // The owner learns the dialog was opened from the menu before it appears.
    if (fields_.setShownFromMenu)
        fields_.setShownFromMenu(true);
    show();
    raise();
    activateWindow();
}

void MediaDialog::copyPlaylist() {
    playlistCopy_->setPlainText(playlist_.lines().join(QLatin1Char('\n')));
}

void MediaDialog::showEvent(QShowEvent* event) {
    // The playlist and the mounted volumes may have changed while the dialog was hidden, so both
    // are read again on each showing.
    copyPlaylist();
    fillDrives();
    QDialog::showEvent(event);
}

void MediaDialog::hideEvent(QHideEvent* event) {
    // A button held while the dialog goes never sees its release.
    scrollUpTimer_.stop();
    scrollDownTimer_.stop();
    QDialog::hideEvent(event);
}

void MediaDialog::fillDrives() {
    const QString current = browser_.drive();
    const QSignalBlocker quiet(driveBox_);
    driveBox_->clear();
    driveBox_->addItems(FolderBrowser::drives(FolderBrowser::mountedVolumes(), current));
    // findText returns -1 when the browser's drive is not in the list, which leaves the box with
    // no current entry.
    driveBox_->setCurrentIndex(driveBox_->findText(current));
}

void MediaDialog::fillFolderAndFiles() {
    fillList(*folderList_, browser_.subfolders());
    fillList(*fileList_, browser_.files());
}

void MediaDialog::driveChosen() {
    const QString drive = driveBox_->currentText();
    // An empty entry changes nothing.
    if (drive.isEmpty())
        return;
    browser_.setDrive(drive);
    folderChanged();
}

void MediaDialog::openFolder(QListWidgetItem* item) {
    browser_.enter(item->text());
    folderChanged();
}

void MediaDialog::folderChanged() {
    fillFolderAndFiles();
    folderLabel_->setText(QDir::toNativeSeparators(browser_.folder()));
    // Going up or into a folder may cross onto another volume: the drive list follows.
    const int driveIndex = driveBox_->findText(browser_.drive());
    // A drive missing from the box means another volume, so the whole list is rebuilt; otherwise
    // only the selection moves, with the box's signals blocked.
    if (driveIndex < 0) {
        fillDrives();
    } else {
        const QSignalBlocker quiet(driveBox_);
        driveBox_->setCurrentIndex(driveIndex);
    }
    // The file list read anew counts as its change.
    fileListChanged();
}

void MediaDialog::fileListChanged() {
    const QString drive = browser_.drive();
    // setMediaDrive is optional; the label is updated either way.
    if (fields_.setMediaDrive)
        fields_.setMediaDrive(drive);
    driveLabel_->setText(drive);
}

void MediaDialog::addChosenFile() {
    const QListWidgetItem* selected = fileList_->currentItem();
    // Needs a current row that is also selected; a double-click otherwise adds nothing.
    if (selected == nullptr || !selected->isSelected())
        return;
    report(editor_.addFile(browser_.entryFor(selected->text())));
}

void MediaDialog::folderUp() {
    browser_.up();
    folderChanged();
}

void MediaDialog::addFolder() {
    folderLabel_->setText(QDir::toNativeSeparators(browser_.folder()));
    QStringList names;
    // Adds every file the list shows, in list order, not only the selected one.
    for (int row = 0; row < fileList_->count(); ++row)
        names.append(fileList_->item(row)->text());
    report(editor_.addFolder(browser_.entriesFor(names)));
}

void MediaDialog::pause() {
    editor_.pause();
}

void MediaDialog::clearPlaylist() {
    report(editor_.clear());
}

void MediaDialog::loopToggled() {
    controller_.setLoopPlaylist(loopBox_->isChecked());
}

void MediaDialog::closeDialog() {
    close();
}

void MediaDialog::startScrollingUp() {
    scrollUpTimer_.start();
}

void MediaDialog::stopScrollingUp() {
    scrollUpTimer_.stop();
}

void MediaDialog::startScrollingDown() {
    scrollDownTimer_.start();
}

void MediaDialog::stopScrollingDown() {
    scrollDownTimer_.stop();
}

void MediaDialog::scrollFilesUp() {
    scrollFileList(-1);
}

void MediaDialog::scrollFilesDown() {
    scrollFileList(1);
}

void MediaDialog::scrollFileList(int lines) {
    QScrollBar* bar = fileList_->verticalScrollBar();
    // lines of -1 or 1 moves one row up or down; the scroll bar clamps the value at either end.
    bar->setValue(bar->value() + lines * bar->singleStep());
}

void MediaDialog::report(const IoResult& result) {
    // Only failures are passed on; a successful write stays silent.
    if (!result.ok)
        emit listWriteFailed(result.message);
}

} // namespace rovan
