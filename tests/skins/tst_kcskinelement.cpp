// The skin element record and the schema every element is completed with.
#include "skins/kcadvancedimage.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinelementschema.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QTest>

using IntList = QList<int>;

// Covers two things that work together: the schema functions, which list property ids, picture
// roles and value types for an element id, and KcSkinElement, which stores properties and pictures
// by those numbers and answers defaults for what is absent.
class TestKcSkinElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lists are compared in order, so moving an id in the schema fails a row just as removing
    // it does.
    void schema_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<IntList>("properties");
        QTest::addColumn<IntList>("roles");
        QTest::newRow("buttonClose") << 3001 << IntList{9, 15, 14, 11, 1, 70} << IntList{1};
        QTest::newRow("windowPlayer") << 1001 << IntList{9, 15} << IntList{1, 5};
        QTest::newRow("windowPlaylist") << 1002 << IntList{9, 15} << IntList{};
        QTest::newRow("containerPlaylist") << 2002 << IntList{9, 15, 7, 11} << IntList{6, 7, 4, 5};
        QTest::newRow("containerHeader") << 2003 << IntList{9, 15, 11} << IntList{1};
        QTest::newRow("displayEqualizer") << 15002 << IntList{9, 15, 60, 14, 11, 1} << IntList{1};
        QTest::newRow("global") << 100000 << IntList{9, 15, 14, 11, 8, 60} << IntList{16};
        QTest::newRow("menuContext") << 21001 << IntList{9, 15, 14, 11, 30, 33, 32, 36, 13, 41}
                                     << IntList{8, 1, 9, 4, 5, 6, 7, 20, 19, 23};
        QTest::newRow("playlistMain")
            << 16001 << IntList{9, 15, 11, 40, 63, 60, 62, 61, 30, 32, 31, 36, 35, 3, 66, 67, 65, 37}
            << IntList{4, 5, 6, 7, 18, 17, 23, 21};
        // An id the schema does not know still gets four basic properties but no picture roles.
        QTest::newRow("unknown kind") << 99001 << IntList{9, 15, 14, 11} << IntList{};
    }

    void schema()
    {
        QFETCH(int, id);
        QFETCH(IntList, properties);
        QFETCH(IntList, roles);
        QCOMPARE(skinElementPropertyIds(id), properties);
        QCOMPARE(skinElementPixmapRoles(id), roles);
    }

    void defaultValueTypes()
    {
        const QList<QPair<int, int>> expected{{1, 5},  {3, 1},  {4, 4},  {5, 2},  {7, 1},  {14, 2},
                                              {15, 1}, {30, 6}, {38, 6}, {40, 8}, {41, 8}, {60, 3},
                                              {67, 3}, {70, 2}, {71, 2}, {10, 2}};
        // The loop passes the id as the failure text, since the line number alone would not tell
        // which pair differs.
        for (const auto &[id, type] : expected)
            QVERIFY2(defaultValueType(id) == type, qPrintable(QString::number(id)));
    }

    // A fresh element must be usable without checks: typed getters answer a default, while
    // property() and pixmap() show that nothing is there.
    void newElementAnswersDefaults()
    {
        KcSkinElement element;
        QVERIFY(!element.property(60).isValid());
        QCOMPARE(element.position(), QPoint(0, 0));
        QCOMPARE(element.orientation(), Qt::Horizontal);
        QVERIFY(!element.pixmap(1));
        QCOMPARE(element.pixmapStyle(1), 1);
    }

    void setAndInsertProperty()
    {
        KcSkinElement element;
        element.setProperty(60, QColor(Qt::red));
        // Setting a property that has no record yet creates one with value type 2, although
        // defaultValueType answers 3 for id 60.
        QCOMPARE(element.properties.value(60).valueType, 2);
        QCOMPARE(element.property(60).value<QColor>(), QColor(Qt::red));
        KcSkinProperty colour;
        colour.id = 60;
        colour.valueType = 3;
        colour.value = QColor(Qt::blue);
        element.insertProperty(colour);
        // Once a record exists, setProperty replaces only the value, so the type 3 given through
        // insertProperty stays.
        element.setProperty(60, QColor(Qt::green));
        QCOMPARE(element.properties.value(60).valueType, 3);
        QCOMPARE(element.property(60).value<QColor>(), QColor(Qt::green));
    }

    void position_data()
    {
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<QVariant>("position");
        QTest::addColumn<QPoint>("expected");
        // Having property 1 at all decides, not whether its value is valid: an invalid value gives
        // (0, 0) and the corner (10, 20) of the geometry is not used.
        QTest::newRow("invalid Position wins") << true << QVariant() << QPoint(0, 0);
        QTest::newRow("Geometry corner") << false << QVariant() << QPoint(10, 20);
        QTest::newRow("Position") << true << QVariant(QPoint(3, 4)) << QPoint(3, 4);
    }

    void position()
    {
        QFETCH(bool, hasPosition);
        QFETCH(QVariant, position);
        QFETCH(QPoint, expected);
        KcSkinElement element;
        // The Position property is set only on request, because an absent one and an invalid one
        // lead to different answers.
        if (hasPosition)
            element.setProperty(1, position);
        element.setProperty(4, QRect(10, 20, 100, 30));
        QCOMPARE(element.position(), expected);
    }

    void orientation_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("int 2") << QVariant(2) << int(Qt::Vertical);
        QTest::newRow("text 2") << QVariant(QStringLiteral("2")) << int(Qt::Vertical);
        // Only a value that converts to a number counts. The text "2" does, while the word does
        // not and falls back to horizontal.
        QTest::newRow("word vertical") << QVariant(QStringLiteral("vertical")) << int(Qt::Horizontal);
        QTest::newRow("int 1") << QVariant(1) << int(Qt::Horizontal);
    }

    void orientation()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        KcSkinElement element;
        element.setProperty(5, value);
        QCOMPARE(int(element.orientation()), expected);
    }

    // The QPointers turn null when their image is deleted, which makes visible that the element
    // owns the images handed to it and when it lets go of them.
    void pixmapOwnership()
    {
        QPointer<KcAdvancedImage> first = new KcAdvancedImage(QImage(4, 4, QImage::Format_ARGB32));
        QPointer<KcAdvancedImage> second = new KcAdvancedImage;
        QPointer<KcAdvancedImage> other = new KcAdvancedImage;
        {
            KcSkinElement element;
            KcSkinPixmap record;
            record.role = 1;
            record.image = first;
            record.style = 2;
            element.setPixmap(record);
            QVERIFY(element.pixmap(1));
            QCOMPARE(element.pixmapStyle(1), 2);
            // Setting the image already held must not delete it, or the element would keep a
            // dangling pointer.
            element.setPixmap(record);
            QVERIFY(first);
            record.image = second;
            element.setPixmap(record);
            // Putting another image in the same role deletes the old one, so callers must not use
            // it after that.
            QVERIFY(!first);
            // The second image was built without a picture, and pixmap() answers nothing for it
            // even though the element holds it.
            QVERIFY(!element.pixmap(1));
            record.role = 2;
            record.image = other;
            element.setPixmap(record);
            // Roles are independent: filling role 2 leaves the image in role 1 alive.
            QVERIFY(second);
        }
        // The element has gone out of scope and has taken the images of both roles with it.
        QVERIFY(!second);
        QVERIFY(!other);
    }
};

QTEST_MAIN(TestKcSkinElement)
#include "tst_kcskinelement.moc"
