# Every outside library comes from Debian's packages (tools/install-deps.sh installs them).
find_package(SDL2 REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
# The module form: Bullet's own config file yields a relative include path that breaks.
find_package(Bullet REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Threads REQUIRED)

add_library(longhand_bullet INTERFACE)
target_include_directories(longhand_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(longhand_bullet INTERFACE ${BULLET_LIBRARIES})
