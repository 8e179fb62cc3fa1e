/*
 * Posts the given bytes to the given address and turns the reply's signals into progress, success
 * or an error text. The stored reply marks the upload that counts: Cancel and a failed certificate
 * check clear it before aborting, and onPublishFinished ignores a reply that does not match. While
 * an upload runs the inputs and the Publish button are disabled; showError brings them back for
 * another try.
 */
#include "common/dormant/kcpublishdialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Creates a child widget with its object name; connectSlotsByName finds the two buttons by these
// names.
template <typename T> T *named(QWidget *parent, const char *name)
{
    T *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

KcPublishDialog::KcPublishDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Publish"));
    nameLineEdit = named<QLineEdit>(this, "nameLineEdit");
    emailLineEdit = named<QLineEdit>(this, "emailLineEdit");
    titleLineEdit = named<QLineEdit>(this, "titleLineEdit");
    statusFrame = named<QFrame>(this, "statusFrame");
    progressBar = named<QProgressBar>(statusFrame, "progressBar");
    // onPublishUploadProgress reports whole percentages.
    progressBar->setRange(0, 100);
    statusLabel = named<QLabel>(statusFrame, "statusLabel");
    descriptionTextEdit = named<QPlainTextEdit>(this, "descriptionTextEdit");
    publishPushButton = named<QPushButton>(this, "publishPushButton");
    publishPushButton->setText(tr("Publish"));
    cancelPushButton = named<QPushButton>(this, "cancelPushButton");
    cancelPushButton->setText(tr("Cancel"));

    auto *inputs = new QFormLayout;
    inputs->addRow(tr("Name"), nameLineEdit);
    inputs->addRow(tr("E-mail"), emailLineEdit);
    inputs->addRow(tr("Title"), titleLineEdit);
    auto *status = new QVBoxLayout(statusFrame);
    status->addWidget(progressBar);
    status->addWidget(statusLabel);
    // Stays hidden until an upload starts.
    statusFrame->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(publishPushButton);
    buttons->addWidget(cancelPushButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(statusFrame);
    layout->addWidget(descriptionTextEdit);
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void KcPublishDialog::on_publishPushButton_clicked()
{
    // With nothing to send the dialog succeeds without touching the network.
    if (m_data.isEmpty()) {
        accept();
        return;
    }
    // Each attempt gets its own manager, which lives until the dialog is destroyed.
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &KcPublishDialog::onPublishFinished);
    connect(manager, &QNetworkAccessManager::sslErrors, this, &KcPublishDialog::onPublishSslErrors);
    reply = manager->post(QNetworkRequest(QUrl(m_url)), m_data);
    connect(reply, &QNetworkReply::errorOccurred, this, &KcPublishDialog::onPublishError);
    connect(reply, &QNetworkReply::uploadProgress, this, &KcPublishDialog::onPublishUploadProgress);

    statusFrame->setVisible(true);
    progressBar->setValue(0);
    progressBar->setVisible(true);
    statusLabel->setVisible(true);
    statusLabel->setText(tr("Connecting..."));
    titleLineEdit->setEnabled(false);
    nameLineEdit->setEnabled(false);
    emailLineEdit->setEnabled(false);
    descriptionTextEdit->setEnabled(false);
    // One upload at a time: a second would replace the stored reply.
    publishPushButton->setEnabled(false);
}

void KcPublishDialog::on_cancelPushButton_clicked()
{
    if (reply) {
        QNetworkReply *running = reply;
        reply = nullptr;
        // abort() makes the reply report an error and finish, so its signals to the dialog are cut
        // first. The manager's finished signal still arrives, and onPublishFinished then only
        // deletes the reply.
        disconnect(running, nullptr, this, nullptr);
        running->abort();
    }
    reject();
}

void KcPublishDialog::onPublishFinished(QNetworkReply *finished)
{
    // The receiver must free the reply; deleteLater is used because the reply may still be
    // emitting.
    finished->deleteLater();
    // A reply given up by Cancel or by a certificate check reports nothing.
    if (finished != reply)
        return;
    // onPublishError has already shown the message, and the dialog stays open for another try.
    if (finished->error() != QNetworkReply::NoError)
        return;
    progressBar->setValue(100);
    statusLabel->setText(tr("Complete"));
    accept();
}

// Ends a failed attempt. The status frame stays visible so that the text can be read.
void KcPublishDialog::showError(const QString &text)
{
    titleLineEdit->setEnabled(true);
    if (titleLineEdit->isVisible())
        nameLineEdit->setEnabled(true);
    emailLineEdit->setEnabled(true);
    descriptionTextEdit->setEnabled(true);
    publishPushButton->setEnabled(true);
    statusLabel->setText(text);
}

void KcPublishDialog::onPublishError(QNetworkReply::NetworkError)
{
    showError(reply ? tr("Error: \"%1\"").arg(reply->errorString()) : tr("Unknown error"));
}

void KcPublishDialog::onPublishSslErrors(QNetworkReply *failed, const QList<QSslError> &sslErrors)
{
    // The data goes to no one whose certificate failed.
    QStringList texts;
    for (const QSslError &error : sslErrors)
        texts << error.errorString();
    // Cleared before the abort, so that onPublishFinished does not take this reply for the current
    // one.
    if (failed == reply)
        reply = nullptr;
    disconnect(failed, nullptr, this, nullptr);
    failed->abort();
    // Shown last; all the certificate errors are joined into one message.
    showError(tr("Error: \"%1\"").arg(texts.join("; ")));
}

void KcPublishDialog::onPublishUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    // -1 means the total is unknown.
    if (bytesTotal <= 0)
        return;
    // Multiplied before dividing, as integer division would otherwise give 0 until the end: 512 of
    // 2048 bytes is 51200 / 2048 = 25.
    progressBar->setValue(int(bytesSent * 100 / bytesTotal));
    statusLabel->setText(tr("Uploading: %1 bytes / %2 bytes").arg(bytesSent).arg(bytesTotal));
}
