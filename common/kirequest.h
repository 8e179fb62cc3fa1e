#ifndef KIREQUEST_H
#define KIREQUEST_H

#include <QMap>
#include <QString>

namespace updater
{

// One request to the update service: its name becomes the URL path and its
// parameters the form body.
class KiRequest
{
public:
    virtual ~KiRequest();
    virtual QString name() const = 0;
    virtual QMap<QString, QString> parameters() const = 0;
};

} // namespace updater

#endif // KIREQUEST_H
