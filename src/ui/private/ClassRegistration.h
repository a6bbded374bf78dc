// SPDX-License-Identifier: MIT
// Private to ui, never installed: how each class that a form description may
// name registers itself from its own .cpp.
#pragma once

#include <qvcombobox/ClassRegistry.h>

namespace qv {

// Registers T, its name and the properties it adds, with `registry`: each class
// defines its own specialization in its .cpp. The build calls every one, from
// the list of classes in CMakeLists.txt (ClassRegistrations.cpp.in), so none
// is left out of a program that names it only in a description.
template <class T> void RegisterClass(ClassRegistry& registry);

} // namespace qv
