#!/usr/bin/env bash
# Runs a long build or test command, keeping its whole output in LOG and
# showing only what a person needs while it runs.
#
#   scripts/progress.sh LOG COMMAND...          a build: ninja's [N/M] counter on one line
#                                               (a line per tenth of the work when the output is
#                                               no terminal), then the compiler warnings; on a
#                                               failure, the log from the first failed step
#   scripts/progress.sh --tests LOG COMMAND...  ctest: the failed tests with their output, and
#                                               the summary; the passing tests only in LOG
#
# The exit status is the command's.
set -uo pipefail
tests=0
if [[ "${1:-}" == "--tests" ]]; then tests=1; shift; fi
log=$1
shift
mkdir -p "$(dirname "$log")"
: >"$log"
tty=0
[[ -t 1 ]] && tty=1

if ((tests)); then
  "$@" 2>&1 | tee "$log" | awk -v tty="$tty" '
    /^ *Start +[0-9]+: / { next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$/ {
      if (tty) { printf "\r  %s tests run", $1; fflush() }
      next
    }
    { if (tty) printf "\r\033[K"; print; fflush() }
    END { if (tty) printf "\r\033[K" }'
  exit "${PIPESTATUS[0]}"
fi

"$@" 2>&1 | tee "$log" | awk -v tty="$tty" '
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), m, "/")
    if (tty) { printf "\r  %s building", $1; fflush() }
    else {
      tenth = int(10 * m[1] / m[2])
      if (tenth > shown) { shown = tenth; printf "  %s built\n", $1; fflush() }
    }
  }
  END { if (tty) printf "\r\033[K" }'
status=${PIPESTATUS[0]}
if ((status != 0)); then
  # From the first failed step on: the command, the compiler's errors, the rest.
  sed -n '/^FAILED: /,$p' "$log" | grep -q . && sed -n '/^FAILED: /,$p' "$log" || cat "$log"
  echo "build failed (the whole output is in $log)" >&2
  exit "$status"
fi
grep -A4 -E 'warning:' "$log" || true
