// The switch button and the list button: cycling through the items with
// the signals in order, the frames and item pictures of the probe skin, the
// preset button's restriction to the skin's names, its arrows at both ends,
// and the widget that an empty list disables and a later one enables.
#include "mouseevents.h"
#include "probeelements.h"
#include "skinfixture.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcswitchbutton.h"
#include "widgets/wlistbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Press and release land on the same point; a test that needs them apart calls press and release
// itself.
void click(QWidget *widget, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    press(widget, at, button);
    release(widget, at, button);
}

// A list button of 20 px arrows and a 30 px main key, all 10 px wide, laid
// out vertically, naming the presets of dataList.
void skinListButton(KcSkinElement &element, const QString &dataList)
{
    // Each strip holds four state frames side by side, so 40 px gives keys 10 px wide. Stacked,
    // the heights add up to 20 + 30 + 20 = 70 px. Every frame of a strip has one colour, so these
    // tests read states from partState and not from pixels.
    element.setProperty(SkinPropertyDataList, dataList);
    element.setProperty(SkinPropertyOrientation, 2);
    skinfixture::addFlat(element, SkinPixmapUp, QSize(40, 20), Qt::red);
    skinfixture::addFlat(element, SkinPixmapBase, QSize(40, 30), Qt::green);
    skinfixture::addFlat(element, SkinPixmapDown, QSize(40, 20), Qt::blue);
}

// Records the button's signals in the order they come.
QStringList *record(KcAbstractSwitchButton *button, QObject *context)
{
    // The caller owns the returned list and wraps it in a unique_ptr. The lambdas keep the bare
    // pointer, so the button must not signal once the list is freed. The connections end with the
    // context object or the button, whichever goes first.
    auto *log = new QStringList;
    QObject::connect(button, &KcAbstractSwitchButton::currentIndexChanged, context,
                     [log](int index) { *log << QStringLiteral("index %1").arg(index); });
    QObject::connect(button, &KcAbstractSwitchButton::currentTextChanged, context,
                     [log](const QString &text) { *log << QStringLiteral("text ") + text; });
    QObject::connect(button, &KcAbstractSwitchButton::clicked, context,
                     [log] { *log << QStringLiteral("clicked"); });
    return log;
}
} // namespace

class TestKcSwitchButton : public QObject
{
    Q_OBJECT

    ProbeElements probe;
    // Set only after the skin has loaded without an error; the tests that read probe colours skip
    // themselves while it is false.
    bool probed = false;

private Q_SLOTS:
    void initTestCase()
    {
        // A plain return, because QSKIP in initTestCase would skip every test of the class,
        // including those that build their own element and need no probe skin.
        if (!ProbeElements::generated())
            return;
        QString error;
        QVERIFY2(probe.load(&error), qPrintable(error));
        probed = true;
    }

    void switchCyclesWithSignalsInOrder()
    {
        KcSkinElement element;
        element.setProperty(SkinPropertyDataList, QStringLiteral("A;B;C"));
        skinfixture::addFlat(element, SkinPixmapBase, QSize(40, 10), Qt::gray);
        KcSwitchButton button;
        button.setSkinElement(&element);
        QCOMPARE(button.size(), QSize(10, 10));
        // Taking a skin element does not fill the list by itself; setDataFromPosibleKeys does that
        // below.
        QCOMPARE(button.count(), 0);
        QObject context;
        // Connected before the items are set, so that the signals for the first selected item are
        // recorded too.
        std::unique_ptr<QStringList> log(record(&button, &context));
        button.setDataFromPosibleKeys();
        QCOMPARE(*log, QStringList({"index 0", "text A"}));
        log->clear();
        // Three clicks on three items go 0, 1, 2 and back to 0. Each click announces the index,
        // then the text, and clicked last, so a slot on clicked already finds the new item.
        for (int i = 0; i < 3; ++i)
            click(&button, QPoint(5, 5));
        QCOMPARE(*log, QStringList({"index 1", "text B", "clicked", "index 2", "text C", "clicked", "index 0",
                                    "text A", "clicked"}));
        QCOMPARE(button.toolTip(), QStringLiteral("A"));
        log->clear();
        // Right clicks and releases beside the button change nothing.
        click(&button, QPoint(5, 5), Qt::RightButton);
        // The button is 10 px wide, so x = 30 lies outside it for both the press and the release.
        click(&button, QPoint(30, 5));
        QVERIFY(log->isEmpty());
        button.setEnabled(false);
        click(&button, QPoint(5, 5));
        QVERIFY(log->isEmpty());
        QCOMPARE(button.currentText(), QStringLiteral("A"));
    }

