/*
 * Builds popup menus, entries and separators that carry object names, so windows keep the returned
 * actions while tests find them by name; names are read as Latin-1, captions as UTF-8.
 */
#include "menus.h"

#include <QMenu>

namespace menus {

QMenu *named(QWidget *parent, const char *name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *entry(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction *separator(QMenu *menu, const char *name)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace menus
