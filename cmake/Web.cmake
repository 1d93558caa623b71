# The browser build (emcmake cmake ...): the same game compiled to WebAssembly. The libraries
# come from scripts/install-web-deps.sh (static, without threads); the sprites come from a
# native build, as the rasteriser only runs on the host.

set(CURBSIDE_WEB_SPRITES "" CACHE PATH "A native build's rasterised sprite folder")
if(NOT IS_DIRECTORY "${CURBSIDE_WEB_SPRITES}")
  message(FATAL_ERROR "CURBSIDE_WEB_SPRITES must name a native build's sprite folder "
    "(make web builds it first); got '${CURBSIDE_WEB_SPRITES}'")
endif()
set(CURBSIDE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A page is paid for in bytes before the first frame: the module is built for size.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# Static library packages name their targets "-static"; the game links the plain names.
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Older standard library: coroutines still carry their experimental names.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page: index.html with its script, module and packed files.
function(curbside_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE native_pngs CONFIGURE_DEPENDS "${CURBSIDE_WEB_SPRITES}/*.png")
  # The SVG sources stay home: the data checks read their names from a listing instead.
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/assets/sprites"
    "${CMAKE_SOURCE_DIR}/assets/sprites/*.svg")
  list(SORT svgs)
  list(TRANSFORM svgs REPLACE "\\.svg$" "")
  list(JOIN svgs "\n" names)
  set(listing "${CMAKE_BINARY_DIR}/web-files/sprite-names.txt")
  file(CONFIGURE OUTPUT "${listing}" CONTENT "${names}\n" @ONLY)
  # Sprites palette-quantised where that looks the same; the font cut to the game's letters.
  set(sprites "${CMAKE_BINARY_DIR}/web-files/sprites")
  set(sprites_stamp "${CMAKE_BINARY_DIR}/web-files/sprites.stamp")
  add_custom_command(OUTPUT "${sprites_stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${sprites}"
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/scripts/web-sprites.py"
      "${CURBSIDE_WEB_SPRITES}" "${sprites}"
    COMMAND ${CMAKE_COMMAND} -E touch "${sprites_stamp}"
    DEPENDS ${native_pngs} "${CMAKE_SOURCE_DIR}/scripts/web-sprites.py" VERBATIM)
  set(font "${CMAKE_BINARY_DIR}/web-files/DejaVuSans-Bold.ttf")
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/assets/data/*.json")
  add_custom_command(OUTPUT "${font}"
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/scripts/web-font.py" "${CURBSIDE_WEB_FONT}"
      "${font}" "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/assets/data"
    DEPENDS ${text_sources} "${CMAKE_SOURCE_DIR}/scripts/web-font.py" VERBATIM)
  add_custom_target(${target}_files DEPENDS "${sprites_stamp}" "${font}")
  add_dependencies(${target} ${target}_files)
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set(pre "${CMAKE_SOURCE_DIR}/web/page.js")
  # JavaScript helpers SDL's own browser code calls without declaring them; a file keeps the
  # '$' names away from the shell and Ninja.
  set(js_funcs "${CMAKE_BINARY_DIR}/web-library-funcs.json")
  file(WRITE "${js_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_assets} ${shell} ${pre}
    "${sprites_stamp}" "${font}" "${listing}")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${listing}@/assets/sprites/names.txt"
    "SHELL:--preload-file ${sprites}@/sprites"
    "SHELL:--preload-file ${font}@${CURBSIDE_WEB_FONT}"
    "SHELL:--exclude-file *.svg"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${js_funcs}"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
endfunction()
