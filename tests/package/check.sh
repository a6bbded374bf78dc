#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as others get it: installed into a temporary prefix (static, and
# shared), as a Debian package, and as a subproject. Each time the example
# program is built against it and run offscreen, and the installed Qt Designer
# plugin is loaded as Designer loads it.
# Usage: tests/package/check.sh ROOT BUILD-DIR (a configured and built tree,
# with the tests)
set -euo pipefail
QV_ROOT="$1"; BUILD="$2"
source "$QV_ROOT/tools/setup.sh"
source "$QV_ROOT/tests/support/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
# What runs from a prefix install finds its libraries by itself; a search path
# of the caller's must not do it for them. Only the scratch dpkg root below
# gives one, where it must.
unset LD_LIBRARY_PATH
# The major version: the SONAMEs' number and the runtime package's; and the
# minor one, which only adds to the major version's interface.
export QV_MAJOR QV_MINOR
QV_MAJOR=$(sed -n 's/^project(QVComboBox VERSION \([0-9]*\)\..*/\1/p' "$QV_ROOT/CMakeLists.txt")
QV_MINOR=$(sed -n 's/^project(QVComboBox VERSION [0-9]*\.\([0-9]*\)\..*/\1/p' "$QV_ROOT/CMakeLists.txt")

# example_runs BUILD-DIR [LIBRARY-DIR]: runs the examples in a fresh folder and
# checks what they did; with the libraries of a scratch root, where the loader
# would not look, when given.
example_runs() (
    local run="$scratch/run-$RANDOM"
    mkdir "$run"
    [ -z "${2:-}" ] || export LD_LIBRARY_PATH="$2"
    (cd "$run" && "$1/example" --no-window >out) &&
        [ "$(cat "$run/out")" = "48000 is 48000; first entry Coffee" ] &&
        [ "$(cat "$run/lists.dat")" = $'Coffee;48000\r\nZorro;25000\r' ] &&
        [ "$(cd "$run" && "$1/hosted_example" --no-window)" = "Coffee earns 48000" ] &&
        [ "$(cd "$run" && "$1/form_example" --no-window)" = "Coffee earns 48000" ] &&
        [ "$(cd "$run" && "$1/qtface_example" --no-window)" = "$(printf '%s\n' \
            "Barns earns 22000" "Japan is JP; first Chile" "loaded: 2 records, Smith earns 34000")" ]
)

# plugin_loads PLUGIN [LIBRARY-DIR]: the plugin test of the build tree, run on
# that copy of the Designer plugin.
plugin_loads() (
    [ -z "${2:-}" ] || export LD_LIBRARY_PATH="$2"
    QV_DESIGNER_PLUGIN="$1" "$BUILD/tests/designer_tests" >"$scratch/plugin.log" 2>&1 ||
        { cat "$scratch/plugin.log"; exit 1; }
)

# pkg_config_builds NAME PKG-CONFIG-DIR [PKG-CONFIG OPTION...]: the example and a
# program that names the component only in a form description, each compiled
# with nothing but what pkg-config gives for qv-combobox (linked --as-needed,
# as many distributions link).
pkg_config_builds() {
    local dir="$scratch/pkg-config-$1" pcdir="$2"; shift 2
    mkdir -p "$dir"
    local flags
    flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config "$@" --cflags --libs qv-combobox) || return 1
    echo "$flags" >"$dir/flags"
    g++ -std=c++20 -Wl,--as-needed -o "$dir/example" "$QV_ROOT/examples/main.cpp" $flags &&
        g++ -std=c++20 -Wl,--as-needed -o "$dir/link_only" \
            "$QV_ROOT/tests/components/LinkOnlyProgram.cpp" $flags
}
# pkg_config_runs NAME [LIBRARY-DIR]: both programs run and do their work.
pkg_config_runs() (
    local dir="$scratch/pkg-config-$1" run="$scratch/run-$RANDOM"
    mkdir "$run"
    [ -z "${2:-}" ] || export LD_LIBRARY_PATH="$2"
    (cd "$run" && "$dir/example" --no-window >out) &&
        [ "$(cat "$run/out")" = "48000 is 48000; first entry Coffee" ] && "$dir/link_only"
)

