#!/usr/bin/env bash
# Measures articlecheck: end to end against the local sample service, then a
# short set of the micro-benchmarks of bench/. Prints figures only; it judges
# nothing but prints each figure beside its target.
#
# End to end: articlecheck-cli checks texts of 20, 100 and 400 sentences
# while the sample service answers every request after BENCH_LATENCY_MS. The
# text and the corpus come from articlecheck-bench-corpus: every sentence is
# found in BENCH_ARTICLES articles of about BENCH_PAGE_KB KB, each of which is
# downloaded and compared with the whole text, and no article holds enough
# sentences to be reported, so every check runs its whole course (every
# sentence searched, every article compared). Consecutive sentences come in
# groups of five that share their articles, and each article is downloaded
# once per check. For each text it prints
#   wall      elapsed time of the CLI process
#   bound     the schedule model of the least work (schedule_bound): a start
#             at most every 50 ms, at most four workers at once, each
#             searching for 2 latencies and downloading the articles of its
#             list that no other worker took; the last worker's end
#   grid      the same model with starts only at the dispatcher's passes,
#             which come every 50 ms: a place given back after a pass is taken
#             at the next one
#   cpu       user + system time of the CLI, and its share of the wall time
#   requests  HTTP requests the CLI made (and the least work: 2 per sentence
#             + 1 per distinct article)
#   peak RSS  maximum resident memory of the CLI
# Each of these checks starts with an empty memory of earlier checks.
#
# Overlap: 40 sentences whose result lists all name the same 12 articles
# (--shared-results), none holding enough sentences to be reported. Every
# article needs one download in the whole check, so the least work is
# 2 requests per sentence + 1 per article = 92; its schedule bound is the
# same schedule model, all 40 sentences naming the same 12 articles. Then the same check once more, which the memory of
# the first one answers without a request.
#
# usage: tools/bench.sh BUILD_DIR
# Then the budget benchmark, tools/budget_bench.sh (its own environment is
# described there): searches used and copies found on simulated cases.
#
# environment: BENCH_LATENCY_MS (100), BENCH_ARTICLES (1), BENCH_PAGE_KB (200),
#   BENCH_SIZES ("20 100 400"), BENCH_REPETITIONS (5; medians are printed),
#   BENCH_SKIP_E2E=1, BENCH_SKIP_OVERLAP=1, BENCH_SKIP_MICRO=1 or
#   BENCH_SKIP_BUDGET=1 to leave a part out.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$1
latency=${BENCH_LATENCY_MS:-100}
articles=${BENCH_ARTICLES:-1}
page_kb=${BENCH_PAGE_KB:-200}
sizes=${BENCH_SIZES:-20 100 400}
repetitions=${BENCH_REPETITIONS:-5}

service=$build/tools/articlecheck-sample-service
cli=$build/cli/articlecheck-cli
corpus_tool=$build/tools/articlecheck-bench-corpus
for program in "$service" "$cli" "$corpus_tool" /usr/bin/time; do
  if [ ! -x "$program" ]; then
    echo "bench: $program is missing; build first (make build)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/articlecheck-bench.XXXXXX")
# shellcheck source=tools/sample_service_lib.sh
. "$(dirname "$0")/sample_service_lib.sh"

# The schedule model of the least work. n workers start at most every 50 ms,
# at most four at once (grid=1: starts only at the dispatcher's passes, every
# 50 ms from the first, and a place given back exactly at a pass is taken at
# the next). A worker searches for 2 latencies, then downloads, one at a
# time, the articles of its result list that no worker has taken yet; once
# every article of its list is taken, it waits for the downloads of its list
# still under way and ends. Sentence s names the articles of its group of g
# consecutive sentences, k of them (k articles per group). Prints the end of
# the last worker in ms.
schedule_bound() {
  awk -v n="$1" -v g="$2" -v k="$3" -v latency="$4" -v grid="$5" 'BEGIN {
    interval = 50; places = 4; groups = int((n + g - 1) / g)
    started = 0; running = 0; ended_count = 0; last_start = -interval; finish = 0
    for (t = 0; ended_count < n; ++t) {
      if (grid) dispatch()
      for (w = 1; w <= started; ++w) {
        if (ended[w] || free_at[w] != t) continue
        group = int((w - 1) / g); busy_until = t; took = 0
        for (c = 0; c < k && !took; ++c) {
          a = c * groups + group
          if (!(a in done_at)) { done_at[a] = t + latency; free_at[w] = t + latency; took = 1 }
          else if (done_at[a] > busy_until) busy_until = done_at[a]
        }
        if (took) continue
        if (busy_until > t) { free_at[w] = busy_until; continue }
        ended[w] = 1; --running; ++ended_count; finish = t
      }
      if (!grid) dispatch()
    }
    print finish
  }
  function dispatch() {
    if (started >= n || running >= places || t < last_start + interval) return
    if (grid && t % interval != 0) return
    ++started; ++running; last_start = t; free_at[started] = t + 2 * latency
  }'
}

