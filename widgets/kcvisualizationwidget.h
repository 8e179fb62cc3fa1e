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

    // The queries a hosted visualization sends its host, by the numbers
    // those plug-ins were written against.
    enum HostQuery {
        QueryHostVersion = 0,        // -> HostVersion
        QueryPlayState = 104,        // -> AnswerPlaying, AnswerPaused or 0
        QueryTrackTime = 105,        // TimePosition -> position, TimeLength -> length in seconds
        QueryPlaylistLength = 124,   // -> 1
        QueryPlaylistPosition = 125, // -> 1
        QueryStreamInfo = 126,       // InfoSampleRate -> 44100, InfoChannels -> 2
        QueryTrackTitle = 212,       // -> the track name as 8-bit text (a QByteArray of its own)
    };
    enum HostAnswer { HostVersion = 0x2040, AnswerPlaying = 1, AnswerPaused = 3 };
    enum TrackTimeArgument { TimePosition = 0, TimeLength = 1 };
    enum StreamInfoArgument { InfoSampleRate = 0, InfoChannels = 2 };

    // Answers a hosted visualization's query (code, argument) as the table
    // above says; any other code or argument -> 0. Numbers come as
    // qlonglong. A pure function of the stored state.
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
    enum PlayState { NotPlaying, Playing, Paused };
    PlayState playState = NotPlaying;
};

#endif // KCVISUALIZATIONWIDGET_H
