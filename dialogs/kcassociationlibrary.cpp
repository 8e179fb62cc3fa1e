/*
 * Expands a compiled-in table into one heap-allocated entry per file pattern and hands ownership
 * of the entries to the caller. formats() works in a fixed order: register the resource file, load
 * the pictures while building the entries, copy the icon files to disk, unregister. Pictures and
 * icons are both read from that resource, so neither step can move behind the last one. Texts are
 * translated on each call, which lets a repeated call pick up a new language.
 */
#include "dialogs/kcassociationlibrary.h"

#include "common/kcsafefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QResource>

namespace
{
const QString ResourceFile = QStringLiteral("assoc.rcc");

// One format; several patterns in it become several entries that share name, description and
// group.
struct Format {
    int group;
    const char *name;
    const char *description;
    const char *patterns; // ";"-separated, in list order
};

// The macro marks the text for the translation tools and leaves it a plain literal. The lookup
// happens in formats(), whose context string has to match the one given here.
const char *const MpegDescription = QT_TRANSLATE_NOOP(
    "KcAssociationLibrary", "De facto standard of digital audio compression for the transfer and playback of "
                            "music on digital audio players");

// Row order here is list order within a group. The group has to be an id from groups(), since the
// manager drops formats of other groups. Names are shown untranslated, and the manager collects
// file dialog patterns by name and group, so two formats with the same name in one group would
// share a filter line. Patterns have to start with "*." because extensionOf() cuts two characters.
const Format Table[] = {
    {1, "MPEG-1 Audio Layer I", MpegDescription, "*.mp1"},
    {1, "MPEG-1 Audio Layer II", MpegDescription, "*.mp2"},
    {1, "MPEG-1 or MPEG-2 Audio Layer III", MpegDescription, "*.mp3"},
    {1, "Waveform Audio File Format",
     QT_TRANSLATE_NOOP("KcAssociationLibrary",
                       "Standard audio file container format used mainly in Windows PCs"),
     "*.wav"},
    {1, "Windows Media Audio",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Audio data compression technology developed by Microsoft"),
     "*.wma"},
    {1, "Free Lossless Audio Codec",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Codec which allows digital audio to be losslessly compressed "
                                               "such that file size is reduced without "
                                               "any "
                                               "information being lost"),
     "*.flac"},
    {1, "Open Container Format",
     QT_TRANSLATE_NOOP(
         "KcAssociationLibrary",
         "Designed to provide for efficient streaming and manipulation of high quality digital multimedia"),
     "*.oga;*.ogx;*.ogg"},
    {1, "Speex",
     QT_TRANSLATE_NOOP("KcAssociationLibrary",
                       "Lossy format, meaning quality is permanently degraded to reduce file size"),
     "*.spx"},
    {1, "Audio Interchange File Format",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Standard audio file format used by Apple"),
     "*.aiff;*.aif;*.aifc"},
    {1, "Advanced Audio Coding",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Achieves better sound quality then MP3 at similar bit rates"),
     "*.m4b;*.m4p;*.m4r;*.aac"},
    {1, "Apple Lossless Audio Codec",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Lossless compression format from Apple"), "*.m4a"},
    {1, "Musepack",
     QT_TRANSLATE_NOOP(
         "KcAssociationLibrary",
         "Lossy audio codec, specifically optimized for transparent compression of stereo audio at bitrates "
         "160-180 kbit/s"),
     "*.mpc;*.mp+;*.mpp"},
    {1, "True Audio",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Lossless audio codec, based on adaptive prognostic filters"),
     "*.tta"},
    {1, "Monkey's Audio",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Fast and powerful lossless audio compressor"), "*.ape"},
    {1, "OptimFROG",
     QT_TRANSLATE_NOOP(
         "KcAssociationLibrary",
         "Optimized for very high compression ratios, even for the price of slower encoding and decoding"),
     "*.ofr"},
    {1, "Opus",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Open lossy codec for speech and music, carried in Ogg"),
     "*.opus"},
    {1, "WavPack", QT_TRANSLATE_NOOP("KcAssociationLibrary", "Lossless or hybrid audio compression"), "*.wv"},
    {1, "Tracker module",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Music made of instrument samples played by note patterns"),
     "*.mod;*.xm;*.it;*.s3m"},
    {2, "M3U", QT_TRANSLATE_NOOP("KcAssociationLibrary", "Most popular playlist format"), "*.m3u;*.m3u8"},
    {2, "PLS",
     QT_TRANSLATE_NOOP("KcAssociationLibrary",
                       "Stores multimedia playlists, it is a more expressive format than basic M3U"),
     "*.pls"},
    {2, "Cue sheet",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Metadata file which describes how tracks are laid out"),
     "*.cue"},
    {3, "Skin Pakage",
     QT_TRANSLATE_NOOP("KcAssociationLibrary", "Customized graphical presentation for Kestrella"),
     "*.ktskin"},
};

QString extensionOf(const QString &pattern)
{
    // "*.mp3" gives "mp3" and "*.mp+" gives "mp+"; the result names the picture and icon files.
    return pattern.mid(2);
}

// Puts the resource icon at path unless a file is already there; an
// interrupted copy leaves nothing behind.
void copyIcon(const QString &resource, const QString &path)
{
    QFile source(resource);
    // A missing resource icon ends here as well, so no empty file is written. Any file already at
    // path stays, whatever it holds: a changed icon in the resource does not replace a copy put
    // there earlier.
    if (!source.open(QIODevice::ReadOnly) || QFile::exists(path))
        return;
    KcSafeFileWriter::write(path, source.readAll());
}
} // namespace

QList<QPair<int, QString>> KcAssociationLibrary::groups() const
{
    // The ids are the ones used in the table. 0 is not free for a group, as it marks header rows.
    return {{1, QObject::tr("Audio")}, {2, QObject::tr("Playlists")}, {3, QObject::tr("Skins")}};
}

QList<KcAssociationEntry *> KcAssociationLibrary::formats() const
{
    // Failure is tolerated: the entries are built all the same, and the flag keeps the end of the
    // method from unregistering what was not registered.
    const bool registered = QResource::registerResource(ResourceFile);
    // Relative to the home folder, and used both for the entries' paths and for creating the
    // folder, so the two agree. With an application name of "Foo", "*.mp3" gets
    // ".Foo/icons/mp3.ico" below home. The application name has to be set before this runs.
    const QString iconFolder =
        QLatin1Char('.') + QCoreApplication::applicationName() + QStringLiteral("/icons/");

    QList<KcAssociationEntry *> entries;
    for (const Format &format : Table) {
        const QStringList patterns = QString::fromLatin1(format.patterns).split(QLatin1Char(';'));
        for (const QString &pattern : patterns) {
            auto *entry = new KcAssociationEntry;
            entry->group = format.group;
            entry->name = QString::fromLatin1(format.name);
            entry->description = QCoreApplication::translate("KcAssociationLibrary", format.description);
            entry->pattern = pattern;
            // Loaded now, while the resource is registered; the pixmap keeps its own image data
            // afterwards. An absent picture gives a null pixmap, which the delegate skips.
            entry->icon = QPixmap(QStringLiteral(":/Icons/") + extensionOf(pattern) + QStringLiteral(".png"));
            entry->iconPath = QDir::homePath() + QLatin1Char('/') + iconFolder + extensionOf(pattern) +
                              QStringLiteral(".ico");
            entries.append(entry);
        }
    }

    // Creates missing parent folders too, and comes before the copies that go into it.
    QDir::home().mkpath(iconFolder);
    for (const KcAssociationEntry *entry : std::as_const(entries))
        copyIcon(QStringLiteral(":/Icons/") + extensionOf(entry->pattern) + QStringLiteral(".ico"),
                 entry->iconPath);

    if (registered)
        QResource::unregisterResource(ResourceFile);
    return entries;
}
