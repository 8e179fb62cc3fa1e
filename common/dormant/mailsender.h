#ifndef MAILSENDER_H
#define MAILSENDER_H

#include <QAbstractSocket>
#include <QAuthenticator>
#include <QNetworkProxy>
#include <QObject>

// The error reporting and proxy credentials of a mail sender: a socket
// handed to watch reports its errors as "Socket error [name]" and answers
// its proxy with the stored credentials. GUI thread only.
class MailSender : public QObject
{
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr);

    void watch(QAbstractSocket *socket);
    QString lastError() const { return m_lastError; }
    void setProxyAuthenticator(const QAuthenticator &authenticator) { proxyAuthenticator = authenticator; }

private Q_SLOTS:
    void errorReceived(QAbstractSocket::SocketError socketError);
    void proxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *authenticator);

private:
    QString m_lastError;
    QAuthenticator proxyAuthenticator;
};

#endif // MAILSENDER_H
