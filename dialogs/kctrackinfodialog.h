#ifndef KCTRACKINFODIALOG_H
#define KCTRACKINFODIALOG_H

#include "dialogs/kcdialogdrag.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QDialog>
#include <QSharedPointer>

namespace Ui
{
class KcTrackInfoDialog;
}

// Shows one playlist item (cover, captions, technical data, play counts,
// location) and edits the library tags of its track: title, artist, album,
// composer, genre, disc, track number, year, comment and lyrics.
//
// Save writes into the library and the database only, never into the audio
// file, and only what the user edited: an untouched field keeps the track's
// stored value (a year 0 stays 0, a track number above what the box shows
// stays as it is) and an untouched artist, album, composer or genre keeps its
// link. A year set back to "-" stores 0. When the library or the playlist
// manager cannot store the change (a full disk, a damaged database), the
// dialog says so, the item and its track take their values back (the rows
// show what is stored) and Save stays enabled, the edits kept in the
// editors. Streams and items without a track show their information only.
// Close and the header's close button drop unsaved edits. Frameless, moved
// by dragging its body. GUI thread only.
class KcTrackInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcTrackInfoDialog(QWidget *parent = nullptr);
    ~KcTrackInfoDialog() override;

public Q_SLOTS:
    // Fills the dialog from item; called once, before the dialog is shown.
    void setTrack(QSharedPointer<sdk::playlist::KiPlaylistItem> track);

private Q_SLOTS:
    void on_pushButtonSave_clicked();
    void on_pushButtonClose_clicked();
    void onChangeInfo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // What the editors showed when they were filled or last saved.
    struct Shown {
        QString title;
        QString artist;
        QString album;
        QString composer;
        QString genre;
        int disc = 0;
        int trackNumber = 0;
        int year = 0;
        QString comment;
        QString lyrics;
    };

    // What Save may change of the item and its track, as it was before.
    struct Held {
        QString title;
        int year = 0;
        QString comment;
        int trackNumber = 0;
        int disc = 0;
        QString lyrics;
        QSharedPointer<sdk::library::audio::KiAudioArtist> artist;
        QSharedPointer<sdk::library::audio::KiAudioAlbum> album;
        QSharedPointer<sdk::library::audio::KiAudioGenre> genre;
        QSharedPointer<sdk::library::audio::KiAudioComposer> composer;
    };

    Shown shown() const;
    Held hold() const;
    // Gives the item and its track back what they held, where an edit changed it.
    void takeBack(const Held &held);
    void showInformation(const sdk::library::audio::KiAudioTrack *track);
    // Hands the fields that differ from `loaded` to the item and its track.
    void applyEdits(const Shown &now);

    Ui::KcTrackInfoDialog *ui;
    QSharedPointer<sdk::playlist::KiPlaylistItem> item;
    QSharedPointer<sdk::library::audio::KiAudioTrack> track;
    Shown loaded;
    KcDialogDrag drag;
};

#endif // KCTRACKINFODIALOG_H
