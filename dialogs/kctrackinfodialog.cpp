/*
 * Shows a playlist item and its audio track, and stores the user's changes to the tags. setTrack()
 * fills the editors and records their content in `loaded`; Save takes a second record with
 * shown(), and applyEdits() writes only the fields that differ. The former values are taken with
 * hold() beforehand, so takeBack() can undo the edits in memory when storing fails. `item`,
 * `track` and `loaded` therefore belong together and are replaced together by setTrack().
 */
#include "dialogs/kctrackinfodialog.h"

#include "dialogs/kcdialogslog.h"
#include "ui_kctrackinfodialog.h"

#include "common/kcsystemfunctions.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kcaddressmask.h"
#include "sdk/library/ketracktype.h"

#include <QTime>

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;
using sdk::library::audio::KiAudioTrack;

KcTrackInfoDialog::KcTrackInfoDialog(QWidget *parent) : QDialog(parent), ui(new Ui::KcTrackInfoDialog)
{
    ui->setupUi(this);
    ui->labelSaveFailed->hide();
    // These flags leave the window without the usual title bar, so the header widget shows the
    // title and the mouse handlers below move the window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    ui->widgetHeader->setTitle(tr("Track information & tags"));

    // textEdited reports typing only; setTrack() sets the title label itself.
    connect(ui->lineEditTitle, &QLineEdit::textEdited, ui->labelTitle, &QLabel::setText);
    connect(ui->comboBoxArtist, &QComboBox::editTextChanged, ui->labelArtist, &QLabel::setText);
    connect(ui->comboBoxAlbum, &QComboBox::editTextChanged, ui->labelAlbum, &QLabel::setText);
    // textChanged also reports changes made by code, so filling the editors in setTrack() enables
    // Save, which is why that method disables it at its end.
    connect(ui->lineEditTitle, &QLineEdit::textChanged, this, &KcTrackInfoDialog::onChangeInfo);
    // These boxes can change by picking an entry or by typing, and each way has its own signal.
    for (QComboBox *box : {ui->comboBoxArtist, ui->comboBoxAlbum, ui->comboBoxComposer, ui->comboBoxGenre}) {
        connect(box, &QComboBox::currentIndexChanged, this, &KcTrackInfoDialog::onChangeInfo);
        connect(box, &QComboBox::editTextChanged, this, &KcTrackInfoDialog::onChangeInfo);
    }
    for (QSpinBox *box : {ui->spinBoxDisc, ui->spinBoxTrack, ui->spinBoxYear})
        connect(box, &QSpinBox::valueChanged, this, &KcTrackInfoDialog::onChangeInfo);
    connect(ui->plainTextEditComment, &QPlainTextEdit::textChanged, this, &KcTrackInfoDialog::onChangeInfo);
    connect(ui->textEditLyrics, &QTextEdit::textChanged, this, &KcTrackInfoDialog::onChangeInfo);
}

KcTrackInfoDialog::~KcTrackInfoDialog()
{
    delete ui;
}

