/*
 * Lays out, hit-tests and paints a popup menu from skin pictures, and leaves the work to
 * KcSmartPopupMenu while isSkinned() is false. Setting an element fixes the window flags and the
 * margins, then drops the cut pictures, which are cut again on showing or at once if the menu is
 * visible. Layout, hit test and painting each walk the actions from the top margin with the same
 * row heights, so a change to one must be made in the others. Hover is not stored: each paint
 * takes it from the cursor.
 */
#include "widgets/kcmenu.h"

#include "skins/kccoloredfont.h"
#include "skins/kcskinelement.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcmenustyle.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace
{
// Indexed by the result of stateOf(), so the order must follow its numbers.
constexpr QIcon::Mode StateIconModes[] = {QIcon::Normal, QIcon::Active, QIcon::Active, QIcon::Disabled,
                                          QIcon::Normal};

bool present(const QPixmap *pixmap)
{
    return pixmap && !pixmap->isNull();
}

// A missing picture counts as zero, which makes its margin or row vanish.
int widthOf(const QPixmap *pixmap)
{
    return pixmap ? pixmap->width() : 0;
}

int heightOf(const QPixmap *pixmap)
{
    return pixmap ? pixmap->height() : 0;
}

const Qt::WindowFlags SkinnedFlags = Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
} // namespace

KcMenu::KcMenu(QWidget *parent) : KcSmartPopupMenu(parent), menuStyle(new KcMenuStyle(this))
{
    setAttribute(Qt::WA_MouseTracking);
    setStyle(menuStyle);
}

void KcMenu::setSkinElement(KcSkinElement *value)
{
    // Skinned menus stay popups: the popup grab gives them outside-press
    // closing and press replay on X11.
    if (value) {
        // Set before the flags, since a native window takes its transparency when it is created.
        // Changing the flags of a window also hides it.
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(SkinnedFlags);
    } else if (element) {
        // Reached only when a skin is taken off; a menu that never had one keeps the flags it was
        // built with.
        setAttribute(Qt::WA_TranslucentBackground, false);
        setWindowFlags(Qt::Popup);
    }
    element = value;
    if (value)
        applySkin();
}

void KcMenu::applySkin()
{
    if (!element)
        return;
    // The frame is as thick as its pictures. These margins are the origin for all row positions,
    // so they are set before the pictures are cut.
    setContentsMargins(widthOf(pixmap(SkinPixmapLeft)), heightOf(pixmap(SkinPixmapHeader)),
                       widthOf(pixmap(SkinPixmapRight)), heightOf(pixmap(SkinPixmapFooter)));
    // The toolkit would otherwise hide doubled or outer separators, while the skinned code counts
    // and paints each one.
    setSeparatorsCollapsible(!isSkinned());
    // The toolkit caches its item rectangles; a style change recomputes them.
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &change);
    cutPictures();
}

bool KcMenu::isSkinned() const
{
    // sizeHint() uses the Base picture without testing it and relies on this check.
    return element && pixmap(SkinPixmapBase) && pixmap(SkinPixmapUp) && pixmap(SkinPixmapDown);
}

int KcMenu::rowHeight() const
{
    // Base holds five state bands, so a picture 120 pixels high gives rows of 24.
    return heightOf(pixmap(SkinPixmapBase)) / 5;
}

int KcMenu::separatorHeight() const
{
    return heightOf(pixmap(SkinPixmapSeparator));
}

int KcMenu::rowWidth() const
{
    const QMargins margins = contentsMargins();
    // Taken from the size hint and not from width(), because the style asks for it while the menu
    // is still being laid out.
    return sizeHint().width() - margins.left() - margins.right();
}

int KcMenu::rowHeightOf(const QAction *action) const
{
    return action->isSeparator() ? separatorHeight() : rowHeight();
}

