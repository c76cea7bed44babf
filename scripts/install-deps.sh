#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are skipped without touching apt.
set -euo pipefail

PACKAGES=(
  # compiler and build
  g++ cmake ninja-build ccache lld mold pkg-config
  # tests and benchmarks; a virtual X server for the tests that draw
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # benchmarks: VTK 9, the peer bench/ compares with where CMake finds it
  libvtk9-dev
  # engine: parallel loops, compression
  libtbb-dev libbz2-dev zlib1g-dev
  # engine: X11 and OpenGL with GLX and GLU; Mesa's drivers render under Xvfb
  libx11-dev libxext-dev libxmu-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  # fuzz targets: clang with libFuzzer and its sanitizer runtimes (only
  # recommended by clang-14, so named here)
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  # engine: JPEG images
  libjpeg62-turbo-dev
  # engine: X core fonts the bitmap fonts are rasterised from ("fixed", "lucida")
  xfonts-base xfonts-75dpi xfonts-100dpi
  # engine: ZIP archives (deflate, bzip2, AES) and XML documents (TinyXML 2.6)
  libzip-dev libtinyxml-dev
  # engine: MD5 digests of archive signatures (libcrypto)
  libssl-dev
  # engine Qt layer: Qt 5 widgets and its X11 connection
  qtbase5-dev libqt5x11extras5-dev
  # engine Qt layer: Qwt 6.1 for Qt 5, the 2D plot widget
  libqwt-qt5-dev
  # kit: CGNS files read and written through the CGNS library; tests: cgnscheck and
  # the converters (cgns_to_plot3d, plot3d_to_cgns, patran_to_cgns, cgns_to_tecplot)
  libcgns-dev cgns-convert
  # kit: NASTRAN HDF5 files through the HDF5 C library (the CORVEX_WITH_HDF5
  # build, scripts/test-hdf5.sh); libcgns-dev brings its runtime already
  libhdf5-dev
  # app: MPEG-1 video through our encoder adapter over FFmpeg's libraries
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  # tests: ffprobe counts the frames of exported videos, Pillow reads animated GIFs
  ffmpeg python3-pil
  python3-meshio  # tests: independent reader of the STL and OBJ files the kit writes
  python3-gmsh  # tests: independent reader of the universal files the kit writes
  python3-stl  # tests: independent reader of the ASCII STL files the iso exports write
  python3-vtk9  # tests: independent reader (vtkFLUENTReader) of the Fluent case and data files the kit writes
  python3-ezdxf  # tests: independent reader of the DXF point files the application writes
  openssl  # tests: the certificate of the HTTPS peer the cloud upload tests start
  qt5-assistant  # app: the help viewer the help folder's "assistant" starts
  qttools5-dev-tools  # build: qhelpgenerator makes the help collection of the help folder
  locales  # tests: the de_DE source the decimal-comma tests build with localedef
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
