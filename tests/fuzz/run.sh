#!/usr/bin/env bash
# tests/fuzz/run.sh BUILD SECONDS [TARGET...]: runs each libFuzzer target of
# BUILD (configured with EXHIBIT_FUZZ) for SECONDS, all at once, starting from
# the committed corpus. New inputs go to BUILD/corpus/TARGET (the committed
# corpus is only read); a crash, hang, leak or sanitizer report goes to
# BUILD/findings/ and fails the run.
set -uo pipefail
build=${1:?usage: run.sh BUILD SECONDS [TARGET...]}
seconds=${2:?usage: run.sh BUILD SECONDS [TARGET...]}
shift 2
targets=("$@")
(( ${#targets[@]} )) || targets=(scene scenario timeline state_machine language web_input localized)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$build/findings" "$build/logs"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # -timeout: one input taking longer is a hang. -rss_limit_mb: a parse that
  # balloons is a finding too. -max_len: inputs of a few pages, as the seeds.
  # -dict: the keys and type names of the seeds, for mutations to splice in.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$here/json.dict" -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "$here/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$')
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no finding"
  else
    failed+=("$t")
    echo "fuzz $t: FAILED (log: $build/logs/$t.log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$build/logs/$t.log" | head -20
  fi
done

if (( ${#failed[@]} )); then
  echo "fuzz: findings in ${failed[*]}; each file of $build/findings/ replays with"
  echo "  $build/tests/fuzz/fuzz_TARGET FILE   (or build/tests/fuzz/fuzz_replay TARGET FILE)"
  echo "fix it, then keep the file as tests/fuzz/corpus/TARGET/regress-WHAT (docs/robustness.md)"
  exit 1
fi
