// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

// The values of a combo box's records: a string list that tells the model
// showing them of every change, whichever face of the combo box made it.

#include "private/InternalExport.h"
#include <qvcombobox/TStringList.h>

#include <functional>

namespace qv {

class QV_INTERNAL_EXPORT ValueLines : public TStringList {
public:
    // Hears the first line that changed; any line after it may have changed too.
    using Listener = std::function<void(int first)>;
    void Listen(Listener listener) { FListener = std::move(listener); }

    int Add(const String& s) override;
    void Clear() override;
    void AddAll(const LineList& lines) override;
    void SetAll(const LineList& lines) override;

protected:
    void Put(int index, const String& s) override;

private:
    void Changed(int first) const;

    Listener FListener;
};

} // namespace qv
