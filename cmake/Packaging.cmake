# The Debian package: "cmake --build build --target package" (make package) makes
# build/orvinder_VERSION_ARCH.deb from the install rules of every folder.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvinder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvinder developers")
set(CPACK_PACKAGE_CONTACT
    "The Orvinder developers <maintainers@users.noreply.c-seed-fb7e25b6.example>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Every folder the package makes is 0755, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copy definitions between Quorvale databases")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvinder copies definitions (groups, records, charts, pictures, plan pictures,
reports and tables) from one Quorvale database to another, without editing the
definition file control.ged by hand. Its window shows the source and the
destination side by side as trees; copies ask their questions (bring along the
groups and records that copied fields use, replace an item of the same name),
and nothing reaches the disk until the changes are saved, the first save
keeping the previous definition file as a back-up.

The command-line program orvinder-cli makes the same copies from scripts.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps. The SQLite driver is a
# plugin that Qt Help loads at run time to read the help file, which no linker
# records, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ORVINDER_BUILD_APP)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
endif()

include(CPack)