# widgets_only_runs NAME PREFIX: a C++17 Qt program that asks for the widgets
# component and links QV::widgets alone, with no find_package(Qt6) of its own
# (tests/package/widgets_only), built against the installation in PREFIX and
# run with no LD_LIBRARY_PATH.
widgets_only_runs() {
    local dir="$scratch/widgets-only-$1"
    { cmake -S "$QV_ROOT/tests/package/widgets_only" -B "$dir" -DCMAKE_PREFIX_PATH="$2" &&
        cmake --build "$dir"; } >"$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
    [ "$(cd "$scratch" && "$dir/widgets_only")" = "first entry Coffee; 48000" ]
}

# build_example NAME CMAKE-OPTION...: the examples project against an installation.
build_example() {
    local dir="$scratch/example-$1"; shift
    cmake -S "$QV_ROOT/examples" -B "$dir" "$@" >"$dir.log" 2>&1 &&
        cmake --build "$dir" >>"$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
}

echo "-- installed into a temporary prefix (static libraries)"
prefix="$scratch/prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
include="$prefix/include/qvcombobox"
check "the public headers are installed" test -f "$include/QVComboBox.h" -a -f "$include/TApplication.h" \
    -a -f "$include/TStringList.h" -a -f "$include/NativeWidget.h"
check "no installed header includes a Qt header but the Qt face's" bash -c \
    '[ "$(grep -l "#include <Q" "$0"/*.h)" = "$0/ValueComboBox.h" ]' "$include"
check "no private header is installed" bash -c \
    'for h in "$1"/src/*/private/*.h; do [ ! -e "$0/$(basename "$h")" ] || exit 1; done' "$include" "$QV_ROOT"
check "every installed header compiles on its own" bash -c \
    'for h in "$0"/*.h; do echo "#include <qvcombobox/$(basename "$h")>" |
        g++ -std=c++20 -fsyntax-only -fPIC -I"$0/.." $(pkg-config --cflags Qt6Widgets) -x c++ - || exit 1; done' "$include"
check "the Qt face's and the core's installed headers compile as C++17" bash -c \
    'for h in "$1"/src/widgets/include/qvcombobox/*.h "$1"/src/core/include/qvcombobox/*.h; do
         echo "#include <qvcombobox/$(basename "$h")>" |
         g++ -std=c++17 -fsyntax-only -fPIC -I"$0/.." $(pkg-config --cflags Qt6Widgets) -x c++ - || exit 1
     done' "$include" "$QV_ROOT"
check "the CMake package puts the folder above qvcombobox/ on the include path" \
    grep -q 'INTERFACE_INCLUDE_DIRECTORIES "${_IMPORT_PREFIX}/include"' "$prefix/lib/cmake/QVComboBox/QVComboBoxTargets.cmake"
# own_header: a program's own Exception.h, found after the library's include
# path, is still the one it gets.
own_header() {
    local own="$scratch/own-include"
    mkdir -p "$own" && echo '#define PROGRAMS_OWN_EXCEPTION_H 1' >"$own/Exception.h"
    printf '#include <qvcombobox/QVComboBox.h>\n#include "Exception.h"\n#ifndef PROGRAMS_OWN_EXCEPTION_H\n#error shadowed\n#endif\n' |
        g++ -std=c++20 -fsyntax-only -I"$prefix/include" -I"$own" -x c++ -
}
check "a program's own Exception.h is not shadowed by the library's" own_header
check "the CMake package and its version file are installed" \
    test -f "$prefix/lib/cmake/QVComboBox/QVComboBoxConfig.cmake" -a -f "$prefix/lib/cmake/QVComboBox/QVComboBoxConfigVersion.cmake"
