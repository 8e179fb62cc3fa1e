/*
 * Parses the reply once, in the constructor, and lets the accessors read the finished tree. The
 * object starts out as failed with code 100, so each early return there leaves an error standing
 * and only the constructor's last lines clear it. Both accessors test that flag before they look
 * at the tree.
 */
#include "common/kcupdatesreply.h"

#include <sstream>

#include <pugixml.hpp>

updater::KcUpdatesReply::KcUpdatesReply(const QByteArray &body)
    : document(std::make_unique<pugi::xml_document>())
{
    if (body.isEmpty())
        return;
    if (!document->load_buffer(body.constData(), size_t(body.size())))
        return;
    const pugi::xml_node root = document->document_element();
    if (!root)
        return;

    const pugi::xml_node error = root.child("error");
    // The default parse drops comments and whitespace-only text, so neither counts as a sibling;
    // an error element beside other elements is not a failure by itself.
    const bool onlyError = error && error == root.first_child() && !error.next_sibling();
    if (QLatin1String(root.attribute("status").value()) == QLatin1String("failed") || onlyError) {
        if (error) {
            bool ok = false;
            const int value = QString::fromUtf8(error.attribute("code").value()).toInt(&ok, 10);
            code = ok ? value : 0;
        }
        return;
    }
    failed = false;
    code = 0;
}

updater::KcUpdatesReply::~KcUpdatesReply() = default;

QString updater::KcUpdatesReply::lastVersion() const
{
    if (failed)
        return QString();
    const pugi::xml_node root = document->document_element();
    const QString name = QString::fromUtf8(root.child("name").text().get());
    const QString build = QString::fromUtf8(root.child("build").text().get());
    if (name.isEmpty() || build.isEmpty())
        return QString();
    // Name "2.1" with build "340" gives "2.1 build 340".
    return name + QLatin1String(" build ") + build;
}

QByteArray updater::KcUpdatesReply::response() const
{
    if (failed)
        return QByteArray();
    const pugi::xml_node response = document->document_element().child("response");
    if (!response)
        return QByteArray();
    std::ostringstream stream;
    response.print(stream, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string text = stream.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}
