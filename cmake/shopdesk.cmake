# Helpers shared by every area's CMakeLists.
#
# Every business area is two static libraries: <area>_core (tables, stores and rules over the
# table database; no Qt Widgets or Gui) and <area>_ui (its windows). The core half is checked when
# it is defined: if anything it links reaches Qt's Gui or Widgets, or a window library, the
# configure step fails, so a rule can always be linked and tested without a window system.

# A braced value that names its first fields and leaves the rest to their member defaults is how
# the code builds its records and picks on purpose, so clang's note on each such field is off.
set(SHOPDESK_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# Build speed. Most of a file's compile time is the Qt and standard headers, parsed again in
# every file: each kind of target parses its set once (precompiled headers, cmake/pch/<kind>.h),
# and a target's files are compiled a few at a time in one unit (unity builds). Neither changes
# what a source must include: SHOPDESK_PCH=OFF and SHOPDESK_UNITY=OFF build every file on its
# own, as the include checks do. A target whose files cannot share a unit turns it off with
# set_target_properties(<target> PROPERTIES UNITY_BUILD OFF).
# Precompiled headers pay with clang (a clean build takes half the CPU time with them) but not
# with GCC, whose large header images cost more to load than they save (about a fifth more CPU
# time measured with them), so the default follows the compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_shopdesk_pch_default ON)
else()
  set(_shopdesk_pch_default OFF)
endif()
option(SHOPDESK_PCH "Precompile the system headers per kind of target" ${_shopdesk_pch_default})
option(SHOPDESK_UNITY "Compile each target's files a few at a time in one unit" ON)
set(SHOPDESK_UNITY_BATCH 6 CACHE STRING "Files per unity unit: small, so an error's file stays easy to find")

# shopdesk_speed_up(target kind): kind is core, ui, core_tests, ui_tests or bench. The first
# target of a kind builds the kind's precompiled header; the others reuse it, which is sound
# because a kind's targets share their flags (Qt's position-independent code and defines for the
# window kinds, none for the core kinds). GCC checks that at every use and parses the header
# instead where it does not hold (-Winvalid-pch says so).
# shopdesk_sanitize(target kind): with SHOPDESK_SANITIZE=CORE, instruments the targets of the
# Qt-free kinds. Called for every target of a kind, so a kind's precompiled header and its users
# keep the same flags.
function(shopdesk_sanitize target kind)
  if(SHOPDESK_SANITIZE STREQUAL "CORE" AND kind MATCHES "^core")
    target_compile_options(${target} PRIVATE ${SHOPDESK_SANITIZE_FLAGS})
  endif()
endfunction()

function(shopdesk_speed_up target kind)
  shopdesk_sanitize(${target} ${kind})
  if(SHOPDESK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SHOPDESK_UNITY_BATCH})
  endif()
  if(NOT SHOPDESK_PCH)
    return()
  endif()
  get_property(_host GLOBAL PROPERTY SHOPDESK_PCH_HOST_${kind})
  if(_host)
    target_precompile_headers(${target} REUSE_FROM ${_host})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
    set_property(GLOBAL PROPERTY SHOPDESK_PCH_HOST_${kind} ${target})
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# Libraries a core half must never reach, directly or through what it links.
set(SHOPDESK_WINDOW_LIBRARIES Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Test runtime_ui)

function(_shopdesk_collect_links target out)
  set(_seen ${${out}})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(_aliased ${target} ALIASED_TARGET)
  if(_aliased)
    set(target ${_aliased})
  endif()
  get_target_property(_type ${target} TYPE)
  set(_links)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_direct ${target} LINK_LIBRARIES)
    if(_direct)
      list(APPEND _links ${_direct})
    endif()
  endif()
  get_target_property(_iface ${target} INTERFACE_LINK_LIBRARIES)
  if(_iface)
    list(APPEND _links ${_iface})
  endif()
  foreach(_l ${_links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
    if(NOT _l IN_LIST _seen)
      list(APPEND _seen ${_l})
      set(${out} ${_seen})
      _shopdesk_collect_links(${_l} ${out})
      set(_seen ${${out}})
    endif()
  endforeach()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when target reaches a window library, or any Qt library at all.
function(shopdesk_forbid_windows target)
  set(_all)
  _shopdesk_collect_links(${target} _all)
  foreach(_l ${_all})
    if(_l IN_LIST SHOPDESK_WINDOW_LIBRARIES OR _l MATCHES "_ui$" OR _l MATCHES "^Qt[0-9]*::")
      message(FATAL_ERROR "${target} is a core library but links ${_l}: cores must build without windows")
    endif()
  endforeach()
endfunction()

function(_shopdesk_library name kind dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(_src)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${SHOPDESK_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
    shopdesk_speed_up(${name} ${kind})
  else()
    # A half with no sources yet still has a target, so callers can link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# shopdesk_core_library(goods_core src/goods/core common_core ...): no windows allowed.
function(shopdesk_core_library name dir)
  _shopdesk_library(${name} core ${dir} ${ARGN})
  shopdesk_forbid_windows(${name})
  # No Qt, so nothing for moc to scan.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# shopdesk_ui_library(goods_ui src/goods/ui goods_core common_ui ...).
function(shopdesk_ui_library name dir)
  _shopdesk_library(${name} ui ${dir} ${ARGN})
endfunction()

# The CTest time-out of a test binary, in seconds: past the watchdog's end of a hung test (three
# times its five minutes), so a hang is reported by the test's name rather than the binary's.
set(SHOPDESK_TEST_TIMEOUT 1800)

# One test binary per folder of tests, run by CTest under the offscreen platform. A binary that
# links only core libraries takes the Qt-free test support and is checked like a core library.
function(shopdesk_tests name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(NOT _src)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  cmake_parse_arguments(T "CORE" "" "" ${ARGN})
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${SHOPDESK_WARNINGS})
  if(T_CORE)
    target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} test_support_core GTest::gtest GTest::gmock)
    shopdesk_forbid_windows(${name})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    shopdesk_speed_up(${name} core_tests)
    # The Qt-free binaries carry the label "core" and are built together by the target core_tests.
    set_property(GLOBAL APPEND PROPERTY SHOPDESK_CORE_TESTS ${name})
  else()
    target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} test_support GTest::gtest GTest::gmock)
    shopdesk_speed_up(${name} ui_tests)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # The time-out is a last net for a binary that hangs outside any test: the watchdog ends a hung
  # test well before it and names the test.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SHOPDESK_TEST_MODE=1"
    TIMEOUT ${SHOPDESK_TEST_TIMEOUT})
  if(T_CORE)
    set_tests_properties(${name} PROPERTIES LABELS core)
  endif()
endfunction()

# Automoc runs moc through cmake/moc-own-headers.sh, which keeps only this project's include
# folders on moc's path (why: in the script). Called once, after every target is defined.
function(_shopdesk_targets_in dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    _shopdesk_targets_in(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

function(shopdesk_moc_own_headers)
  get_target_property(_moc Qt6::moc IMPORTED_LOCATION)
  set(SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(BINARY_DIR ${PROJECT_BINARY_DIR})
  set(MOC ${_moc})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-own-headers.sh.in ${PROJECT_BINARY_DIR}/moc-own-headers.sh
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  _shopdesk_targets_in(${PROJECT_SOURCE_DIR} _all)
  foreach(_t ${_all})
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      set_target_properties(${_t} PROPERTIES AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/moc-own-headers.sh)
    endif()
  endforeach()
endfunction()
