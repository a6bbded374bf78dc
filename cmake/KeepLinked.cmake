# SPDX-License-Identifier: MIT
# The link feature QV_KEEP: $<LINK_GROUP:QV_KEEP,lib> keeps that one shared
# library as needed, whatever the program's own --as-needed setting, and leaves
# the rest of its link line as the program asks. Read where a program links
# QV::combobox built shared: this project's own folders, a host project that
# takes it in with add_subdirectory, and the installed package.
set(CMAKE_LINK_GROUP_USING_QV_KEEP "LINKER:--push-state,--no-as-needed" "LINKER:--pop-state")
set(CMAKE_LINK_GROUP_USING_QV_KEEP_SUPPORTED TRUE)
