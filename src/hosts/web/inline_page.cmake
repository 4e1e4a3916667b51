# Writes the page as one HTML file that starts from disk: the style sheet and
# the scripts (the program's with its wasm and files embedded) inline; no
# manifest or worker, which a page opened from a file cannot have.
# cmake -DDIR=build-web -DPROGRAM=mode13-single.js -DOUTPUT=mode13.html -P inline_page.cmake
cmake_minimum_required(VERSION 3.16)
file(READ ${DIR}/index.html html)

function(inline_file tag_open path tag_close out_var)
  file(READ ${path} text)
  # Nothing in a script may end its element early.
  string(REPLACE "</script" "<\\/script" text "${text}")
  set(${out_var} "${tag_open}${text}${tag_close}" PARENT_SCOPE)
endfunction()

inline_file("<style>\n" ${DIR}/page.css "</style>" style)
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "${style}" html "${html}")
foreach(script storage.js page.js touch.js)
  inline_file("<script>\n" ${DIR}/${script} "</script>" inlined)
  string(REPLACE "<script src=\"${script}\"></script>" "${inlined}" html "${html}")
endforeach()
inline_file("<script>\n" ${PROGRAM} "</script>" inlined)
string(REPLACE "<script async src=\"mode13.js\"></script>" "${inlined}" html "${html}")
string(REGEX REPLACE "<link rel=\"manifest\"[^>]*>\n?" "" html "${html}")
string(REGEX REPLACE "<link rel=\"icon\"[^>]*>" "<link rel=\"icon\" href=\"data:,\">" html "${html}")
if(html MATCHES "<script [^>]*src=|<link rel=\"stylesheet\"")
  message(FATAL_ERROR "a file of the page is not inlined")
endif()
file(WRITE ${OUTPUT}.new "${html}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
