#include "core/kcplayersettings.h"

#include "common/kcsystemfunctions.h"

#include <QDir>
#include <QFileInfo>

namespace
{

constexpr int saveDelayMs = 1000;
// Silent writes (the playback position) alone: written this long after the
// last one, so that playing music never rewrites the file.
constexpr int silentSaveDelayMs = 10000;
// Settings are a few kilobytes; a file larger than this is not read (it
// would be deciphered whole in memory) and counts as damaged.
constexpr qint64 maxSettingsFileSize = qint64(16) << 20;

QString dataFolderName()
{
    return QStringLiteral(".Kestrella");
}

const QString &settingsFilePath()
{
    static const QString path = QDir::homePath() + "/" + dataFolderName() + "/global.data";
    return path;
}

} // namespace

namespace
{

// "global.data.damaged", or the first of ".damaged.1", ".damaged.2", ... that
// is free: an earlier damaged copy may hold the only trace of the user's
// settings and is never replaced.
QString freeDamagedPath(const QString &path)
{
    QString candidate = path + ".damaged";
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = path + ".damaged." + QString::number(n);
    return candidate;
}

} // namespace

KcPlayerSettings *KcPlayerSettings::self = nullptr;

KcPlayerSettings *KcPlayerSettings::instance(QObject *parent)
{
    if (!self)
        self = new KcPlayerSettings(parent);
    return self;
}

// The settings hold the proxy password: the owner's eyes only.
KcPlayerSettings::KcPlayerSettings(QObject *parent)
    : KcXmlSerializer(QStringLiteral("KestrellaSettings"), parent),
      writer(settingsFilePath(), QFile::ReadOwner | QFile::WriteOwner)
{
    makePrivateFolder(QDir::home().filePath(dataFolderName()));

    const QString &path = settingsFilePath();
    const QFileInfo file(path);
    if (file.isFile() && (file.size() > maxSettingsFileSize || !loadFromFile(path, true))) {
        const QString damagedPath = freeDamagedPath(path);
        QString message =
            "KcPlayerSettings: settings file " + path + " cannot be read; starting with default settings";
        if (QFile::rename(path, damagedPath))
            message += ", the damaged file is kept as " + damagedPath;
        qWarning().noquote() << message;
    }

    // A coarse timer may fire up to 5 % early: before the delay has passed.
    saveTimer.setTimerType(Qt::PreciseTimer);
    connect(&saveTimer, &QTimer::timeout, this, &KcPlayerSettings::saveInBackground);
}

KcPlayerSettings::~KcPlayerSettings()
{
    saveAll();
    if (self == this)
        self = nullptr;
}

void KcPlayerSettings::beginChanges()
{
    if (batch++ == 0)
        pending = 0;
}

void KcPlayerSettings::commitChanges()
{
    if (batch == 0 || --batch > 0)
        return;
    scheduleSave();
    if (!silent)
        Q_EMIT settingsChanged(pending);
}

bool KcPlayerSettings::saveAll()
{
    writer.post(encoded());
    return writer.flush();
}

void KcPlayerSettings::saveInBackground()
{
    writer.post(encoded());
}

QByteArray KcPlayerSettings::encoded()
{
    saveTimer.stop();
    changeDue = false;
    QByteArray bytes;
    save(bytes, true);
    return bytes;
}

QString KcPlayerSettings::effectKey(const char *prefix, int effect)
{
    return QLatin1String(prefix) + QString::number(effect);
}

QVariant KcPlayerSettings::read(const char *groupName, const QString &key, const QVariant &defaultValue)
{
    setGroup(QLatin1String(groupName));
    return value(key, defaultValue);
}

void KcPlayerSettings::write(const char *groupName, const QString &key, const QVariant &value, int part)
{
    setGroup(QLatin1String(groupName));
    // An unchanged value has nothing to store (windows report the geometry
    // they already had, say, while music plays); it is still announced.
    const bool changed = this->value(key) != value;
    if (silent && batch == 0 && !changed)
        return;
    setValue(key, value);
    if (batch > 0) {
        pending |= part;
        return;
    }
    if (changed)
        scheduleSave();
    if (!silent)
        Q_EMIT settingsChanged(part);
}

void KcPlayerSettings::scheduleSave()
{
    // A silent write (the playback position, many times a second) must not
    // keep pushing back a save that a real change made due.
    if (!silent) {
        changeDue = true;
        saveTimer.start(saveDelayMs);
    } else if (!changeDue) {
        saveTimer.start(silentSaveDelayMs);
    }
}
