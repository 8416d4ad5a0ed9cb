# The web build, configured with emscripten (script/web): the engine, the game, the headless
# app and the GL ES 3 renderer as on the desktop, with the page's own backends (src/backends/web)
# and program (src/app/web). Outside libraries come as source or headers in WEB_THIRD_PARTY,
# which script/web fills: fmt (header-only), stb's picture headers, pugixml's source.
if(NOT WEB_THIRD_PARTY OR NOT EXISTS "${WEB_THIRD_PARTY}/pugixml/pugixml.cpp")
  message(FATAL_ERROR "WEB_THIRD_PARTY must name the folder script/web prepares")
endif()
add_compile_definitions(FMT_HEADER_ONLY)
# The coroutine names come from std::experimental there (src/backends/web/compat/coroutine).
add_compile_options(-Wall -Wextra -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/src/backends/web/compat" "${WEB_THIRD_PARTY}/include"
  "${WEB_THIRD_PARTY}/pugixml")

add_library(web_third_party STATIC "${WEB_THIRD_PARTY}/pugixml/pugixml.cpp" src/backends/web/StbImages.cpp)
target_compile_options(web_third_party PRIVATE -w)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/src/engine/host/jni/")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC src)
target_link_libraries(engine PRIVATE web_third_party)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/game/*.cpp src/world/*.cpp src/player/*.cpp src/ui/*.cpp src/data/*.cpp src/platform/*.cpp src/scenes/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
set(WEB_PCH <functional> <memory> <string> <vector> <map> <optional> <fmt/format.h>)
target_precompile_headers(engine PRIVATE ${WEB_PCH})
target_precompile_headers(game PRIVATE ${WEB_PCH} "${CMAKE_SOURCE_DIR}/src/engine/scene/Engine.h")

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC game)

file(GLOB GLES_BACKEND_SOURCES CONFIGURE_DEPENDS src/backends/gles/*.cpp)
add_library(backend_gles STATIC ${GLES_BACKEND_SOURCES})
target_link_libraries(backend_gles PUBLIC engine)
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
list(FILTER WEB_BACKEND_SOURCES EXCLUDE REGEX "/StbImages\\.cpp$")
add_library(backend_web STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(backend_web PUBLIC engine)

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(vantrell ${WEB_APP_SOURCES})
target_link_libraries(vantrell PRIVATE app backend_gles backend_web)
# Emscripten's page writer fails at -O2, so the program is a .js file and the page is ours (web/).
set_target_properties(vantrell PROPERTIES SUFFIX ".js")
target_link_options(vantrell PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_vantrell_status','_vantrell_page_point']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  --preload-file "${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET vantrell APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Config/SkinData.xml")
