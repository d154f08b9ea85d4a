add_library(longhand_options INTERFACE)
target_compile_options(longhand_options INTERFACE -Wall -Wextra -Wpedantic
  $<$<COMPILE_LANGUAGE:CXX>:-Wshadow -Wold-style-cast -Wnon-virtual-dtor>)
if(LONGHAND_WERROR)
  target_compile_options(longhand_options INTERFACE -Werror)
endif()
if(LONGHAND_SANITIZE)
  target_compile_options(longhand_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(longhand_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(longhand_options INTERFACE
  LONGHAND_VERSION="${PROJECT_VERSION}"
  LONGHAND_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# longhand_module(name DIR folder [EXCLUDE subfolder...] [DEPS ...]) makes one static library from
# every .cpp of a folder; an EXCLUDE subfolder is a module of its own (one with further links).
function(longhand_module name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${sub}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC longhand_options ${ARG_DEPS})
  else()
    # A folder with headers only (or nothing yet) still gives a target to link against.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE longhand_options ${ARG_DEPS})
  endif()
endfunction()
