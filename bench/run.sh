#!/usr/bin/env bash
# Benchmark of the instance list and the information report over a large synthetic level (not a
# test; not run by CI). Builds an optimised tool, writes four levels with the sample generator
#   large:      100,000 instances and 210 MiB of raw data
#   half:       50,000 instances and half the raw data
#   small:      1/100 of the large level
#   catalogue:  as large, but every instance is of a tag with a class (pellim_sample --catalogue)
# and prints, from this one run, the figures below with their targets:
#   list / cat        wall time of "--list" with a tag filter over the large level, against
#                     "cat" of its files to /dev/null, warm cache          (target <= 3)
#   info growth       wall time of "--info" on the large level against the small one (<= 1.5)
#   memory / input    peak resident memory of "--list" against the size of its files (<= 1.2)
#   list growth       wall time of "--list" on the large level against the half one (1.6 to 2.4)
#   catalogue / cat   the same list against "cat" over the catalogue level: it follows what the
#                     templates of the catalogue cost, so it has no target of its own
# The commands run in rounds, each once a round; a ratio is the median of its rounds' ratios.
# Usage: bench/run.sh [work-folder]   (default: build-bench/levels)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
work=${1:-$build/levels}
runs=20

scripts/install-deps.sh time
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLIM_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target pellim pellim_sample >/dev/null

rawLarge=$((210 * 1024 * 1024))
"$build/pellim_sample" "$work/large" 100000 "$rawLarge" >/dev/null
"$build/pellim_sample" "$work/half" 50000 $((rawLarge / 2)) >/dev/null
"$build/pellim_sample" "$work/small" 1000 $((rawLarge / 100)) >/dev/null
"$build/pellim_sample" --catalogue "$work/catalogue" 100000 "$rawLarge" >/dev/null
level() { echo "$work/$1/level1_Final"; }

# Wall time in microseconds of one run of a command, output discarded. The clock is the shell's
# own (bash 5), read without starting a process: each "date" took about a millisecond, and that
# millisecond was counted in every time.
timeOnce() {
  local start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1
  local end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (r >= lo && r <= hi) ? "met" : "NOT met" }'; }

list() { "$build/pellim" --batch "$1"; }
batchFor() {
  local file="$work/$1-$2.txt"
  if [ "$2" = list ]; then
    echo "--list --source $(level "$1").dat --filter-tag TXMP" >"$file"
  else
    echo "--info --source $(level "$1").dat" >"$file"
  fi
  echo "$file"
}

large=$(level large)
files=("$large.dat" "$large.raw" "$large.sep")
cat "${files[@]}" >/dev/null # warm the cache
list "$(batchFor large list)" >/dev/null
instances=$("$build/pellim" --batch "$(batchFor large list)" | grep -c "(#" || true)

catalogue=$(level catalogue)
catalogueFiles=("$catalogue.dat" "$catalogue.raw" "$catalogue.sep")
cat "${catalogueFiles[@]}" >/dev/null

# Every round runs each command of a set once, in turn, so that the two times of a ratio taken
# in one round see the machine in the same state. A ratio is the median, over the rounds, of its
# two times' ratio in each round, and a time shown is the median of its command's runs: one lucky
# or slow run moves neither. The catalogue list takes five times the memory of the others, so its
# pair runs in rounds of its own.
declare -A times
timeRounds() {
  local names=() commands=() k r
  while [ $# -gt 0 ]; do
    names+=("$1")
    commands+=("$2")
    shift 2
  done
  for r in $(seq "$runs"); do
    for k in "${!names[@]}"; do
      times[${names[$k]},$r]=$(timeOnce ${commands[$k]})
    done
  done
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The median time of a command, in seconds.
seconds() {
  local r
  for r in $(seq "$runs"); do echo "${times[$1,$r]}"; done | median | awk '{ printf "%.4f", $1 / 1e6 }'
}
# The median over the rounds of the ratio of two commands' times.
pairedRatio() {
  local r
  for r in $(seq "$runs"); do
    awk -v a="${times[$1,$r]}" -v b="${times[$2,$r]}" 'BEGIN { printf "%.6f\n", a / b }'
  done | median | awk '{ printf "%.2f", $1 }'
}
timeRounds list "list $(batchFor large list)" cat "cat ${files[*]}" half "list $(batchFor half list)" \
  info "list $(batchFor large info)" infoSmall "list $(batchFor small info)"
timeRounds catalogue "list $(batchFor catalogue list)" catalogueCat "cat ${catalogueFiles[*]}"
tList=$(seconds list)
tCat=$(seconds cat)
tListHalf=$(seconds half)
tInfo=$(seconds info)
tInfoSmall=$(seconds infoSmall)
tCatalogue=$(seconds catalogue)
tCatalogueCat=$(seconds catalogueCat)
peakKiB=$(/usr/bin/time -f %M "$build/pellim" --batch "$(batchFor large list)" 2>&1 >/dev/null | tail -1)
inputBytes=$(stat -c %s "${files[@]}" | awk '{ s += $1 } END { print s }')

rList=$(pairedRatio list cat)
rInfo=$(pairedRatio info infoSmall)
rMemory=$(ratio "$((peakKiB * 1024))" "$inputBytes")
rGrowth=$(pairedRatio list half)
rCatalogue=$(pairedRatio catalogue catalogueCat)

echo "large level: 100,000 instances, $((inputBytes / 1024 / 1024)) MiB in its three files; $instances TXMP lines listed"
printf "%-16s %10s s / %10s s = %6s   (target <= 3)        %s\n" "list / cat" "$tList" "$tCat" "$rList" "$(verdict "$rList" 0 3)"
printf "%-16s %10s s / %10s s = %6s   (target <= 1.5)      %s\n" "info growth" "$tInfo" "$tInfoSmall" "$rInfo" "$(verdict "$rInfo" 0 1.5)"
printf "%-16s %10s KiB / %8s KiB = %6s (target <= 1.2)      %s\n" "memory / input" "$peakKiB" "$((inputBytes / 1024))" "$rMemory" "$(verdict "$rMemory" 0 1.2)"
printf "%-16s %10s s / %10s s = %6s   (target 1.6 to 2.4)  %s\n" "list growth" "$tList" "$tListHalf" "$rGrowth" "$(verdict "$rGrowth" 1.6 2.4)"
printf "%-16s %10s s / %10s s = %6s   (follows the catalogue; no target)\n" "catalogue / cat" "$tCatalogue" "$tCatalogueCat" "$rCatalogue"
