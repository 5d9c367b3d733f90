# How the web build trades bytes for speed. The frame's hot code (the engine, the game's
# rules and the GL renderer, and Bullet, built by scripts/setup-web-bullet.sh) is
# compiled for speed; the rest (the shell, the players, the app's boot) stays at -Oz.
# docs/performance.md has what each choice cost in bytes and gained in time.
set(ROADFILL_WEB_HOT_OPT "-O2" CACHE STRING "Optimisation of the web build's hot code (-Oz, -O2, -O3)")
option(ROADFILL_WEB_SIMD "Let the compiler use wasm SIMD (-msimd128) in the web build" OFF)
option(ROADFILL_WEB_LTO "Link-time optimisation in the web build (-flto)" ON)
set(ROADFILL_WEB_LINK_OPT "-Oz" CACHE STRING "Optimisation of the web build's link (wasm-opt: -Oz, -O2, -O3)")

set(ROADFILL_WEB_CODE_OPTIONS "")
if(ROADFILL_WEB_SIMD)
  list(APPEND ROADFILL_WEB_CODE_OPTIONS -msimd128)
endif()
if(ROADFILL_WEB_LTO)
  list(APPEND ROADFILL_WEB_CODE_OPTIONS -flto)
endif()
add_compile_options(-Oz ${ROADFILL_WEB_CODE_OPTIONS})
add_link_options(${ROADFILL_WEB_CODE_OPTIONS})

# The hot code's targets call this. Each compile gets one optimisation flag: with
# "-Oz -O2" em++ keeps most of -Oz (glm's operators stay out-of-line calls), so the
# -Oz every target starts with is replaced, not followed.
function(roadfill_web_hot_code target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -Oz)
  list(APPEND options ${ROADFILL_WEB_HOT_OPT})
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
