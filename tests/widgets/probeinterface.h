// The skinned windows built from the generated probe skin, as the GUI
// engine builds them: windows under the hidden parent, their containers
// (packed) and, standing in for the element widgets, plain buttons that
// show frame 0 of their Base. The skin's manifest gives the numbers.
#ifndef PROBEINTERFACE_H
#define PROBEINTERFACE_H

#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "widgets/kcequalizerwindow.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctraycontrolwindow.h"
#include "widgets/wabstracrbutton.h"
#include "widgets/wcontainer.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include "tests/fixtures/kcbuildtree.h"
#include <memory>

// Stands in for an element widget in layout tests. Only the painting is supplied here, so geometry
// and input behaviour come from WAbstracrButton.
class ProbeButton : public WAbstracrButton
{
public:
    // frameCount is inherited, so it has to be assigned in the body; a constructor's initialiser
    // list can only name the class's own members and direct bases.
    ProbeButton(QWidget *parent, int frames) : WAbstracrButton(parent) { frameCount = frames; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Copies a source rectangle of the widget's own size from the picture's top left corner,
        // so a 20x10 button shows the 20x10 pixels at (0, 0) and none of the frames beyond.
        // Without a picture nothing is painted.
        if (const QPixmap *base = pixmap(1)) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, *base, 0, 0, width(), height());
        }
    }
};

// Call build() first and check its result: the window pointers are null and both hashes are empty
// until then. Tests afterwards compare the live widgets in widgets with the numbers in entries,
// both keyed by the same names.
class ProbeInterface
{
public:
    static QString skinsFolder() { return kctree::bin("/../skins"); }

    // Whether the build has run the skin generator.
    static bool generated() { return QFile::exists(skinsFolder() + QStringLiteral("/probe.json")); }

    // From the skin package and manifest in the generator's folder ("Probe"
    // and "probe.json", or the Default skin's). False with a reason when the
    // skin or its manifest cannot be read.
    bool build(QString *error, const QString &skinFile = QStringLiteral("Probe.skin"),
               const QString &manifestFile = QStringLiteral("probe.json"))
    {
        QFile file(skinsFolder() + QLatin1Char('/') + manifestFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("no manifest at ") + file.fileName();
            return false;
        }
        manifest = QJsonDocument::fromJson(file.readAll()).object();
        // Must run before fill(), which looks up each button's frame count in entries.
        collect();
        skin = std::make_unique<KcAudioPlayerSkin>();
        // The name is simply joined to the folder, so a relative path such as
        // "../bin/Skins/Default.skin" can reach a package outside it.
        if (!skin->load(skinsFolder() + QLatin1Char('/') + skinFile, false)) {
            *error = skinFile + QStringLiteral(" does not load");
            return false;
        }
        // The windows below are created as children of this one and are held here only as plain
        // pointers; do not delete them separately.
        parent = std::make_unique<KcParentWindow>();
        player = new KcPlayerWindow(parent.get());
        playlist = new KcPlaylistWindow(parent.get());
        equalizer = new KcEqualizerWindow(parent.get());
        quickInfo = new KcQuickInfoWindow(parent.get());
        tray = new KcTrayControlWindow(parent.get());
        const QList<std::pair<KcBaseWindow *, int>> windows{
            {player, 1001}, {playlist, 1002}, {equalizer, 1003}, {quickInfo, 1004}, {tray, 1005}};
        for (const auto &[window, id] : windows) {
            KcSkinElement *element = skin->element(id);
            if (!element) {
                *error = QStringLiteral("the probe skin has no window %1").arg(id);
                // Windows handled before the missing one stay built and their pointers stay set,
                // so a non-null pointer does not prove that build() succeeded.
                return false;
            }
            window->setSkinElement(element);
            fill(window, element);
        }
        // The player is the only master candidate, for the playlist and the equalizer. The quick
        // info and tray windows take no part in snapping.
        player->addSnapWindow(playlist);
        playlist->addSnapWindow(player);
        playlist->addSnapWindow(equalizer);
        playlist->addMasterCandidate(player);
        equalizer->addSnapWindow(player);
        equalizer->addMasterCandidate(player);
        return true;
    }

