# The libraries the engine links, found once here for both the engine's own
# build and the clang build of the fuzz targets, so the two never disagree.
find_package(Threads REQUIRED)
find_package(TBB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)

set(CORVEX_ENGINE_LIBS Threads::Threads TBB::tbb BZip2::BZip2 ZLIB::ZLIB JPEG::JPEG)
