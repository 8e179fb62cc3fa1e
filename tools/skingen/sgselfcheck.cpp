/*
 * Checks a packed skin from two sides: document() streams the written XML and looks up its words
 * and files, while pictures() and menu() inspect the unencoded images held in the SgSkin.
 * sgSelfCheck runs them on one Checker, whose ok flag starts true and is only ever lowered by
 * problem(), so checking goes on after a finding and one run can report several. The skin passed
 * in must be the one the package was made from, or the two halves describe different things.
 */
#include "sgselfcheck.h"

#include "sgscheme.h"
#include "sgwords.h"

#include <cstdio>
#include <QSet>
#include <QXmlStreamReader>

namespace
{

class Checker
{
public:
    explicit Checker(const SgPackage &checked) : package(checked) {}

    void problem(const QString &text)
    {
        std::fprintf(stderr, "kestrella-skingen: self-check: %s\n", qPrintable(text));
        ok = false;
    }

    void document(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        // Stack of picture folders with one entry per open element above the "images" base: a
        // start tag pushes its own imagePath or repeats its parent's, an end tag pops. The base
        // keeps last() valid at the root element.
        QStringList imagePaths{"images"};
        QString window;
        QSet<QString> names;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                imagePaths.removeLast();
                if (xml.name() == u"window")
                    window.clear();
                continue;
            }
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            imagePaths << (a.hasAttribute("imagePath") ? a.value("imagePath").toString() : imagePaths.last());
            const QString tag = xml.name().toString();
            if (tag == "window" || tag == "menu" || tag == "container" || tag == "element") {
                const QString word = a.value("name").toString();
                if (!sgw::id(word))
                    problem("unknown word " + word);
                if (!sgw::isType(a.value("type").toString()))
                    problem("unknown type word " + a.value("type").toString());
                if (tag == "window") {
                    window = word;
                    names.clear();
                }
                if (tag == "container" && window != "windowPlaylist")
                    problem("container " + word + " outside the playlist window");
            } else if (tag == "property") {
                if (!sgw::isProperty(a.value("name").toString()) ||
                    !sgw::isValueType(a.value("type").toString()))
                    problem("unknown property " + a.value("name").toString() + " " +
                            a.value("type").toString());
                // Names are compared only inside a window. The set is emptied at each window's
                // start tag, so a window, its containers and their elements share one set, while
                // two windows may use the same Name.
                if (a.value("name") == u"Name" && !window.isEmpty()) {
                    const QString name = xml.readElementText();
                    // readElementText() has already consumed the end tag, so the pop at the top of
                    // the loop never runs for this element. Without this line, later elements
                    // would inherit a folder from the wrong level.
                    imagePaths.removeLast();
                    if (names.contains(name))
                        problem("Name " + name + " twice in " + window);
                    names.insert(name);
                }
            } else if (tag == "pixmap") {
                if (!sgw::isRole(a.value("name").toString()) || !sgw::isStyle(a.value("type").toString()))
                    problem("unknown pixmap words " + a.value("name").toString() + " " +
                            a.value("type").toString());
                // Kept for the "value" child, whose text is a bare file name without its folder.
                pixmapFolder = imagePaths.last();
            } else if (tag == "value") {
                const QString file = pixmapFolder + '/' + xml.readElementText();
                imagePaths.removeLast();
                if (!package.contains(file))
                    problem("missing picture " + file);
            } else if (tag == "file") {
                const QString file = "fonts/" + xml.readElementText();
                imagePaths.removeLast();
                if (!package.contains(file))
                    problem("missing font " + file);
            }
        }
        if (xml.hasError())
            problem("document does not parse: " + xml.errorString());
    }

    void pictures(const SgNode &node)
    {
        for (const SgPixmap &pix : node.pixmaps)
            if (pix.layout == SgLayout::Separated)
                separatorColumns(node, pix);
        for (const SgNode &c : node.containers)
            pictures(c);
        for (const SgNode &e : node.elements)
            pictures(e);
    }

    void menu(const SgNode &m)
    {
        // -1 means that no good picture has been seen yet. A first picture 110 px high gives five
        // rows of 22 and sets the height; a second of 115 also divides by five but is reported
        // because it differs.
        int height = -1;
        for (const char *role : {"BasePixmap", "UpPixmap", "DownPixmap"}) {
            const SgPixmap *pix = m.pixmap(role);
            if (!pix || pix->image.height() % 5 || (height >= 0 && pix->image.height() != height))
                problem(QString("menu rows of ") + role + " are not five rows of one height");
            else
                height = pix->image.height();
        }
    }

    bool ok = true;

private:
    // Tests each column of a cell over the full image height, not just the cell's own. The match
    // is exact, alpha included, and the first differing pixel ends the scan of that column.
    void separatorColumns(const SgNode &node, const SgPixmap &pix)
    {
        const QRgb separator = sgc::Separator.rgba();
        for (const QRect &cell : pix.cells)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                bool all = true;
                for (int y = 0; y < pix.image.height() && all; ++y)
                    all = pix.image.pixel(x, y) == separator;
                if (all)
                    problem(QString("%1: column %2 of %3 is all separator colour")
                                .arg(node.name())
                                .arg(x)
                                .arg(pix.role));
            }
    }

    // Held by reference, so the package has to outlive the checker.
    const SgPackage &package;
    QString pixmapFolder;
};

} // namespace

bool sgSelfCheck(const SgSkin &skin, const SgPackage &package)
{
    Checker check(package);
    for (const SgPackage::Entry &e : package.entries())
        if (e.name == "skin.xml")
            check.document(e.bytes);
    check.pictures(skin.global);
    for (const SgNode &m : skin.menus)
        check.menu(m);
    for (const SgNode &w : skin.windows)
        check.pictures(w);
    return check.ok;
}