check "find_package finds it and the example builds" build_example static -DCMAKE_PREFIX_PATH="$prefix"
plugin=$(ls "$prefix"/lib/*/qt6/plugins/designer/libqvcomboboxplugin.so 2>/dev/null || true)
check "the Designer plugin is installed into Qt's designer plugin folder" test -f "$plugin"
check "the installed Designer plugin loads as Designer loads it" plugin_loads "$plugin"
check "the example runs" example_runs "$scratch/example-static"
check "each library has its pkg-config file, which puts the folder above qvcombobox/ on the include path" bash -c \
    'for library in "$1"/lib/libqv_*.a; do
         pc=$(basename "$library" .a | sed "s/^libqv_/qv-/; s/_code$//; s/_/-/g")
         flags=" $(PKG_CONFIG_PATH="$0" pkg-config --cflags-only-I "$pc") "
         [[ "$flags" == *" -I$1/include "* && "$flags" != *qvcombobox* ]] || exit 1
     done' "$prefix/lib/pkgconfig" "$prefix"
# Static archives: pkg-config --static adds what they link (Qt, ICU), and the
# component's archive is linked whole.
check "pkg-config --static builds programs against the static archives" \
    pkg_config_builds static "$prefix/lib/pkgconfig" --static
check "they run, and the component named only in a description is found" pkg_config_runs static
# wants VERSION: whether find_package(QVComboBox VERSION) takes the installation.
wants() {
    cmake -S "$QV_ROOT/tests/package/want" -B "$scratch/want-$1" -DCMAKE_PREFIX_PATH="$prefix" \
        -DQV_WANT="$1" >/dev/null 2>&1
}
refuses() { ! wants "$@"; }
check "its own major version is taken" wants "${QV_MAJOR}.0"
check "its own minor version is taken" wants "${QV_MAJOR}.${QV_MINOR}"
check "a newer minor version is refused" refuses "${QV_MAJOR}.$((QV_MINOR + 1))"
check "a newer major version is refused" refuses "$((QV_MAJOR + 1)).0"
check "an older major version is refused" refuses "$((QV_MAJOR - 1)).0"
# wants_components LIST: whether find_package(QVComboBox COMPONENTS LIST) takes it.
wants_components() {
    cmake -S "$QV_ROOT/tests/package/want" -B "$scratch/want-components" -DCMAKE_PREFIX_PATH="$prefix" \
        -DQV_WANT="${QV_MAJOR}.0" -DQV_COMPONENTS="$1" >"$scratch/want-components.log" 2>&1
}
# unknown_component_refused: refused, with a reason that names the unknown one
# and those there are.
unknown_component_refused() {
    ! wants_components "widgets;gadgets" && tr -s ' \n' ' ' <"$scratch/want-components.log" |
        grep -q 'unknown component "gadgets"; the components are core, ui, widgets, combobox'
}
check "COMPONENTS core ui widgets combobox are found, each with its _FOUND" wants_components "core;ui;widgets;combobox"
check "an unknown component is refused, and the reason names it" unknown_component_refused
check "a C++17 Qt program links QV::widgets alone, with no Qt of its own, and runs" \
    widgets_only_runs static "$prefix"

echo "-- installed into a temporary prefix (shared libraries)"
# Configured as a build is by default (for /usr/local), and installed elsewhere
# with --prefix, as a developer does. Nothing here sets LD_LIBRARY_PATH.
shared="$scratch/shared-build"
sprefix="$scratch/shared-prefix"
qv_build "$shared" -DBUILD_SHARED_LIBS=ON -DQV_BUILD_TESTS=OFF -- >/dev/null
cmake --install "$shared" --prefix "$sprefix" >/dev/null
splugin=$(ls "$sprefix"/lib/*/qt6/plugins/designer/libqvcomboboxplugin.so 2>/dev/null || true)
check "the libraries, qvdemo and the Designer plugin name the library folder in a RUNPATH of their own" \
    bash -c 'for f in "$0"/lib/libqv_*.so.${QV_MAJOR} "$0/bin/qvdemo" "$1"; do
                 readelf -d "$f" | grep -q "(RUNPATH).*\[\$ORIGIN" || { echo "no RUNPATH: $f"; exit 1; }
             done' "$sprefix" "$splugin"
