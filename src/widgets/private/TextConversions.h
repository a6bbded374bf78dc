// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// Bytes to QString and back: the one place where the class library's text
// becomes Qt's, for the widgets and the controls.

#include "private/InternalExport.h"
#include <qvcombobox/LineList.h>
#include <qvcombobox/SysUtils.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string_view>

namespace qv {

QV_INTERNAL_EXPORT QString ToQString(std::string_view s);
// The text of `s` as a control shows it: cut to what a screen can show, since
// laying out megabytes of text at every repaint would freeze the window. Lines
// and captions keep their whole bytes; only the picture of them is cut.
QV_INTERNAL_EXPORT QString ToDisplayText(std::string_view s);
// The same of a text held as a QString.
QV_INTERNAL_EXPORT QString ToDisplayText(const QString& s);
QV_INTERNAL_EXPORT String FromQString(const QString& s);
// The bytes of every string of `list`, in one list of lines whose bytes lie in
// one block.
QV_INTERNAL_EXPORT LineList ToLines(const QStringList& list);
// Raises ERecordError "Cannot save record <row>: its value holds a QPoint,
// which has no text" for a value that a lists file cannot hold: one of a type
// with no QVariant::toString(). No value (an invalid QVariant) is the text "".
QV_INTERNAL_EXPORT void CheckValueHasText(int row, const QVariant& value);

} // namespace qv
