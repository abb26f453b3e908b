#include "bakiyesayfasi.h"

#include "bakiyesiparislerU.h"
#include "shared/clientsession.h"

#include <QVBoxLayout>

BalancesPage::BalancesPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "sTabbakiyeler", QStringLiteral("Bakiyeler"), nullptr, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

BalancesPage::~BalancesPage() = default;

void BalancesPage::pageShown()
{
    delete m_window;
    // The session record itself: a customer chosen later is the one listed at the next showing.
    m_window = new Tbakiyesiparisler(this, session().bagc, session().sbilgi);
    m_window->embed();
    m_window->prepareFor(Tbakiyesiparisler::Opener::BalancesTab);
    layout()->addWidget(m_window);
    m_window->BakiyeAlalim();
    m_window->show();
}

void BalancesPage::pageHidden()
{
    delete m_window;
    m_window = nullptr;
}
