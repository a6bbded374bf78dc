// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include <QMetaObject>
#include <QPointer>

class QCompleter;

namespace qv {

class StringListModel;

// Follows the QCompleter of a box whose entries are a model of lines: at each
// key, QCompleter reads the data of every line for those that start with the
// text typed, and meanwhile (between its completion model's reset and the end
// of it) the lines rule themselves out by their first byte and size
// (StringListModel::BeginCompleting), so that only the few that may match are
// made into text. QCompleter finds the same completions; only a completer that
// filters the entries' text by its start, as QComboBox's does, is helped so.
class CompleterWatch {
public:
    explicit CompleterWatch(StringListModel& lines) : FLines(lines) {}
    ~CompleterWatch() { Follow(nullptr); }
    CompleterWatch(const CompleterWatch&) = delete;
    CompleterWatch& operator=(const CompleterWatch&) = delete;

    // Follows `completer` (none where null) from now on; following the one it
    // follows already costs nothing.
    void Follow(QCompleter* completer);

private:
    void Begin();

    StringListModel& FLines;
    QPointer<QCompleter> FCompleter;
    QMetaObject::Connection FBegin, FEnd;
};

} // namespace qv
