/*
 * Builds the name and parameters of a request for one file from the strings kept at construction;
 * the application's name is read on each call to parameters().
 */
#include "common/kcdownloadfilerequest.h"

#include <QCoreApplication>

updater::KcDownloadFileRequest::KcDownloadFileRequest(const QString &givenFileId, const QString &givenVersion)
    : requestName(QStringLiteral("downloadFile")), fileId(givenFileId), version(givenVersion)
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
