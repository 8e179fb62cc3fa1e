/*
 * Keeps the equalizer presets by name, sends the current one's band values to the sound engine and
 * stores presets and current name in the player settings. An edit changes a preset in memory,
 * signals the lists that show it where needed, and ends in storePresets() or storeCurrentName().
 * The flag "applying" is set while settings are written or read back, so that one does not set off
 * the other. Changing a band of a named current preset goes into "Custom" instead, which is made
 * whenever it is needed. The map owns its presets, so a pointer from findPreset() ends with a
 * removal or a reload.
 */
#include "core/kcequalizermanager.h"

#include "common/kimodalboxes.h"
#include "core/kccorelog.h"
#include "core/kcequalizerpreset.h"
#include "core/kcplayersettings.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the unnamed
// one below.
static void initEqualizerResources()
{
    Q_INIT_RESOURCE(equalizer);
}

namespace
{
// Each name is also the name of a resource file, ":/Eq/<name>.eq", and the preset takes its name
// back from that file, so a name here must have no dot.
const char *const BuiltInPresets[] = {
    "Air",       "Alt",      "Bass",        "Bass & Treble", "Brittle",     "Chamber",     "Classic V",
    "Classical", "Clear",    "Clear 2",     "Club",          "Dance",       "Dance 2",     "Dark",
    "Death",     "Disco",    "Drum'n'Bass", "Drums",         "Flat",        "Heavy Metal", "Home Theater",
    "Jazz",      "Latin",    "Live",        "Loudness",      "Metal",       "New Age",     "Party",
    "Pop",       "Pop 2",    "Pop 3",       "Pop 4",         "Premaster",   "Presence",    "Punch & Sparkle",
    "Reggae",    "Rock",     "Rock 2",      "Rock 3",        "Rock 4",      "Rock 5",      "Rock 6",
    "Shimmer",   "Soft",     "Soft Bass",   "Soft Heavy",    "Soft Maniac", "Soft Rock",   "Strings",
    "Techno",    "Techno 2", "Techno 3",    "Vocal"};

// Two hexadecimal digits for each band.
constexpr int ImportValueLength = KcEqualizerPreset::BandCount * 2;
// A presets file is a few kilobytes; a larger one is no presets file.
constexpr qint64 MaxImportSize = 1024 * 1024;

KcEqualizerManager *self = nullptr;
} // namespace

const QString KcEqualizerManager::customName = QStringLiteral("Custom");

// The parent counts only in the call that creates the manager. The destructor clears the pointer,
// so a later call makes a new one.
KcEqualizerManager *KcEqualizerManager::instance(QObject *parent)
{
    if (!self)
        self = new KcEqualizerManager(parent);
    return self;
}

KcEqualizerManager::KcEqualizerManager(QObject *parent) : KcSettingsObject(parent)
{
    initEqualizerResources();
}

KcEqualizerManager::~KcEqualizerManager()
{
    clearPresets();
    if (self == this)
        self = nullptr;
}

void KcEqualizerManager::setNameInput(const NameInput &input)
{
    nameInput = input;
}

QList<QString> KcEqualizerManager::presetNames() const
{
    return presets.keys();
}

// Answers a flat curve of zeros while the current name has no preset, so callers get a full set of
// bands either way.
QList<int> KcEqualizerManager::activePresetValues() const
{
    const KcEqualizerPreset *preset = findPreset(currentName);
    return preset ? preset->values() : QList<int>(KcEqualizerPreset::BandCount, 0);
}

KcEqualizerPreset *KcEqualizerManager::findPreset(const QString &name) const
{
    return presets.value(name, nullptr);
}

// May insert, signal and store. The map holds pointers, so presets the caller has already looked
// up do not move when one is inserted.
KcEqualizerPreset *KcEqualizerManager::customPreset()
{
    if (KcEqualizerPreset *preset = findPreset(customName))
        return preset;
    auto *preset = new KcEqualizerPreset;
    preset->name = customName;
    presets.insert(customName, preset);
    Q_EMIT presetsListChanged(presetNames());
    storePresets();
    return preset;
}

// The stored text joins the presets with "|", so a name holding one would be split at the next
// load. "Custom" is kept for customPreset().
bool KcEqualizerManager::isStorableName(const QString &name)
{
    return !name.isEmpty() && name != customName && !name.contains(QLatin1Char(',')) &&
           !name.contains(QLatin1Char('|'));
}

// True means that a preset of this name now exists, not that it is new. An existing one keeps its
// values until the caller sets them, which is how saving and importing replace a preset.
bool KcEqualizerManager::addPreset(const QString &name)
{
    if (!isStorableName(name))
        return false;
    if (presets.contains(name))
        return true;
    auto *preset = new KcEqualizerPreset;
    preset->name = name;
    presets.insert(name, preset);
    Q_EMIT presetsListChanged(presetNames());
    storePresets();
    return true;
}

