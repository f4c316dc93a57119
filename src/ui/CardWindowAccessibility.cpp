// The card window as a screen reader meets it: names for the controls that
// show no text of their own, and the two previews told in words from the
// same card the window prints.
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "print/CardContent.h"
#include "ui/CBodyPreview.h"
#include "ui/CHeaderPreview.h"

namespace quorvel {

namespace {

QString programString(ProgramText id) { return QString::fromUtf8(programText(id)); }

QStringList toStrings(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.push_back(QString::fromStdString(text));
    return list;
}

} // namespace

void CPublisherCardDlg::nameForScreenReaders()
{
    control(IdList)->setAccessibleName(programString(ProgramText::PublisherListName));
    m_headerPreview->setAccessibleName(programString(ProgramText::HeaderPreviewName));
    m_bodyPreview->setAccessibleName(programString(ProgramText::BodyPreviewName));
    // The month boxes stand beside the preview's rows: September first.
    for (int row = 0; row < 12; ++row) {
        const int month = (8 + row) % 12;
        const auto name = static_cast<ProgramText>(static_cast<int>(ProgramText::MonthNameFirst) + month);
        control(IdFirstMonth + row)->setAccessibleName(programString(name));
    }
    control(IdTotals)->setAccessibleName(QString::fromUtf8(loadString(PreviewTotalCaption)));

    // What the previews show is read from the card as it would print now,
    // asked afresh each time a reader looks.
    m_headerPreview->setTextSource(
        [this] { return QString::fromStdString(cardHeaderText(cardForRecord(m_session.selectedRecord()))); });
    m_bodyPreview->setTableSource([this] {
        const CardBodyTable body = cardBodyTable(cardForRecord(m_session.selectedRecord()));
        PanelTable table;
        table.caption = QString::fromStdString(body.serviceYear);
        table.columns = toStrings(body.columns);
        table.rows = toStrings(body.rows);
        for (const auto& row : body.cells)
            table.cells.push_back(toStrings(row));
        return table;
    });
}

void CPublisherCardDlg::announcePreviews()
{
    if (m_headerPreview)
        m_headerPreview->announceContentChange();
    if (m_bodyPreview)
        m_bodyPreview->announceContentChange();
}

} // namespace quorvel
