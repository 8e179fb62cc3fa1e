#ifndef KCINPUTDIALOG_H
#define KCINPUTDIALOG_H

#include <QDialog>

class QLabel;
class QLineEdit;

// A modal question for one line of text: a prompt, a line edit, OK and
// Cancel. 330 pixels wide; with a parent it opens centred on it. The text
// set is proposed selected, so that typing replaces it. Return in the line
// edit accepts like OK. GUI thread only.
class KcInputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcInputDialog(QWidget *parent = nullptr);

    void setLabelText(const QString &text);
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *label;
    QLineEdit *lineEdit;
};

#endif // KCINPUTDIALOG_H
