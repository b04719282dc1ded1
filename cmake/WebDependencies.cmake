# The browser build's libraries, as the same targets the desktop build gets from pkg-config, so
# every folder links them the same way. scripts/web-deps.sh builds them from Debian's source
# packages into ORVBALL_WEB_DEPS (BUILD/deps): libraries and headers in prefix/, sources in src/.
set(ORVBALL_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where scripts/web-deps.sh built the browser's libraries")
set(web_prefix "${ORVBALL_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/.imgui")
  message(FATAL_ERROR "the browser's libraries are not built in ${ORVBALL_WEB_DEPS}: run scripts/web-deps.sh ${CMAKE_BINARY_DIR}")
endif()

function(web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
                                           INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}"
                                           INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

web_library(PkgConfig::BULLET INCLUDES "${web_prefix}/include/bullet"
            LIBS "${web_prefix}/lib/libBulletDynamics.a;${web_prefix}/lib/libBulletCollision.a;${web_prefix}/lib/libLinearMath.a")
web_library(PkgConfig::SQLITE3 INCLUDES "${web_prefix}/include" LIBS "${web_prefix}/lib/libsqlite3.a")
web_library(PkgConfig::SDL2 INCLUDES "${web_prefix}/include/SDL2" LIBS "${web_prefix}/lib/libSDL2.a")
web_library(PkgConfig::IMGUI INCLUDES "${web_prefix}/include/imgui" LIBS "${web_prefix}/lib/libimgui.a")

# Header-only libraries come from the system's Debian packages, each through a folder of its own
# so that emcc never sees the rest of /usr/include.
set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
foreach(header nlohmann stb)
  if(NOT EXISTS "/usr/include/${header}")
    message(FATAL_ERROR "/usr/include/${header} is missing (packages nlohmann-json3-dev, libstb-dev)")
  endif()
  file(MAKE_DIRECTORY "${web_headers}/${header}")
  file(CREATE_LINK "/usr/include/${header}" "${web_headers}/${header}/${header}" SYMBOLIC)
endforeach()
web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}/nlohmann")
web_library(PkgConfig::STB INCLUDES "${web_headers}/stb/stb")

# ImGui's SDL and OpenGL backends, from the same Debian source as the core.
file(GLOB imgui_sources "${ORVBALL_WEB_DEPS}/src/imgui/imgui-*")
set(IMGUI_BACKEND_DIR "${imgui_sources}/backends" CACHE PATH "ImGui backend sources" FORCE)

# What emscripten's C++ library (libc++ 13) lacks of C++20, ahead of its own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/web/libcxx")
# clang 14 warns that it reaches those coroutine names through std::experimental.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The engine catches exceptions (a bad scene file, a component that throws), which emscripten
# leaves off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
