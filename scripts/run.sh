#!/usr/bin/env bash
# Starts Corvane from the build folder on the display you have. Without one there is nothing to
# see: it prints what the default computer holds and how to get a window.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/Corvane"
fi
"$build/corvanectl" list --filter all
cat <<TEXT

No display, so Corvane's window cannot be shown here. Above are the services and drivers of the
simulated computer ($build/corvanectl list --filter all). To see the window:
  * run 'make run' in a desktop session (DISPLAY set), or log in with 'ssh -X' and run it there;
  * or start a virtual display with a VNC server (for example 'apt-get install tigervnc-standalone-server',
    then 'vncserver :1' and 'DISPLAY=:1 make run') and connect a VNC viewer to it.
TEXT
