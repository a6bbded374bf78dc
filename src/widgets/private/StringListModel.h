// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The storage behind a combo box's entries and a list box's lines: shared
// compact lines (LineList), shown through Qt's model/view. Changes are made in
// bulk where they can be, so a fill of a million lines resets or extends the
// model once, and a fill from another list shares its lines instead of copying.
// No exception leaves a member that Qt calls: what fails there is refused with
// a warning (ExceptionBarrier.h).

#include "private/ExceptionBarrier.h"
#include "private/InternalExport.h"
#include "private/LineHeads.h"
#include <qvcombobox/LineList.h>

#include <QAbstractListModel>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace qv {

class QV_INTERNAL_EXPORT StringListModel : public QAbstractListModel {
public:
    explicit StringListModel(QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Without the base's virtual bounds checks: list views ask for every row's
    // index each time they lay out a million lines.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The searches that views and combo boxes make as the user types (a text
    // that lines start with, or equal), on the lines' bytes of the role
    // (LinesOf): a line whose first byte or size rules it out is never turned
    // into text, and in a long list of the lines' own those are read from
    // their heads (LineHeads), made after each change. Any other search is the
    // base's.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    // What screen readers hear after a line's text, as the line's accessible
    // description: asked each time, so it follows whatever it describes.
    using Describer = std::function<QString(int row)>;
    void SetDescriber(Describer describe) { FDescribe = std::move(describe); }

    // Whether the heads of a long list's lines are there: for tests.
    bool HeadsReady() const { return FHeads.Made(); }
    // Lines from this many on get heads.
    static constexpr int HeadsFrom = 20000;
    // Lines a search reads as they are while their heads are in the making,
    // before it waits for them.
    static constexpr int ProbedRows = 16384;

    int Count() const { return static_cast<int>(FLines.Count()); }
    std::string_view At(int index) const { return FLines[size_t(index)]; }
    const LineList& Lines() const { return FLines; }

    // Each raises EOutOfResources "Unable to insert a line", leaving the model
    // unchanged, when the lines cannot be taken.
    int Append(const String& line);
    void AppendAll(const LineList& lines);
    void Reset(const LineList& lines);

    void Replace(int index, const String& line);
    void Clear() { Reset({}); }

    // While a view or a box paints, the display role gives what ToDisplayText
    // shows of a line, whichever text the model gives otherwise (GiveWholeText).
    void SetPainting(bool painting) const { FPainting = painting; }
    // The indexes that views and selections keep of the lines: where a view
    // keeps its hidden rows.
    QModelIndexList PersistentIndexes() const { return persistentIndexList(); }

    // While a completer reads every line for those that start with `text`
    // (QCompleter does, one line at a time, at each key the user types), the
    // lines that cannot, by their first byte and size (their heads where a
    // long list has them), give no text in the display and edit roles: only
    // those that may start with it are made into text. Until EndCompleting().
    void BeginCompleting(const QString& text, Qt::CaseSensitivity sensitivity);
    void EndCompleting() { FMayComplete = nullptr; }
    // Whether a completer reads the lines and `row` cannot start with its text.
    bool RuledOutOfCompletion(int row) const { return FMayComplete && !FMayComplete(row); }

protected:
    // From now on the display and edit roles give every line whole, not cut
    // as shown, except while a view paints.
    void GiveWholeText() { FWhole = true; }
    // The display role's text of `line`.
    QString TextOf(std::string_view line) const;

    // The lines that `role` shows, or none: the lines themselves for the
    // display and edit roles.
    virtual const LineList* LinesOf(int role) const;
    // For a model that changes its lines together with lines of its own, inside
    // its own begin and end of a change.
    LineList& EditLines() {
        FHeads.Settle();
        return FLines;
    }

    // Makes `change`, which cannot fail, between the signals that tell the
    // views of it. A slot that raises on the signal before an insertion or a
    // removal raises out of here, nothing changed; on any other signal, it goes
    // no further than a warning, and the change stands.
    template <class Change> void InsertingRows(int first, int last, Change&& change) {
        beginInsertRows(QModelIndex(), first, last);
        change();
        Contain(SlotRaised, [&] { endInsertRows(); });
    }
    template <class Change> void RemovingRows(int first, int last, Change&& change) {
        beginRemoveRows(QModelIndex(), first, last);
        change();
        Contain(SlotRaised, [&] { endRemoveRows(); });
    }
    template <class Change> void Resetting(Change&& change) {
        Contain(SlotRaised, [&] { beginResetModel(); });
        change();
        Contain(SlotRaised, [&] { endResetModel(); });
    }
    // Tells of a change of rows `first` to `last` in `roles` (all where none).
    void TellChanged(int first, int last, std::initializer_list<int> roles = {});
    // Puts the lines in a new order, line i the one that was at order[i] (one
    // index for each line), by `change`, which cannot fail, between the
    // signals of a new layout: the indexes that views and selections keep go
    // with their lines. Raises EOutOfResources "Unable to insert a line",
    // nothing changed, when memory runs out before the change.
    void Reordering(const std::vector<uint32_t>& order, const std::function<void()>& change);

private:
    static constexpr const char* SlotRaised = "a slot told of a change of the lines";

    void LinesChanged(bool many);
    QModelIndexList Match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const;

    LineList FLines;
    Describer FDescribe;
    bool FWhole = false;
    mutable bool FPainting = false;
    mutable LineHeads FHeads;                  // of FLines, dropped at every change
    std::function<bool(int row)> FMayComplete; // while a completer reads the lines
};

} // namespace qv
