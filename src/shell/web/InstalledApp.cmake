# The installed app: the usual page (roadfill.html) as a web app a phone adds to its home
# screen, which starts without a network once it has loaded. Beside the page:
#   roadfill.webmanifest         name, icons, portrait, standalone, the loading screen's colours
#   icon-192.png, icon-512.png   the game's own drawing: the native roadfill draws level 1's
#                                finish at the icon's size, without the overlay (AppIcons.cmake)
#   roadfill-sw.js               the service worker, versioned by a hash of the page's files
# Included by CMakeLists.txt before the usual page's shell is made: these variables put the
# app's parts into that shell only (the single file and the playable ad have none).
set(ROADFILL_NATIVE_ROADFILL "" CACHE FILEPATH
  "The native roadfill command (release build); it draws the web app's icons")

set(ROADFILL_APP_HEAD [=[<link rel="manifest" href="roadfill.webmanifest">
<link rel="apple-touch-icon" href="icon-192.png">
<meta name="apple-mobile-web-app-status-bar-style" content="black-translucent">]=])
set(ROADFILL_APP_POLICY "; manifest-src 'self'; worker-src 'self'")
file(READ ${CMAKE_CURRENT_LIST_DIR}/app-install.js app_install_script)
set(ROADFILL_PAGE_SCRIPT "<script>\n${app_install_script}</script>")

# The app's files for the page that page_target links.
function(roadfill_installed_app_files page_target)
  if(NOT ROADFILL_NATIVE_ROADFILL)
    message(FATAL_ERROR "The web app's icons are drawn by the native roadfill: set ROADFILL_NATIVE_ROADFILL "
                        "to build/release/bin/roadfill (scripts/build-web.sh does)")
  endif()
  set(page_dir ${CMAKE_BINARY_DIR}/page)
  # Level 1's finish, drawn by the game (AppIcons.cmake).
  set(icons ${page_dir}/icon-192.png ${page_dir}/icon-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -DROADFILL=${ROADFILL_NATIVE_ROADFILL} -DCONTENT=${WEB_CONTENT} -DOUT_DIR=${page_dir}
            -DSIZES=192,512 -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AppIcons.cmake
    DEPENDS ${ROADFILL_NATIVE_ROADFILL} ${WEB_CONTENT_FILES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AppIcons.cmake
    COMMENT "Drawing the web app's icons" VERBATIM)
  add_custom_command(OUTPUT ${page_dir}/roadfill.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/roadfill.webmanifest ${page_dir}/
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/roadfill.webmanifest VERBATIM)
  # Every file the page needs; the worker's version is their hash, so any change to any
  # of them is a new version.
  set(files roadfill.html roadfill.js roadfill.wasm roadfill.data roadfill.webmanifest icon-192.png icon-512.png)
  list(JOIN files "," file_list)
  add_custom_command(OUTPUT ${page_dir}/roadfill-sw.js
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DFILES=${file_list}
            -DTEMPLATE=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/service-worker.js
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ServiceWorker.cmake
    DEPENDS $<TARGET_FILE:${page_target}> ${icons} ${page_dir}/roadfill.webmanifest
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/service-worker.js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ServiceWorker.cmake
    COMMENT "Writing the web app's service worker" VERBATIM)
  add_custom_target(roadfill_web_app ALL DEPENDS ${page_dir}/roadfill-sw.js)
  add_dependencies(roadfill_web_app ${page_target})
endfunction()
