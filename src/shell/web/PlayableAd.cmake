# The playable ad (roadfill-ad.html): the single file for ad networks, with the ad
# container's side (ad-container.js: it waits for MRAID's ready and viewable, pauses the
# game when the ad leaves the screen, and opens the store link) and a page policy that
# lets it ask nothing of any host, not even its own. The plain single file is left as is.
include(${CMAKE_CURRENT_LIST_DIR}/StoreLink.cmake)
set(ROADFILL_STORE_LINK "https://example.com/roadfill-store-link-not-set" CACHE STRING
  "The store page the playable ad's button opens (http or https; the default is a placeholder)")
roadfill_store_link_problem("${ROADFILL_STORE_LINK}" store_link_problem)
if(store_link_problem)
  message(FATAL_ERROR "ROADFILL_STORE_LINK: ${store_link_problem}")
endif()
if(ROADFILL_STORE_LINK MATCHES "^https://example\\.com/")
  message(STATUS "The playable ad's store link is the placeholder ${ROADFILL_STORE_LINK}: "
                 "set ROADFILL_STORE_LINK (scripts/build-web.sh --store-link URL) for an ad to ship")
endif()

set(ROADFILL_STORE_LINK_JS "\"${ROADFILL_STORE_LINK}\"")
file(READ ${CMAKE_CURRENT_LIST_DIR}/ad-container.js ad_container_script)
string(CONFIGURE "${ad_container_script}" ad_container_script @ONLY)
set(ROADFILL_PAGE_SCRIPT "<script>\n${ad_container_script}</script>")
set(ROADFILL_OWN_ORIGIN "")
file(READ ${WEB_BACKEND_DIR}/wasm-inline-loader.js ROADFILL_WASM_LOADER)
configure_file(${WEB_SHELL_TEMPLATE} ${CMAKE_CURRENT_BINARY_DIR}/shell-ad.html @ONLY)
unset(ROADFILL_PAGE_SCRIPT)
roadfill_single_file_page(roadfill_web_ad roadfill-ad ${CMAKE_CURRENT_BINARY_DIR}/shell-ad.html
  "SHELL:--embed-file ${WEB_CONTENT_PACK}@/content.pack")
