# Run-time options for the tests built with ORVELTA_SANITIZE=ON (build-asan/).
# Sourced by test.sh before that run. Qt and the Firebird client are not
# instrumented, and the embedded engine runs inside the test process.

ORVELTA_SAN_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Leaks are checked (on by default); the ones that belong to the Firebird client
# and other uninstrumented libraries are suppressed in lsan.supp.
export ASAN_OPTIONS="detect_leaks=1"
# Undefined behaviour stops the test (the build also sets no-recover) and says where.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The leak suppressions, each with its reason in the file.
export LSAN_OPTIONS="suppressions=$ORVELTA_SAN_DIR/lsan.supp"
