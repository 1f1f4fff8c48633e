# The Debian package: `make package`, or `cpack --config CPackConfig.cmake` in the build folder.
# Everything comes from the install() rules of the targets; nothing is placed in a user's home
# and there are no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUORINT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORINT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quorint.ro/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDFs are measured with and embed the Liberation fonts; PDFs, CSV files and downloaded
# updates are handed to the desktop through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The first line is the summary, the others the long description; CPack indents them and turns
# the empty line into the paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"invoicing for small Romanian businesses / facturare pentru firme din Romania
Quorint issues invoices, reversal invoices, proformas, delivery notes and
receipts in user-defined series, writes them as one-page PDF files and sends
them by e-mail. It records collections against invoices, keeps client and
product lists, and lists, exports and charts the documents issued, following
the Romanian rules for VAT and foreign currency. Each company lives in its own
encrypted database. The package also holds quorint-cli for scripts, the
e-mail backup agent stashwell and the updater up.

Quorint emite facturi, facturi storno, proforme, avize de insotire a marfii si
chitante in seriile alese de utilizator, le scrie ca fisiere PDF de o pagina
si le trimite prin e-mail. Inregistreaza incasari pe facturi, pastreaza
nomenclatoare de clienti si produse, iar rapoartele listeaza, exporta si
reprezinta grafic documentele emise, dupa regulile din Romania pentru TVA si
valuta. Fiecare firma are propria baza de date criptata.")

include(CPack)
