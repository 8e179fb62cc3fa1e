#ifndef KCDATABASERECOVERYREBUILD_H
#define KCDATABASERECOVERYREBUILD_H

// One rebuild of the damaged database file of a KcDatabaseRecovery, its
// steps in order: measure the room it needs, keep the damaged file aside,
// let go of the damaged database, read what can be read into a new file, ask
// whether to start empty when nothing could, note the box's text, and put
// the new file in the damaged file's place. A step that fails ends the
// rebuild with the refusal the user is to be told; from the copy aside on,
// one guard puts the damaged file back as it was unless the new file took
// its place (after a failed replacement the copy stays: it may hold the
// damaged file's write-ahead log). Used by KcDatabaseRecovery only, on the
// GUI thread; it reaches the recovery's note, boxes and database.

#include "core/kcdatabaserecovery.h"
#include "library/db/kcdatabasesalvage.h"

#include <QString>

class KcDatabaseRecovery::Rebuild
{
public:
    explicit Rebuild(KcDatabaseRecovery &recovery);
    Rebuild(const Rebuild &) = delete;
    Rebuild &operator=(const Rebuild &) = delete;

    // Runs the steps up to the rename of the new file into place: true when
    // it took the damaged file's place. False with nothing of the rebuild
    // left but, after a failed replacement, the copy.
    bool run();
    // Why run() failed, as the user is told; empty when the user chose to
    // leave the damaged file as it is.
    const QString &refusal() const { return m_refusal; }
    // What was kept, once run() succeeded, and the box's text made of it.
    const RebuildReport &report() const { return m_report; }
    const QString &boxText() const { return m_boxText; }

private:
    class Undo;

    // The steps; each answers false, having set the refusal when there is
    // one, when the rebuild cannot go on.
    bool measureRoom();
    bool keepAside();
    void noteTheCopy();
    bool letGoOfTheDamaged();
    bool salvage();
    bool startEmptyIfNothingRead();
    bool noteTheBox();
    bool replace();

    // Removes the new file and the note and, unless copyStays, puts the
    // damaged file back (a folder moved aside) or removes its copy.
    void undo(bool copyStays);
    QString roomRefusal() const;

    KcDatabaseRecovery &m_recovery;
    const QString m_path;
    // The new file, built beside the damaged one.
    const QString m_fresh;
    // A folder stands in the file's place.
    const bool m_folder;
    // The copy of a rebuild cut off before its rename, made again; empty
    // when there is none.
    QString m_reuse;
    // The room the copy and the new file need, and the room free first (-1
    // when unknown).
    qint64 m_needed = 0;
    qint64 m_available = -1;
    kdb::KcSalvageReport m_salvaged;
    RebuildReport m_report;
    QString m_boxText;
    QString m_refusal;
};

#endif // KCDATABASERECOVERYREBUILD_H
