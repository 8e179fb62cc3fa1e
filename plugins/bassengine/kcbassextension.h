#ifndef KCBASSEXTENSION_H
#define KCBASSEXTENSION_H

#include "sdk/kcpluginidentity.h"
#include "sdk/kisoundengineextension.h"

#include <QObject>

// The interface id under which qt_metacast answers the extension interface.
#ifndef KiSoundEngineExtension_iid
#define KiSoundEngineExtension_iid "KiSoundEngineExtension"
Q_DECLARE_INTERFACE(KiSoundEngineExtension, KiSoundEngineExtension_iid)
#endif

// One add-on library of our audio library, shown to the player as a
// sound-engine extension (kind 16). load() puts the add-on into the library
// and takes its name, formats and version from it; the object exists only
// while the add-on is loaded (KcBassExtensionLoader sees to that).
// GUI thread only.
class KcBassExtension : public QObject, public KiSoundEngineExtension
{
    Q_OBJECT
    Q_INTERFACES(KiSoundEngineExtension)
public:
    explicit KcBassExtension(QObject *parent = nullptr);
    ~KcBassExtension() override;

    KC_PLUGIN_IDENTITY(m_info)

    const QList<QPair<QString, QString>> &supportedFormats() const override;

    // False without a library call when path names no existing file; false
    // when the library refuses the add-on (a debug line for an unopenable
    // file and for an add-on of another version).
    bool load(const QString &path);
    // True when nothing is loaded or the library let the add-on go; false
    // with the add-on still held otherwise.
    bool unload();

    // The MD5 of the path's UTF-8 bytes read as a uuid with little-endian
    // first three fields: the same path always gives the same id.
    static QUuid uuidFromPath(const QString &path);
    // A version word as four lower-case hex numbers, most significant first.
    static QString versionText(quint32 word);

private:
    KcPluginInfo m_info;
    QList<QPair<QString, QString>> m_formats;
    quint32 m_plugin = 0;
};

#endif // KCBASSEXTENSION_H
