/*
 * Gives the updater's request its fixed name and one parameter, the application name, which is
 * read anew at each call.
 */
#include "common/kclastversionrequest.h"

#include <QCoreApplication>

updater::KcLastVersionRequest::KcLastVersionRequest() : requestName(QStringLiteral("lastVersion")) {}

QString updater::KcLastVersionRequest::name() const
{
    return requestName;
}

QMap<QString, QString> updater::KcLastVersionRequest::parameters() const
{
    return {{QStringLiteral("software_name"), QCoreApplication::applicationName()}};
}
