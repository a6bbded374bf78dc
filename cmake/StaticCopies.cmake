# SPDX-License-Identifier: MIT
# Static copies of the libraries, for this project's tests of their internals
# in a shared build. The shared libraries export their installed API only
# (-fvisibility=hidden), so a test that calls an internal (the file layer, the
# list model) links <target>_static instead: the same sources, flags and
# usage requirements, built static, with every library it links replaced by
# its own static copy. Such a test holds one copy of each library and no
# shared one besides, so every global of the class library (the application,
# the class registry) is one. Every library target of the folders under src/
# gets a copy, so a new library needs nothing here. Read after src/.
get_property(QV_SOURCE_FOLDERS DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
set(QV_COPIED "")
foreach(folder IN LISTS QV_SOURCE_FOLDERS)
  if(NOT folder MATCHES "^${PROJECT_SOURCE_DIR}/src/")
    continue()
  endif()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|INTERFACE)_LIBRARY$")
      list(APPEND QV_COPIED ${target})
    endif()
  endforeach()
endforeach()
set_property(GLOBAL PROPERTY QV_STATIC_COPIES ${QV_COPIED})

# qv_static_names(OUT ITEM...): the link items with each copied library (by
# its name or its QV:: name) replaced by its copy. A library kept linked
# (cmake/KeepLinked.cmake) is linked whole, as a static archive must be.
function(qv_static_names out)
  set(result "")
  foreach(item IN LISTS ARGN)
    string(REGEX REPLACE "\\$<LINK_GROUP:QV_KEEP,([^>]*)>" "$<LINK_LIBRARY:WHOLE_ARCHIVE,\\1>" item "${item}")
    string(REGEX REPLACE "QV::([a-z_]+)" "qv_\\1" item "${item}")
    foreach(name IN LISTS QV_COPIED)
      string(REGEX REPLACE "(^|[:,<])${name}($|[>,])" "\\1${name}_static\\2" item "${item}")
    endforeach()
    list(APPEND result "${item}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

foreach(target IN LISTS QV_COPIED)
  get_target_property(type ${target} TYPE)
  set(copy ${target}_static)
  if(type STREQUAL "INTERFACE_LIBRARY")
    add_library(${copy} INTERFACE)
  else()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/]")
    add_library(${copy} STATIC ${sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES
        AUTOMOC AUTOUIC AUTORCC)
      get_target_property(value ${target} ${property})
      if(NOT value STREQUAL "value-NOTFOUND")
        set_property(TARGET ${copy} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    # What the library links privately, a static archive's users link too.
    get_target_property(value ${target} LINK_LIBRARIES)
    if(value)
      qv_static_names(value ${value})
      set_property(TARGET ${copy} PROPERTY LINK_LIBRARIES "${value}")
      list(TRANSFORM value REPLACE "^(.+)$" "$<LINK_ONLY:\\1>")
      set_property(TARGET ${copy} PROPERTY INTERFACE_LINK_LIBRARIES "${value}")
    endif()
  endif()
  foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
      INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
        qv_static_names(value ${value})
      endif()
      set_property(TARGET ${copy} APPEND PROPERTY ${property} "${value}")
    endif()
  endforeach()
endforeach()
