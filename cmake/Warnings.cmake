# Compile options shared by every target of ours (not by third-party code).
add_library(mirel_options INTERFACE)
target_compile_options(mirel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict/-Wstringop-overflow warnings inside std::string at -O2/-O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(mirel_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(MIREL_WERROR)
  target_compile_options(mirel_options INTERFACE -Werror)
endif()
if(MIREL_SANITIZE)
  target_compile_options(mirel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mirel_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(mirel_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(mirel_options INTERFACE
  MIREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  MIREL_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
