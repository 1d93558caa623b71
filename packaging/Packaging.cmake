# Desktop integration and the Debian package.

set(CURBSIDE_APP_ID org.curbside.Curbside)
set(CURBSIDE_ICON_SIZES 16 32 48 64 128 256 512)

# The icon is drawn once as SVG; the fixed sizes are rasterised from it at build time.
set(CURBSIDE_ICON_PNGS)
foreach(size ${CURBSIDE_ICON_SIZES})
  set(png "${CMAKE_BINARY_DIR}/icons/${size}/curbside.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}"
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size}
      --output "${png}" "${CMAKE_SOURCE_DIR}/packaging/curbside.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/curbside.svg" VERBATIM)
  list(APPEND CURBSIDE_ICON_PNGS "${png}")
  install(FILES "${png}"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${CURBSIDE_ICON_PNGS})

install(FILES packaging/curbside.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/${CURBSIDE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${CURBSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages ship compressed, without a timestamp, as Debian wants them.
set(CURBSIDE_MAN_PAGE "${CMAKE_BINARY_DIR}/curbside.6.gz")
add_custom_command(OUTPUT "${CURBSIDE_MAN_PAGE}"
  COMMAND gzip -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/curbside.6" > "${CURBSIDE_MAN_PAGE}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/curbside.6")
add_custom_target(man_page ALL DEPENDS "${CURBSIDE_MAN_PAGE}")
install(FILES "${CURBSIDE_MAN_PAGE}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cpack -G DEB` in the build folder (or `make package` at the top) makes curbside_<version>_<arch>.deb.
# The shared-library dependencies come from dpkg-shlibdeps; the font is opened by path and
# the sound mixer library by name, so those two are named here (the mixer from the first
# version with every function the sound calls).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curbside)
set(CPACK_PACKAGE_VENDOR "Curbside")
set(CPACK_PACKAGE_CONTACT "Curbside developers <curbside@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down taxi game: pick up passengers, dodge the traffic")
set(CPACK_PACKAGE_DESCRIPTION "Hold to speed up, let go to brake: stop at the pick-up lines for \
passengers, deliver them for fares and dodge the traffic and trains that cross the road.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= 2.6.0)")
include(CPack)
