# Draws the web app's icons with the native roadfill (cmake -P; InstalledApp.cmake runs
# it): the bot plays level 1 (seed 1) once to learn the frame its outcome comes at, and
# the icons show the frame just before it, without the overlay: the machine and its
# driver under the finish banner, whatever the level's length.
#   -DROADFILL=path/to/roadfill -DCONTENT=content/ -DOUT_DIR=page/ -DSIZES=192,512
foreach(required ROADFILL CONTENT OUT_DIR SIZES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "AppIcons.cmake needs -D${required}=...")
  endif()
endforeach()
set(run ${ROADFILL} sim --content ${CONTENT} --bot --seed 1 --log-level error)
execute_process(COMMAND ${run} --levels 1 OUTPUT_VARIABLE outcome RESULT_VARIABLE failed)
if(failed OR NOT outcome MATCHES "\"frames\":([0-9]+)")
  message(FATAL_ERROR "The web app's icons: the bot's level 1 gave no outcome (${failed}): ${outcome}")
endif()
math(EXPR frame "${CMAKE_MATCH_1} - 1")
string(REPLACE "," ";" sizes "${SIZES}")
foreach(size IN LISTS sizes)
  execute_process(COMMAND ${run} --render --no-overlay --size ${size}x${size}
                          --screenshot ${OUT_DIR}/icon-${size}.png --at-frame ${frame}
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The web app's ${size} px icon was not drawn (roadfill sim exited with ${failed})")
  endif()
endforeach()
