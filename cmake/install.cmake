# What `cmake --install` puts on a workstation, and the Debian package made of it
# (`cpack -G DEB` in the build folder, or scripts/package.sh). The program and
# orvelta-db go to bin, the desktop entry and icons where the desktop menu finds
# them, the default settings to share/orvelta (the program copies them into the
# user's folders on its first run). Tests and benchmarks are not installed.
include(GNUInstallDirs)

install(TARGETS orvelta orvelta-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ORVELTA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${ORVELTA_PACKAGING_DIR}/defaults/baglanti.ini ${ORVELTA_PACKAGING_DIR}/defaults/orvelta.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orvelta)
if(UNIX)
  install(FILES ${ORVELTA_PACKAGING_DIR}/orvelta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ORVELTA_PACKAGING_DIR}/orvelta.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${ORVELTA_PACKAGING_DIR}/orvelta.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()

set(CPACK_PACKAGE_NAME orvelta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvelta <destek@orvelta.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Poliklinik yönetimi: hasta kabul, muayene, reçete ve randevu")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link (Qt, the Firebird client, libxlsxwriter,
# minizip, the C++ runtime) are found by dpkg-shlibdeps; what is loaded at run
# time is named: the embedded engine, Qt's desktop platform plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, firebird3.0-server-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
set(CPACK_GENERATOR DEB)
include(CPack)
