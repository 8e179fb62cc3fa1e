#ifndef NETERROR_H
#define NETERROR_H

namespace audio::net
{

// Why opening or reading a network stream failed.
enum class NetError {
    None,
    Open,     // unknown host, refused, unreachable, too many redirects
    Http,     // the server answered with an error status
    Timeout,  // no connection or no answer within the connection time-out
    Aborted,  // the stream was closed or the library freed while waiting
    Malformed // the server's bytes break the protocol or our bounds
};

} // namespace audio::net

#endif // NETERROR_H
