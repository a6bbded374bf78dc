// SPDX-License-Identifier: MIT
#pragma once

// The five records that the tests of a box's long work start from, the same
// records sorted, and what the box says of a change refused while it works.

#include <QStringList>

inline const QStringList sampleEntries = {"Barns", "Arnold", "Zorro", "Smith", "Coffee"};
inline const QStringList sampleValues = {"22000", "15000", "25000", "34000", "48000"};
inline const QStringList sortedEntries = {"Arnold", "Barns", "Coffee", "Smith", "Zorro"};
inline const QStringList sortedValues = {"15000", "22000", "48000", "34000", "25000"};
inline const char* const heldError =
    "The records cannot change while they are loaded, sorted or saved";
