/*
 * Turns requests into HTTP posts and their replies into signals. post() builds the form and enters
 * the reply under a fresh id in requests. XML replies pass through checkReply(), which judges the
 * body before a handler uses it, while a download streams into a temporary file held in files. The
 * slots find their reply through sender(), so they work only when called by its signals. Leaving
 * requests marks a reply as answered, and failureText is set before error goes out, so a receiver
 * can read failure() inside its slot.
 */
#include "common/kcupdatesloader.h"

#include "common/kccommonlog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QUrlQuery>

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesreply.h"
#include "common/kirequest.h"

namespace
{

const qint64 maxReplySize = 1024 * 1024;
const int transferTimeout = 30000;

// Picks the errors that checkReply() reports as 50 even when the body parsed. Others, such as
// ContentNotFoundError for a 404, leave the verdict to the body.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return false;
    }
}

// Whether a and b name the same service: scheme, host and port alike.
bool sameAddress(const QUrl &a, const QUrl &b)
{
    // A port not named counts as the scheme's default: https without a port equals https with 443,
    // while http and https on one host already differ by scheme.
    const int defaultPort = a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort) == b.port(defaultPort);
}

} // namespace

updater::KcUpdatesLoader::KcUpdatesLoader(QObject *parent)
    : QObject(parent), network(std::make_unique<QNetworkAccessManager>())
{
}

updater::KcUpdatesLoader::~KcUpdatesLoader()
{
    // The replies are destroyed with network after this body; cut off first, they cannot call
    // slots of a half-destroyed loader.
    for (QNetworkReply *reply : requests.keys())
        reply->disconnect(this);
    // Finished downloads are no longer in this map, so a file already handed to a receiver is not
    // deleted here.
    qDeleteAll(files);
}

void updater::KcUpdatesLoader::setUrl(const QUrl &givenUrl)
{
    this->url = givenUrl;
}

QNetworkReply *updater::KcUpdatesLoader::post(const KiRequest &request, QUuid *id)
{
    QMap<QString, QString> parameters = request.parameters();
    parameters.insert(QStringLiteral("os"), osName());
    // Encoding keeps separators inside keys and values apart from those of the form: a value "a&b"
    // is sent as "a%26b".
    QByteArrayList pairs;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        pairs << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());

    QUrl target = url;
    // Replaces any path the service address has: a request named "x" goes to "/x/".
    target.setPath(QLatin1Char('/') + request.name() + QLatin1Char('/'));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("xml"));
    target.setQuery(query);

    QNetworkRequest networkRequest(target);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QStringLiteral("application/x-www-form-urlencoded"));
    networkRequest.setTransferTimeout(transferTimeout);
    // Qt's default policy follows a redirect to any host over https: an
    // answer is taken only from the service's own address.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = network->post(networkRequest, pairs.join('&'));
    // Under this policy the reply waits at a redirect until redirectAllowed() is emitted. Each
    // further hop is compared with the service address again, not with the hop before it.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &redirect) {
        if (sameAddress(redirect, url)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        qCWarning(lcCommon).noquote() << "KcUpdatesLoader: a redirect to another address is not followed:"
                                      << redirect
                                             .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                       QUrl::RemoveQuery | QUrl::RemoveFragment)
                                             .toString();
        // Recorded before the abort, because the finish handlers use this set to tell a refused
        // redirect from a lost connection.
        refusedRedirects.insert(reply);
        // Not from inside the reply's own signal, which goes on with it.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    *id = QUuid::createUuid();
    requests.insert(reply, *id);
    return reply;
}

QUuid updater::KcUpdatesLoader::sendLastVersion(const KiRequest &request)
{
    return sendXmlRequest(request, &KcUpdatesLoader::onFinishLastVersionReply);
}

QUuid updater::KcUpdatesLoader::sendCheckUpdates(const KiRequest &request)
{
    return sendXmlRequest(request, &KcUpdatesLoader::onFinishCheckUpdatesReply);
}

QUuid updater::KcUpdatesLoader::sendXmlRequest(const KiRequest &request,
                                               void (KcUpdatesLoader::*onFinished)())
{
    QUuid id;
    QNetworkReply *reply = post(request, &id);
    // Stops an oversized reply while it arrives; abort() leads to finished, so the request is
    // still answered through onFinished.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxReplySize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, onFinished);
    return id;
}

QUuid updater::KcUpdatesLoader::sendDownloadFile(const KiRequest &request)
{
    // Opened before posting, so a failure here leaves no request behind and no signal follows the
    // null id.
    auto *file = new QTemporaryFile();
    if (!file->open()) {
        qCWarning(lcCommon) << "KcUpdatesLoader::sendDownloadFile:" << file->errorString();
        delete file;
        return QUuid();
    }
    QUuid id;
    QNetworkReply *reply = post(request, &id);
    files.insert(reply, file);
    connect(reply, &QNetworkReply::finished, this, &KcUpdatesLoader::onFinishDownloadFileReply);
    connect(reply, &QNetworkReply::downloadProgress, this, &KcUpdatesLoader::onProgressReply);
    connect(reply, &QNetworkReply::readyRead, this, &KcUpdatesLoader::onReadyReadReply);
    return id;
}

