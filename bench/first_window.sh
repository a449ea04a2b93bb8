#!/usr/bin/env bash
# The first window as a whole process: the time from the start of quenlet and
# of a Qt Widgets hello-world to their first window, drawn, on a private Xvfb
# display without a window manager. They run in rounds, one of each per
# round, taking turns at going first; one round to warm the caches is not
# counted. Prints every round, then for each program the medians and the
# lower quartiles, with their ratios to the hello-world's.
#
#   bench/first_window.sh [-n ROUNDS] [-b BUILD_DIR] [-d DEVICE] [PROGRAM...]
#
# BUILD_DIR (default build-release, as make bench) is configured in Release
# when it is not yet, and gets the probe, the hello-world and quenlet built
# (-j${JOBS:-4}). PROGRAM defaults to its quenlet; further programs (another
# build's quenlet, for a before and after) take their turn in every round.
# Every program runs on the simulated unit from a copy of its folder (the
# executable, the tones' module and the library beside it, none of the
# settings the program writes), whose History_1.ini names DEVICE as the one
# chosen last: "Manufacturer/Type" of Select.ini, by default the largest
# sample device, "General Type/QD29-1MW"; "none" starts without a device.
#
# The measure is quenlet_first_window_probe's (bench/process/): from just
# before the fork to the first top-level window's map, and to the first
# drawing into it, as the X server sees them; the CPU of all threads to that
# drawing; the shared objects mapped at the map.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
rounds=20
build=$here/build-release
device="General Type/QD29-1MW"
while getopts "n:b:d:" opt; do
  case $opt in
    n) rounds=$OPTARG ;;
    b) build=$(realpath -m "$OPTARG") ;;
    d) device=$OPTARG ;;
    *) echo "usage: $0 [-n ROUNDS] [-b BUILD_DIR] [-d DEVICE] [PROGRAM...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

[[ -f $build/CMakeCache.txt ]] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target quenlet quenlet_hello_window quenlet_first_window_probe >/dev/null

probe=$build/bench/quenlet_first_window_probe
hello=$build/bench/quenlet_hello_window
programs=("$@")
((${#programs[@]})) || programs=("$build/quenlet")
for p in "${programs[@]}"; do [[ -x $p ]] || { echo "no program $p" >&2; exit 2; }; done

work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work/runtime QUENLET_PROGRAMMER=sim
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A copy of the program's folder, with DEVICE chosen last.
program_folder() {  # <program> <folder to make>
  local from=$(dirname "$(realpath "$1")") to=$2 manufacturer type file
  mkdir -p "$to"
  find "$from" -mindepth 1 -maxdepth 1 ! -name '.*' ! -name CMakeFiles ! -name '*_autogen' \
    ! -name bench ! -name tests ! -name fuzz ! -name Testing ! -name screenshots \
    ! -name 'CMakeCache.txt' ! -name 'CTestTestfile.cmake' ! -name '*.cmake' ! -name Makefile \
    ! -name compile_commands.json ! -name '*.a' ! -iname History_1.ini ! -iname SelIcHst.ini \
    ! -iname temp.ini ! -iname quenlet.ini ! -iname logo_p.ini -exec cp -a {} "$to/" \;
  [[ $device == none ]] && return
  manufacturer=${device%%/*} type=${device#*/}
  file=$(awk -v section="[$manufacturer]" -v key="$type" '
    { sub(/\r$/, "") }
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$to/Select.ini")
  [[ -n $file ]] || { echo "Select.ini of $1 has no $device" >&2; exit 2; }
  printf '[SelectDlg]\r\nManufacturer=%s\r\nTypeNum=%s\r\nIcFileName=INI\\%s\r\n' \
    "$manufacturer" "$type" "$file" >"$to/History_1.ini"
}

# Every runner: the hello-world first, then the programs.
runners=("$hello")
names=(hello-world)
for i in "${!programs[@]}"; do
  program_folder "${programs[$i]}" "$work/program$((i + 1))"
  runners+=("$work/program$((i + 1))/$(basename "${programs[$i]}")")
  names+=("program$((i + 1))")
  echo "program$((i + 1)): ${programs[$i]}"
done
echo "device: $device; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

measure() {  # <round> <runner index>
  local out
  out=$("$probe" "${runners[$2]}" 2>>"$work/stderr") || {
    echo "the probe failed on ${runners[$2]}:" >&2
    tail -5 "$work/stderr" >&2
    exit 1
  }
  (($1 > 0)) && echo "${names[$2]} $out" >>"$work/results"
  printf '  %-12s %s\n' "${names[$2]}" "$out"
}

echo "round: name ms-to-map ms-to-drawn cpu-ms-to-drawn libraries-at-map"
for round in $(seq 0 "$rounds"); do
  ((round == 0)) && echo "warm-up (not counted)" || echo "round $round"
  order=$(seq 0 "${#programs[@]}")
  ((round % 2)) && order=$(seq "${#programs[@]}" -1 0)
  for i in $order; do measure "$round" "$i"; done
done

echo
echo "$rounds rounds; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ratio: to the hello-world's figure. Other work on the machine only ever adds time:"
echo "the lower quartile shows the costs with less of it."
awk -v names="${names[*]}" '
  function quantile(list, n, q,    sorted, i, j, t, at) {
    for (i = 1; i <= n; ++i) sorted[i] = list[i]
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    at = 1 + q * (n - 1)
    i = int(at)
    return i < n ? sorted[i] + (at - i) * (sorted[i + 1] - sorted[i]) : sorted[n]
  }
  function table(title, q,    k, name, c, i, m) {
    printf "\n%-12s %9s %7s %11s %7s %9s %7s %10s\n", title, "map ms", "ratio", "drawn ms",
           "ratio", "cpu ms", "ratio", "libraries"
    for (k = 1; k in order; ++k) {
      name = order[k]
      for (c = 2; c <= 5; ++c) {
        delete list
        for (i = 1; i <= count[name]; ++i) list[i] = value[name, c, i]
        m[name, c] = quantile(list, count[name], q)
      }
    }
    for (k = 1; k in order; ++k) {
      name = order[k]
      printf "%-12s %9.1f %7.2f %11.1f %7.2f %9.1f %7.2f %10d\n", name,
             m[name, 2], m[name, 2] / m["hello-world", 2],
             m[name, 3], m[name, 3] / m["hello-world", 3],
             m[name, 4], m[name, 4] / m["hello-world", 4], m[name, 5]
    }
  }
  {
    n = ++count[$1]
    for (c = 2; c <= 5; ++c) value[$1, c, n] = $c
  }
  END {
    split(names, order, " ")
    table("medians", 0.5)
    table("lower quart.", 0.25)
  }' "$work/results"
