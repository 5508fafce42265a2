#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace rovan {

// The instrument's popup menu, opened by the right button on the face:
//   "&Info", "&Kompass" and "&Höhenring" (check items the face reads at its next redraw),
//   the submenus "Nachtmodus" ("Automatisch", "Tag", "Nacht") and "Spiegeln" ("Aus",
//   "Links-rechts", "Oben-unten"), each with one check mark, "Fahrtenbuch", "Protokoll", "Aufzeichnen" (check item), "Comport" with "Com1" ... "Com8", "gpsd", the
//   submenu "Baudrate" and the serial devices present, and "&Beenden".
// It shows what the window tells it and reports the driver's choices; the window acts on them.
class InstrumentMenu : public QObject {
    Q_OBJECT

public:
    // The menu is a child of `window`.
    explicit InstrumentMenu(QWidget& window);

    QMenu& menu() { return *menu_; }
    QMenu& portMenu() { return *portMenu_; }
    QMenu& baudRateMenu() { return *baudRateMenu_; }
    QAction& versionItem() { return *versionItem_; }
    QAction& rotatingCompassItem() { return *rotatingCompassItem_; }
    QAction& altitudeRingItem() { return *altitudeRingItem_; }
    QAction& journalItem() { return *journalItem_; }
    QAction& logItem() { return *logItem_; }
    QAction& recordingItem() { return *recordingItem_; }
    // Disabled by the about box while it is on screen.
    QAction& quitItem() { return *quitItem_; }
    QMenu& nightModeMenu() { return *nightModeMenu_; }
    QMenu& mirrorMenu() { return *mirrorMenu_; }

    // The check mark of a choice: its number as stored ("Nacht", "Spiegel").
    void checkNightMode(int mode) { checkChoice(*nightModeGroup_, mode); }
    void checkMirror(int mode) { checkChoice(*mirrorGroup_, mode); }

    // The check mark of the port in use: its item, "gpsd" for every gpsd address, none for
    // a port without an item.
    void checkPort(const QString& portName);
    void checkBaudRate(uint32_t rate);
    // The device items after the built-in ports, for the devices present now.
    void showDevices(const QStringList& devices, const QString& portInUse);

signals:
    // A port item or a device item: its port name.
    void portChosen(const QString& portName);
    void baudRateChosen(uint32_t rate);
    // "Comport" is about to open: time to look for devices.
    void portMenuOpening();
    // "Automatisch" 0, "Tag" 1, "Nacht" 2.
    void nightModeChosen(int mode);
    // "Aus" 0, "Links-rechts" 1, "Oben-unten" 2.
    void mirrorChosen(int mode);

private:
    // A submenu of exclusive check items whose numbers are their places; `chosen` receives
    // the number of the item the driver picks.
    QMenu* addChoiceMenu(const QString& title, const QStringList& captions,
                         QActionGroup*& group, void (InstrumentMenu::*chosen)(int));
    static void checkChoice(QActionGroup& group, int number);
    void buildPortMenu();
    QAction* addPortItem(const QString& caption, const QString& portName);

    QMenu* menu_ = nullptr;
    QMenu* portMenu_ = nullptr;
    QActionGroup* portGroup_ = nullptr;
    QList<QAction*> deviceItems_; // and the separator before them
    QMenu* baudRateMenu_ = nullptr;
    QActionGroup* baudRateGroup_ = nullptr;
    QAction* versionItem_ = nullptr;
    QAction* rotatingCompassItem_ = nullptr;
    QAction* altitudeRingItem_ = nullptr;
    QAction* journalItem_ = nullptr;
    QAction* logItem_ = nullptr;
    QAction* recordingItem_ = nullptr;
    QAction* quitItem_ = nullptr;
    QMenu* nightModeMenu_ = nullptr;
    QActionGroup* nightModeGroup_ = nullptr;
    QMenu* mirrorMenu_ = nullptr;
    QActionGroup* mirrorGroup_ = nullptr;
};

} // namespace rovan
