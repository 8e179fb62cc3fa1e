/*
 * Takes an update from the version check to installed files. The service's last version is
 * compared with the running one, and update replies are followed from version to version and
 * merged into updater.xml. Downloading walks the files list with current as its index, one request
 * after another, and installing copies the fetched files into the target folders. Loader signals
 * and short timers drive the steps, state tells checkUpdates() which one to run, and failures go
 * to abort(), which keeps the reason and emits aborted.
 */
#include "common/kcupdatesmanager.h"

#include "common/kccommonlog.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <pugixml.hpp>

#include "common/kccheckupdatesrequest.h"
#include "common/kcdownloadfilerequest.h"
#include "common/kclastversionrequest.h"
#include "common/kcsafefilewriter.h"
#include "common/kcsystemfunctions.h"
#include "common/kcupdatefile.h"
#include "common/kcupdatesloader.h"

namespace
{

// A missing child gives an empty string, since pugixml reads null nodes as empty text; callers can
// test absent and empty alike.
QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

void appendText(pugi::xml_node parent, const char *name, const QString &text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

} // namespace

updater::KcUpdatesManager *updater::KcUpdatesManager::instance()
{
    static KcUpdatesManager *manager = new KcUpdatesManager();
    return manager;
}

QUrl updater::KcUpdatesManager::serviceUrl()
{
    const QString override = qEnvironmentVariable("KESTRELLA_UPDATE_URL");
    if (!override.isEmpty())
        return QUrl(override);
    // No update service runs yet: a reserved name that never resolves, so
    // that no check ever reaches a stranger's host.
    return QUrl(QStringLiteral("https://updates.kestrella.invalid"));
}

updater::KcUpdatesManager::KcUpdatesManager(QObject *parent)
    : QObject(parent), loader(new KcUpdatesLoader(this))
{
    loader->setUrl(serviceUrl());
    connect(loader, &KcUpdatesLoader::error, this, &KcUpdatesManager::onLoadError);
    connect(loader, &KcUpdatesLoader::checkFinished, this, &KcUpdatesManager::onReceiveUpdateInfo);
    connect(loader, &KcUpdatesLoader::loadFinished, this, &KcUpdatesManager::onReceiveFile);
    connect(loader, &KcUpdatesLoader::lastVersionReceived, this, &KcUpdatesManager::onReceiveLastVersion);
}

updater::KcUpdatesManager::~KcUpdatesManager()
{
    for (KcUpdateFile *record : std::as_const(files))
        delete record->file;
    qDeleteAll(files);
}

void updater::KcUpdatesManager::setUrl(const QUrl &url)
{
    loader->setUrl(url);
}

// Needed before an update is prepared or installed: an empty settings folder stops the first, an
// empty folder for a file's type the second.
void updater::KcUpdatesManager::setTargetFolders(const QString &bin, const QString &lib,
                                                 const QString &settings)
{
    binFolder = bin;
    libFolder = lib;
    settingsFolder = settings;
}

// Enabling checks at once and then at the interval; enabling again restarts the same timer.
// Disabling stops the timer but does not cancel a request already sent.
void updater::KcUpdatesManager::setAutoCheck(bool enabled, int minutes)
{
    if (!enabled) {
        if (autoCheckTimer)
            autoCheckTimer->stop();
        return;
    }
    if (!autoCheckTimer) {
        autoCheckTimer = new QTimer(this);
        connect(autoCheckTimer, &QTimer::timeout, this, &KcUpdatesManager::onAutoCheckTimerTimeout);
    }
    checkUpdates();
    // At least a minute, and no more than a timer can hold.
    const qint64 interval = std::clamp<qint64>(qint64(minutes) * 60000, 60000, INT_MAX);
    // The clamp makes this cast lossless: 35792 minutes are 2147520000 ms, above INT_MAX, and run
    // as 2147483647, while 0 minutes run as 60000.
    autoCheckTimer->start(int(interval));
}

void updater::KcUpdatesManager::checkUpdates()
{
    switch (state) {
    case StateCheck:
        loader->sendLastVersion(KcLastVersionRequest());
        break;
    case StateDownload:
        QTimer::singleShot(0, this, &KcUpdatesManager::onDownloadUpdates);
        break;
    case StateInstall:
        onInstallUpdates();
        break;
    }
}

void updater::KcUpdatesManager::onAutoCheckTimerTimeout()
{
    checkUpdates();
}

void updater::KcUpdatesManager::onLoadError(const QUuid &, int errorCode)
{
    abort(loader->failure().isEmpty() ? tr("The update service answered with error %1").arg(errorCode)
                                      : loader->failure());
}

// Only records and reports: state, current and the files stay as they are, and the caller must
// return by itself.
void updater::KcUpdatesManager::abort(const QString &reason)
{
    // The same failure again (each settings OK checks while the service is
    // unreachable) is told in the log once.
    if (reason != failureText)
        qCWarning(lcCommon).noquote() << "KcUpdatesManager: the update stopped:" << reason;
    else
        qCDebug(lcCommon).noquote() << "KcUpdatesManager: the update stopped again:" << reason;
    failureText = reason;
    Q_EMIT aborted();
}

void updater::KcUpdatesManager::onReceiveLastVersion(const QUuid &, const QString &last)
{
    // The service answered: a later failure is news again.
    failureText.clear();
    // Equality is the only test; no order between versions is assumed, so any other string counts
    // as new.
    if (QCoreApplication::applicationVersion() == last) {
        Q_EMIT notRequired();
        return;
    }
    lastVersion = last;
    version = QCoreApplication::applicationVersion();
    updateInfo.clear();
    visitedVersions.clear();
    Q_EMIT newVersionAvailable(lastVersion);
}

void updater::KcUpdatesManager::onReceiveUpdateInfo(const QUuid &, const QByteArray &data)
{
    pugi::xml_document document;
    document.load_buffer(data.constData(), size_t(data.size()));
    const QString next = childText(document.child("response").child("info"), "version");
    if (next.isEmpty()) {
        abort(tr("The update service named no version"));
        return;
    }
    // Each reply names the next version. From 1.0, replies naming 1.1 and then 1.2 end the walk if
    // 1.2 is the last version; a reply naming 1.1 again is refused here, since two versions
    // pointing to each other would be asked for without end.
    if (next == version || visitedVersions.contains(next)) {
        abort(tr("The update information leads back to version %1").arg(next));
        return;
    }
    visitedVersions.insert(next);
    version = next;
    updateInfo.append(data);
    if (version == lastVersion)
        prepareUpdatesInfo();
    else
        loader->sendCheckUpdates(KcCheckUpdatesRequest(version));
}

// Writes "updater.xml": the new version, the target folders and every file
// of the update information, a later version's entry replacing an earlier
// one for the same destination and name.
void updater::KcUpdatesManager::prepareUpdatesInfo()
{
    if (settingsFolder.isEmpty()) {
        abort(tr("No settings folder to prepare the update in"));
        return;
    }
    pugi::xml_document document;
    document.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node root = document.append_child("updater");
    pugi::xml_node application = root.append_child("application");
    appendText(application, "new_version", lastVersion);
    appendText(application, "bin", binFolder);
    appendText(application, "lib", libFolder);
    appendText(application, "settings", settingsFolder);
    pugi::xml_node list = root.append_child("files");

    QSet<QString> keys;
    // Goes from the newest reply back, so the first entry seen for a key is the newest and older
    // ones are skipped.
    for (auto info = updateInfo.crbegin(); info != updateInfo.crend(); ++info) {
        pugi::xml_document entry;
        entry.load_buffer(info->constData(), size_t(info->size()));
        for (const pugi::xml_node file : entry.child("response").child("files").children("file")) {
            const QString destination = childText(file, "destination");
            const QString name = childText(file, "name");
            // One refused name drops the whole update; updater.xml is written after the loop, so
            // this update has written nothing yet.
            if (name.isEmpty() || !isSafeRelativePath(destination) || !isSafeRelativePath(name)) {
                abort(tr("The update names the file \"%1\" in \"%2\", which is refused")
                          .arg(name, destination));
                return;
            }
            // Cleaning makes spellings of one place equal: "plugins/" with "a.so" and "plugins"
            // with "./a.so" both give "plugins/a.so".
            const QString key = QDir::cleanPath(destination + QLatin1Char('/') + name);
            if (keys.contains(key))
                continue;
            keys.insert(key);
            // A deep copy, because entry and its nodes are gone after this round.
            list.append_copy(file);
        }
    }

    const QString path = settingsFolder + QLatin1String("/updater.xml");
    std::ostringstream stream;
    document.save(stream, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string text = stream.str();
    if (!KcSafeFileWriter::write(path, QByteArray(text.data(), qsizetype(text.size())))) {
        abort(tr("%1 cannot be written").arg(path));
        return;
    }
    Q_EMIT prepared(path);
}

void updater::KcUpdatesManager::onDownloadUpdates()
{
    // current is the file last asked for: with three files and current at 2, 3 >= 3 ends the
    // download. An empty list with current at -1 ends at once.
    if (current + 1 >= files.size()) {
        Q_EMIT downloaded();
        state = StateInstall;
        if (autoInstall)
            QTimer::singleShot(5, this, &KcUpdatesManager::onInstallUpdates);
        return;
    }
    // Advanced before sending, because onReceiveFile() stores the result at current.
    ++current;
    const KcUpdateFile *record = files.at(current);
    if (loader->sendDownloadFile(KcDownloadFileRequest(record->fileId, record->version)).isNull())
        abort(tr("The download of %1 cannot start").arg(record->name));
}

void updater::KcUpdatesManager::onReceiveFile(const QUuid &, QTemporaryFile *file)
{
    // The file is owned here from now on, so one that fits no record is deleted.
    if (current < 0 || current >= files.size()) {
        delete file;
        return;
    }
    delete files.at(current)->file;
    files.at(current)->file = file;
    // Deferred, so the loader's finish handler returns before the next request is posted.
    QTimer::singleShot(0, this, &KcUpdatesManager::onDownloadUpdates);
}

void updater::KcUpdatesManager::onInstallUpdates()
{
    for (const KcUpdateFile *record : std::as_const(files)) {
        if (!record->file)
            continue;
        const QString folder = record->type == 2 ? libFolder : record->type == 3 ? settingsFolder : binFolder;
        // The records are tested here on their own, as the test in prepareUpdatesInfo() covers
        // just the XML entries. An empty folder would make the target start at the file system's
        // root.
        if (folder.isEmpty() || record->name.isEmpty() || !isSafeRelativePath(record->destination) ||
            !isSafeRelativePath(record->name)) {
            abort(tr("The update names the file \"%1\" in \"%2\", which is refused")
                      .arg(record->name, record->destination));
            return;
        }
        const QString target =
            folder + QLatin1Char('/') + record->destination + QLatin1Char('/') + record->name;
        // The old file is replaced only once the new one is completely copied.
        const QString partial = target + QLatin1String(".part");
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy() does not overwrite, so a leftover partial file would make it fail.
        QFile::remove(partial);
        // The conditions run in order and stop at the first failure. The old target must go before
        // the rename, as QFile::rename() does not overwrite either.
        if (!QFile::copy(record->file->fileName(), partial) ||
            (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            abort(tr("%1 cannot be installed as %2").arg(record->file->fileName(), target));
            return;
        }
    }
    Q_EMIT completed();
}
