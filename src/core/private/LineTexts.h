// SPDX-License-Identifier: MIT
#pragma once

// Private to the class library: not part of the installed API; may change
// without notice.

#include <qvcombobox/SysUtils.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace qv {

// The text of line `index` of what a sort orders: a view of the line itself,
// or of `scratch` after writing the line there (a record's entry and value,
// joined). Called from several threads at once, each with its own scratch.
using LineTextOf = std::function<std::string_view(size_t index, String& scratch)>;

} // namespace qv
