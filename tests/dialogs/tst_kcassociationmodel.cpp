/*
 * Checks the model, the filtering proxy and the painting delegate of the format list against a
 * table of three formats in two groups. All of them work on the single association manager, whose
 * store and table are set once for the whole run, so a test that adds supported formats has to
 * remove them again before the next one. The painting and tooltip tests use the delegate directly
 * with options filled in by hand.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "dialogs/kcassociationdelegate.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcassociationmodel.h"
#include "dialogs/kcassociationproxymodel.h"
#include "dialogs/kiassociationlibrary.h"
#include "dialogs/kiassociationstore.h"

namespace
{
// A store that remembers nothing: each row starts unticked. associated() still has to return one
// answer per key.
class MemoryStore : public KiAssociationStore
{
public:
    QString associationKey(const QString &pattern) const override { return pattern; }
    void registerHandler(const QList<KcAssociationEntry *> &) override {}
    QList<bool> associated(const QStringList &keys) const override { return QList<bool>(keys.size(), false); }
    void setAssociated(const QMap<QString, bool> &) override {}
};

// With a header for each group the rows are 0 Audio, 1 *.mp3, 2 *.flac, 3 Playlists and 4 *.m3u;
// the tests below use these numbers.
class TwoFormats : public sdk::association::KiAssociationLibrary
{
public:
    QList<QPair<int, QString>> groups() const override { return {{1, "Audio"}, {2, "Playlists"}}; }
    QList<KcAssociationEntry *> formats() const override
    {
        // A single flat colour lets the painting test recognise the picture by one pixel.
        QPixmap green(8, 8);
        green.fill(QColor(0, 200, 0));
        return {new KcAssociationEntry{1, "MPEG-1 or MPEG-2 Audio Layer III", "Music", "*.mp3", green, ""},
                new KcAssociationEntry{1, "Free Lossless Audio Codec", "Lossless", "*.flac", green, ""},
                new KcAssociationEntry{2, "M3U", "Lists", "*.m3u", QPixmap(), ""}};
    }
};
} // namespace

class TestKcAssociationModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsAndRoles();
    void proxyShowsSupportedFormats();
    void paintsHeaderAndFormat();
    void cutRowShowsItsLinesInItsTooltip_data();
    void cutRowShowsItsLinesInItsTooltip();
};

void TestKcAssociationModel::initTestCase()
{
    // A fixed style keeps the painting from varying with the desktop's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    KcAssociationManager::instance()->setStore(std::make_unique<MemoryStore>());
    const TwoFormats library;
    KcAssociationManager::instance()->setLibrary(&library);
}

void TestKcAssociationModel::rowsAndRoles()
{
    KcAssociationModel model;
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 1);
    // 49 is 1 + 16 + 32: selectable, checkable by the user and enabled, but not editable.
    QCOMPARE(int(model.flags(model.index(0, 0))), 49);
    const QModelIndex mp3 = model.index(1, 0);
    QCOMPARE(mp3.data().toString(), QString(""));
    // Needed as well because QCOMPARE takes a null string and an empty one as equal.
    QVERIFY(!mp3.data().toString().isNull());
    QCOMPARE(mp3.data(KcAssociationModel::PatternRole).toString(), QStringLiteral("*.mp3"));
    QCOMPARE(mp3.data(KcAssociationModel::GroupRole).toInt(), 1);
    // A header row answers 0 and not the number of the group it opens.
    QCOMPARE(model.index(0, 0).data(KcAssociationModel::GroupRole).toInt(), 0);
    QVERIFY(!mp3.data(Qt::UserRole + 2).isValid());

    // An unsupported row: accepted, announced, unchanged.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(mp3, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(mp3.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Only the check state can be written.
    QVERIFY(!model.setData(mp3, Qt::Checked, Qt::DisplayRole));
}

void TestKcAssociationModel::proxyShowsSupportedFormats()
{
    KcAssociationModel model;
    KcAssociationProxyModel proxy;
    proxy.setSourceModel(&model);
    // The filter depends on the manager's list of supported formats, so a change there has to make
    // the proxy filter again.
    connect(KcAssociationManager::instance(), &KcAssociationManager::signalSupportedFormatsChanged, &proxy,
            &QSortFilterProxyModel::invalidate);
    // The two headers stay visible even with no supported format below them.
    QCOMPARE(proxy.rowCount(), 2);
    KcAssociationManager::instance()->addSupportedFormats({"*.mp3", "*.flac"});
    QCOMPARE(proxy.rowCount(), 4);
    // A click through the proxy ticks the row, and the group follows.
    QVERIFY(proxy.setData(proxy.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(KcAssociationManager::instance()->state(1), Qt::Checked);
    // Only one of the two supported Audio rows is ticked.
    QCOMPARE(KcAssociationManager::instance()->state(0), Qt::PartiallyChecked);
    KcAssociationManager::instance()->removeSupportedFormats({"*.mp3", "*.flac"});
    QCOMPARE(proxy.rowCount(), 2);
}

void TestKcAssociationModel::paintsHeaderAndFormat()
{
    KcAssociationModel model;
    KcAssociationDelegate delegate;
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    // The two heights, 22 and 38, are those of the rectangles painted below and together fill the
    // 60 pixel image.
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 22);
    QCOMPARE(delegate.sizeHint(option, model.index(1, 0)).height(), 38);

    QImage image(300, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    option.rect = QRect(0, 0, 300, 22);
    delegate.paint(&painter, option, model.index(0, 0));
    option.rect = QRect(0, 22, 300, 38);
    delegate.paint(&painter, option, model.index(1, 0));
    painter.end();

    // The header row in the palette's button colours (light or dark dialogs).
    QCOMPARE(image.pixelColor(297, 2), option.palette.color(QPalette::Button));
    // The picture fills its square beside the check box.
    bool green = false;
    // Searches the middle line of the format row, y = 22 + 19 = 41, from the left, so the exact
    // width of the check box does not matter.
    for (int x = 0; x < 80 && !green; ++x)
        green = image.pixelColor(x, 22 + 19) == QColor(0, 200, 0);
    QVERIFY(green);
}

// The first line is cut at its right end only when the row is too narrow
// for it; the whole lines are then in the row's tooltip.
void TestKcAssociationModel::cutRowShowsItsLinesInItsTooltip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("toolTip");
    // The tooltip has the pattern in capitals and the name on its first line and the description
    // on its second.
    QTest::newRow("cut") << 150 << "*.FLAC - Free Lossless Audio Codec\nLossless";
    QTest::newRow("whole") << 600 << QString();
}

void TestKcAssociationModel::cutRowShowsItsLinesInItsTooltip()
{
    QFETCH(int, width);
    QFETCH(QString, toolTip);
    KcAssociationModel model;
    QListView view;
    view.setModel(&model);
    // The view is the parent and deletes the delegate.
    auto *delegate = new KcAssociationDelegate(&view);
    view.setItemDelegate(delegate);
    view.resize(width, 200);
    view.show();
    // A tooltip left by the previous data row would be taken for this one's, and hiding may take a
    // moment, hence the wait.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QModelIndex flac = model.index(2, 0);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // The row is given the tested width directly, so the result does not depend on how the view
    // lays out its items.
    option.rect = QRect(0, 0, width, 38);
    const QPoint local(width / 2, 10);
    QHelpEvent event(QEvent::ToolTip, local, view.viewport()->mapToGlobal(local));
    delegate->helpEvent(&event, &view, option, flac);
    // A hidden tooltip counts as empty text. The expected text is converted to rich text as the
    // delegate shows it, except when empty, since the conversion would turn even that into a
    // paragraph tag.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
             toolTip.isEmpty() ? toolTip : Qt::convertFromPlainText(toolTip));
}

QTEST_MAIN(TestKcAssociationModel)
#include "tst_kcassociationmodel.moc"