    void emptyPartsAreItemsButNoKeys()
    {
        KcSkinElement element;
        // The empty part between the semicolons counts as an item the button can stop at, giving
        // three items, while possibleKeys leaves it out and gives two.
        element.setProperty(SkinPropertyDataList, QStringLiteral("A;;B"));
        KcSwitchButton button;
        button.setSkinElement(&element);
        button.setDataFromPosibleKeys();
        QCOMPARE(button.count(), 3);
        QCOMPARE(button.possibleKeys(), QStringList({"A", "B"}));
    }

    // The probe skin's switch shows frame "state" of its Base with the
    // current item's cell of its state column on it.
    void switchFaceFollowsStateAndItem_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("state");
        QTest::newRow("at rest") << true << false << false << 0 << 0;
        QTest::newRow("hovered") << true << true << false << 0 << 1;
        QTest::newRow("pressed, second item") << true << true << true << 1 << 2;
        // The pointer is over the button here as well; being disabled outranks being hovered.
        QTest::newRow("disabled") << false << true << false << 1 << 3;
    }
    void switchFaceFollowsStateAndItem()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(bool, down);
        QFETCH(int, clicks);
        QFETCH(int, state);
        if (!probed)
            QSKIP("the skin generator has not written the probe skin into this build tree");
        const QString word = QStringLiteral("switchButtonUniversal");
        KcSkinElement *element = probe.element(word);
        QVERIFY(element);
        KcSwitchButton button;
        button.setSkinElement(element);
        button.setDataFromPosibleKeys();
        // The button starts on item 0, so the number of clicks is also the index of the current
        // item.
        for (int i = 0; i < clicks; ++i)
            click(&button, QPoint(1, 1));
        if (hovered)
            hover(&button, QPoint(1, 1));
        if (down)
            press(&button, QPoint(1, 1));
        // Set last, because the clicks, the hover and the press above have to reach an enabled
        // button.
        button.setEnabled(enabled);
        QCOMPARE(button.state(), state);
        const QImage face = button.grab().toImage();
        // The corner shows the bare Base frame for the state; the item's picture is looked for in
        // the middle of the face.
        QCOMPARE(face.pixelColor(1, 1), probe.colour(word, QStringLiteral("BasePixmap"), state));
        // The item strip has a row per item and a column per state. For the second item, pressed,
        // the cell is 1 * 4 + 2 = 6; disabled, it is 1 * 4 + 3 = 7.
        const QColor item = probe.colour(word, QStringLiteral("ProgressPixmap"), clicks * 4 + state);
        QCOMPARE(face.pixelColor(button.width() / 2, button.height() / 2), item);
        // Leaving returns an enabled button to state 0 even while the press has had no release; a
        // disabled one stays in state 3.
        leave(&button);
        QCOMPARE(button.state(), enabled ? 0 : 3);
    }

    void presetButtonTakesOnlyTheSkinsNames()
    {
        KcSkinElement element;
        skinListButton(element, QStringLiteral("Rock;Pop"));
        WListButton button;
        button.setSkinElement(&element);
        button.setRestrictToKeys(true);
        QCOMPARE(button.size(), QSize(10, 70));
        // The keys are stacked from the top: the previous arrow takes y 0 to 19, the main key 20
        // to 49 and the next arrow 50 to 69.
        QCOMPARE(button.partRect(WListButton::Main), QRect(0, 20, 10, 30));
        QCOMPARE(button.partRect(WListButton::Next), QRect(0, 50, 10, 20));
        QSignalSpy texts(&button, &KcAbstractSwitchButton::currentTextChanged);
        // "Flat" is not among the skin's names and is dropped, so "Rock" moves up to index 0. It
        // becomes current without a text signal, unlike the first item after
        // setDataFromPosibleKeys.
        button.setData({QStringLiteral("Flat"), QStringLiteral("Rock"), QStringLiteral("Pop")});
        QCOMPARE(button.count(), 2);
        QCOMPARE(button.currentText(), QStringLiteral("Rock"));
        QCOMPARE(texts.count(), 0);

        // Names are matched without regard to case, and the text that results is the list's own
        // spelling.
        button.setCurrentItem(QStringLiteral("pop"));
        QCOMPARE(button.currentText(), QStringLiteral("Pop"));
        QCOMPARE(texts.count(), 1);
        // A name outside the list clears the selection to index -1 and an empty text. The tool tip
        // still tells the user the name that was asked for, and no text change is announced.
        button.setCurrentItem(QStringLiteral("Flat"));
        QCOMPARE(button.currentIndex(), -1);
        QCOMPARE(button.currentText(), QString());
        QCOMPARE(button.toolTip(), QStringLiteral("Flat"));
        QCOMPARE(texts.count(), 1);
    }

    void listArrowsStopAtTheEnds()
    {
        KcSkinElement element;
        skinListButton(element, QStringLiteral("A;B;C"));
        WListButton button;
        button.setSkinElement(&element);
        button.setData({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // The middles of the three keys: 10 in 0 to 19, 35 in 20 to 49 and 60 in 50 to 69.
        const QPoint previous(5, 10), main(5, 35), next(5, 60);
        // On the first item there is nothing before it, so the previous arrow is off and takes the
        // disabled state 3, yet it is still painted.
        QCOMPARE(button.enabledParts(), WListButton::Main | WListButton::Next);
        QCOMPARE(button.partState(WListButton::Previous), 3);
        QCOMPARE(button.grab().toImage().pixelColor(previous), QColor(Qt::red));
        QObject context;
        std::unique_ptr<QStringList> log(record(&button, &context));
        click(&button, previous);
        QVERIFY(log->isEmpty());
        // From index 0 two clicks reach the last item, 2, and the third does nothing: the list
        // button does not wrap around as the switch button does. The arrows do not emit clicked
        // either.
        click(&button, next);
        click(&button, next);
        click(&button, next);
        QCOMPARE(*log, QStringList({"index 1", "text B", "index 2", "text C"}));
        QCOMPARE(button.enabledParts(), WListButton::Main | WListButton::Previous);
        log->clear();
        // The main key emits clicked alone and leaves the current item as it is.
        click(&button, main);
        QCOMPARE(*log, QStringList({"clicked"}));
        // A press on one part and a release on another is no click.
        log->clear();
        press(&button, previous);
        release(&button, main);
        QVERIFY(log->isEmpty());
        // From the last item back to the middle one, where both arrows have somewhere to go.
        click(&button, previous);
        QCOMPARE(*log, QStringList({"index 1", "text B"}));
        QCOMPARE(button.enabledParts(), WListButton::Main | WListButton::Previous | WListButton::Next);
    }

    void emptyListDisablesUntilItemsArrive()
    {
        KcSkinElement element;
        skinListButton(element, QStringLiteral("A;B;C"));
        WListButton button;
        button.setSkinElement(&element);
        button.setRestrictToKeys(true);
        button.setData({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        button.setCurrentIndex(2);
        button.setData({});
        QVERIFY(!button.isEnabled());
        // "Jazz" is not one of the skin's names, so the restricted list is still empty and the
        // button stays disabled.
        button.setData({QStringLiteral("Jazz")});
        QVERIFY(!button.isEnabled());
        // A shorter list leaves no current index past its end.
        button.setData({QStringLiteral("B")});
        QVERIFY(button.isEnabled());
        // The index was 2 before the list was emptied; with one item left, only 0 is valid, and
        // neither arrow has anywhere to go.
        QCOMPARE(button.currentIndex(), 0);
        QCOMPARE(button.currentText(), QStringLiteral("B"));
        QCOMPARE(button.enabledParts(), WListButton::Main);
        button.grab();
    }

    // The probe skin's preset button: the cell of the current preset's row
    // in its "DataList", in the main key's state column.
    void presetPictureRowFollowsTheSkinsList()
    {
        if (!probed)
            QSKIP("the skin generator has not written the probe skin into this build tree");
        const QString word = QStringLiteral("listButtonPreset");
        KcSkinElement *element = probe.element(word);
        QVERIFY(element);
        WListButton button;
        button.setSkinElement(element);
        button.setRestrictToKeys(true);
        const QStringList keys = button.possibleKeys();
        // keys.at(2) is read below; a failed QVERIFY returns from the test before that can run
        // past the end.
        QVERIFY(keys.size() >= 3);
        QVERIFY(keys.contains(QStringLiteral("Custom")));
        // The order differs from the skin's on purpose: keys.at(0) is item 1 of the button but row
        // 0 of the skin's pictures. Expecting cell 0 below tells the two apart, since a row taken
        // from the button's index would give cell 1 * 4 + 0 = 4.
        button.setData({keys.at(2), keys.at(0)});
        button.setCurrentItem(keys.at(0));
        QCOMPARE(button.currentIndex(), 1);
        const QRect main = button.partRect(WListButton::Main);
        const QImage face = button.grab().toImage();
        QCOMPARE(face.pixelColor(main.center()), probe.colour(word, QStringLiteral("ProgressPixmap"), 0));
        const QRect previous = button.partRect(WListButton::Previous);
        QCOMPARE(face.pixelColor(previous.center()), probe.colour(word, QStringLiteral("UpPixmap"), 0));
        // The current preset is the last of the two, so the next arrow shows its disabled frame,
        // 3, while the previous one shows frame 0.
        const QRect next = button.partRect(WListButton::Next);
        QCOMPARE(face.pixelColor(next.center()), probe.colour(word, QStringLiteral("DownPixmap"), 3));
    }
};

QTEST_MAIN(TestKcSwitchButton)
#include "tst_kcswitchbutton.moc"
