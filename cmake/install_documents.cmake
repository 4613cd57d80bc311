# Run by "cmake --install" and by cpack (install(SCRIPT)): writes the files
# whose text depends on where the door is installed or who packaged it, so
# that they name the paths of this install (/usr/local after cmake --install,
# /usr in the package). Set before it runs: WALLNOTE_SOURCE, WALLNOTE_BINARY,
# WALLNOTE_VERSION, WALLNOTE_MAINTAINER and the GNUInstallDirs folders.

# The folder as it is after the install, and where this install writes it
# (under DESTDIR when cpack stages the package).
function(wallnote_full out relative)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

function(wallnote_destination out relative)
  wallnote_full(full "${relative}")
  set(${out} "$ENV{DESTDIR}${full}" PARENT_SCOPE)
endfunction()

# gzip -9n: the smallest file, with no name or time in it, so that two builds
# of one commit give the same bytes.
function(wallnote_install_gzip text target)
  set(plain "${WALLNOTE_BINARY}/installing/${target}")
  get_filename_component(plain_folder "${plain}" DIRECTORY)
  file(MAKE_DIRECTORY "${plain_folder}")
  file(WRITE "${plain}" "${text}")
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  message(STATUS "Installing: ${target}")
  execute_process(COMMAND gzip -9nc "${plain}" OUTPUT_FILE "${target}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not write ${target}")
  endif()
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

function(wallnote_install_link name points_to)
  message(STATUS "Installing: ${name}")
  file(REMOVE "${name}")
  file(CREATE_LINK "${points_to}" "${name}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${name}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

function(wallnote_install_text text target)
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${text}")
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# The manual page, with the folders of this install in it; wallnote-door and
# wallnote-direct are described there too and lead to it.
wallnote_full(bin_full "${CMAKE_INSTALL_BINDIR}")
wallnote_full(data_full "${CMAKE_INSTALL_DATADIR}")
wallnote_full(doc_full "${CMAKE_INSTALL_DOCDIR}")
file(READ "${WALLNOTE_SOURCE}/docs/wallnote.1" manual)
string(REPLACE "@BINDIR@" "${bin_full}" manual "${manual}")
string(REPLACE "@DATADIR@" "${data_full}" manual "${manual}")
string(REPLACE "@DOCDIR@" "${doc_full}" manual "${manual}")
wallnote_destination(man1 "${CMAKE_INSTALL_MANDIR}/man1")
wallnote_install_gzip("${manual}" "${man1}/wallnote.1.gz")
foreach(other wallnote-door wallnote-direct)
  wallnote_install_link("${man1}/${other}.1.gz" wallnote.1.gz)
endforeach()

# The licence in Debian's machine-readable copyright format.
file(READ "${WALLNOTE_SOURCE}/LICENSE" licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
set(copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: wallnote\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The Wallnote developers\n"
  "License: Expat\n"
  " ${licence}\n")
string(JOIN "" copyright ${copyright})
wallnote_destination(doc "${CMAKE_INSTALL_DOCDIR}")
wallnote_install_text("${copyright}" "${doc}/copyright")

# The package's own changelog: its version, who built it and when
# (SOURCE_DATE_EPOCH, when set, fixes the time).
string(TIMESTAMP built "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "wallnote (${WALLNOTE_VERSION}-1) unstable; urgency=medium\n\n")
string(APPEND changelog "  * Wallnote ${WALLNOTE_VERSION}, built from its source. Its deliberate\n")
string(APPEND changelog "    changes are listed in docs/changes.md.\n\n")
string(APPEND changelog " -- ${WALLNOTE_MAINTAINER}  ${built}\n")
wallnote_install_gzip("${changelog}" "${doc}/changelog.Debian.gz")
