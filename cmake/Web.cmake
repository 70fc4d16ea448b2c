# The browser build (emcmake cmake): the same libraries as the desktop's, built for WebAssembly
# from their sources by tools/web/deps.sh into a prefix of their own (GLINTMOOR_WEB_PREFIX), and
# the machine's own header-only ones. No tests, benchmarks or fuzz targets: those run natively,
# and the page is tested in a browser (tests/web/).
set(GLINTMOOR_WEB_PREFIX "" CACHE PATH "The folder tools/web/deps.sh built the browser's libraries into")
if(NOT GLINTMOOR_WEB_PREFIX OR NOT IS_DIRECTORY "${GLINTMOOR_WEB_PREFIX}/lib")
  message(FATAL_ERROR "The browser build needs GLINTMOOR_WEB_PREFIX, the folder that "
    "tools/web/deps.sh prints (tools/web.sh passes it)")
endif()
set(GLINTMOOR_TESTS OFF CACHE BOOL "" FORCE)
set(GLINTMOOR_BENCH OFF CACHE BOOL "" FORCE)
set(GLINTMOOR_FUZZ OFF CACHE BOOL "" FORCE)
set(GLINTMOOR_SANITIZE OFF CACHE BOOL "" FORCE)

# Only the prefix's pkg-config files: never the machine's, which describe the desktop's builds.
# Set here rather than by emcmake's environment, so a re-run of cmake from ninja sees them too.
set(ENV{PKG_CONFIG_LIBDIR} "${GLINTMOOR_WEB_PREFIX}/lib/pkgconfig:${GLINTMOOR_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
pkg_check_modules(WEB_LIBS REQUIRED sdl2 SDL2_ttf SDL2_mixer bullet sqlite3 libcrypto)

# nlohmann/json, GLM and stb are headers only: the machine's serve, seen through a folder that
# holds nothing else (the rest of /usr/include is the desktop's C library).
set(GLINTMOOR_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GLINTMOOR_HOST_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/setup.sh installs it)")
  endif()
  if(NOT EXISTS ${GLINTMOOR_HOST_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${GLINTMOOR_HOST_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

# The game catches the JSON library's exceptions on bad input; WebAssembly's own exceptions cost
# little where nothing throws (emscripten's JavaScript ones wrap every call).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Emscripten 3.1.6's libc++ 13 has coroutines only as <experimental/coroutine>: a <coroutine> of
# the browser build's own gives its types the standard's names (clang then warns that it found
# the experimental ones).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web/std)
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(glintmoor_web_libraries INTERFACE)
target_include_directories(glintmoor_web_libraries SYSTEM INTERFACE
  ${WEB_LIBS_INCLUDE_DIRS} ${GLINTMOOR_HOST_HEADERS})
target_compile_options(glintmoor_web_libraries INTERFACE ${WEB_LIBS_CFLAGS_OTHER})
# The libraries are static archives, named by their paths: emcc reads some -l names as its own
# ports (-lSDL2_mixer turns on USE_SDL_MIXER, which downloads). The linker finds them in any
# order.
set(web_link "")
foreach(flag ${WEB_LIBS_STATIC_LDFLAGS})
  set(archive "")
  if(flag MATCHES "^-l(.+)$")
    set(archive "${GLINTMOOR_WEB_PREFIX}/lib/lib${CMAKE_MATCH_1}.a")
  endif()
  if(archive AND EXISTS "${archive}")
    list(APPEND web_link "${archive}")
  elseif(NOT flag MATCHES "^-L")
    list(APPEND web_link "${flag}")
  endif()
endforeach()
list(REMOVE_DUPLICATES web_link)
target_link_libraries(glintmoor_web_libraries INTERFACE ${web_link})

# The site: build-web/site/index.html with its .js, .wasm and .data (the packaged content).
function(glintmoor_web_site main)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(shell ${PROJECT_SOURCE_DIR}/app/web/index.html)
  add_executable(glintmoor ${main})
  target_link_libraries(glintmoor PRIVATE glintmoor_app)
  glintmoor_target_defaults(glintmoor)
  set_target_properties(glintmoor PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${site})
  # Only what the game loads: the pictures' sources (SVG) stay out.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  list(FILTER content_files EXCLUDE REGEX "\\.svg$")
  set(packaged "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file *.svg")
  # Fonts the settings name outside the content (the machine's own) go in at the same path, so
  # the page shows text with the settings unchanged.
  file(READ ${PROJECT_SOURCE_DIR}/content/settings.json settings)
  foreach(key fonts.text fonts.emoji)
    string(JSON font ERROR_VARIABLE no_font GET "${settings}" "${key}")
    if(NOT no_font AND IS_ABSOLUTE "${font}" AND EXISTS "${font}")
      list(APPEND packaged "SHELL:--preload-file ${font}@${font}")
      list(APPEND content_files ${font})
    endif()
  endforeach()
  # SDL's browser audio calls two of emscripten's JavaScript helpers, which emscripten's own SDL
  # port asks for; named in a file, since a "$" on the command line is the shell's.
  set(sdl_js ${CMAKE_BINARY_DIR}/sdl-js-functions.json)
  file(WRITE ${sdl_js} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(glintmoor PRIVATE
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js}
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    # The page is hand-written and small: no minifying (which would need the htmlmin tool).
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${shell}"
    ${packaged})
  set_property(TARGET glintmoor APPEND PROPERTY LINK_DEPENDS ${shell} ${content_files})
endfunction()