QSize KcMenu::sizeHint() const
{
    if (!isSkinned())
        return KcSmartPopupMenu::sizeHint();
    QFontMetrics metrics(font());
    int widest = -1;
    // Each state may have its own font. The one that sets the sample text widest measures all
    // items, so that a row does not need more room when its state changes.
    for (int id :
         {SkinPropertyFont, SkinPropertyFontSelected, SkinPropertyFontHovered, SkinPropertyFontDisabled}) {
        const QFontMetrics candidate(KcColoredFont(property(id).toString()));
        const int width = candidate.horizontalAdvance(QStringLiteral("Test String"));
        if (width > widest) {
            widest = width;
            metrics = candidate;
        }
    }
    const int o = property(SkinPropertyOffset).toInt();
    const QPixmap *arrow = pixmap(SkinPixmapArrow), *check = pixmap(SkinPixmapSwitch),
                  *separator = pixmap(SkinPixmapSeparator);
    // The arrow picture holds four frames side by side: 64 pixels wide with an offset of 6 it
    // takes 6 + 16 = 22. The switch is reckoned alike, but its column is added once for the whole
    // menu.
    const int a = present(arrow) ? o + arrow->width() / 4 : 0;
    const int c = present(check) ? o + check->width() / 4 : 0;
    const int m = property(SkinPropertyMarginsText).toRect().left();
    int w = 0, items = 0, separators = 0;
    const QList<QAction *> all = actions();
    for (const QAction *action : all) {
        if (action->isSeparator()) {
            ++separators;
            continue;
        }
        ++items;
        int width = metrics.horizontalAdvance(action->text()) + m;
        if (action->menu() && a > 0)
            width += a;
        w = qMax(w, width);
    }
    const QMargins margins = contentsMargins();
    // With a widest item of 120, a switch column of 22 and an offset of 6 the rows need 120 + 22 +
    // 12 = 154 pixels; a Base 200 wide would win with 200.
    int width = qMax(w + c + 2 * o, pixmap(SkinPixmapBase)->width());
    if (separator)
        width = qMax(width, separator->width());
    int height = pixmap(SkinPixmapBase)->height() * items / 5;
    if (separators && separator)
        height += separators * separator->height();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QRect KcMenu::actionGeometry(QAction *action) const
{
    if (!isSkinned())
        return QRect();
    const QMargins margins = contentsMargins();
    int y = margins.top();
    const QList<QAction *> all = actions();
    // The action must belong to this menu. For another one the loop runs to its end and the result
    // lies below the last row.
    for (const QAction *candidate : all) {
        if (candidate == action)
            break;
        y += rowHeightOf(candidate);
    }
    // Both corners are inclusive, hence the - 1: a menu 200 wide with side margins of 4 has rows
    // from x 4 to 195, 192 pixels.
    return QRect(QPoint(margins.left(), y),
                 QPoint(width() - 1 - margins.right(), y + rowHeightOf(action) - 1));
}

QAction *KcMenu::actionAt(const QPoint &point) const
{
    if (!isSkinned())
        return KcSmartPopupMenu::actionAt(point);
    const QMargins margins = contentsMargins();
    const QList<QAction *> all = actions();
    if (point.x() < margins.left() || point.x() > width() - margins.right() || point.y() < margins.top() ||
        point.y() > height() - margins.bottom() || all.isEmpty())
        return nullptr;
    // The distance from the top of the row being tried. With two rows of 24 and then a separator
    // of 5, a point at 50 becomes 26, then 2, and hits the separator, which is returned like an
    // item. A row of height 0 can't be hit.
    int e = point.y() - margins.top();
    for (QAction *action : all) {
        const int k = rowHeightOf(action);
        if (e >= 0 && e < k)
            return action;
        e -= k;
    }
    return nullptr;
}

// The number selects the band of the row pictures, the font, the icon mode and the frame of arrow
// and switch. While any button is held, the enabled row under the cursor counts as pressed, even
// if the press began on another.
int KcMenu::stateOf(const QAction *action, const QAction *hovered) const
{
    if (!action->isEnabled())
        return action == hovered ? 4 : 3;
    if (action != hovered)
        return 0;
    return pressedButton != Qt::NoButton ? 2 : 1;
}

void KcMenu::mousePressEvent(QMouseEvent *event)
{
    if (!isSkinned() || !rect().contains(event->position().toPoint())) {
        // A press outside goes to the popup handling, which closes the menu.
        KcSmartPopupMenu::mousePressEvent(event);
        return;
    }
    // A press inside is not passed to the base handler; it only changes the look, and the release
    // decides what happens.
    notePress(event);
    pressedButton = event->button();
    if (actionAt(event->position().toPoint()))
        update();
    event->accept();
}

void KcMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (pressedButton != Qt::NoButton) {
        QAction *action = actionAt(event->position().toPoint());
        // The row under the release counts, not the one pressed, so dragging to another item
        // triggers that one. Items with a submenu are not triggered.
        const bool trigger = pressedButton == Qt::LeftButton && action && action->isEnabled() &&
                             !action->isSeparator() && !action->menu();
        // Cleared before the action runs, so that a menu opened again from its slot is not painted
        // as pressed.
        pressedButton = Qt::NoButton;
        if (trigger) {
            hide();
            action->activate(QAction::Trigger);
        }
    }
    KcSmartPopupMenu::mouseReleaseEvent(event);
}

