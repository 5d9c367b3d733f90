# Every target of ours calls roadfill_target_defaults(target).
add_library(roadfill_options INTERFACE)
target_compile_options(roadfill_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(ROADFILL_WERROR)
  target_compile_options(roadfill_options INTERFACE -Werror)
  # g++ 12 at -O3 reports use-after-free and restrict on code that is sound (the handle
  # counters' release, std::string inlining); they stay warnings, not errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(roadfill_options INTERFACE -Wno-error=use-after-free -Wno-error=restrict)
  endif()
endif()
if(EMSCRIPTEN)
  # Its clang 14 warns that <experimental/coroutine> will go (engine/core/Coroutine.h is
  # the one place that includes it, and picks <coroutine> wherever it exists).
  target_compile_options(roadfill_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()
if(ROADFILL_SANITIZE)
  # GCC's "undefined" leaves out float-cast-overflow: an out-of-range float-to-int
  # conversion would pass silently.
  target_compile_options(roadfill_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(roadfill_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(ROADFILL_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer itself.
  target_compile_options(roadfill_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
  target_link_options(roadfill_options INTERFACE -fsanitize=address,undefined)
endif()

function(roadfill_target_defaults target)
  target_link_libraries(${target} PRIVATE roadfill_options)
endfunction()