# timed_check LABEL CACHE TEXT: runs the CLI on TEXT against the service at
# $host with the memory in CACHE, expecting "not found" (status 1). Sets
# wall, user, sys, rss (KB), requests and from_memory; false (after saying
# why) for any other status.
timed_check() {
  local label=$1 cache=$2 text=$3 status=0
  # The summary is read in English, whatever the locale.
  LC_ALL=C XDG_CACHE_HOME=$cache /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
    "$cli" --settings "$settings" --search-host "$host" --article-host "$host" --ca-file "$ca" \
    "$text" >"$work/cli.out" 2>"$work/cli.err" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "bench: the check of $label ended with status $status (1 expected):" >&2
    tail -n 5 "$work/cli.err" >&2
    return 1
  fi
  # GNU time puts a line about the exit status first.
  read -r wall user sys rss < <(tail -n 1 "$work/time")
  requests=$(sed -n 's/^requests: \([0-9]*\).*/\1/p' "$work/cli.err" | tail -n 1)
  from_memory=$(sed -n 's/^from memory: //p' "$work/cli.err" | tail -n 1)
}

run_end_to_end() {
  # shellcheck disable=SC2086 # one argument per size
  "$corpus_tool" "$work/input" "$articles" "$page_kb" $sizes

  sample_service_start bench "$service" --corpus "$work/input/corpus" --latency-ms "$latency"
  local host settings
  host=127.0.0.1:$port
  settings=$work/settings.ini
  (umask 077 && : >"$settings")

  echo "== end to end: latency ${latency} ms, ${articles} article(s) of ${page_kb} KB per sentence"
  printf '%9s %9s %9s %6s %9s %6s %8s %6s %9s %9s\n' sentences wall_s bound_s ratio grid_s ratio \
    cpu_s cpu% requests peak_MB
  local size wall user sys rss requests from_memory model_requests bound grid
  # Consecutive sentences that share their articles (the corpus tool's kGroup).
  local group=5
  for size in $sizes; do
    timed_check "$size sentences" "$work/cache$size" "$work/input/text$size.txt" || continue
    model_requests=$((size * 2 + (size + group - 1) / group * articles))
    bound=$(schedule_bound "$size" "$group" "$articles" "$latency" 0)
    grid=$(schedule_bound "$size" "$group" "$articles" "$latency" 1)
    awk -v n="$size" -v wall="$wall" -v bound="$bound" -v grid="$grid" -v user="$user" \
      -v sys="$sys" -v req="$requests" -v mreq="$model_requests" -v rss="$rss" 'BEGIN {
      cpu = user + sys
      printf "%9d %9.2f %9.2f %6.3f %9.2f %6.3f %8.2f %5.1f%% %4d/%-4d %9.1f\n", n, wall,
        bound / 1000, wall * 1000 / bound, grid / 1000, wall * 1000 / grid, cpu,
        100 * cpu / wall, req, mreq, rss / 1024
    }'
  done
  echo "   targets: wall within 5% of the bound; cpu under 2% of wall; peak RSS of the"
  echo "   400-sentence check under 64 MB"
  sample_service_stop
}

run_overlap() {
  local sentences=40 shared=12 text host settings wall user sys rss requests from_memory
  "$corpus_tool" "$work/overlap" 2 "$page_kb" "$sentences" >/dev/null
  text=$work/overlap/text$sentences.txt
  sample_service_start bench "$service" --corpus "$work/overlap/corpus" --latency-ms "$latency" \
    --shared-results "$shared" --results $((2 * shared + 1))
  host=127.0.0.1:$port
  settings=$work/overlap.ini
  (umask 077 && : >"$settings")

  local least=$((2 * sentences + shared))
  local bound grid
  bound=$(schedule_bound "$sentences" "$sentences" "$shared" "$latency" 0)
  grid=$(schedule_bound "$sentences" "$sentences" "$shared" "$latency" 1)
  echo
  echo "== overlap: $sentences sentences, every result list names the same $shared articles," \
    "latency ${latency} ms, not found"
  printf '%-10s %9s %9s %6s %9s %6s %9s %7s %9s\n' run wall_s bound_s ratio grid_s ratio \
    requests ratio peak_MB
  for run in first remembered; do
    timed_check "the overlap ($run)" "$work/overlap-cache" "$text" || continue
    awk -v run="$run" -v wall="$wall" -v bound="$bound" -v grid="$grid" -v req="$requests" \
      -v least="$least" -v rss="$rss" -v mem="$from_memory" 'BEGIN {
      printf "%-10s %9.2f %9.2f %6.3f %9.2f %6.3f %4d/%-4d %7.3f %9.1f   from memory: %s\n",
        run, wall, bound / 1000, wall * 1000 / bound, grid / 1000, wall * 1000 / grid, req, least,
        req / least, rss / 1024, mem == "" ? "-" : mem
    }'
  done
  echo "   targets (first run): requests <= 1.1 x $least, wall <= 1.1 x the bound;"
  echo "   the remembered run makes no request"
  sample_service_stop
}