void KcMenu::mouseMoveEvent(QMouseEvent *event)
{
    KcSmartPopupMenu::mouseMoveEvent(event);
    if (!isSkinned())
        return;
    if (QAction *action = actionAt(event->position().toPoint())) {
        // Only the place is noted here; the submenu moves there in its own showEvent().
        if (auto *submenu = qobject_cast<KcMenu *>(action->menu())) {
            const QRect row = actionGeometry(action);
            submenu->popupPosition = mapToGlobal(QPoint(row.right(), row.top()));
        }
    }
    // Hover is worked out during painting, so each move needs a repaint, and so does leaving the
    // menu.
    update();
    event->accept();
}

void KcMenu::leaveEvent(QEvent *event)
{
    KcSmartPopupMenu::leaveEvent(event);
    update();
}

void KcMenu::showEvent(QShowEvent *event)
{
    cutDuePictures();
    // A null position means that no parent row has set one; the menu then stays where it was
    // opened.
    if (isSkinned() && !popupPosition.isNull())
        move(popupPosition);
    KcSmartPopupMenu::showEvent(event);
}

void KcMenu::resizeEvent(QResizeEvent *event)
{
    KcSmartPopupMenu::resizeEvent(event);
    cutPictures();
}

void KcMenu::cutPictures()
{
    pictures = KcMenuPictures();
    // Several changes while the menu is hidden cost a single cut at the next show.
    picturesDue = true;
    if (isVisible())
        cutDuePictures();
}

void KcMenu::cutDuePictures()
{
    // An unskinned menu leaves the flag set, so the cut is made up for once the pictures are
    // there.
    if (!picturesDue || !isSkinned())
        return;
    pictures.cut(*this, size(), contentsMargins(), rowHeight(), separatorHeight());
    picturesDue = false;
}

