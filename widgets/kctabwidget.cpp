/*
 * Draws a row of tabs from a table of ids and names, and reports clicks and menu choices as
 * signals. Widths are not stored: painting, hit testing and scrolling work them out through
 * faceWidths and visibleRange, so a change of names, fonts, selection or size needs only a
 * repaint. A scroll sets a distance and a step count, the timeline moves the row by the distance,
 * and its last tick moves firstVisible by the steps. A press records the tab under the pointer,
 * and the activate, rename and remove slots act on that record later.
 */
#include "widgets/kctabwidget.h"

#include "common/kimodalboxes.h"
#include "skins/kccoloredfont.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcmenu.h"
#include "widgets/kcwidgetslog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeLine>

#include <cmath>

using sdk::playlist::NoPlaylist;

namespace
{

// The player's own name input: dark and centred on the player like every
// other dialog.
bool askWithDialog(QWidget *parent, const QString &title, const QString &label, QString *text)
{
    // text is written only on acceptance, so the caller's default outlives a cancel.
    QVariant answer;
    if (KiModalBoxes::current()->exec(KiModalBoxes::NameInput, parent, QStringList({title, label, *text}),
                                      &answer) != QDialog::Accepted)
        return false;
    *text = answer.toString();
    return true;
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    return KiModalBoxes::current()->question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::NoButton) == QMessageBox::Yes;
}

// The face of a tab at target, from the band of picture at top: the picture
// itself when as wide, else its thirds, the middle one stretched.
void drawFace(QPainter &painter, const QRect &target, const QPixmap &picture, int top)
{
    const int height = target.height();
    if (target.width() == picture.width()) {
        painter.drawPixmap(target.topLeft(), picture, QRect(0, top, picture.width(), height));
        return;
    }
    // The rounding rest goes to the middle: a picture 100 wide splits into 33, 34 and 33, and on a
    // target of 160 the middle is stretched to 94.
    const int edge = picture.width() / 3;
    const int middle = picture.width() - 2 * edge;
    painter.drawPixmap(target.topLeft(), picture, QRect(0, top, edge, height));
    painter.drawPixmap(QRect(target.left() + edge, target.top(), target.width() - 2 * edge, height), picture,
                       QRect(edge, top, middle, height));
    painter.drawPixmap(QPoint(target.right() + 1 - edge, target.top()), picture,
                       QRect(picture.width() - edge, top, edge, height));
}

} // namespace

KcTabWidget::KcTabWidget(QWidget *parent)
    : KcSkinLayoutItem<WAbstractSkinWidget>(parent), askText(askWithDialog), confirm(askYesNo),
      slide(new QTimeLine(200)), contextMenu(new KcMenu)
{
    slide->setEasingCurve(QEasingCurve::InOutSine);
    connect(slide, &QTimeLine::valueChanged, this, &KcTabWidget::onAnimationValueChanged);
    renameAction = new QAction(this);
    removeAction = new QAction(this);
    activateAction = new QAction(this);
    newAction = new QAction(this);
    fileSystemAction = new QAction(this);
    connect(renameAction, &QAction::triggered, this, &KcTabWidget::onRenameTab);
    connect(removeAction, &QAction::triggered, this, &KcTabWidget::onRemoveTab);
    connect(activateAction, &QAction::triggered, this, &KcTabWidget::onActivateTab);
    connect(newAction, &QAction::triggered, this, &KcTabWidget::onCreateTab);
    connect(fileSystemAction, &QAction::triggered, this, &KcTabWidget::onCreateSpecialTab);
    contextMenu->addAction(activateAction);
    contextMenu->addAction(renameAction);
    contextMenu->addAction(removeAction);
    contextMenu->addSeparator();
    contextMenu->addAction(newAction);
    contextMenu->addAction(fileSystemAction);
    retranslate();
    setMouseTracking(true);
}

