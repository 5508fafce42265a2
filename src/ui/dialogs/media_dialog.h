#pragma once

#include "media/folder_browser.h"
#include "media/playlist_editor.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace rovan {

class LineList;
class MediaPlayer;
class PlaylistController;

// The main window's fields that the multimedia dialog reads and writes. The main window
// owns them; each is optional.
struct MediaDialogFields {
    // mediaDrive: the drive the dialog shows and, when a file is picked, sets to the drive
    // in use (the main window stores it as "Last" when no media file is left).
    std::function<QString()> mediaDrive;
    std::function<void(const QString&)> setMediaDrive;
    // mmDialogShown: set by showFromMenu(), cleared when the dialog is destroyed.
    std::function<void(bool)> setMmDialogShown;
};

// The multimedia dialog "Multimedia": the driver builds the playlist by touch. Browse drives
// (mounted volumes), folders and files in large print, add one file (double click) or a
// whole folder ("Öffnen"), go one folder up ("Zurück"), scroll the file list by holding
// "FLUP" or "FLD", switch the loop ("cbEndlos"), pause ("Button3"), clear the list
// ("btClear"). Memo1 shows a copy of the playlist.
//
// Created hidden at start-up, after the main window has loaded the settings (it reads
// loopPlaylist and lastMediaFile from the controller), and kept until the program ends;
// shown without being modal, hidden by "OK" or the close box, and shown again with the
// browser where it was left.
//
// Memo1 follows the playlist through copyPlaylist(), which the main window's change handler
// of the playlist calls while mmDialogShown is set.
//
// Controls carry their design names as object names ("DriveComboBox1", "DirectoryListBox1",
// "FileListBox1", "Label1", "Label4", "cbEndlos", "Button1", "Button2", "Button3", "FLUP",
// "FLD", "OKBtn", "btClear", "Memo1", "Bevel1", "tFLU", "tFLD").
class MediaDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kScrollRepeatMs = 250;

    // FormCreate: the loop check box from the controller's loopPlaylist; the browser in the
    // folder of its lastMediaFile (else the user's music folder, else home); Label1 shows
    // mediaDrive, Label4 the folder. Nothing is written while the lists are filled.
    MediaDialog(LineList& playlist, MediaPlayer& player, PlaylistController& controller,
           MediaDialogFields fields, QWidget* parent = nullptr);
    // FormDestroy: mmDialogShown := false.
    ~MediaDialog() override;

    MediaDialog(const MediaDialog&) = delete;
    MediaDialog& operator=(const MediaDialog&) = delete;

    // The touch menu's "Multimedia": mmDialogShown := true, then show the dialog (raised and
    // active when it is already on screen).
    void showFromMenu();
    // Memo1 := the playlist's lines.
    void copyPlaylist();

    const FolderBrowser& browser() const { return browser_; }

signals:
    // "liste.txt" could not be rewritten after a change made here (German text).
    void listWriteFailed(const QString& message);

public slots:
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void FileListBox1Change();
    void FileListBox1DblClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void btClearClick();
    void cbEndlosClick();
    void OKBtnClick();
    // Pressing (mouse, touch, Space) switches the button's repeat timer on, releasing off.
    void FLUPDown();
    void FLUPUp();
    void FLDDown();
    void FLDUp();
    // One line up or down per tick; the selection stays.
    void tFLUTimer();
    void tFLDTimer();

protected:
    // FormShow: Memo1 := the playlist; the drive list is read again (a stick may have come).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void fillDrives();
    void fillFolderAndFiles();
    void DirectoryListBox1Open(QListWidgetItem* item);
    void scrollFileList(int lines);
    void report(const IoResult& result);

    LineList& playlist_;
    PlaylistController& controller_;
    PlaylistEditor editor_;
    MediaDialogFields fields_;
    FolderBrowser browser_;

    QFrame* Bevel1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cbEndlos = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* FLUP = nullptr;
    QPushButton* FLD = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* btClear = nullptr;
    QPushButton* Button3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer tFLU;
    QTimer tFLD;
};

} // namespace rovan