void KcMenu::paintEvent(QPaintEvent *event)
{
    if (!isSkinned()) {
        KcSmartPopupMenu::paintEvent(event);
        return;
    }
    QPainter painter(this);
    for (const KcMenuPictures::Piece &piece : std::as_const(pictures.frame))
        painter.drawPixmap(piece.at, piece.picture);
    const QList<QAction *> all = actions();
    if (all.isEmpty())
        return;
    const QMargins margins = contentsMargins();
    const int h = rowHeight(), s = separatorHeight();
    if (width() - margins.left() - margins.right() < 1 || h < 1)
        return;
    const QAction *hovered = actionAt(mapFromGlobal(QCursor::pos()));
    const int n = int(all.size());
    int y = margins.top();
    for (int i = 0; i < n; ++i) {
        QAction *action = all.at(i);
        if (action->isSeparator()) {
            if (s > 0) {
                // The separator spans the whole menu, so it starts at 0 and covers the side pieces
                // of the frame, which must be drawn earlier.
                painter.drawPixmap(0, y, pictures.separator);
                y += s;
            }
            continue;
        }
        const int state = stateOf(action, hovered);
        KcMenuPictures::RowPicture picture = KcMenuPictures::MiddleRow;
        // A single item is neither first nor last and takes the middle picture.
        if (n > 1 && i == 0)
            picture = KcMenuPictures::FirstRow;
        else if (n > 1 && i == n - 1)
            picture = KcMenuPictures::LastRow;
        const QPixmap &row = pictures.rows[picture][state];
        if (row.isNull())
            continue;
        const KcColoredFont &font = pictures.fonts[state];
        painter.setPen(font.color());
        painter.setFont(font);
        paintItem(action, &painter, row, margins.left(), y, state);
        y += h;
    }
}

void KcMenu::paintItem(QAction *action, QPainter *painter, const QPixmap &row, int x, int y, int state) const
{
    painter->drawPixmap(x, y, row);
    const int o = property(SkinPropertyOffset).toInt();
    const int m = property(SkinPropertyMarginsText).toRect().left();
    // Counts the offsets taken from the room for the text: one, or two when an arrow needs its
    // own.
    int offsets = 1;
    int aw = 0;
    const QPixmap *arrow = pixmap(SkinPixmapArrow);
    if (action->menu() && present(arrow)) {
        aw = arrow->width() / 4;
        const int ah = arrow->height();
        // The arrow stands at the right end: in a row at x 4, 192 wide, a frame of 16 with an
        // offset of 6 lands at 174. The state selects the source frame.
        painter->drawPixmap(x + row.width() - aw - o, y + (row.height() - ah) / 2, *arrow, state * aw, 0, aw,
                            ah);
        offsets = 2;
    }
    const QPixmap *check = pixmap(SkinPixmapSwitch);
    if (present(check)) {
        const int cw = check->width() / 4, ch = check->height();
        const QPoint place(x + o, y + (row.height() - ch) / 2);
        // A checkable item shows its mark or nothing; its icon is not used.
        if (action->isCheckable()) {
            if (action->isChecked())
                painter->drawPixmap(place, *check, QRect(state * cw, 0, cw, ch));
        } else if (!action->icon().isNull()) {
            painter->drawPixmap(place,
                                action->icon().pixmap(QSize(cw, ch), StateIconModes[state], QIcon::Off));
        }
    }
    const QFontMetrics metrics(painter->font());
    // A row of 192 with an arrow of 16, an offset of 6 and a text margin of 30 leaves 192 - 12 -
    // 30 - 16 = 134 pixels.
    const QString text =
        metrics.elidedText(action->text(), Qt::ElideRight, row.width() - offsets * o - m - aw);
    int z = painter->font().pixelSize();
    // A font sized in points reports -1 here.
    if (z < 1)
        z = metrics.height();
    // The y given to drawText() is the baseline: a row of 24 with a size of 12 puts it 18 below
    // the row's top, which centres the text roughly.
    painter->drawText(x + m, y + (row.height() + z) / 2, text);
}

void applyMenuSkin(KcMenu *menu, KcSkinElement *element)
{
    if (!menu)
        return;
    menu->setSkinElement(element);
    const QList<QAction *> all = menu->actions();
    // A submenu that is not a KcMenu ends the descent, so menus below it are not reached. A null
    // element takes the skin off the same menus.
    for (QAction *action : all)
        if (auto *submenu = qobject_cast<KcMenu *>(action->menu()))
            applyMenuSkin(submenu, element);
}

void applyMenuSkin(QMenu *menu, KcSkinElement *element)
{
    // The cast gives null for other menus, and the overload above returns on null.
    applyMenuSkin(qobject_cast<KcMenu *>(menu), element);
}
