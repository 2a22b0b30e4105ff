#!/usr/bin/env bash
# The soak run: the headless game stepped STEPS times (default 100000) through every scene under
# Data/ in the sanitizer build, under the leak checker; fails when the object count or the heap in
# use grows between the first and the last WINDOW steps (default 10000) or anything leaks.
# Usage: scripts/soak.sh [STEPS [WINDOW]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target nimb_soak
root="$PWD"
export ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: the sanitizer runtime of Debian 12's clang can mistake a thread's dynamic TLS block for an old
# glibc header, and the leak checker's tracer then dies at exit ("Tracer caught signal 11") with
# no leak found. The test presets set the same.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizer/ubsan.supp"
build/sanitize/tests/nimb_soak "${1:-100000}" "${2:-10000}"
