#ifndef KCSETTINGSOBJECT_H
#define KCSETTINGSOBJECT_H

#include <QObject>

// Base of the long-lived objects that follow the player settings. Every
// change the settings store announces reaches applySettings() with the
// changed KeSettingsPart bits, synchronously on the GUI thread.
//
// While `applying` is true the object hears no announcement: it is set
// during applySettings() and by subclasses around their own settings
// writes, so that an object does not re-read what it just wrote.
class KcSettingsObject : public QObject
{
    Q_OBJECT

public:
    // Creates the settings store if needed and connects to it.
    explicit KcSettingsObject(QObject *parent = nullptr);

protected Q_SLOTS:
    void onApplySettings(int parts);

protected:
    // Re-reads the settings groups whose bits are set in parts.
    virtual void applySettings(int parts) = 0;

    bool applying = false;
};

#endif // KCSETTINGSOBJECT_H
