// The skin list of the settings dialog: rows and roles over the catalogue,
// and how a row is drawn.
#include "skinfixture.h"

#include "core/kcplayersettings.h"

#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskindelegate.h"
#include "skins/kcskinmanager.h"
#include "skins/kcskinmodel.h"
#include "skins/keskinmodelrole.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace skinfixture;

// Works on one catalogue of two skins, Alpha in row 0 and Beta in row 1, which initTestCase puts
// into the shared KcSkinManager. The tests run in the order they are declared and the current skin
// carries over: rowsAndRoles expects Beta without the mark, so it has to stay ahead of the test
// that makes Beta current.
class TestKcSkinModel : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Draws a single row through the delegate alone, with no view, so its pixels can be compared.
    // The state is enabled but not selected, which keeps a selection highlight out of the picture.
    QImage paintRow(const QModelIndex &index)
    {
        KcSkinDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 40);
        option.state = QStyle::State_Enabled;
        QImage image(300, 40, QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory. The white ground also gives the fading check a
        // known colour to blend with.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString skins = dir.filePath(QStringLiteral("Skins"));
        // One solid colour, so any pixel of the drawn screenshot tells whether it was faded.
        QPixmap shot(16, 16);
        shot.fill(Qt::red);
        // Version 2.5, author Me and type 3 are the values rowsAndRoles reads back through the
        // roles; only the name differs between the skins.
        const auto skin = [&shot](const QString &name) {
            return Files{
                {QStringLiteral("skin.xml"),
                 QStringLiteral("<?xml version=\"1.0\"?><Root><Info>"
                                "<Name type=\"QString\">%1</Name><Version type=\"QString\">2.5</Version>"
                                "<Author type=\"QString\">Me</Author><Type type=\"int\">3</Type>"
                                "</Info><global/></Root>")
                     .arg(name)
                     .toUtf8()}};
        };
        // One skin is a plain folder and the other a package, so the catalogue has to list both
        // kinds.
        QVERIFY(writeFolder(skins + QStringLiteral("/A"), skin(QStringLiteral("Alpha"))));
        QVERIFY(writePackage(skins + QStringLiteral("/B.skin"), skin(QStringLiteral("Beta"))));
        KcSkinManager *manager = KcSkinManager::instance();
        manager->setSkinFactory(new KcAudioPlayerSkinFactory);
        manager->encryptedPackages = false;
        manager->setDefaultSkinsPath(skins);
        // The skin files hold no picture, so the shot goes straight into the entries. This needs
        // the catalogue to be filled already, with both skins in it.
        manager->catalogue().value(0)->screenshot = shot;
        manager->catalogue().value(1)->screenshot = shot;
    }

    // The entries hold pixmaps, which must not outlive the GUI application. This slot runs after
    // the last test, while the application still exists.
    void cleanupTestCase() { delete KcSkinManager::instance(); }

    void rowsAndRoles()
    {
        KcSkinModel model;
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 1);
        // The model is a flat list: a row has no children, and asking for an index below a row
        // gives an invalid one.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
        const QModelIndex beta = model.index(1, 0);
        QCOMPARE(beta.data(SkinModelRoleName).toString(), QStringLiteral("Beta"));
        QCOMPARE(beta.data(SkinModelRoleIndex).toInt(), 1);
        QCOMPARE(beta.data(SkinModelRoleVersion).toString(), QStringLiteral("2.5"));
        QCOMPARE(beta.data(SkinModelRoleAuthor).toString(), QStringLiteral("Me"));
        QCOMPARE(beta.data(SkinModelRoleType).toInt(), 3);
        QVERIFY(beta.data(SkinModelRolePath).toString().endsWith(QLatin1String("/B.skin")));
        QVERIFY(!beta.data(SkinModelRoleScreenshot).value<QPixmap>().isNull());
        QCOMPARE(beta.data(SkinModelRoleCurrent).toBool(), false);
        QVERIFY(!beta.data(38).isValid());
        // No display text is offered, so a standard delegate would draw a row without its name;
        // the texts come through the skin roles.
        QVERIFY(!beta.data(Qt::DisplayRole).isValid());
        QCOMPARE(model.flags(beta), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // A row just past the end and a negative row both give an invalid variant instead of
        // reading outside the catalogue.
        QVERIFY(!model.index(2, 0).data(SkinModelRoleName).isValid());
        QVERIFY(!model.index(-1, 0).data(SkinModelRoleName).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Two rows in the list make two signals, one for each row, not one signal for a joined
        // range.
        model.slotSkinChanged({0, 1});
        QCOMPARE(changed.size(), 2);
    }

    // Switching skins moves the mark from one row to another: a view hears
    // of every row, so the row that lost the mark is drawn again too and
    // never shows a second mark.
    void aSkinSwitchRedrawsEveryMark()
    {
        KcSkinModel model;
        // The caller owns the skin that skin() returns. Alpha is opened first so that the switch
        // to Beta has a mark to take away.
        std::unique_ptr<KaBaseSkin> alpha(
            KcSkinManager::instance()->skin(QStringLiteral("Alpha"), true, true));
        // Created after Alpha was opened, so only the signals of the switch to Beta are counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        std::unique_ptr<KaBaseSkin> beta(KcSkinManager::instance()->skin(QStringLiteral("Beta"), true, true));
        KcPlayerSettings::instance()->setCurrentSkinName(QStringLiteral("Beta"));
        QVERIFY(!model.index(0, 0).data(SkinModelRoleCurrent).toBool());
        QVERIFY(model.index(1, 0).data(SkinModelRoleCurrent).toBool());
        // Each signal carries a first and a last index. Collecting the rows between them accepts
        // one signal for 0 to 1 as well as two signals for one row each.
        QSet<int> announced;
        for (const QList<QVariant> &call : std::as_const(changed))
            for (int row = call.at(0).toModelIndex().row(); row <= call.at(1).toModelIndex().row(); ++row)
                announced << row;
        QCOMPARE(announced, QSet<int>({0, 1}));
    }

    void rowHeightIsTwoLinesAndSix()
    {
        KcSkinDelegate delegate;
        QStyleOptionViewItem option;
        // The height rests on the font alone, so an invalid index will do. With a font height of
        // 15 the row is 15 * 2 + 6 = 36 pixels high.
        QCOMPARE(delegate.sizeHint(option, QModelIndex()).height(), option.fontMetrics.height() * 2 + 6);
    }

    void skinsNotInUseAreFaded()
    {
        KcSkinModel model;
        std::unique_ptr<KaBaseSkin> alpha(
            KcSkinManager::instance()->skin(QStringLiteral("Alpha"), true, true));
        QVERIFY(alpha);
        // The test before this one left Beta current; opening Alpha above has moved the mark back
        // to row 0.
        QVERIFY(model.index(0, 0).data(SkinModelRoleCurrent).toBool());
        const QImage current = paintRow(model.index(0, 0));
        const QImage other = paintRow(model.index(1, 0));
        QCOMPARE(current.pixelColor(20, 20), QColor(Qt::red));
        // The check mark's 16 x 16 square, 5 from the right and 2 from the bottom.
        const QRect mark(299 - 16 - 5, 39 - 16 - 2, 16, 16);
        // The square begins at (278, 21), because 299 and 39 are the last column and row of the
        // 300 x 40 image.
        QVERIFY(current.copy(mark) != other.copy(mark));
        // Red over white keeps red at 255 while green rises as opacity falls: half opacity gives a
        // green of about 127, full opacity gives 0. A green above 50 therefore means an opacity
        // below about 80 percent.
        const QColor faded = other.pixelColor(20, 20);
        QVERIFY2(faded.green() > 50 && faded.red() == 255, qPrintable(faded.name()));
    }
};

// Pixmaps, fonts and painting need a GUI application, which this macro creates before the tests
// run.
QTEST_MAIN(TestKcSkinModel)
#include "tst_kcskinmodel.moc"
