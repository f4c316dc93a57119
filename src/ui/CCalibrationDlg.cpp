// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CCalibrationDlg.h"

#include "app/ProgramTexts.h"
#include "layout/LayoutValue.h"
#include "print/CalibrationSheet.h"
#include "print/InchConversion.h"
#include "toolkit/CDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

// Program texts are stored as UTF-8 and are converted on each call.
QString text(ProgramText id) { return QString::fromUtf8(programText(id)); }

// A label's text as a screen reader should say it: no shortcut mark.
QString spoken(QString label)
{
    // Every '&' goes, then one trailing colon, then surrounding spaces: "&Top margin:" becomes
    // "Top margin".
    label.remove(QLatin1Char('&'));
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

QString hundredthsText(int hundredths)
{
    // The sign is written on its own because the integer parts lose it for values between -1 and
    // 0: -5 gives "-0.05", 1234 gives "12.34".
    const int size = std::abs(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}

QString marginText(const std::string& margin)
{
    // The margin text is shown as given, followed by its millimetres with a decimal comma: "0.50"
    // is 50 hundredths, 50 × 0.254 = 12.7, so "0.50 po (12,7 mm)".
    const int hundredths = inchesToUnits(margin, 100);
    return QStringLiteral("%1 po (%2 mm)")
        .arg(QString::fromStdString(margin))
        .arg(QString::number(hundredths * 0.254, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
}

int indexOf(char letter)
{
    // The position in the first four scale letters; an unknown letter falls back to 0, so callers
    // never index outside the four boxes.
    for (int i = 0; i < 4; ++i)
        if (kCalibrationScaleLetters[i].letter == letter)
            return i;
    return 0;
}

} // namespace

CCalibrationDlg::CCalibrationDlg(std::string topMargin, std::string leftMargin, PrintSheet printSheet, QWidget* parent)
    : QDialog(parent), m_top(std::move(topMargin)), m_left(std::move(leftMargin)), m_printSheet(std::move(printSheet))
{
    setWindowTitle(text(ProgramText::CalibrateTitle));
    setAccessibleName(windowTitle());
    // A small modal dialog, as the program's others: a close button only.
    showCloseButtonOnly(this);
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(text(ProgramText::CalibrationIntro), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_print = new QPushButton(text(ProgramText::CalibrationPrintSheet), this);
    m_print->setAccessibleName(spoken(m_print->text()));
    // Focus starts on this button; as an auto-default it would become the default while focused,
    // and Enter would print instead of pressing OK.
    m_print->setAutoDefault(false);
    layout->addWidget(m_print, 0, Qt::AlignLeft);
    m_status = new QLabel(this);
    m_status->setAccessibleName(spoken(text(ProgramText::CalibrationPrintSheet)));
    layout->addWidget(m_status);

    auto* readings = new QLabel(text(ProgramText::CalibrationReadings), this);
    readings->setWordWrap(true);
    layout->addWidget(readings);
    auto* grid = new QGridLayout;
    static constexpr ProgramText kScaleTexts[] = {ProgramText::CalibrationScaleA, ProgramText::CalibrationScaleB,
                                                  ProgramText::CalibrationScaleC, ProgramText::CalibrationScaleD};
    // Row i holds kScaleTexts[i], but readingBox finds a letter's row through
    // kCalibrationScaleLetters, so both tables must list the scales in the same order.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(text(kScaleTexts[i]), this);
        auto* box = new QDoubleSpinBox(this);
        // Half-millimetre steps with one decimal keep every value an exact number of tenths for
        // readingTenths.
        box->setRange(-kScaleReach, kScaleReach);
        box->setSingleStep(0.5);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(0);
        box->setAccessibleName(spoken(label->text()));
        // The spin box's inner line edit is what takes focus, so it gets the same name for a
        // screen reader to say.
        if (auto* edit = box->findChild<QLineEdit*>())
            edit->setAccessibleName(box->accessibleName());
        label->setBuddy(box);
        auto* inches = new QLabel(this);
        inches->setAccessibleName(spoken(label->text()) + QStringLiteral(", ") + QStringLiteral("pouces"));
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(inches, i, 2);
        m_readings[i] = box;
        m_inches[i] = inches;
        // Every change of a reading refreshes the inch labels and the "after" margins.
        connect(box, &QDoubleSpinBox::valueChanged, this, &CCalibrationDlg::updateShown);
    }
    layout->addLayout(grid);

    auto* margins = new QGroupBox(this);
    auto* table = new QGridLayout(margins);
    table->addWidget(new QLabel(text(ProgramText::CalibrationBefore), margins), 0, 1);
    table->addWidget(new QLabel(text(ProgramText::CalibrationAfter), margins), 0, 2);
    static constexpr ProgramText kMarginRows[]
        = {ProgramText::CalibrationTopMargin, ProgramText::CalibrationLeftMargin};
    for (int row = 0; row < 2; ++row) {
        table->addWidget(new QLabel(text(kMarginRows[row]), margins), row + 1, 0);
        for (int column = 0; column < 2; ++column) {
            // Selectable and reachable by Tab, so keyboard and screen-reader users can read the
            // margins.
            auto* shown = new QLabel(margins);
            shown->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            shown->setFocusPolicy(Qt::TabFocus);
            shown->setAccessibleName(
                text(kMarginRows[row]) + QStringLiteral(", ")
                + text(column == 0 ? ProgramText::CalibrationBefore : ProgramText::CalibrationAfter));
            table->addWidget(shown, row + 1, column + 1);
            // The index is row × 2 + column: 0 top before, 1 top after, 2 left before, 3 left
            // after, the order marginShown uses.
            m_margins[static_cast<std::size_t>(row * 2 + column)] = shown;
        }
    }
    layout->addWidget(margins);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setAccessibleName(spoken(button->text()));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CCalibrationDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &CCalibrationDlg::printSheet);

    // The "before" margins never change while the dialog is open; updateShown fills the "after"
    // ones.
    m_margins[0]->setText(marginText(m_top));
    m_margins[2]->setText(marginText(m_left));
    updateShown();
    // Step 1 comes first, so focus starts on the print button.
    m_print->setFocus();
}

QDoubleSpinBox* CCalibrationDlg::readingBox(char letter) const
{
    return m_readings[static_cast<std::size_t>(indexOf(letter))];
}

int CCalibrationDlg::readingTenths(char letter) const
{
    // Millimetres to tenths, rounded: 1.5 mm gives 15.
    return static_cast<int>(std::lround(readingBox(letter)->value() * 10));
}

QLabel* CCalibrationDlg::marginShown(bool top, bool after) const
{
    return m_margins[static_cast<std::size_t>((top ? 0 : 2) + (after ? 1 : 0))];
}

CCalibrationDlg::Correction CCalibrationDlg::correction() const
{
    // Scales read on the same axis are averaged: two readings that differ by
    // half a millimetre share the difference.
    int sums[2] = {0, 0};
    int counts[2] = {0, 0};
    for (const ScaleLetter& scale : kCalibrationScaleLetters) {
        // Scales on the Down axis correct the top margin; all others correct the left one.
        const int axis = scale.axis == ScaleAxis::Down ? 0 : 1;
        sums[axis] += readingTenths(scale.letter);
        ++counts[axis];
    }
    const auto average
        = [](int sum, int count) { return static_cast<int>(std::lround(static_cast<double>(sum) / count)); };
    const int topTenths = average(sums[0], counts[0]);
    const int leftTenths = average(sums[1], counts[1]);
    Correction c;
    // An empty result is a margin the correction cannot hold; the hundredths below are still
    // computed, so the display and the message can show what was asked for.
    c.top = correctedMargin(m_top, topTenths);
    c.left = correctedMargin(m_left, leftTenths);
    c.topHundredths = inchesToUnits(m_top, 100) + tenthsOfMillimetreToUnits(topTenths, 100);
    c.leftHundredths = inchesToUnits(m_left, 100) + tenthsOfMillimetreToUnits(leftTenths, 100);
    return c;
}

void CCalibrationDlg::updateShown()
{
    for (int i = 0; i < 4; ++i) {
        // Millimetres to inches with three decimals: 2.0 mm shows 0.079.
        const double inches = m_readings[static_cast<std::size_t>(i)]->value() / 25.4;
        m_inches[static_cast<std::size_t>(i)]->setText(
            text(ProgramText::CalibrationInches).arg(QString::number(inches, 'f', 3)));
    }
    const Correction c = correction();
    const auto shown = [](const std::optional<std::string>& margin, int wanted) {
        // An out-of-range margin shows the raw hundredths with a warning: -12 shows "-0.12 po
        // (!)".
        return margin ? marginText(*margin) : hundredthsText(wanted) + QStringLiteral(" po (!)");
    };
    marginShown(true, true)->setText(shown(c.top, c.topHundredths));
    marginShown(false, true)->setText(shown(c.left, c.leftHundredths));
}

void CCalibrationDlg::printSheet()
{
    // Without a callback nothing prints and the status keeps its text; an empty returned text
    // clears it.
    if (m_printSheet)
        m_status->setText(m_printSheet());
    // Step 2 follows, so focus moves to the first reading.
    m_readings[0]->setFocus();
}

void CCalibrationDlg::accept()
{
    const Correction c = correction();
    if (!c.top || !c.left) {
        // The top margin is checked first; when both are out of range, only the top one is
        // explained.
        const bool top = !c.top;
        const int wanted = top ? c.topHundredths : c.leftHundredths;
        // Below 0.00 the card lies before the printable corner and must move
        // away from it; above 9.99, towards it.
        const ProgramText advice = wanted > 999 ? ProgramText::CalibrationMoveCardBack
                                   : top        ? ProgramText::CalibrationMoveCardDown
                                                : ProgramText::CalibrationMoveCardRight;
        CDialog::messageBox(
            this, text(ProgramText::CalibrationOutOfRange)
                      .arg(text(top ? ProgramText::CalibrationTopMargin : ProgramText::CalibrationLeftMargin).toLower(),
                           hundredthsText(wanted), text(advice)));
        // The dialog stays open, with focus on a reading for the failing margin.
        readingBox(top ? 'B' : 'A')->setFocus();
        return;
    }
    // Through the same rule as a margin typed in "Options".
    std::string top = *c.top;
    std::string left = *c.left;
    // If either margin fails normalisation, the dialog stays open without a message and the
    // margins stay unchanged.
    if (!normalizeLayoutValue(top) || !normalizeLayoutValue(left))
        return;
    // The only place the margins change, so topMargin and leftMargin return the given values until
    // OK succeeds.
    m_top = top;
    m_left = left;
    QDialog::accept();
}

} // namespace quorvel
