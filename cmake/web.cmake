# The browser edition: the same engine and game compiled with emscripten (emcmake), linked to the libraries that
# scripts/build-web-deps built from Debian's sources, into a static site:
#
#   ZORBIC_WEB_OUT/zorbic.js, zorbic.wasm     the game
#   ZORBIC_WEB_OUT/zorbic.data(.js)           the preloaded package: /assets and /config
#   ZORBIC_WEB_OUT/<the files of web/>        the page around it, with its icons and its service worker
#
# `make web` configures this with ZORBIC_WEB_PREFIX (the libraries) and ZORBIC_WEB_OUT (build/web).
if(NOT ZORBIC_WEB_PREFIX)
  message(FATAL_ERROR "ZORBIC_WEB_PREFIX: the prefix scripts/build-web-deps printed")
endif()
if(NOT ZORBIC_WEB_OUT)
  set(ZORBIC_WEB_OUT ${CMAKE_BINARY_DIR}/site)
endif()

# The libraries by path: emcc reads -lSDL2 and friends as its own ports, which cannot be fetched here.
function(zorbic_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ZORBIC_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${ZORBIC_WEB_PREFIX}/include/SDL2;${ZORBIC_WEB_PREFIX}/include")
endfunction()
zorbic_web_library(SDL2::SDL2 libSDL2.a)
zorbic_web_library(zorbic_web_freetype libfreetype.a)
zorbic_web_library(zorbic_web_harfbuzz libharfbuzz.a)
zorbic_web_library(SDL2_image::SDL2_image libSDL2_image.a)
zorbic_web_library(zorbic_web_webp libwebp.a)
zorbic_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
zorbic_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
zorbic_web_library(box2d::box2d libbox2d.a)
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES zorbic_web_harfbuzz zorbic_web_freetype SDL2::SDL2)
# The engine measures texts with these two itself.
set_property(TARGET zorbic_web_freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ZORBIC_WEB_PREFIX}/include/freetype2)
set_property(TARGET zorbic_web_harfbuzz APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ZORBIC_WEB_PREFIX}/include/harfbuzz)
set_property(TARGET zorbic_web_harfbuzz PROPERTY INTERFACE_LINK_LIBRARIES zorbic_web_freetype)
# The web edition's pictures are lossless WebP (tools/web-assets).
set_property(TARGET SDL2_image::SDL2_image PROPERTY INTERFACE_LINK_LIBRARIES zorbic_web_webp SDL2::SDL2)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ZORBIC_WEB_PREFIX}/include)

# Inside the page the assets and the configuration live in the preloaded package.
set(ZORBIC_ASSET_DIR /assets)
set(ZORBIC_CONFIG_DIR /config)
add_compile_options(-O2)

add_subdirectory(engine)
add_subdirectory(game)

# A failing handler, timer or dump field is caught where the engine calls it, and the game goes on. emscripten's
# code catches nothing by default (a throw ends the page), so the files that catch (the error guard and the dump)
# are built to catch, with the rest of the protocol and the clock that call them, and the link lets a throw
# travel; everything else is spared the cost of catching (a throw passes its frames by without their clean-up,
# which leaks what they held but keeps the game going, as the desktop's catch does).
set_source_files_properties(time/time.cpp time/guard.cpp platform/protocol.cpp platform/protocol_commands.cpp
  platform/dump.cpp platform/screenshot.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/engine
  PROPERTIES COMPILE_OPTIONS -fexceptions)

# The game's assets are drawn and synthesised on the build machine, as for the desktop, into a folder of their own.
set(ZORBIC_GENERATED_ASSETS ${CMAKE_BINARY_DIR}/assets)
block()
  set(ZORBIC_ASSET_DIR ${ZORBIC_GENERATED_ASSETS})
  add_subdirectory(assets)
endblock()

set(PLATFORM_SOURCE ${CMAKE_SOURCE_DIR}/engine/platform)
target_link_options(zorbic PRIVATE
  -O2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sDYNAMIC_EXECUTION=0
  -sDISABLE_EXCEPTION_CATCHING=0
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  # For the asset package's loader (zorbic.data.js).
  -sEXPORTED_RUNTIME_METHODS=FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency
  # SDL's audio calls two helpers of emscripten's that it does not ask for itself.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PLATFORM_SOURCE}/web_library_funcs.json
  --js-library ${PLATFORM_SOURCE}/web_library.js
  # Each as one option: CMake would fold a second bare --pre-js into the first.
  "SHELL:--pre-js ${PLATFORM_SOURCE}/web_page.js"
  "SHELL:--pre-js ${PLATFORM_SOURCE}/web_documents.js")
set_property(TARGET zorbic APPEND PROPERTY LINK_DEPENDS ${PLATFORM_SOURCE}/web_page.js
  ${PLATFORM_SOURCE}/web_documents.js ${PLATFORM_SOURCE}/web_library.js)
set_target_properties(zorbic PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORBIC_WEB_OUT})

# The preloaded package: the assets the web edition carries (tools/web-assets chooses and shrinks them) under
# /assets, and the configuration under /config.
find_program(ZORBIC_FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools NO_DEFAULT_PATH REQUIRED)
set(PACKAGE ${CMAKE_BINARY_DIR}/package)
# Always run: web-assets rewrites only what changed, and the package is a matter of seconds.
add_custom_target(zorbic_web_package ALL
  COMMAND ${ZORBIC_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web-assets ${ZORBIC_GENERATED_ASSETS} ${PACKAGE}/assets
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PACKAGE}/config
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/config ${PACKAGE}/config
  COMMAND ${ZORBIC_PYTHON} ${ZORBIC_FILE_PACKAGER} ${ZORBIC_WEB_OUT}/zorbic.data --preload ${PACKAGE}@/
          --js-output=${ZORBIC_WEB_OUT}/zorbic.data.js
  BYPRODUCTS ${ZORBIC_WEB_OUT}/zorbic.data ${ZORBIC_WEB_OUT}/zorbic.data.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the assets for the page" VERBATIM)
add_dependencies(zorbic_web_package zorbic_assets)

# The page around the game (tools/web-page: the files of web/ stamped with the build, the icons, the offline
# copy's list), once the game and its package are in place.
add_custom_target(zorbic_web_page ALL
  COMMAND ${ZORBIC_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web-page ${CMAKE_SOURCE_DIR}/web ${CMAKE_SOURCE_DIR}/assets/images
          ${ZORBIC_GENERATED_ASSETS}/123Marker.ttf ${ZORBIC_WEB_OUT}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Finishing the page" VERBATIM)
add_dependencies(zorbic_web_page zorbic zorbic_web_package)
