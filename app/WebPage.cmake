# The browser build's program: orvball.js and orvball.wasm, the packed assets (orvball.data) and
# our own page, all in BUILD/site, which `make serve-web` serves.
set(site "${CMAKE_BINARY_DIR}/site")
set(web_font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(NOT EXISTS "${web_font}")
  message(FATAL_ERROR "${web_font} is missing (package fonts-dejavu-core)")
endif()
add_executable(orvball web.cpp)
target_link_libraries(orvball PRIVATE game_hooks engine_web)
target_compile_definitions(orvball PRIVATE ORVBALL_POSITION_SERVER="${ORVBALL_POSITION_SERVER}"
                                           ORVBALL_STORE_PAGE="${ORVBALL_STORE_PAGE}"
                                           ORVBALL_PRIVACY_PAGE="${ORVBALL_PRIVACY_PAGE}")
# Debian's emcc fails in the minifier of its HTML output, so it writes the script and we ship the page.
set_target_properties(orvball PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
target_link_options(orvball PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "--preload-file=${ORVBALL_ASSETS_DIR}@/assets"
  # The widget font, where the desktop finds it (package fonts-dejavu-core).
  "--preload-file=${web_font}@${web_font}")
set_property(TARGET orvball APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html")
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${ORVBALL_ASSETS_DIR}/*")
set_property(TARGET orvball APPEND PROPERTY LINK_DEPENDS ${asset_files})
add_custom_command(TARGET orvball POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html" "${site}/index.html")
