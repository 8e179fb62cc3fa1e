#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The generator's own picture of a skin: plain records that the builders
// fill, the writers turn into "skin.xml", files and the manifest.

// One node of a typed value: either text or child nodes ("x", "y" ...).
struct SgField {
    QString tag;
    QString text;
    QList<SgField> children;
};

struct SgProperty {
    QString word;            // property word, e.g. "Position"
    QString type;            // value type word, e.g. "QPoint"
    QString text;            // content of text kinds
    QList<SgField> children; // content of compound kinds
};

// How the frames of a picture are laid out, for the manifest and the probe.
enum class SgLayout { Single, Row, Column, Grid, Separated };

struct SgPixmap {
    QString role;            // role word, e.g. "BasePixmap"
    QString style = "Fixed"; // style word
    QString direction = "Horizontal";
    QList<QRect> rects; // stretch regions
    QImage image;
    SgLayout layout = SgLayout::Single;
    QSize frame; // size of one frame or cell
    int columns = 1;
    int rows = 1;
    QList<QRect> cells;    // every frame or cell, row by row
    QList<QColor> colours; // probe colour of each cell, row by row
    QString file;          // file name inside the image folder, set by the writer
    bool jpeg = false;     // fault variant: stored as JPEG bytes
};

struct SgNode {
    QString tag;      // "global", "menu", "window", "container", "element"
    QString word;     // name attribute (section or element word)
    QString typeWord; // type attribute
    QString imagePath;
    QList<SgProperty> properties;
    QList<SgPixmap> pixmaps;
    QList<SgNode> containers;
    QList<SgNode> elements;

    QString name() const;
    const SgProperty *property(const QString &word) const;
    const SgPixmap *pixmap(const QString &role) const;
};

struct SgFont {
    QString name;
    QString file;
    QByteArray bytes; // empty: the file is left out of the skin (fault variant)
};

struct SgSkin {
    QString name = "Default";
    QString version = "1.0";
    QString author = "Kestrella";
    QString company = "Kestrella";
    QImage screenshot;
    SgNode global;
    QList<SgNode> menus;
    QList<SgNode> windows;
    QList<SgFont> fonts;
};
