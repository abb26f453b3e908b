#pragma once

#include "platform/widgets/busyindicator.h"

#include <QString>
#include <QWidget>

class ClientSession;

/// A page of the main window's page control. The page builds its own controls, grid, popup
/// menu and busy indicator and works on the client session it was given; it never reaches
/// into the main window. The main window puts the page on a tab, places the page's busy
/// indicator in the search strip, shows the page's caption on the tab and tells the page when
/// it is shown or hidden. A page can therefore be built and driven without a main window.
class TabPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabPage)

public:
    /// A page named `name` (its object name) with the tab caption `caption` and a busy
    /// indicator named `indicatorName` (none when null), hidden while idle.
    TabPage(ClientSession &session, const char *name, const QString &caption, const char *indicatorName,
            QWidget *parent = nullptr);
    ~TabPage() override;

    ClientSession &session() const { return m_session; }
    /// The tab caption as it was last set.
    QString caption() const { return m_caption; }
    /// Sets the tab caption: pages after their fetches, the main window for the notices
    /// written at start-up.
    void setCaption(const QString &caption);
    /// Shown while the page's fetch runs (null for a page without one). The main window places
    /// it in the search strip.
    widgets::BusyIndicator *busyIndicator() const { return m_indicator; }

    /// The page became the current tab.
    virtual void pageShown() {}
    /// The page stopped being the current tab.
    virtual void pageHidden() {}

signals:
    /// The tab caption changed (a count and "=", then the page's name, after a fetch).
    void captionChanged(const QString &caption);
    /// The page asks to be made the current tab.
    void activationRequested();
    /// The page asks for the search box to take the focus with its text selected, when the
    /// box is enabled.
    void searchFocusRequested();

private:
    ClientSession &m_session;
    QString m_caption;
    widgets::BusyIndicator *m_indicator;
};
