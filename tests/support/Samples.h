// SPDX-License-Identifier: MIT
#pragma once

// The demonstration window's sample records, as "Add strings" adds them.

#include <qvcombobox/SysUtils.h>

#include <vector>

inline std::vector<qv::String> SampleEntries() {
    return {"Barns", "Arnold", "Zorro", "Smith", "Marshall", "Coffee", "Yamamoto"};
}
inline std::vector<qv::String> SampleValues() {
    return {"22000", "15000", "25000", "34000", "18000", "48000", "15000"};
}
