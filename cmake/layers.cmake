# The layers of the stub, one folder of src/ each, lowest first. A layer's library is built from the
# files of its folder in this build's world and sees only its own headers and those of the layers it
# builds on (each layer's include root holds a link to its own folder alone), so an include that
# reaches upward does not compile. Siblings may build on each other where needed, never in a circle.
set(QELU_LAYERS core archive ui desktop actions uninstall driver)
set(QELU_LAYER_DEPS_core)
set(QELU_LAYER_DEPS_archive core)
set(QELU_LAYER_DEPS_ui archive)
set(QELU_LAYER_DEPS_desktop archive ui)
set(QELU_LAYER_DEPS_actions archive ui desktop)
set(QELU_LAYER_DEPS_uninstall actions desktop ui)
set(QELU_LAYER_DEPS_driver uninstall)

foreach(layer ${QELU_LAYERS})
  qelu_add_folder(${CMAKE_SOURCE_DIR}/src/${layer})
  set(sources)
  get_property(sources GLOBAL PROPERTY QELU_PORTABLE_${layer})
  if(WIN32)
    get_property(win32_sources GLOBAL PROPERTY QELU_WIN32_${layer})
    list(APPEND sources ${win32_sources})
  endif()
  set(include_root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${include_root}/${layer} SYMBOLIC)
  # The empty file keeps a layer without files of this world a valid library.
  add_library(qelu_${layer} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(qelu_${layer} PUBLIC ${include_root})
  foreach(below ${QELU_LAYER_DEPS_${layer}})
    target_link_libraries(qelu_${layer} PUBLIC qelu_${below})
  endforeach()
  # The stub only reads: the writers form a library of their own that it does not link. It takes
  # the layer's headers, not its objects, which the programs that link it have already.
  get_property(writers GLOBAL PROPERTY QELU_WRITER_${layer})
  if(writers)
    add_library(qelu_${layer}_writer STATIC ${writers})
    target_include_directories(qelu_${layer}_writer PUBLIC ${include_root})
    foreach(below ${QELU_LAYER_DEPS_${layer}})
      target_include_directories(qelu_${layer}_writer PUBLIC ${CMAKE_BINARY_DIR}/layers/${below})
    endforeach()
  endif()
endforeach()

# Links every layer's objects into target: object libraries hand their objects only to the targets
# that name them directly.
function(qelu_link_layers target)
  foreach(layer ${QELU_LAYERS})
    target_link_libraries(${target} PRIVATE qelu_${layer})
  endforeach()
endfunction()

# Compiles the tests of world (HOST_TEST or WIN32_TEST) of every layer, each with the headers of its
# own layer and those below, plus gtest_target and extra libraries, and links them into target.
function(qelu_link_layer_tests target world gtest_target)
  foreach(layer ${QELU_LAYERS})
    get_property(tests GLOBAL PROPERTY QELU_${world}_${layer})
    if(tests)
      add_library(qelu_${layer}_${world} OBJECT ${tests})
      target_link_libraries(qelu_${layer}_${world} PUBLIC qelu_${layer} ${gtest_target} ${ARGN})
      target_link_libraries(${target} PRIVATE qelu_${layer}_${world})
    endif()
  endforeach()
endfunction()