KcTabWidget::~KcTabWidget()
{
    // Both were created without a parent, so nothing else deletes them; the actions are children
    // of this widget.
    delete contextMenu;
    delete slide;
}

void KcTabWidget::retranslate()
{
    renameAction->setText(tr("Rename"));
    removeAction->setText(tr("Remove"));
    activateAction->setText(tr("Activate"));
    newAction->setText(tr("New playlist"));
    fileSystemAction->setText(tr("Open file system"));
}

void KcTabWidget::setMenuSkin(KcSkinElement *skinElement)
{
    applyMenuSkin(contextMenu, skinElement);
}

void KcTabWidget::applySkin()
{
    const QRect margins = KaSkinable::property(SkinPropertyMarginsText).toRect();
    // The rectangle carries edge sizes, not an area. A default one has a right() of -1, which
    // would become a negative margin.
    textMargins = margins.isNull() ? QMargins() : QMargins(margins.left(), margins.top(), margins.right(), 0);
    QRect rect = KaSkinable::property(SkinPropertyGeometry).toRect();
    // An empty geometry becomes 10 x 10 and is written back, so the property matches the widget.
    if (rect.right() < rect.left() || rect.bottom() < rect.top()) {
        rect = QRect(rect.topLeft(), QSize(10, 10));
        KaSkinable::setProperty(SkinPropertyGeometry, rect);
    }
    // The parent geometry this place belongs to; setGeometry measures later growth against it.
    if (parentWidget())
        parentRect = parentWidget()->geometry();
    QWidget::setGeometry(rect);
    update();
}

std::array<int, 2> KcTabWidget::tabFonts(bool selected, bool active)
{
    // First the normal font, then the hovered one, as paintEvent indexes them. Being active beats
    // being selected, but does not change the hovered font.
    if (selected)
        return {active ? SkinPropertyFontPlayed : SkinPropertyFontSelected, SkinPropertyFontSelectedHovered};
    return {active ? SkinPropertyFontPlayed : SkinPropertyFont, SkinPropertyFontHovered};
}

KcColoredFont KcTabWidget::fontOf(int property) const
{
    return KcColoredFont(KaSkinable::property(property).toString());
}

