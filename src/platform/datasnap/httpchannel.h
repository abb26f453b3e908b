#pragma once

#include <httplib.h>
#include <string>

namespace datasnap {

/// The Turkish text of a socket error (an errno value) met while connecting or talking to the
/// server: refused, timed out, reset, network or host unreachable; other values name the code.
std::string socketErrorText(int errnoValue);
/// The Turkish text of a failed host name lookup (a getaddrinfo result).
std::string lookupErrorText(int lookupError);

/// A keep-alive HTTP client whose connection can be opened before the first request, so that
/// opening a connection fails with the socket's own error (refused, unreachable, no such host,
/// timed out), in Turkish and with the address, instead of at the first call. Private to the transport.
class HttpChannel final : public httplib::ClientImpl
{
public:
    HttpChannel(const std::string &host, int port, int connectTimeoutMs, int readTimeoutMs);

    /// Connects now; on failure returns false and leaves the reason in `lastError()`.
    bool connect();
    bool isConnected() const;
    const std::string &lastError() const { return m_lastError; }

protected:
    bool create_and_connect_socket(Socket &socket, httplib::Error &error) override;

private:
    std::string m_host;
    int m_port;
    int m_connectTimeoutMs;
    std::string m_lastError;
};

} // namespace datasnap
