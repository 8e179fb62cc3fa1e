/*
 * Checks XML handles that are queried by short paths, listed, and saved back to text. Each test
 * parses the same document, whose file elements are split over two files groups, so that a query
 * has to look beyond the first group. A handle has no public sign of being empty in these tests:
 * they save it and take empty output to mean that nothing was found.
 */
#include "common/kcpugixmlbytearraywriter.h"
#include "common/kcxmlnode.h"

#include <QTest>

namespace
{
const QByteArray document = "<?xml version=\"1.0\"?>\n"
                            "<update>\n"
                            "  <files>\n"
                            "    <file name=\"a\">first</file>\n"
                            "    <file name=\"b\"><![CDATA[second <raw>]]></file>\n"
                            "  </files>\n"
                            "  <files>\n"
                            "    <file name=\"c\">third</file>\n"
                            "  </files>\n"
                            "  <note><child/></note>\n"
                            "</update>\n";

QByteArray printed(const KcXmlNode &node)
{
    // save() has to replace what the buffer holds. Were it to append, or to leave the buffer alone
    // for an empty handle, "stale" would remain and the checks for empty output would fail.
    QByteArray out("stale");
    node.save(out);
    return out;
}
} // namespace

class TestKcXmlNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queries_data();
    void queries();
    void nodesSpanSameNamedElements();
    void handlesOutliveTheirOrigin();
    void saveAndWriter();
};

void TestKcXmlNode::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("direct child") << "files"
                                  << "" << true;
    QTest::newRow("grandchild by one word") << "file"
                                            << "" << false;
    // node() finds nothing for a path without an attribute part, although nodes() lists three
    // elements for the same text.
    QTest::newRow("slash path") << "files/file"
                                << "" << false;
    QTest::newRow("attribute hit") << "files/file name=a"
                                   << "first" << true;
    QTest::newRow("cdata text") << "files/file name=b"
                                << "second <raw>" << true;
    QTest::newRow("hit in second group") << "files/file name=c"
                                         << "third" << true;
    QTest::newRow("case-sensitive miss") << "files/file name=A"
                                         << "" << false;
    // Without "=value" the query must not fall back to the first file that has a name.
    QTest::newRow("missing value") << "files/file name"
                                   << "" << false;
    QTest::newRow("element children only") << "note"
                                           << "" << true;
    // The broken part has to end in an empty handle, with no XPath exception reaching the caller.
    QTest::newRow("invalid xpath") << "files/[[ name=a"
                                   << "" << false;
}

void TestKcXmlNode::queries()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(bool, found);

    const KcXmlNode root(document);
    const KcXmlNode node = root.node(query);
    QCOMPARE(node.text(), text);
    QCOMPARE(!printed(node).isEmpty(), found);
}

void TestKcXmlNode::nodesSpanSameNamedElements()
{
    const KcXmlNode root(document);
    const KcXmlNode firstFiles = root.node("files");
    const QList<KcXmlNode> files = firstFiles.nodes("file");
    // The handle stands for all files siblings, not just the first: two file elements from one
    // group and one from the other make 3.
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(2).text(), QStringLiteral("third"));
    QCOMPARE(root.nodes("files/file").size(), 3);

    const QList<KcXmlNode> attributes = firstFiles.nodes("file/@name");
    QCOMPARE(attributes.size(), 3);
    // An attribute match counts as an entry in the list but has no element to print.
    QVERIFY(printed(attributes.first()).isEmpty());

    const KcXmlNode null = root.node("missing");
    QVERIFY(null.nodes("file").isEmpty());
    QVERIFY(null.node("file").text().isEmpty());
    QVERIFY(root.nodes("[[").isEmpty());
}

void TestKcXmlNode::handlesOutliveTheirOrigin()
{
    QList<KcXmlNode> files;
    {
        const KcXmlNode root(document);
        const KcXmlNode copy = root;
        // Both handles to the document die with this block, so the listed ones must keep the
        // parsed tree alive themselves.
        files = copy.nodes("files/file");
    }
    QCOMPARE(files.first().text(), QStringLiteral("first"));

    const KcXmlNode broken(QByteArray("<a><b>"));
    QVERIFY(broken.node("b").text().isEmpty());
    // With round brackets this line would declare a function, not an object.
    const KcXmlNode empty{QByteArray()};
    QVERIFY(printed(empty).isEmpty());
    QVERIFY(empty.nodes("x").isEmpty());
}

void TestKcXmlNode::saveAndWriter()
{
    const KcXmlNode root(document);
    // The output is laid out anew with tabs; the two-space indent of the source is not kept.
    QCOMPARE(printed(root.node("note")), QByteArray("<note>\n\t<child />\n</note>\n"));
    QVERIFY(printed(root.node("nothing")).isEmpty());

    pugi::xml_document doc;
    // The two bytes are one Cyrillic letter in UTF-8. They must come out unchanged, neither
    // escaped nor converted, and the declaration is added by save() as the tree has none.
    doc.append_child("root").append_child("item").text().set("\xd0\x96");
    QByteArray out;
    KcPugiXmlByteArrayWriter writer(&out);
    doc.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    QCOMPARE(out, QByteArray("<?xml version=\"1.0\"?>\n<root>\n\t<item>\xd0\x96</item>\n</root>\n"));
}

QTEST_GUILESS_MAIN(TestKcXmlNode)
#include "tst_kcxmlnode.moc"
