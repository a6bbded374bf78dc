# SPDX-License-Identifier: MIT
# Installs the libraries, their public headers and the CMake package that
# find_package(QVComboBox CONFIG) reads, and describes the Debian package.

# Three parts, as a distribution splits them: the shared libraries (Runtime),
# what a program is built with (Development: headers, the .so links, static
# archives, the CMake package) and the demonstration program (Program); and
# the Qt Designer plugin (Designer, installed by src/designer), for those who
# draw forms.
install(TARGETS qv_core qv_widgets qv_ui qv_combobox_code qv_combobox EXPORT QVComboBoxTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  FILE_SET HEADERS DESTINATION ${QV_INSTALL_INCLUDEDIR} COMPONENT Development
  INCLUDES DESTINATION ${QV_INSTALL_INCLUDEDIR})
install(EXPORT QVComboBoxTargets NAMESPACE QV:: DESTINATION ${QV_INSTALL_CMAKEDIR}
  COMPONENT Development)

# Installed under a prefix that the loader does not search (cmake --install
# --prefix /opt/qv), the shared libraries, the program and the Designer plugin
# find the libraries in the prefix's library folder with no LD_LIBRARY_PATH:
# their RUNPATH names it, relative to their own folder ($ORIGIN), so it holds
# for whatever prefix the install is given. Where the library folder is one of
# the system's (/usr/lib/<triplet>, as the Debian packages are built), they
# carry none, as Debian wants. The rule is KDE's (ECM's KDECMakeSettings).
if(BUILD_SHARED_LIBS AND NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES
    AND NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  # qv_install_runpath(TARGET DESTINATION): TARGET, installed into DESTINATION
  # (under the prefix, or absolute), finds the libraries.
  function(qv_install_runpath target destination)
    if(IS_ABSOLUTE "${destination}")
      set(runpath "${CMAKE_INSTALL_FULL_LIBDIR}")
    else()
      file(RELATIVE_PATH relative "/${destination}" "/${CMAKE_INSTALL_LIBDIR}")
      string(REGEX REPLACE "/$" "" relative "${relative}")
      set(runpath "$ORIGIN")
      if(relative)
        string(APPEND runpath "/${relative}")
      endif()
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${runpath}")
  endfunction()
  get_property(libraries GLOBAL PROPERTY QV_LIBRARIES)
  foreach(library IN LISTS libraries)
    qv_install_runpath(${library} ${CMAKE_INSTALL_LIBDIR})
  endforeach()
  if(TARGET qvdemo)
    qv_install_runpath(qvdemo ${CMAKE_INSTALL_BINDIR})
  endif()
  if(TARGET qv_designer)
    qv_install_runpath(qv_designer ${QV_INSTALL_DESIGNERDIR})
  endif()
endif()

# pkg-config files, one a library, for builds that do not use CMake.
include(${CMAKE_CURRENT_LIST_DIR}/PkgConfig.cmake)
qv_pkg_config(qv_core qv-core "Strings, string lists, components and files of the QV class library"
  REQUIRES_PRIVATE icu-uc icu-i18n LIBS_PRIVATE -pthread)
qv_pkg_config(qv_widgets qv-widgets "qv::ValueComboBox, the value list combo box as a Qt widget"
  REQUIRES qv-core Qt6Widgets)
qv_pkg_config(qv_ui qv-ui "Controls, forms and the application of the QV class library, over Qt 6 Widgets"
  REQUIRES qv-core REQUIRES_PRIVATE qv-widgets Qt6Widgets)
qv_pkg_config(qv_combobox_code qv-combobox "TQVComboBox, a combo box whose entries each carry a value"
  KEEP REQUIRES qv-ui qv-widgets)

if(BUILD_SHARED_LIBS)
  set(QV_SHARED ON)
else()
  set(QV_SHARED OFF)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QVComboBoxConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QVComboBoxConfig.cmake INSTALL_DESTINATION ${QV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QVComboBoxConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QVComboBoxConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QVComboBoxConfigVersion.cmake ${CMAKE_CURRENT_LIST_DIR}/KeepLinked.cmake
  DESTINATION ${QV_INSTALL_CMAKEDIR} COMPONENT Development)

# The Debian package of each part, and the licence and change log each carries,
# in the machine-readable forms Debian reads.
set(QV_PACKAGE_Runtime libqv-combobox-code${PROJECT_VERSION_MAJOR}) # after its SONAME
set(QV_PACKAGE_Development libqv-combobox-dev)
set(QV_PACKAGE_Program qvdemo)
set(QV_PACKAGE_Designer qv-combobox-designer-plugin)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(qv_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(component Runtime Development Program Designer)
  if((component STREQUAL Program AND NOT QV_BUILD_APP)
     OR (component STREQUAL Designer AND NOT TARGET qv_designer))
    continue()
  endif()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QV_PACKAGE_${component}} COMPONENT ${component})