    // The manifest entry of a window by element id.
    QJsonObject window(int id) const
    {
        for (const QJsonValue &value : manifest.value(QStringLiteral("windows")).toArray())
            if (value.toObject().value(QStringLiteral("id")).toInt() == id)
                return value.toObject();
        return {};
    }

    // The first picture with the role, or an empty object, from which later reads give 0 or an
    // empty array instead of failing.
    static QJsonObject pixmapOf(const QJsonObject &node, const QString &role)
    {
        for (const QJsonValue &value : node.value(QStringLiteral("pixmaps")).toArray())
            if (value.toObject().value(QStringLiteral("role")).toString() == role)
                return value.toObject();
        return {};
    }

    // The flat probe colour of a picture's frame.
    static QColor colour(const QJsonObject &pixmap, int frame = 0)
    {
        // A frame outside the array reads as an undefined value and ends as an invalid QColor.
        return QColor(pixmap.value(QStringLiteral("colours")).toArray().at(frame).toString());
    }

    static QRect rect(const QJsonValue &value)
    {
        // The order is x, y, width, height, not two corners: [10, 20, 30, 40] covers columns 10 to
        // 39 and rows 20 to 59. Missing numbers read as 0.
        const QJsonArray a = value.toArray();
        return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
    }

    static QSize size(const QJsonValue &value)
    {
        const QJsonArray a = value.toArray();
        return QSize(a.at(0).toInt(), a.at(1).toInt());
    }

    std::unique_ptr<KcAudioPlayerSkin> skin;
    QJsonObject manifest;
    // Manifest entries of the elements and containers by their name.
    QHash<QString, QJsonObject> entries;
    // The widgets of the elements and containers by their name.
    QHash<QString, QWidget *> widgets;
    // Declared after skin so that it is destroyed first: the windows go while the skin whose
    // elements they were given still exists.
    std::unique_ptr<KcParentWindow> parent;
    KcPlayerWindow *player = nullptr;
    KcPlaylistWindow *playlist = nullptr;
    KcEqualizerWindow *equalizer = nullptr;
    KcQuickInfoWindow *quickInfo = nullptr;
    KcTrayControlWindow *tray = nullptr;

private:
    // Flattens windows, containers and their elements into one hash. A name that occurs again
    // replaces the earlier entry.
    void collect()
    {
        for (const QJsonValue &w : manifest.value(QStringLiteral("windows")).toArray()) {
            const QJsonObject window = w.toObject();
            for (const QJsonValue &e : window.value(QStringLiteral("elements")).toArray())
                entries.insert(e.toObject().value(QStringLiteral("name")).toString(), e.toObject());
            for (const QJsonValue &c : window.value(QStringLiteral("containers")).toArray()) {
                const QJsonObject container = c.toObject();
                entries.insert(container.value(QStringLiteral("name")).toString(), container);
                for (const QJsonValue &e : container.value(QStringLiteral("elements")).toArray())
                    entries.insert(e.toObject().value(QStringLiteral("name")).toString(), e.toObject());
            }
        }
    }

    int frames(const QString &name) const
    {
        // Gives 0 for a name without an entry or without this picture.
        return pixmapOf(entries.value(name), QStringLiteral("BasePixmap"))
            .value(QStringLiteral("frames"))
            .toInt();
    }

    // Containers first (as the engine does), then the buttons.
    void fill(QWidget *widget, KcSkinElement *element)
    {
        const QList<KcSkinElement *> children = skin->childElements(element);
        for (KcSkinElement *child : children) {
            // Property 9 holds the name that has to match the manifest's for the lookup in entries
            // to succeed.
            const QString name = child->property(9).toString();
            // Type 2 becomes a container and is descended into; types 3 and 4 become buttons
            // without children. Other types get no widget, so their names are absent from widgets.
            if (child->type == 2) {
                auto *container = new WContainer(widget);
                container->setMode(KeSkinMode::Editing);
                container->setSkinElement(child);
                widgets.insert(name, container);
                fill(container, child);
                // Packing follows the recursive fill, so the container already has its children,
                // nested containers included. Element 2002 is packed with 1, the others with 2.
                container->pack(child->id == 2002 ? 1 : 2);
            } else if (child->type == 3 || child->type == 4) {
                auto *button = new ProbeButton(widget, frames(name));
                button->setSkinElement(child);
                widgets.insert(name, button);
            }
        }
    }
};

#endif // PROBEINTERFACE_H