# Runs one benchmark executable with a filter; appends the medians to
# $work/micro.csv (name, real ns, cpu ns, bytes per second).
run_micro() {
  local executable=$build/bench/$1 filter=$2
  if [ ! -x "$executable" ]; then
    echo "bench: $executable is missing; build first (make build)" >&2
    return
  fi
  "$executable" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '
      /^name,/ { for (i = 1; i <= NF; ++i) col[$i] = i; next }
      col["name"] && $1 !~ /_(mean|stddev|cv)"$/ {
        # Medians of repetitions, or the single run when there is one.
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
        unit = $col["time_unit"]; scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1
        print name "," $col["real_time"] * scale "," $col["cpu_time"] * scale "," $col["bytes_per_second"]
      }' >>"$work/micro.csv"
}

run_micro_benchmarks() {
  echo
  echo "== micro-benchmarks (medians of $repetitions; throughput over CPU time)"
  : >"$work/micro.csv"
  run_micro find_text_bench 'BM_(Memmem|Horspool|FindText)/'
  run_micro sentence_matcher_bench '.'
  run_micro charset_bench 'BM_ConvertCharsetUtf8ToGbk'
  run_micro segmentation_bench '.'
  run_micro json_document_bench '.'
  run_micro check_report_bench '.'
  awk -F, '{
      rate = $4 == "" ? "" : sprintf("%10.1f MB/s", $4 / 1e6)
      printf "%-44s %12.1f us cpu %s\n", $1, $3 / 1000, rate
    }' "$work/micro.csv"

  echo
  echo "== against the targets"
  awk -F, '
    { real[$1] = $2; cpu[$1] = $3; rate[$1] = $4 }
    END {
      print "FindText / memmem throughput (target >= 0.5):"
      split("50000 500000", pages, " "); split("28 200", needles, " ")
      for (p = 1; p <= 2; ++p) for (q = 1; q <= 2; ++q) for (h = 1; h >= 0; --h) {
        name = "BM_FindText/" pages[p] "/" needles[q] "/" h
        base = "BM_Memmem/" pages[p] "/" needles[q] "/" h
        horspool = "BM_Horspool/" pages[p] "/" needles[q] "/" h
        if (!(name in rate) || !(base in rate)) continue
        printf "  page %6d B, needle %3d B, %-4s %5.2f  (Horspool / memmem %5.2f)\n", pages[p],
          needles[q], h ? "hit" : "miss", rate[name] / rate[base], rate[horspool] / rate[base]
      }
      print "one page of 200 KB against n sentences, one pass (target >= 1 GB/s; x memmem scan):"
      for (n = 10; n <= 400; n = n == 10 ? 100 : n * 4) {
        for (h = 1; h >= 0; --h) {
          name = "BM_CompareOnePass/" n "/" h
          each = "BM_CompareEachSentence/" n "/" h
          if (!(name in rate)) continue
          printf "  %3d sentences, %-14s %6.2f GB/s (%5.1fx the memmem scan time; one search each: %6.3f GB/s)\n",
            n, h ? "half found:" : "none found:", rate[name] / 1e9,
            cpu[name] / cpu["BM_MemmemOnePage"], rate[each] / 1e9
        }
      }
      print "the same without the scanner, as on Windows (one search per sentence not yet found):"
      for (n = 10; n <= 400; n = n == 10 ? 100 : n * 4) {
        for (h = 1; h >= 0; --h) {
          name = "BM_CompareWithoutScanner/" n "/" h
          if (!(name in rate)) continue
          printf "  %3d sentences, %-14s %6.3f GB/s (%5.1fx the one-pass time)\n",
            n, h ? "half found:" : "none found:", rate[name] / 1e9,
            cpu[name] / cpu["BM_CompareOnePass/" n "/" h]
        }
      }
      printf "missing 28-byte needle in 200 KB: memmem %.2f GB/s, std::string_view::find (Windows) %.2f GB/s\n",
        rate["BM_MemmemOnePage"] / 1e9, rate["BM_StringViewFindOnePage"] / 1e9
      printf "building the matcher for 400 sentences: %.2f ms\n", cpu["BM_BuildMatcher/400/0"] / 1e6
      printf "ConvertCharset UTF-8 -> GBK (target >= 200 MB/s): %.1f MB/s\n",
        rate["BM_ConvertCharsetUtf8ToGbk"] / 1e6
      printf "report of 400 sentences and 50 articles, rendered and written (target < 1 s): %.1f ms\n",
        real["BM_RenderAndWriteReport/400"] / 1e6
    }' "$work/micro.csv"
}

[ "${BENCH_SKIP_E2E:-0}" = 1 ] || run_end_to_end
[ "${BENCH_SKIP_OVERLAP:-0}" = 1 ] || run_overlap
[ "${BENCH_SKIP_MICRO:-0}" = 1 ] || run_micro_benchmarks
if [ "${BENCH_SKIP_BUDGET:-0}" != 1 ]; then
  echo
  "$(dirname "$0")/budget_bench.sh" "$build"
fi
