#ifndef KCADOBEDRAWINGFRAME_H
#define KCADOBEDRAWINGFRAME_H

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QTimer>

#include <memory>
#include <vector>

// A brush: one coverage byte (0..255) per pixel, row by row. A mask shorter
// than width x height counts the missing pixels as 0.
struct KcBrushShape {
    int width = 0;
    int height = 0;
    QByteArray mask;
};

// One print of the brush: its top-left corner relative to the frame's
// centre, its square size, its rotation in degrees and its colours; an
// invalid end colour gives a flat print, a valid one a vertical gradient.
struct KcBrushPrint {
    int x = 0;
    int y = 0;
    int size = 0;
    int angle = 0;
    QColor startColor;
    QColor endColor;
};

// A frame on which coloured prints of one brush are placed. It renders all
// prints but the current one into one composite image and publishes it with
// drawingChanged, shortly after each change. GUI thread only.
class KcAdobeDrawingFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcAdobeDrawingFrame(const KcBrushShape &shape, QWidget *parent = nullptr);
    ~KcAdobeDrawingFrame() override;

    void addPrint(const KcBrushPrint &print);
    int printCount() const { return int(prints.size()); }
    // -1 for none.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    QImage currentImage() const { return m_currentImage; }
    QImage composite() const { return m_composite; }
    // How many print images the redraws have rendered so far.
    int renderCount() const { return m_renderCount; }

    // The shape in the print's colours at its own size: a vertical gradient
    // from start (one step in) to end, or flat start when end is invalid,
    // with the mask as alpha. An empty shape gives a null image.
    static QImage renderShape(const KcBrushShape &shape, const QColor &start, const QColor &end);
    // The shape rendered, fitted into size x size and rotated by angle.
    static QImage renderPrint(const KcBrushShape &shape, const KcBrushPrint &print);

Q_SIGNALS:
    void drawingChanged(const QImage &image);
    void selectionChanged(const QColor &startColor, const QColor &endColor, int size, int angle);
    void dragAndDropFinished();

public Q_SLOTS:
    void removeCurrent();

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void onUpdateTimerTimeout();

private:
    void redraw();

    KcBrushShape shape;
    std::vector<std::unique_ptr<KcBrushPrint>> prints;
    int m_currentIndex = -1;
    QImage m_currentImage;
    QImage m_composite;
    QTimer updateTimer;
    int m_renderCount = 0;
};

#endif // KCADOBEDRAWINGFRAME_H
