# The layers' include folders. Every header is included by its path from the repository's root
# ("shell/main_window.h"), but no target sees the root: each library publishes the headers it
# lists, under their own prefix, in an include folder of its own in the build tree. A target thus
# finds the headers of the libraries it links and no others, so an include that points up a
# layer does not compile.
#
#   varnel_public_headers(TARGET PREFIX HEADER...)
#
# HEADER is a path relative to the calling folder; it is published as PREFIX/HEADER.
function(varnel_public_headers target prefix)
  set(stage ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${stage})
  foreach(header IN LISTS ARGN)
    get_filename_component(dir ${stage}/${prefix}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${stage}/${prefix}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${stage})
endfunction()