check "find_package finds it and the example builds" build_example shared -DCMAKE_PREFIX_PATH="$sprefix"
check "the example runs" example_runs "$scratch/example-shared"
check "a C++17 Qt program links QV::widgets alone, with no Qt of its own, and runs" \
    widgets_only_runs shared "$sprefix"
check "the installed Designer plugin loads as Designer loads it" plugin_loads "$splugin"
check "the installed qvdemo runs" bash -c '"$0" --version | grep -q "^qvdemo "' "$sprefix/bin/qvdemo"

echo "-- as Debian packages (shared libraries)"
package="$scratch/package-build"
qv_build "$package" -DBUILD_SHARED_LIBS=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_DOCS=ON -DCMAKE_INSTALL_PREFIX=/usr -- >/dev/null
(cd "$package" && cpack -G DEB >cpack.log 2>&1) || { cat "$package/cpack.log"; exit 1; }
libdir=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
runtime=$(ls "$package"/libqv-combobox-code${QV_MAJOR}_*.deb)
dev=$(ls "$package"/libqv-combobox-dev_*.deb)
program=$(ls "$package"/qvdemo_*.deb)
designer=$(ls "$package"/qv-combobox-designer-plugin_*.deb)
check "cpack makes the four packages: libraries, development files, program, Designer plugin" \
    test "$(ls "$package"/*.deb | wc -l)" = 4
# holds DEB PATH...: the package holds each path.
holds() {
    local deb="$1"; shift
    local contents
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
    for path in "$@"; do grep -qx -- "$path" <<<"$contents" || { echo "missing $path"; return 1; }; done
}
check "the library package holds the libraries" \
    holds "$runtime" "/usr/lib/$libdir/libqv_core.so.${QV_MAJOR}" "/usr/lib/$libdir/libqv_ui.so.${QV_MAJOR}" \
    "/usr/lib/$libdir/libqv_widgets.so.${QV_MAJOR}" \
    "/usr/lib/$libdir/libqv_combobox_code.so.${QV_MAJOR}" /usr/share/doc/libqv-combobox-code${QV_MAJOR}/copyright \
    /usr/share/doc/libqv-combobox-code${QV_MAJOR}/changelog.gz
check "the library package holds no .so link" bash -c '! dpkg-deb -c "$0" | grep -q "\.so$"' "$runtime"
check "the development package holds the headers, the .so links, the CMake package and the pkg-config files" \
    holds "$dev" /usr/include/qvcombobox/QVComboBox.h /usr/include/qvcombobox/ValueComboBox.h \
    "/usr/lib/$libdir/libqv_core.so" "/usr/lib/$libdir/libqv_ui.so" "/usr/lib/$libdir/libqv_widgets.so" \
    "/usr/lib/$libdir/libqv_combobox_code.so" \
    "/usr/lib/$libdir/cmake/QVComboBox/QVComboBoxConfig.cmake" \
    "/usr/lib/$libdir/cmake/QVComboBox/QVComboBoxTargets.cmake" /usr/share/doc/libqv-combobox-dev/copyright \
    "/usr/lib/$libdir/pkgconfig/qv-core.pc" "/usr/lib/$libdir/pkgconfig/qv-ui.pc" \
    "/usr/lib/$libdir/pkgconfig/qv-combobox.pc"
check "the program package holds qvdemo, its desktop entry, icons, manual page and metainfo" \
    holds "$program" /usr/bin/qvdemo /usr/share/applications/qvdemo.desktop \
    /usr/share/icons/hicolor/scalable/apps/qvdemo.svg /usr/share/icons/hicolor/32x32/apps/qvdemo.png \
    /usr/share/icons/hicolor/48x48/apps/qvdemo.png /usr/share/man/man1/qvdemo.1.gz \
    /usr/share/metainfo/org.qvcombobox.qvdemo.metainfo.xml /usr/share/doc/qvdemo/copyright \
    /usr/share/doc/qvdemo/changelog.gz
