/*
 * Builds a named page that holds its caption and an optional busy indicator. setCaption stores the
 * caption and emits captionChanged on every call, even when the text is the same.
 */
#include "tabpage.h"

#include "platform/widgets/busyindicator.h"

TabPage::TabPage(ClientSession &session, const char *name, const QString &caption, const char *indicatorName,
                 QWidget *parent)
    : QWidget(parent), m_session(session), m_caption(caption),
      m_indicator(indicatorName ? new widgets::BusyIndicator(this) : nullptr)
{
    setObjectName(QString::fromLatin1(name));
    // With no indicator name, no indicator is created and busyIndicator stays null.
    if (!m_indicator)
        return;
    m_indicator->setObjectName(QString::fromLatin1(indicatorName));
    m_indicator->setFixedSize(28, 27);
    m_indicator->hide();
}

TabPage::~TabPage() = default;

void TabPage::setCaption(const QString &caption)
{
    m_caption = caption;
    emit captionChanged(caption);
}
