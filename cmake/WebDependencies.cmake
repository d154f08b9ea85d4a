# The web build's outside libraries: Bullet and SDL2 built for WebAssembly by tools/web/deps.sh
# into LONGHAND_WEB_PREFIX, header-only libraries linked into its include folder, and WebGL2
# from emscripten itself. The targets carry the names the native build uses.
if(NOT LONGHAND_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DLONGHAND_WEB_PREFIX=DIR (tools/web/build.sh sets it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${LONGHAND_WEB_PREFIX})
find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH PATHS ${LONGHAND_WEB_PREFIX}/lib/cmake/SDL2)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LONGHAND_WEB_PREFIX}/include)

# stb's implementations are compiled into the engine on the web (see engine/platform/StbWeb.cpp).
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${LONGHAND_WEB_PREFIX}/include/stb)

# WebGL2 through emscripten's GLES3 headers; no loader library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lEGL -lGL)

add_library(longhand_bullet INTERFACE)
target_include_directories(longhand_bullet SYSTEM INTERFACE ${LONGHAND_WEB_PREFIX}/include/bullet)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(longhand_bullet INTERFACE ${LONGHAND_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# Exceptions are off in emscripten unless asked for, at compile and at link time.
add_compile_options(-fexceptions)
# EM_ASM's $0 arguments, and coroutines through the TS header that clang 14 warns about.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