// Shows another item. The item may be null, and its entity may be something other than an audio
// track; in both cases track is null, the tag and lyrics tabs are disabled and Save does nothing.
void KcTrackInfoDialog::setTrack(QSharedPointer<sdk::playlist::KiPlaylistItem> shownItem)
{
    item = shownItem;
    track = item ? qSharedPointerDynamicCast<KiAudioTrack>(item->entity()) : nullptr;
    // A non-null track implies a non-null item, so type() is not reached without one. Streams are
    // shown, but their tags cannot be edited.
    const bool editable = track && item->type() != TrackTypeStream;
    ui->tabWidget->setTabEnabled(ui->tabWidget->indexOf(ui->tabTags), editable);
    ui->tabWidget->setTabEnabled(ui->tabWidget->indexOf(ui->tabLyrics), editable);
    // Each box is to hold just the present track's value; without clearing, the values of earlier
    // tracks would pile up and the old one would stay current.
    for (QComboBox *box : {ui->comboBoxArtist, ui->comboBoxAlbum, ui->comboBoxComposer, ui->comboBoxGenre})
        box->clear();

    if (item) {
        ui->labelTitle->setText(item->title());
        // The length in seconds is added to midnight: 3725 becomes 01:02:05.
        ui->labelDuration->setText(QTime(0, 0).addSecs(item->length()).toString(QStringLiteral("hh:mm:ss")));
        const QPair<double, QString> size = humanReadableSize(item->fileSize());
        ui->labelSize->setText(QString::number(size.first, 'f', 2) + QLatin1Char(' ') + size.second);
        ui->labelFormat->setText(item->fileExtension());
        ui->labelRating->setText(QString::number(item->rating()));
        ui->labelPlaysCount->setText(QString::number(item->playsCount()));
        const QDateTime lastPlays = item->lastPlays();
        ui->labelLastPlays->setText(
            lastPlays.isValid() ? lastPlays.toString(QStringLiteral("dd.MM.yyyy  hh:mm")) : tr("Never"));
        ui->lineEditLocation->setText(KcAddressMask::masked(item->file()));
        ui->lineEditTitle->setText(item->title());
        ui->spinBoxYear->setValue(item->year());
    }
    showInformation(track.data());
    if (track) {
        ui->comboBoxArtist->addItem(track->artist() ? track->artist()->name() : QString());
        ui->comboBoxAlbum->addItem(track->album() ? track->album()->title() : QString());
        ui->comboBoxComposer->addItem(track->composer() ? track->composer()->name() : QString());
        ui->comboBoxGenre->addItem(track->genre() ? track->genre()->name() : QString());
        ui->spinBoxTrack->setValue(track->trackNumber());
        ui->plainTextEditComment->setPlainText(track->comment());
        ui->spinBoxDisc->setValue(track->diskNumber());
        ui->textEditLyrics->setPlainText(track->lyrics());
    }
    // The record is read back from the editors, not from the track, so a value that a widget
    // adjusts, such as a number limited to a spin box's range, does not later count as an edit.
    loaded = shown();
    // Has to be last, since filling the editors above has enabled the button through
    // onChangeInfo().
    ui->pushButtonSave->setEnabled(false);
}

// Fills the read-only labels that depend on the audio track; without a track they are cleared.
// Artist, album and cover may each be missing and are tested before use.
void KcTrackInfoDialog::showInformation(const KiAudioTrack *shownTrack)
{
    if (!shownTrack) {
        for (QLabel *label : {ui->labelArtist, ui->labelAlbum, ui->labelBitrate, ui->labelSampleRate})
            label->clear();
        return;
    }
    if (const auto album = shownTrack->album()) {
        const auto cover = album->cover();
        const QPixmap picture = cover ? cover->smallPixmap() : QPixmap();
        if (picture.isNull())
            ui->labelCover->setText(tr("[ no cover ]"));
        else
            ui->labelCover->setPixmap(picture);
    }
    ui->labelArtist->setText(shownTrack->artist() ? shownTrack->artist()->name() : QString());
    ui->labelAlbum->setText(shownTrack->album() ? shownTrack->album()->title() : QString());
    ui->labelBitrate->setText(QString::number(shownTrack->bitRate()));
    ui->labelSampleRate->setText(QString::number(shownTrack->sampleRate()));
}

// Takes a copy of what the editors hold at this moment. setTrack() and Save both use it, so the
// two records are compared like with like.
KcTrackInfoDialog::Shown KcTrackInfoDialog::shown() const
{
    Shown now;
    now.title = ui->lineEditTitle->text();
    now.artist = ui->comboBoxArtist->currentText();
    now.album = ui->comboBoxAlbum->currentText();
    now.composer = ui->comboBoxComposer->currentText();
    now.genre = ui->comboBoxGenre->currentText();
    now.disc = ui->spinBoxDisc->value();
    now.trackNumber = ui->spinBoxTrack->value();
    now.year = ui->spinBoxYear->value();
    now.comment = ui->plainTextEditComment->toPlainText();
    now.lyrics = ui->textEditLyrics->toPlainText();
    return now;
}

// Enables Save without comparing anything: text typed and then removed leaves it enabled, and
// applyEdits() then finds no difference.
void KcTrackInfoDialog::onChangeInfo()
{
    ui->pushButtonSave->setEnabled(true);
}

