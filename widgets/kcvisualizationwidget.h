#ifndef KCVISUALIZATIONWIDGET_H
#define KCVISUALIZATIONWIDGET_H

#include <QImage>
#include <QTime>
#include <QVariant>
#include <QWidget>

// The surface a visualization engine draws on, with the track data its
// visualizations may ask for. Engines hand their frames to setImage; the
// widget shows the latest one over black. The slots only store values and
// repaint nothing. GUI thread only.
class KcVisualizationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcVisualizationWidget(QWidget *parent = nullptr);

    // Answers a hosted visualization's query (code, argument):
    //   0 -> 8256; 104 -> 1 playing, 3 paused, else 0;
    //   105 with 0 -> position, with 1 -> length in seconds;
    //   124, 125 -> 1; 126 with 0 -> 44100, with 2 -> 2;
    //   212 -> the track name as 8-bit text (a QByteArray of its own);
    //   anything else -> 0.
    // Numbers come as qlonglong. A pure function of the stored state.
    QVariant hostQuery(int code, qintptr argument) const;

    // The picture shown; a null image shows nothing of the host's own.
    void setImage(const QImage &frame);

public Q_SLOTS:
    void setTrackName(const QString &name);
    void setTrackLength(const QTime &length);
    void setTrackPosition(int position);
    void changeStateToPlayed();
    void changeStateToPaused();

protected:
    void paintEvent(QPaintEvent *event) override;
    // The host painting: black and the image, or nothing without one.
    void paintHost();

private:
    QImage image;
    QString trackName = QStringLiteral("Kestrella");
    int trackLength = 0;
    int trackPosition = 0;
    // 0 none, 1 playing, 2 paused.
    int playState = 0;
};

#endif // KCVISUALIZATIONWIDGET_H
