# The layers' include folders. Every header is included by its path from the repository's root
# ("shell/main_window.h"), but no target sees the root: each library publishes the headers it
# lists, under their own prefix, in an include folder of its own in the build tree. A target thus
# finds the headers of the libraries it links and no others, so an include that points up a
# layer does not compile.
#
#   varnel_public_headers(TARGET PREFIX HEADER...)
#   varnel_private_headers(TARGET PREFIX HEADER...)
#
# HEADER is a path relative to the calling folder; it is published as PREFIX/HEADER, to the
# libraries that link TARGET too (public), or to TARGET's own sources alone (private: the pieces
# that its files share and nothing else may include).
function(varnel_stage_headers stage prefix)
  file(REMOVE_RECURSE ${stage})
  foreach(header IN LISTS ARGN)
    get_filename_component(dir ${stage}/${prefix}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${stage}/${prefix}/${header} SYMBOLIC)
  endforeach()
endfunction()

function(varnel_public_headers target prefix)
  set(stage ${CMAKE_BINARY_DIR}/layers/${target})
  varnel_stage_headers(${stage} ${prefix} ${ARGN})
  target_include_directories(${target} PUBLIC ${stage})
endfunction()

function(varnel_private_headers target prefix)
  set(stage ${CMAKE_BINARY_DIR}/layers-private/${target})
  varnel_stage_headers(${stage} ${prefix} ${ARGN})
  target_include_directories(${target} PRIVATE ${stage})
endfunction()
