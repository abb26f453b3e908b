#pragma once

#include "catalogue.h"

#include <string>

namespace dealer {

/// A request that is no DataSnap REST call at all: answered with its own HTTP status (404 when
/// the path is not under /datasnap, 501 when it is not under /datasnap/rest).
class RequestError : public CallError
{
public:
    RequestError(int status, const QString &text) : CallError(text), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

/// One DataSnap REST request as the server reads it, before its method runs.
struct DataSnapRequest
{
    const Method *method;
    MethodCall call;
};

/// Reads a request from its raw target (path as sent, query included), HTTP verb and body: the
/// path is split at '/' into /datasnap/rest/<class>/<method>/<input>/..., each segment
/// percent-decoded; a quoted method name is the method itself, otherwise the verb adds its
/// prefix (POST update, PUT accept, DELETE cancel); the body holds one value as it is or several
/// as {"_parameters":[...]}. Throws RequestError for a path outside /datasnap/rest and CallError
/// for an unknown class or method, an unreadable body or a wrong number of inputs.
DataSnapRequest readDataSnapRequest(const std::string &target, const std::string &verb, const std::string &body);

} // namespace dealer
