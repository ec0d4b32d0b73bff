# What `cmake --install` puts in place, and the Debian packages made from it
# (`cpack -G DEB` in the release build), in two components: "programs"
# (the package sunheat: the programs, the plot tool as sunheat-plot, their
# manual pages, the copyright and changelog) and "development" (the package
# libsunheat-dev: the library, its header, its CMake package and
# pkg-config file, the copyright and changelog again, as every Debian
# package carries its own).

if(WIN32)
  # The Windows download: a ZIP (cpack in a Windows build) of sunheat.exe,
  # a short text for Windows users, the README, the licence and the manual
  # page as text, all at the top of one folder. The texts are ASCII with CR
  # LF line ends; the manual is rendered by this machine's man, or the
  # page's source is shipped where man is missing.
  find_program(MAN_PROGRAM man)
  set(manualText ${PROJECT_BINARY_DIR}/sunheat.txt)
  set(windowsText ${PROJECT_BINARY_DIR}/README-Windows.txt)
  set(compareText ${PROJECT_BINARY_DIR}/sunheat-compare.txt)
  set(modelText ${PROJECT_BINARY_DIR}/sunheat-model.txt)
  set(manArgument "")
  if(MAN_PROGRAM)
    set(manArgument -DMAN=${MAN_PROGRAM})
  endif()
  add_custom_command(OUTPUT ${manualText}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/docs/sunheat.1 -DOUTPUT=${manualText} ${manArgument}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/sunheat.1 ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake VERBATIM)
  add_custom_command(OUTPUT ${compareText}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/docs/sunheat-compare.1 -DOUTPUT=${compareText} ${manArgument}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/sunheat-compare.1 ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake VERBATIM)
  add_custom_command(OUTPUT ${modelText}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/docs/sunheat-model.1 -DOUTPUT=${modelText} ${manArgument}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/sunheat-model.1 ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake VERBATIM)
  add_custom_command(OUTPUT ${windowsText}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/docs/README-Windows.txt -DOUTPUT=${windowsText}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/README-Windows.txt ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake VERBATIM)
  add_custom_target(windows_texts ALL DEPENDS ${manualText} ${compareText} ${modelText} ${windowsText})
  install(TARGETS sunheat sunheat-compare sunheat-model RUNTIME DESTINATION .)
  install(FILES ${windowsText} README.md LICENSE ${manualText} ${compareText} ${modelText} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME sunheat-${PROJECT_VERSION}-windows-x86_64)
  else()
    set(CPACK_PACKAGE_FILE_NAME sunheat-${PROJECT_VERSION}-windows-i686)
  endif()
  set(CPACK_PACKAGE_NAME sunheat)
  set(CPACK_PACKAGE_VENDOR "the sunheat developers")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

