#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each one for FUZZ_SECONDS seconds
# (default 60) on a working copy of its seed corpus, one target after the
# other. The seeds in tests/fuzz/corpus are only read; what a run learns stays
# under build/fuzz/work. A crash leaves its input in build/fuzz/work/<target>/
# and makes the script fail once every target has run.
#
#   FUZZ_SECONDS=600 tools/fuzz.sh             # every target, ten minutes each
#   FUZZ_TARGETS="text cookies" tools/fuzz.sh  # only these targets
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
targets="${FUZZ_TARGETS:-text segmentation charset url_encode json_document cookies cookie_paste settings article_title}"
build=build/fuzz
work="$build/work"

cmake --preset fuzz >/dev/null
build_targets=()
for t in $targets; do build_targets+=("${t}_fuzz"); done
nice -n 19 cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target "${build_targets[@]}"

summary=()
failed=0
for t in $targets; do
  corpus="$work/$t/corpus"
  artifacts="$work/$t/"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  log="$work/$t/fuzz.log"
  echo "fuzzing $t for ${seconds}s (log: $log)"
  status=0
  nice -n 19 "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    summary+=("$(printf '%-14s ok     %6ss %12s runs' "$t" "$seconds" "${runs:-?}")")
  else
    failed=1
    crash=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    summary+=("$(printf '%-14s FAILED %6ss %12s runs  input: %s' "$t" "$seconds" "${runs:-?}" \
      "${crash:-see $log}")")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit "$failed"
