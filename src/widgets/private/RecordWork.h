// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The long work on a value combo box's records, written once for both of its
// faces (qv::ValueComboBox and TQVComboBox): the load of a lists file, the sort
// and the save. All three run away from the GUI thread; a load and a sort give
// their outcome, which Apply() puts into the records in one reset; the face around
// it keeps its own rule for the selection and its own way of telling errors.
// While they run the records are held (RecordModel::Hold): every change is
// refused, so that the outcome meets the records as the work left them. What
// fails raises the core's errors (EFOpenError, EOutOfResources, ...), the
// records as they were.

#include "private/InternalExport.h"
#include "private/RecordSort.h"

#include <QPointer>

#include <functional>
#include <limits>
#include <memory>

class QWidget;

namespace qv {

class BackgroundWork;
class RecordModel;

class QV_INTERNAL_EXPORT RecordWork {
public:
    // Where the progress of long work is shown.
    enum class Shown {
        AlongWindow, // a thin bar along the foot of the host's window (the class library's)
        InHost,      // a thin line inside the host alone, and told to a listener
    };
    // What a load or a sort gives, for Apply(): the records to show, and for a
    // sort the old index of each (record i was record order[i]).
    struct Outcome {
        LineList entries, values;
        SharedOrder order;
    };
    // Raised by a blocking load or sort whose host was deleted while it ran:
    // nothing of it is left to touch.
    struct HostGone {};
    // Hears a percentage as the work goes (Shown::InHost only).
    using Teller = std::function<void(int percent)>;
    // Hears the end of work that was not waited for: its outcome, or what it threw.
    using Finish = std::function<void(const Outcome* outcome, std::exception_ptr error)>;

    // Work on `records`, shown by `host` (the combo box whose records they are).
    RecordWork(RecordModel& records, QWidget& host, Shown shown, Teller tell = {});
    // A work not waited for that still runs is let go, its outcome dropped.
    ~RecordWork();
    RecordWork(const RecordWork&) = delete;
    RecordWork& operator=(const RecordWork&) = delete;

    // Each waits for its work as ResponsiveWork does: events served, user
    // input held back until it is done. Raises HostGone when the host went
    // meanwhile, whatever the work did.
    Outcome Load(const String& fileName);
    Outcome Sort();
    // Writes the records to a lists file (WriteListsFile), after checking that
    // every value has text, waited for as a load is: the file is written
    // whole either way, and HostGone raised after it when the host went.
    // While other work holds the records, they are saved on this thread as
    // they are, with no wait.
    void Save(const String& fileName);

    // Each starts its work and returns at once, the records held until
    // `finish` hears its end on this thread, once control is back in the event
    // loop; Apply() the outcome there. Raises EInvalidOperation HeldError,
    // starting nothing, when the records are held already (by another work).
    void StartLoad(const String& fileName, Finish finish);
    void StartSort(Finish finish);

    // Puts `outcome` into the records in one reset (one modelReset, the values
    // with it): the first `room` records of it, every other role of a record
    // going with it after a sort and gone after a load.
    void Apply(const Outcome& outcome, size_t room = std::numeric_limits<size_t>::max()) const;

private:
    template <class Work> Outcome Waited(const Work& work);
    template <class Work> void Started(const Work& work, Finish finish);

    QPointer<RecordModel> FRecords;
    QPointer<QWidget> FHost;
    Shown FShown;
    Teller FTell;
    std::unique_ptr<BackgroundWork> FBackground;
};

} // namespace qv
