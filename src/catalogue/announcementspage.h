#pragma once

#include "shared/tabpage.h"

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}

/// The "Duyurular" tab (`sTabSheetduyuru`): the dealer's announcements as large pictures, one
/// row each in the order received, fetched on every show of the tab. Each row keeps the
/// announcement's title and link in hidden columns; a double-click asks the main window to
/// follow the link. The caption stays as it is (the start-up notices write a count into it).
///
/// The pictures come as hexadecimal text and are decoded on the fetch's worker; the grid
/// recognises the picture's format from its bytes. A picture text that is not hexadecimal
/// leaves the row without a picture, with its title and link.
class AnnouncementsPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnouncementsPage)

public:
    explicit AnnouncementsPage(ClientSession &session, QWidget *parent = nullptr);

    grid::Grid *grid() const { return m_grid; }

    /// Every show fetches the announcements again; a show while the fetch runs is ignored.
    void pageShown() override;
    /// True while the fetch runs.
    bool isFetching() const;

signals:
    /// Double-click on an announcement: its link, as it came (it may be blank).
    void linkRequested(const QString &link);

private:
    dataset::ClientDataSet *m_rows;
    grid::Grid *m_grid;
};
