# Install rules beyond the server's own (server/CMakeLists.txt) and the .deb packages:
#   cmake --install build/release --prefix /opt/mirel          # everything
#   cmake --install build/release --component server ...       # the content server only
#   (cd build/release && cpack)                                 # mirel-server_*.deb, mirel-portal_*.deb
include(GNUInstallDirs)
if(TARGET mirel)
  install(TARGETS mirel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT portal)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mirel/assets COMPONENT portal
          PATTERN "demo" EXCLUDE)
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "mirel")
set(CPACK_PACKAGE_VENDOR "Mirel")
set(CPACK_PACKAGE_CONTACT "Mirel maintainers <maintainers@mirel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Media portal for AR glasses and its reference content server")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL server portal)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Mirel content server: the catalogue, members and user data over HTTP, on SQLite or PostgreSQL")
set(CPACK_COMPONENT_PORTAL_DESCRIPTION "Mirel Portal: the media portal for AR glasses tethered to a phone")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "mirel-server")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "net")
# The demo media generator draws pictures and clips with ffmpeg from python3.
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "python3, ffmpeg, fonts-noto-cjk, postgresql-client")
set(CPACK_DEBIAN_PORTAL_PACKAGE_NAME "mirel-portal")
set(CPACK_DEBIAN_PORTAL_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PORTAL_PACKAGE_RECOMMENDS "fonts-noto-cjk, chromium-headless-shell")
include(CPack)
