// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/DialogTemplate.h"

#include <QString>

#include <vector>

class QWidget;

namespace quorvel {

// What a screen reader needs of the toolkit's dialogs, kept apart from the
// dialog's own mechanics.

// A control's text as read aloud: the '&' that marks a shortcut letter
// goes, a doubled one stays as one ampersand.
QString withoutMnemonic(const QString& text);

// Gives each control that shows no text of its own (an edit field, a list,
// a spin button, an owner-drawn panel, a button without text) the text of
// the static label just before it in the template, as the platform's own
// dialogs do, and ties the label to it (an edit field reads the label's
// text as it stands when asked). A spin button is labelled by the
// static before its partner display. `widgets` are the template's controls
// in template order. Controls that already carry a name keep it.
void nameControlsFromLabels(const std::vector<ControlTemplate>& controls, const std::vector<QWidget*>& widgets);

// Shift+F10 opens the context menu of the control with the focus, as the
// Menu key does, within this window.
void addKeyboardContextMenu(QWidget* window);

// Makes the toolkit's own controls (spin buttons, preview panels) known to
// the accessibility framework. Safe to call more than once.
void installAccessibleInterfaces();

} // namespace quorvel
