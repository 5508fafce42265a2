/*
 * Builds the instrument's popup menu and reports what the driver picks in it as signals. Each
 * choice submenu and the port and baud-rate lists use an exclusive action group, and each item's
 * triggered signal is turned into the matching signal with its number, port name or rate. The
 * check functions set marks from what the window reports, without emitting anything. showDevices
 * rebuilds the device items after the built-in ports each time it is called, then re-marks the
 * port in use.
 */
#include "ui/instrument_menu.h"

#include "link/gpsd_address.h"
#include "serial/baud_rates.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace rovan {

namespace {

const QString kGpsdItem = QStringLiteral("gpsd");
constexpr int kBuiltInPorts = 8; // "Com1" ... "Com8"

// Port names are shown as menu captions, where "&" would mark a shortcut.
QString menuCaption(const QString& portName) {
    QString caption = portName;
    // Works on a copy; "A&B" becomes "A&&B", which the menu shows as "A&B".
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

InstrumentMenu::InstrumentMenu(QWidget& window) : QObject(&window) {
    menu_ = new QMenu(&window);
    versionItem_ = menu_->addAction(QStringLiteral("&Info"));
    // Choosing a check item toggles its check mark; the face reads the marks at its next
    // redraw.
    rotatingCompassItem_ = menu_->addAction(QStringLiteral("&Kompass"));
    rotatingCompassItem_->setCheckable(true);
    altitudeRingItem_ = menu_->addAction(QStringLiteral("&Höhenring"));
    altitudeRingItem_->setCheckable(true);
    // Of the three check items only the altitude ring starts checked.
    altitudeRingItem_->setChecked(true);
    nightModeMenu_ = addChoiceMenu(QStringLiteral("Nachtmodus"),
                                   {QStringLiteral("Automatisch"), QStringLiteral("Tag"),
                                    QStringLiteral("Nacht")},
                                   nightModeGroup_, &InstrumentMenu::nightModeChosen);
    mirrorMenu_ = addChoiceMenu(QStringLiteral("Spiegeln"),
                                {QStringLiteral("Aus"), QStringLiteral("Links-rechts"),
                                 QStringLiteral("Oben-unten")},
                                mirrorGroup_, &InstrumentMenu::mirrorChosen);
    journalItem_ = menu_->addAction(QStringLiteral("Fahrtenbuch"));
    logItem_ = menu_->addAction(QStringLiteral("Protokoll"));
    recordingItem_ = menu_->addAction(QStringLiteral("Aufzeichnen"));
    recordingItem_->setCheckable(true);
    buildPortMenu();
    quitItem_ = menu_->addAction(QStringLiteral("&Beenden"));
}

QMenu* InstrumentMenu::addChoiceMenu(const QString& title, const QStringList& captions,
                                     QActionGroup*& group, void (InstrumentMenu::*chosen)(int)) {
    QMenu* submenu = menu_->addMenu(title);
    // The group is parented to this object, so Qt deletes it with the menu object.
    group = new QActionGroup(this);
    group->setExclusive(true);
    for (int number = 0; number < captions.size(); ++number) {
        QAction* item = submenu->addAction(captions[number]);
        item->setCheckable(true);
        // Each choice submenu starts with item 0 marked until checkChoice sets the stored number.
        item->setChecked(number == 0);
        group->addAction(item);
        // The lambda keeps the item's place; picking "Nacht" emits nightModeChosen(2).
        connect(item, &QAction::triggered, this, [this, chosen, number] {
            emit(this->*chosen)(number);
        });
    }
    return submenu;
}

void InstrumentMenu::checkChoice(QActionGroup& group, int number) {
    const QList<QAction*> items = group.actions();
    // A number outside the items leaves the current mark as it is.
    if (number >= 0 && number < items.size())
        items[number]->setChecked(true);
}

void InstrumentMenu::buildPortMenu() {
    portMenu_ = menu_->addMenu(QStringLiteral("Comport"));
    portGroup_ = new QActionGroup(this);
    portGroup_->setExclusive(true);
    for (int n = 1; n <= kBuiltInPorts; ++n) {
        const QString name = QStringLiteral("Com%1").arg(n);
        addPortItem(name, name);
    }
    addPortItem(kGpsdItem, kGpsdItem);

    baudRateMenu_ = portMenu_->addMenu(QStringLiteral("Baudrate"));
    baudRateGroup_ = new QActionGroup(this);
    baudRateGroup_->setExclusive(true);
    for (const long rate : kBaudRates) {
        QAction* item = baudRateMenu_->addAction(QString::number(rate));
        // The rate is stored in the item so checkBaudRate can compare it.
        item->setData(static_cast<qlonglong>(rate));
        item->setCheckable(true);
        baudRateGroup_->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, rate] { emit baudRateChosen(static_cast<uint32_t>(rate)); });
    }
    // Emitted every time just before "Comport" opens, so the device list can be refreshed first.
    connect(portMenu_, &QMenu::aboutToShow, this, &InstrumentMenu::portMenuOpening);
}

QAction* InstrumentMenu::addPortItem(const QString& caption, const QString& portName) {
    QAction* item = portMenu_->addAction(caption);
    // The port name goes in the item's data, since the caption of a device may carry escaped "&".
    item->setData(portName);
    item->setCheckable(true);
    portGroup_->addAction(item);
    connect(item, &QAction::triggered, this, [this, portName] { emit portChosen(portName); });
    return item;
}

void InstrumentMenu::checkPort(const QString& portName) {
    // The link keeps "COM5" as "Com5", so it checks "Com5". Every gpsd address checks "gpsd".
    const QString name = gpsdAddress(portName) ? kGpsdItem : portName;
    QAction* match = nullptr;
    for (QAction* item : portGroup_->actions()) {
        // Only the first item with that name is taken, so a device listed under a built-in name
        // checks the built-in item.
        if (match == nullptr && item->data().toString() == name)
            match = item;
    }
    if (match != nullptr) {
        match->setChecked(true);
    } else if (QAction* checked = portGroup_->checkedAction()) {
        // An Exclusive group will not let its checked item be unchecked, so the policy is relaxed
        // for the uncheck and then restored.
        portGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        checked->setChecked(false);
        portGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
}

void InstrumentMenu::checkBaudRate(uint32_t rate) {
    for (QAction* item : baudRateGroup_->actions())
        item->setChecked(item->data().toLongLong() == rate);
}

void InstrumentMenu::showDevices(const QStringList& devices, const QString& portInUse) {
    // The previous device items and their separator are removed and deleted before the new list is
    // built.
    for (QAction* item : std::as_const(deviceItems_)) {
        portMenu_->removeAction(item);
        delete item;
    }
    deviceItems_.clear();
    if (!devices.isEmpty())
        deviceItems_.append(portMenu_->addSeparator());
    for (const QString& device : devices)
        deviceItems_.append(addPortItem(menuCaption(device), device));
    // Re-marking is needed because the removed items may have held the check.
    checkPort(portInUse);
}

} // namespace rovan
