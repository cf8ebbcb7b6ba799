# The text sheets, the language tables and the generated key table (Strings.h), from the
# sources in content/localisation. Game code includes "localisation/keys/Strings.h".
set(TEXTS_SOURCE_DIR ${CMAKE_SOURCE_DIR}/content/localisation)
set(TEXTS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(TEXTS_KEYS_HEADER ${TEXTS_GENERATED_DIR}/localisation/keys/Strings.h)
file(GLOB TEXTS_SOURCES CONFIGURE_DEPENDS ${TEXTS_SOURCE_DIR}/*)

game_content_step(NAME texts OUTPUT ${TEXTS_KEYS_HEADER}
  COMMAND textsheets ${TEXTS_SOURCE_DIR} ${GAME_ASSETS_DIR} ${TEXTS_KEYS_HEADER}
  DEPENDS textsheets ${TEXTS_SOURCES})

add_custom_target(texts_keys DEPENDS ${TEXTS_KEYS_HEADER})
target_include_directories(gamecode PUBLIC ${TEXTS_GENERATED_DIR})
add_dependencies(gamecode texts_keys)
