/*
 * Shows a page either in a Qt WebEngine view or in a word-wrapped label, chosen at build time by
 * TARVEL_WEBENGINE. navigate always keeps the address, but only the engine build loads it or
 * reports a title. prepareProcess must run before the application object exists.
 */
#include "webview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#ifdef TARVEL_WEBENGINE
#include <QWebEngineView>
#endif

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace widgets {

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef TARVEL_WEBENGINE
    auto *view = new QWebEngineView(this);
    connect(view, &QWebEngineView::loadFinished, this, &WebView::loadFinished);
    // Held as a plain QWidget; navigate and title cast it back to the engine view.
    m_view = view;
    layout->addWidget(view);
#else
    m_placeholder = new QLabel(this);
    m_placeholder->setWordWrap(true);
    m_placeholder->setAlignment(Qt::AlignCenter);
    // Links written in the placeholder text can be reached with the mouse and keyboard.
    m_placeholder->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(m_placeholder);
#endif
}

WebView::~WebView() = default;

bool WebView::embedded()
{
#ifdef TARVEL_WEBENGINE
    return true;
#else
    return false;
#endif
}

void WebView::prepareProcess()
{
#ifdef TARVEL_WEBENGINE
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    // An effective user id of 0 means root; a value the user already set is left alone.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
#endif
}

void WebView::navigate(const QUrl &address)
{
    m_address = address;
#ifdef TARVEL_WEBENGINE
    static_cast<QWebEngineView *>(m_view)->setUrl(address);
#endif
}

QString WebView::title() const
{
#ifdef TARVEL_WEBENGINE
    return static_cast<QWebEngineView *>(m_view)->title();
#else
    return {};
#endif
}

void WebView::setPlaceholderText(const QString &text)
{
    // In the engine build the label is never created, so the text is ignored.
    if (m_placeholder)
        m_placeholder->setText(text);
}

} // namespace widgets
