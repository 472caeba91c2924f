#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a set time on a corpus seeded from the
# project's own files: scripts/fuzz.sh [SECONDS per target, default 60] [BUILD folder, default
# build-fuzz]. The corpus grows in BUILD/corpus/<target>; a failing input is written to
# BUILD/artifacts/<target>/ and fails the script (keep it in fuzz/regressions/<target>/ with the
# fix). Without clang it says so and does nothing.
set -euo pipefail

seconds=${1:-60}
build=${2:-build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; the fuzz targets are not built"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target corvane_fuzzers

seeds="$build/seeds"
parts="$build/seed-parts"
rm -rf "$seeds" "$parts"
mkdir -p "$parts"
seed() {  # seed TARGET NAME PART... : one seed, its parts joined by zero bytes
  local target=$1 name=$2 first=1
  shift 2
  mkdir -p "$seeds/$target"
  for part in "$@"; do
    [ $first -eq 1 ] || printf '\0'
    first=0
    cat "$part"
  done >"$seeds/$target/$name"
}
text() {  # a part given as text (printf's escapes: \r, \n, \0)
  local file
  file=$(mktemp "$parts/part.XXXXXX")
  printf '%b' "$1" >"$file"
  echo "$file"
}

machine=data/machine
small=tests/ctl/data/small
for file in data/descriptions/*.ini "$machine"/services.ini "$machine"/eventlogs/*.ini \
            "$small"/services.ini; do
  seed ini_document "$(basename "$file")" "$file"
done
seed reg_file registry.reg "$machine/registry.reg"
seed reg_file small.reg "$small/registry.reg"
for log in "$machine"/eventlogs/*.ini; do
  [ "$(basename "$log")" = messages.ini ] && continue
  seed event_log "$(basename "$log")" "$log" "$machine/eventlogs/messages.ini"
done
seed sim_machine default "$machine/registry.reg" "$machine/services.ini" \
  "$machine/eventlogs/System.ini"
seed sim_machine small "$small/registry.reg" "$small/services.ini"
seed snapshot_file lab.snapshot "$(text '[-options-]\r\nApplyStatus=1\r\nApplyStartType=0\r\n\r\n[Dhcp]\r\nDisplayName=DHCP Client\r\nStartupType=automatic\r\nCurrentStatus=started\r\n\r\n[Ghost]\r\nDisplayName=Ghost\r\nStartupType=bogus\r\n')"
for file in data/descriptions/*.ini; do
  name=$(grep -m1 -o '^\[[^]]*\]' "$file" | tr -d '[]' || true)
  seed extra_descriptions "$(basename "$file")" "$(text "$name")" \
    "$(text 'A new line\r\n\r\nand [one] more')" "$file"
done
seed change_journal history.txt "$(text '2007-03-05 09:05:03\tAlerter\tAlerter\tstart type\tdisabled\tmanual\t\n2007-03-05 09:06:00\tTlntSvr\tTelnet\tuninstall\tinstalled\tuninstalled\tC:\\\\Corvane\\\\registry entries\\\\TlntSvr.reg\n')"
seed change_journal fields "$(text '\001Spooler\0Print Spooler\0running\0stopped\0applied snapshot')"
seed lorvin_command_line options "$(text '-online\0-ontop\0-home:index.html\0-cap:Corvane Help\0-pos:10,20,640,480\0about.html')"
seed lorvin_command_line malformed "$(text '-pos:1,2,3\0-pos:+2147483648,0,0,0\0-cap:')"

failed=()
for target in ini_document reg_file event_log sim_machine snapshot_file extra_descriptions \
              change_journal lorvin_command_line; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  regressions=()
  [ -d "fuzz/regressions/$target" ] && regressions=("fuzz/regressions/$target")
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
         -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "$seeds/$target" \
         "${regressions[@]}" >"$build/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$build/$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $build/artifacts/)"
  exit 1
fi
echo "fuzz: every target ran $seconds s without a failure"
