// Single elements of the generated probe skin for the element widget
// tests: the element by its word and the flat colour of each frame of its
// pictures, as the generator's manifest lists them.
#ifndef PROBEELEMENTS_H
#define PROBEELEMENTS_H

#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include "tests/fixtures/kcbuildtree.h"
#include <memory>

class ProbeElements
{
public:
    static QString folder() { return kctree::bin("/../skins"); }
    static bool generated() { return QFile::exists(folder() + QStringLiteral("/probe.json")); }

    // Loads "Probe.skin" and its manifest; false with a reason otherwise.
    bool load(QString *error)
    {
        QFile file(folder() + QStringLiteral("/probe.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("no manifest at ") + file.fileName();
            return false;
        }
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue &w : manifest.value(QStringLiteral("windows")).toArray()) {
            collect(w.toObject());
            for (const QJsonValue &c : w.toObject().value(QStringLiteral("containers")).toArray())
                collect(c.toObject());
        }
        skin = std::make_unique<KcAudioPlayerSkin>();
        if (!skin->load(folder() + QStringLiteral("/Probe.skin"), false)) {
            *error = QStringLiteral("Probe.skin does not load");
            return false;
        }
        for (const QJsonValue &w : manifest.value(QStringLiteral("windows")).toArray())
            index(skin->element(w.toObject().value(QStringLiteral("id")).toInt()));
        return true;
    }

    // The element of a word; a word that several windows use (the tray
    // controls repeat the player's buttons) gives the first window's.
    KcSkinElement *element(const QString &word) const
    {
        return elements.value(entries.value(word).value(QStringLiteral("id")).toInt());
    }

    // The probe colour of frame (cell, row by row) of a picture.
    QColor colour(const QString &word, const QString &role, int frame) const
    {
        for (const QJsonValue &p : entries.value(word).value(QStringLiteral("pixmaps")).toArray())
            if (p.toObject().value(QStringLiteral("role")).toString() == role)
                return QColor(p.toObject().value(QStringLiteral("colours")).toArray().at(frame).toString());
        return {};
    }

    int frames(const QString &word, const QString &role) const
    {
        for (const QJsonValue &p : entries.value(word).value(QStringLiteral("pixmaps")).toArray())
            if (p.toObject().value(QStringLiteral("role")).toString() == role)
                return p.toObject().value(QStringLiteral("frames")).toInt();
        return 0;
    }

    // The colour a widget shows at a point of itself.
    static QColor pixel(QWidget *widget, const QPoint &at)
    {
        return QColor(widget->grab().toImage().pixel(at));
    }

    std::unique_ptr<KcAudioPlayerSkin> skin;

private:
    // The elements below a window or container by id.
    void index(KcSkinElement *parent)
    {
        if (!parent)
            return;
        for (KcSkinElement *child : skin->childElements(parent)) {
            if (!elements.contains(child->id))
                elements.insert(child->id, child);
            index(child);
        }
    }

    void collect(const QJsonObject &parent)
    {
        for (const QJsonValue &e : parent.value(QStringLiteral("elements")).toArray()) {
            const QString word = e.toObject().value(QStringLiteral("word")).toString();
            if (!entries.contains(word))
                entries.insert(word, e.toObject());
        }
    }

    QHash<QString, QJsonObject> entries;
    QHash<int, KcSkinElement *> elements;
};

#endif // PROBEELEMENTS_H
