#ifndef KCPIXMAPSHADOW_H
#define KCPIXMAPSHADOW_H

#include <QImage>
#include <QMap>
#include <QObject>

#include <memory>

// A shadow picture kept by the shadow cache.
class KcShadowImage
{
public:
    explicit KcShadowImage(const QImage &givenImage = QImage()) : image(givenImage) {}
    virtual ~KcShadowImage() = default;

    QImage image;
};

// A cache of shadow pictures by key. Each sweep (clearUnusedCache) drops the
// entries not looked up since the sweep before, so an entry outlives its last
// use by one sweep. GUI thread only.
class KcPixmapShadow : public QObject
{
    Q_OBJECT
public:
    explicit KcPixmapShadow(QObject *parent = nullptr);
    ~KcPixmapShadow() override;

    // Takes image; replaces an entry of the same key.
    void insert(qreal key, std::unique_ptr<KcShadowImage> image);
    // The entry's picture, marking it used; null when there is none.
    const KcShadowImage *find(qreal key);
    int size() const { return int(cache.size()); }

private Q_SLOTS:
    void clearUnusedCache();
    void clearCache();

private:
    struct Entry {
        std::shared_ptr<KcShadowImage> image;
        bool used = false;
    };
    QMap<qreal, Entry> cache;
};

#endif // KCPIXMAPSHADOW_H
