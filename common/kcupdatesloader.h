#ifndef KCUPDATESLOADER_H
#define KCUPDATESLOADER_H

#include <memory>

#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace updater
{

class KiRequest;
class KcUpdatesReply;

// Client of the update service. Each send posts one request (form body,
// path "/<name>/", query "format=xml") and returns its id; the result comes
// later as a signal carrying that id. Replies are untrusted: an empty,
// oversized (over 1 MiB), malformed or failed reply gives error(id, 100) or
// the service's code; a connection refused, closed, timed out (30 s without
// data) or denied gives error(id, 50) unless the body already reported an
// error. A redirect is followed only within the service's own address (same
// scheme, host and port); one elsewhere is not followed, and the request
// ends as no usable answer: error(id, 100), or error(id, 50) for a download.
// The network access follows the application proxy. GUI thread only.
class KcUpdatesLoader : public QObject
{
    Q_OBJECT

public:
    explicit KcUpdatesLoader(QObject *parent = nullptr);
    ~KcUpdatesLoader() override;

    void setUrl(const QUrl &url);

    // Answer with lastVersionReceived, or error(id, 100) when the reply lacks a name
    // or a build.
    QUuid sendLastVersion(const KiRequest &request);
    // Answers with checkFinished carrying the reply's <response> subtree.
    QUuid sendCheckUpdates(const KiRequest &request);
    // Streams the reply into a temporary file and answers with loadFinished,
    // whose receiver owns the file; a failed transfer gives error(id, 50) and
    // no file. A null id when no temporary file can be created.
    QUuid sendDownloadFile(const KiRequest &request);

    // The last error in words for the user: "Could not reach the update
    // service", the service's HTTP status or its error code.
    const QString &failure() const { return failureText; }

Q_SIGNALS:
    void lastVersionReceived(const QUuid &id, const QString &varsion);
    void checkFinished(const QUuid &id, const QByteArray &updateInformation);
    void loadFinished(const QUuid &id, QTemporaryFile *file);
    void error(const QUuid &id, int code);
    void progress(const QUuid &id, qint64 bytesReceived, qint64 bytesTotal);

private Q_SLOTS:
    void onProgressReply(qint64 bytesReceived, qint64 bytesTotal);
    void onFinishLastVersionReply();
    void onFinishCheckUpdatesReply();
    void onFinishDownloadFileReply();
    void onReadyReadReply();

private:
    QNetworkReply *post(const KiRequest &request, QUuid *id);
    // Posts a request whose XML reply is read whole (aborted past the size
    // cap) and handed to onFinished.
    QUuid sendXmlRequest(const KiRequest &request, void (KcUpdatesLoader::*onFinished)());
    std::unique_ptr<KcUpdatesReply> checkReply(QNetworkReply *reply, QUuid *id);

    // Why reply failed, into failureText.
    void describeFailure(QNetworkReply *reply, int code);

    QUrl url;
    QString failureText;
    std::unique_ptr<QNetworkAccessManager> network;
    QMap<QNetworkReply *, QUuid> requests;
    QMap<QNetworkReply *, QTemporaryFile *> files;
    // Replies aborted because they were sent to another address.
    QSet<QNetworkReply *> refusedRedirects;
};

} // namespace updater

#endif // KCUPDATESLOADER_H
