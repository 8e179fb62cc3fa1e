/*
 * Renders coloured prints of one brush shape into a single transparent image. Adding a print or
 * choosing the current one only restarts a timer, whose timeout redraws and publishes the
 * composite; removing the current print does both at once. A redraw sends each distinct look
 * through renderPrint, which scales and rotates what renderShape has coloured, and keeps the
 * current print's image apart. Painting copies the last composite, so a paint between a change and
 * its redraw shows the former state.
 */
#include "common/dormant/kcadobedrawingframe.h"

#include <QHash>
#include <QPainter>

KcAdobeDrawingFrame::KcAdobeDrawingFrame(const KcBrushShape &givenShape, QWidget *parent)
    : QFrame(parent), shape(givenShape)
{
    // Each change restarts the 50 ms, so a burst is merged: ten prints added in one go cost one
    // redraw.
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(50);
    connect(&updateTimer, &QTimer::timeout, this, &KcAdobeDrawingFrame::onUpdateTimerTimeout);
}

KcAdobeDrawingFrame::~KcAdobeDrawingFrame() = default;

void KcAdobeDrawingFrame::addPrint(const KcBrushPrint &print)
{
    prints.push_back(std::make_unique<KcBrushPrint>(print));
    updateTimer.start();
}

void KcAdobeDrawingFrame::setCurrentIndex(int index)
{
    m_currentIndex = index;
    updateTimer.start();
}

QImage KcAdobeDrawingFrame::renderShape(const KcBrushShape &shape, const QColor &start, const QColor &end)
{
    if (shape.width <= 0 || shape.height <= 0)
        return {};
    QImage image(shape.width, shape.height, QImage::Format_ARGB32);
    // The cast to quint8 matters where char is signed: a coverage of 200 would otherwise be read
    // as -56.
    const auto coverage = [&shape](qsizetype i) {
        return i < shape.mask.size() ? double(quint8(shape.mask.at(i))) : 0.0;
    };
    // Counts through the whole mask and is not reset per row, because mask rows follow each other
    // without padding.
    qsizetype i = 0;
    if (end.isValid()) {
        double red = start.red(), green = start.green(), blue = start.blue(), alpha = start.alpha();
        const double h = shape.height;
        const double redStep = (end.red() - red) / h, greenStep = (end.green() - green) / h;
        const double blueStep = (end.blue() - blue) / h, alphaStep = (end.alpha() - alpha) / h;
        for (int y = 0; y < shape.height; ++y) {
            // The step comes before the row is drawn, so the last row reaches the end colour: red
            // 0 to 200 over 4 rows gives 50, 100, 150, 200.
            red += redStep;
            green += greenStep;
            blue += blueStep;
            alpha += alphaStep;
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < shape.width; ++x, ++i)
                line[x] = qRgba(int(red), int(green), int(blue), int(coverage(i) * (alpha / 255)));
        }
    } else {
        for (int y = 0; y < shape.height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < shape.width; ++x, ++i)
                line[x] =
                    qRgba(start.red(), start.green(), start.blue(), int(start.alpha() / 255.0 * coverage(i)));
        }
    }
    return image;
}

QImage KcAdobeDrawingFrame::renderPrint(const KcBrushShape &shape, const KcBrushPrint &print)
{
    const int size = print.size;
    if (size <= 0)
        return {};
    QImage result(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the brush may leave parts of the square uncovered.
    result.fill(Qt::transparent);
    const QImage rendered = renderShape(shape, print.startColor, print.endColor);
    if (rendered.isNull())
        return result;
    // A 100 x 50 brush at size 40 becomes 40 x 20 and is drawn from (-20, -10) around the centre,
    // so it turns about its own middle. Corners that rotation moves outside the square are cut
    // off.
    const QImage scaled = rendered.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.translate(size / 2, size / 2);
    if (print.angle != 0)
        painter.rotate(print.angle);
    painter.drawImage(-scaled.width() / 2, -scaled.height() / 2, scaled);
    return result;
}

void KcAdobeDrawingFrame::redraw()
{
    if (width() <= 0 || height() <= 0)
        return;
    QImage composite(size(), QImage::Format_ARGB32_Premultiplied);
    composite.fill(Qt::transparent);
    QPainter painter(&composite);
    painter.translate(width() / 2, height() / 2);
    // One rendering per look: the key tells every field apart, alpha and an
    // invalid end colour included.
    QHash<QString, QImage> cache;
    for (size_t index = 0; index < prints.size(); ++index) {
        const KcBrushPrint &print = *prints[index];
        const QString key = QString("%1|%2|%3|%4")
                                .arg(print.startColor.name(QColor::HexArgb),
                                     print.endColor.isValid() ? print.endColor.name(QColor::HexArgb) : "none")
                                .arg(print.size)
                                .arg(print.angle);
        auto cached = cache.constFind(key);
        // The cache lives for one redraw. Three prints of equal look add one to the render count,
        // wherever they are placed.
        if (cached == cache.cend()) {
            cached = cache.insert(key, renderPrint(shape, print));
            ++m_renderCount;
        }
        if (int(index) == m_currentIndex)
            m_currentImage = *cached;
        else
            painter.drawImage(print.x, print.y, *cached);
    }
    // Copying an image while a painter is active on it makes a deep copy; ending first lets the
    // assignment share the pixels.
    painter.end();
    m_composite = composite;
}

void KcAdobeDrawingFrame::removeCurrent()
{
    if (m_currentIndex == -1)
        return;
    // An index outside the list erases nothing, but the selection is still cleared below.
    if (m_currentIndex >= 0 && m_currentIndex < int(prints.size()))
        prints.erase(prints.begin() + m_currentIndex);
    // Reset before the redraw, or the print that moved into this index would be taken as current
    // and left out of the composite.
    m_currentIndex = -1;
    m_currentImage = QImage();
    redraw();
    Q_EMIT drawingChanged(m_composite);
    repaint();
}

void KcAdobeDrawingFrame::onUpdateTimerTimeout()
{
    redraw();
    Q_EMIT drawingChanged(m_composite);
}

void KcAdobeDrawingFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, m_composite);
}
