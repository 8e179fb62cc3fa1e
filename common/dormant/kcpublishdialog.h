#ifndef KCPUBLISHDIALOG_H
#define KCPUBLISHDIALOG_H

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QSslError>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Uploads a block of data to an address with an HTTP POST and shows the
// progress. A successful upload accepts the dialog; an error, a rejected
// certificate included, is shown as "Error: "..."" and the inputs return.
// Cancel aborts a running upload and rejects. The caller gives the address;
// there is none built in. GUI thread only.
class KcPublishDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcPublishDialog(QWidget *parent = nullptr);

    void setUrl(const QString &url) { m_url = url; }
    void setData(const QByteArray &givenData) { m_data = givenData; }

private Q_SLOTS:
    void on_publishPushButton_clicked();
    void on_cancelPushButton_clicked();
    void onPublishFinished(QNetworkReply *reply);
    void onPublishError(QNetworkReply::NetworkError error);
    void onPublishSslErrors(QNetworkReply *reply, const QList<QSslError> &sslErrors);
    void onPublishUploadProgress(qint64 bytesSent, qint64 bytesTotal);

private:
    void showError(const QString &text);

    QPushButton *publishPushButton;
    QPushButton *cancelPushButton;
    QFrame *statusFrame;
    QProgressBar *progressBar;
    QLabel *statusLabel;
    QLineEdit *nameLineEdit;
    QLineEdit *emailLineEdit;
    QLineEdit *titleLineEdit;
    QPlainTextEdit *descriptionTextEdit;
    QString m_url;
    QByteArray m_data;
    QPointer<QNetworkReply> reply;
};

#endif // KCPUBLISHDIALOG_H
