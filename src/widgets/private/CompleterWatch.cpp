// SPDX-License-Identifier: MIT
#include "private/CompleterWatch.h"

#include "private/ExceptionBarrier.h"
#include "private/StringListModel.h"

#include <QAbstractItemModel>
#include <QCompleter>

namespace qv {

void CompleterWatch::Follow(QCompleter* completer) {
    // A null `completer` goes on even when FCompleter is already null, so the destructor still
    // cuts the connections and ends completing after the completer itself was destroyed.
    if (completer && completer == FCompleter)
        return;
    QObject::disconnect(FBegin);
    QObject::disconnect(FEnd);
    // A change of completer between a reset's start and its end would leave the lines ruling
    // themselves out, since the connection that ends this has just been cut.
    FLines.EndCompleting();
    FCompleter = completer;
    if (!completer)
        return;
    QAbstractItemModel* completions = completer->completionModel();
    FBegin = QObject::connect(completions, &QAbstractItemModel::modelAboutToBeReset, completer,
                              [this] { Begin(); });
    FEnd = QObject::connect(completions, &QAbstractItemModel::modelReset, completer,
                            [this] { FLines.EndCompleting(); });
}

// Where the completer filters the lines' text by its start, which is all the
// lines rule themselves out by.
void CompleterWatch::Begin() {
    const QCompleter* completer = FCompleter;
    const int role = completer ? completer->completionRole() : -1;
    // UnfilteredPopupCompletion offers every line, and other filter modes match past the start of
    // the text, so lines ruled out by their first byte would go missing there.
    if (completer && completer->model() == &FLines && completer->completionColumn() == 0 &&
        completer->filterMode() == Qt::MatchStartsWith &&
        completer->completionMode() != QCompleter::UnfilteredPopupCompletion &&
        (role == Qt::DisplayRole || role == Qt::EditRole))
        Contain("following the completer", [&] {
            FLines.BeginCompleting(completer->completionPrefix(), completer->caseSensitivity());
        });
}

} // namespace qv
