/*
 * Wraps pugixml nodes in handles that share one parsed document. Lookups with an attribute
 * condition filter the result of nodes(), and their results are built by the private constructor,
 * which copies the document pointer. Null nodes need few checks, since pugixml answers calls on
 * them with null nodes or empty strings.
 */
#include "common/kcxmlnode.h"

#include "common/kcpugixmlbytearraywriter.h"

KcXmlNode::KcXmlNode(const QByteArray &data)
    : id(QUuid::createUuid()), document(std::make_shared<pugi::xml_document>())
{
    document->load_buffer(data.constData(), size_t(data.size()), pugi::parse_default, pugi::encoding_auto);
    xmlNode = document->document_element();
}

KcXmlNode::KcXmlNode(const KcXmlNode &other, pugi::xml_node node)
    : id(other.id), document(other.document), xmlNode(node)
{
}

KcXmlNode KcXmlNode::node(const QString &query) const
{
    const QStringList parts = query.split(QLatin1Char(' '));
    if (parts.size() < 2)
        return KcXmlNode(*this, xmlNode.child(query.toUtf8().constData()));

    // For "track id=7" the name is id and the value 7, tested on the elements of nodes("track").
    const int equals = parts.at(1).indexOf(QLatin1Char('='));
    const QByteArray name = (equals < 0 ? parts.at(1) : parts.at(1).left(equals)).toUtf8();
    const QByteArray value = (equals < 0 ? QString() : parts.at(1).mid(equals + 1)).toUtf8();
    // Without "=" the value is empty and also matches elements lacking the attribute, which
    // pugixml reads as "".
    for (const KcXmlNode &candidate : nodes(parts.at(0))) {
        if (value == candidate.xmlNode.attribute(name.constData()).value())
            return candidate;
    }
    return KcXmlNode(*this, pugi::xml_node());
}

QList<KcXmlNode> KcXmlNode::nodes(const QString &xpath) const
{
    QList<KcXmlNode> result;
    if (!xmlNode)
        return result;

    // For b inside a and xpath "c" the path becomes "/a/b/c", absolute from the document. The
    // document node is left out because its empty name would yield a leading "//", a search at any
    // depth.
    QByteArray path;
    for (pugi::xml_node n = xmlNode; n && n.type() != pugi::node_document; n = n.parent())
        path.prepend(QByteArray("/") + n.name());
    path += '/' + xpath.toUtf8();

    try {
        const pugi::xpath_node_set selected = xmlNode.select_nodes(path.constData());
        result.reserve(qsizetype(selected.size()));
        for (const pugi::xpath_node &match : selected)
            result.append(KcXmlNode(*this, match.node()));
    } catch (const pugi::xpath_exception &) {
        result.clear();
    }
    return result;
}

QString KcXmlNode::text() const
{
    for (pugi::xml_node child = xmlNode.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return QString::fromUtf8(child.value());
    }
    return QString();
}

void KcXmlNode::save(QByteArray &out) const
{
    out.clear();
    if (!xmlNode)
        return;
    KcPugiXmlByteArrayWriter writer(&out);
    xmlNode.print(writer, "\t", pugi::format_indent, pugi::encoding_utf8, 0);
}
