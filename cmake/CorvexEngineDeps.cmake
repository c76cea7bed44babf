# The libraries the engine links and the engine's unity settings.
find_package(Threads REQUIRED)
find_package(TBB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

set(CORVEX_ENGINE_LIBS Threads::Threads TBB::tbb BZip2::BZip2 ZLIB::ZLIB JPEG::JPEG
    X11::X11 X11::Xext X11::Xmu OpenGL::OpenGL OpenGL::GLX OpenGL::GLU)

# Xlib's headers define plain words (None, Bool, Status, Success ...) as
# macros; the few sources that include them compile on their own so that the
# macros do not reach the files batched after them. The GL extension wrappers
# compile alone too: their two hundred entry-point types are for them only.
set(CORVEX_ENGINE_UNITY_EXCLUDE XJORenderContextUnix.cpp XJOGLExtensionTable.cpp
    XJOGlyphRasterizer.cpp XJOImageExport.cpp XJOXErrorTrap.cpp XJOGLExtensions.cpp)
