# Install rules and the Debian package: cmake --build build --target package
# (re-uses the build tree; the package lands in build/).
#
# Layout of the system installation:
#   /usr/lib/dorvanta/       the three programs, root's (DORVANTA_SISTEM_PROGRAM_KLASORU)
#   /usr/bin/dorvanta, /usr/bin/dorvanta-cli   links to them
#   /etc/dorvanta/           the shared settings (DORVANTA_SISTEM_AYAR_KLASORU): Dorvanta.ini
#                            (a conffile), Dorvanta.gizli (made by postinst, root:dorvanta 0640)
#   /lib/systemd/system/zelvora.service   the unit that "zelvora --install" would write
#   /lib/systemd/system/dorvanta-backup.{service,timer}   the daily backup, not enabled
set(_paket ${CMAKE_SOURCE_DIR}/packaging)
set(_uretilen ${CMAKE_BINARY_DIR}/paket)
set(_program ${DORVANTA_SISTEM_PROGRAM_KLASORU})
file(MAKE_DIRECTORY ${_uretilen})

# The libraries are the system's; no search path of our own in the installed programs.
set_target_properties(dorvanta zelvora dorvanta-cli PROPERTIES INSTALL_RPATH "")
install(TARGETS dorvanta zelvora dorvanta-cli RUNTIME DESTINATION ${_program})

# Links in the search path; relative, so that they hold in any root.
file(RELATIVE_PATH _bin_program /usr/bin ${_program})
foreach(_ad dorvanta:Dorvanta dorvanta-cli:dorvanta-cli)
  string(REPLACE ":" ";" _cift ${_ad})
  list(GET _cift 0 _bag)
  list(GET _cift 1 _hedef)
  file(CREATE_LINK ${_bin_program}/${_hedef} ${_uretilen}/${_bag} SYMBOLIC)
  install(FILES ${_uretilen}/${_bag} DESTINATION /usr/bin)
endforeach()

# The unit comes from the service program itself, so it is the text --install writes.
add_custom_command(OUTPUT ${_uretilen}/zelvora.service
  COMMAND zelvora --unit-file ${_uretilen}/zelvora.service
  DEPENDS zelvora VERBATIM)
# Manual pages and the changelog, compressed as Debian wants them (no time stamp).
set(_sikistirilan)
foreach(_kaynak man/dorvanta.1 man/dorvanta-cli.1 man/zelvora.8 debian/changelog)
  get_filename_component(_ad ${_kaynak} NAME)
  if(_ad STREQUAL "changelog")
    # The date of the newest commit, so that the same history gives the same file.
    execute_process(COMMAND git log -1 --format=%aD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT DATE)
      string(TIMESTAMP DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    endif()
    set(VERSION ${DORVANTA_VERSION})
    configure_file(${_paket}/${_kaynak} ${_uretilen}/changelog @ONLY)
    set(_girdi ${_uretilen}/changelog)
  else()
    set(_girdi ${_paket}/${_kaynak})
  endif()
  add_custom_command(OUTPUT ${_uretilen}/${_ad}.gz
    COMMAND gzip -9 -n -c ${_girdi} > ${_uretilen}/${_ad}.gz
    DEPENDS ${_girdi})
  list(APPEND _sikistirilan ${_uretilen}/${_ad}.gz)
endforeach()
add_custom_target(dorvanta_paket_dosyalari ALL
  DEPENDS ${_uretilen}/zelvora.service ${_sikistirilan})

install(FILES ${_uretilen}/zelvora.service DESTINATION /lib/systemd/system)
# The daily backup: installed, enabled only by the administrator.
install(FILES ${_paket}/systemd/dorvanta-backup.service ${_paket}/systemd/dorvanta-backup.timer
  DESTINATION /lib/systemd/system)
install(FILES ${_paket}/Dorvanta.ini DESTINATION ${DORVANTA_SISTEM_AYAR_KLASORU})
install(FILES ${_paket}/dorvanta.desktop DESTINATION /usr/share/applications)
install(FILES ${_paket}/dorvanta.svg DESTINATION /usr/share/icons/hicolor/scalable/apps)
install(FILES ${_uretilen}/dorvanta.1.gz ${_uretilen}/dorvanta-cli.1.gz
  DESTINATION /usr/share/man/man1)
install(FILES ${_uretilen}/zelvora.8.gz DESTINATION /usr/share/man/man8)
install(FILES ${_paket}/debian/copyright ${_uretilen}/changelog.gz
  DESTINATION /usr/share/doc/dorvanta)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvanta)
set(CPACK_PACKAGE_VERSION ${DORVANTA_VERSION})
set(CPACK_PACKAGE_VENDOR "Dorvanta")
set(CPACK_PACKAGE_CONTACT "Dorvanta <dorvanta@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sales quotes: prepare, price, print and track")
set(CPACK_PACKAGE_DESCRIPTION "Dorvanta is the desktop program in which the sales staff of a company prepare,
price, print and track sales quotes in one Firebird database. The package also
holds zelvora, the service that stores the central bank's daily exchange rates
in that database, and dorvanta-cli, the administrator's command line.")
# The libraries come from the programs themselves (dpkg-shlibdeps); what they load at
# run time is named: the Firebird driver of Qt, the window system plugins, Qt's own
# Turkish texts, the tools of the maintainer scripts, and Firebird's backup tool
# (gbak) with the embedded engine that restores each backup once to check it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-ibase, qt6-qpa-plugins, qt6-translations-l10n, libfbclient2, adduser")
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", firebird3.0-utils, firebird3.0-server-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, tdsodbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${_paket}/debian/conffiles ${_paket}/debian/postinst ${_paket}/debian/prerm
  ${_paket}/debian/postrm)
# Package scripts and file modes come from the files above; nothing else is
# packaged (the tests, benchmarks and demos have no install rules).
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
