#ifndef KCADVANCEDIMAGE_H
#define KCADVANCEDIMAGE_H

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <map>
#include <memory>

class QIODevice;

// A skin picture: the image as loaded, an overlay colour (the skin colour,
// invalid for none) and a cache of screen-ready pixmaps, one per scale,
// built on demand from the recoloured, scaled image. Whoever changes color
// calls clearCache() so that the pixmaps are built again.
//
// With autoCache on (pictures made in code, never skin pictures) a pixmap
// is dropped one to two seconds after it was built. GUI thread only.
class KcAdvancedImage : public QObject
{
    Q_OBJECT

public:
    explicit KcAdvancedImage(int autoCache = 0, QObject *parent = nullptr);
    KcAdvancedImage(const QImage &image, int autoCache = 0, QObject *parent = nullptr);
    ~KcAdvancedImage() override;

    // False when the image cannot be read; the picture is then unchanged.
    bool load(const QString &fileName, const char *format = nullptr);
    bool loadFromData(const QByteArray &data, const char *format = nullptr);
    bool save(const QString &fileName, const char *format = nullptr) const;
    bool save(QIODevice *device, const char *format = nullptr) const;

    // The pixmap at scale (the image's size times scale, rounded), recoloured
    // when color is valid; null for a null image. Owned by this object and
    // valid until the cache is cleared: draw with it at once, never keep it.
    QPixmap *pixmap(double scale = 1.0);

    QImage image;
    QColor color;

public Q_SLOTS:
    // Drops every cached pixmap.
    void clearCache();

private Q_SLOTS:
    void clearUnusedCache();

private:
    struct Entry {
        std::unique_ptr<QPixmap> pixmap;
        bool used = false;
    };

    void build(double scale);

    QTimer timer;
    int autoCache;
    std::map<double, Entry> cache;
};

#endif // KCADVANCEDIMAGE_H
