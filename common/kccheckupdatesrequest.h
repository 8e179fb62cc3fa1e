#ifndef KCCHECKUPDATESREQUEST_H
#define KCCHECKUPDATESREQUEST_H

#include "common/kirequest.h"

namespace updater
{

// "checkUpdates": asks for the update information that leads on from
// version ("application", "version").
class KcCheckUpdatesRequest : public KiRequest
{
public:
    explicit KcCheckUpdatesRequest(const QString &version);
    QString name() const override;
    QMap<QString, QString> parameters() const override;

private:
    QString requestName;
    QString version;
};

} // namespace updater

#endif // KCCHECKUPDATESREQUEST_H
