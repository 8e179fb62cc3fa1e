#ifndef KCPROGRESSPAINTER_H
#define KCPROGRESSPAINTER_H

#include "skins/kccoloredfont.h"

#include <QBrush>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QTimer>

#include <functional>

class QPainter;
class QWidget;

// One progress report: steps done of total, a caption, and the owner tag
// that decides over which list the row shows.
struct KcProgressRecord {
    int total = 0;
    int done = 0;
    QString text;
    quint64 owner = 0;
};

// Draws progress rows (caption, rounded bar, percentage) over a widget while
// jobs run: one row per reporter key, in the order of their first reports,
// stacked up from the bottom by default. Its owner feeds reports and calls
// paint() at the end of its own paint event. While rows exist a 200 ms timer
// ages out silent reporters and repaints the band the rows occupy. GUI
// thread only.
class KcProgressPainter : public QObject
{
    Q_OBJECT
public:
    explicit KcProgressPainter(QObject *parent = nullptr);

    // The widget refreshed and measured (null allowed).
    void setWidget(QWidget *widget);
    // Stores the report of key; with removeFinished a report of done ==
    // total removes the row instead.
    void setProgress(quintptr key, const KcProgressRecord &record);
    // Draws the rows of owner with the caller's painter.
    void paint(QPainter *painter, quint64 owner);
    // Drops the rows whose last report is older than expireSeconds.
    void removeExpired();
    // Drops the rows of owners for which keep answers false.
    void removeOwners(const std::function<bool(quint64)> &keep);
    // Whether a row of owner would be drawn.
    bool hasRows(quint64 owner) const;
    // Seconds since 1970; tests replace it.
    std::function<qint64()> clock;

    int roundness = 2;
    int barHeight = 12;
    int rowHeight = 24;
    int spacing = 3;
    // -1 keeps rows until they finish.
    int expireSeconds = 999999;
    bool removeFinished = true;
    // 2 stacks rows upward from the bottom edge; anything else downward
    // from the top.
    int anchor = 2;
    QMargins margins{2, 2, 2, 2};
    QBrush backgroundBrush{Qt::white};
    QBrush chunkBrush{Qt::black};
    QPen framePen{Qt::black};
    KcColoredFont font;

public Q_SLOTS:
    void onTimerUpdate();

private:
    void remove(quintptr key);
    void startTimer();
    // The band of the target widget the rows may cover.
    QRect band() const;

    QTimer timer;
    QPointer<QWidget> target;
    QHash<quintptr, KcProgressRecord> records;
    QList<quintptr> keys;
    QHash<quintptr, qint64> reportTimes;
};

#endif // KCPROGRESSPAINTER_H
