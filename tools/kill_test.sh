#!/bin/sh
# Longer kill tests than the suite's: the settings writers and Save are
# killed (SIGKILL) at random moments ROUNDS times each (10000 unless given),
# and after each kill the file must be whole, old or new, with nothing of the
# writers left beside it. Run from the source tree after a build:
#   tools/kill_test.sh [ROUNDS] [BUILD_DIR]
set -eu
rounds=${1:-10000}
build=${2:-build}
for test in quenlet_test_platform_ini_kill quenlet_test_buffer_save_files; do
  if [ ! -x "$build/tests/$test" ]; then
    echo "kill_test: $build/tests/$test is not built (cmake --build $build --target $test)" >&2
    exit 1
  fi
  QUENLET_KILL_ROUNDS=$rounds "$build/tests/$test" --gtest_filter='*Killed*'
done
