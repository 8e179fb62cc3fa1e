/*
 * Records socket errors and answers proxy logins. watch connects a socket's two signals to this
 * object. From then on errorReceived keeps the latest error as text, and proxyAuthentication
 * copies the stored credentials into the authenticator it is given.
 */
#include "common/dormant/mailsender.h"

#include <iterator>

MailSender::MailSender(QObject *parent) : QObject(parent) {}

void MailSender::watch(QAbstractSocket *socket)
{
    connect(socket, &QAbstractSocket::errorOccurred, this, &MailSender::errorReceived);
    // The authenticator must be filled before the signal returns, so this connection cannot be a
    // queued one.
    connect(socket, &QAbstractSocket::proxyAuthenticationRequired, this, &MailSender::proxyAuthentication);
}

void MailSender::errorReceived(QAbstractSocket::SocketError socketError)
{
    // Indexed by the SocketError value, so the order must stay that of the enumeration; the null
    // entry keeps ProxyAuthenticationRequiredError at 12.
    static const char *const names[] = {"ConnectionRefusedError",
                                        "RemoteHostClosedError",
                                        "HostNotFoundError",
                                        "SocketAccessError",
                                        "SocketResourceError",
                                        "SocketTimeoutError",
                                        "DatagramTooLargeError",
                                        "NetworkError",
                                        "AddressInUseError",
                                        "SocketAddressNotAvailableError",
                                        "UnsupportedSocketOperationError",
                                        nullptr,
                                        "ProxyAuthenticationRequiredError"};
    const int value = int(socketError);
    // UnknownSocketError is -1 and fails the lower bound, 13 and above fail the upper one; these
    // and the null entry read "Unknown Error".
    const char *name = value >= 0 && value < int(std::size(names)) ? names[value] : nullptr;
    m_lastError = QString("Socket error [%1]").arg(name ? name : "Unknown Error");
}

void MailSender::proxyAuthentication(const QNetworkProxy &, QAuthenticator *authenticator)
{
    *authenticator = proxyAuthenticator;
}
