# Builds the shipped assets under ${GAME_ASSETS_DIR} from the sources in content/.
# Hand-written files under content/assets/ are copied as they are; tools add
# their generated files through game_content_step().
set(CONTENT_STAMPS "")

# game_content_step(NAME <name> OUTPUT <file> COMMAND <one command...> DEPENDS <files/targets...>)
# The command must write OUTPUT (a stamp file or the generated file itself).
function(game_content_step)
  cmake_parse_arguments(STEP "" "NAME;OUTPUT" "COMMAND;DEPENDS" ${ARGN})
  # Ninja makes an output's folder itself; Make does not.
  get_filename_component(step_dir "${STEP_OUTPUT}" DIRECTORY)
  add_custom_command(OUTPUT ${STEP_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${step_dir}
    COMMAND ${STEP_COMMAND}
    DEPENDS ${STEP_DEPENDS} COMMENT "content: ${STEP_NAME}" VERBATIM)
  set(CONTENT_STAMPS ${CONTENT_STAMPS} ${STEP_OUTPUT} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE CONTENT_STATIC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content-static.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/assets ${GAME_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content-static.stamp
  DEPENDS ${CONTENT_STATIC} COMMENT "content: copy hand-written assets" VERBATIM)
list(APPEND CONTENT_STAMPS ${CMAKE_BINARY_DIR}/content-static.stamp)

file(GLOB CONTENT_MODULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.cmake)
foreach(module ${CONTENT_MODULES})
  include(${module})
endforeach()

add_custom_target(content ALL DEPENDS ${CONTENT_STAMPS})
