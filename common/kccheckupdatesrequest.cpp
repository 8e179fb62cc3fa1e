#include "common/kccheckupdatesrequest.h"

#include <QCoreApplication>

updater::KcCheckUpdatesRequest::KcCheckUpdatesRequest(const QString &version)
    : requestName(QStringLiteral("checkUpdates")), version(version)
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
