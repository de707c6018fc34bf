#!/usr/bin/env bash
# Runs one table of commands with two builds of pellim over the same fixture levels and shows
# every difference in what they print (standard output, standard error, exit code) and in the
# files they write. For changes that must not change any output.
# Usage: scripts/compare-outputs.sh OLD_PELLIM NEW_PELLIM [work-folder]
# The fixture levels come from pellim_catalogue_levels and pellim_sample beside NEW_PELLIM, or in
# the folder PELLIM_FIXTURE_TOOLS names.
set -uo pipefail
[ $# -ge 2 ] || { echo "Usage: $0 OLD_PELLIM NEW_PELLIM [work-folder]" >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
work=${3:-$(mktemp -d /tmp/pellim-compare.XXXXXX)}
tools=${PELLIM_FIXTURE_TOOLS:-$(dirname "$new")}
rm -rf "$work/fixtures"
mkdir -p "$work/fixtures"
"$tools/pellim_catalogue_levels" "$work/fixtures" >/dev/null
"$tools/pellim_sample" "$work/fixtures/sample" >/dev/null

# Every level data or instance file of the fixtures, relative to the fixture folder.
sources=$(cd "$work/fixtures" && find . -type f \( -name '*.dat' -o -name '*.odat' -o -name '*.oni' \
  -o -name '*.onix' -o -name '*.ogr' -o -name '*.raw' -o -name '*.sep' -o -name '*.pal' \) | sort)

commands() {
  for c in "--knowledge" "--flags" "--typecodes" "--compliance" "--help" "--version" "--help list" \
           "--help export"; do
    echo "$c"
  done
  for s in $sources; do
    local d=${s//\//_}
    echo "--info --source $s"
    echo "--list-tables --source $s"
    echo "--list-templates --source $s"
    echo "--list --source $s -lf"
    echo "--list --source $s -lf -sfo"
    echo "--list --source $s -slr yes -sle yes"
    echo "--export onix --source $s --dest out/onix$d -op o -fn -"
    echo "--export png --source $s --dest out/png$d -op o -fn -"
  done
  echo "--list --source sample --filter-tag TXMP"
  echo "--info --source sample catalogue-pc11.dat seeds/alone-raw/alone.raw"
}

run() {
  local binary=$1 side=$2
  rm -rf "$work/$side"
  cp -r "$work/fixtures" "$work/$side"
  local n=0
  while IFS= read -r line; do
    n=$((n + 1))
    # The export writes into a folder that exists.
    [[ $line =~ --dest\ ([^ ]+) ]] && mkdir -p "$work/$side/${BASH_REMATCH[1]}"
    # shellcheck disable=SC2086
    (cd "$work/$side" && timeout 120 "$binary" $line >"../$side.out.$n" 2>"../$side.err.$n"; echo "exit $?" >>"../$side.err.$n")
    sed -i '/^Session start: /d' "$work/$side.out.$n"
    echo "== $line" >>"$work/$side.all"
    cat "$work/$side.out.$n" "$work/$side.err.$n" >>"$work/$side.all"
    rm -f "$work/$side.out.$n" "$work/$side.err.$n"
  done < <(commands)
  (cd "$work/$side" && find . -type f -path './out/*' -print0 | sort -z | xargs -0 -r md5sum) \
    >"$work/$side.files"
}

rm -f "$work/old.all" "$work/new.all"
run "$old" old
run "$new" new
status=0
if ! diff -u "$work/old.all" "$work/new.all" >"$work/diff.txt"; then
  echo "Outputs differ: $work/diff.txt"; head -n 60 "$work/diff.txt"; status=1
fi
if ! diff -u "$work/old.files" "$work/new.files" >"$work/files-diff.txt"; then
  echo "Written files differ: $work/files-diff.txt"; head -n 30 "$work/files-diff.txt"; status=1
fi
[ $status -eq 0 ] && echo "Same outputs: $(grep -c '^== ' "$work/new.all") commands, $(wc -l <"$work/new.files") files written ($work)"
exit $status
