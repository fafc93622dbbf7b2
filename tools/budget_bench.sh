#!/usr/bin/env bash
# Measures how many searches a check needs and how well it finds copies,
# against the sample service's corpus mode: a simulated search engine that
# does not return every page holding a sentence (short sentences of everyday
# characters come back less often), over case texts made from Chinese prose
# whose truth is known (tools/sample_service/simulated_corpus.h).
#
# The cases come in worlds of BUDGET_BENCH_PER_WORLD (one service each, with
# its own seed): a world's cases share no sentence, and what no case uses
# makes the unrelated pages. Each case is checked by articlecheck-cli with an
# empty memory, once searching every sentence and once more with a budget of
# BUDGET_BENCH_BUDGET sentences (--budget). The searches of each run are the
# ones the service counted for that case.
#
# It prints, for the full check (and the budgeted one when there is one):
#   searches   per check: median, mean and most; on the copies that reach the
#              threshold and on the originals apart
#   found      copies holding the threshold's share (70 %) that were found,
#              as a share of all such copies (the engine's misses included),
#              and any article found that is not such a copy (wrong)
#   budgeted   found as a share of what the full check found (recall), the
#              median searches on those copies beside the full check's, and
#              over the cases holding such a copy the share it missed beside
#              the mean miss chance its not-found checks stated
# Lines of results per case: $BUDGET_BENCH_KEEP/results.tsv when that is set.
#
# usage: tools/budget_bench.sh BUILD_DIR
# environment: BUDGET_BENCH_CASES (200), BUDGET_BENCH_PER_WORLD (10, at most
#   about 19 with the default source), BUDGET_BENCH_BUDGET (20),
#   BUDGET_BENCH_JOBS (checks at once, 4), BUDGET_BENCH_SEED (first world's
#   seed, 1), BUDGET_BENCH_SOURCE (the prose, plain or gzip: the Debian
#   Reference's Simplified Chinese text), BUDGET_BENCH_KEEP (a folder to copy
#   the cases and results into).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$1
cases=${BUDGET_BENCH_CASES:-200}
per_world=${BUDGET_BENCH_PER_WORLD:-10}
budget=${BUDGET_BENCH_BUDGET:-20}
jobs=${BUDGET_BENCH_JOBS:-4}
first_seed=${BUDGET_BENCH_SEED:-1}
source_file=${BUDGET_BENCH_SOURCE:-/usr/share/debian-reference/debian-reference.zh-cn.txt.gz}

service=$build/tools/articlecheck-sample-service
cli=$build/cli/articlecheck-cli
for program in "$service" "$cli"; do
  if [ ! -x "$program" ]; then
    echo "budget bench: $program is missing; build first (make build)" >&2
    exit 1
  fi
done
for tool in jq curl; do
  if ! command -v "$tool" >/dev/null; then
    echo "budget bench: $tool is missing (tools/install-deps.sh installs it)" >&2
    exit 1
  fi
done
if [ ! -r "$source_file" ]; then
  echo "budget bench: $source_file is missing (tools/install-deps.sh installs" \
    "debian-reference-zh-cn)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/articlecheck-budget.XXXXXX")
# shellcheck source=tools/sample_service_lib.sh
. "$(dirname "$0")/sample_service_lib.sh"

case "$source_file" in
  *.gz) gzip -dc "$source_file" >"$work/source.txt" ;;
  *) cp "$source_file" "$work/source.txt" ;;
esac
settings=$work/settings.ini
(umask 077 && : >"$settings")

with_budget=1

# searches_of CASE: the searches the service has answered for that case.
searches_of() {
  curl -sf --cacert "$ca" "https://127.0.0.1:$port/sim/searches" | jq ".by_case[$1]"
}

