#!/usr/bin/env bash
# Runs a command on a virtual X display (1280x1024) managed by openbox, as a desktop user sees it:
# window frames, titles, stacking and focus are the window manager's. Usage: with-window-manager.sh
# COMMAND [ARGUMENTS...]
set -euo pipefail
if [ -z "${WITH_WINDOW_MANAGER_INNER:-}" ]; then
  export WITH_WINDOW_MANAGER_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT
# The manager is ready once it has claimed the screen.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
