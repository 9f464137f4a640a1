# Shared by the Wine test scripts (sourced): TEST_NAME names the script in its messages.

# A part the test needs is missing: skip (77), or fail when CI is set.
missing() {
  echo "$TEST_NAME: $1"
  [[ -n "${CI:-}" ]] && exit 1
  exit 77
}

# Counts a failed check and says which; the script ends with exit $((failures > 0)).
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
