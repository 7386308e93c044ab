# The Debian package of Menuvia: `cmake --build build --target package` writes
# menuvia_<version>_amd64.deb (and its debug symbols as menuvia-dbgsym_<version>_amd64.ddeb) into the
# build folder. The libraries they need are found by dpkg-shlibdeps from
# the programs and plugins themselves, so no list is kept by hand. The programs find their plugins,
# templates and guide relative to their own folder, so the package installs under /usr whatever
# prefix the build was configured with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME menuvia)
set(CPACK_PACKAGE_VENDOR "Menuvia developers")
set(CPACK_PACKAGE_CONTACT "Menuvia developers <packaging@menuvia.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer and player of autorun menus for discs, sticks and folders")
set(CPACK_PACKAGE_DESCRIPTION
    "An author lays out pages of panels, buttons, shapes, effect texts, slide
shows, media, PDF and web objects, gives them actions (open a file, visit a
site, play music, switch pages) and builds a stand-alone menu that runs from a
CD, DVD, USB stick or folder, publishes it to a folder, writes it as a disc
image or burns it, or exports it as a web menu.
.
This package holds the designer (Menuvia), the player that built menus are
copies of (menuvia-player) and the command-line tool (menuvia-cli), with the
media, PDF and web engines, the starter templates, the user guide and the JSON
Schema of projects.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Private plugins: dpkg-shlibdeps reads their needs too, but they provide nothing to others.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The programs and plugins are stripped and their debug information goes to a package of its own
# (stripping them before would leave it nothing).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# What a built menu's engines need at run time that no program links: GStreamer's decoders for
# media objects; xdg-utils opens documents and web pages from actions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xorriso")
include(CPack)
