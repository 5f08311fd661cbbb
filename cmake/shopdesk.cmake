# Helpers shared by every area's CMakeLists.
#
# Every business area is two static libraries: <area>_core (tables, stores and rules over the
# table database; no Qt Widgets or Gui) and <area>_ui (its windows). The core half is checked when
# it is defined: if anything it links reaches Qt's Gui or Widgets, or a window library, the
# configure step fails, so a rule can always be linked and tested without a window system.

set(SHOPDESK_WARNINGS -Wall -Wextra)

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

function(_shopdesk_library name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(_src)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${SHOPDESK_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A half with no sources yet still has a target, so callers can link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# shopdesk_core_library(goods_core src/goods/core common_core ...): no windows allowed.
function(shopdesk_core_library name dir)
  _shopdesk_library(${name} ${dir} ${ARGN})
  shopdesk_forbid_windows(${name})
endfunction()

# shopdesk_ui_library(goods_ui src/goods/ui goods_core common_ui ...).
function(shopdesk_ui_library name dir)
  _shopdesk_library(${name} ${dir} ${ARGN})
endfunction()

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
    # The Qt-free binaries carry the label "core" and are built together by the target core_tests.
    set_property(GLOBAL APPEND PROPERTY SHOPDESK_CORE_TESTS ${name})
  else()
    target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} test_support GTest::gtest GTest::gmock)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SHOPDESK_TEST_MODE=1"
    TIMEOUT 900)
  if(T_CORE)
    set_tests_properties(${name} PROPERTIES LABELS core)
  endif()
endfunction()
