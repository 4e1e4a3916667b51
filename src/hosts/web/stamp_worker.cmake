# Writes the service worker with the build's stamp: a hash of the files it
# caches, so that every new build gets a new cache and the old one goes.
# cmake -DTEMPLATE=sw.js -DOUTPUT=out/sw.js -DFILES="a;b" -P stamp_worker.cmake
cmake_minimum_required(VERSION 3.16)
set(hashes "")
foreach(file ${FILES})
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING ${stamp} 0 16 MODE13_BUILD)
file(READ ${TEMPLATE} text)
string(REPLACE "@MODE13_BUILD@" "${MODE13_BUILD}" text "${text}")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
