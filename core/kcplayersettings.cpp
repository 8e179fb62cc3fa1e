#include "core/kcplayersettings.h"

#include "common/kcsystemfunctions.h"
#include "core/kccorelog.h"
#include "core/kcfailurenotices.h"
#include "core/kcsettingscheck.h"

#include <QDir>
#include <QFileInfo>

namespace
{

constexpr int saveDelayMs = 1000;
// A save that failed (a full disk) is tried again this long after.
constexpr int retryDelayMs = 2000;
// Silent writes (the playback position) alone: written this long after the
// last one, so that playing music never rewrites the file.
constexpr int silentSaveDelayMs = 10000;
// Settings are a few kilobytes; a file larger than this is not read (it
// would be deciphered whole in memory) and counts as damaged.
constexpr qint64 maxSettingsFileSize = qint64(16) << 20;

const QString settingsRoot = QStringLiteral("KestrellaSettings");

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

enum class DamagedFile { Move, Copy };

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

// Sets the settings file aside, moved or (when the rest of it is still
// used) copied; the sentence for the user that tells where, or why not.
QString keepDamaged(const QString &path, DamagedFile how)
{
    // A value refused before it was ever saved has no file to keep.
    if (!QFileInfo::exists(path))
        return QString();
    const QString damagedPath = freeDamagedPath(path);
    QFile file(path);
    if (how == DamagedFile::Move ? file.rename(damagedPath) : file.copy(damagedPath))
        return KcPlayerSettings::tr("The old file is kept as \"%1\".")
            .arg(QDir::toNativeSeparators(damagedPath));
    return KcPlayerSettings::tr("The old file cannot be kept: %1.").arg(file.errorString());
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
    : KcXmlSerializer(settingsRoot, parent), notices(KcFailureNotices::instance()),
      writer(settingsFilePath(), QFile::ReadOwner | QFile::WriteOwner,
             [this](bool written, const QString &failure) { onWritten(written, failure); })
{
    makePrivateFolder(QDir::home().filePath(dataFolderName()));
    readSettingsFile();

    // A coarse timer may fire up to 5 % early: before the delay has passed.
    saveTimer.setTimerType(Qt::PreciseTimer);
    connect(&saveTimer, &QTimer::timeout, this, &KcPlayerSettings::saveInBackground);
}

void KcPlayerSettings::readSettingsFile()
{
    const QString &path = settingsFilePath();
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return;
    QString damage;
    if (file.size() > maxSettingsFileSize)
        damage = tr("it is larger than %1 MB").arg(maxSettingsFileSize >> 20);
    else if (!file.open(QIODevice::ReadOnly))
        damage = file.errorString();
    else if (!load(file.readAll(), true))
        damage = tr("it cannot be deciphered or is no settings document");
    else if (const QString rootElementName = QString::fromUtf8(rootElement().name());
             rootElementName != settingsRoot)
        damage = tr("its root element is \"%1\", not \"%2\"").arg(rootElementName, settingsRoot);
    file.close();
    if (!damage.isEmpty()) {
        clear();
        tellReset(tr("The settings file \"%1\" cannot be read (%2); the player starts with default settings.")
                      .arg(QDir::toNativeSeparators(path), damage),
                  keepDamaged(path, DamagedFile::Move));
        return;
    }
    const QStringList reset = KcSettingsCheck::run(*this);
    if (!reset.isEmpty())
        tellReset(tr("These settings in \"%1\" cannot be read and are back to their defaults: %2.")
                      .arg(QDir::toNativeSeparators(path), reset.join(QStringLiteral(", "))),
                  keptCopy());
}

void KcPlayerSettings::reportUnreadable(const QString &what, const QString &why, const QVariant &usable)
{
    const QString groupName = what.section(QLatin1Char('/'), 0, 0);
    const QString key = what.section(QLatin1Char('/'), 1);
    const QByteArray keyName = key.toUtf8();
    pugi::xml_node values = rootElement().child(groupName.toUtf8().constData());
    // Told once: what the reader uses takes the value's place in the file as
    // well, so that the next start neither tells it again nor keeps another
    // copy.
    if (!values.child(keyName.constData()))
        return;
    tellReset(tr("The stored \"%1\" cannot be used (%2).").arg(what, why), keptCopy());
    if (usable.isValid()) {
        setGroup(groupName);
        setValue(key, usable);
    } else {
        values.remove_child(keyName.constData());
    }
    changeDue = true;
    saveTimer.start(saveDelayMs);
}

QString KcPlayerSettings::keptCopy()
{
    if (copySentence.isEmpty())
        copySentence = keepDamaged(settingsFilePath(), DamagedFile::Copy);
    return copySentence;
}

void KcPlayerSettings::tellReset(const QString &text, const QString &kept)
{
    const QString told = kept.isEmpty() ? text : text + QLatin1Char(' ') + kept;
    // The notice of saves that fail stands until one succeeds; a reset
    // meanwhile is only logged.
    if (saveFailing) {
        qCWarning(lcCore).noquote() << QStringLiteral("KcPlayerSettings::tellReset: ") + told;
        return;
    }
    // A reset happens once: told, it is over, and a failed save after it
    // is told as well.
    notices->report(KcFailureNotices::Kind::Settings, told);
    notices->resolved(KcFailureNotices::Kind::Settings);
}

void KcPlayerSettings::onWritten(bool written, const QString &failure)
{
    saveFailing = !written;
    if (written) {
        notices->recovered(KcFailureNotices::Kind::Settings);
        return;
    }
    notices->report(KcFailureNotices::Kind::Settings,
                    tr("The settings cannot be saved to \"%1\": %2. Your changes are kept while the player "
                       "runs and saved as soon as the file can be written.")
                        .arg(QDir::toNativeSeparators(settingsFilePath()), failure));
    retries.post([this] { retrySave(); });
}

void KcPlayerSettings::retrySave()
{
    // Silent writes, which wait ten seconds, do not push the retry back.
    changeDue = true;
    if (!saveTimer.isActive())
        saveTimer.start(retryDelayMs);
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
