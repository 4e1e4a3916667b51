# The browser build (Emscripten): the core library and the web host as
# mode13.js and mode13.wasm beside the page, the console font and the sample
# pictures packed into mode13.data. Included by the top CMakeLists.txt when
# building with emcmake.
set(MODE13_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/web)
set(MODE13_WEB_FONT /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH
    "The gzipped console font shipped with the page")

# The font, uncompressed: the page has no zlib.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/pack/font/Uni2-VGA16.psf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pack/font
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" ${MODE13_WEB_FONT}
          ${CMAKE_BINARY_DIR}/pack/font/Uni2-VGA16.psf
  DEPENDS ${MODE13_WEB_FONT}
  COMMENT "Unpacking the console font"
  VERBATIM)

file(GLOB MODE13_SAMPLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/samples/*)
set(MODE13_PACKED_SAMPLES)
set(MODE13_SERVED_SAMPLES)
foreach(sample ${MODE13_SAMPLES})
  get_filename_component(name ${sample} NAME)
  foreach(folder pack/samples samples)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${sample} ${CMAKE_BINARY_DIR}/${folder}/${name}
      DEPENDS ${sample})
  endforeach()
  list(APPEND MODE13_PACKED_SAMPLES ${CMAKE_BINARY_DIR}/pack/samples/${name})
  list(APPEND MODE13_SERVED_SAMPLES ${CMAKE_BINARY_DIR}/samples/${name})
endforeach()

set(MODE13_PAGE_FILES)
foreach(name index.html page.js page.css storage.js touch.js manifest.webmanifest icon.svg)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${MODE13_WEB_DIR}/page/${name} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${MODE13_WEB_DIR}/page/${name})
  list(APPEND MODE13_PAGE_FILES ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(mode13_page ALL DEPENDS ${MODE13_PAGE_FILES} ${MODE13_SERVED_SAMPLES})
add_custom_target(mode13_pack DEPENDS ${CMAKE_BINARY_DIR}/pack/font/Uni2-VGA16.psf
                  ${MODE13_PACKED_SAMPLES})

# Exceptions are JavaScript's: Debian's Emscripten cannot build native wasm
# exceptions together with Asyncify (its optimiser aborts).
target_compile_options(mode13core PUBLIC -fexceptions)
set(MODE13_WEB_LINK_OPTIONS
  -fexceptions
  -sASYNCIFY -sASYNCIFY_IMPORTS=[mode13_web_sleep] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,ccall,UTF8ToString]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_mode13_import]
  -lidbfs.js
  --js-library ${MODE13_WEB_DIR}/web_shim.js)

# The page's program: mode13.js and mode13.wasm, the files in mode13.data.
add_executable(mode13_web ${MODE13_WEB_DIR}/web_main.cpp ${MODE13_WEB_DIR}/web_host.cpp)
add_dependencies(mode13_web mode13_pack)
set_target_properties(mode13_web PROPERTIES OUTPUT_NAME mode13 SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(mode13_web PRIVATE mode13core)
target_link_options(mode13_web PRIVATE ${MODE13_WEB_LINK_OPTIONS}
                    --preload-file ${CMAKE_BINARY_DIR}/pack@/)
set_property(TARGET mode13_web APPEND PROPERTY LINK_DEPENDS ${MODE13_WEB_DIR}/web_shim.js)

# The one-file page (make web builds it too): the program with its wasm and files
# embedded, inlined into mode13.html with the page's scripts.
add_executable(mode13_web_single ${MODE13_WEB_DIR}/web_main.cpp
               ${MODE13_WEB_DIR}/web_host.cpp)
add_dependencies(mode13_web_single mode13_pack)
set_target_properties(mode13_web_single PROPERTIES OUTPUT_NAME mode13-single SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/single)
target_link_libraries(mode13_web_single PRIVATE mode13core)
target_link_options(mode13_web_single PRIVATE ${MODE13_WEB_LINK_OPTIONS} -sSINGLE_FILE
                    --embed-file ${CMAKE_BINARY_DIR}/pack@/)
set_property(TARGET mode13_web_single APPEND PROPERTY LINK_DEPENDS ${MODE13_WEB_DIR}/web_shim.js)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/mode13.html
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR}
          -DPROGRAM=${CMAKE_BINARY_DIR}/single/mode13-single.js
          -DOUTPUT=${CMAKE_BINARY_DIR}/mode13.html -P ${MODE13_WEB_DIR}/inline_page.cmake
  DEPENDS ${MODE13_WEB_DIR}/inline_page.cmake ${MODE13_PAGE_FILES} mode13_web_single
  COMMENT "Writing the one-file page mode13.html"
  VERBATIM)
add_custom_target(mode13_single ALL DEPENDS ${CMAKE_BINARY_DIR}/mode13.html)

# The service worker, stamped with the build of the files it caches.
set(MODE13_CACHED ${MODE13_PAGE_FILES} ${CMAKE_BINARY_DIR}/mode13.js ${CMAKE_BINARY_DIR}/mode13.wasm
    ${CMAKE_BINARY_DIR}/mode13.data)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${MODE13_WEB_DIR}/page/sw.js -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js
          "-DFILES=${MODE13_CACHED}" -P ${MODE13_WEB_DIR}/stamp_worker.cmake
  DEPENDS ${MODE13_WEB_DIR}/page/sw.js ${MODE13_WEB_DIR}/stamp_worker.cmake ${MODE13_PAGE_FILES} mode13_web
  COMMENT "Stamping the service worker"
  VERBATIM)
add_custom_target(mode13_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
