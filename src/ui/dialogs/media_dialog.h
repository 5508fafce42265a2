#pragma once

#include "media/folder_browser.h"
#include "media/playlist_editor.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

class QCheckBox;
class QComboBox;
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
    // Whether the dialog has been shown from the menu: set by showFromMenu(), cleared when
    // the dialog is destroyed.
    std::function<void(bool)> setShownFromMenu;
};

// The multimedia dialog "Multimedia": the driver builds the playlist by touch. Browse drives
// (mounted volumes), folders and files in large print, add one file (double click) or a
// whole folder ("Öffnen"), go one folder up ("Zurück"), scroll the file list by holding
// "FLUP" or "FLD", switch the loop ("cbEndlos"), pause ("Button3"), clear the list
// ("btClear"). A read-only copy of the playlist shows what is in it.
//
// Created hidden at start-up, after the main window has loaded the settings (it reads
// loopPlaylist and lastMediaFile from the controller), and kept until the program ends;
// shown without being modal, hidden by "OK" or the close box, and shown again with the
// browser where it was left.
//
// The copy follows the playlist through copyPlaylist(), which the main window's change
// handler of the playlist calls once the dialog has been shown from the menu.
class MediaDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kScrollRepeatMs = 250;

    // The loop check box from the controller's loopPlaylist; the browser in the folder of its
    // lastMediaFile (else the user's music folder, else home); the drive label shows
    // mediaDrive, the folder label the folder. Nothing is written while the lists are filled.
    MediaDialog(LineList& playlist, MediaPlayer& player, PlaylistController& controller,
                MediaDialogFields fields, QWidget* parent = nullptr);
    // Clears the shown-from-menu flag.
    ~MediaDialog() override;

    MediaDialog(const MediaDialog&) = delete;
    MediaDialog& operator=(const MediaDialog&) = delete;

    // The touch menu's "Multimedia": sets the shown-from-menu flag, then shows the dialog
    // (raised and active when it is already on screen).
    void showFromMenu();
    // The playlist's copy := the playlist's lines.
    void copyPlaylist();

    const FolderBrowser& browser() const { return browser_; }

signals:
    // "liste.txt" could not be rewritten after a change made here (German text).
    void listWriteFailed(const QString& message);

public slots:
    // A drive picked from the drive list, even the one in use: its top folder.
    void driveChosen();
    // The folder changed (into a folder, up, another drive): lists, labels and drive list
    // follow it.
    void folderChanged();
    // A file picked, or the file list read anew: mediaDrive := the drive in use.
    void fileListChanged();
    // A double click on the file list: the picked file onto the playlist.
    void addChosenFile();
    // "Zurück": one folder up.
    void folderUp();
    // "Öffnen": the folder's files onto the playlist.
    void addFolder();
    // "Button3": pauses the player.
    void pause();
    // "btClear": empties the playlist.
    void clearPlaylist();
    // "cbEndlos": the loop setting.
    void loopToggled();
    // "OK": hides the dialog.
    void closeDialog();
    // Pressing "FLUP" or "FLD" (mouse, touch, Space) starts its repeat, releasing stops it.
    void startScrollingUp();
    void stopScrollingUp();
    void startScrollingDown();
    void stopScrollingDown();
    // One repeat: the file list one line up or down; the selection stays.
    void scrollFilesUp();
    void scrollFilesDown();

protected:
    // Every showing: the playlist copied; the drive list is read again (a stick may have
    // come).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void fillDrives();
    void fillFolderAndFiles();
    void openFolder(QListWidgetItem* item);
    void scrollFileList(int lines);
    void report(const IoResult& result);

    LineList& playlist_;
    PlaylistController& controller_;
    PlaylistEditor editor_;
    MediaDialogFields fields_;
    FolderBrowser browser_;

    QComboBox* driveBox_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QLabel* driveLabel_ = nullptr;
    QCheckBox* loopBox_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* scrollUpButton_ = nullptr;
    QPushButton* scrollDownButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPlainTextEdit* playlistCopy_ = nullptr;
    QTimer scrollUpTimer_;
    QTimer scrollDownTimer_;
};

} // namespace rovan
