#include "core/kcsettingscheck.h"

#include "common/kcxmlserializer.h"

#include <QColor>
#include <QDebug>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{

// The numbers the player works with: a key of the group, or with byPrefix
// every key of the group that starts with it (one key per sound effect).
struct Range {
    const char *group;
    const char *key;
    bool byPrefix;
    int lowest;
    int highest;
};

constexpr Range ranges[] = {
    {"Sound", "Volume", false, 0, 100},
    {"Sound", "Balance", false, -100, 100},
    {"Sound", "FadeInVolumeAtTrackBeginInterval", false, 0, INT_MAX},
    {"Playlist", "CurrentTrackPosition", false, 0, INT_MAX},
    {"Equalizer", "Preamp", false, -100, 100},
    {"SoundEffects", "EffectValue_", true, 0, 100},
    {"Internet", "InternetProxyPort", false, 1, 65535},
    {"AdvancedStartupAndShutdown", "StartupVolume", false, 0, 100},
    {"AdvancedInterface", "ShowTrackInfoTime", false, 0, 999999999},
    {"AdvancedInterface", "SlidersSansability", false, 0, 100},
    {"AdvancedPlaylist", "PlaylistItemSecondLineTransparency", false, 0, 100},
};

const Range *rangeOf(const char *group, const char *key)
{
    for (const Range &range : ranges) {
        if (std::strcmp(range.group, group) != 0)
            continue;
        if (range.byPrefix ? std::strncmp(range.key, key, std::strlen(range.key)) == 0
                           : std::strcmp(range.key, key) == 0)
            return &range;
    }
    return nullptr;
}

// The keys that take one of a few values, each meaning a choice of the
// settings dialog.
struct Choice {
    const char *group;
    const char *key;
    std::initializer_list<int> values;
};

const Choice choices[] = {
    {"Windows", "StartupMode", {1, 2, 3}},
    {"Internet", "InternetConnectionType", {0, 1, 2}},
    {"AdvancedStartupAndShutdown", "StartupBehavior", {1, 2, 3}},
    {"AdvancedStartupAndShutdown", "StartupVolumeBehavior", {1, 2}},
    {"AdvancedInterface", "TrackInfoAnimation", {0, 1, 2}},
    {"AdvancedInterface", "CreeplineDirection", {1, 2}},
    {"AdvancedInterface", "MinimizeButtonAction", {1, 2, 3}},
    {"AdvancedInterface", "CloseButtonAction", {1, 2, 3}},
    {"AdvancedInterface", "TraySingleClickAction", {1, 2, 3}},
    {"AdvancedInterface", "TrayDoubleClickAction", {1, 2, 3}},
    {"AdvancedPlaylist", "TrackAdditionAction", {1, 2}},
    {"AdvancedPlaylist", "TrackOpenAction", {1, 2}},
};

// Texts the player hands on, with the most characters it takes: a user
// agent goes into every request to a station.
struct TextLimit {
    const char *group;
    const char *key;
    int longest;
};

const TextLimit textLimits[] = {
    {"Internet", "InternetUserAgent", 1024},
};

// The sound engine's id, a QUuid stored as text.
bool isEngineId(const char *group, const char *key)
{
    return std::strcmp(group, "Sound") == 0 && std::strcmp(key, "Engine") == 0;
}

template <class Entry, std::size_t N>
const Entry *entryOf(const Entry (&table)[N], const char *group, const char *key)
{
    for (const Entry &entry : table) {
        if (std::strcmp(entry.group, group) == 0 && std::strcmp(entry.key, key) == 0)
            return &entry;
    }
    return nullptr;
}

// Types stored as text, which read back whatever the text holds.
bool storedAsText(const char *type)
{
    static const char *const textTypes[] = {"bool",  "int",       "QString", "QDate",
                                            "QTime", "QDateTime", "QColor"};
    return std::any_of(std::begin(textTypes), std::end(textTypes),
                       [type](const char *text) { return std::strcmp(text, type) == 0; });
}

// The text of a value as a log line shows it: a long one cut short.
QString shown(const QString &text)
{
    const int longest = 60;
    if (text.size() <= longest)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(longest)).arg(text.size());
}