check "the Designer plugin package holds the plugin, in Qt's designer plugin folder" \
    holds "$designer" "/usr/lib/$libdir/qt6/plugins/designer/libqvcomboboxplugin.so" \
    /usr/share/doc/qv-combobox-designer-plugin/copyright /usr/share/doc/qv-combobox-designer-plugin/changelog.gz
check "the program, the development files and the plugin need this version of the libraries" bash -c \
    'for deb in "$@"; do dpkg-deb -f "$deb" Depends | grep -q "libqv-combobox-code${QV_MAJOR} (= " || exit 1; done' \
    _ "$program" "$dev" "$designer"
check "the Designer plugin package depends on the Qt libraries it uses" bash -c \
    'dpkg-deb -f "$0" Depends | grep -q libqt6gui6' "$designer"
check "ldconfig runs by a trigger; no package has a maintainer script" bash -c \
    'dpkg-deb --ctrl-tarfile "$0" | tar -xO ./triggers | grep -qx "activate-noawait ldconfig" &&
     dpkg-deb --ctrl-tarfile "$0" | tar -xO ./shlibs | grep -q "^libqv_ui ${QV_MAJOR} libqv-combobox-code${QV_MAJOR}" &&
     for deb in "$@"; do ! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq "(pre|post)(inst|rm)$" || exit 1; done' \
    "$runtime" "$runtime" "$dev" "$program" "$designer"
# lintian, as a distribution runs it. Errors and warnings fail; each information
# left is named here with the reason it stays.
lintian_clean() {
    local out
    out=$(lintian -I -E --pedantic "$@" 2>&1 | grep -v "running with root privileges") || true
    local allowed=(
        # The compiler's identification note: Debian's dh_strip removes it,
        # CPack's strip keeps it. It costs a few bytes.
        "binary-has-unneeded-section .comment"
        # The core library calls no libc function that has a fortified form;
        # it is built with -D_FORTIFY_SOURCE=2 like the others.
        "hardening-no-fortify-functions [usr/lib/$libdir/libqv_core.so"
        # C++ symbols files (dpkg-gensymbols) are kept per architecture by
        # distributions; the shlibs file states the dependency.
        "no-symbols-control-file"
        # "Set element" as the compiler stores it, in two immediate parts.
        "spelling-error-in-binary ment meant"
    )
    local line bad=0
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        local known=0
        for tag in "${allowed[@]}"; do [[ "$line" == *": $tag"* ]] && known=1; done
        if [[ "$line" =~ ^[EW]: ]] || [ "$known" = 0 ]; then echo "lintian: $line"; bad=1; fi
    done <<<"$out"
    return "$bad"
}
check "lintian finds no error or warning, and only the informations named here" \
    lintian_clean "$runtime" "$dev" "$program" "$designer"
check "the program is built hardened: PIE, full RELRO bound at start, stack protector" bash -c \
    'readelf -hW "$0" | grep -q "DYN (Position-Independent Executable" &&
     readelf -lW "$0" | grep -q GNU_RELRO && readelf -dW "$0" | grep -q "FLAGS.*BIND_NOW" &&
     readelf -sW --dyn-syms "$1" | grep -q __stack_chk_fail' \
    "$package/src/app/qvdemo" "$package/src/ui/libqv_ui.so"
check "the libraries carry a versioned SONAME" bash -c \
    'readelf -d "$0"/src/core/libqv_core.so | grep -q "SONAME.*\[libqv_core.so.${QV_MAJOR}\]"' "$package"
