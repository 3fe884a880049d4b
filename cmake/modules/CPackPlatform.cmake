# Read by cpack for each generator: archives are laid out as the install
# prefix (bin/, lib/, include/), not under /usr as the Debian packages are.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
