// Texts that must never be cut, in the Default skin and the probe skin and
// at twice the pixel density: each row renders its text in its widget and
// finds the ink of its first and last glyph inside the widget's box (a text
// cut at a border leaves ink in the border column), or, for the status
// strips, every digit shown inside the strip. A seek message too wide for
// the creeping line keeps its values; the filter's hint stands inside its
// field.
#include "elementwidgets.h"

#include "updater/kcupdaterdialog.h"

#include <QLabel>
#include <QTest>

namespace
{
const QString LongTitle =
    QStringLiteral("A Very Long Title That Should Be Elided With An Ellipsis Where It Does "
                   "Not Fit Into The Box Of The Player Window At All!");

// The first and last columns (or rows) where two pictures of one widget
// differ: the text's ink.
std::pair<int, int> inkSpan(const QImage &with, const QImage &without, Qt::Orientation along = Qt::Horizontal)
{
    const bool columns = along == Qt::Horizontal;
    const int lines = columns ? with.width() : with.height();
    const int length = columns ? with.height() : with.width();
    int first = -1, last = -1;
    for (int line = 0; line < lines; ++line)
        for (int at = 0; at < length; ++at) {
            const QPoint pixel = columns ? QPoint(line, at) : QPoint(at, line);
            if (with.pixel(pixel) != without.pixel(pixel)) {
                if (first < 0)
                    first = line;
                last = line;
                break;
            }
        }
    return {first, last};
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestKcTextFits : public QObject
{
    Q_OBJECT

    // Ink of text in widget lies inside [left, right) columns of the widget
    // (device pixels), clear of both borders.
    void inkInside(QWidget *widget, const std::function<void(const QString &)> &show, const QString &text,
                   int left, int right)
    {
        show(QString());
        // The first repaint may still polish the widget (a label sets its
        // colour sheet then).
        picture(widget);
        const QImage without = picture(widget);
        show(text);
        const QImage with = picture(widget);
        const qreal ratio = with.devicePixelRatio();
        const auto [first, last] = inkSpan(with, without);
        QVERIFY2(first >= 0, "no text was drawn");
        QVERIFY2(first > int(left * ratio) - 1 && first >= 0,
                 qPrintable(QStringLiteral("first ink at %1, box from %2").arg(first).arg(left * ratio)));
        QVERIFY2(last < int(right * ratio) - 1,
                 qPrintable(QStringLiteral("last ink at %1, box to %2").arg(last).arg(right * ratio)));
    }

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("row");
        for (const auto &[skin, manifest] : {std::pair{"../bin/Skins/Default.skin", "default.json"},
                                             std::pair{"Probe.skin", "probe.json"}}) {
            for (const char *row : {"bit rate 1536", "120-character title", "creeping-line message",
                                    "seek message", "seek message in Russian", "filter hint",
                                    "filter hint in Russian", "quick-info title", "updater version"})
                QTest::addRow("%s, %s", manifest, row) << skin << manifest << row;
        }
    }
    void texts()
    {
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written its skins into this build tree");
        QFETCH(QString, skin);
        QFETCH(QString, manifest);
        QFETCH(QString, row);
        ProbeInterface ui;
        QString error;
        QVERIFY2(ui.build(&error, skin, manifest), qPrintable(error));
        ElementWidgets elements(ui);
        if (row == QLatin1String("bit rate 1536")) {
            auto *bitrate = elements.byId<WNumberStatus>(9002);
            QVERIFY(bitrate);
            const QRect before = bitrate->geometry();
            bitrate->slotSetNumber(1536);
            QCOMPARE(bitrate->elements(), QList<int>({1, 5, 3, 6}));
            QVERIFY(bitrate->rect().contains(bitrate->elementsRect()));
            // The strip keeps its right edge and stays inside its window.
            QCOMPARE(bitrate->geometry().right(), before.right());
            QVERIFY(bitrate->parentWidget()->rect().contains(bitrate->geometry()));
            bitrate->slotSetNumber(320);
            QCOMPARE(bitrate->elements(), QList<int>({3, 2, 0}));
        } else if (row == QLatin1String("120-character title")) {
            auto *title = elements.byId<WLabel>(6004);
            QVERIFY(title);
            QCOMPARE(LongTitle.size(), 120);
            inkInside(
                title, [title](const QString &text) { title->setText(text); }, LongTitle, 0, title->width());
            QCOMPARE(title->text(), LongTitle);
        } else if (row == QLatin1String("creeping-line message")) {
            // Too wide for the line, a message starts whole at the left
            // margin (and scrolls on as a long title does).
            auto *line = elements.byId<WCreepLine>(11001);
            QVERIFY(line);
            const QString message =
                QStringLiteral("Position [05:00 / 10:00] of a rather long track name here");
            inkInside(
                line, [line](const QString &text) { line->showQuickInfo(text); }, message, WCreepLine::Margin,
                line->width() - WCreepLine::Margin + 2);
            QCOMPARE(line->shownText(), message);
        } else if (row.startsWith(QLatin1String("seek message"))) {
            // Too wide for the line, the message keeps its values, the
            // total last; the word in front gives way.
            auto *line = elements.byId<WCreepLine>(11001);
            QVERIFY(line);
            const QString values = QStringLiteral("[05:00 (-05:00) / 10:00]");
            const QString word = row.endsWith(QLatin1String("Russian")) ? QStringLiteral("Позиция")
                                                                        : QStringLiteral("Position");
            inkInside(
                line, [line](const QString &text) { line->showQuickInfo(text); },
                word + QLatin1Char(' ') + values, WCreepLine::Margin, line->width() - WCreepLine::Margin);
            QVERIFY2(line->shownText().endsWith(values), qPrintable(line->shownText()));
        } else if (row.startsWith(QLatin1String("filter hint"))) {
            // The hint stands inside the field, clear of its top and bottom
            // rows, its line centred.
            auto *filter = elements.byId<WLineEdit>(7001);
            QVERIFY(filter);
            filter->clearFocus();
            const QString hint =
                row.endsWith(QLatin1String("Russian")) ? QStringLiteral("Поиск") : QStringLiteral("Filter");
            filter->setHintText(QString());
            picture(filter);
            const QImage without = picture(filter);
            filter->setHintText(hint);
            const QImage with = picture(filter);
            const auto [top, bottom] = inkSpan(with, without, Qt::Vertical);
            QVERIFY2(top >= 0, "no hint was drawn");
            const int height = with.height();
            const QString where = QStringLiteral("ink rows %1..%2 of %3").arg(top).arg(bottom).arg(height);
            QVERIFY2(top > 0 && bottom < height - 1, qPrintable(where));
            // Centred: the ink's middle at most a pixel off the field's.
            QVERIFY2(qAbs(top + bottom - (height - 1)) <= 2 * with.devicePixelRatio(), qPrintable(where));
        } else if (row == QLatin1String("quick-info title")) {
            auto *title = elements.byId<KcTemplateLabel>(26001);
            QVERIFY(title);
            inkInside(
                title, [title](const QString &text) { title->setText(text); },
                QStringLiteral("Static Dance Orchestra - ") + LongTitle, 0, title->width());
        } else {
            QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));
            KcUpdaterDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *version = dialog.findChild<QLabel *>(QStringLiteral("labelLocalVersionValue"));
            QVERIFY(version);
            QCOMPARE(version->text(), QStringLiteral("2012.1-1 build 80"));
            // The label holds its whole text and lies inside the dialog.
            QVERIFY2(version->width() >= version->fontMetrics().horizontalAdvance(version->text()),
                     qPrintable(QString::number(version->width())));
            QVERIFY(dialog.rect().contains(QRect(version->mapTo(&dialog, QPoint()), version->size())));
        }
    }
};

QTEST_MAIN(TestKcTextFits)
#include "tst_kctextfits.moc"
