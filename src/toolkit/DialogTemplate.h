// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorvel {

// The kinds of control a dialog template can hold.
enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,
    RadioButton,
    Edit,
    ListBox,
    LText,
    CText,
    RText,
    GroupBox,
    Icon,
    OwnerDraw,
    Spin, // arrows stepping the number of the control just before it
};

// Style flags of a control.
enum ControlStyle : unsigned {
    StyleTabStop = 1u << 0,
    StyleDisabled = 1u << 1,
    StyleHidden = 1u << 2,
    StylePassword = 1u << 3,
    StyleAutoHScroll = 1u << 4,
    StyleVScroll = 1u << 5,
    StyleBorder = 1u << 6,
    StyleAlignRight = 1u << 7, // a spin button placed at the right of its partner
    StyleArrowKeys = 1u << 8,  // a spin button that the arrow keys step
    StyleMultiline = 1u << 9,  // a push button whose text may wrap
    StyleCenter = 1u << 10,    // an edit field with centred text
};

// One control: its number (-1 for one the program never addresses), kind,
// text, style and rectangle in dialog units.
struct ControlTemplate {
    int id = -1;
    ControlKind kind = ControlKind::LText;
    QString text;
    unsigned style = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// A dialog as the resources describe it. Controls keep the template's
// order, which is also the tab order.
struct DialogTemplate {
    int id = 0;
    QString title;
    int width = 0, height = 0;
    QString fontFace;
    int pointSize = 8;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* find(int controlId) const;
};

// Reads the text form of a template:
//   DIALOG number "title" width height "font face" point-size
//   number kind "text" x y width height [flag,flag,...]
// Blank lines and lines starting with '#' are skipped. In quoted texts \n is
// a line break, \" a quote and \\ a backslash. On a malformed line the
// result is empty and `error` (when given) names the line.
std::optional<DialogTemplate> parseDialogTemplate(QStringView text, QString* error = nullptr);

// The template of a number from the compiled-in resources of the build.
[[nodiscard]] std::optional<DialogTemplate> loadDialogTemplate(int id);

// The dialog font of a template. The old face "MS Sans Serif" is not on the
// systems we run on; Liberation Sans at the same size takes its place.
QFont dialogFont(const DialogTemplate& dialog);

// Dialog units to pixels, from the metrics of the dialog font: the base
// width is the average width of the 52 Latin letters, the base height the
// font's character height; a horizontal unit is a quarter of the base
// width, a vertical unit an eighth of the base height.
struct DialogUnits {
    int baseWidth = 0;
    int baseHeight = 0;

    static DialogUnits forFont(const QFont& font); // remembered per font
    static DialogUnits measure(const QFont& font); // measured every time
    int x(int dlu) const { return dlu * baseWidth / 4; }
    int y(int dlu) const { return dlu * baseHeight / 8; }
    QRect rect(int left, int top, int width, int height) const;
};

} // namespace quorvel