# exports LIBRARY PATTERN: whether the shared library exports a symbol whose
# name, demangled, matches.
exports() { nm -D --defined-only -C "$package/src/$1" | grep -qE "$2"; }
check "the libraries export their API and hide their internals" bash -c \
    "$(declare -f exports); package=$package;
     exports core/libqv_core.so 'qv::TStringList::Add' && exports ui/libqv_ui.so 'qv::TForm::Show' &&
     exports widgets/libqv_widgets.so 'qv::ValueComboBox::loadFromFile' &&
     ! exports core/libqv_core.so 'qv::ParseLists|qv::FileWriter' &&
     ! exports ui/libqv_ui.so 'qv::StringListModel|qv::FormBuilder|qv::ToQString'"
check "the binary interface is the one stored in abi/, or adds to it (abidiff)" \
    "$QV_ROOT/tools/abi" check "$package"
check "the core library needs no Qt" bash -c \
    '! readelf -d "$0"/src/core/libqv_core.so | grep -q "NEEDED.*libQt"' "$package"
check "the library package depends on the Qt libraries it links" bash -c \
    'dpkg-deb -f "$0" Depends | grep -q libqt6widgets6' "$runtime"
# A scratch root, where dpkg installs what a system would hold under /usr. Its
# libraries carry no RUNPATH, as /usr/lib's must not, and the loader searches
# the system's /usr/lib, not the root's: what runs from the root below is given
# LD_LIBRARY_PATH=<root>/usr/lib/<triplet> for that reason alone.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root's own package list is empty, so its dependencies, installed
# on this machine, are not checked there.
check "the packages install with dpkg -i" bash -c \
    'dpkg --force-not-root --force-depends --force-script-chrootless --root="$0" -i "${@:1}" >/dev/null 2>&1' \
    "$root" "$runtime" "$dev" "$program" "$designer"
check "the packaged libraries, program and plugin carry no RUNPATH" bash -c \
    '! readelf -d "$@" | grep -Eq "\((RPATH|RUNPATH)\)"' _ "$root/usr/lib/$libdir"/libqv_*.so.${QV_MAJOR} \
    "$root/usr/bin/qvdemo" "$root/usr/lib/$libdir/qt6/plugins/designer/libqvcomboboxplugin.so"
check "the installed desktop entry is valid" desktop-file-validate "$root/usr/share/applications/qvdemo.desktop"
check "the installed AppStream metainfo is valid" \
    appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.qvcombobox.qvdemo.metainfo.xml"
check "the installed manual page renders, with its files and exit status" bash -c \
    'out=$(MANWIDTH=80 man -l "$0" 2>&1) && grep -q "test2.dat" <<<"$out" && grep -q "EXIT STATUS" <<<"$out"' \
    "$root/usr/share/man/man1/qvdemo.1.gz"
check "each package says its licence" bash -c \
    'for p in libqv-combobox-code${QV_MAJOR} libqv-combobox-dev qvdemo qv-combobox-designer-plugin; do grep -q "^License: MIT" "$0/usr/share/doc/$p/copyright" || exit 1; done' "$root"
check "the icons are 32x32 and 48x48" bash -c \
    '[ "$(identify -format "%wx%h" "$0/32x32/apps/qvdemo.png")" = 32x32 ] && [ "$(identify -format "%wx%h" "$0/48x48/apps/qvdemo.png")" = 48x48 ]' \
    "$root/usr/share/icons/hicolor"
check "the installed qvdemo runs" bash -c \
    'LD_LIBRARY_PATH="$0" "$1" --version | grep -q "^qvdemo "' "$root/usr/lib/$libdir" "$root/usr/bin/qvdemo"
check "find_package finds the package and the example builds" build_example deb -DCMAKE_PREFIX_PATH="$root/usr"
check "the example runs against the shared libraries" \
    example_runs "$scratch/example-deb" "$root/usr/lib/$libdir"
check "the pkg-config files are in the architecture's folder and name /usr" bash -c \
    'for pc in "$0"/qv-*.pc; do
         grep -qx "prefix=/usr" "$pc" && grep -qx "libdir=\${prefix}/lib/$1" "$pc" || exit 1
     done' "$root/usr/lib/$libdir/pkgconfig" "$libdir"
