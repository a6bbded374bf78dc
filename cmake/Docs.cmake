# SPDX-License-Identifier: MIT
# The docs target: Doxygen's reference of every installed header of every
# library (each library's HEADERS file set), as HTML and, where Qt's help
# generator is installed, as a Qt help file for Qt Creator (qvcombobox.qch).
# Any Doxygen warning, an undocumented public member among them, fails it.
# Read after every library is defined. With QV_BUILD_DOCS the reference is
# part of every build and installed with the development files.
if(QV_BUILD_DOCS)
  find_package(Doxygen REQUIRED)
else()
  find_package(Doxygen QUIET)
  if(NOT DOXYGEN_FOUND)
    return()
  endif()
endif()
find_program(QV_QHELPGENERATOR qhelpgenerator
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec /usr/lib/qt6/bin)

get_property(QV_DOCS_LIBRARIES GLOBAL PROPERTY QV_LIBRARIES)
set(QV_DOCS_HEADERS "")
set(QV_DOCS_BASES "")
foreach(library IN LISTS QV_DOCS_LIBRARIES)
  get_target_property(headers ${library} HEADER_SET)
  get_target_property(bases ${library} HEADER_DIRS)
  list(APPEND QV_DOCS_HEADERS ${headers})
  list(APPEND QV_DOCS_BASES ${bases})
endforeach()
set(QV_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(QV_DOCS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/api.md)
list(JOIN QV_DOCS_HEADERS "\" \"" QV_DOCS_INPUT)
set(QV_DOCS_INPUT "\"${QV_DOCS_MAINPAGE}\" \"${QV_DOCS_INPUT}\"")
list(JOIN QV_DOCS_BASES "\" \"" QV_DOCS_STRIP)
set(QV_DOCS_STRIP "\"${QV_DOCS_STRIP}\"")
# Qt's own tag files, where Qt's documentation is installed with them, link
# every Qt class the reference names (QComboBox, QAbstractItemModel, ...) to
# Qt's pages; the pages name Qt's documentation by its address besides.
set(QV_DOCS_TAGFILES "")
foreach(module qtcore qtgui qtwidgets)
  find_file(QV_QT_TAGS_${module} ${module}.tags
    PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_DOCS}/${module} /usr/share/qt6/doc/${module}
    NO_DEFAULT_PATH)
  if(QV_QT_TAGS_${module})
    string(APPEND QV_DOCS_TAGFILES " \"${QV_QT_TAGS_${module}}=https://doc.qt.io/qt-6/\"")
  endif()
endforeach()
if(QV_QHELPGENERATOR)
  set(QV_DOCS_QCH YES)
else()
  set(QV_DOCS_QCH NO)
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${QV_DOCS_DIR}/Doxyfile @ONLY)

# A fresh output each time, so that nothing of a header gone is left in it; the
# stamp is written only when Doxygen succeeds, so a failed run is run again.
add_custom_command(OUTPUT ${QV_DOCS_DIR}/docs.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QV_DOCS_DIR}/html ${QV_DOCS_DIR}/qvcombobox.qch ${QV_DOCS_DIR}/docs.stamp
  COMMAND Doxygen::doxygen ${QV_DOCS_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -E touch ${QV_DOCS_DIR}/docs.stamp
  DEPENDS ${QV_DOCS_HEADERS} ${QV_DOCS_MAINPAGE} ${QV_DOCS_DIR}/Doxyfile
  WORKING_DIRECTORY ${QV_DOCS_DIR}
  COMMENT "Doxygen: the reference of the installed headers"
  VERBATIM)
if(QV_BUILD_DOCS)
  add_custom_target(docs ALL DEPENDS ${QV_DOCS_DIR}/docs.stamp)
  if(QV_INSTALL)
    install(DIRECTORY ${QV_DOCS_DIR}/html
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QV_PACKAGE_Development} COMPONENT Development)
    if(QV_QHELPGENERATOR)
      install(FILES ${QV_DOCS_DIR}/qvcombobox.qch
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QV_PACKAGE_Development} COMPONENT Development)
    endif()
    # Its registration with Debian's doc-base, for a system's own install (the
    # package's): it names the files by their full paths.
    configure_file(${PROJECT_SOURCE_DIR}/docs/doc-base.in ${QV_DOCS_DIR}/doc-base @ONLY)
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      install(FILES ${QV_DOCS_DIR}/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME ${QV_PACKAGE_Development} COMPONENT Development)
    endif()
  endif()
else()
  add_custom_target(docs DEPENDS ${QV_DOCS_DIR}/docs.stamp)
endif()
