// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include "private/InternalExport.h"
#include <qvcombobox/FormNode.h>

namespace qv {

// Turns the text of a form description into its tree:
//
//   object fmMain: TfmMain
//     Caption = 'Test'           strings in single quotes, '' for a quote
//     Left = 217                 integers, optionally negative
//     Font.Style = [fsBold]      sets of identifiers
//     OnClick = spbtAddClick     identifiers (also True, False, colour names)
//     Lines.Strings = (          lists of strings
//       'Barns')
//     object mem1: TMemo
//     end
//   end
//
// "//" starts a comment to the end of the line. Errors raise EParserError with
// the line number.
QV_INTERNAL_EXPORT FormNode ParseForm(const String& text);

} // namespace qv
