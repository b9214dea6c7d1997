#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvex need, skipping those
# already present. Run as root on Debian 12.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # repeated builds of unchanged sources (a developer's or CI's second run) come from its cache
  ccache
  # the desktop program
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libsimpleini-dev
  # the faces Tarvex names (report/Fonts.h) and their stated fallback; Noto Sans for the tests
  # that measure text once more under a tall default face
  fonts-liberation fonts-dejavu-core fonts-noto-core
  # the design explorer's plot (Qt Charts' CMake package needs Qt OpenGL's)
  qt6-charts-dev libqt6opengl6-dev
  # the command-line designer
  libcli11-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the Debian package: dependencies from the binaries, manual pages from --help, its check
  dpkg-dev file help2man lintian
  # headless window and report checks, sanitizer and fuzzing runtimes
  xvfb xauth xdotool imagemagick poppler-utils strace clang libclang-rt-14-dev
  # a window manager for screenshots of the windows as users see them (tests/ui/window_shots.sh)
  openbox
  # the design-file type, checked by the program that desktops build their type table with
  shared-mime-info
  # build-sheet checks by independent programs: XFOIL's section generator, admesh for the STL,
  # dxflib (test-only) to read the DXF back
  xfoil admesh libdxflib-dev
  # Print All: the queue's state from CUPS; the test's own cupsd with a cups-pdf queue
  libcups2-dev cups printer-driver-cups-pdf
  # the STEP solid: OpenCASCADE's loft, boolean fuse and STEP writer (its CMake package also
  # names Debian's TBB libraries)
  libocct-data-exchange-dev libocct-modeling-algorithms-dev libtbb-dev
  # CAD checks by independent programs (test-only): FreeCAD's freecadcmd reads the STEP back,
  # LibreCAD prints the flat DXF. About 165 MB to download, 1.2 GB installed, some 5 minutes.
  freecad librecad
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
