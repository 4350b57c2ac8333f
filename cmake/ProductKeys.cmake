# Product keys. Files written with one key can only be read with the same one,
# so these values are fixed once per product; they are build settings rather
# than literals in the code.
set(JANGGI_SAVE_KEY "VKJ" CACHE STRING "Three ASCII letters that scramble the save files")
set(JANGGI_DOWNLOAD_LIST_MASK "0x5A" CACHE STRING "One-byte mask that hides the download list")
set(JANGGI_TEXTURE_KEY "6e696e65666f6c64626f617264323031"
    CACHE STRING "128-bit texture container key, 32 hexadecimal digits")

string(LENGTH "${JANGGI_SAVE_KEY}" _save_key_length)
if(NOT _save_key_length EQUAL 3)
  message(FATAL_ERROR "JANGGI_SAVE_KEY must be exactly three letters")
endif()
string(LENGTH "${JANGGI_TEXTURE_KEY}" _texture_key_length)
if(NOT _texture_key_length EQUAL 32 OR NOT JANGGI_TEXTURE_KEY MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "JANGGI_TEXTURE_KEY must be 32 hexadecimal digits")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/ProductKeys.h.in
               ${CMAKE_BINARY_DIR}/generated/janggi/ProductKeys.h @ONLY)
add_library(janggi_product_keys INTERFACE)
target_include_directories(janggi_product_keys INTERFACE ${CMAKE_BINARY_DIR}/generated)