// Why the text of a value of type cannot be what group/key holds; empty
// when it can.
QString wrongValue(const char *group, const char *key, const char *type, const QString &text)
{
    // A key the tables know as a number is one whatever type it claims.
    if (std::strcmp(type, "int") == 0 || rangeOf(group, key) || entryOf(choices, group, key)) {
        bool number = false;
        const qlonglong stored = text.toLongLong(&number);
        if (!number)
            return QStringLiteral("which is no number");
        // Numbers out of range are clamped instead.
        if (rangeOf(group, key))
            return {};
        if (stored < INT_MIN || stored > INT_MAX)
            return QStringLiteral("which is too large a number");
        if (const Choice *choice = entryOf(choices, group, key);
            choice &&
            std::find(choice->values.begin(), choice->values.end(), int(stored)) == choice->values.end())
            return QStringLiteral("which is none of the choices");
        return {};
    }
    if (std::strcmp(type, "bool") == 0) {
        const QString lower = text.toLower();
        return lower == QLatin1String("true") || lower == QLatin1String("false")
                   ? QString()
                   : QStringLiteral("which is no truth value");
    }
    if (std::strcmp(type, "QColor") == 0) {
        if (text == QLatin1String("false"))
            return {};
        const QStringList parts = text.split(QLatin1Char(','));
        return parts.size() >= 2 && QColor::isValidColorName(parts.at(1))
                   ? QString()
                   : QStringLiteral("which is no colour");
    }
    if (std::strcmp(type, "QString") == 0) {
        if (isEngineId(group, key) && !text.isEmpty() && QUuid::fromString(text).isNull())
            return QStringLiteral("which is no plug-in id");
        if (const TextLimit *limit = entryOf(textLimits, group, key); limit && text.size() > limit->longest)
            return QStringLiteral("longer than %1 characters").arg(limit->longest);
    }
    return {};
}

void clamp(KcXmlSerializer &document, const Range &range, const char *group, const char *key)
{
    const qlonglong stored = document.value(QLatin1String(key)).toLongLong();
    if (stored >= range.lowest && stored <= range.highest)
        return;
    const int used = int(std::clamp<qlonglong>(stored, range.lowest, range.highest));
    document.setValue(QLatin1String(key), used);
    qWarning().noquote() << QStringLiteral(
                                "KcSettingsCheck::run: \"%1/%2\" holds %3, outside %4 to %5; %6 is used")
                                .arg(QLatin1String(group), QLatin1String(key))
                                .arg(stored)
                                .arg(range.lowest)
                                .arg(range.highest)
                                .arg(used);
}

} // namespace

QStringList KcSettingsCheck::run(KcXmlSerializer &document)
{
    QStringList removed;
    const pugi::xml_node root = document.rootElement();
    for (pugi::xml_node group : root.children()) {
        // The store reads the first group of a name, and of a group the first
        // value of a key; later ones are never read.
        if (group.type() != pugi::node_element || root.child(group.name()) != group)
            continue;
        document.setGroup(QString::fromUtf8(group.name()));
        std::vector<pugi::xml_node> unreadable;
        std::vector<pugi::xml_node> wrong;
        for (pugi::xml_node value : group.children()) {
            if (value.type() != pugi::node_element || group.child(value.name()) != value)
                continue;
            const char *type = value.attribute("type").value();
            if (!storedAsText(type)) {
                if (!document.value(QString::fromUtf8(value.name())).isValid())
                    unreadable.push_back(value);
                continue;
            }
            const QString text = QString::fromUtf8(value.first_child().value());
            if (const QString why = wrongValue(group.name(), value.name(), type, text); !why.isEmpty()) {
                qWarning().noquote() << QStringLiteral("KcSettingsCheck::run: \"%1/%2\" holds %3, %4; its "
                                                       "default is used")
                                            .arg(QString::fromUtf8(group.name()),
                                                 QString::fromUtf8(value.name()), shown(text), why);
                wrong.push_back(value);
            } else if (const Range *range = rangeOf(group.name(), value.name())) {
                clamp(document, *range, group.name(), value.name());
            }
        }
        for (const pugi::xml_node &value : wrong)
            group.remove_child(value);
        for (const pugi::xml_node &value : unreadable) {
            removed << QStringLiteral("%1/%2").arg(QString::fromUtf8(group.name()),
                                                   QString::fromUtf8(value.name()));
            group.remove_child(value);
        }
    }
    return removed;
}