install(TARGETS sunheat sunheat-compare sunheat-model RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(PROGRAMS tools/sunheat-plot DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

# Manual pages and the changelog compressed as Debian wants them: gzip -9n,
# so that the bytes do not depend on the build's time or file name.
find_program(GZIP gzip REQUIRED)
set(compressed ${PROJECT_BINARY_DIR}/compressed)
foreach(source docs/sunheat.1 docs/sunheat-plot.1 docs/sunheat-compare.1 docs/sunheat-model.1 docs/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressedFiles ${compressed}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressedFiles})
install(FILES ${compressed}/sunheat.1.gz ${compressed}/sunheat-plot.1.gz ${compressed}/sunheat-compare.1.gz
              ${compressed}/sunheat-model.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(FILES ${compressed}/changelog.gz docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
install(FILES docs/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sunheat
        COMPONENT programs)

# The library: find_package(sunheat CONFIG) gives sunheat::sunheat, and
# pkg-config's sunheat the same flags. Both find their files relative to
# where they are installed, so that the package's tree works wherever it
# is unpacked.
# On Debian the library goes to the architecture's own folder
# (lib/x86_64-linux-gnu), where the compiler and pkg-config of that
# architecture look, whatever the prefix.
include(CMakePackageConfigHelpers)
set(libraryDir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND libraryDir STREQUAL "lib")
  set(libraryDir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(cmakePackageDir ${libraryDir}/cmake/sunheat)
file(RELATIVE_PATH pkgConfigToPrefix /root/${libraryDir}/pkgconfig /root)
string(REGEX REPLACE "/$" "" pkgConfigToPrefix "${pkgConfigToPrefix}")
install(TARGETS sunheat_static EXPORT sunheat-targets ARCHIVE DESTINATION ${libraryDir} COMPONENT development)
# The shared library where it is built (ELF targets): libsunheat.so.1 and
# its file in the runtime package (Debian's libsunheat1), the link
# libsunheat.so, which the linker takes for -lsunheat, in the development
# package; find_package gives it as sunheat::shared.
if(TARGET sunheat_shared)
  install(TARGETS sunheat_shared EXPORT sunheat-targets
          LIBRARY DESTINATION ${libraryDir} COMPONENT runtime NAMELINK_COMPONENT development)
  install(FILES ${compressed}/changelog.gz docs/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libsunheat1
          COMPONENT runtime)
endif()
install(FILES include/sunheat/sunheat.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/sunheat COMPONENT development)
install(EXPORT sunheat-targets NAMESPACE sunheat:: DESTINATION ${cmakePackageDir} COMPONENT development)
configure_package_config_file(cmake/sunheat-config.cmake.in ${PROJECT_BINARY_DIR}/sunheat-config.cmake
                              INSTALL_DESTINATION ${cmakePackageDir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/sunheat-config-version.cmake COMPATIBILITY SameMajorVersion)
configure_file(cmake/sunheat.pc.in ${PROJECT_BINARY_DIR}/sunheat.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sunheat-config.cmake ${PROJECT_BINARY_DIR}/sunheat-config-version.cmake
        DESTINATION ${cmakePackageDir} COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/sunheat.pc DESTINATION ${libraryDir}/pkgconfig COMPONENT development)
install(FILES ${compressed}/changelog.gz docs/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libsunheat-dev
        COMPONENT development)

set(CPACK_PACKAGE_NAME sunheat)
set(CPACK_PACKAGE_VENDOR "the sunheat developers")
set(CPACK_COMPONENTS_ALL programs development)
if(TARGET sunheat_shared)
  list(APPEND CPACK_COMPONENTS_ALL runtime)
endif()
if(TARGET sunheat_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME sunheat)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libsunheat-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The shared library's package, named after its SONAME, as Debian names
# them, with the shlibs file and the ldconfig trigger that let other
# packages depend on it; the development package needs it for its link.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libsunheat1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The Python package as Debian packages a Python extension: python3-sunheat
# (section python), for the Python it was built for, needing numpy and,
# for frames, pandas.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-sunheat)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
if(TARGET sunheat_python)
  get_property(pythonVersion GLOBAL PROPERTY SUNHEAT_PYTHON_VERSION)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3 (>= ${pythonVersion}~), python3 (<< ${pythonVersion}.9999), python3-numpy")
  install(FILES ${compressed}/changelog.gz docs/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-sunheat
          COMPONENT python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-pandas")
endif()
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb-ldconfig-trigger.cmake)
set(CPACK_RPM_PROGRAMS_PACKAGE_NAME sunheat)
# Debian's Maintainer field needs an address; problems are reported in the
# project's issue tracker (README, "Reporting a problem").
set(CPACK_PACKAGE_CONTACT "sunheat developers <sunheat@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hourly surface temperature under sunshine and thermal radiation")
# The extended description; CPack puts the summary above it, indents every
# line and turns the empty one into Debian's " .".
set(CPACK_PACKAGE_DESCRIPTION "sunheat simulates, hour by hour over 26,300 hours, the temperature of a
surface at latitude 51 degrees warmed by the sun and cooled by its own
thermal radiation, and writes the result as a semicolon-separated table
to standard output, identical on every run.

sunheat-plot renders such a table as a PNG picture with gnuplot;
sunheat-compare tells whether a file holds the exact table, and if not,
where and by how much; sunheat-model writes the table for other sites
and settings.")
# Each package's extended description under the one summary (CPack gives
# every component the package's).
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "The development files of sunheat: the model as a C library (C99 and
C++), the hourly run of sunheat and sunheat-model for any site and
settings, each row handed to the caller's function or the values put
into the caller's arrays, with the exact table as the default.

This package holds the static library, the link to the shared one,
the header, and the files that CMake's find_package(sunheat CONFIG) and
pkg-config read.")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "The model for Python: import sunheat, then sunheat.run(latitude=40.7)
gives every hour's values as a pandas DataFrame (or numpy arrays),
sunheat.table() the table's bytes and sunheat.summary() a run's
summary, by the same library as the programs, to the bit.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "The model as a shared C library: the hourly run of sunheat and
sunheat-model for any site and settings, each row handed to the
caller's function or the values put into the caller's arrays, with the
exact table as the default.

This package holds the shared library that programs using it need at
run time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program needs nothing beyond the C and C++ runtimes; gnuplot is only
# for the plot tool.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
# The RPM for Fedora and openSUSE (cpack -G RPM, with rpmbuild installed):
# the programs' package, the same files as the .deb's but the lintian
# overrides (cmake/cpack-project-config.cmake leaves the library out); the folders that every system already owns are not
# claimed by the package.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PROGRAMS_PACKAGE_SUGGESTS gnuplot)
# Installed under /usr only: the package is not one to move elsewhere.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
# CPack's RPM takes neither the package's description nor its own default
# from CPACK_PACKAGE_DESCRIPTION; without this it ships a placeholder.
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-project-config.cmake)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/doc /usr/share/lintian
    /usr/share/lintian/overrides)
# Debian's package checker's notes are for the .deb alone.
set(CPACK_RPM_PROGRAMS_USER_FILELIST "%exclude /usr/share/lintian/overrides/sunheat")
# No /usr/lib/.build-id links: the package holds what the .deb holds.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none")
include(CPack)