endforeach()

# cpack -G DEB: one package for each part. The libraries' package gets its
# shlibs file and an ldconfig trigger instead of maintainer scripts.
set(CPACK_PACKAGE_NAME qvcombobox)
set(CPACK_PACKAGE_VENDOR "QV ComboBox developers")
set(CPACK_PACKAGE_CONTACT "QV ComboBox developers <qvcombobox@example.org>")
# Each package's description starts with its own synopsis. CPack puts the
# package summary in front of every description unless the summary is its own
# default, so it is set to that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Development)
if(BUILD_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
endif()
if(QV_BUILD_APP)
  list(APPEND CPACK_COMPONENTS_ALL Program)
endif()
if(TARGET qv_designer)
  list(APPEND CPACK_COMPONENTS_ALL Designer)
endif()
set(QV_DESCRIPTION_COMMON
"TQVComboBox is a drop-down combo box for Qt 6 Widgets programs whose entries
each carry a value string. It sorts its entries together with their values,
case-insensitively by the user's collation, and saves and loads both lists in
a plain lists file, replacing it atomically so that a failed save loses
nothing.")
foreach(component Runtime Development Program Designer)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${QV_PACKAGE_${component}})
endforeach()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "value list combo box for Qt 6 Widgets (libraries)
${QV_DESCRIPTION_COMMON}
.
This package holds the shared libraries: the class library's core and widgets,
and the component.")
if(BUILD_SHARED_LIBS)
  set(QV_DEVELOPMENT_LIBRARIES "the links to the shared libraries")
else()
  set(QV_DEVELOPMENT_LIBRARIES "the static archives")
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "value list combo box for Qt 6 Widgets (development files)
${QV_DESCRIPTION_COMMON}
.
This package holds the headers, ${QV_DEVELOPMENT_LIBRARIES}, the CMake
package that find_package(QVComboBox) reads, the pkg-config files and the
reference documentation (HTML, and a Qt help file for Qt Creator).")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "demonstration of the value list combo box
${QV_DESCRIPTION_COMMON}
.
This package holds qvdemo, a small window that works the component: it adds
sample records, loads, saves and sorts them, and shows the selected value.")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "Qt Designer plugin for the value list combo box
${QV_DESCRIPTION_COMMON}
.
This package holds the plugin that shows qv::ValueComboBox, the component's
Qt face, in Qt Designer's widget box, in a group of its own, so that forms
drawn there can hold it; uic builds such forms with the development files.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES designer-qt6)
# Qt's own texts in the user's language.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${PROJECT_BINARY_DIR}/src/core ${PROJECT_BINARY_DIR}/src/widgets ${PROJECT_BINARY_DIR}/src/ui
  ${PROJECT_BINARY_DIR}/src/components)
set(QV_EXACT_RUNTIME "${QV_PACKAGE_Runtime} (= ${PROJECT_VERSION})")
if(BUILD_SHARED_LIBS)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${QV_EXACT_RUNTIME}, qt6-base-dev, libicu-dev")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "${QV_EXACT_RUNTIME}")
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${QV_EXACT_RUNTIME}")
else()
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev, libicu-dev")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(QV_SHLIBS "")
foreach(library qv_core qv_widgets qv_ui qv_combobox_code)
  string(APPEND QV_SHLIBS
    "lib${library} ${PROJECT_VERSION_MAJOR} ${QV_PACKAGE_Runtime} (>= ${PROJECT_VERSION})\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/shlibs "${QV_SHLIBS}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_BINARY_DIR}/deb/shlibs ${CMAKE_CURRENT_BINARY_DIR}/deb/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack writes postinst and postrm scripts that run ldconfig for every package
# with libraries; the trigger does that job, and a postrm would keep a removed
# package's record until it is purged. They are taken out once built.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DropLdconfigScripts.cmake)
# The libraries and their development files install beside those of other
# architectures (Multi-Arch: same): every file of theirs is in an
# architecture's own folder or the same for all. CPack has no field for it, so
# it is set once the packages are built.
set(CPACK_QV_MULTIARCH_SAME ${QV_PACKAGE_Runtime} ${QV_PACKAGE_Development})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/MultiArch.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