# check_once OUT CASE_FILE NUMBER full|budget: one check with an empty
# memory; writes "status searched sentences miss_chance service_searches
# found_urls" to OUT.
check_once() {
  local out=$1 file=$2 number=$3 kind=$4
  local before after status=0 cache
  cache=$(mktemp -d "$work/cache.XXXXXX")
  before=$(searches_of "$number")
  local extra=(--budget "$budget")
  # The full check searches every sentence however long the text: the tool
  # refuses more than about 100 searches without --force.
  [ "$kind" = full ] && extra=(--force)
  LC_ALL=C XDG_CACHE_HOME=$cache "$cli" --settings "$settings" --search-host "127.0.0.1:$port" \
    --article-host "127.0.0.1:$port" --ca-file "$ca" --json "${extra[@]}" "$file" \
    >"$out.json" 2>"$out.err" || status=$?
  after=$(searches_of "$number")
  rm -rf "$cache"
  local summary urls
  summary=$(jq -r 'select(.type == "summary") |
    [.searched, (.sentences | length), (.miss_chance // "-")] | @tsv' "$out.json" | tail -n 1)
  urls=$(jq -r 'select(.type == "article") | .url' "$out.json" | sed 's|^https://[^/]*||' |
    paste -sd, -)
  [ -n "$summary" ] || summary=$'-\t-\t-'
  printf '%s\t%s\t%s\t%s\n' "$status" "$summary" "$((after - before))" "${urls:--}" >"$out"
}

# run_case WORLD ROW: both checks of one case; appends its line to results.
run_case() {
  local world=$1 row=$2
  local number file sentences threshold spread page held share
  IFS=$'\t' read -r number file sentences threshold spread page held share _ _ <<<"$row"
  local base=$work/run-$world-$number full budgeted=$'-\t-\t-\t-\t-\t-'
  check_once "$base.full" "$work/world$world/$file" "$number" full
  full=$(cat "$base.full")
  if [ "$with_budget" = 1 ]; then
    check_once "$base.budget" "$work/world$world/$file" "$number" budget
    budgeted=$(cat "$base.budget")
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$world" "$number" "$sentences" "$threshold" \
    "$spread" "$page" "$held" "$share" "$full" "$budgeted" >"$base.line"
}

# running PID...: how many of these processes still run.
running() {
  local count=0 pid
  for pid in "$@"; do
    if kill -0 "$pid" 2>/dev/null; then count=$((count + 1)); fi
  done
  echo "$count"
}

worlds=$(((cases + per_world - 1) / per_world))
echo "== budget: $cases cases of 30-120 sentences in $worlds simulated worlds" \
  "(source $(basename "$source_file"))"
: >"$work/results.tsv"
left=$cases
for world in $(seq 1 "$worlds"); do
  in_world=$((left < per_world ? left : per_world))
  left=$((left - in_world))
  : >"$work/service.out"  # there before the service opens it, for the start-up wait
  sample_service_start "budget bench" "$service" --simulate "$work/source.txt" \
    --seed "$((first_seed + world - 1))" --cases "$in_world" --cases-dir "$work/world$world"
  # The service runs in the background too: wait for the checks by their ids.
  pids=()
  while IFS= read -r row; do
    while [ "$(running "${pids[@]}")" -ge "$jobs" ]; do sleep 0.1; done
    run_case "$world" "$row" &
    pids+=("$!")
  done < <(tail -n +2 "$work/world$world/truth.tsv")
  wait "${pids[@]}" || true
  cat "$work"/run-"$world"-*.line >>"$work/results.tsv" 2>/dev/null || true
  sample_service_stop
done

if [ -n "${BUDGET_BENCH_KEEP:-}" ]; then
  mkdir -p "$BUDGET_BENCH_KEEP"
  cp -r "$work"/world* "$work/results.tsv" "$BUDGET_BENCH_KEEP/"
fi

# Columns of results.tsv: world case sentences threshold spread page held
# share, then for the full and the budgeted check each: status searched
# sentences miss_chance service_searches found.
awk -F'\t' -v budget="$budget" -v with_budget="$with_budget" '
  function median(list, n,    sorted, i, j, t) {
    if (n == 0) return "-"
    for (i = 1; i <= n; ++i) sorted[i] = list[i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
      t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
    }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  function share(a, b) { return b == 0 ? "-" : sprintf("%.1f %%", 100 * a / b) }
  function found_copy(urls, page) { return urls != "-" && index("," urls ",", "," page ",") > 0 }
  function wrong(urls, page, reaching,    n, parts, i, w) {
    if (urls == "-") return 0
    n = split(urls, parts, ","); w = 0
    for (i = 1; i <= n; ++i) if (!(reaching && parts[i] == page)) ++w
    return w
  }
  {
    ++cases; reaching = $7 >= $4 && $6 != "-"
    if ($11 != "-" && $11 != $3) ++miscounted
    fs = $13; all_full[++n_all] = fs
    if (reaching) { ++copies; copy_full[++n_copy] = fs } else if ($6 == "-") orig_full[++n_orig] = fs
    if (fs > most_full) most_full = fs
    sum_full += fs
    if (reaching && found_copy($14, $6)) { ++found_full; copy_found_full[++n_cf] = fs }
    wrong_full += wrong($14, $6, reaching)
    if (!with_budget) next
    bs = $19; all_budget[++n_ab] = bs; sum_budget += bs
    if (bs > most_budget) most_budget = bs
    if (reaching && found_copy($20, $6)) {
      ++found_budget
      if (found_copy($14, $6)) { ++found_both; both_budget[++n_bb] = bs; both_full[n_bb] = fs }
    }
    wrong_budget += wrong($20, $6, reaching)
    if ($15 == 1 && $18 != "-") { miss_sum += $18; ++miss_n }
    if (reaching && !found_copy($20, $6)) ++missed_budget
  }
  END {
    printf "   %d cases: %d copies holding the threshold, %d originals, %d copies holding less\n",
      cases, copies, n_orig, cases - copies - n_orig
    if (miscounted) printf "   WARNING: %d cases where the tool cut another sentence count\n", miscounted
    print "full check (every sentence):"
    printf "   searches per check: median %s, mean %.1f, most %d; on copies %s, on originals %s\n",
      median(all_full, n_all), sum_full / cases, most_full, median(copy_full, n_copy),
      median(orig_full, n_orig)
    printf "   copies found: %d of %d (%s); wrong articles found: %d\n", found_full, copies,
      share(found_full, copies), wrong_full
    if (!with_budget) exit
    printf "budgeted check (budget %d):\n", budget
    printf "   searches per check: median %s, mean %.1f, most %d (target: at most %d)\n",
      median(all_budget, n_ab), sum_budget / cases, most_budget, budget
    printf "   copies found: %d of %d; of those the full check found: %s (target >= 99 %%)\n",
      found_budget, copies, share(found_both, found_full)
    printf "   median searches on copies both found: %s budgeted, %s full (target: no more)\n",
      median(both_budget, n_bb), median(both_full, n_bb)
    printf "   wrong articles found: %d\n", wrong_budget
    printf "   missed copies: %s of the cases holding one; mean stated miss chance of the" \
      " not-found checks: %s (target: missed <= stated + 1 point)\n",
      share(missed_budget, copies), miss_n ? sprintf("%.1f %%", 100 * miss_sum / miss_n) : "-"
  }' "$work/results.tsv"
