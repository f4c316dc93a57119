// The publisher list of the card window: how it is filled under the current
// filter, how the filter cycles, and the name sort of the portuguese build.
#include "ui/CPublisherCardDlg.h"

#include "app/StringTable.h"
#include "data/NameFormat.h"

#include <QCollator>

#include <vector>

namespace quorvel {

bool CPublisherCardDlg::isPioneer(int index) const
{
    // Only the report month counts: a publisher who pioneered earlier in
    // the year is back in the group list.
    return table.record(index).pioneerStatus(dates.reportMonth, dates.reportYear % 2) >= 2;
}

void CPublisherCardDlg::fillPublisherList()
{
    listClear(IdList);
    int position = 0;
    for (int j = 1; j < table.recordCount; ++j) {
        const PublisherRecord record = table.record(j);
        if (record.isHidden())
            continue;
        const bool pioneer = isPioneer(j);
        if (!pioneer && record.groupNumber() == 0)
            hasUnassigned = 1;
        bool listed = false;
        if (filterIndex == 0)
            listed = true;
        else if (filterIndex == 1)
            listed = pioneer;
        else
            listed = !pioneer && record.groupNumber() == groupFilter;
        if (!listed)
            continue;
        const std::string name = composeName(table, j, firstNameSort == 0, language);
        listInsert(IdList, position, QString::fromStdString(name));
        listSetItemData(IdList, position, j);
        ++position;
    }
    listSetSelectedIndex(IdList, 0);
    refreshSelection();
    focusControl(IdList);
}

void CPublisherCardDlg::updateFilterCaption()
{
    QString caption;
    if (filterIndex == 0)
        caption = QString::fromUtf8(loadString(137));
    else if (filterIndex == 1)
        caption = QString::fromUtf8(loadString(1466));
    else if (groupFilter == 0)
        caption = QString::fromUtf8(loadString(1467));
    else
        caption = QStringLiteral("%1 %2").arg(QString::fromUtf8(loadString(1058))).arg(filterIndex - 1);
    // "Pionniers (Perm & Spec)": the ampersand is part of the caption.
    setControlTextAsWritten(IdFilter, caption);
}

void CPublisherCardDlg::nextFilter()
{
    const int groupCount = groups.groupCount();
    if (filterIndex < groupCount + hasUnassigned + 1)
        ++filterIndex;
    else
        filterIndex = 0;
    if (filterIndex >= 2)
        groupFilter = filterIndex > groupCount + 1 ? 0 : filterIndex - 1;
    updateFilterCaption();
    fillPublisherList();
    focusControl(IdList);
}

void CPublisherCardDlg::sortPublishers()
{
    const int n = table.recordCount;
    if (n < 3)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // The keys travel with their records, so each name is composed once.
    std::vector<QString> keys(static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i)
        keys[i] = QString::fromStdString(trimmed(composeName(table, i, firstNameSort == 0, language)));
    auto greater = [&](int a, int b) { return collator.compare(keys[a], keys[b]) > 0; };

    // Insertion sort that never stops early on the way down and never swaps
    // equal names, so records with the same name keep their file order.
    // Record 0, the header, stays where it is.
    for (int i = 2; i < n; ++i) {
        if (!greater(i - 1, i))
            continue;
        for (int b = i; b >= 2; --b) {
            if (greater(b - 1, b)) {
                table.swapRecords(b - 1, b);
                std::swap(keys[b - 1], keys[b]);
            }
        }
    }
}

} // namespace quorvel