void KcEqualizerManager::renamePreset(const QString &oldName, const QString &newName)
{
    if (oldName == newName || oldName == customName || !isStorableName(newName))
        return;
    KcEqualizerPreset *preset = findPreset(oldName);
    if (!preset)
        return;
    preset->name = newName;
    presets.remove(oldName);
    // A preset that already has the new name is replaced; without one, take() gives null and the
    // delete does nothing.
    delete presets.take(newName);
    presets.insert(newName, preset);
    // The current name follows the rename before the signals go out, so that a listener asking for
    // the active values finds the preset.
    const bool wasCurrent = currentName == oldName;
    if (wasCurrent)
        currentName = newName;
    // Every list of the names (the equalizer window's too) shows the new
    // one; the current preset is told again, so that a list that keeps its
    // choice by place finds it by name, wherever the rename moved it.
    Q_EMIT presetsListChanged(presetNames());
    Q_EMIT signalCurrentChanged(currentName);
    if (applying)
        return;
    // Both settings are written under one hold of the flag, the presets first, so that the stored
    // current name refers to a preset already stored.
    applying = true;
    KcPlayerSettings::instance()->setPresets(presetsToString());
    if (wasCurrent)
        KcPlayerSettings::instance()->setCurrentPreset(currentName);
    applying = false;
}

void KcEqualizerManager::removePreset(const QString &name)
{
    if (name.isEmpty() || name == customName)
        return;
    // Switches to "Custom" while the preset still exists, so that the current name does not point
    // to a deleted one and the engine gets new values.
    if (name == currentName)
        setActivePreset(customName);
    KcEqualizerPreset *preset = presets.take(name);
    if (!preset)
        return;
    delete preset;
    Q_EMIT presetsListChanged(presetNames());
    storePresets();
}

void KcEqualizerManager::setPresetValue(int index, int value, const QString &presetName)
{
    if (index < 0 || index >= KcEqualizerPreset::BandCount)
        return;
    // A preset that is not current is only changed and stored; the engine hears nothing of it.
    if (presetName != currentName) {
        KcEqualizerPreset *preset = findPreset(presetName);
        if (!preset)
            return;
        preset->setValue(index, value);
    } else if (presetName == customName) {
        KcEqualizerPreset *custom = customPreset();
        custom->setValue(index, value);
        applyPreset(custom);
    } else {
        KcEqualizerPreset *preset = findPreset(presetName);
        if (!preset)
            return;
        // With "Rock" current, setting band 2 to 40 leaves "Rock" as it is: "Custom" takes all its
        // values, then 40 in band 2, and becomes the current preset. What "Custom" held before is
        // lost.
        KcEqualizerPreset *custom = customPreset();
        custom->copyValuesFrom(preset);
        custom->setValue(index, value);
        setActivePreset(customName);
    }
    storePresets();
}

void KcEqualizerManager::setPeakValue(int index, int value)
{
    setPresetValue(index, value, currentName);
}

void KcEqualizerManager::setActivePreset(QString name)
{
    // Returns without sending values to the engine. Code that changes the values of the current
    // preset must therefore call applyPreset() itself.
    if (name == currentName)
        return;
    KcEqualizerPreset *preset = findPreset(name);
    // An unknown name falls back to "Custom", and that name, not the one asked for, is kept and
    // stored.
    if (!preset) {
        preset = customPreset();
        name = customName;
    }
    currentName = name;
    applyPreset(preset);
    storeCurrentName();
}

// Signals the current name, not the preset's, so callers set currentName first. The signal goes
// out even without an engine; false only means that no values were sent.
bool KcEqualizerManager::applyPreset(KcEqualizerPreset *preset)
{
    Q_EMIT signalCurrentChanged(currentName);
    KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine();
    if (!engine || !preset)
        return false;
    engine->setEqualizer(preset->values());
    return true;
}

void KcEqualizerManager::slotReset()
{
    KcEqualizerPreset *custom = customPreset();
    custom->reset();
    // setActivePreset() does nothing when "Custom" is already current, so the cleared values are
    // then sent directly.
    if (currentName == customName)
        applyPreset(custom);
    else
        setActivePreset(customName);
    storePresets();
}

void KcEqualizerManager::slotSaveCurrentPreset()
{
    const KcEqualizerPreset *current = findPreset(currentName);
    if (!current || !nameInput)
        return;
    const QString name =
        nameInput(tr("Saving preset"), tr("Input name for current preset:"), tr("New preset"));
    if (name.isEmpty())
        return;
    // Checked here to tell the user why; addPreset() would refuse such a name without a word.
    if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('|'))) {
        KiModalBoxes::current()->warning(nullptr, tr("Saving preset"),
                                         tr("A preset name cannot contain \",\" or \"|\"."));
        return;
    }
    if (!addPreset(name))
        return;
    // addPreset() stored a new preset before it had these values, so the list is stored again
    // after the copy.
    findPreset(name)->copyValuesFrom(current);
    storePresets();
}

// A preset that fails to load is skipped and the rest still load.
void KcEqualizerManager::loadDefaults()
{
    for (const char *name : BuiltInPresets)
        loadPresetFile(QStringLiteral(":/Eq/%1.eq").arg(QLatin1String(name)));
}

