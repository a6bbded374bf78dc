# SPDX-License-Identifier: MIT
# qv_pkg_config(TARGET NAME DESCRIPTION [KEEP] [REQUIRES pc...]
#               [REQUIRES_PRIVATE pc...] [LIBS_PRIVATE flag...])
# installs NAME.pc for the library TARGET into <libdir>/pkgconfig (Development):
# Cflags name the folder above qvcombobox/, Libs the library. REQUIRES are the
# packages that its installed headers need, REQUIRES_PRIVATE and LIBS_PRIVATE
# what only a link against static archives needs (pkg-config --static). KEEP
# marks a library whose code a program must keep although it calls none of it
# (the component registers its class from a static initializer): built
# shared it stays needed under --as-needed, built static its archive is
# linked whole. The file is written at install time, so it names the prefix
# the libraries are installed into (cmake --install --prefix, cpack).
function(qv_pkg_config target name description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "KEEP" "" "REQUIRES;REQUIRES_PRIVATE;LIBS_PRIVATE")
  set(QV_PC_NAME ${name})
  set(QV_PC_DESCRIPTION "${description}")
  list(TRANSFORM arg_REQUIRES REPLACE "^(qv-.*)$" "\\1 = ${PROJECT_VERSION}")
  list(JOIN arg_REQUIRES ", " QV_PC_REQUIRES)
  list(JOIN arg_REQUIRES_PRIVATE ", " QV_PC_REQUIRES_PRIVATE)
  list(JOIN arg_LIBS_PRIVATE " " QV_PC_LIBS_PRIVATE)
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  if(NOT arg_KEEP)
    set(QV_PC_LIBS "-l${output}")
  elseif(BUILD_SHARED_LIBS)
    set(QV_PC_LIBS "-Wl,--push-state,--no-as-needed -l${output} -Wl,--pop-state")
  else()
    set(QV_PC_LIBS "-Wl,--whole-archive -l${output} -Wl,--no-whole-archive")
  endif()
  set(QV_PC_INSTALL_PREFIX "@CMAKE_INSTALL_PREFIX@") # filled in at install time
  set(template ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/qv.pc.in ${template} @ONLY)
  install(CODE "
    configure_file(\"${template}\" \"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
    COMPONENT Development)
endfunction()
