#ifndef KCDOWNLOADFILEREQUEST_H
#define KCDOWNLOADFILEREQUEST_H

#include "common/kirequest.h"

namespace updater
{

// "downloadFile": asks for one file of an update ("fileId", "version",
// "application").
class KcDownloadFileRequest : public KiRequest
{
public:
    KcDownloadFileRequest(const QString &fileId, const QString &version);
    QString name() const override;
    QMap<QString, QString> parameters() const override;

private:
    QString requestName;
    QString fileId;
    QString version;
};

} // namespace updater

#endif // KCDOWNLOADFILEREQUEST_H