// Reads one whole number of decibels per line, blank lines skipped. All lines are checked before a
// preset is made, so a bad file changes nothing.
bool KcEqualizerManager::loadPresetFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<int> decibels;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int value = line.toInt(&ok);
        // Values up to 20 dB either way are accepted but held to 15, the ends of the preset's
        // scale; anything beyond refuses the file.
        if (!ok || value < -20 || value > 20)
            return false;
        decibels << qBound(-15, value, 15);
    }
    if (decibels.size() != KcEqualizerPreset::BandCount)
        return false;
    // baseName() stops at the first dot: "My.Rock.eq" gives a preset named "My".
    const QString name = QFileInfo(fileName).baseName();
    if (!addPreset(name))
        return false;
    KcEqualizerPreset *preset = findPreset(name);
    // Turns -15..15 dB into -100..100, cutting off the fraction: 6 dB gives 40, 7 dB gives 46
    // (from 46.67), and 20 dB, held to 15, gives 100.
    for (int band = 0; band < KcEqualizerPreset::BandCount; ++band)
        preset->setValue(band, int(decibels.at(band) * 100.0 / 15.0));
    storePresets();
    return true;
}

// Reads lines of the form name=digits. Lines that do not fit, or whose name addPreset() refuses,
// are skipped; the answer is true when at least one preset was taken.
bool KcEqualizerManager::importPresets(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxImportSize)
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 make the whole file be read as Latin-1, which accepts any
    // byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    bool found = false;
    for (const QString &entry : text.split(QLatin1Char('\n'))) {
        const QString line = entry.trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name.isEmpty() || value.size() != ImportValueLength)
            continue;
        if (!addPreset(name))
            continue;
        found = true;
        KcEqualizerPreset *preset = findPreset(name);
        // Hexadecimal 00 to 64 (0 to 100) spreads over -100..100: 32 is 50 and gives 0, 46 is 70
        // and gives 40. FF would give 410 and is held to 100.
        for (int band = 0; band < KcEqualizerPreset::BandCount; ++band)
            preset->setValue(band, qBound(-100, 2 * value.mid(band * 2, 2).toInt(nullptr, 16) - 100, 100));
    }
    storePresets();
    return found;
}

bool KcEqualizerManager::exportPresets(const QString &fileName, const QStringList &names)
{
    QByteArray text;
    for (const QString &name : names) {
        const KcEqualizerPreset *preset = findPreset(name);
        // "Custom" is left out because an import would refuse its name.
        if (!preset || name == customName)
            continue;
        text += name.toUtf8() + '=';
        // The reverse of the import: 40 gives 141 / 2 = 70, written 46. Two steps share one code,
        // so an odd value comes back one higher: 41 gives 71, read as 42.
        for (const int value : preset->values())
            text +=
                QByteArray::number((qBound(-100, value, 100) + 101) / 2, 16).rightJustified(2, '0').toUpper();
        text += '\n';
    }
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed export
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    qCWarning(lcCore).noquote() << "KcEqualizerManager::exportPresets: cannot write" << fileName
                                << file.errorString();
    return false;
}

// Replaces the whole list, so pointers to earlier presets end here. Of two entries with the same
// name the first is kept. Nothing is stored.
void KcEqualizerManager::loadPresets(const QString &text)
{
    clearPresets();
    const QStringList entries = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        auto *preset = new KcEqualizerPreset;
        preset->fromString(entry);
        if (presets.contains(preset->name))
            delete preset;
        else
            presets.insert(preset->name, preset);
    }
    Q_EMIT presetsListChanged(presetNames());
}

QString KcEqualizerManager::presetsToString() const
{
    // Never null: a null "Presets" means the presets were never stored.
    QString text = QStringLiteral("");
    for (const KcEqualizerPreset *preset : presets)
        text += preset->toString() + QLatin1Char('|');
    // Removes the separator after the last preset; with no presets there is nothing to remove.
    text.chop(1);
    return text;
}

void KcEqualizerManager::clearPresets()
{
    qDeleteAll(presets);
    presets.clear();
}

void KcEqualizerManager::applySettings(int parts)
{
    if (!(parts & EqualizerPart))
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    // The list is loaded before the name is looked up in it; the other way round, a stored name
    // could be missing and fall back to "Custom".
    loadPresets(settings->presets());
    const QString current = settings->currentPreset();
    setActivePreset(current.isEmpty() ? customName : current);
}

void KcEqualizerManager::restore()
{
    // On a first start "Custom" and the built-in presets are made before the flag is set, so that
    // they reach the settings: applySettings() below reads the list back from there.
    if (KcPlayerSettings::instance()->presets().isNull()) {
        customPreset();
        loadDefaults();
    }
    if (applying)
        return;
    applying = true;
    applySettings(AllParts);
    applying = false;
}

// While the flag is set, a restore() set off by this write returns before it reloads the presets,
// which would delete those in use.
void KcEqualizerManager::storePresets()
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setPresets(presetsToString());
    applying = false;
}

void KcEqualizerManager::storeCurrentName()
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setCurrentPreset(currentName);
    applying = false;
}
