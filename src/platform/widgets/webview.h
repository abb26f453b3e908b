#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace widgets {

/// A web page inside the program: Qt WebEngine's view when the program is built with it
/// (TARVEL_WEBENGINE), otherwise a panel with a short text, and the callers send the address to
/// the user's browser instead.
class WebView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebView)

public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    /// True when pages can be shown inside the program.
    static bool embedded();
    /// Prepares the process before the application object exists: the engine shares its
    /// graphics contexts, and when the program runs as root the engine's sandbox, which refuses
    /// to start as root, is switched off for this process only.
    static void prepareProcess();

    /// Shows the page at `address` (kept as it is: an encoded query stays encoded).
    void navigate(const QUrl &address);
    QUrl address() const { return m_address; }
    /// The loaded page's title; empty without an engine.
    QString title() const;
    /// The text the panel shows without an engine.
    void setPlaceholderText(const QString &text);

signals:
    void loadFinished(bool ok);

private:
    QWidget *m_view = nullptr;
    QLabel *m_placeholder = nullptr;
    QUrl m_address;
};

} // namespace widgets
