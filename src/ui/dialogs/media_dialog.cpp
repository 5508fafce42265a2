#include "ui/dialogs/media_dialog.h"

#include "files/line_list.h"
#include "media/playlist_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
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
constexpr int kListItemHeight = 22;
// Room on either side of an item's text.
constexpr int kItemPadding = 8;

QFont listFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kListFontPixels);
    return font;
}

// Where the dialog opens when the settings name no usable media file.
QStringList fallbackFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::MusicLocation), QDir::homePath()};
}

void fillList(QListWidget& list, const QStringList& names) {
    const QSignalBlocker quiet(list);
    list.clear();
    const QFontMetrics metrics(list.font());
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, &list);
        item->setSizeHint(QSize(metrics.horizontalAdvance(name) + kItemPadding, kListItemHeight));
    }
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

MediaDialog::MediaDialog(LineList& playlist, MediaPlayer& player, PlaylistController& controller,
               MediaDialogFields fields, QWidget* parent)
    : QDialog(parent), playlist_(playlist), controller_(controller),
      editor_(playlist, player, controller), fields_(std::move(fields)),
      browser_(FolderBrowser::startFolder(controller.lastMediaFile(), fallbackFolders())) {
    setObjectName(QStringLiteral("DLGMM"));
    setWindowTitle(QStringLiteral("Multimedia"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(false);
    buildControls();

    // 1. The loop setting as stored.
    cbEndlos->setChecked(controller_.loopPlaylist());
    // 2. to 4. Drive, folder and file list in the folder of the last media file; the change
    // handlers stay out of it, so nothing is written.
    fillDrives();
    fillFolderAndFiles();
    // 5. The drive as the main window derived it, and the folder.
    Label1->setText(fields_.mediaDrive ? fields_.mediaDrive() : QString());
    Label4->setText(QDir::toNativeSeparators(browser_.folder()));

    // A drive picked by the user, even the one in use: its top folder.
    connect(DriveComboBox1, &QComboBox::activated, this, &MediaDialog::DriveComboBox1Change);
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, &MediaDialog::DirectoryListBox1Open);
    connect(FileListBox1, &QListWidget::currentRowChanged, this, &MediaDialog::FileListBox1Change);
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &MediaDialog::FileListBox1DblClick);
    connect(cbEndlos, &QCheckBox::toggled, this, &MediaDialog::cbEndlosClick);
    connect(Button1, &QPushButton::clicked, this, &MediaDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &MediaDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &MediaDialog::Button3Click);
    connect(btClear, &QPushButton::clicked, this, &MediaDialog::btClearClick);
    connect(OKBtn, &QPushButton::clicked, this, &MediaDialog::OKBtnClick);
    connect(FLUP, &QPushButton::pressed, this, &MediaDialog::FLUPDown);
    connect(FLUP, &QPushButton::released, this, &MediaDialog::FLUPUp);
    connect(FLD, &QPushButton::pressed, this, &MediaDialog::FLDDown);
    connect(FLD, &QPushButton::released, this, &MediaDialog::FLDUp);
    connect(&tFLU, &QTimer::timeout, this, &MediaDialog::tFLUTimer);
    connect(&tFLD, &QTimer::timeout, this, &MediaDialog::tFLDTimer);

    // Centred on the screen; later showings keep the place the driver left it at.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MediaDialog::~MediaDialog() {
    if (fields_.setMmDialogShown)
        fields_.setMmDialogShown(false);
}

void MediaDialog::buildControls() {
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 505, 377);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setFont(listFont());
    DriveComboBox1->move(16, 16);
    DriveComboBox1->resize(169, DriveComboBox1->sizeHint().height());

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(208, 16, 297, 24);

    for (QListWidget** list : {&DirectoryListBox1, &FileListBox1}) {
        *list = new QListWidget(this);
        (*list)->setFont(listFont());
        (*list)->setSelectionMode(QAbstractItemView::SingleSelection);
        // One step of the scroll bar is one line of the list.
        (*list)->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        (*list)->setUniformItemSizes(true);
    }
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(16, 48, 353, 169);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(16, 224, 353, 153);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(416, 32, 89, 24);

    cbEndlos = new QCheckBox(QStringLiteral("cbEndlos"), this);
    cbEndlos->setObjectName(QStringLiteral("cbEndlos"));
    cbEndlos->setGeometry(384, 112, 97, 17);

    Button1 = makeButton(this, "Button1", QStringLiteral("Zurück"), {384, 136, 75, 25});
    Button2 = makeButton(this, "Button2", QStringLiteral("Öffnen"), {384, 168, 75, 25});
    FLUP = makeButton(this, "FLUP", QStringLiteral("FLUP"), {376, 224, 75, 57});
    FLD = makeButton(this, "FLD", QStringLiteral("FLD"), {376, 320, 75, 57});
    OKBtn = makeButton(this, "OKBtn", QStringLiteral("OK"), {516, 8, 75, 65});
    OKBtn->setDefault(true);
    btClear = makeButton(this, "btClear", QStringLiteral("btClear"), {517, 80, 75, 73});
    Button3 = makeButton(this, "Button3", QStringLiteral("Button3"), {512, 160, 75, 57});

    // Shows the list; it is no way to change it.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(528, 232, 185, 89);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setUndoRedoEnabled(false);

    for (QTimer* timer : {&tFLU, &tFLD}) {
        timer->setInterval(kScrollRepeatMs);
        timer->setParent(this);
    }
    tFLU.setObjectName(QStringLiteral("tFLU"));
    tFLD.setObjectName(QStringLiteral("tFLD"));
}