std::unique_ptr<updater::KcUpdatesReply> updater::KcUpdatesLoader::checkReply(QNetworkReply *reply, QUuid *id)
{
    // Deletion waits for the event loop, so the reply can still be read below and by
    // describeFailure().
    reply->deleteLater();
    const auto it = requests.constFind(reply);
    if (it == requests.constEnd())
        return nullptr;
    *id = it.value();
    requests.remove(reply);
    if (refusedRedirects.remove(reply)) {
        failureText = tr("The update service gave no usable answer");
        Q_EMIT error(*id, 100);
        return nullptr;
    }

    // The one byte beyond the cap tells a reply of exactly 1048576 bytes, which is kept, from a
    // longer one, which is then parsed as an empty body.
    QByteArray body = reply->read(maxReplySize + 1);
    if (body.size() > maxReplySize)
        body.clear();
    auto parsed = std::make_unique<KcUpdatesReply>(body);
    // The code found in the body comes first: a connection closed after a body reporting code 7
    // gives 7, not 50.
    if (parsed->hasError()) {
        describeFailure(reply, parsed->errorCode());
        Q_EMIT error(*id, parsed->errorCode());
        return nullptr;
    }
    if (isConnectionError(reply->error())) {
        describeFailure(reply, 50);
        Q_EMIT error(*id, 50);
        return nullptr;
    }
    return parsed;
}

void updater::KcUpdatesLoader::describeFailure(QNetworkReply *reply, int code)
{
    // Without an HTTP answer the attribute is invalid and toInt() gives 0. A status from 400 up
    // outranks the code: 503 with code 50 reads as "answered 503", but 200 with code 100 as no
    // usable answer and 200 with code 7 as error 7.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        failureText = tr("Could not reach the update service");
    else if (status >= 400)
        failureText = tr("The update service answered %1").arg(status);
    else if (code == 50 || code == 100)
        failureText = tr("The update service gave no usable answer");
    else
        failureText = tr("The update service answered with error %1").arg(code);
}

void updater::KcUpdatesLoader::onFinishLastVersionReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qCDebug(lcCommon, "KcUpdatesLoader::onFinishLastVersionReply: reply = 0");
        return;
    }
    QUuid id;
    const std::unique_ptr<KcUpdatesReply> parsed = checkReply(reply, &id);
    if (!parsed)
        return;
    const QString version = parsed->lastVersion();
    if (version.isEmpty()) {
        failureText = tr("The update service named no version");
        Q_EMIT error(id, 100);
    } else
        Q_EMIT lastVersionReceived(id, version);
}

void updater::KcUpdatesLoader::onFinishCheckUpdatesReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qCDebug(lcCommon, "KcUpdatesLoader::onFinishCheckUpdatesReply: reply = 0");
        return;
    }
    QUuid id;
    const std::unique_ptr<KcUpdatesReply> parsed = checkReply(reply, &id);
    if (parsed)
        Q_EMIT checkFinished(id, parsed->response());
}

void updater::KcUpdatesLoader::onReadyReadReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qCDebug(lcCommon, "KcUpdatesLoader::onReadyReadReply: reply = 0");
        return;
    }
    QTemporaryFile *file = files.value(reply);
    if (!file) {
        qCDebug(lcCommon, "KcUpdatesLoader::onReadyReadReply: temporary file not found");
        return;
    }
    // Written out piece by piece, so a large download does not gather in memory; the size cap of
    // sendXmlRequest() does not apply to it.
    if (reply->bytesAvailable() > 0)
        file->write(reply->readAll());
}

void updater::KcUpdatesLoader::onProgressReply(qint64 bytesReceived, qint64 bytesTotal)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qCDebug(lcCommon, "KcUpdatesLoader::onProgressReply: reply = 0");
        return;
    }
    // Progress that arrives after the request was answered has no id any more and is dropped.
    const auto it = requests.constFind(reply);
    if (it == requests.constEnd()) {
        qCDebug(lcCommon, "KcUpdatesLoader::onProgressReply: reply not found in active request list");
        return;
    }
    Q_EMIT progress(it.value(), bytesReceived, bytesTotal);
}

void updater::KcUpdatesLoader::onFinishDownloadFileReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        qCDebug(lcCommon, "KcUpdatesLoader::onFinishDownloadFileReply: reply = 0");
        return;
    }
    reply->deleteLater();
    const auto it = requests.constFind(reply);
    if (it == requests.constEnd()) {
        qCDebug(lcCommon, "KcUpdatesLoader::onFinishDownloadFileReply: request id not found.");
        return;
    }
    // Copied before remove(), which invalidates the iterator.
    const QUuid id = it.value();
    requests.remove(reply);
    QTemporaryFile *file = files.take(reply);
    if (!file) {
        qCDebug(lcCommon, "KcUpdatesLoader::onFinishDownloadFileReply: temporary file not found");
        return;
    }
    // Picks up what is still unread after the last readyRead, so the end of the file is not lost.
    if (reply->bytesAvailable() > 0)
        file->write(reply->readAll());
    const bool refused = refusedRedirects.remove(reply);
    // Unlike in checkReply(), every network error counts, a 404 included: no body is parsed here,
    // and an error page must not pass for the file.
    const bool failed =
        refused || reply->error() != QNetworkReply::NoError || file->error() != QFileDevice::NoError;
    file->close();
    if (failed) {
        delete file;
        if (refused)
            failureText = tr("The update service gave no usable answer");
        else
            describeFailure(reply, 50);
        Q_EMIT error(id, 50);
        return;
    }
    // Closed but still on disk: by default a QTemporaryFile removes its file when the object is
    // deleted, so the receiver must keep the object as long as it needs the contents.
    Q_EMIT loadFinished(id, file);
}