int KcTabWidget::textWidth(const QFont &font, const QString &text)
{
    // The whole pixels the text takes: a rounded-down advance would leave
    // the last fraction out, and the name would be cut for it.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

bool KcTabWidget::separatorAfter(int index) const
{
    const QPixmap *separator = pixmap(SkinPixmapSeparator);
    const int selectedIndex = indexOf(selectedId);
    // A separator stands only between two unselected neighbours: of four tabs with the second
    // selected, only the third has one after it.
    return separator && !separator->isNull() && index >= 0 && index + 1 < ids.size() &&
           index != selectedIndex && index + 1 != selectedIndex;
}

QList<int> KcTabWidget::faceWidths() const
{
    QList<int> pictures;
    pictures.reserve(ids.size());
    const int selectedIndex = indexOf(selectedId);
    for (int i = 0; i < ids.size(); ++i) {
        const QPixmap *picture = pixmap(i == selectedIndex ? SkinPixmapSelected : SkinPixmapCustom);
        // One missing picture empties the whole list, which makes visibleRange fail, so no tab is
        // drawn or hit.
        if (!picture || picture->isNull())
            return {};
        pictures.append(picture->width());
    }
    // Whole names while the row has room for all of them, each tab as wide
    // as its name in the widest font it is drawn in (hovered or not, so that
    // hovering moves nothing); else the pictures' own widths, the names cut,
    // and the row scrolls.
    const int active = indexOf(activeId);
    QList<int> widened = pictures;
    int sum = 0;
    for (int i = 0; i < ids.size(); ++i) {
        int name = 0;
        for (const int font : tabFonts(i == selectedIndex, i == active))
            name = std::max(name, textWidth(fontOf(font), names.value(ids.at(i))));
        // A picture 80 wide with a name of 95 and margins of 10 and 10 gives 115.
        widened[i] = std::max(pictures.at(i), name + textMargins.left() + textMargins.right());
        sum += widened.at(i) + (separatorAfter(i) ? pixmap(SkinPixmapSeparator)->width() : 0);
    }
    // All or nothing: if the widened row is one pixel too wide, every tab falls back to its
    // picture's width.
    return sum <= width() ? widened : pictures;
}

int KcTabWidget::tabWidth(int index, const QList<int> &faces) const
{
    return faces.at(index) + (separatorAfter(index) ? pixmap(SkinPixmapSeparator)->width() : 0);
}

bool KcTabWidget::visibleRange(int *first, int *count) const
{
    if (ids.isEmpty())
        return false;
    const QList<int> faces = faceWidths();
    if (faces.size() != ids.size()) {
        qCDebug(lcWidgets) << "KcTabWidget::visibleRange: Tab pixmap=0";
        return false;
    }
    // firstVisible is only a wish: it starts at -1, and the second loop may find room for earlier
    // tabs.
    int start = std::clamp(firstVisible, 0, int(ids.size()) - 1);
    int sum = 0;
    int shown = 0;
    for (int i = start; i < ids.size(); ++i) {
        sum += tabWidth(i, faces);
        if (sum > width())
            break;
        ++shown;
    }
    // Runs only when the loop above reached the last tab, as its break leaves sum above the width.
    // With five tabs of 100 in a width of 300 and a start of 4, it adds 3 and 2: first is 2, count
    // 3.
    while (start > 0 && sum < width()) {
        sum += tabWidth(start - 1, faces);
        if (sum > width())
            break;
        ++shown;
        --start;
    }
    *first = start;
    *count = shown;
    return true;
}

ulong KcTabWidget::tabAt(const QPoint &point) const
{
    int first = 0;
    int count = 0;
    if (!visibleRange(&first, &count))
        return NoPlaylist;
    const QList<int> faces = faceWidths();
    int x = 0;
    for (int i = first; i < first + count; ++i) {
        // Only the face counts; a point on the separator after it belongs to no tab.
        if (QRect(x, 0, faces.at(i), height()).contains(point))
            return ids.at(i);
        x += tabWidth(i, faces);
    }
    return NoPlaylist;
}

void KcTabWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int first = 0;
    int count = 0;
    if (!ids.isEmpty() && visibleRange(&first, &count)) {
        const QList<int> faces = faceWidths();
        // The slide shifts the whole row; at rest both factors are 0.
        int x = int(slideDistance * slideProgress);
        const ulong hoveredId = tabAt(mapFromGlobal(QCursor::pos()));
        const int selectedIndex = indexOf(selectedId);
        const int active = indexOf(activeId);
        for (int i = first; i < first + count; ++i) {
            const bool isHovered = ids.at(i) == hoveredId && underMouse();
            const QPixmap *picture = pixmap(i == selectedIndex ? SkinPixmapSelected : SkinPixmapCustom);
            const KcColoredFont font =
                fontOf(tabFonts(i == selectedIndex, i == active).at(isHovered ? 1 : 0));
            // The picture holds two faces, normal above hovered. It can't be null here, as
            // visibleRange has succeeded.
            const int half = picture->height() / 2;
            const int face = faces.at(i);
            drawFace(painter, QRect(x, 0, face, half), *picture, isHovered ? half : 0);
            painter.setFont(font);
            painter.setPen(font.color());
            const QFontMetrics metrics(font);
            // Cut only when it does not fit as measured for the tab's width.
            const QString whole = names.value(ids.at(i));
            const int room = face - textMargins.left() - textMargins.right();
            const QString name =
                textWidth(font, whole) <= room ? whole : metrics.elidedText(whole, Qt::ElideRight, room);
            // pixelSize() is -1 for a font set in points. The size helps to place the baseline: 11
            // pixels with a top margin of 3 puts it at 16.
            const int size = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
            painter.drawText(x + (face - metrics.horizontalAdvance(name)) / 2, size + textMargins.top() + 2,
                             name);
            x += face;
            // A separator after the last visible tab is counted in its width but not drawn.
            if (separatorAfter(i) && i != first + count - 1) {
                const QPixmap *separator = pixmap(SkinPixmapSeparator);
                painter.drawPixmap(x, 0, *separator);
                x += separator->width();
            }
        }
    }
    painter.end();
    drawSkinSelection(this);
}

