#ifndef KCTAGSEDITDIALOG_H
#define KCTAGSEDITDIALOG_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QDialog>
#include <QSharedPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace playlist
{

// A small editor of a playlist item's tags: edits of the title and the year
// go straight to the item (and so to its track); the other fields are shown
// only. Ok accepts; Cancel rejects and gives the item back the title and year
// it had. Without an item the edits change nothing. GUI thread only.
class KcTagsEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcTagsEditDialog(QSharedPointer<sdk::playlist::KiPlaylistItem> item = {},
                              QWidget *parent = nullptr);
    ~KcTagsEditDialog() override;

    void reject() override;

private Q_SLOTS:
    void on_titleLineEdit_textEdited(QString text);
    void on_artistLineEdit_textEdited(QString text);
    void on_albumLineEdit_textEdited(QString text);
    void on_genreComboBox_currentIndexChanged(QString text);
    void on_trackSpinBox_valueChanged(int i);
    void on_yearSpinBox_valueChanged(int i);
    void on_commentPlainTextEdit_textChanged();
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    QSharedPointer<sdk::playlist::KiPlaylistItem> m_item;
    QString originalTitle;
    int originalYear = 0;
    QLineEdit *titleLineEdit;
    QLineEdit *artistLineEdit;
    QLineEdit *albumLineEdit;
    QComboBox *genreComboBox;
    QSpinBox *trackSpinBox;
    QSpinBox *yearSpinBox;
    QPlainTextEdit *commentPlainTextEdit;
    QPushButton *okPushButton;
    QPushButton *cancelPushButton;
};

} // namespace playlist

#endif // KCTAGSEDITDIALOG_H
