#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every symbol a library defines for others is in namespace qv, apart from what
# the compiler makes for the standard library's, Qt's and ICU's templates and
# inline functions (Qt's global operators on its own types included, its QDebug
# stream operators for its containers too, ICU's owners of its C objects) and,
# under the
# sanitizers, the type descriptors of function types and clang's helpers, and,
# in a shared library, the bounds of its data that the linker defines.
# Prints each other one (demangled, as nm -C shows it) and fails.
# Usage: library_namespace.sh LIBRARY...
set -euo pipefail
ours='^_Z(Th[n0-9]+_|Tv[n0-9_]+_|T[VISCT]|GV|TH|TW)?Z?N?K?2qv'
foreign='^_ZT[IS]F|^_Z(eq|ne|lt|gt|le|ge|pl|mi)R?K?[0-9]+Q|^_ZlsI.*6QDebug|^__clang_call_terminate$|^_Z(Th[n0-9]+_|Tv[n0-9_]+_|T[VISCT]|GV|TH|TW)?Z?N?K?(S[tabiods]|9__gnu_cxx|10__cxxabiv1|[0-9]+[Qq])|^_Z(T[VISCT])?N?K?6icu_[0-9]+|^DW\.ref\.|^qt_|^(__bss_start|_edata|_end)$'
strays=$(nm --defined-only -g "$@" | awk 'NF == 3 && $2 != "u" { print $3 }' |
    grep -Ev "$ours" | grep -Ev "$foreign" | sort -u || true)
if [ -n "$strays" ]; then
    echo "Symbols outside namespace qv:"
    echo "$strays" | c++filt
    exit 1
fi
echo "All symbols of $# libraries are in namespace qv"
