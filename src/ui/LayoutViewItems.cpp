// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LayoutViewItems.h"

#include "print/InchConversion.h"

#include <algorithm>
#include <cstdio>

namespace quorvel {

const std::array<LayoutViewItem, kLayoutViewItemCount>& layoutViewItems()
{
    using K = LayoutViewItem::Kind;
    static const std::array<LayoutViewItem, kLayoutViewItemCount> items{{
        {K::Text, NameX, NameY},
        {K::Text, AddressX, AddressY},
        {K::Text, PhoneX, PhoneY},
        {K::Text, MobileX, MobileY},
        {K::Text, BirthDateX, BirthDateY},
        {K::Text, BaptismDateX, BaptismDateY},
        {K::Anointed, AnointedX, AnointedY},
        {K::Mark, ElderX, ElderY},
        {K::Mark, PioneerX, PioneerY},
        {K::Mark, ServantX, ServantY},
        {K::Mark, MaleX, MaleY},
        {K::Mark, FemaleX, FemaleY},
        {K::Figures, columnX(0), BodyTop},
        {K::Figures, columnX(1), BodyTop},
        {K::Figures, columnX(2), BodyTop},
        {K::Figures, columnX(3), BodyTop},
        {K::Figures, columnX(4), BodyTop},
        {K::Remarks, columnX(6), BodyTop},
    }};
    return items;
}

int printedHundredths(std::string_view value)
{
    // The renderers' own conversion at 100 units per inch is exactly this.
    return inchesToUnits(value, 100);
}

std::string layoutValueText(int hundredths)
{
    const int h = std::clamp(hundredths, 0, kLayoutMaxHundredths);
    // At most "9.99": one digit, a point and two digits.
    std::string text = std::to_string(h / 100) + '.';
    text += static_cast<char>('0' + h % 100 / 10);
    text += static_cast<char>('0' + h % 10);
    return text;
}

namespace {

bool setAxis(CardLayout& layout, LayoutSlot slot, int hundredths)
{
    const int wanted = std::clamp(hundredths, 0, kLayoutMaxHundredths);
    // A value that already prints at the wanted place keeps its bytes, also
    // when it is held in another form ("1.234" with its extra decimal).
    if (printedHundredths(layout.value(slot)) == wanted)
        return false;
    const std::string text = layoutValueText(wanted);
    layout.setValue(slot, text);
    return true;
}

} // namespace

bool placeLayoutItem(CardLayout& layout, const LayoutViewItem& item, int xHundredths, int yHundredths)
{
    bool changed = setAxis(layout, item.x, xHundredths);
    if (item.movesVertically())
        changed = setAxis(layout, item.y, yHundredths) || changed;
    return changed;
}

bool moveLayoutItem(CardLayout& layout, const LayoutViewItem& item, int dxHundredths, int dyHundredths)
{
    const int x = printedHundredths(layout.value(item.x));
    const int y = printedHundredths(layout.value(item.y));
    return placeLayoutItem(layout, item, x + dxHundredths, y + dyHundredths);
}

std::string millimetresText(int hundredths)
{
    // 1/100 inch is 0.254 mm; tenths of a millimetre, rounded.
    const int tenths = (hundredths * 254 + 50) / 100;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

bool millimetresToHundredths(std::string_view text, int& hundredths)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Whole millimetres and up to three decimals, counted in thousandths so
    // that no floating point decides a rounding.
    long long thousandths = 0;
    int decimals = -1; // -1: no separator yet
    for (const char c : text) {
        if (c == '.' || c == ',') {
            if (decimals >= 0)
                return false;
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            if (decimals >= 3)
                continue; // finer than a micrometre changes nothing
            if (thousandths > 10'000'000)
                return false;
            thousandths = thousandths * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else {
            return false;
        }
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d)
        thousandths *= 10;
    // One hundredth of an inch is 254 thousandths of a millimetre.
    const long long h = (thousandths + 127) / 254;
    if (h > kLayoutMaxHundredths)
        return false;
    hundredths = static_cast<int>(h);
    return true;
}

} // namespace quorvel
