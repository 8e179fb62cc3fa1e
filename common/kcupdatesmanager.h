#ifndef KCUPDATESMANAGER_H
#define KCUPDATESMANAGER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QTemporaryFile;
class QTimer;

namespace updater
{

class KcUpdatesLoader;
struct KcUpdateFile;

// Asks the update service whether a version other than the running one
// exists, on demand and periodically, and carries the later update steps:
// walking the update information from version to version, writing
// "updater.xml" into the settings folder, downloading and installing files.
// Every error ends in aborted(). GUI thread only.
class KcUpdatesManager : public QObject
{
    Q_OBJECT

public:
    // The program's one manager, created without a parent on first use.
    static KcUpdatesManager *instance();
    // The address of the update service: $KESTRELLA_UPDATE_URL when set
    // (tests point it at a server of their own), else the built-in one.
    static QUrl serviceUrl();

    explicit KcUpdatesManager(QObject *parent = nullptr);
    ~KcUpdatesManager() override;

    void setUrl(const QUrl &url);
    // Enabled: checks at once and then every minutes; disabled: stops the
    // periodic check.
    void setAutoCheck(bool enabled, int minutes);
    // Checks for a new version, or goes on with a prepared download or
    // installation.
    void checkUpdates();
    // Where installed files go; empty folders leave the update steps
    // without a place to write, and they abort.
    void setTargetFolders(const QString &bin, const QString &lib, const QString &settings);
    // Why the last aborted() came, in words for the user ("Could not reach
    // the update service"); it is logged as a warning too, a failure like the
    // last one (no answer from the service in between) at debug level.
    const QString &failure() const { return failureText; }

Q_SIGNALS:
    void notRequired();
    void newVersionAvailable(const QString &lastVersion);
    void aborted();
    void prepared();
    void downloaded();
    void completed();
    void prepared(const QString &file);

private Q_SLOTS:
    void onAutoCheckTimerTimeout();
    void onLoadError(const QUuid &requestId, int errorCode);
    void onReceiveLastVersion(const QUuid &requestId, const QString &lastVersion);
    void onReceiveUpdateInfo(const QUuid &requestId, const QByteArray &data);
    void onDownloadUpdates();
    void onReceiveFile(const QUuid &requestId, QTemporaryFile *file);
    void onInstallUpdates();

private:
    enum State { StateCheck = 1, StateDownload = 2, StateInstall = 3 };

    void prepareUpdatesInfo();
    void abort(const QString &reason);

    int state = StateCheck;
    KcUpdatesLoader *loader;
    QString binFolder;
    QString libFolder;
    QString settingsFolder;
    QString lastVersion;
    QString version;
    QString failureText;
    QList<KcUpdateFile *> files;
    QList<QByteArray> updateInfo;
    // Versions the update information has led to, to stop a chain that
    // goes round in a circle.
    QSet<QString> visitedVersions;
    int current = -1;
    bool autoInstall = true;
    QTimer *autoCheckTimer = nullptr;
};

} // namespace updater

#endif // KCUPDATESMANAGER_H
