# Read by cpack itself when it makes a package.
#
# CPack's RPM generator asks `${RPM_EXECUTABLE} --suggests` whether weak
# dependencies are supported, but never sets RPM_EXECUTABLE (CMake 3.25),
# so the question fails and the package's Suggests is dropped with a
# warning. The rpm that stands beside rpmbuild answers it.
if(CPACK_GENERATOR STREQUAL "RPM" AND NOT RPM_EXECUTABLE)
  find_program(RPM_EXECUTABLE rpm)
endif()
