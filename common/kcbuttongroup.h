#ifndef KCBUTTONGROUP_H
#define KCBUTTONGROUP_H

#include <QButtonGroup>

// A button group that checks the button of a given id, so a settings page
// can show a stored choice among radio buttons. GUI thread only.
class KcButtonGroup : public QButtonGroup
{
    Q_OBJECT
public:
    explicit KcButtonGroup(QObject *parent = nullptr);

    // Checks the first button, in the group's order, whose id is id; an id
    // that no button has changes nothing.
    void setCheckedId(int id);
};

#endif // KCBUTTONGROUP_H
