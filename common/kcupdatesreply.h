#ifndef KCUPDATESREPLY_H
#define KCUPDATESREPLY_H

#include <memory>

#include <QByteArray>
#include <QString>

namespace pugi
{
class xml_document;
}

namespace updater
{

// The body of one reply of the update service, parsed and checked. Bodies
// are untrusted: an empty body, one that is not well-formed XML or has no
// root element is an error with code 100; a root with status="failed", or
// whose only child is an <error> element, is an error with the error's
// decimal "code" attribute (0 when missing or not a number) or 100 when
// there is no <error> element. Any thread; no network.
class KcUpdatesReply
{
public:
    explicit KcUpdatesReply(const QByteArray &body);
    ~KcUpdatesReply();
    KcUpdatesReply(const KcUpdatesReply &) = delete;
    KcUpdatesReply &operator=(const KcUpdatesReply &) = delete;

    bool hasError() const { return failed; }
    int errorCode() const { return code; }

    // "<name> build <build>" from the root's children, empty when either is
    // missing or empty or the reply has an error.
    QString lastVersion() const;
    // The root's <response> child with its subtree as UTF-8 text with tab
    // indent and no declaration; empty when missing or on error.
    QByteArray response() const;

private:
    std::unique_ptr<pugi::xml_document> document;
    bool failed = true;
    int code = 100;
};

} // namespace updater

#endif // KCUPDATESREPLY_H