void KcTabWidget::scrollToIndex(int index)
{
    int first = 0;
    int count = 0;
    // A running slide ignores new requests, since its end still needs scrollSteps and
    // slideDistance.
    if (slide->state() == QTimeLine::Running || !visibleRange(&first, &count))
        return;
    if (index >= first && index < first + count)
        return;
    // 1 moves the row right to show earlier tabs, -1 moves it left to show later ones.
    const int direction = index < first ? 1 : -1;
    scrollSteps = 0;
    int b = direction == 1 ? first - 1 : first + count;
    const QList<int> faces = faceWidths();
    while (direction == 1 ? (b >= index && b >= 0) : (b <= index && b < ids.size())) {
        ++scrollSteps;
        // Overwritten, not summed: the slide covers the width of the last tab stepped to, while
        // scrollSteps holds the whole jump. With tabs 2 to 4 visible, index 6 gives two steps and
        // minus the width of tab 6.
        slideDistance = direction * tabWidth(b, faces);
        b -= direction;
    }
    if (scrollSteps == 0)
        return;
    // The steps were counted from first, which differs from firstVisible when visibleRange pulled
    // the start back.
    firstVisible = first;
    slide->start();
}

void KcTabWidget::scrollToLeft()
{
    int first = 0;
    int count = 0;
    // With the last tab in view the index equals the number of tabs, and scrollToIndex then counts
    // no steps.
    if (visibleRange(&first, &count))
        scrollToIndex(first + count);
}

void KcTabWidget::scrollToRight()
{
    scrollToIndex(std::max(firstVisible, 0) - 1);
}

void KcTabWidget::scrollToSelected()
{
    scrollToIndex(indexOf(selectedId));
}

void KcTabWidget::onAnimationValueChanged(qreal value)
{
    if (value >= 1.0) {
        // A negative distance went towards later tabs, so its sign must be read before the reset.
        // The clamp covers a table that setData shortened during the slide.
        firstVisible += slideDistance < 0 ? scrollSteps : -scrollSteps;
        firstVisible = std::clamp(firstVisible, 0, std::max(0, int(ids.size()) - 1));
        slideDistance = 0;
        value = 0;
    }
    slideProgress = value;
    repaint();
}

void KcTabWidget::setData(QMap<ulong, QString> tabs)
{
    names = tabs;
    // QMap keys come in ascending order, which fixes the order of the tabs. selectedId and
    // activeId are kept even if their tab is gone; indexOf then gives -1 and no tab shows as such.
    ids = tabs.keys();
    if (firstVisible >= ids.size())
        firstVisible = std::max(0, int(ids.size()) - 1);
    // Unnamed playlists show as "New"; the rename is announced after this
    // call returns, not from inside a paint.
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it.value().isEmpty()) {
            it.value() = tr("New");
            QMetaObject::invokeMethod(this, "tabRenamed", Qt::QueuedConnection, Q_ARG(ulong, it.key()),
                                      Q_ARG(QString, it.value()));
        }
    }
    update();
}

void KcTabWidget::setSelectedTab(ulong id)
{
    if (!ids.contains(id))
        return;
    // Set before the scroll, since the selection decides pictures, fonts and separators, and with
    // them the widths.
    selectedId = id;
    scrollToIndex(indexOf(id));
    update();
}

void KcTabWidget::setActiveTab(ulong id)
{
    if (!ids.contains(id))
        return;
    activeId = id;
    update();
}

