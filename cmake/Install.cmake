# SPDX-License-Identifier: MIT
# Installs the libraries, their public headers and the CMake package that
# find_package(QVComboBox CONFIG) reads, and describes the Debian package.

install(TARGETS qv_core qv_ui qv_combobox_code qv_combobox EXPORT QVComboBoxTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${QV_INSTALL_INCLUDEDIR}
  INCLUDES DESTINATION ${QV_INSTALL_INCLUDEDIR})
install(EXPORT QVComboBoxTargets NAMESPACE QV:: DESTINATION ${QV_INSTALL_CMAKEDIR})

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
  DESTINATION ${QV_INSTALL_CMAKEDIR})

# The licence, in the machine-readable form Debian reads.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qvcombobox)

# cpack -G DEB: one package with the program, its desktop entry and icons, the
# libraries, the headers and the CMake package.
set(CPACK_PACKAGE_NAME qvcombobox)
set(CPACK_PACKAGE_VENDOR "QV ComboBox developers")
set(CPACK_PACKAGE_CONTACT "QV ComboBox developers <qvcombobox@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "TQVComboBox is a drop-down combo box whose entries each carry a value string, with its lists file. The package holds the C++ libraries, their headers and CMake package, and the demonstration program qvdemo.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
