/*
 * Holds the latest report of each key and draws the unfinished work as stacked rows over a target
 * widget. setProgress fills three containers that remove() empties together: the data, the
 * stacking order and the time of the last report. The timer drives onTimerUpdate, which drops old
 * reports and asks the target to repaint the band; the target's paint event has to call paint()
 * for the rows to appear. Both the timer start and the drawing need a target, which may be set
 * before or after the first report.
 */
#include "widgets/kcprogresspainter.h"

#include <QDateTime>
#include <QPainter>
#include <QWidget>

KcProgressPainter::KcProgressPainter(QObject *parent)
    : QObject(parent), clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    timer.setInterval(200);
    connect(&timer, &QTimer::timeout, this, &KcProgressPainter::onTimerUpdate);
}

void KcProgressPainter::setWidget(QWidget *widget)
{
    target = widget;
    startTimer();
}

void KcProgressPainter::startTimer()
{
    // Needs both a target and a report, so setWidget and setProgress each try to start it and
    // their order does not matter.
    if (target && !records.isEmpty() && !timer.isActive())
        timer.start();
}

void KcProgressPainter::setProgress(quintptr key, const KcProgressRecord &record)
{
    // With removeFinished off, a finished row stays at 100% until it expires.
    if (removeFinished && record.done == record.total) {
        remove(key);
        // The band is measured after the removal, but its spare row still covers the place the
        // removed row had.
        if (target)
            target->update(band());
    } else {
        records.insert(key, record);
        // A key that reports again keeps its place, so rows do not swap while jobs run.
        if (keys.lastIndexOf(key) < 0)
            keys.append(key);
        reportTimes.insert(key, clock());
    }
    startTimer();
}

void KcProgressPainter::remove(quintptr key)
{
    records.remove(key);
    reportTimes.remove(key);
    keys.removeOne(key);
}

void KcProgressPainter::removeExpired()
{
    if (expireSeconds == -1)
        return;
    const qint64 now = clock();
    QList<quintptr> expired;
    // Keys are collected first because removing inside the loop would invalidate the iterator.
    // With expireSeconds 10, a report made at 100 is kept at 110 and dropped at 111.
    for (auto it = reportTimes.cbegin(); it != reportTimes.cend(); ++it)
        if (it.value() + expireSeconds < now)
            expired.append(it.key());
    for (quintptr key : std::as_const(expired))
        remove(key);
}

void KcProgressPainter::removeOwners(const std::function<bool(quint64)> &keep)
{
    QList<quintptr> gone;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (!keep(it.value().owner))
            gone.append(it.key());
    for (quintptr key : std::as_const(gone))
        remove(key);
}

bool KcProgressPainter::hasRows(quint64 owner) const
{
    // Skips a total of 0 just as paint() does, so both agree on what counts as a row.
    for (const KcProgressRecord &record : records)
        if (record.total != 0 && record.owner == owner)
            return true;
    return false;
}

QRect KcProgressPainter::band() const
{
    if (!target)
        return QRect();
    // Counts the keys of all owners plus one spare row: 3 keys of 24 pixels give 96, capped at the
    // widget's height.
    const int height =
        std::min<int>(target->height(), rowHeight * std::max<int>(1, int(keys.size())) + rowHeight);
    return anchor == 2 ? QRect(0, target->height() - height, target->width(), height)
                       : QRect(0, 0, target->width(), height);
}

void KcProgressPainter::onTimerUpdate()
{
    // The guarded pointer turns null when the widget is destroyed.
    if (!target) {
        timer.stop();
        return;
    }
    removeExpired();
    target->update(band());
}

void KcProgressPainter::paint(QPainter *painter, quint64 owner)
{
    // Nothing is left to animate; the next setProgress starts the timer again.
    if (!target || keys.isEmpty()) {
        timer.stop();
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    // A font sized in points has a pixel size of -1, so the metrics give the height then.
    const int textHeight = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    // Dividing by the key count relies on the empty check above. A 100 pixel target with 5 keys
    // caps the fill at 20.
    const int fillHeight = std::min<int>(std::max(textHeight + margins.top() + margins.bottom(), rowHeight),
                                         target->height() / int(keys.size()));
    const int baseline = (textHeight + fillHeight) / 2;
    const int barOffset = (fillHeight - barHeight) / 2;
    const int width = target->width();
    int y = 0;
    int direction = 1;
    if (anchor == 2) {
        y = target->height() - fillHeight;
        direction = -1;
    }
    for (quintptr key : std::as_const(keys)) {
        const KcProgressRecord record = records.value(key);
        // Also keeps the percentage below from dividing by zero. A skipped row leaves y alone, so
        // it takes no slot.
        if (record.total == 0 || record.owner != owner)
            continue;
        painter->fillRect(QRect(0, y, width, fillHeight), backgroundBrush);
        painter->setPen(font.color());
        int x = margins.left();
        if (!record.text.isEmpty()) {
            // Cut at half the width so that a long caption leaves room for the bar.
            const QString caption = metrics.elidedText(record.text, Qt::ElideRight, width / 2);
            painter->drawText(x, y + baseline, caption);
            x += metrics.horizontalAdvance(caption) + spacing;
        }
        const int percent = record.done * 100 / record.total;
        const QString label = QString::number(percent) + QLatin1Char('%');
        const int labelX = width - margins.right() - metrics.horizontalAdvance(label);
        painter->drawText(labelX, y + baseline, label);
        const int barWidth = labelX - spacing - x;
        const QRect bar(x, y + barOffset, barWidth, barHeight);
        painter->setPen(framePen);
        painter->setBrush(QColor(0, 0, 0, 0));
        painter->drawRoundedRect(bar, roundness, roundness, Qt::RelativeSize);
        painter->setBrush(chunkBrush);
        // The full bar shape is drawn a second time and clipped to the finished share, which keeps
        // its rounded left end: at 33% of a 200 pixel bar the clip ends at x + 66.
        painter->setClipRect(QRect(QPoint(x, y), QPoint(x + barWidth * percent / 100, y + rowHeight)));
        painter->drawRoundedRect(bar, roundness, roundness, Qt::RelativeSize);
        // Otherwise the next row's background and text would be cut to this row's clip.
        painter->setClipping(false);
        y += rowHeight * direction;
    }
    painter->restore();
}
