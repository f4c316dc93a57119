// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DialogTemplate.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <utility>

namespace quorvel {

namespace {

// Splits a template line into words; a quoted text is one word.
bool splitWords(QStringView line, QStringList& words)
{
    // A backslash inside quotes takes the next character literally, except n, which becomes a
    // newline. For example, \" adds a quote and does not close the text. A quote left open fails
    // the whole line.
    words.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\' && i < n) {
                    const QChar e = line[i++];
                    word += e == u'n' ? QChar(u'\n') : e;
                } else {
                    word += c;
                }
            }
            // A quoted word keeps a leading quote as its mark, so "" yields the one-character word
            // " and not an empty word.
            if (!closed)
                return false;
            // Keep empty quoted texts as words: mark them as quoted.
            words << (QStringLiteral("\"") + word);
        } else {
            // A bare word runs to the next space, and a quote inside it is an ordinary character.
            while (i < n && !line[i].isSpace())
                word += line[i++];
            words << word;
        }
    }
    return true;
}

// The mark is reliable because a bare word can never begin with a quote: a quote at the start of a
// word always starts quoted parsing.
bool isQuoted(const QString& word) { return word.startsWith(u'"'); }
QString unquoted(const QString& word) { return word.mid(1); }

// Parses base 10 only. On failure value becomes 0 and the result is false, for example for "12px"
// or an empty word.
bool toInt(const QString& word, int& value)
{
    bool ok = false;
    value = word.toInt(&ok);
    return ok;
}

// Names match exactly and case-sensitively, so "listbox" is rejected.
std::optional<ControlKind> kindFromName(const QString& name)
{
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"PUSHBUTTON", ControlKind::PushButton},
        {"DEFPUSHBUTTON", ControlKind::DefPushButton},
        {"CHECKBOX", ControlKind::CheckBox},
        {"RADIOBUTTON", ControlKind::RadioButton},
        {"EDITTEXT", ControlKind::Edit},
        {"LISTBOX", ControlKind::ListBox},
        {"LTEXT", ControlKind::LText},
        {"CTEXT", ControlKind::CText},
        {"RTEXT", ControlKind::RText},
        {"GROUPBOX", ControlKind::GroupBox},
        {"ICON", ControlKind::Icon},
        {"OWNERDRAW", ControlKind::OwnerDraw},
        {"SPIN", ControlKind::Spin},
    };
    for (const auto& [text, kind] : kinds)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

// The flags are comma-separated and empty pieces are skipped: "tabstop,,border" gives StyleTabStop
// | StyleBorder. One unknown name rejects the whole list.
bool parseFlags(const QString& text, unsigned& style)
{
    static const std::pair<const char*, unsigned> flags[] = {
        {"tabstop", StyleTabStop},     {"disabled", StyleDisabled},       {"hidden", StyleHidden},
        {"password", StylePassword},   {"autohscroll", StyleAutoHScroll}, {"vscroll", StyleVScroll},
        {"border", StyleBorder},       {"alignright", StyleAlignRight},   {"arrowkeys", StyleArrowKeys},
        {"multiline", StyleMultiline}, {"center", StyleCenter},
    };
    style = 0;
    for (const QString& flag : text.split(u',', Qt::SkipEmptyParts)) {
        bool known = false;
        for (const auto& [name, bit] : flags) {
            if (flag == QLatin1String(name)) {
                style |= bit;
                known = true;
            }
        }
        if (!known)
            return false;
    }
    return true;
}

} // namespace

// Number -1 never matches. Controls numbered -1 (such as unaddressed labels) may repeat, and the
// first control with a given number wins.
const ControlTemplate* DialogTemplate::find(int controlId) const
{
    for (const ControlTemplate& control : controls)
        if (control.id == controlId && controlId != -1)
            return &control;
    return nullptr;
}

