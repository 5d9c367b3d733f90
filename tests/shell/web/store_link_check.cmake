# The playable ad's store link check (src/shell/web/StoreLink.cmake), over the links a
# build might be given: real store pages pass; anything that could break out of the
# page's script string or open something other than a web page is refused.
#   cmake -P tests/shell/web/store_link_check.cmake   (CTest: store_link_check)
include(${CMAKE_CURRENT_LIST_DIR}/../../../src/shell/web/StoreLink.cmake)

set(good
  "https://example.com/roadfill-store-link-not-set"
  "https://play.google.com/store/apps/details?id=com.example.roadfill&hl=en"
  "https://apps.apple.com/app/id123456789"
  "http://localhost:8080/store#top"
  "https://example.com"
  # A single quote is a URL character, and harmless inside the page's double-quoted string.
  "https://x.com/a'+alert(1)+'")
set(bad
  "javascript:alert(1)"
  "data:text/html,hi"
  "itms-apps://apps.apple.com/app/id1"
  "https://x.com/a\"b"
  "https://x.com/</script><script>alert(1)</script>"
  "https://x.com/a b"
  "https://x.com/a\\b"
  "https://x.com/a`b"
  "https://x.com/a\nb"
  "https://user@evil.com"
  "https:///path"
  "")
set(failures 0)
foreach(link IN LISTS good)
  roadfill_store_link_problem("${link}" problem)
  if(problem)
    message(SEND_ERROR "refused a good link: ${problem}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
foreach(link IN LISTS bad)
  roadfill_store_link_problem("${link}" problem)
  if(NOT problem)
    message(SEND_ERROR "took a bad link: \"${link}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} store link case(s) failed")
endif()
message(STATUS "store link check: all cases as expected")
