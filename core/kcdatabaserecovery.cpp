#include "core/kcdatabaserecovery.h"

#include "common/kimodalboxes.h"
#include "core/kccorelog.h"
#include "library/db/kcdatabasesalvage.h"
#include "library/kclibraryschema.h"
#include "platform/log/kclogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using kdb::KcDatabase;
using kdb::KcDatabaseSalvage;

namespace
{

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

KcDatabaseRecovery::KcDatabaseRecovery(const QString &dataPath, KiModalBoxes *boxes)
    : m_path(QDir(dataPath).filePath(QStringLiteral("database.data"))), m_boxes(boxes)
{
}

KcDatabaseRecovery::~KcDatabaseRecovery()
{
    if (m_check.valid())
        m_check.wait();
}

void KcDatabaseRecovery::refuse(const QString &text)
{
    KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
    m_boxes->critical(tr("Fatal error"), text);
}

bool KcDatabaseRecovery::open()
{
    const QFileInfo file(m_path);
    const QFileInfo folder(file.absolutePath());
    // SQLite needs to write the file and, for its journals, the folder. A
    // mode without the owner's write bit is the user's wish even where the
    // process could write anyway.
    const auto writable = [](const QFileInfo &info) {
        return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
    };
    if (!writable(folder) || (file.isFile() && !writable(file))) {
        refuse(tr("The database \"%1\" cannot be written: the file or its folder is read-only. Kestrella "
                  "does not change the permissions of your files; make them writable and start it again.")
                   .arg(native(m_path)));
        return false;
    }
    if (file.isDir()) {
        m_damaged = true;
        return true;
    }
    const bool existed = file.exists();
    try {
        m_db = KcDatabase::open(m_path);
    } catch (const kdb::KexDbException &error) {
        if (!error.isDamage()) {
            refuse(tr("The database \"%1\" cannot be opened: %2")
                       .arg(native(m_path), QString::fromUtf8(error.what())));
            return false;
        }
        qCWarning(lcCore).noquote() << "KcDatabaseRecovery::open:" << error.what();
        m_damaged = true;
        return true;
    }
    // A new file has nothing to check. The check runs on a thread of its
    // own, not on the file-system pool: the start and every write wait for
    // its verdict, so it keeps the normal scheduling class (the pool's
    // threads run at the background class), and the recovery joins it
    // (through the future) before it goes, where the pool's threads are
    // never joined.
    if (existed) {
        m_check = std::async(std::launch::async, [path = m_path] {
                      return KcDatabaseSalvage::check(path) != KcDatabaseSalvage::Verdict::Damaged;
                  }).share();
        m_db->holdWritesUntil(m_check);
    }
    return true;
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::database()
{
    if (m_damaged)
        return rebuild();
    try {
        library::KcLibrarySchema::prepare(m_db);
    } catch (const kdb::KexDbException &error) {
        if (error.isDamage() || m_db->isDamaged())
            return recover();
        refuse(tr("The database \"%1\" cannot be opened: %2")
                   .arg(native(m_path), QString::fromUtf8(error.what())));
        return {};
    }
    return m_db;
}

bool KcDatabaseRecovery::soundAfterCheck()
{
    if (m_check.valid()) {
        QElapsedTimer waited;
        waited.start();
        const bool sound = m_check.get();
        KcLogger::info(
            QStringLiteral("general"),
            QStringLiteral("KcDatabaseRecovery::soundAfterCheck: the start waited %1 ms for the check "
                           "of the database: %2")
                .arg(waited.elapsed())
                .arg(sound ? QStringLiteral("sound") : QStringLiteral("damaged")));
        m_check = {};
        m_damaged = m_damaged || !sound;
    }
    return !m_damaged;
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::recover()
{
    // The check's own reading ends before the file is replaced.
    soundAfterCheck();
    return rebuild();
}

QSharedPointer<KcDatabase> KcDatabaseRecovery::rebuild()
{
    const bool folder = QFileInfo(m_path).isDir();
    // Copied before our connections close: closing may move the write-ahead
    // log into the damaged file. A folder in the file's place is moved aside.
    const QString aside = KcDatabaseSalvage::keepAside(m_path);
    if (aside.isEmpty()) {
        refuse(tr("The database \"%1\" is damaged, and no copy of it could be kept beside it: Kestrella "
                  "leaves it as it is.")
                   .arg(native(m_path)));
        return {};
    }
    const QWeakPointer<KcDatabase> old = m_db;
    m_db.reset();
    if (!old.isNull()) {
        qCWarning(lcCore) << "KcDatabaseRecovery::rebuild: the damaged database is still in use";
        refuse(tr("The database \"%1\" is damaged and could not be rebuilt.").arg(native(m_path)));
        return {};
    }
    const QString fresh = m_path + QStringLiteral(".salvage");
    kdb::KcSalvageReport report;
    if (!KcDatabaseSalvage::rebuild(
            m_path, fresh,
            [](const QSharedPointer<KcDatabase> &db) { library::KcLibrarySchema::prepare(db); },
            {QStringLiteral("KcPlaylistItem")}, &report)) {
        refuse(tr("The database \"%1\" is damaged and could not be rebuilt.").arg(native(m_path)));
        return {};
    }
    for (const kdb::KcSalvagedTable &table : std::as_const(report.tables))
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcDatabaseRecovery::rebuild: %1: %2 rows kept, %3 lost")
                                           .arg(table.name)
                                           .arg(table.kept)
                                           .arg(table.lost);
    if (report.kept() == 0) {
        const QMessageBox::StandardButton answer =
            m_boxes->question(nullptr, tr("Damaged database"),
                              tr("The database \"%1\" is damaged and nothing in it can be read.\n\nStart "
                                 "with an empty library? "
                                 "The damaged file is kept as \"%2\".")
                                  .arg(native(m_path), native(aside)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            // The damaged file stays where it was.
            QFile::remove(fresh);
            if (folder) {
                QDir().rename(aside, m_path);
            } else {
                QFile::remove(aside);
                QFile::remove(aside + QStringLiteral("-wal"));
            }
            KcLogger::warning(QStringLiteral("general"),
                              QStringLiteral("KcDatabaseRecovery: the damaged database is left as it is"));
            return {};
        }
    }
    if (!KcDatabaseSalvage::replace(fresh, m_path)) {
        refuse(tr("The database \"%1\" is damaged and could not be replaced by the rebuilt one.")
                   .arg(native(m_path)));
        return {};
    }
    try {
        m_db = KcDatabase::open(m_path);
    } catch (const kdb::KexDbException &error) {
        refuse(tr("The database \"%1\" cannot be opened: %2")
                   .arg(native(m_path), QString::fromUtf8(error.what())));
        return {};
    }
    m_damaged = false;
    const QString text =
        report.kept() == 0
            ? tr("Kestrella starts with an empty library. The damaged file is kept as \"%1\".")
                  .arg(native(aside))
            : tr("The database of the library and the playlists was damaged. Kestrella rebuilt it "
                 "from what could still be read: %1 records were kept and about %2 were lost.\n\n"
                 "The damaged file is kept as \"%3\".")
                  .arg(report.kept())
                  .arg(report.lost())
                  .arg(native(aside));
    KcLogger::warning(QStringLiteral("general"), QStringLiteral("KcDatabaseRecovery: ") + text);
    if (report.kept() > 0)
        m_boxes->warning(nullptr, tr("Damaged database"), text);
    return m_db;
}
