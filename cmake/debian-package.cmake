# `make package` (the `package` target): a Debian package of everything
# `cmake --install` puts below the prefix, installed to /usr. Its
# dependencies are the libraries the programs link, as dpkg-shlibdeps finds
# them, plus what the programs use without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME articlecheck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The articlecheck developers")
set(CPACK_PACKAGE_CONTACT "articlecheck developers <articlecheck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tells whether an article was already published on Baijiahao")
set(CPACK_PACKAGE_DESCRIPTION
    "articlecheck tells a Chinese writer whether an article has already been
published on the Baijiahao article platform. The text is cut into
sentences, each sentence is searched on the Baidu mobile search service,
the Baijiahao articles among the results are downloaded, and the first
article that holds at least 70% of the sentences, rounded down (7 of
10, 2 of 3, 1 of 2; never fewer than 1), is listed.

This package holds the window (articlecheck, in the Office menu) and the
command-line tool articlecheck-cli, whose messages are in English or
Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ARTICLECHECK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The system's certificate store verifies every server; the window's Chinese
# text needs a CJK font; a listed address opens through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates")
# Qt's own Chinese texts (the edit box's menu, dialog buttons) for the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei | fonts-noto-cjk, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
