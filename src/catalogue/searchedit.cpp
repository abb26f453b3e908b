/*
 * Replaces each letter typed without Ctrl by its folded capital before the line edit sees the key.
 * Every other key goes through QLineEdit unchanged, and so does any text that does not arrive as
 * one keystroke, such as pasted text.
 */
#include "searchedit.h"

#include <QKeyEvent>

SearchEdit::SearchEdit(QWidget *parent) : QLineEdit(parent) {}

QChar SearchEdit::foldKey(QChar c)
{
    switch (c.unicode()) {
    case u'ğ':
        return u'g';
    case u'ü':
        return u'u';
    case u'ş':
        return u's';
    case u'ö':
        return u'o';
    case u'ç':
        return u'c';
    case u'Ğ':
        return u'G';
    case u'Ü':
        return u'U';
    case u'Ş':
        return u'S';
    case u'İ':
        return u'I';
    case u'Ö':
        return u'O';
    case u'Ç':
        return u'C';
    case u'ı':
        return u'I';
    default:
        return c;
    }
}

void SearchEdit::keyPressEvent(QKeyEvent *event)
{
    // The typed letter is replaced before it reaches the box, which then shows capitals.
    const QString typed = event->text();
    // Only a single letter without Ctrl is folded. Ctrl shortcuts such as Ctrl+A, and keys with no
    // text or several characters (arrows, Backspace), keep QLineEdit's own handling.
    if (typed.size() == 1 && typed[0].isLetter() && !(event->modifiers() & Qt::ControlModifier)) {
        // Example: 'ş' inserts "S". A plain 'i' matches no case in the switch, and toUpper turns
        // it into "I".
        insert(QString(foldKey(typed[0])).toUpper());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
