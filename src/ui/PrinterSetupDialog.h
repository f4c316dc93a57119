// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace quorvel {

// The platform's print dialog in its set-up form: printer and paper only,
// no page range, selection, copies or printing to a file, and a confirming
// button that does not print. `title` names it (empty: the toolkit's own
// title). Returns true when the user confirmed; `printer` then holds the
// configuration.
bool runPrinterSetupDialog(QWidget* parent, QPrinter& printer, const QString& title = {});

} // namespace quorvel
