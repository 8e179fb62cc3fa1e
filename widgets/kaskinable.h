#ifndef KASKINABLE_H
#define KASKINABLE_H

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QVariant>

class KcSkinElement;
class QWidget;

// The contract between a skin element and the widget that shows it. Every
// skinned widget derives from a toolkit class first and from this second;
// its owner hands it the element with setSkinElement, and the widget reads
// its looks from the element in applySkin. Reach it from a widget with
// qobject_cast<KaSkinable *> (each skinned class lists it in Q_INTERFACES)
// or dynamic_cast.
//
// The mode of a skinned widget: ordinary use, or one of the two editing
// modes in which a press selects the widget and a drag or the arrow keys
// move it. GUI thread only.
enum class KeSkinMode {
    Normal = 1,
    // Editing; the selection frame is drawn while the widget is selected.
    Editing = 2,
    // Editing; every widget draws the frame.
    EditingFramed = 3,
};

class KaSkinable
{
public:
    virtual ~KaSkinable();

    // Stores the element (null accepted; not owned: the skin outlives the
    // widget) and runs applySkin.
    virtual void setSkinElement(KcSkinElement *element);
    virtual void applySkin() = 0;

    KcSkinElement *skinElement() const { return element; }
    KeSkinMode mode() const { return skinMode; }
    void setMode(KeSkinMode mode) { skinMode = mode; }
    bool isEditing() const { return skinMode != KeSkinMode::Normal; }
    bool isSelected() const { return selected; }
    void setSelected(bool value) { selected = value; }

    // Typed reads of the element; each gives a neutral value without one:
    // null, invalid, (0, 0), vertical, 0, 0.
    QPixmap *pixmap(int role) const;
    QVariant property(int id) const;
    void setProperty(int id, const QVariant &value);
    QPoint position() const;
    Qt::Orientation orientation() const;
    int elementType() const;
    int elementId() const;
    // Where a widget at rect goes when its window's geometry changes from
    // oldParent to newParent, by the element's "Alignment": left returns to
    // the skin position; right and centre shift by the change of width or
    // half of it; justify returns to the skin position and grows by the
    // change divided by justifyDivisor. Before the first layout (oldParent
    // null) only left moves.
    QRect anchoredRect(QRect rect, const QRect &oldParent, const QRect &newParent, int justifyDivisor) const;
    // Stretches the role's pixmap over the whole target with the role's
    // rectangles and direction; nothing for a null target or a missing role.
    void renderPixmap(int role, QPixmap *target) const;

protected:
    KcSkinElement *element = nullptr;
    KeSkinMode skinMode = KeSkinMode::Normal;
    bool selected = false;
};

Q_DECLARE_INTERFACE(KaSkinable, "org.kestrella.KaSkinable")

// Fills the whole target from the source so that only the source areas
// named by rects are stretched along direction (KeSkinPixmapDirection;
// anything but Horizontal is vertical) and everything between them keeps its size. A target of the
// source's size gets a plain copy. Null pointers write a debug line.
void stretchPixmap(const QPixmap *source, QPixmap *target, const QList<QRect> &rects, int direction);

// Draws the editing frame on a skinned widget: in the framed editing mode,
// or in the other editing mode while it is selected. Call it from the widget's paint handling.
void drawSkinSelection(QWidget *widget);

#endif // KASKINABLE_H
