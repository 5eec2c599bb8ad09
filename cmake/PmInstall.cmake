# What `cmake --install` puts in place for other projects: the headers under
# include/PmData (so includes read as they do here, "pack/grid/PmGrids.h"),
# the static libraries, and the package config that `find_package(PmData)`
# reads, which finds Qt, zlib and the rest for the consumer. The same rules
# feed `cpack -G DEB` (scripts/package).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PM_PACKAGE_VERSION 0.1.0)
set(PM_INCLUDE_DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/PmData)
set(PM_CONFIG_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/PmData)

# Library target, name it has after the PmData:: namespace, folder of its headers.
set(pm_exported
  platform_rtl   Rtl       platform/rtl
  platform_db    Db        platform/db
  platform_ui    Ui        platform/ui
  pack_resources Resources pack/resources
  pack_look      Look      pack/look
  pack_data      Data      pack/data
  pack_filter    Filter    pack/filter
  pack_grid      Grid      pack/grid
  pack_editors   Editors   pack/editors
  pack_models    Models    pack/models)

set(pm_targets)
while(pm_exported)
  list(POP_FRONT pm_exported target name folder)
  if(NOT TARGET ${target})
    continue()
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(PmData::${name} ALIAS ${target})
  list(APPEND pm_targets ${target})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${PM_INCLUDE_DESTINATION}/${folder}
          FILES_MATCHING PATTERN "*.h")
endwhile()

# Everything the install holds, for scripts/package to build.
add_custom_target(pm_libraries)
add_dependencies(pm_libraries ${pm_targets})

install(TARGETS ${pm_targets} EXPORT PmDataTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${PM_INCLUDE_DESTINATION})
install(EXPORT PmDataTargets NAMESPACE PmData:: DESTINATION ${PM_CONFIG_DESTINATION})

# The dependencies the exported targets name, found again for the consumer.
set(PM_FIND_DEPENDENCIES "find_dependency(Qt6 COMPONENTS Core Gui Widgets)\nfind_dependency(ZLIB)")
set(PM_DEBIAN_DEPENDENCIES "qt6-base-dev, zlib1g-dev")
if(TARGET SQLite::SQLite3)
  string(APPEND PM_FIND_DEPENDENCIES "\nfind_dependency(SQLite3)")
  string(APPEND PM_DEBIAN_DEPENDENCIES ", libsqlite3-dev")
endif()
if(TARGET ICU::uc)
  string(APPEND PM_FIND_DEPENDENCIES "\nfind_dependency(ICU COMPONENTS uc i18n)")
  string(APPEND PM_DEBIAN_DEPENDENCIES ", libicu-dev")
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PmDataConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PmDataConfig.cmake INSTALL_DESTINATION ${PM_CONFIG_DESTINATION})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PmDataConfigVersion.cmake
  VERSION ${PM_PACKAGE_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PmDataConfig.cmake ${PROJECT_BINARY_DIR}/PmDataConfigVersion.cmake
        DESTINATION ${PM_CONFIG_DESTINATION})

# ---- the Debian development package ----
set(CPACK_PACKAGE_NAME pmdata-dev)
set(CPACK_PACKAGE_VERSION ${PM_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "PmData")
set(CPACK_PACKAGE_CONTACT "PmData developers <pmdata@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PmData component pack for Qt 6: virtual datasets and a data-aware grid (development files)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PM_DEBIAN_DEPENDENCIES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake")
set(CPACK_GENERATOR DEB)
include(CPack)
