# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh). Shared libraries are
# found by dpkg-shlibdeps; what the programs load at run time without linking it is listed here.
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VENDOR "Korva")
set(CPACK_PACKAGE_CONTACT "Korva maintainers <maintainers@korva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Weighing software for poultry farms with electronic bird scales")
# One string: separate quoted parts would make a CMake list, and each ";" would land in the control file.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads weighing series out of a bird scale over a serial line, keeps them in a local database, shows\n"
    "their statistics and histogram and prints weighing reports. Includes scale-cli for scripts and\n"
    "scale-sim, a simulated scale for demonstrations.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-mysql, qt6-qpa-plugins, fonts-liberation2, fonts-wine, fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korva.example")
include(CPack)
