#pragma once

#include "shared/tabpage.h"

class Tbakiyesiparisler;

/// The main window's "Bakiyeler" tab (`sTabbakiyeler`): every showing builds a fresh balance
/// window for the session's customer inside the tab and loads it; hiding the tab frees it.
class BalancesPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalancesPage)

public:
    explicit BalancesPage(ClientSession &session, QWidget *parent = nullptr);
    ~BalancesPage() override;

    void pageShown() override;
    void pageHidden() override;

    /// The balance window while the tab is shown; null while it is hidden.
    Tbakiyesiparisler *benimbakiyesiparisler() const { return m_window; }

private:
    Tbakiyesiparisler *m_window = nullptr;
};
