/*
 * Turns the finished skin model into the JSON that tests compare against. sgManifest walks
 * windows, then menus and fonts, and gathers the child counts on the way. Nested containers,
 * elements and pictures go through helpers that each return one JSON array. Widget and window
 * sizes are not stored in the model; they are derived here from properties and pictures. The model
 * is only read, and its pictures must already have their file names.
 */
#include "sgmanifest.h"

#include "sgwords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// Reads a child value such as "x" of a compound property. A null property, a missing tag and text
// that is no whole number all give 0, so absent values can't be told from a real 0.
int fieldValue(const SgProperty *p, const QString &tag)
{
    if (!p)
        return 0;
    for (const SgField &f : p->children)
        if (f.tag == tag)
            return f.text.toInt();
    return 0;
}

int intValue(const SgNode &n, const QString &word)
{
    const SgProperty *p = n.property(word);
    return p ? p->text.toInt() : 0;
}

QJsonArray array(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

const char *layoutWord(SgLayout layout)
{
    // There is no default, so a compiler can warn when a new layout lacks a word. Single leaves
    // the switch for the shared return, which also satisfies the path after it.
    switch (layout) {
    case SgLayout::Row:
        return "row";
    case SgLayout::Column:
        return "column";
    case SgLayout::Grid:
        return "grid";
    case SgLayout::Separated:
        return "separated";
    case SgLayout::Single:
        break;
    }
    return "single";
}

// folder is the image path of the window or menu that owns the node, since pix.file is just the
// name inside it.
QJsonArray pixmaps(const SgNode &n, const QString &folder, bool probe)
{
    QJsonArray list;
    for (const SgPixmap &pix : n.pixmaps) {
        QJsonObject o{{"role", pix.role},
                      {"file", folder + '/' + pix.file},
                      {"size", QJsonArray{pix.image.width(), pix.image.height()}},
                      {"layout", layoutWord(pix.layout)},
                      {"frames", int(pix.cells.size())},
                      {"columns", pix.columns},
                      {"rows", pix.rows}};
        QJsonArray cells, colours;
        for (const QRect &r : pix.cells)
            cells << array(r);
        o["cells"] = cells;
        if (probe) {
            for (const QColor &c : pix.colours)
                colours << c.name();
            o["colours"] = colours;
        }
        list << o;
    }
    return list;
}

// Where the widget of an element lies, from its place and pictures.
QRect elementRect(const SgNode &e)
{
    // An explicit Geometry wins over anything derived from pictures.
    if (const SgProperty *g = e.property("Geometry"))
        return {fieldValue(g, "x"), fieldValue(g, "y"), fieldValue(g, "width"), fieldValue(g, "height")};
    const SgProperty *position = e.property("Position");
    // The null rectangle is not valid, which makes elements() leave out "rect" for a widget
    // without a place.
    if (!position)
        return {};
    const QPoint at(fieldValue(position, "x"), fieldValue(position, "y"));
    const SgPixmap *base = e.pixmap("BasePixmap");
    QSize size;
    if (e.typeWord == "slider") {
        // Takes the largest width and height over all pictures, counting one frame of the thumb
        // but the whole image of the others. A 200 x 10 groove with an 20 x 18 thumb frame gives
        // 200 x 18.
        for (const SgPixmap &pix : e.pixmaps)
            size = size.expandedTo(pix.role == "ThumbPixmap" ? pix.frame : pix.image.size());
    } else if (e.typeWord == "status" || e.typeWord == "numberStatus" || e.typeWord == "timePanel" ||
               e.typeWord == "timeStatus" || e.typeWord == "floatStatus") {
        // Room for Maximum characters side by side: 5 of them at a frame width of 9 make 45. These
        // types must carry a BasePixmap.
        size = QSize(intValue(e, "Maximum") * base->frame.width(), base->image.height());
    } else if (e.typeWord == "starRating") {
        const SgPixmap *rating = e.pixmap("RatingPixmap");
        // One rating frame for each star. Without a Count the width is 0, the rectangle is not
        // valid and "rect" is left out.
        size = QSize(rating->frame.width() * intValue(e, "Count"), rating->frame.height());
    } else if (e.typeWord == "listButton") {
        for (const SgPixmap &pix : e.pixmaps)
            if (pix.role != "ProgressPixmap")
                size = QSize(size.width() + pix.frame.width(), std::max(size.height(), pix.frame.height()));
    } else if (base) {
        size = base->frame;
    }
    return {at, size};
}

QJsonArray elements(const QList<SgNode> &list, const QString &folder, bool probe)
{
    QJsonArray out;
    for (const SgNode &e : list) {
        QJsonObject o{{"word", e.word},
                      {"id", sgw::id(e.word)},
                      {"type", e.typeWord},
                      {"name", e.name()},
                      {"pixmaps", pixmaps(e, folder, probe)}};
        const QRect r = elementRect(e);
        // Also drops places whose size could not be worked out, for instance a Position with no
        // picture to measure.
        if (r.isValid())
            o["rect"] = array(r);
        out << o;
    }
    return out;
}

QSize windowSize(const SgNode &w)
{
    const SgPixmap *base = w.pixmap("BasePixmap");
    if (!base)
        return {300, 300};
    QSize size = base->image.size();
    // The half is a whole-number division: a base 400 high with a footer of 41 gives 420.
    if (const SgPixmap *footer = w.pixmap("FooterPixmap"))
        size.rheight() += footer->image.height() / 2;
    return size;
}

} // namespace

