#ifndef KCABSTRACTSWITCHBUTTON_H
#define KCABSTRACTSWITCHBUTTON_H

#include "widgets/wabstractskinwidget.h"

#include <QStandardItemModel>

// Base of the skinned buttons that hold a list of named items and show the
// current one. The skin's "DataList" (split at ";") names the items the
// skin has pictures for: its non-empty parts are the possible keys. With
// restrictToKeys set, only possible keys can become items.
//
// setData refills the items; when nothing could be added the widget is
// disabled, and a later fill that adds items enables it again. A current
// index left past the end by a shorter list is cleared, so the first item
// becomes current (without signals), as on a first fill.
//
// Selecting an item sets the tooltip to its text and, when notified, emits
// currentIndexChanged and then currentTextChanged. Subclasses paint and
// handle clicks; the base tracks the pointer for their hover frames.
// GUI thread only.
class KcAbstractSwitchButton : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    explicit KcAbstractSwitchButton(QWidget *parent = nullptr);

    void applySkin() override;

    // The current item's text; a null text when none is current.
    QString currentText() const;
    int currentIndex() const { return current; }
    int count() const { return items.rowCount(); }
    QStringList possibleKeys() const { return keys; }

    // Appends an item with value under the user role; false when
    // restrictToKeys refuses the text.
    bool addItem(const QString &text, const QVariant &value = {});

    void setRestrictToKeys(bool restrict) { restricted = restrict; }

Q_SIGNALS:
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);
    void clicked();

public Q_SLOTS:
    void setData(const QList<QString> &items);
    // The items become every part of "DataList", empty parts included
    // (each still subject to restrictToKeys).
    virtual void setDataFromPosibleKeys();
    // Selects index when it names an item other than the current one.
    virtual void setCurrentIndex(int index, bool notify);
    virtual void setCurrentIndex(int index) { setCurrentIndex(index, true); }
    // Selects the first item whose text equals itemName regardless of case;
    // without one, setCurrentIndex(-1, false) runs and the tooltip becomes
    // itemName.
    void setCurrentItem(const QString &itemName);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // Whether current names an item (it may lie past the end after a refill).
    bool hasCurrentItem() const { return current >= 0 && current < items.rowCount(); }
    // Becomes current without any check; the subclasses' own selections.
    void storeCurrent(int index);
    // The last pointer position inside the widget, or none while it is out.
    bool pointerInside() const { return inside; }
    QPoint pointer() const { return pointerAt; }

    QStandardItemModel items;
    int current = -1;

private:
    QStringList keys;
    bool restricted = false;
    bool inside = false;
    QPoint pointerAt;
};

#endif // KCABSTRACTSWITCHBUTTON_H
