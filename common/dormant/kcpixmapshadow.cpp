/*
 * Keeps pictures in a map with a used flag that lookups set and sweeps clear.
 */
#include "common/dormant/kcpixmapshadow.h"

KcPixmapShadow::KcPixmapShadow(QObject *parent) : QObject(parent) {}

KcPixmapShadow::~KcPixmapShadow() = default;

void KcPixmapShadow::insert(qreal key, std::unique_ptr<KcShadowImage> image)
{
    // Starts as used, so a new entry survives the first sweep even without a lookup.
    cache.insert(key, Entry{std::move(image), true});
}

// The cache keeps ownership; the pointer may dangle once the entry is replaced or dropped.
const KcShadowImage *KcPixmapShadow::find(qreal key)
{
    auto it = cache.find(key);
    if (it == cache.end())
        return nullptr;
    it->used = true;
    return it->image.get();
}

void KcPixmapShadow::clearUnusedCache()
{
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->used) {
            it->used = false;
            ++it;
        } else {
            it = cache.erase(it);
        }
    }
}

void KcPixmapShadow::clearCache()
{
    cache.clear();
}