QByteArray sgManifest(const SgSkin &skin, bool probe)
{
    QJsonObject counts;
    // Global has no child nodes in the model, so its count is fixed. Counts are keyed by id as
    // text; if two nodes shared an id, the later one would replace the earlier count.
    counts["100000"] = 0;
    QJsonArray windows;
    for (const SgNode &w : skin.windows) {
        // Counts direct children: 2 containers and 10 loose elements make 12, whatever the
        // containers hold. Those are counted under the container's own id.
        counts[QString::number(sgw::id(w.word))] = int(w.containers.size() + w.elements.size());
        QJsonArray containers;
        for (const SgNode &c : w.containers) {
            counts[QString::number(sgw::id(c.word))] = int(c.elements.size());
            // Containers and their elements take the window's image path; sgn::container and
            // sgn::element leave their own empty.
            containers << QJsonObject{{"word", c.word},
                                      {"id", sgw::id(c.word)},
                                      {"name", c.name()},
                                      {"pixmaps", pixmaps(c, w.imagePath, probe)},
                                      {"elements", elements(c.elements, w.imagePath, probe)}};
        }
        const QSize size = windowSize(w);
        windows << QJsonObject{{"word", w.word},
                               {"id", sgw::id(w.word)},
                               {"name", w.name()},
                               {"size", QJsonArray{size.width(), size.height()}},
                               {"pixmaps", pixmaps(w, w.imagePath, probe)},
                               {"containers", containers},
                               {"elements", elements(w.elements, w.imagePath, probe)}};
    }
    QJsonArray menus;
    for (const SgNode &m : skin.menus) {
        counts[QString::number(sgw::id(m.word))] = 0;
        menus << QJsonObject{{"word", m.word},
                             {"id", sgw::id(m.word)},
                             {"name", m.name()},
                             {"pixmaps", pixmaps(m, m.imagePath, probe)}};
    }
    QJsonArray fonts;
    // Lists each font by file name, including one whose bytes are empty.
    for (const SgFont &f : skin.fonts)
        fonts << f.file;
    const QJsonObject root{
        {"name", skin.name},
        {"palette", probe ? "probe" : "normal"},
        {"childCounts", counts},
        {"windows", windows},
        {"menus", menus},
        {"global", QJsonObject{{"pixmaps", pixmaps(skin.global, skin.global.imagePath, probe)}}},
        {"fonts", fonts}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
