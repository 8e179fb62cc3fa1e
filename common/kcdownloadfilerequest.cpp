#include "common/kcdownloadfilerequest.h"

#include <QCoreApplication>

updater::KcDownloadFileRequest::KcDownloadFileRequest(const QString &fileId, const QString &version)
    : requestName(QStringLiteral("downloadFile")), fileId(fileId), version(version)
{
}

QString updater::KcDownloadFileRequest::name() const
{
    return requestName;
}

QMap<QString, QString> updater::KcDownloadFileRequest::parameters() const
{
    return {{QStringLiteral("fileId"), fileId},
            {QStringLiteral("version"), version},
            {QStringLiteral("application"), QCoreApplication::applicationName()}};
}
