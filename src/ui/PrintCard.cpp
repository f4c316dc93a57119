// The print command of the card window: one card, one page, on the printer
// in use.
#include "ui/CPublisherCardDlg.h"

#include "data/NameFormat.h"
#include "print/PrintJob.h"
#include "print/qt/QtDrawingSurface.h"
#include "ui/CardPrinter.h"

namespace quorvel {

void CPublisherCardDlg::PrintCard()
{
    if (trimmed(composeName(m_session.table(), m_session.selectedRecord(), m_session.lastNameFirst(),
                            m_session.language()))
            .empty())
        return;

    CardPrinter::Start start = printer().begin(QStringLiteral("Card Header"));
    switch (start.status) {
    case CardPrinter::Status::NoPrinter:
        messageBox(this, QStringLiteral("No Printer"));
        return;
    case CardPrinter::Status::NoSurface:
        messageBox(this, QStringLiteral("no hdc"));
        focusControl(IdList);
        return;
    case CardPrinter::Status::Started:
        break;
    }
    {
        // The header preview settles the name and mobile number when it
        // paints, but a selection typed just before Enter may not have been
        // painted yet: settle them now by the same rule, so the card never
        // carries the previous publisher's name.
        const CardData card = printedCard();
        printCard(start.job->surface(), card);
    }
    start.job.reset(); // hands the page to the printing system
    focusControl(IdList);
}

CardData CPublisherCardDlg::printedCard()
{
    CardData card = cardForRecord(m_session.selectedRecord());
    m_session.setCardTexts(card.displayName, card.mobileText);
    return card;
}

} // namespace quorvel
