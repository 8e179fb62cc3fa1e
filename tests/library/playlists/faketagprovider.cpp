/*
 * Writes small text files of tags and reads them back as tracks, so an addition needs no real
 * audio. Writer and reader share two conventions: one "key=value" pair per line, and a five-digit
 * number ending the base name, which the gate compares. A read counts itself first, then waits at
 * the gate, then sleeps, and only then opens the file, so a file held at the gate is already
 * counted.
 */
#include "faketagprovider.h"

#include "sdk/kclocalfilename.h"
#include "sdk/keplugintype.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace sdk::library::audio;

FakeTagProvider::FakeTagProvider()
    : FakePluginBase(PluginTypeTrackProvider, QUuid("{0b7f4e1c-52a4-4d0e-9a33-1f2e3d4c5b6a}"),
                     QStringLiteral("Fake tags"), QStringLiteral("Reads *.kfake files"))
{
}

QStringList FakeTagProvider::makeFiles(const QString &folder, const QString &prefix, int count,
                                       const QString &artist)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Number 7 with prefix "song" gives "song00007"; createTracks takes the number back from
        // those five digits.
        const QString name = QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0'));
        const QString path = QDir(folder).filePath(name + QStringLiteral(".kfake"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The album repeats every ten files and the length runs from 120 to 319, so 95 files share
        // ten albums.
        file.write(QStringLiteral("title=%1 %2\nartist=%3\nalbum=Album %4\nlength=%5\n")
                       .arg(prefix)
                       .arg(i)
                       .arg(artist)
                       .arg(i % 10)
                       .arg(120 + i % 200)
                       .toUtf8());
        paths.append(path);
    }
    return paths;
}

QList<QPair<QString, QString>> FakeTagProvider::supportedFormats()
{
    return {{QStringLiteral("*.kfake"), QStringLiteral("Fake tags")}};
}

KdAudioTracks FakeTagProvider::createTracks(const QString &file)
{
    calls.ref();
    // A name that does not end in five digits reads as 0 here, so it waits only when gatedFrom is
    // 0 or less.
    if (gate && QFileInfo(file).completeBaseName().right(5).toInt() >= gatedFrom)
        gate->acquire();
    if (sleepMs)
        QThread::msleep(sleepMs);
    QFile source;
    if (!creator || !KcLocalFileName::openForReading(source, file))
        return {};
    QMap<QString, QString> tags;
    for (const QByteArray &line : source.readAll().split('\n')) {
        // Splits at the first '=' only, so a value may hold more of them; the empty piece after
        // the last newline is skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            tags.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    const QSharedPointer<KiAudioTrack> track = creator.load()->createTrack(file, 0);
    track->setTitle(tags.value(QStringLiteral("title")));
    track->setLength(tags.value(QStringLiteral("length")).toInt());
    track->setExists(true);
    track->setFileExtension(QStringLiteral("kfake"));
    // An album is looked up under its artist, so a file without an artist gets no album either.
    if (tags.contains(QStringLiteral("artist"))) {
        const QSharedPointer<KiAudioArtist> artist =
            creator.load()->artist(tags.value(QStringLiteral("artist")));
        track->setArtist(artist);
        if (tags.contains(QStringLiteral("album")))
            track->setAlbum(creator.load()->album(artist, tags.value(QStringLiteral("album"))));
    }
    return {track};
}
