# The playable ad's store link is outside input that lands in the page's script: only an
# http(s) URL of a host name, an optional port and a path, query or fragment of URL
# characters is taken. Those characters need no escaping in a JavaScript string inside
# an HTML script (no quotes, backslashes, angle brackets or blanks), so a link that
# passes is put into the page as it is, between double quotes.
#   roadfill_store_link_problem(LINK OUT_VAR): OUT_VAR is empty for a good link, else why not
function(roadfill_store_link_problem link out_var)
  set(pattern "^https?://[A-Za-z0-9.-]+(:[0-9]+)?([/?#][A-Za-z0-9._~:/?#@!$&'()*+,;=%-]*)?$")
  if(link MATCHES "${pattern}")
    set(${out_var} "" PARENT_SCOPE)
  else()
    set(${out_var} "\"${link}\" is not a plain http(s) link (a host, an optional port, then a path, query or fragment of URL characters)" PARENT_SCOPE)
  endif()
endfunction()
