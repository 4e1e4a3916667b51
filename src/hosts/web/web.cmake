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
foreach(name index.html page.js page.css)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${MODE13_WEB_DIR}/page/${name} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${MODE13_WEB_DIR}/page/${name})
  list(APPEND MODE13_PAGE_FILES ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(mode13_page ALL DEPENDS ${MODE13_PAGE_FILES} ${MODE13_SERVED_SAMPLES})
add_custom_target(mode13_pack DEPENDS ${CMAKE_BINARY_DIR}/pack/font/Uni2-VGA16.psf
                  ${MODE13_PACKED_SAMPLES})

add_executable(mode13_web ${MODE13_WEB_DIR}/web_main.cpp ${MODE13_WEB_DIR}/web_host.cpp)
add_dependencies(mode13_web mode13_pack)
set_target_properties(mode13_web PROPERTIES OUTPUT_NAME mode13 SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(mode13_web PRIVATE mode13core)
target_compile_options(mode13core PUBLIC -fexceptions)
target_link_options(mode13_web PRIVATE
  -fexceptions
  -sASYNCIFY -sASYNCIFY_IMPORTS=[mode13_web_sleep] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,ccall,UTF8ToString]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_mode13_import]
  -lidbfs.js
  --js-library ${MODE13_WEB_DIR}/web_shim.js
  --preload-file ${CMAKE_BINARY_DIR}/pack@/)
set_property(TARGET mode13_web APPEND PROPERTY LINK_DEPENDS ${MODE13_WEB_DIR}/web_shim.js)
