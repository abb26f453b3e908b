/*
 * Opens the TCP connection for the DataSnap HTTP client itself instead of leaving it to the
 * library, so that a failure carries a socket or name-lookup reason. create_and_connect_socket
 * resolves the host and port, tries each address with connectWithTimeout, and hands the first
 * connected socket to the client. When every attempt fails, it records the failure text in
 * m_lastError instead. connect() runs this ahead of the first request, holding the client's socket
 * mutex.
 */
#include "httpchannel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace datasnap {

// Known connection errno values map to fixed messages; any other value gets a generic message
// ending with its number, such as '(kod 13)'.
std::string socketErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ECONNREFUSED:
        return "Bağlantı reddedildi";
    case ETIMEDOUT:
        return "Bağlantı zaman aşımına uğradı";
    case ECONNRESET:
    case EPIPE:
        return "Bağlantı karşı taraftan kesildi";
    case ENETUNREACH:
    case ENETDOWN:
        return "Ağa ulaşılamıyor";
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return "Sunucuya ulaşılamıyor";
    case ECONNABORTED:
        return "Bağlantı yarıda kesildi";
    case EADDRNOTAVAIL:
        return "Adres kullanılamıyor";
    default:
        return "Bağlantı hatası (kod " + std::to_string(errnoValue) + ")";
    }
}

std::string lookupErrorText(int lookupError)
{
    switch (lookupError) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
        return "Sunucu adı bulunamadı";
    case EAI_AGAIN:
        return "Sunucu adı şu anda çözülemiyor";
    case EAI_FAIL:
        return "Sunucu adı çözülemedi";
    default:
        return "Sunucu adı çözülemedi (kod " + std::to_string(lookupError) + ")";
    }
}

namespace {

// Connects one address with a time-out; returns the socket or -1 with errno's reason in `why`.
int connectWithTimeout(const addrinfo &ai, int timeoutMs, std::string &why)
{
    const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0) {
        why = socketErrorText(errno);
        return -1;
    }
    // Non-blocking, so connect returns EINPROGRESS at once and poll can bound the wait by
    // timeoutMs.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
    if (rc < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A signal interrupting poll restarts the wait with the full time-out.
        do {
            rc = ::poll(&p, 1, timeoutMs);
        } while (rc < 0 && errno == EINTR);
        if (rc == 0) {
            ::close(fd);
            why = socketErrorText(ETIMEDOUT);
            return -1;
        }
        // Once poll reports the socket writable, SO_ERROR holds the real outcome; copying it into
        // errno lets the shared failure branch below format it.
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        rc = soError == 0 ? 0 : -1;
        errno = soError;
    }
    if (rc < 0) {
        why = socketErrorText(errno);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, flags); // blocking again: the HTTP client waits with poll itself
    // Disables Nagle's algorithm so short requests go out without waiting to be batched.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

HttpChannel::HttpChannel(const std::string &host, int port, int connectTimeoutMs, int readTimeoutMs)
    : httplib::ClientImpl(host, port), m_host(host), m_port(port), m_connectTimeoutMs(connectTimeoutMs)
{
    set_keep_alive(true);
    set_connection_timeout(std::chrono::milliseconds(connectTimeoutMs));
    set_read_timeout(std::chrono::milliseconds(readTimeoutMs));
    set_write_timeout(std::chrono::milliseconds(readTimeoutMs));
}

bool HttpChannel::connect()
{
    std::lock_guard<std::mutex> guard(socket_mutex_);
    // An open socket is reused, so calling connect twice still makes one connection.
    if (socket_.is_open())
        return true;
    // The library error code is discarded; callers read the reason from lastError().
    httplib::Error error = httplib::Error::Success;
    return create_and_connect_socket(socket_, error);
}

bool HttpChannel::isConnected() const
{
    std::lock_guard<std::mutex> guard(socket_mutex_);
    return socket_.is_open();
}

bool HttpChannel::create_and_connect_socket(Socket &socket, httplib::Error &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *result = nullptr;
    const std::string service = std::to_string(m_port);
    if (const int rc = ::getaddrinfo(m_host.c_str(), service.c_str(), &hints, &result); rc != 0) {
        m_lastError = m_host + ": " + lookupErrorText(rc);
        error = httplib::Error::Connection;
        return false;
    }
    std::string why = "Sunucunun adresi yok";
    int fd = -1;
    // Addresses are tried in resolver order until one connects; why then holds the last address's
    // failure, or the preset text if none was tried.
    for (addrinfo *ai = result; ai && fd < 0; ai = ai->ai_next)
        fd = connectWithTimeout(*ai, m_connectTimeoutMs, why);
    ::freeaddrinfo(result);
    if (fd < 0) {
        // For example, a refused connection to host 'srv' on port 9090 gives 'srv:9090: ' followed
        // by the refusal text.
        m_lastError = m_host + ':' + service + ": " + why;
        error = httplib::Error::Connection;
        return false;
    }
    socket.sock = fd;
    m_lastError.clear();
    return true;
}

} // namespace datasnap
