// skin_load [PACKAGE]: the cost of the shipped skin (build/bin/Skins/
// Default.skin unless PACKAGE is given). Prints, in ms, the scan of a skins
// folder holding 20 copies of it, the load of one copy through the skin
// manager, and one skin colour change with every picture rebuilt as the
// windows then repaint it; the load last, as the headline.
#include "skins/kcadvancedimage.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinmanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "tests/fixtures/kcbuildtree.h"
#include <cstdio>
#include <memory>

namespace
{

// The best of a few runs, so that a busy machine disturbs the figure less.
template <typename Work> double bestOf(int runs, Work work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

int pictureCount(const KcAudioPlayerSkin &skin)
{
    int count = 0;
    const auto countOf = [&count](const KcSkinElement *element) {
        for (const KcSkinPixmap &pixmap : element->pixmaps)
            count += pixmap.image && !pixmap.image->image.isNull();
    };
    for (const KcSkinElement *element : skin.elementsById)
        countOf(element);
    for (const KcSkinElement *element : skin.childrenByParent)
        countOf(element);
    return count;
}

void repaintAll(const KcAudioPlayerSkin &skin)
{
    const auto rebuild = [](const KcSkinElement *element) {
        for (const KcSkinPixmap &pixmap : element->pixmaps)
            if (pixmap.image)
                pixmap.image->pixmap(1.0);
    };
    for (const KcSkinElement *element : skin.elementsById)
        rebuild(element);
    for (const KcSkinElement *element : skin.childrenByParent)
        rebuild(element);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString package = argc > 1 ? QString::fromLocal8Bit(argv[1]) : kctree::bin("/Skins/Default.skin");
    QTemporaryDir dir;
    const QString skins = dir.filePath(QStringLiteral("Skins"));
    QDir().mkpath(skins);
    for (int i = 0; i < 20; ++i) {
        if (!QFile::copy(package, skins + QStringLiteral("/Copy%1.skin").arg(i, 2, 10, QLatin1Char('0')))) {
            std::fprintf(stderr, "skin_load: cannot read %s\n", qPrintable(package));
            return 1;
        }
    }

    const double scan = bestOf(3, [&skins] {
        KcSkinManager manager;
        manager.setSkinFactory(new KcAudioPlayerSkinFactory);
        manager.encryptedPackages = false;
        manager.setDefaultSkinsPath(skins);
    });

    KcSkinManager manager;
    manager.setSkinFactory(new KcAudioPlayerSkinFactory);
    manager.encryptedPackages = false;
    manager.setDefaultSkinsPath(skins);
    const QString name = manager.catalogue().value(0)->name;
    std::unique_ptr<KaBaseSkin> loaded;
    const double load = bestOf(5, [&] { loaded.reset(manager.skin(name, true, true)); });
    auto *skin = qobject_cast<KcAudioPlayerSkin *>(loaded.get());
    if (!skin) {
        std::fprintf(stderr, "skin_load: %s does not load\n", qPrintable(package));
        return 1;
    }
    repaintAll(*skin);
    int turn = 0;
    const double recolour = bestOf(5, [&] {
        skin->setColor(++turn % 2 ? QColor(200, 40, 40) : QColor(40, 200, 40));
        repaintAll(*skin);
    });

    std::printf("skin_pictures: %d\n", pictureCount(*skin));
    std::printf("skin_scan_20_ms: %.1f\n", scan);
    std::printf("skin_recolour_ms: %.1f\n", recolour);
    std::printf("skin_load_ms: %.1f\n", load);
    return 0;
}