void KcTabWidget::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    // Kept for the release and the menu, which act on this tab wherever the pointer goes next.
    pressedId = tabAt(event->position().toPoint());
    pressedButtons = event->buttons();
    if (!isEditing() && (event->buttons() & Qt::LeftButton) && pressedId != NoPlaylist)
        Q_EMIT tabSelected(pressedId);
}

void KcTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseMoveEvent(event);
    if (tabAt(event->position().toPoint()) != NoPlaylist) {
        setCursor(Qt::PointingHandCursor);
        event->accept();
    } else {
        setCursor(Qt::ArrowCursor);
    }
    update();
}

void KcTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    // The menu opens once the right button of the last press has gone up: buttons() on a release
    // no longer holds the released button.
    if (isEditing() || !(pressedButtons & Qt::RightButton) || (event->buttons() & Qt::RightButton))
        return;
    activateAction->setEnabled(pressedId != NoPlaylist && pressedId != selectedId);
    renameAction->setEnabled(pressedId != NoPlaylist);
    removeAction->setEnabled(pressedId != NoPlaylist);
    contextMenu->popup(event->globalPosition().toPoint());
}

void KcTabWidget::leaveEvent(QEvent *event)
{
    WAbstractSkinWidget::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
    update();
}

void KcTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    WAbstractSkinWidget::changeEvent(event);
}

void KcTabWidget::onCreateTab()
{
    QString name = tr("Unnamed");
    if (askText(this, tr("New tab"), tr("Input name for new tab:"), &name))
        Q_EMIT newTabRequest(name);
}

void KcTabWidget::onCreateSpecialTab()
{
    Q_EMIT newSpecialTabRequest(tr("File system"));
}

void KcTabWidget::onActivateTab()
{
    Q_EMIT tabSelected(pressedId);
    update();
}

void KcTabWidget::onRenameTab()
{
    QString name = names.value(pressedId, tr("Unnamed"));
    if (!askText(this, tr("Rename"), tr("Input new name:"), &name))
        return;
    // The tab shows the name the playlists announce (setData): one they
    // refuse, an empty one, leaves the kept name.
    Q_EMIT tabRenamed(pressedId, name);
}

void KcTabWidget::onRemoveTab()
{
    if (!confirm(this, tr("Confirm removing"), tr("Do you want to delete a tab?")))
        return;
    const ulong removed = pressedId;
    // Both containers change together and before the signal, so a slot that asks tabAt sees the
    // row without the tab.
    ids.removeAll(removed);
    names.remove(removed);
    Q_EMIT tabRemoved(removed);
    update();
}

QSize KcTabWidget::sizeHint() const
{
    return QWidget::sizeHint();
}

void KcTabWidget::setGeometry(const QRect &offered)
{
    if (isEditing()) {
        QWidget::setGeometry(offered);
        return;
    }
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect current = parent->geometry();
    // Repeated calls for one parent geometry stop here, so no shift is applied twice; outside
    // editing, offered is not used.
    if (current == parentRect)
        return;
    QRect rect = QWidget::geometry();
    const int dW = current.width() - parentRect.width();
    // Without a recorded parent the growth would be the parent's whole width, so only the record
    // is made. When the parent grows from 400 to 500, a right row moves by 100, a centred one by
    // 50, and a justified one widens by 100.
    if (!parentRect.isNull()) {
        switch (KaSkinable::property(SkinPropertyAlignment).toInt()) {
        case Qt::AlignLeft:
            rect.moveTopLeft(position());
            break;
        case Qt::AlignRight:
            rect.translate(dW, 0);
            break;
        case Qt::AlignCenter:
            rect.translate(dW / 2, 0);
            break;
        case Qt::AlignJustify:
            rect.setRight(rect.right() + dW);
            break;
        default:
            break;
        }
    }
    QWidget::setGeometry(rect);
    parentRect = current;
}
