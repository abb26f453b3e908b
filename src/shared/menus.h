#pragma once

class QAction;
class QMenu;
class QWidget;

/// Popup menus whose entries carry the names the windows were designed with, so that tests
/// find them by object name while the code holds the actions it made.
namespace menus {

/// An empty menu named `name`.
QMenu *named(QWidget *parent, const char *name);
/// Adds the entry `caption` (UTF-8) named `name` and returns it.
QAction *entry(QMenu *menu, const char *name, const char *caption);
/// Adds a separator line named `name` and returns it.
QAction *separator(QMenu *menu, const char *name);

} // namespace menus
