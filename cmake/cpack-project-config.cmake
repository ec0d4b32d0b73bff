# Read by cpack itself when it makes a package.
#
# CPack's RPM generator asks `${RPM_EXECUTABLE} --suggests` whether weak
# dependencies are supported, but never sets RPM_EXECUTABLE (CMake 3.25),
# so the question fails and the package's Suggests is dropped with a
# warning. The rpm that stands beside rpmbuild answers it.
if(CPACK_GENERATOR STREQUAL "RPM" AND NOT RPM_EXECUTABLE)
  find_program(RPM_EXECUTABLE rpm)
endif()

# The RPM holds the programs only: the library's development files are
# laid out for Debian (lib/<multiarch>, the doc folder of libsunheat-dev),
# where an RPM system's tools would not look for them.
if(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL programs)
endif()
