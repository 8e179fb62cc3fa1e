// shuffle_pass [ITEMS]: a Shuffle pass over a playlist of which no item
// plays (3,000 items unless given), as the player makes it when each item
// fails to open: each step draws the next item among those not tried yet,
// the drawn item becomes current, and the look-ahead of both directions
// that the tooltips show is taken again.
//   shuffle_pass_ms      the whole pass
//   step_us              one step with its look-ahead, on average
//   looks_per_step_item  items the play order looked at per step and item
//   tried                items the pass tried (every one)
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplayorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>

#include <cstdio>

using playlist::KcPlayOrder;
using Item = KcPlayOrder::Item;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 3000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: shuffle_pass [ITEMS]\n");
        return 1;
    }
    const ulong id = 1;
    QList<Item> items;
    for (int i = 0; i < count; ++i)
        items.append(QSharedPointer<playlist::KcPlaylistItem>::create());
    QObject owner;
    KcPlayOrder order(&owner);
    order.setMode(KePlaybackMode::Shuffle, {id});

    QSet<Item> tried;
    int current = 0;
    tried.insert(items.first());
    order.history().add(id, items.first());
    const quint64 looksBefore = KcPlayOrder::itemsLookedAt();
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    while (const Item next = order.step(KcPlayOrder::Direction::Next, id, items, current, true, tried)) {
        ++steps;
        tried.insert(next);
        current = int(items.indexOf(next));
        order.history().add(id, next);
        order.step(KcPlayOrder::Direction::Previous, id, items, current, false);
        order.step(KcPlayOrder::Direction::Next, id, items, current, false, tried);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    const double looks = double(KcPlayOrder::itemsLookedAt() - looksBefore);

    std::printf("shuffle_pass_ms: %.0f\n", ms);
    std::printf("step_us: %.1f\n", steps > 0 ? ms * 1000.0 / steps : 0.0);
    std::printf("looks_per_step_item: %.2f\n", steps > 0 ? looks / steps / count : 0.0);
    std::printf("tried: %lld\n", qlonglong(tried.size()));
    return tried.size() == count ? 0 : 1;
}
