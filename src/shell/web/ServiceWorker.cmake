# Writes the web app's service worker (cmake -P; InstalledApp.cmake runs it after each
# link): TEMPLATE with the page's FILES (comma-separated, in PAGE_DIR) and the build's
# version, the first 16 hex digits of a SHA-256 over their names and contents.
foreach(required PAGE_DIR FILES TEMPLATE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ServiceWorker.cmake needs -D${required}=...")
  endif()
endforeach()
string(REPLACE "," ";" files "${FILES}")
set(digest_input "")
set(quoted "'./'")  # the folder itself: the server answers it with the page
foreach(file IN LISTS files)
  if(NOT EXISTS ${PAGE_DIR}/${file})
    message(FATAL_ERROR "The web app's ${file} is missing in ${PAGE_DIR}")
  endif()
  file(SHA256 ${PAGE_DIR}/${file} file_digest)
  string(APPEND digest_input "${file} ${file_digest}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING "${version}" 0 16 ROADFILL_APP_VERSION)
set(ROADFILL_APP_FILES "${quoted}")
configure_file(${TEMPLATE} ${PAGE_DIR}/roadfill-sw.js @ONLY)
