#include "core/kcsettingscheck.h"

#include "common/kcxmlserializer.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cstring>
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

// Types stored as text, which read back whatever the text holds.
bool storedAsText(const char *type)
{
    static const char *const textTypes[] = {"bool",  "int",       "QString", "QDate",
                                            "QTime", "QDateTime", "QColor"};
    return std::any_of(std::begin(textTypes), std::end(textTypes),
                       [type](const char *text) { return std::strcmp(text, type) == 0; });
}

void clamp(KcXmlSerializer &document, const Range &range, const char *group, const char *key)
{
    bool number = false;
    const qlonglong stored = document.value(QLatin1String(key)).toLongLong(&number);
    // Text that is no number reads as 0, as it always did.
    if (!number || (stored >= range.lowest && stored <= range.highest))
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
        for (pugi::xml_node value : group.children()) {
            if (value.type() != pugi::node_element || group.child(value.name()) != value)
                continue;
            if (!storedAsText(value.attribute("type").value()) &&
                !document.value(QString::fromUtf8(value.name())).isValid())
                unreadable.push_back(value);
            else if (const Range *range = rangeOf(group.name(), value.name()))
                clamp(document, *range, group.name(), value.name());
        }
        for (const pugi::xml_node &value : unreadable) {
            removed << QStringLiteral("%1/%2").arg(QString::fromUtf8(group.name()),
                                                   QString::fromUtf8(value.name()));
            group.remove_child(value);
        }
    }
    return removed;
}
