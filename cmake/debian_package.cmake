# What a sysop reads after an install: the README and the guides in the
# documents folder, the manual page and the licence written for the folders of
# this install (cmake/install_documents.cmake), and the Debian package that
# cpack -G DEB makes of all of it.

set(WALLNOTE_MAINTAINER "Wallnote local build <root@localhost>" CACHE STRING
  "Who built the Debian package, as \"Name <address>\" (its Maintainer field and changelog)")

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME wallnote)
install(CODE "
  set(WALLNOTE_SOURCE \"${CMAKE_SOURCE_DIR}\")
  set(WALLNOTE_BINARY \"${CMAKE_BINARY_DIR}\")
  set(WALLNOTE_VERSION \"${PROJECT_VERSION}\")
  set(WALLNOTE_MAINTAINER \"${WALLNOTE_MAINTAINER}\")
  set(CMAKE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(CMAKE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(CMAKE_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(CMAKE_INSTALL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
")
install(SCRIPT cmake/install_documents.cmake)

set(CPACK_PACKAGE_NAME wallnote)
set(CPACK_PACKAGE_VENDOR "The Wallnote developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WALLNOTE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bulletin-board door: a wall of 36 short coloured messages")
# The long description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A door program for a BBS on Linux: the BBS starts it for one caller, who
reads and writes a public wall of 36 short messages in pipe colour codes,
each slot with its own edit right. It learns who the caller is from the
BBS's drop file and keeps every message's earlier versions.

The sysop's commands (wallnote --help) list and restore those versions and
write the board as a web page.")
# Non-native: the package's changelog is changelog.Debian.gz beside copyright.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(WALLNOTE_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${WALLNOTE_DEB_ARCHITECTURE})
endif()
if(NOT WALLNOTE_STATIC)
  # A dynamic door depends on the C library it was linked with.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
