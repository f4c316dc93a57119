// The publisher list of the card window: how it is filled under the current
// filter, how the filter cycles, and the name sort of the portuguese build.
// The rules live in the card session; the window shows their outcome.
#include "ui/CPublisherCardDlg.h"

#include <QCollator>

#include <memory>

namespace quorvel {
namespace {

// The user's collation, case ignored, for the portuguese sort.
CardSession::NameCompare localeCompare()
{
    auto collator = std::make_shared<QCollator>();
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    return [collator](const std::string& a, const std::string& b) {
        return collator->compare(QString::fromStdString(a), QString::fromStdString(b));
    };
}

} // namespace

void CPublisherCardDlg::fillPublisherList()
{
    m_session.fillList();
    listClear(IdList);
    const std::vector<int>& records = m_session.listedRecords();
    QStringList names;
    names.reserve(static_cast<qsizetype>(records.size()));
    for (int record : records)
        names.push_back(QString::fromStdString(m_session.listName(record)));
    listAppend(IdList, names, records);
    listSetSelectedIndex(IdList, 0);
    refreshSelection();
    focusControl(IdList);
}

void CPublisherCardDlg::updateFilterCaption()
{
    // "Pionniers (Perm & Spec)": the ampersand is part of the caption.
    setControlTextAsWritten(IdFilter, QString::fromStdString(m_session.filterCaption()));
}

void CPublisherCardDlg::nextFilter()
{
    m_session.nextFilter();
    updateFilterCaption();
    fillPublisherList();
    focusControl(IdList);
}

void CPublisherCardDlg::sortPublishers() { m_session.sortPublishers(localeCompare()); }

} // namespace quorvel
