# The libraries the engine links and the engine's unity settings.
find_package(Threads REQUIRED)
find_package(TBB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
# libzip stands under the engine's one ZIP layer; TinyXML 2.6 has no CMake or
# pkg-config file of its own on every system, so it is looked up by name.
find_package(PkgConfig REQUIRED)
# libcrypto gives the MD5 digest of archive signatures.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)

# The data side (core, api, codec, settings, data) links no display
# library; the rest of the engine adds X11 and OpenGL.
set(CORVEX_DATA_LIBS Threads::Threads TBB::tbb BZip2::BZip2 ZLIB::ZLIB JPEG::JPEG
    PkgConfig::LIBZIP OpenSSL::Crypto ${TINYXML_LIBRARY})
set(CORVEX_ENGINE_LIBS ${CORVEX_DATA_LIBS}
    X11::X11 X11::Xext X11::Xmu OpenGL::OpenGL OpenGL::GLX OpenGL::GLU)

# Xlib's headers define plain words (None, Bool, Status, Success ...) as
# macros; the few sources that include them compile on their own so that the
# macros do not reach the files batched after them. The GL extension wrappers
# compile alone too: their two hundred entry-point types are for them only.
set(CORVEX_ENGINE_UNITY_EXCLUDE XJORenderContextUnix.cpp XJOGLExtensionTable.cpp
    XJOGlyphRasterizer.cpp XJOImageExport.cpp XJOXErrorTrap.cpp XJOGLExtensions.cpp
    XJOTimerControl.cpp XJOTriangleTests.cpp)

# Sources whose answers depend on every float operation being rounded on its
# own (exact sign tests against 0): no contraction into fused multiply-adds.
# They compile alone (listed above) so the option reaches no other file.
set(CORVEX_ENGINE_EXACT_FLOAT_SOURCES XJOTriangleTests.cpp)
