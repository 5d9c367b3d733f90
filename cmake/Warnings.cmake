# Every target of ours calls roadfill_target_defaults(target).
add_library(roadfill_options INTERFACE)
target_compile_options(roadfill_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(ROADFILL_WERROR)
  target_compile_options(roadfill_options INTERFACE -Werror)
endif()
if(ROADFILL_SANITIZE)
  target_compile_options(roadfill_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(roadfill_options INTERFACE -fsanitize=address,undefined)
endif()

function(roadfill_target_defaults target)
  target_link_libraries(${target} PRIVATE roadfill_options)
endfunction()
