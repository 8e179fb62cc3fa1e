#include "dialogs/kcassociationlibrary.h"

QList<KcAssociationLibrary::Group> KcAssociationLibrary::groups() const
{
    return {
        {tr("Audio files"),
         {"*.mp3", "*.mp2", "*.mp1", "*.ogg", "*.oga", "*.wav", "*.aif", "*.aiff", "*.flac", "*.ape", "*.mpc",
          "*.wv", "*.m4a", "*.wma", "*.opus"}},
        {tr("Playlists"), {"*.m3u", "*.m3u8", "*.pls", "*.cue"}},
        {tr("Skins"), {"*.ktskin"}},
    };
}

bool KcAssociationLibrary::knows(const QString &pattern) const
{
    for (const Group &group : groups()) {
        if (group.patterns.contains(pattern, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