// Every line is counted, blank and comment lines included, so an error names the real line of the
// file. The first meaningful line must be the header, for example DIALOG 12 "Title" 200 100 "MS
// Shell Dlg" 8. Each later line is a control, for example 101 EDITTEXT "" 10 10 80 12
// tabstop,border.
std::optional<DialogTemplate> parseDialogTemplate(QStringView text, QString* error)
{
    DialogTemplate dialog;
    bool haveHeader = false;
    int lineNumber = 0;
    QStringList words;
    // The message is stored only when the caller passed a place for it; either way the parse ends
    // with no template.
    auto fail = [&](const char* why) -> std::optional<DialogTemplate> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why));
        return std::nullopt;
    };

    for (QStringView line : text.split(u'\n')) {
        ++lineNumber;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!splitWords(line, words))
            return fail("unclosed quote");

        if (!haveHeader) {
            if (words.size() != 7 || words[0] != QLatin1String("DIALOG"))
                return fail("expected DIALOG number \"title\" width height \"font\" size");
            if (!toInt(words[1], dialog.id) || !isQuoted(words[2]) || !toInt(words[3], dialog.width)
                || !toInt(words[4], dialog.height) || !isQuoted(words[5]) || !toInt(words[6], dialog.pointSize))
                return fail("malformed DIALOG line");
            dialog.title = unquoted(words[2]);
            dialog.fontFace = unquoted(words[5]);
            haveHeader = true;
            continue;
        }

        // The flags word is optional, so a control line has 7 or 8 words.
        if (words.size() != 7 && words.size() != 8)
            return fail("expected number kind \"text\" x y width height [flags]");
        ControlTemplate control;
        const auto kind = kindFromName(words[1]);
        if (!toInt(words[0], control.id) || !kind || !isQuoted(words[2]) || !toInt(words[3], control.x)
            || !toInt(words[4], control.y) || !toInt(words[5], control.width) || !toInt(words[6], control.height))
            return fail("malformed control line");
        // Negative positions are accepted; only negative sizes are refused.
        if (control.width < 0 || control.height < 0)
            return fail("negative size");
        if (words.size() == 8 && !parseFlags(words[7], control.style))
            return fail("unknown style flag");
        // The duplicate check runs before the push, against the controls read so far; -1 is
        // exempt.
        if (control.id != -1 && dialog.find(control.id))
            return fail("control number used twice");
        control.kind = *kind;
        control.text = unquoted(words[2]);
        dialog.controls.push_back(std::move(control));
    }
    // A text holding only blank or comment lines fails here.
    if (!haveHeader)
        return fail("no DIALOG line");
    return dialog;
}

// The resource name carries the number, and the header inside must carry the same one:
// dialog12.dlg declaring DIALOG 13 is refused.
std::optional<DialogTemplate> loadDialogTemplate(int id)
{
    QFile file(QStringLiteral(":/quorvel/dialog%1.dlg").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Any parse failure collapses to no template, with no message kept.
    auto dialog = parseDialogTemplate(QString::fromUtf8(file.readAll()));
    if (dialog && dialog->id != id)
        return std::nullopt;
    return dialog;
}

// A point size of 0 or below falls back to 8.
QFont dialogFont(const DialogTemplate& dialog)
{
    QString face = dialog.fontFace;
    if (face == QLatin1String("MS Sans Serif") || face == QLatin1String("MS Shell Dlg"))
        face = QStringLiteral("Liberation Sans");
    QFont font(face);
    font.setPointSize(dialog.pointSize > 0 ? dialog.pointSize : 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

DialogUnits DialogUnits::forFont(const QFont& font)
{
    // Every dialog of a template font asks the same question: measure the
    // letters once per font (and screen resolution) in the run.
    static QHash<QString, DialogUnits> measured;
    // The key joins the font's identity with the screen resolution, so the same font on a screen
    // of another density is measured anew.
    const QString key = font.key() + QLatin1Char('@') + QString::number(QFontMetrics(font).fontDpi());
    if (const auto found = measured.constFind(key); found != measured.constEnd())
        return *found;
    const DialogUnits units = measure(font);
    measured.insert(key, units);
    return units;
}

DialogUnits DialogUnits::measure(const QFont& font)
{
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    DialogUnits units;
    // The average letter width is the advance of the 52 letters divided by 52 and rounded; an
    // advance of 312 pixels gives 6.
    units.baseWidth = static_cast<int>(std::lround(metrics.horizontalAdvance(letters) / 52.0));
    units.baseHeight = metrics.height();
    // Both units are kept at 1 or more, so converting a nonzero template size never collapses to
    // nothing.
    if (units.baseWidth < 1)
        units.baseWidth = 1;
    if (units.baseHeight < 1)
        units.baseHeight = 1;
    return units;
}

// The width comes from x(left + width) - x(left), not from x(width), so rounding cannot open a gap
// or an overlap between controls placed side by side.
QRect DialogUnits::rect(int left, int top, int width, int height) const
{
    // Both corners are converted, as the platform maps a dialog rectangle,
    // so that neighbouring controls meet where the template says they do.
    return QRect(QPoint(x(left), y(top)), QPoint(x(left + width) - 1, y(top + height) - 1));
}

} // namespace quorvel
