/*
 * Supplies the request's name and parameters; the version is fixed at construction, while the
 * application name is read at each parameters() call.
 */
#include "common/kccheckupdatesrequest.h"

#include <QCoreApplication>

updater::KcCheckUpdatesRequest::KcCheckUpdatesRequest(const QString &givenVersion)
    : requestName(QStringLiteral("checkUpdates")), version(givenVersion)
{
}

QString updater::KcCheckUpdatesRequest::name() const
{
    return requestName;
}

QMap<QString, QString> updater::KcCheckUpdatesRequest::parameters() const
{
    return {{QStringLiteral("application"), QCoreApplication::applicationName()},
            {QStringLiteral("version"), version}};
}