// Applies the edits in memory first, then stores the track and, only if that succeeds, the
// playlist item. If either fails, the former values are put back.
void KcTrackInfoDialog::on_pushButtonSave_clicked()
{
    if (!track)
        return;
    const Shown now = shown();
    // Must be taken before applyEdits(), which overwrites these values.
    const Held held = hold();
    applyEdits(now);
    // The tags are stored with the track; the audio file is never written.
    const bool stored =
        KcAudioLibrary::instance()->saveTrack(track) && KcPlaylistManager::instance()->savePlaylistItem(item);
    ui->labelSaveFailed->setVisible(!stored);
    if (!stored) {
        // The rows show what is stored: the edits stay in the editors only,
        // for another Save.
        takeBack(held);
        qCWarning(lcDialogs) << "KcTrackInfoDialog::on_pushButtonSave_clicked: the edits of"
                             << KcAddressMask::masked(item->file()) << "could not be stored";
        return;
    }
    // The stored state becomes the new basis, so the next Save writes only later edits. After a
    // failure `loaded` keeps its old value, and another Save finds the same differences again.
    loaded = now;
    ui->pushButtonSave->setEnabled(false);
    KcPlaylistManager::instance()->shareEditedTrack(track);
}

// Writes to item and track only those fields whose editor differs from `loaded`. Title and year go
// to the playlist item, the rest to the track.
void KcTrackInfoDialog::applyEdits(const Shown &now)
{
    if (now.title != loaded.title)
        item->setTitle(now.title);
    // The year box shows its minimum as "-": no year.
    if (now.year != loaded.year)
        item->setYear(now.year == ui->spinBoxYear->minimum() ? 0 : now.year);
    if (now.comment != loaded.comment)
        track->setComment(now.comment);
    if (now.trackNumber != loaded.trackNumber)
        track->setTrackNumber(now.trackNumber);
    if (now.disc != loaded.disc)
        track->setDiskNumber(now.disc);
    if (now.lyrics != loaded.lyrics)
        track->setLyrics(now.lyrics);

    sdk::library::audio::KiAudioTrackCreator *creator = KcAudioLibrary::instance();
    // The artist is set before the album, because the album is looked up with track->artist(). If
    // the artist changes from A to B and the album stays X, the track gets the album X of B.
    const bool artistEdited = now.artist != loaded.artist;
    if (artistEdited)
        track->setArtist(creator->artist(now.artist));
    // An album belongs to its artist: a new artist takes the album along, an
    // album edited alone stays with the track's artist, or with none.
    if (now.album != loaded.album || (artistEdited && track->album()))
        track->setAlbum(creator->album(track->artist(), now.album));
    if (now.genre != loaded.genre)
        track->setGenre(creator->genre(now.genre));
    if (now.composer != loaded.composer)
        track->setComposer(creator->composer(now.composer));
}

// The values are listed in the order of Held's fields; a field added or moved there has to be
// changed here too.
KcTrackInfoDialog::Held KcTrackInfoDialog::hold() const
{
    return {item->title(),   item->year(),    track->comment(), track->trackNumber(), track->diskNumber(),
            track->lyrics(), track->artist(), track->album(),   track->genre(),       track->composer()};
}

// Undoes applyEdits() with the values from hold(). Comparing with the present values keeps the
// setters of untouched fields from being called.
void KcTrackInfoDialog::takeBack(const Held &held)
{
    if (item->title() != held.title)
        item->setTitle(held.title);
    if (item->year() != held.year)
        item->setYear(held.year);
    if (track->comment() != held.comment)
        track->setComment(held.comment);
    if (track->trackNumber() != held.trackNumber)
        track->setTrackNumber(held.trackNumber);
    if (track->diskNumber() != held.disc)
        track->setDiskNumber(held.disc);
    if (track->lyrics() != held.lyrics)
        track->setLyrics(held.lyrics);
    if (track->artist() != held.artist)
        track->setArtist(held.artist);
    if (track->album() != held.album)
        track->setAlbum(held.album);
    if (track->genre() != held.genre)
        track->setGenre(held.genre);
    if (track->composer() != held.composer)
        track->setComposer(held.composer);
}

// Edits that were not saved are simply left behind: the track changes only in
// on_pushButtonSave_clicked().
void KcTrackInfoDialog::on_pushButtonClose_clicked()
{
    reject();
}

// Press, move and release are passed to `drag`, which gets the dialog itself as the window to act
// on.
void KcTrackInfoDialog::mousePressEvent(QMouseEvent *event)
{
    drag.press(this, event);
}

void KcTrackInfoDialog::mouseReleaseEvent(QMouseEvent *)
{
    drag.release();
}

void KcTrackInfoDialog::mouseMoveEvent(QMouseEvent *event)
{
    drag.move(this, event);
}
