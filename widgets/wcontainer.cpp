/*
 * Sizes the container from its Base picture, hands it to its window, paints its pictures as one
 * cached image and arranges its children. applySkin() sets the contents margins within which the
 * layout made by pack() places the children. paintEvent() copies what face() returns, so the
 * pictures are stretched again only after a change. The mouse handlers all leave the event
 * ignored, which makes Qt offer it to the parent widget.
 */
#include "widgets/wcontainer.h"

#include "skins/kcskinelement.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinpixmapdirection.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinpixmapstyle.h"
#include "skins/keskinproperty.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kcwidgetslog.h"
#include "widgets/wabstracrbutton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace
{
constexpr int MaximumExtent = 10000;

int widthOf(const QPixmap *pixmap)
{
    return pixmap ? pixmap->width() : 0;
}

int heightOf(const QPixmap *pixmap)
{
    return pixmap ? pixmap->height() : 0;
}

// Stretches a role's picture over an area of the container.
void drawRole(QPainter &painter, const KaSkinable *skinable, int role, const QRect &area)
{
    if (area.width() < 1 || area.height() < 1)
        return;
    QPixmap piece(area.size());
    skinable->renderPixmap(role, &piece);
    painter.drawPixmap(area.topLeft(), piece);
}
} // namespace

WContainer::WContainer(QWidget *parent) : WAbstractSkinWidget(parent), window(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

bool WContainer::isBorderContainer() const
{
    // A range test: it holds only while the four border ids stay consecutive, from Header to
    // Right.
    const int id = elementId();
    return id >= SkinIdContainerHeader && id <= SkinIdContainerRight;
}

void WContainer::applySkin()
{
    if (const QPixmap *base = pixmap(SkinPixmapBase)) {
        QSize maximum = base->size();
        // A style other than fixed frees one dimension: a 200 x 30 Base that runs horizontally
        // gets the minimum 200 x 30 and the maximum 10000 x 30.
        const KcSkinPixmap record = skinElement()->pixmaps.value(SkinPixmapBase, KcSkinPixmap());
        if (record.style != SkinStyleFixed) {
            if (record.direction == int(KeSkinPixmapDirection::Horizontal))
                maximum.setWidth(MaximumExtent);
            else
                maximum.setHeight(MaximumExtent);
        }
        setMinimumSize(base->size());
        setMaximumSize(maximum);
        // Children are anchored against the size they were skinned in: start
        // from the Base size rather than the toolkit's default child size.
        resize(base->size());
    }
    // A missing picture counts as 0, so its side has no margin.
    setContentsMargins(widthOf(pixmap(SkinPixmapLeft)), heightOf(pixmap(SkinPixmapHeader)),
                       widthOf(pixmap(SkinPixmapRight)), heightOf(pixmap(SkinPixmapFooter)));
    if (KcBaseWindow *baseWindow = qobject_cast<KcBaseWindow *>(window))
        baseWindow->addWidget(this, property(SkinPropertyIndex).toInt());
    // Without tracking, Qt sends moves only while a button is held; the borders pass on plain
    // hovering too.
    if (isBorderContainer())
        setMouseTracking(true);
}

void WContainer::paintEvent(QPaintEvent *)
{
    {
        // The inner block ends this painter before drawSkinSelection() runs on the same widget.
        QPainter painter(this);
        painter.drawPixmap(0, 0, face());
    }
    drawSkinSelection(this);
}

const QPixmap &WContainer::face()
{
    // The structured binding below unpacks this array by position, so both must keep the same
    // order.
    const std::array<const QPixmap *, 5> pictures = {pixmap(SkinPixmapHeader), pixmap(SkinPixmapFooter),
                                                     pixmap(SkinPixmapLeft), pixmap(SkinPixmapRight),
                                                     pixmap(SkinPixmapBase)};
    // The keys, unlike the pointers, also tell when a picture's contents changed in place; 0
    // stands for no picture.
    std::array<qint64, 5> keys{};
    for (std::size_t i = 0; i < pictures.size(); ++i)
        keys[i] = pictures[i] ? pictures[i]->cacheKey() : 0;
    if (stretched.size() == size() && stretchedFrom == keys)
        return stretched;
    stretchedFrom = keys;
    stretched = QPixmap(size());
    stretched.fill(Qt::transparent);
    QPainter painter(&stretched);
    const auto [header, footer, left, right, base] = pictures;
    const int w = width(), h = height();
    const int hh = heightOf(header), fh = heightOf(footer), lw = widthOf(left), rw = widthOf(right);
    if (header && !header->isNull())
        drawRole(painter, this, SkinPixmapHeader, QRect(0, 0, w, hh));
    if (footer && !footer->isNull())
        drawRole(painter, this, SkinPixmapFooter, QRect(0, h - fh, w, fh));
    if (left && !left->isNull())
        drawRole(painter, this, SkinPixmapLeft, QRect(0, hh, lw, h - hh - fh));
    if (right && !right->isNull())
        drawRole(painter, this, SkinPixmapRight, QRect(w - rw, hh, rw, h - hh - fh));
    // Base gets what the borders leave: in 300 x 200 with a header of 20, a footer of 30 and sides
    // of 5, it fills 290 x 150 at (5, 20).
    if (base && !base->isNull())
        drawRole(painter, this, SkinPixmapBase, QRect(lw, hh, w - lw - rw, h - hh - fh));
    return stretched;
}

void WContainer::mousePressEvent(QMouseEvent *event)
{
    if (isBorderContainer() || mode() != KeSkinMode::Editing) {
        event->ignore();
        return;
    }
    // Containers never become selected: they only announce the press.
    Q_EMIT signalSelected();
    event->ignore();
}

void WContainer::mouseMoveEvent(QMouseEvent *event)
{
    if (isBorderContainer()) {
        event->ignore();
        return;
    }
    // The base handler may accept the event, so ignore() has to come after it.
    WAbstractSkinWidget::mouseMoveEvent(event);
    event->ignore();
}

void WContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (isBorderContainer()) {
        event->ignore();
        return;
    }
    WAbstractSkinWidget::mouseReleaseEvent(event);
    event->ignore();
}

