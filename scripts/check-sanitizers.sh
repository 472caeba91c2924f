#!/usr/bin/env bash
# Builds and runs the tests under the run-time checkers: scripts/check-sanitizers.sh
# [address|thread|all, default all].
#   address  every test program with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)
#   thread   the worker's and the windows' tests with ThreadSanitizer (build-tsan)
# Any report fails the test that raised it.
set -euo pipefail

which=${1:-all}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

configure() {  # configure FOLDER KIND
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE="$2" >/dev/null
}

if [ "$which" = address ] || [ "$which" = all ]; then
  echo "sanitizers: AddressSanitizer and UndefinedBehaviorSanitizer, every test"
  configure build-asan address
  cmake --build build-asan -j "$jobs" --target common_tests platform_tests base_tests catalogue_tests \
    engine_tests snapshot_tests eventlog_tests editors_tests shell_tests ctl_tests forms_tests \
    lorvin_tests desktop_tests corvane_data
  (cd build-asan && ctest --output-on-failure -j "$jobs")
fi

if [ "$which" = thread ] || [ "$which" = all ]; then
  echo "sanitizers: ThreadSanitizer, the worker's and the windows' tests"
  configure build-tsan thread
  cmake --build build-tsan -j "$jobs" --target engine_tests forms_tests corvane_data
  (cd build-tsan && ctest --output-on-failure -j "$jobs" -L '^(engine|forms)$')
fi
