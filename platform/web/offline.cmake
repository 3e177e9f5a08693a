# Writes the page's service worker: its cache is named after the contents of the files it keeps, and
# it knows each file's SHA-256, so it keeps and serves only this build's own bytes.
# cmake -DFOLDER=page -DTEMPLATE=sw.js.in -DOUTPUT=page/sw.js "-DFILES=index.html|page.js|..." -P offline.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
set(entries "")
foreach(file ${files})
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND entries "  '${file}': '${digest}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 NUBERAPO_BUILD)
list(JOIN entries ",\n" NUBERAPO_FILES)
file(READ ${TEMPLATE} template)
string(CONFIGURE "${template}" worker @ONLY)
# The comments are for the source alone (every one has a line of its own): a quarter of this file's
# weight in the page was comments.
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" worker "\n${worker}")
string(REGEX REPLACE "^\n" "" worker "${worker}")
file(WRITE ${OUTPUT} "${worker}")
