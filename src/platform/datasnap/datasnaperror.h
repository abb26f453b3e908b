#pragma once

#include <QString>
#include <stdexcept>

namespace datasnap {

/// An error of a remote call or of its encoding: a transport failure, an error answer of the
/// server, or an answer that cannot be read. The text is what the user is shown.
class DataSnapError : public std::runtime_error
{
public:
    explicit DataSnapError(const QString &text) : std::runtime_error(text.toStdString()) {}

    /// The error's text, decoded from UTF-8.
    QString text() const { return QString::fromUtf8(what()); }
};

/// The text of any exception, as the application's error report shows it.
inline QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace datasnap
