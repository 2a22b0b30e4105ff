#!/usr/bin/env bash
# Builds the fuzz targets (the "sanitize" build, clang with address, undefined-behaviour and leak
# sanitizers) and runs each for SECONDS (default 60), a few at a time. New inputs go to
# build/sanitize/fuzz/work/<target>/corpus, findings to build/sanitize/fuzz/work/<target>/findings,
# logs beside them; the committed corpus under fuzz/corpus is only read. To keep a finding, copy
# it into fuzz/corpus/<target> as repro-<what>.<ext> (or add it to tools/make_fuzz_corpus.py).
# Usage: scripts/fuzz.sh [SECONDS]   (FUZZ_PARALLEL=n targets at once, default 4;
#                                     FUZZ_TARGETS="scene png" for some only)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
parallel="${FUZZ_PARALLEL:-4}"
targets=(${FUZZ_TARGETS:-scene archetype shared_resources message_file bank wav ogg png})
scripts/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
root="$PWD"
export ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: the sanitizer runtime of Debian 12's clang can mistake a thread's dynamic TLS block for an old
# glibc header, and the leak checker's tracer then dies at exit ("Tracer caught signal 11") with
# no leak found. The test presets set the same.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizer/ubsan.supp"

run() {
  local target="$1" work="$root/build/sanitize/fuzz/work/$1" extra=()
  # The music seed decodes for a long while; its first 20 KB hold the headers and plenty of audio.
  [[ "$target" == ogg ]] && extra=(-max_len=20000)
  mkdir -p "$work/corpus" "$work/findings"
  if "$root/build/sanitize/fuzz/fuzz_$target" "${extra[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" \
    "$root/fuzz/corpus/$target" >"$work/log.txt" 2>&1; then
    echo "$target: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$') runs"
  else
    echo "$target: FOUND SOMETHING, see $work/log.txt and $work/findings/"
    return 1
  fi
}

status=0
for target in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $parallel ]]; do wait -n || status=1; done
  run "$target" &
done
while [[ $(jobs -rp | wc -l) -gt 0 ]]; do wait -n || status=1; done
exit $status
