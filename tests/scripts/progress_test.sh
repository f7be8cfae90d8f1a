#!/usr/bin/env bash
# scripts/progress.sh: a test run shows only the failed tests and the
# summary, keeps everything in its log, and ends with the command's status; a
# build shows a counter and, on a failure, the failed step.
set -uo pipefail
progress=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "progress_test: $*"; exit 1; }

cat >"$work/ctest.sh" <<'OUT'
echo "Test project /x"
echo "    Start 1: a"
echo "1/2 Test #1: a ...............   Passed    0.01 sec"
echo "    Start 2: b"
echo "2/2 Test #2: b ...............***Failed    0.02 sec"
echo "what b printed"
echo "50% tests passed, 1 tests failed out of 2"
exit 8
OUT
out=$(bash "$progress" --tests "$work/ctest.log" bash "$work/ctest.sh")
status=$?
((status == 8)) || fail "exit status $status, expected 8"
[[ "$out" == *"***Failed"* && "$out" == *"what b printed"* && "$out" == *"1 tests failed out of 2"* ]] || fail "missing lines: $out"
[[ "$out" != *"Passed"* && "$out" != *"Start 1"* ]] || fail "passing tests shown: $out"
grep -q "Test #1: a .* Passed" "$work/ctest.log" || fail "the log lacks the passing test"

cat >"$work/build.sh" <<'OUT'
for i in 1 2 3 4; do echo "[$i/4] Building CXX object x$i.o"; done
echo "FAILED: x4.o"
echo "x4.cpp:1:1: error: no"
exit 1
OUT
out=$(bash "$progress" "$work/build.log" bash "$work/build.sh" 2>&1)
status=$?
((status == 1)) || fail "build exit status $status, expected 1"
[[ "$out" == *"[4/4] built"* && "$out" == *"FAILED: x4.o"* && "$out" == *"error: no"* ]] || fail "build output: $out"
echo "ok"
