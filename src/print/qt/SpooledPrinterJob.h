// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/qt/DocumentWriter.h"

#include <memory>

class QPrinter;

namespace quorvel {

// A document for a printer queue that is drawn whole into a temporary PDF
// first and handed to the printing system only when finished, with every
// option of the printer's configuration (paper, paper source, duplex,
// colour). A cancelled document never reaches the queue: not one page of
// it prints. The pages keep the origin the printer was made ready with (the
// corner of its printable area), at its resolution.
std::unique_ptr<DocumentWriter> spooledPrinterJob(QPrinter& printer);

} // namespace quorvel
