#ifndef KCLASTVERSIONREQUEST_H
#define KCLASTVERSIONREQUEST_H

#include "common/kirequest.h"

namespace updater
{

// "lastVersion": asks for the newest version of this application
// ("software_name" = the application name).
class KcLastVersionRequest : public KiRequest
{
public:
    KcLastVersionRequest();
    QString name() const override;
    QMap<QString, QString> parameters() const override;

private:
    QString requestName;
};

} // namespace updater

#endif // KCLASTVERSIONREQUEST_H