void WContainer::pack(int mode)
{
    if (packLayout) {
        // The layout owns its items, the buttons' anchor items among them:
        // take them back before the layout goes.
        while (QLayoutItem *item = packLayout->takeAt(0)) {
            // An item made by addWidget() is a mere wrapper, and deleting it leaves the widget
            // alive. An anchor item is the child widget object itself, so items without a widget()
            // are taken out but not deleted.
            if (item->widget())
                delete item;
        }
        delete packLayout;
    }
    // The old layout must be gone by now, since a QWidget refuses a second one.
    packLayout = new QHBoxLayout;
    packLayout->setSpacing(0);
    packLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(packLayout);
    // The new layout is itself among the children by now; the cast to QWidget below skips it.
    const QObjectList children = this->children();
    for (QObject *child : children) {
        QWidget *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (mode == PackSideBySide) {
            packLayout->addWidget(widget);
            continue;
        }
        const KaSkinable *skinable = dynamic_cast<KaSkinable *>(widget);
        if (!skinable) {
            packLayout->addWidget(widget);
            continue;
        }
        switch (skinable->elementType()) {
        case SkinTypeButton:
        case SkinTypeToggledButton:
        case SkinTypeLabel:
        case SkinTypeLineEdit:
        case SkinTypeTabWidget:
            // A cast sideways to another base of the same object: the layout then holds the child
            // itself rather than a wrapper, which the clean-up above relies on.
            if (QLayoutItem *anchor = dynamic_cast<QLayoutItem *>(widget))
                packLayout->addItem(anchor);
            else
                qCWarning(lcWidgets) << "WContainer::pack: typecast error";
            break;
        default:
            break;
        }
    }
}