void MediaDialog::showFromMenu() {
    if (fields_.setMmDialogShown)
        fields_.setMmDialogShown(true);
    show();
    raise();
    activateWindow();
}

void MediaDialog::copyPlaylist() {
    Memo1->setPlainText(playlist_.lines().join(QLatin1Char('\n')));
}

void MediaDialog::showEvent(QShowEvent* event) {
    copyPlaylist();
    fillDrives();
    QDialog::showEvent(event);
}

void MediaDialog::hideEvent(QHideEvent* event) {
    // A button held while the dialog goes never sees its release.
    tFLU.stop();
    tFLD.stop();
    QDialog::hideEvent(event);
}

void MediaDialog::fillDrives() {
    const QString current = browser_.drive();
    const QSignalBlocker quiet(DriveComboBox1);
    DriveComboBox1->clear();
    DriveComboBox1->addItems(FolderBrowser::drives(FolderBrowser::mountedVolumes(), current));
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(current));
}

void MediaDialog::fillFolderAndFiles() {
    fillList(*DirectoryListBox1, browser_.subfolders());
    fillList(*FileListBox1, browser_.files());
}

void MediaDialog::DriveComboBox1Change() {
    const QString drive = DriveComboBox1->currentText();
    if (drive.isEmpty())
        return;
    browser_.setDrive(drive);
    DirectoryListBox1Change();
}

void MediaDialog::DirectoryListBox1Open(QListWidgetItem* item) {
    browser_.enter(item->text());
    DirectoryListBox1Change();
}

void MediaDialog::DirectoryListBox1Change() {
    fillFolderAndFiles();
    Label4->setText(QDir::toNativeSeparators(browser_.folder()));
    // Going up or into a folder may cross onto another volume: the drive list follows.
    const int driveIndex = DriveComboBox1->findText(browser_.drive());
    if (driveIndex < 0) {
        fillDrives();
    } else {
        const QSignalBlocker quiet(DriveComboBox1);
        DriveComboBox1->setCurrentIndex(driveIndex);
    }
    // The file list read anew counts as its change.
    FileListBox1Change();
}

void MediaDialog::FileListBox1Change() {
    const QString drive = browser_.drive();
    if (fields_.setMediaDrive)
        fields_.setMediaDrive(drive);
    Label1->setText(drive);
}

void MediaDialog::FileListBox1DblClick() {
    const QListWidgetItem* selected = FileListBox1->currentItem();
    if (selected == nullptr || !selected->isSelected())
        return;
    report(editor_.addFile(browser_.entryFor(selected->text())));
}

void MediaDialog::Button1Click() {
    browser_.up();
    DirectoryListBox1Change();
}

void MediaDialog::Button2Click() {
    Label4->setText(QDir::toNativeSeparators(browser_.folder()));
    QStringList names;
    for (int row = 0; row < FileListBox1->count(); ++row)
        names.append(FileListBox1->item(row)->text());
    report(editor_.addFolder(browser_.entriesFor(names)));
}

void MediaDialog::Button3Click() {
    editor_.pause();
}

void MediaDialog::btClearClick() {
    report(editor_.clear());
}

void MediaDialog::cbEndlosClick() {
    controller_.setLoopPlaylist(cbEndlos->isChecked());
}

void MediaDialog::OKBtnClick() {
    close();
}

void MediaDialog::FLUPDown() {
    tFLU.start();
}

void MediaDialog::FLUPUp() {
    tFLU.stop();
}

void MediaDialog::FLDDown() {
    tFLD.start();
}

void MediaDialog::FLDUp() {
    tFLD.stop();
}

void MediaDialog::tFLUTimer() {
    scrollFileList(-1);
}

void MediaDialog::tFLDTimer() {
    scrollFileList(1);
}

void MediaDialog::scrollFileList(int lines) {
    QScrollBar* bar = FileListBox1->verticalScrollBar();
    bar->setValue(bar->value() + lines * bar->singleStep());
}

void MediaDialog::report(const IoResult& result) {
    if (!result.ok)
        emit listWriteFailed(result.message);
}

} // namespace rovan
