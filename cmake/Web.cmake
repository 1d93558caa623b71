# The browser build (emcmake cmake ...): the same game compiled to WebAssembly. The libraries
# come from scripts/install-web-deps.sh (static, without threads); the sprites come from a
# native build, as the rasteriser only runs on the host.

set(CURBSIDE_WEB_SPRITES "" CACHE PATH "A native build's rasterised sprite folder")
if(NOT IS_DIRECTORY "${CURBSIDE_WEB_SPRITES}")
  message(FATAL_ERROR "CURBSIDE_WEB_SPRITES must name a native build's sprite folder "
    "(make web builds it first); got '${CURBSIDE_WEB_SPRITES}'")
endif()
set(CURBSIDE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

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
  file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*"
    "${CURBSIDE_WEB_SPRITES}/*.png")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set(pre "${CMAKE_SOURCE_DIR}/web/page.js")
  # JavaScript helpers SDL's own browser code calls without declaring them; a file keeps the
  # '$' names away from the shell and Ninja.
  set(js_funcs "${CMAKE_BINARY_DIR}/web-library-funcs.json")
  file(WRITE "${js_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_assets} ${shell} ${pre})
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${CURBSIDE_WEB_SPRITES}@/sprites"
    "SHELL:--preload-file ${CURBSIDE_WEB_FONT}@${CURBSIDE_WEB_FONT}"
    "SHELL:--exclude-file *.svg-out"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${js_funcs}"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
endfunction()
