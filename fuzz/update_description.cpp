// An update service's description of a version through the update
// manager's steps: the version walk and the writing of "updater.xml" into
// the settings folder, whose file entries must pass the path checks. A path
// the check lets through must stay inside the folder it is joined to.

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{

void checkInside(const QString &destination, const QString &name)
{
    const QString folder = QStringLiteral("/fuzz/folder");
    if (!isSafeRelativePath(destination) || !isSafeRelativePath(name))
        return;
    const QString joined = QDir::cleanPath(folder + u'/' + destination + u'/' + name);
    if (joined != folder && !joined.startsWith(folder + u'/'))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static updater::KcUpdatesManager *manager = [] {
        static int argc = 1;
        static char name[] = "update_description";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral("0"));
        const QString root = QDir::tempPath() + QStringLiteral("/kc_update_description_%1").arg(::getpid());
        for (const char *folder : {"/bin", "/lib", "/settings"})
            QDir().mkpath(root + QLatin1String(folder));
        auto *made = new updater::KcUpdatesManager;
        made->setUrl(QUrl(QStringLiteral("http://127.0.0.1:9/")));
        made->setTargetFolders(root + "/bin", root + "/lib", root + "/settings");
        return made;
    }();

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    pugi::xml_document document;
    document.load_buffer(bytes.constData(), size_t(bytes.size()));
    const pugi::xml_node response = document.child("response");
    for (const pugi::xml_node file : response.child("files").children("file"))
        checkInside(QString::fromUtf8(file.child("destination").text().get()),
                    QString::fromUtf8(file.child("name").text().get()));
    // The described version is the last one, so that the walk ends here and
    // asks the service for nothing.
    const QString version = QString::fromUtf8(response.child("info").child("version").text().get());
    QMetaObject::invokeMethod(manager, "onReceiveLastVersion", Qt::DirectConnection, Q_ARG(QUuid, QUuid()),
                              Q_ARG(QString, version.isEmpty() ? QStringLiteral("1") : version));
    QMetaObject::invokeMethod(manager, "onReceiveUpdateInfo", Qt::DirectConnection, Q_ARG(QUuid, QUuid()),
                              Q_ARG(QByteArray, bytes));
    return 0;
}