# The packaged files name /usr; read here from the scratch root instead.
mkdir -p "$scratch/pc-deb"
for pc in "$root/usr/lib/$libdir/pkgconfig"/*.pc; do
    sed "s|^prefix=/usr\$|prefix=$root/usr|" "$pc" >"$scratch/pc-deb/$(basename "$pc")"
done
check "pkg-config builds programs against the shared libraries" pkg_config_builds deb "$scratch/pc-deb"
check "they run; the component's library stays needed under --as-needed" bash -c \
    "$(declare -f pkg_config_runs); scratch=$scratch; pkg_config_runs deb \"\$0\" &&
     readelf -d \"\$1\" | grep -q \"NEEDED.*libqv_combobox_code.so.${QV_MAJOR}\"" \
    "$root/usr/lib/$libdir" "$scratch/pkg-config-deb/link_only"
check "the libraries and their development files are Multi-Arch: same" bash -c \
    '[ "$(dpkg-deb -f "$0" Multi-Arch)" = same ] && [ "$(dpkg-deb -f "$1" Multi-Arch)" = same ]' "$runtime" "$dev"
check "the development package holds the reference: HTML, registered with doc-base, and a Qt help file" \
    holds "$dev" /usr/share/doc/libqv-combobox-dev/html/index.html /usr/share/doc-base/libqv-combobox-dev \
    /usr/share/doc/libqv-combobox-dev/qvcombobox.qch
check "the packaged Designer plugin loads as Designer loads it" \
    plugin_loads "$root/usr/lib/$libdir/qt6/plugins/designer/libqvcomboboxplugin.so" "$root/usr/lib/$libdir"
# Linked with --as-needed, as many distributions link: the component's library
# stays needed, and nothing that the program never uses is added.
check "a program linked --as-needed keeps the component and gains no unused library" bash -c '
    build_dir="$1/example-asneeded"
    cmake -S "$2/examples" -B "$build_dir" -DCMAKE_PREFIX_PATH="$3/usr" \
        -DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed >/dev/null 2>&1 &&
        cmake --build "$build_dir" >/dev/null 2>&1 &&
        needed=$(readelf -d "$build_dir/example" | grep NEEDED) &&
        grep -q "libqv_combobox_code.so.${QV_MAJOR}" <<<"$needed" &&
        ! grep -qE "libGLX|libOpenGL|libEGL" <<<"$needed"' _ "$scratch" "$QV_ROOT" "$root"

check "removing the packages leaves no record, no file and nothing to purge" bash -c '
    dpkg --force-not-root --force-depends --force-script-chrootless --root="$0" \
        -r qv-combobox-designer-plugin qvdemo libqv-combobox-dev libqv-combobox-code${QV_MAJOR} >/dev/null 2>&1 &&
    ! dpkg --root="$0" -l 2>/dev/null | grep -E "^[a-z]{2} +(qvdemo|libqv-combobox|qv-combobox)" &&
    ! ls "$0/var/lib/dpkg/info" | grep -E "^(qvdemo|libqv-combobox|qv-combobox)" &&
    [ -z "$(find "$0/usr" -type f 2>/dev/null)" ]' "$root"

echo "-- as a subproject (add_subdirectory)"
host="$scratch/host"
cmake -S "$QV_ROOT/tests/subproject" -B "$host" >"$host.log" 2>&1 || cat "$host.log"
check "a subproject builds no program, tests or benchmarks" bash -c \
    '! cmake --build "$0" --target help | grep -Eq "qvdemo|_tests|qv_bench|gtest"' "$host"
check "a subproject asks for no test framework" bash -c '! grep -q "^GTest_DIR" "$0/CMakeCache.txt"' "$host"
check "a subproject does not turn warnings into errors" bash -c \
    '! grep -rq -- "-Werror" "$0/qvcombobox/src/core/CMakeFiles/qv_core.dir/flags.make"' "$host"
check "the example builds in the host project" bash -c 'cmake --build "$0" -j"$(nproc)" >/dev/null' "$host"
check "the example runs" example_runs "$host"

checks_result
