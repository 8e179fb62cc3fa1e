#ifndef KCXMLNODE_H
#define KCXMLNODE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <pugixml.hpp>

#include <memory>

// A handle on one element of a parsed XML document. Handles are values:
// every handle derived from another shares its document, which lives until
// the last of them is destroyed. Handles of one document may be copied and
// destroyed on different threads; the document itself must only be read
// from one thread at a time.
//
// Every operation on a null handle (nothing found, unparsable input) is
// harmless: it answers null handles, an empty list, "" or an empty array.
class KcXmlNode
{
public:
    // Parses data (any encoding pugixml detects) and stands for its root
    // element; parse errors are not reported, the root may then be null.
    explicit KcXmlNode(const QByteArray &data);

    // With one word: the first direct child element of that name. With
    // "xpath attr=value": the first element of nodes(xpath) whose attribute
    // attr equals value exactly; a null handle when none does.
    KcXmlNode node(const QString &query) const;
    // Evaluates the name path of this element, "/" and xpath; so it selects
    // matches below every element with the same name path. A selected
    // attribute, or an invalid expression, gives null handles or nothing.
    QList<KcXmlNode> nodes(const QString &xpath) const;
    // The first text or CDATA child, or "".
    QString text() const;
    // Prints this element and its subtree as UTF-8, tab-indented, without a
    // declaration. A null handle leaves out empty.
    void save(QByteArray &out) const;

private:
    KcXmlNode(const KcXmlNode &other, pugi::xml_node node);

    QUuid id;
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node xmlNode;
};

#endif // KCXMLNODE_H
