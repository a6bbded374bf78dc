#pragma once

#include "SysUtils.h"

#include <memory>
#include <vector>

class QCollator;

// Case-insensitive comparison of lines in the user's locale (the default QLocale,
// which follows the environment unless the program sets another).
class TLineComparison {
public:
    TLineComparison();
    ~TLineComparison();

    // Negative, zero or positive as `a` sorts before, with or after `b`.
    int Compare(const String& a, const String& b) const;
    // The indices of `lines` in ascending order; lines that compare equal keep
    // their order.
    std::vector<size_t> SortedOrder(const std::vector<String>& lines) const;

private:
    std::unique_ptr<QCollator> FCollator;
};
