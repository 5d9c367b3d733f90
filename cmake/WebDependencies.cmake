# The web build's dependencies, under the same target names as the native build's.
# GLM and nlohmann/json are header-only Debian packages: their folders are linked into
# an include folder of their own, so em++ never sees the rest of the native /usr/include.
# Bullet is the wasm build scripts/setup-web-bullet.sh makes from Debian's source package.
set(ROADFILL_WEB_BULLET_DIR "${CMAKE_SOURCE_DIR}/build/third_party/bullet-web"
    CACHE PATH "Bullet built with emscripten (scripts/setup-web-bullet.sh)")

set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
foreach(header_dir glm nlohmann)
  if(NOT EXISTS "/usr/include/${header_dir}")
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK "/usr/include/${header_dir}" "${web_include}/${header_dir}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")

if(NOT EXISTS "${ROADFILL_WEB_BULLET_DIR}/.built")
  message(FATAL_ERROR "No web build of Bullet in ${ROADFILL_WEB_BULLET_DIR}: run scripts/setup.sh")
endif()
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${ROADFILL_WEB_BULLET_DIR}/include")
# Dependants first: Dynamics needs Collision needs LinearMath.
target_link_libraries(PkgConfig::BULLET INTERFACE
  "${ROADFILL_WEB_BULLET_DIR}/src/BulletDynamics/libBulletDynamics.a"
  "${ROADFILL_WEB_BULLET_DIR}/src/BulletCollision/libBulletCollision.a"
  "${ROADFILL_WEB_BULLET_DIR}/src/LinearMath/libLinearMath.a")

# OpenGL ES 3 is WebGL2 here: emscripten brings the headers and the library.
add_library(PkgConfig::GLES INTERFACE IMPORTED)

# The overlay's font; src/CMakeLists.txt bakes it with a baker built for this machine.
set(ROADFILL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "DejaVu Sans (fonts-dejavu-core)")
find_program(ROADFILL_HOST_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
